// The shift-reduce panel: its line, its stack of states and symbols, the
// automaton with the state at work, the arc taken and the state next, and
// the trees on the stack, joined from the bottom up as reductions happen.
// At a cell in conflict it offers each of the cell's actions; a fork shows
// the run that takes each of them there, side by side, each with its line,
// its stack and its trees, stepped together to where each ends.

import * as forkBox from './forkbox.js';
import * as labModel from './labmodel.js';
import * as pictures from './pictures.js';
import * as standing from './standing.js';
import * as traceModel from './model.js';
import * as treeView from './treeview.js';
import * as wording from './wording.js';

let forest = null;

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
  const cell = table && table.action ? table.action.get(a.state + ' ' + wording.termName(ctx.names, a.term)) : null;
  return (cell || []).map(labModel.actionText);
}

// At a cell in conflict, one button an action: taking one forks the run.
function renderOffer(a, ctx) {
  const actions = a && a.resolved && !ctx.fork ? cellActions(ctx, a) : [];
  forkBox.offer('', a ? a.state + ' ' + a.term : '', a ? 'State ' + a.state + ' on ' + wording.termName(ctx.names, a.term) : '',
    actions);
}

// Each way's run at the fork's step: its move, its stack, its trees, and
// how it ended once it has.
function renderFork(ctx) {
  const fork = ctx.fork && ctx.fork.mode === 'shift' ? ctx.fork : null;
  const title = fork ? 'Forked at move ' + (fork.at + 1) + ', state ' + fork.state + ' on ' +
    wording.termName(ctx.names, fork.term) : '';
  forkBox.show('', fork, title, 'shifts', (view, run) => {
    const at = Math.min(fork.at + fork.step, run.acts.length - 1);
    const a = run.acts[at];
    view.line.textContent = wording.actLine(run, ctx.names, at);
    renderStack(view.stack, run, a);
    renderForest(view.tree, run, a);
    const last = at === run.acts.length - 1;
    return { step: at, result: !last ? '' : a.action === 'accept' ? 'accepts' : a.loops ? 'stops' : 'fails' };
  });
}

function render(run, pos, ctx) {
  const automaton = document.getElementById('shift-automaton');
  pictures.clearMarks(automaton);
  const a = standing.show('shift', run, pos, ctx);
  document.getElementById('shift').dataset.state = a ? a.state : '';
  renderOffer(a, ctx);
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

export { render, setUp, cellActions };
