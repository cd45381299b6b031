// The table-driven LL(1) parse's panel: its line, its stack of grammar
// symbols from the bottom, its top last as the shift-reduce stack's is,
// the input from the lexeme at hand, and the parse tree as it grows, a
// node each time a symbol comes off the stack. Its LL(1) table, with the
// cell of the step lit, is labpanels.js's. Where it expands by a cell in
// conflict it offers each of the cell's productions; a fork shows the run
// that takes each of them there, side by side.

import * as forkBox from './forkbox.js';
import * as standing from './standing.js';
import * as traceModel from './model.js';
import * as treeView from './treeview.js';
import * as wording from './wording.js';

let tree = null;

function renderStack(list, e) {
  list.textContent = '';
  const symbols = e.stack.split(' ');
  const cut = symbols[0] === '...';
  const shown = cut ? symbols.slice(1) : symbols;
  if (cut) standing.addItem(list, '… ' + (e.depth - shown.length) + ' more', 'more');
  shown.forEach((symbol, i) => standing.addItem(list, symbol, i === shown.length - 1 ? 'top' : ''));
}

// The input from the lexeme at hand on, as far as the box shows it.
function renderInput(run, e, bytes) {
  const at = run.handed[e.lexeme];
  const from = at ? at.from : bytes.length;
  let text = '';
  for (let i = from; i < Math.min(bytes.length, from + 200); i++) text += traceModel.shownByte(bytes[i]);
  const box = document.getElementById('ll1-input');
  box.textContent = text + (bytes.length > from + 200 ? '… ' : text ? ' ' : '');
  const end = box.appendChild(document.createElement('span'));
  end.className = 'end';
  end.textContent = 'end';
}

// The productions of the cell an expansion goes by, as the grammar writes
// them, the parse's first.
function cellWays(ctx, e) {
  const numbers = ctx.lab && e.action === 'expand' ? ctx.lab.ll1.get(e.stack.split(' ').pop() + ' ' + wording.termName(ctx.names, e.term)) : null;
  return (numbers || []).map((n) => wording.writtenProduction(ctx.lab.productions[n]));
}

function renderOffer(e, ctx) {
  const ways = e && e.resolved && !ctx.fork ? cellWays(ctx, e) : [];
  const what = e ? e.stack.split(' ').pop() + ' on ' + wording.termName(ctx.names, e.term) : '';
  forkBox.offer('ll1-', what, what, ways);
}

// Each way's run at the fork's step: its line, its stack, its tree, and
// how it ended once it has.
function renderFork(ctx) {
  const fork = ctx.fork && ctx.fork.mode === 'll1' ? ctx.fork : null;
  const title = fork ? 'Forked at step ' + (fork.at + 1) + ', ' + fork.nonterminal + ' on ' +
    wording.termName(ctx.names, fork.term) : '';
  forkBox.show('ll1-', fork, title, 'symbols', (view, run, i) => {
    const at = Math.min(fork.at + fork.step, run.ll1s.length - 1);
    const e = run.ll1s[at];
    view.line.textContent = wording.ll1Line(run, ctx.names, at, at === fork.at ? i : 0);
    renderStack(view.stack, e);
    treeView.showGrown(view.tree, run.ll1Tree, traceModel.grownBy(run.ll1Tree, at), e.node,
      e.fails ? 'fails' : 'current', () => false);
    const stops = run.runs && run.runs.ll1 && run.runs.ll1.stops;
    const last = at === run.ll1s.length - 1;
    return { step: at, result: !last ? '' : e.action === 'accept' ? 'accepts' : stops ? 'stops' : 'fails' };
  });
}

function render(run, pos, ctx) {
  const e = standing.show('ll1', run, pos, ctx);
  document.getElementById('ll1').dataset.top = e ? e.stack.split(' ').pop() : '';
  renderOffer(e, ctx);
  renderFork(ctx);
  if (!e) {
    document.getElementById('ll1-stack').textContent = '';
    document.getElementById('ll1-input').textContent = '';
    treeView.render(tree, [], '', '');
    return;
  }
  renderStack(document.getElementById('ll1-stack'), e);
  renderInput(run, e, ctx.bytes);
  const grown = traceModel.grownBy(run.ll1Tree, pos.ll1);
  treeView.showGrown(tree, run.ll1Tree, grown, e.node, e.fails ? 'fails' : 'current', () => false);
}

function setUp() {
  tree = treeView.attach(document.getElementById('ll1-tree'));
}

export { render, setUp, cellWays };
