// The descent's panel: its line, its call stack with the running cCnt,
// callcheck's code with the line at work lit (codepanel.js), and the parse
// tree as it grows. The panel says which procedure is at work.

import * as codePanel from './codepanel.js';
import * as standing from './standing.js';
import * as traceModel from './model.js';
import * as treeView from './treeview.js';

let tree = null;

// The procedure an event is in: a take names none of its own.
function procOf(c, run) {
  return c.proc || (run.calls[c.innermost] || {}).proc || '';
}

function render(run, pos, ctx) {
  const c = standing.show('descent', run, pos, ctx);
  document.getElementById('descent').dataset.proc = c ? procOf(c, run) : '';
  const stack = document.getElementById('call-stack');
  codePanel.render(run, pos, ctx);
  if (!c) {
    stack.textContent = '';
    treeView.render(tree, [], '', '');
    return;
  }
  const calls = run.calls;
  standing.showChain(stack, c.innermost, (e) => calls[e].parent,
    (e) => calls[e].proc + '  (depth ' + calls[e].depth + ', entered at cCnt ' + calls[e].cCnt + ')',
    c.innermost >= 0 ? calls[c.innermost].depth + 1 : 0);
  const grown = traceModel.grownBy(run.descentTree, pos.descent);
  treeView.showGrown(tree, run.descentTree, grown, c.node, c.fails ? 'fails' : 'current',
    (n) => n.failedAt !== undefined && n.failedAt <= pos.descent);
}

function setUp() {
  tree = treeView.attach(document.getElementById('parse-tree'));
}

export { render, setUp, procOf };
