// The boxes of a run forked at a conflict, the shift-reduce parse's and
// the LL(1) parse's alike, their ids told apart by a prefix ("" and
// "ll1-"): at a cell in conflict, a button a way out of it; once forked, a
// column a way, each with its heading, its line, its stack and its tree,
// made once a fork and filled at each step by the panel that owns it.

import * as treeView from './treeview.js';

const made = new Map();  // per prefix: the fork its columns show, and their views

// what: the cell, as the offer names it; ways: its ways, the parse's first.
function offer(prefix, key, what, ways) {
  const box = document.getElementById(prefix + 'fork-offer');
  box.hidden = ways.length < 2;
  if (box.hidden) return;
  document.getElementById(prefix + 'fork-offer-text').textContent = what + ' holds ' + ways.join(' and ') +
    '; the parse takes ' + ways[0] + '. Take:';
  const buttons = document.getElementById(prefix + 'fork-offer-buttons');
  if (buttons.dataset.cell === key) return;
  buttons.dataset.cell = key;
  buttons.textContent = '';
  ways.forEach((way, i) => {
    const button = buttons.appendChild(document.createElement('button'));
    button.dataset.take = i;
    button.textContent = way;
    button.title = 'Run on from here with ' + way + ', beside the run that takes ' + (i === 0 ? 'the other' : ways[0]);
  });
}

function column(columns, way, i, stackClass) {
  const box = columns.appendChild(document.createElement('div'));
  box.className = 'fork-run';
  box.dataset.take = i;
  const head = box.appendChild(document.createElement('h4'));
  head.textContent = way + (i === 0 ? ' (as the parse takes it)' : '');
  const line = box.appendChild(document.createElement('p'));
  line.className = 'event fork-line';
  const stack = box.appendChild(document.createElement('ol'));
  stack.className = 'stack ' + stackClass;
  const tree = box.appendChild(document.createElement('div'));
  tree.className = 'tree';
  return { column: box, line, stack, tree: treeView.attach(tree) };
}

// The fork's box, hidden where there is none; fill(view, run, i) shows
// the i-th way's run at the fork's step and answers the step it shows (from 0)
// and how the run ended there ('' where it goes on).
function show(prefix, fork, title, stackClass, fill) {
  const box = document.getElementById(prefix + 'fork');
  box.hidden = !fork;
  if (!fork) return;
  box.dataset.at = fork.at + 1;
  document.getElementById(prefix + 'fork-title').textContent = title;
  const columns = document.getElementById(prefix + 'fork-runs');
  if (!made.has(prefix) || made.get(prefix).id !== fork.id) {
    columns.textContent = '';
    columns.dataset.forked = fork.id;
    made.set(prefix, { id: fork.id, views: fork.ways.map((way, i) => column(columns, way, i, stackClass)) });
  }
  const { views } = made.get(prefix);
  fork.runs.forEach((run, i) => {
    const view = views[i];
    view.column.classList.toggle('taken', i === fork.taken);
    const { step, result } = fill(view, run, i);
    view.column.dataset.step = step + 1;
    view.column.dataset.result = result;
  });
}

export { offer, show };
