// The table-driven LL(1) parse's panel: its line, its stack of grammar
// symbols from the bottom, its top last as the shift-reduce stack's is,
// the input from the lexeme at hand, and the
// parse tree as it grows, a node each time a symbol comes off the stack.
// Its LL(1) table, with the cell of the step lit, is labpanels.js's.
'use strict';

const ll1Panel = (() => {

let tree = null;

function renderStack(e) {
  const list = document.getElementById('ll1-stack');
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

function render(run, pos, ctx) {
  const e = standing.show('ll1', run, pos, ctx);
  document.getElementById('ll1').dataset.top = e ? e.stack.split(' ').pop() : '';
  if (!e) {
    document.getElementById('ll1-stack').textContent = '';
    document.getElementById('ll1-input').textContent = '';
    treeView.render(tree, [], '', '');
    return;
  }
  renderStack(e);
  renderInput(run, e, ctx.bytes);
  const grown = traceModel.grownBy(run.ll1Tree, pos.ll1);
  treeView.showGrown(tree, run.ll1Tree, grown, e.node, e.fails ? 'fails' : 'current', () => false);
}

function setUp() {
  tree = treeView.attach(document.getElementById('ll1-tree'));
}

return { render, setUp };

})();
