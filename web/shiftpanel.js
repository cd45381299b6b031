// The shift-reduce panel: its line, its stack of states and symbols, the
// automaton with the state at work, the arc taken and the state next, and
// the trees on the stack, joined from the bottom up as reductions happen.
// At a cell in conflict it offers each of the cell's actions; a fork shows
// the run that takes each of them there, side by side, each with its line,
// its stack and its trees, stepped together to where each ends.
'use strict';

const shiftPanel = (() => {

let forest = null;
let forkViews = [];

function renderStack(list, run, a) {
  list.textContent = '';
  const entries = traceModel.shiftStackEntries(run.shiftTree, a.stackTop);
  const from = Math.max(0, entries.length - standing.shownFrames);
  if (from > 0) standing.addItem(list, '… ' + from + ' more', 'more');
  for (const e of entries.slice(from)) {
    if (e.symbol !== null) standing.addItem(list, e.symbol, 'symbol');
    standing.addItem(list, String(e.state), 'state');
  }
}

// A tree's rows in preorder, at most room of them; answers how many it
// left out.
function preorder(nodes, root, room, rows) {
  const pending = [[root, 0]];
  let left = 0;
  while (pending.length) {
    const [i, depth] = pending.pop();
    const children = nodes[i].children || [];
    if (room === 0) {
      left += 1;
    } else {
      rows.push({ label: nodes[i].label, how: nodes[i].how, depth, mark: '' });
      room -= 1;
    }
    for (let k = children.length - 1; k >= 0; k--) pending.push([children[k], depth + 1]);
  }
  return left;
}

// The trees on the stack, bottom first: those nearest the top first get
// the room there is, and the top one, which a reduction has just made, is
// lit.
function renderForest(view, run, a) {
  const nodes = run.shiftTree.nodes;
  const trees = traceModel.shiftStackEntries(run.shiftTree, a.stackTop).filter((e) => e.tree >= 0);
  const parts = [];
  let room = treeView.windowRows;
  let cut = 0;
  let k = trees.length - 1;
  for (; k >= 0 && room > 0; k--) {
    const rows = [];
    cut += preorder(nodes, trees[k].tree, room, rows);
    room -= rows.length;
    parts.unshift(rows);
  }
  const rows = [].concat(...parts);
  const top = parts.length ? rows.length - parts[parts.length - 1].length : -1;
  if (top >= 0 && a.action === 'reduce') rows[top].mark = 'current';
  treeView.render(view, rows, k >= 0 ? '… ' + (k + 1) + ' more trees lower on the stack' : '',
    cut > 0 ? '… ' + cut + ' rows of these trees not shown' : '');
  standing.later(() => treeView.keepMarkedInView(view));
}

// The actions of the cell a move acts by, in the table the parse runs on.
function cellActions(ctx, a) {
  const table = ctx.lab && ctx.lab.lr[ctx.table];
  return table && table.action ? table.action.get(a.state + ' ' + wording.termName(ctx.names, a.term)) || [] : [];
}

// At a cell in conflict, one button an action: taking one forks the run.
function renderOffer(run, a, ctx) {
  const offer = document.getElementById('fork-offer');
  const actions = a && a.resolved && !ctx.fork ? cellActions(ctx, a) : [];
  offer.hidden = actions.length < 2;
  if (offer.hidden) return;
  document.getElementById('fork-offer-text').textContent = 'State ' + a.state + ' on ' +
    wording.termName(ctx.names, a.term) + ' holds ' + actions.join(' and ') + '; the parse takes ' + actions[0] +
    '. Take:';
  const buttons = document.getElementById('fork-offer-buttons');
  if (buttons.dataset.cell === a.state + ' ' + a.term) return;
  buttons.dataset.cell = a.state + ' ' + a.term;
  buttons.textContent = '';
  actions.forEach((action, i) => {
    const button = buttons.appendChild(document.createElement('button'));
    button.dataset.take = i;
    button.textContent = action;
    button.title = 'Run on from here with ' + action + ', beside the run that takes ' +
      (i === 0 ? 'the other' : actions[0]);
  });
}

// Each way's run at the fork's step: its move, its stack, its trees, and
// how it ended once it has.
function renderFork(ctx) {
  const fork = ctx.fork;
  const box = document.getElementById('fork');
  box.hidden = !fork;
  if (!fork) return;
  box.dataset.at = fork.at + 1;
  document.getElementById('fork-title').textContent = 'Forked at move ' + (fork.at + 1) + ', state ' +
    fork.state + ' on ' + wording.termName(ctx.names, fork.term);
  const columns = document.getElementById('fork-runs');
  if (columns.dataset.forked !== String(fork.id)) {
    columns.dataset.forked = fork.id;
    columns.textContent = '';
    forkViews = fork.actions.map((action, i) => {
      const column = columns.appendChild(document.createElement('div'));
      column.className = 'fork-run';
      column.dataset.take = i;
      const head = column.appendChild(document.createElement('h4'));
      head.textContent = action + (i === 0 ? ' (as the parse takes it)' : '');
      const line = column.appendChild(document.createElement('p'));
      line.className = 'event fork-line';
      const stack = column.appendChild(document.createElement('ol'));
      stack.className = 'stack shifts';
      const tree = column.appendChild(document.createElement('div'));
      tree.className = 'tree';
      return { column, line, stack, tree: treeView.attach(tree) };
    });
  }
  fork.runs.forEach((run, i) => {
    const view = forkViews[i];
    view.column.classList.toggle('taken', i === fork.taken);
    const at = Math.min(fork.at + fork.step, run.acts.length - 1);
    const a = run.acts[at];
    view.column.dataset.step = at + 1;
    const last = at === run.acts.length - 1;
    view.column.dataset.result = !last ? '' : a.action === 'accept' ? 'accepts' : a.loops ? 'stops' : 'fails';
    view.line.textContent = wording.actLine(run, ctx.names, at);
    renderStack(view.stack, run, a);
    renderForest(view.tree, run, a);
  });
}

function render(run, pos, ctx) {
  const automaton = document.getElementById('shift-automaton');
  pictures.clearMarks(automaton);
  const a = standing.show('shift', run, pos, ctx);
  document.getElementById('shift').dataset.state = a ? a.state : '';
  renderOffer(run, a, ctx);
  renderFork(ctx);
  if (!a) {
    document.getElementById('shift-stack').textContent = '';
    treeView.render(forest, [], '', '');
    return;
  }
  renderStack(document.getElementById('shift-stack'), run, a);
  pictures.mark('shift_state_' + a.state, a.fails ? 'fails' : 'current');
  if (a.action === 'shift') pictures.mark('shift_arc_' + a.state + '_' + a.to, 'taken');
  if (a.action === 'reduce') pictures.mark('shift_arc_' + a.exposed + '_' + a.goto, 'taken');
  const next = a.action === 'shift' ? a.to : a.goto;
  if (next !== undefined) pictures.mark('shift_state_' + next, 'visited');
  standing.later(() => pictures.scrollToMarked(automaton));
  renderForest(forest, run, a);
}

function setUp() {
  forest = treeView.attach(document.getElementById('shift-tree'));
}

// How many steps a fork has: to where the longest of its runs ends.
function forkLength(fork) {
  return Math.max(...fork.runs.map((run) => run.acts.length - 1 - fork.at));
}

return { render, setUp, forkLength };

})();
