// What every technique's panel shares: where it stands, for whoever drives
// the page (data-step, the event on show from 1, data-fails="true" where
// the technique decides a failure, data-refused where it cannot run on a
// learner's grammar, data-loops with its moves where it stopped rather
// than reduce for ever), its line, which says the event and, when the panel
// follows another, that it stands at the same lexeme, or why it cannot
// run; and a stack's entries shown from one end, at most so many.

import * as stepping from './stepping.js';
import * as wording from './wording.js';

const shownFrames = 60;

// What needs the layout, such as scrolling a box to its marked part, waits
// until every panel has written what it shows: then the browser lays the
// page out once, not once a panel.
const waiting = [];

function later(job) {
  waiting.push(job);
}

function flush() {
  while (waiting.length) waiting.shift()();
}

// Why a technique the lab derives cannot run on the grammar: the walk, the
// descent and the LL(1) parse not on a left-recursive one, the shift-reduce parse not on a
// cyclic one.
const refusals = { walk: 'left-recursion', descent: 'left-recursion', ll1: 'left-recursion', shift: 'cycle' };

function show(name, run, pos, ctx) {
  const panel = document.getElementById(name);
  const e = run && run.traced ? stepping.eventOn(run, name, pos) : null;
  panel.dataset.step = e ? pos[name] + 1 : '';
  if (e && e.fails) panel.dataset.fails = 'true';
  else delete panel.dataset.fails;
  const refused = run && run.runs ? run.runs[name].refused : undefined;
  if (refused !== undefined) panel.dataset.refused = refusals[name];
  else delete panel.dataset.refused;
  const loops = run && run.runs ? run.runs[name].loops : undefined;
  if (loops) panel.dataset.loops = loops.moves;
  else delete panel.dataset.loops;
  const stepped = ctx.mode === 'both' || ctx.mode === name;
  const line = refused !== undefined ? wording.refusalLine(name, refused, run.runs)
    : e ? (stepped ? '' : '(at the same lexeme) ') + wording.lineOf[name](run, ctx.names, pos[name])
      : loops ? wording.loopLine(run.runs[name]) : '';
  document.getElementById(name + '-line').textContent = line;
  return e;
}

function addItem(list, text, classes) {
  const item = document.createElement('li');
  item.textContent = text;
  if (classes) item.className = classes;
  list.appendChild(item);
}

// The entries of a chain from its top, each linked to the one below, as
// items of a list, at most shownFrames of them and a note of the rest.
function showChain(list, top, below, text, depth) {
  list.textContent = '';
  let shown = 0;
  for (let e = top; e >= 0; e = below(e)) {
    if (shown++ === shownFrames) {
      addItem(list, '… ' + (depth - shownFrames) + ' more', 'more');
      break;
    }
    addItem(list, text(e));
  }
}

export { shownFrames, later, flush, show, addItem, showChain };
