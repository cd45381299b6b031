// The walk's panel: its line, its return stack, the syntax graph with the
// state at work and the arc taken, and the tree its calls and returns grow.

import * as pictures from './pictures.js';
import * as standing from './standing.js';
import * as traceModel from './model.js';
import * as treeView from './treeview.js';

let tree = null;

// The arc a step took, as the picture names it.
function arcOf(s) {
  if (s.next === null) return s.set ? 'arc_' + s.state + '_fail' : null;
  if (s.kind.includes('return')) return 'resume_' + s.next;
  return 'arc_' + s.state + '_' + s.next;
}

function render(run, pos, ctx) {
  const s = standing.show('walk', run, pos, ctx);
  document.getElementById('walk').dataset.state = s && s.state !== null ? s.state : '';
  const graph = document.getElementById('syntax-graph');
  pictures.clearMarks(graph);
  const stack = document.getElementById('return-stack');
  if (!s) {
    stack.textContent = '';
    treeView.render(tree, [], '', '');
    return;
  }
  const nodes = run.steps.nodes;
  standing.showChain(stack, s.stackTop, (n) => nodes[n].below, (n) => String(nodes[n].value), s.depth);
  pictures.mark('state_' + s.state, s.fails ? 'fails' : 'current');
  pictures.mark(arcOf(s), 'taken');
  standing.later(() => pictures.scrollToMarked(graph));
  const grown = traceModel.grownBy(run.walkTree, pos.walk);
  treeView.showGrown(tree, run.walkTree, grown, s.node, s.fails ? 'fails' : 'current',
    (n) => n.failedAt !== undefined && n.failedAt <= pos.walk);
}

function setUp() {
  tree = treeView.attach(document.getElementById('walk-tree'));
}

export { render, setUp };
