// The grammar a learner edits: the editor, the menu of sample grammars and
// the way back to the built-in one, the errors by line and column, and the
// worker that analyses each edit and lays its pictures out. An edit never
// waits for the one before it: an analysis that a newer edit makes stale
// is dropped, and one that runs long is ended with its worker.

import * as workerSlot from './workerslot.js';

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// How long an analysis may run before a newer edit ends it with its worker;
// and before it is ended with it whatever comes, and said so.
const patience = 400;
const limits = { analysis: 20000 };

let asked = 0;
let pending = null;   // the analysis under way: {id, text, editedAt, startedAt}
let waiting = null;   // the newest edit, to analyse once that one is done
let builtin = null;   // the built-in grammar's text, once the module names it
let answered = null;  // what to do with each analysis: answered(result, text, editedAt)
let drawingFor = null;  // the analysis answered whose pictures are being laid out

const worker = workerSlot.slot(['tracer-module', 'graphviz', 'module-calls', 'lab-worker'], (data) => {
  if (data.samples) gotSamples(data.samples);
  else if (data.rowsFor !== undefined) gotRows(data);
  else if (data.transformed !== undefined) gotTransformed(data.transformed);
  else if (data.drawn !== undefined) gotDrawing(data);
  else if (data.lines === undefined) gotPictures(data);
  else gotAnalysis(data);
}, () => {
  // A transformation or a drawing asked of a worker an edit ended is asked
  // again; rows are not, since the analysis they are of went with it.
  if (transforming) worker.post(transforming.message);
  for (const d of drawings.values()) worker.post(d.message);
  for (const r of rowRequests.values()) r.then(null);
  rowRequests.clear();
});

// Rows of a table too large to send whole, from the analysis the worker
// keeps open: then(line) with their line of JSON, null where that
// analysis is no longer kept. table: 0 SLR(1), 1 LALR(1), 2 LR(1).
const rowRequests = new Map();
let rowsAsked = 0;
function rows(analysis, table, from, count, then) {
  rowsAsked += 1;
  rowRequests.set(rowsAsked, { then });
  worker.post({ id: rowsAsked, rows: { analysis, table, from, count } });
}

function gotRows(data) {
  const r = rowRequests.get(data.rowsFor);
  if (!r) return;
  rowRequests.delete(data.rowsFor);
  r.then(data.rows);
}

// A picture laid out by Graphviz when the page first needs it, or when the
// learner asks for it: then(svg), svg null where Graphviz could not. The
// pictures asked for are laid out one after another, each answered; a
// newer grammar drops them.
const drawings = new Map();
let drawn = 0;
function draw(dot, then) {
  drawn += 1;
  const d = { message: { draw: dot, id: drawn }, then };
  drawings.set(drawn, d);
  worker.post(d.message);
}

function gotDrawing(data) {
  const d = drawings.get(data.id);
  if (!d) return;
  drawings.delete(data.id);
  d.then(data.drawn);
}

// The grammar transformed by the module, as exprlab --transform writes it:
// then(line) with its line of JSON.
const kinds = ['left-recursion', 'left-factor', 'useless'];
let transforming = null;
function transform(kind, text, then) {
  transforming = { message: { transform: kinds.indexOf(kind), grammar: encoder.encode(text) }, then };
  worker.post(transforming.message);
}

function gotTransformed(line) {
  const request = transforming;
  transforming = null;
  if (request) request.then(line);
}

function send(edit) {
  // A newer grammar drops the pictures of the last: the worker would lay
  // them out before it read the grammar.
  if (drawingFor || drawings.size) {
    drawingFor = null;
    drawings.clear();
    worker.restart();
  }
  asked += 1;
  const id = asked;
  pending = { ...edit, id, startedAt: performance.now() };
  worker.post({ id, grammar: encoder.encode(edit.text) });
  setTimeout(() => {
    if (pending && pending.id === id && waiting) restart();
  }, patience);
  setTimeout(() => overdue(id), limits.analysis);
}

function overdue(id) {
  if (!pending || pending.id !== id) return;
  const late = pending;
  worker.restart();
  pending = null;
  document.body.dataset.overdue = 'analysis';
  if (!takeWaiting()) {
    answered({ id, lines: null, failure: 'the analysis did not end within ' + limits.analysis / 1000 +
      ' s, and was stopped with its worker' }, late.text, late.editedAt);
  }
}

// A newer edit while one is analysed waits for it, and takes its turn;
// the one before is shown only if nothing newer came.
function analyse(text, editedAt = performance.now()) {
  const edit = { text, editedAt };
  if (!pending) return send(edit);
  waiting = edit;
  if (performance.now() - pending.startedAt > patience) restart();
}

function restart() {
  worker.restart();
  pending = null;
  takeWaiting();
}

function takeWaiting() {
  const next = waiting;
  waiting = null;
  if (next) send(next);
  return next !== null;
}

function gotAnalysis(data) {
  if (!pending || data.id !== pending.id) return;
  const done = pending;
  pending = null;
  if (takeWaiting()) return;
  if (data.lines !== null) drawingFor = done;
  answered(data, done.text, done.editedAt);
}

