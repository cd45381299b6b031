// The transformations a course teaches, as actions on the grammar in the
// editor: each asks the module for what exprlab --transform writes, puts it
// in the editor (so the address, the analysis and the runs on the same text
// follow, as after any edit), and can be undone and redone. The verdicts
// before and after stand side by side: the parser classes and what each
// technique says of the text. Its steps can be stepped through, each with
// the productions it removed and added.

import * as grammarEditor from './grammareditor.js';

const $ = (id) => document.getElementById(id);
const undone = [];  // the grammars before, the newest last
const redone = [];
let before = null;  // the verdicts as they stood before the transformation on show
let watching = null;

// The parser classes' verdicts and the runs', one [name, verdict] each.
function verdicts() {
  const rows = Array.from(document.querySelectorAll('#classes .class-verdict'), (span) => {
    const at = span.textContent.indexOf(': ');
    return [span.textContent.slice(0, at), span.textContent.slice(at + 2)];
  });
  for (const line of $('verdict').textContent.split('\n')) {
    const at = line.indexOf(': ');
    if (at > 0) rows.push([line.slice(0, at), line.slice(at + 2)]);
  }
  return rows;
}

function showComparison() {
  const table = $('transform-compare');
  const body = table.tBodies[0];
  body.textContent = '';
  const after = new Map(verdicts());
  const names = before.map(([name]) => name).concat([...after.keys()].filter((n) => !before.some(([b]) => b === n)));
  const was = new Map(before);
  for (const name of names) {
    const row = body.insertRow();
    row.dataset.name = name;
    row.insertCell().textContent = name;
    row.insertCell().textContent = was.get(name) || '–';
    row.insertCell().textContent = after.get(name) || '–';
    row.classList.toggle('changed', was.get(name) !== after.get(name));
  }
  table.hidden = false;
}

// The steps of the transformation on show, one of them current.
let steps = [];
let current = 0;

function changeLine(list, tag, mark, production) {
  const line = list.appendChild(document.createElement('li'));
  line.appendChild(document.createElement(tag)).textContent = mark + ' ' + production;
}

function showStep(k) {
  current = Math.max(0, Math.min(k, steps.length - 1));
  const items = $('transform-step-list').children;
  for (let i = 0; i < items.length; ++i) {
    const item = items[i];
    const now = i === current;
    item.classList.toggle('current', now);
    if (now) item.setAttribute('aria-current', 'step');
    else item.removeAttribute('aria-current');
    const old = item.querySelector('.changes');
    if (old) old.remove();
    if (!now) continue;
    // Only the current step's changes are written out: a big grammar's
    // steps change thousands of productions in all.
    const changes = item.appendChild(document.createElement('ul'));
    changes.className = 'changes';
    for (const p of steps[i].removed) changeLine(changes, 'del', '−', p);
    for (const p of steps[i].added) changeLine(changes, 'ins', '+', p);
    if (item.scrollIntoView) item.scrollIntoView({ block: 'nearest' });
  }
  $('transform-step-at').textContent = 'step ' + (current + 1) + ' of ' + steps.length;
  const back = $('transform-step-back');
  const on = $('transform-step-on');
  back.disabled = current === 0;
  on.disabled = current + 1 >= steps.length;
  // A button that has just gone out of use hands the keyboard to the other.
  if (document.activeElement === on && on.disabled && !back.disabled) back.focus();
  if (document.activeElement === back && back.disabled && !on.disabled) on.focus();
}

function showSteps(list) {
  steps = list;
  const ol = $('transform-step-list');
  ol.textContent = '';
  steps.forEach((s, k) => {
    const item = ol.appendChild(document.createElement('li'));
    item.dataset.step = k;
    item.dataset.kind = s.step;
    item.appendChild(document.createElement('span')).textContent = s.text;
  });
  $('transform-steps').hidden = steps.length === 0;
  if (steps.length) showStep(0);
}

function stopComparing() {
  if (watching) watching.disconnect();
  watching = null;
  before = null;
  $('transform-compare').hidden = true;
  showSteps([]);
}

// The "after" column follows the analysis and the runs as they come.
function compareFrom(rows) {
  stopComparing();
  before = rows;
  watching = new MutationObserver(showComparison);
  for (const id of ['classes', 'verdict']) watching.observe($(id), { childList: true, characterData: true, subtree: true });
  showComparison();
}

function note(outcome, text) {
  $('transform-note').dataset.outcome = outcome;
  $('transform-note').textContent = text;
}

function buttons() {
  $('grammar-undo').disabled = undone.length === 0;
  $('grammar-redo').disabled = redone.length === 0;
}

function putGrammar(text) {
  grammarEditor.setText(text);
  $('grammar-editor').dispatchEvent(new Event('input'));
  buttons();
}

// A grammar replaced by a sample or the built-in one can be brought back.
function replaced(text) {
  undone.push(text);
  redone.length = 0;
  stopComparing();
  buttons();
  note('replaced', 'the grammar before is kept: undo brings it back');
}

function answered(kind, text, line) {
  let answer = null;
  try {
    answer = JSON.parse(line);
  } catch (e) {
    answer = { error: { message: 'the module gave no answer' } };
  }
  if (answer.error) return note('refused', kind + ': ' + answer.error.message);
  const t = answer.transformed;
  if (t.refused) return note('refused', kind + ': cannot: ' + t.refused);
  if (t.unchanged) return note('unchanged', kind + ': nothing to change: ' + t.unchanged);
  const rows = verdicts();
  undone.push(text);
  redone.length = 0;
  putGrammar(t.grammar);
  note('changed', kind + ': ' + t.steps.map((s) => s.text).join('; '));
  compareFrom(rows);
  showSteps(t.steps);
}

function transform(kind) {
  const text = $('grammar-editor').value;
  note('working', kind + ': working…');
  grammarEditor.transform(kind, text, (line) => answered(kind, text, line));
}

function step(from, to, said) {
  if (from.length === 0) return;
  to.push($('grammar-editor').value);
  stopComparing();
  putGrammar(from.pop());
  note(said, said === 'undone' ? 'the grammar before, back' : 'the transformed grammar, again');
}

function setUp() {
  for (const button of document.querySelectorAll('button[data-transform]')) {
    button.addEventListener('click', () => transform(button.dataset.transform));
  }
  $('grammar-undo').addEventListener('click', () => step(undone, redone, 'undone'));
  $('grammar-editor').addEventListener('replacing', (e) => replaced(e.detail));
  $('grammar-redo').addEventListener('click', () => step(redone, undone, 'redone'));
  $('transform-step-back').addEventListener('click', () => showStep(current - 1));
  $('transform-step-on').addEventListener('click', () => showStep(current + 1));
}

export { setUp };