// The pictures of the analysis last answered, once laid out.
function gotPictures(data) {
  if (!drawingFor || data.id !== drawingFor.id) return;
  const done = drawingFor;
  drawingFor = null;
  answered({ pictures: data.pictures, drawingError: data.drawingError }, done.text, done.editedAt);
}

// The samples in the menu, each named with the comment line that opens it,
// a title of its own, and carrying a text to try it on.
const examples = new Map();
function gotSamples(json) {
  const { samples } = JSON.parse(json);
  builtin = samples[0].text;
  for (const s of samples) {
    const option = document.createElement('option');
    option.value = s.text;
    const teaches = /^#\s*(.*)$/m.exec(s.text);
    option.textContent = s.name + (teaches ? ': ' + teaches[1] : '');
    option.dataset.example = s.example;
    examples.set(s.text, s.example);
    $('grammar-samples').appendChild(option);
  }
  if ($('grammar-editor').value === '') $('grammar-editor').value = builtin;
  fitEditor();
  $('grammar-editor').dispatchEvent(new CustomEvent('samples'));
}

function fitEditor() {
  const lines = $('grammar-editor').value.split('\n').length;
  $('grammar-editor').rows = Math.min(Math.max(lines, 3), 14);
}

// The reader's error, at its line and column, and the warnings of a
// grammar it read; an error with neither (a limit the grammar passed) is
// said alone. A click on one puts the editor's caret there, the error's
// characters selected; the editor is marked while it has an error.
function showErrors(error, warnings = []) {
  const list = $('grammar-errors');
  list.textContent = '';
  const editor = $('grammar-editor');
  if (error && error.line !== null) editor.dataset.error = error.line + ':' + error.column;
  else delete editor.dataset.error;
  if (error) {
    const item = list.appendChild(document.createElement('li'));
    if (error.line !== null) {
      placed(item, error.line, error.column, error.length || 1);
      item.textContent = 'line ' + error.line + ', column ' + error.column + ': ' + error.message;
    } else {
      item.textContent = error.message;
    }
  }
  for (const w of warnings) {
    const item = list.appendChild(document.createElement('li'));
    item.className = 'warning';
    placed(item, w.line, 1, 0);
    item.textContent = 'line ' + w.line + ': warning: ' + w.text;
  }
}

// An item that, clicked or chosen by keyboard, shows its place in the editor.
function placed(item, line, column, length) {
  Object.assign(item.dataset, { line, column });
  item.tabIndex = 0;
  item.title = 'Show it in the grammar';
  const show = () => showPlace(line, column, length);
  item.addEventListener('click', show);
  item.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      show();
    }
  });
}

function showPlace(line, column, length) {
  const editor = $('grammar-editor');
  const lines = editor.value.split('\n');
  let at = 0;
  for (let k = 0; k < line - 1 && k < lines.length; k++) at += lines[k].length + 1;
  const characters = Array.from(lines[line - 1] || '');
  const before = characters.slice(0, column - 1).join('').length;
  const width = characters.slice(column - 1, column - 1 + length).join('').length;
  editor.focus();
  editor.setSelectionRange(at + before, at + before + width);
  const lineHeight = editor.scrollHeight / Math.max(lines.length, 1);
  editor.scrollTop = Math.max(0, (line - 3) * lineHeight);
}

// What the page does with the grammar: edited(text) as it changes (null
// for the built-in one), and answered(result, text, editedAt) as each
// analysis comes.
function setUp(edited, onAnswer) {
  answered = onAnswer;
  $('grammar-editor').addEventListener('input', () => {
    fitEditor();
    edited($('grammar-editor').value, performance.now());
  });
  $('grammar-samples').addEventListener('change', (e) => {
    const chosen = e.target.selectedIndex > 0 ? e.target.options[e.target.selectedIndex] : null;
    if (chosen) replaceText(chosen.value);
    e.target.selectedIndex = 0;
    edited($('grammar-editor').value, performance.now());
    if (chosen) $('grammar-editor').dispatchEvent(new CustomEvent('example', { detail: chosen.dataset.example }));
  });
  $('grammar-builtin').addEventListener('click', () => {
    if (builtin === null) return;
    replaceText(builtin);
    edited(builtin, performance.now());
    $('grammar-editor').dispatchEvent(new CustomEvent('example', { detail: examples.get(builtin) }));
  });
  $('grammar-editor').addEventListener('keydown', (e) => {
    if (e.key === 'Escape') e.target.blur();
  });
  worker.start();
  worker.post({ samples: true });
}

function setText(text) {
  $('grammar-editor').value = text;
  fitEditor();
}

// A sample or the built-in grammar in place of what the editor holds: the
// grammar replaced is handed on first, so that undo can bring it back.
function replaceText(text) {
  const old = $('grammar-editor').value;
  if (old !== text) $('grammar-editor').dispatchEvent(new CustomEvent('replacing', { detail: old }));
  setText(text);
}

function builtinText() {
  return builtin;
}

export { setUp, analyse, setText, showErrors, builtinText, transform, draw, rows, limits };
