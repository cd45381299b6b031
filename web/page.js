// The page's wiring: the worker that traces, the text, the grammar and the
// address that carries them with the moment on show, the controls and keys
// that step, and one render that has every panel show the position.

import * as codePanel from './codepanel.js';
import * as descentPanel from './descentpanel.js';
import * as grammarEditor from './grammareditor.js';
import * as grammarPanel from './grammarpanel.js';
import * as historyPanel from './historypanel.js';
import * as labModel from './labmodel.js';
import * as labPanels from './labpanels.js';
import * as lexerPanel from './lexerpanel.js';
import * as ll1Panel from './ll1panel.js';
import * as pictures from './pictures.js';
import * as quiz from './quiz.js';
import * as shiftPanel from './shiftpanel.js';
import * as standing from './standing.js';
import * as stepping from './stepping.js';
import * as textPanel from './textpanel.js';
import * as traceModel from './model.js';
import * as transforms from './transforms.js';
import * as walkPanel from './walkpanel.js';
import * as whyPanel from './whypanel.js';
import * as wording from './wording.js';
import * as workerSlot from './workerslot.js';

const { readTrace, bytesFromHash, momentFromHash, percentEncoded, fnv1a } = traceModel;
const { grammarFromHash, grammarPart, tableFromHash } = labModel;

// Texts up to this many bytes are traced to step through; longer ones get
// their verdicts and figures.
const traceLimit = 2048;
// The longest text a command line can hand the programs; a longer address
// is said to be so, and nothing is checked.
const argumentLimit = 131071;

// How long a run may take in its worker before it is ended with it, and
// the page says so: every run ends, but a page never waits on one that
// would not.
const limits = { trace: 20000 };

// How long a step of play takes, by speed; to the end steps many a frame.
const playSpeeds = { slow: 800, normal: 300, fast: 60, end: 16 };

const examples = [
  ['x-(y+1)*2', 'x-(y+1)*2 (the README\'s)'],
  ['a+b*c', 'a+b*c: precedence'],
  ['a-b-c', 'a-b-c: grouped to the right'],
  ['(((((((((((((((((((((a)))))))))))))))))))))', 'nested 20 deep'],
  ['a+(b', 'a+(b: "(" never closed'],
  ['a)', 'a): ")" without "("'],
  ['a#b', 'a#b: no character of the language'],
  ['a*', 'a*: operand missing'],
  ['a b', 'a b: two operands in a row'],
  ['', 'the empty text'],
  ['a+'.repeat(65535) + 'a', 'a+a+…+a: 131071 bytes'],
  ['('.repeat(65535) + 'a' + ')'.repeat(65535), '(((…a…))): 131071 bytes, 65535 deep'],
];

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
// A byte-order mark at the start is a part of the text like any other bytes:
// dropped, it would change the text a shared link carries.
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
const strictDecoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// What is on show: the text, its run, the mode and the position, and what
// the module named once; the grammar the runs are of (null: the built-in
// one, run by the programs), the editor's grammar that the address carries,
// its analysis on show, whether that is of an older grammar than the
// editor's, and the conflict whose example a link opened.
const state = {
  bytes: new Uint8Array(), run: null, failures: [], pending: false, moment: null,
  mode: 'walk', pos: stepping.start(), names: [], bits: null, fullTrace: 0, timer: null,
  grammar: null, edited: null, lab: null, read: null, stale: false, awaitingGrammar: false, meets: null,
  analyses: 0, limits, overdue: null, table: 'slr1', fork: null, take: null, needs: null, analysisFailed: null,
};

// The tables by the number the module gives them.
const tableNumbers = { slr1: 0, lalr1: 1, lr1: 2 };

function ctx() {
  return {
    mode: state.mode, names: state.names, bytes: state.bytes, failures: state.failures, traceLimit,
    leftRecursive: state.lab ? state.lab.leftRecursive : [], meets: state.meets, text: decoder.decode(state.bytes),
    unchecked: state.awaitingGrammar
      ? (state.analysisFailed ? 'Not checked: ' + state.analysisFailed + '.' : 'Not checked: the grammar has errors.')
      : state.overdue,
    table: runTable(), fork: state.fork, lab: state.lab,
  };
}

// The table the shift-reduce parse runs on: shiftcheck's SLR(1) table on
// the programs' grammar, the one chosen on a learner's.
function runTable() {
  return state.grammar === null ? 'slr1' : state.table;
}

function traced() {
  return state.run && state.run.traced;
}

// ---- What the page says it has done, for whoever drives it ------------------

// Each address the page takes, from the start or from the browser, is
// counted; once it shows what that address asks (its check, its moment, a
// fork it names) data-settled says so. A test waits for that, never for a
// time.
let addressesTaken = 0;
function takeAddress() {
  addressesTaken += 1;
  document.body.dataset.addresses = addressesTaken;
}
function settle() {
  document.body.dataset.settled = addressesTaken;
}

// ---- The worker that owns the module ------------------------------------

let asked = 0;

// One worker a text: a new one only when a text comes while the last is
// still being traced, whose work is dropped with its worker.
const worker = workerSlot.slot(['tracer-module', 'module-calls', 'tracer-worker'], (data) => {
  if (data.vocabulary) gotVocabulary(data.vocabulary);
  else if (data.fork) gotFork(data);
  else gotTrace(data);
}, () => {
  // For whoever drives the page: how many workers it has started.
  document.body.dataset.workers = Number(document.body.dataset.workers || 0) + 1;
});

function askTrace(bytes) {
  if (state.pending) {
    worker.restart();
  }
  asked += 1;
  state.pending = true;
  closeFork();
  const { bits } = state;
  const tracing = bytes.length <= traceLimit;
  // The lab's descent keeps its calls on a stack of its own: one way to run.
  const summaries = state.grammar !== null ? [bits.verdict] : [bits.verdict | bits.unwatched, bits.verdict | bits.skipped];
  const grammar = state.grammar !== null ? encoder.encode(state.grammar) : null;
  worker.post({
    id: asked, bytes, grammar, ll1: bits.ll1, attempts: tracing ? [state.fullTrace, ...summaries] : summaries,
    table: tableNumbers[runTable()],
  });
  $('position').textContent = 'checking ' + bytes.length + (bytes.length === 1 ? ' byte…' : ' bytes…');
  const id = asked;
  state.overdue = null;
  clearTimeout(state.traceTimer);
  state.traceTimer = setTimeout(() => overdue(id), limits.trace);
}

// A run that has not answered in time is ended with its worker; the page
// says so and goes on with a fresh one.
function overdue(id) {
  if (id !== asked || !state.pending) return;
  worker.restart();
  state.pending = false;
  state.run = null;
  state.failures = [];
  state.overdue = 'Not checked: the run did not end within ' + limits.trace / 1000 +
    ' s, and was stopped with its worker.';
  document.body.dataset.overdue = 'run';
  render();
}

// The bits of the module's traceText second argument, as the module names
// them, the terminals' names and the grammar, once.
function gotVocabulary(json) {
  const vocabulary = JSON.parse(json);
  state.names = vocabulary.terminals;
  state.bits = vocabulary.bits;
  const b = state.bits;
  state.fullTrace = b.lexemes | b.walk | b.descent | b.verdict | b.shift | b.ll1;
  if (!state.lab && !state.awaitingGrammar) showGrammar(vocabulary.grammar);
  if (state.read) showAnalysis();
  document.body.classList.remove('loading');
  if (!state.pending && state.bytes.length <= argumentLimit && !state.awaitingGrammar) askTrace(state.bytes);
}

// The grammar line, written from the module's grammar: a rule a symbol,
// each alternative a span the rule in play lights.
function showGrammar(rules) {
  const box = $('grammar');
  box.textContent = '';
  let number = 0;
  for (const rule of rules) {
    const span = box.appendChild(document.createElement('span'));
    span.className = 'rule';
    span.dataset.symbol = rule.symbol;
    span.appendChild(document.createTextNode(rule.symbol + ' → '));
    rule.alternatives.forEach((text, i) => {
      if (i > 0) span.appendChild(document.createTextNode(' | '));
      const alt = span.appendChild(document.createElement('span'));
      alt.className = 'alt';
      alt.textContent = text === '' ? 'ε' : text;
      // The programs' grammar numbers its productions in the order written.
      number += 1;
      alt.dataset.production = rule.numbers ? rule.numbers[i] : number;
      alt.title = 'production ' + alt.dataset.production;
    });
  }
}

function gotTrace(data) {
  if (data.id !== asked) return;
  clearTimeout(state.traceTimer);
  delete document.body.dataset.overdue;
  state.pending = false;
  const { bits } = state;
  const how = { traced: data.shown === state.fullTrace, descentRan: (data.shown & bits.skipped) === 0 };
  state.run = data.lines === null ? null : readTrace(data.lines, how);
  if (traced()) stepping.indexRun(state.run);
  state.failures = data.failures;
  stopPlaying();
  state.pos = stepping.start();
  const moment = state.moment;
  state.moment = null;
  if (moment && moment.mode) chooseMode(moment.mode);
  else if (refusedHere()) chooseMode('shift');
  if (moment && moment.step && traced()) state.pos = stepping.moment(state.run, state.mode, moment.step, moment.at);
  else if (traced()) state.pos = stepping.moveTo(state.run, state.mode, state.pos, 0);
  noteMeeting();
  noteNeeds(moment);
  render();
  if (!(moment && forksAt(moment))) settle();
  // A link to a moment opens there; a page opened plainly stays at its top,
  // where the text and the grammar are typed.
  if (moment && moment.mode) showStepped();
  // For whoever drives the page: which text's check is on show, as its
  // length and its FNV-1a hash, cheap enough for the longest text.
  document.body.dataset.checked = state.bytes.length + ':' + fnv1a(state.bytes).toString(16);
}

// ---- The grammar ----------------------------------------------------------

// The editor's grammar as it changes: the address carries it, unless it is
// the built-in one, and the worker of the lab analyses it.
function grammarEdited(text, editedAt) {
  const builtin = grammarEditor.builtinText();
  state.edited = builtin !== null && text === builtin ? null : text;
  grammarEditor.analyse(text, editedAt);
  if (!traced()) setAddress(addressOf(state.bytes));
  else followInAddress();
}

// An analysis: its errors, or its sets, tables and pictures, which the runs
// then follow. With errors the last analysis stays on show, marked stale.
function gotAnalysis(data, text, editedAt) {
  if (data.lines === undefined) return gotPictures(data.pictures, text, data.drawingError);
  const read = data.lines ? labModel.readAnalysis(data.lines) : { error: { line: null, message: data.failure } };
  // An analysis that ended in a failure, not in the grammar's errors, is
  // said as it was.
  state.analysisFailed = data.lines ? null : data.failure;
  grammarEditor.showErrors(read.error || null, read.analysis ? read.analysis.warnings : []);
  state.stale = Boolean(read.error);
  $('lab').classList.toggle('stale', state.stale && state.lab !== null);
  document.body.classList.toggle('stale', state.stale && state.lab !== null);
  // For whoever drives the page: whether the analysis on show is of an older grammar.
  $('lab').dataset.stale = state.stale && state.lab !== null ? 'true' : 'false';
  $('grammar-status').textContent = read.error && state.lab
    ? 'The tables and runs below are of the last grammar without errors.' : '';
  if (!read.error) {
    const builtin = grammarEditor.builtinText();
    state.read = { read, pictures: data.pictures, grammar: text === builtin ? null : text, id: data.id };
    if (state.names.length) showAnalysis();
  }
  state.analyses += 1;
  // For whoever drives the page: how many analyses are on show, and how long
  // the last took from the edit to the page.
  document.body.dataset.analyses = state.analyses;
  document.body.dataset.analysisMillis = (performance.now() - editedAt).toFixed(1);
  if (read.error && !state.lab) {
    state.run = null;
    showUnread(text);
    render();
    settle();
  }
}

// The pictures of the analysis on show, laid out after it: the tables and
// the runs never wait for Graphviz.
function gotPictures(drawn, text, drawingError) {
  const on = state.grammar === null ? grammarEditor.builtinText() : state.grammar;
  if (on !== text) return;
  $('grammar-status').textContent = drawingError ? 'Graphviz could not lay the pictures out: ' + drawingError : '';
  const dots = (state.lab && state.lab.dot) || {};
  for (const name of ['walk', 'shift', 'lexer']) {
    if (dots[name] && !offered(name)) laidOut[name] = drawn ? drawn[name] || null : null;
  }
  if (state.grammar !== null) {
    showDerivedPictures();
    pictures.indexLexer();
    showTablePicture(true);
  }
  // For whoever drives the page: how many analyses have their pictures.
  document.body.dataset.pictured = state.analyses;
}

// The pictures of a learner's grammar, by the name its graph has in the
// analysis: each laid out by Graphviz once, the SVG kept (null where
// Graphviz could not); one that would keep Graphviz long offered, and laid
// out when asked for; one too large to read said so.
let laidOut = {};
let layingOutNow = new Set();  // the pictures whose layout is under way
const layingOut = 'Being laid out by Graphviz…';

function offered(name) {
  const dots = state.lab && state.lab.dot;
  return Boolean(dots && dots.onRequest && dots.onRequest.includes(name));
}

// A picture in its box: laid out, being laid out, offered or too large;
// what: its name in a sentence; whole: where the page shows it whole.
function showPicture(id, name, title, what, whole) {
  const dots = (state.lab && state.lab.dot) || {};
  const arcs = dots.arcs ? dots.arcs[name] : undefined;
  if (laidOut[name] !== undefined) return pictures.replace(id, laidOut[name], title);
  if (!dots[name]) {
    return pictures.replace(id, null, title, arcs === undefined ? undefined
      : what + ' has ' + arcs + ' arcs, more than the page lays out; ' + whole + '.');
  }
  if (!offered(name) || layingOutNow.has(name)) return pictures.replace(id, null, title, layingOut);
  const lab = state.lab;
  pictures.offer(id, title, what + ' has ' + arcs + ' arcs: Graphviz may take a minute to lay it out.', () => {
    layingOutNow.add(name);
    pictures.replace(id, null, title, layingOut);
    grammarEditor.draw(dots[name], (svg) => {
      if (state.lab !== lab) return;
      laidOut[name] = svg;
      showDerivedPictures();
      showTablePicture(true);
    });
  });
}

function showDerivedPictures() {
  showPicture('syntax-graph', 'walk', 'The syntax graph derived from the grammar', 'The syntax graph',
    'the grammar above shows it whole');
  showPicture('lexer-automaton', 'lexer', 'The lexer derived from the grammar\'s terminals', 'The lexer',
    'the grammar\'s terminals show it whole');
  pictures.indexLexer();
}

// A grammar with errors and none read before it: the grammar line shows it
// as typed, and the headings name the techniques it would derive, not the
// programs, which never see it.
function showUnread(text) {
  const box = $('grammar');
  box.textContent = '';
  const typed = box.appendChild(document.createElement('span'));
  typed.className = 'typed';
  typed.textContent = text;
  for (const [name, [, technique]] of Object.entries(printers)) {
    $(name).querySelector('h2 .who').textContent = '(derived from the grammar)';
    $(name + '-printer').textContent = 'derived ' + technique + ' prints';
  }
  if (!codeWho) codeWho = $('code-who').textContent;
  $('code-who').textContent = '(derived from the grammar once it reads)';
  document.body.dataset.grammar = 'unread';
}

// Each technique's program, and its name when the lab derives it.
const printers = {
  walk: ['tablecheck', 'walk'], descent: ['callcheck', 'descent'], ll1: [null, 'LL(1) parse'],
  shift: ['shiftcheck', 'shift-reduce'],
};

// The analysis on show, and the runs of its grammar; the grammar the run on
// show is of.
let codeWho = null;
let ranGrammar = null;

// ---- The table the shift-reduce parse runs on -----------------------------

// The automata of the tables, by the names of their graphs; laid out as
// they are first shown, the SLR(1) one with the other pictures.
const tableGraphs = Object.fromEntries(labModel.lrKinds.map((c) => [c.kind, c.graph]));

// On a learner's grammar the parse runs on the table chosen, which names
// the picture and the items shown; shiftcheck keeps its SLR(1) table.
function tableChoice(derived) {
  const choice = $('shift-table');
  choice.disabled = !derived;
  const lr1 = state.lab && state.lab.lr.lr1;
  choice.querySelector('option[value="lr1"]').disabled = Boolean(lr1 && !lr1.states);
  choice.value = runTable();
  $('shift-table-note').textContent = !derived ? '(shiftcheck runs on its SLR(1) table)'
    : lr1 && !lr1.states ? '(no LR(1) table: ' + lr1.refused + ')' : '';
  showTablePicture();
}

const tableTitles = Object.fromEntries(labModel.lrKinds.map((c) => [c.kind, c.name]));

// drawnNow: the picture has just been laid out, and the marks of the
// position on show go on it.
function showTablePicture(drawnNow = false) {
  if (state.grammar === null || !state.lab) return;
  const kind = runTable();
  const name = tableGraphs[kind];
  const title = 'The grammar\'s ' + tableTitles[kind] + ' automaton';
  const lr = state.lab.lr[kind];
  const dots = state.lab.dot || {};
  // The module leaves out an automaton of too many states to read.
  if (laidOut[name] === undefined && (!dots[name] || !lr.states) && !(dots.arcs && name in dots.arcs)) {
    pictures.replace('shift-automaton', null, title, lr.states ? 'The ' + tableTitles[kind] + ' automaton has ' +
      lr.states.length + ' states, more than the page lays out; its table shows them all.' : undefined);
    return;
  }
  // The SLR(1) automaton comes with the other pictures; the others are
  // laid out once asked for.
  if (laidOut[name] === undefined && kind !== 'slr1' && dots[name] && !offered(name) && !layingOutNow.has(name)) {
    const lab = state.lab;
    layingOutNow.add(name);
    grammarEditor.draw(dots[name], (svg) => {
      if (state.lab !== lab) return;
      laidOut[name] = svg;
      if (runTable() === kind) showTablePicture(true);
    });
  }
  showPicture('shift-automaton', name, title, 'The ' + tableTitles[kind] + ' automaton', 'its table shows it whole');
  if (drawnNow && laidOut[name]) render();
}

function useTable(kind) {
  state.table = kind;
  $('shift-table').value = runTable();
  closeFork();
  showTablePicture();
}
function showAnalysis() {
  const { read, grammar } = state.read;
  // The grammar's own terminals name the columns, the sets and the lexemes.
  if (read.analysis.terminals) state.names = read.analysis.terminals;
  state.lab = labModel.modelOf(read, state.names);
  labPanels.show(state.lab, state.names, conflictAddress, rowHooks(state.lab, state.read.id));
  whyPanel.attach(state.lab);
  quiz.apply(state.lab);
  showGrammar(state.lab.rules);
  const derived = grammar !== null;
  state.grammar = grammar;
  // No program parses by the LL(1) table: on the built-in grammar too, the
  // lab derives it.
  for (const [name, [program, technique]] of Object.entries(printers)) {
    const own = derived || program === null;
    $(name).querySelector('h2 .who').textContent = own ? '(derived from the ' + (derived ? '' : 'built-in ') + 'grammar)'
      : '(' + program + ')';
    $(name + '-printer').textContent = (own ? 'derived ' + technique : program) + ' prints';
  }
  if (!codeWho) codeWho = $('code-who').textContent;
  $('code-who').textContent = derived ? '(derived from the grammar: a procedure a nonterminal, an alternative a' +
    ' line that tests its selection set; the line at work lit)' : codeWho;
  // The pictures come after the analysis, once Graphviz has laid them out.
  laidOut = {};
  layingOutNow = new Set();
  if (derived) {
    showDerivedPictures();
    codePanel.showDerived(state.lab);
  } else {
    pictures.restore('syntax-graph');
    pictures.restore('shift-automaton');
    pictures.restore('lexer-automaton');
    codePanel.showProgram();
  }
  pictures.indexLexer();
  tableChoice(derived);
  $('lexer').querySelector('h2 .who').textContent = derived ? '(derived from the grammar\'s terminals)' : '(all three)';
  document.body.dataset.grammar = derived ? 'edited' : 'built-in';
  const retrace = state.awaitingGrammar || grammar !== ranGrammar;
  ranGrammar = grammar;
  state.awaitingGrammar = false;
  state.read = null;
  if (retrace && state.bits && state.bytes.length <= argumentLimit) askTrace(state.bytes);
  else render();
}

// The rows of the model's tables that the module sends as the page shows
// them, asked of the worker that keeps its analysis; the marks of the step
// on show put on them once they come.
function rowHooks(model, analysis) {
  return {
    asked: (kind, from, count, then) => grammarEditor.rows(analysis, tableNumbers[kind], from, count, (line) => {
      if (line === null || state.lab !== model) return then(false);
      labModel.addRows(model, line);
      return then(true);
    }),
    built: () => render(),
  };
}

// The address of a conflict's example, opened where the technique meets
// it; a counterexample's names the table and the action to take there.
function conflictAddress(c) {
  const m = c.moment;
  return addressOf(encoder.encode(c.example), m.table || state.table) + '&mode=' + m.mode + '&step=' + m.step +
    (m.take === undefined ? '' : '&take=' + m.take) + (m.at === undefined ? '' : '&at=' + m.at);
}

// Whether the technique stepped cannot run on the grammar: the page then
// steps the one that can, unless the address named the mode.
function refusedHere() {
  const run = state.run;
  return Boolean(run && run.runs && state.mode !== 'both' && run.runs[state.mode].refused !== undefined &&
    run.runs.shift.refused === undefined);
}

// ---- The text and the address -------------------------------------------

// The address follows the moment on show, so that a link shows it again.
function followInAddress() {
  if (!traced() || state.bytes.length > argumentLimit) return;
  const [at] = stepping.limits(state.run, state.mode, state.pos);
  const fork = state.fork ? '&take=' + state.fork.taken : '';
  setAddress(addressOf(state.bytes) + '&mode=' + state.mode + '&step=' + (at + 1) + fork);
}

// The browser ignores an address replaced too often, and keeps an older
// one: steps in a burst replace it at most once in so many milliseconds,
// and the last of them always lands. For whoever drives the page:
// data-address-pending while one waits.
const addressEvery = 150;
const address = { written: -Infinity, pending: null, timer: null, last: null };

function setAddress(url) {
  address.pending = url;
  address.last = url;
  document.body.dataset.addressPending = 'true';
  if (address.timer) return;
  const wait = address.written + addressEvery - performance.now();
  if (wait <= 0) writeAddress();
  else address.timer = setTimeout(writeAddress, wait);
}

function writeAddress() {
  address.timer = null;
  if (address.pending !== null) history.replaceState(null, '', address.pending);
  address.pending = null;
  address.written = performance.now();
  delete document.body.dataset.addressPending;
}

// The page left: the address waiting is written at once, so that a link
// copied then holds the last edit; and the last the page meant is kept for
// the session, since a reload goes to the address as it was when it was
// asked for, and the browser may have ignored a write made among many.
// The page that opens on that address takes the newer one.
const keptAddress = 'exprcheck-address';
function flushAddress() {
  if (address.last === null) return;
  clearTimeout(address.timer);
  try {
    sessionStorage.setItem(keptAddress, JSON.stringify({ from: location.href, to: address.last }));
  } catch (e) {
    // No storage: the address written is all there is.
  }
  // Kept once: a second event of the same leaving finds the address written.
  address.last = null;
  if (address.pending !== null) writeAddress();
}

// Only a reload, or a step back or forth in the history, comes back to the
// page that was left; a link opened anew brings its own address. The
// address the browser reloads need not be the one the page last read:
// among many writes it may have ignored some.
function takeKeptAddress() {
  let kept = null;
  try {
    kept = JSON.parse(sessionStorage.getItem(keptAddress) || 'null');
    sessionStorage.removeItem(keptAddress);
  } catch (e) {
    kept = null;
  }
  const [how] = performance.getEntriesByType('navigation');
  const back = how && (how.type === 'reload' || how.type === 'back_forward');
  const documentOf = (url) => url.split('#')[0];
  if (!back || !kept || !kept.to || documentOf(kept.from) !== documentOf(location.href)) return location.hash;
  // The page starts from it even where the browser ignores this write.
  history.replaceState(null, '', kept.to);
  const at = kept.to.indexOf('#');
  return at < 0 ? '' : kept.to.slice(at);
}

// An address the browser brings wins over one still waiting to be written.
function dropPendingAddress() {
  clearTimeout(address.timer);
  address.timer = null;
  address.pending = null;
  delete document.body.dataset.addressPending;
}

// The browser's own encoder where the bytes are UTF-8: a long text is
// encoded in a few milliseconds instead of a tenth of a second.
function addressOf(bytes, table = state.table) {
  const grammar = '#' + grammarPart(state.edited) + quiz.part() + (table === 'slr1' ? '' : 'table=' + table + '&');
  try {
    return grammar + 'text=' + encodeURIComponent(strictDecoder.decode(bytes));
  } catch (e) {
    return grammar + 'text=' + percentEncoded(bytes);
  }
}

// moment: where to open the trace once it comes, when the address named one.
function setText(bytes, fromField, moment = null) {
  state.bytes = bytes;
  state.moment = moment;
  if (bytes.length > argumentLimit) return tooLong(bytes);
  if (!fromField) {
    $('text').value = decoder.decode(bytes);
    fitField();
  }
  const exact = encoder.encode($('text').value);
  $('text-note').textContent = exact.length === bytes.length && exact.every((b, i) => b === bytes[i])
    ? '' : 'The text holds bytes that are no UTF-8; the field shows each as \uFFFD, the check reads the bytes.';
  setAddress(addressOf(bytes));
  if (state.bits && !state.awaitingGrammar) askTrace(bytes);
}

// Longer than any argument: no program can be handed it, so nothing is
// checked, and the field is spared laying it out.
function tooLong(bytes) {
  if (state.pending) {
    worker.restart();
    state.pending = false;
  }
  asked += 1;
  state.run = null;
  state.failures = [];
  $('text').value = '';
  $('text-note').textContent = 'The address holds ' + bytes.length + ' bytes, more than the ' +
    argumentLimit + ' a command line can hand the programs: nothing is checked.';
  render();
  $('verdict').textContent = 'Not checked: the text is longer than any argument.';
  document.body.dataset.checked = bytes.length + ':' + fnv1a(bytes).toString(16);
  settle();
}

// Enter leaves the field, as Escape does, so that the arrows step at once;
// Shift+Enter types a line feed, and the field grows to show its lines.
function fieldKey(e) {
  if ((e.key === 'Enter' && !e.shiftKey) || e.key === 'Escape') {
    e.preventDefault();
    e.target.blur();
  }
}

function fitField() {
  const lines = $('text').value.split('\n').length;
  $('text').rows = Math.min(Math.max(lines, 1), 6);
}

let typing = null;
function textEdited() {
  fitField();
  state.meets = null;
  state.unmet = null;
  state.needs = null;
  clearTimeout(typing);
  typing = setTimeout(() => setText(encoder.encode($('text').value), true), 150);
}

// ---- The fork at a conflict ---------------------------------------------

// A run forked where the parse stepped (the shift-reduce or the LL(1)
// one) stands in a cell in conflict: the module runs the text once a way
// out of the cell, that way taken at this meeting of a conflict (the
// parse's how-many-th), the others as the parse takes them. take: the way
// asked for, lit among them.
let forksAsked = 0;
function forkAt(take) {
  const cell = traced() && state.lab && state.grammar !== null ? cellInConflict(state.mode) : null;
  if (!cell || cell.ways.length < 2) return false;
  const run = state.run;
  const at = state.pos[state.mode];
  const meeting = stepping.eventsOf(run, state.mode).slice(0, at).filter((x) => x.resolved).length;
  forksAsked += 1;
  state.take = { ...cell, id: forksAsked, mode: state.mode, at, meeting, taken: Math.min(take, cell.ways.length - 1) };
  const { bits } = state;
  worker.post({
    fork: true, id: forksAsked, bytes: state.bytes, grammar: encoder.encode(state.grammar), table: tableNumbers[runTable()],
    technique: state.mode, meeting, ways: cell.ways.length,
    shown: bits.lexemes | (state.mode === 'll1' ? bits.ll1 : bits.shift),
  });
  return true;
}

// The cell in conflict the parse stepped acts by where it stands, with
// its ways out as its panel offers them, the parse's first; null where it
// stands in none.
function cellInConflict(mode) {
  const e = stepping.eventOn(state.run, mode, state.pos);
  if (!e || !e.resolved) return null;
  if (mode === 'll1') return { nonterminal: e.stack.split(' ').pop(), term: e.term, ways: ll1Panel.cellWays(ctx(), e) };
  return mode === 'shift' ? { state: e.state, term: e.term, ways: shiftPanel.cellActions(ctx(), e) } : null;
}

function gotFork(data) {
  if (!state.take || data.id !== state.take.id) return;
  const runs = data.fork.map((lines) => (lines === null ? null : traceModel.readTrace(lines, { traced: true, descentRan: true })));
  if (runs.some((r) => r === null || stepping.eventsOf(r, state.take.mode).length <= state.take.at)) {
    state.take = null;
    settle();
    return;
  }
  state.fork = { ...state.take, runs, step: 0 };
  state.take = null;
  document.body.dataset.forked = state.fork.taken;
  render();
  settle();
}

function closeFork() {
  state.take = null;
  if (!state.fork) return;
  state.fork = null;
  delete document.body.dataset.forked;
}

// How many steps a fork has: to where the longest of its runs ends.
function forkLength(fork) {
  return Math.max(...fork.runs.map((run) => stepping.eventsOf(run, fork.mode).length - 1 - fork.at));
}

function forkMoveTo(target) {
  state.fork.step = Math.max(0, Math.min(forkLength(state.fork), target));
  render();
}

// ---- Stepping -----------------------------------------------------------

function moveTo(target) {
  if (state.fork) return forkMoveTo(target);
  if (!traced()) return;
  state.pos = stepping.moveTo(state.run, state.mode, state.pos, target);
  render();
  keepLineInSight();
}

function step(delta) {
  if (state.fork) return forkMoveTo(state.fork.step + delta);
  if (!traced()) return;
  const [at, last] = stepping.limits(state.run, state.mode, state.pos);
  // An exercise on the moves asks each one before it is shown.
  if (delta === 1 && state.mode === 'shift' && at < last && quiz.asksMove(at + 1)) {
    const act = state.run.acts[at + 1];
    quiz.askMove(at + 1, act, state.names[act.term], () => moveTo(at + 1));
    return;
  }
  moveTo(at + delta);
}

function toDecision() {
  if (state.fork) return forkMoveTo(Infinity);
  if (!traced()) return;
  stopPlaying();
  state.pos = stepping.toDecision(state.run, state.mode, state.pos);
  render();
  keepLineInSight();
}

function goTo(name, index) {
  if (state.mode === 'both') chooseMode(name);
  moveTo(index);
}

function chooseMode(mode) {
  if (state.fork && mode !== state.fork.mode) closeFork();
  state.mode = mode;
  document.body.dataset.mode = mode;
  for (const radio of document.querySelectorAll('input[name=mode]')) radio.checked = radio.value === mode;
  stopPlaying();
  if (traced()) state.pos = stepping.moveTo(state.run, mode, state.pos,
    mode === 'both' ? state.pos.lexeme - 1 : state.pos[mode]);
}

// The panel of the technique being stepped, brought up to just under the
// controls, however many lines they wrap to.
function showStepped() {
  const panel = $(state.mode === 'both' ? 'techniques' : state.mode);
  const top = panel.getBoundingClientRect().top + window.scrollY;
  window.scrollTo(0, top - $('stepping').offsetHeight - 6);
}

// The line of the event on show stays in sight below the controls, which
// stay at the top: after a step or a jump the page scrolls just enough.
function keepLineInSight() {
  if (!traced()) return;
  const line = $((state.mode === 'both' ? 'walk' : state.mode) + '-line');
  const below = $('stepping').getBoundingClientRect().bottom;
  const r = line.getBoundingClientRect();
  if (r.top < below + 4) window.scrollBy(0, r.top - below - 8);
  else if (r.bottom > window.innerHeight - 4) window.scrollBy(0, r.bottom - window.innerHeight + 8);
}

function stopPlaying() {
  clearTimeout(state.timer);
  state.timer = null;
  $('play').setAttribute('aria-pressed', 'false');
  $('play').textContent = 'play';
}

// Play stops where the mode decides, and goes on from there to the end
// when asked again; to the end takes some sixty steps, whatever the length.
function togglePlay() {
  if (state.timer || !traced() || state.fork) return stopPlaying();
  const run = state.run;
  const [on, last] = stepping.limits(run, state.mode, state.pos);
  if (on >= last) moveTo(0);
  const at = on >= last ? 0 : on;
  const [decision] = stepping.limits(run, state.mode, stepping.toDecision(run, state.mode, state.pos));
  const until = at < decision ? decision : last;
  $('play').setAttribute('aria-pressed', 'true');
  $('play').textContent = 'pause';
  const speed = $('speed').value;
  const tick = () => {
    const [now] = stepping.limits(run, state.mode, state.pos);
    const stride = speed === 'end' ? Math.max(1, Math.ceil((until - now) / 60)) : 1;
    moveTo(Math.min(until, now + stride));
    if (now + stride >= until) return stopPlaying();
    state.timer = setTimeout(tick, playSpeeds[speed]);
  };
  state.timer = setTimeout(tick, playSpeeds[speed]);
}

function keyDown(e) {
  const tag = e.target.tagName;
  // Fields and choices keep their own keys.
  if (['TEXTAREA', 'SELECT', 'INPUT'].includes(tag) || e.altKey || e.ctrlKey || e.metaKey) return;
  const keys = {
    ArrowRight: () => step(1), ArrowDown: () => step(1), ArrowLeft: () => step(-1),
    ArrowUp: () => step(-1), Home: () => moveTo(0), End: () => moveTo(Infinity), f: toDecision, F: toDecision,
  };
  if (e.key === ' ' && tag !== 'BUTTON' && !state.fork) keys[' '] = togglePlay;
  if (e.key === 'Escape' && state.fork) keys.Escape = () => { closeFork(); render(); };
  if (!keys[e.key] || $('full-picture').open) return;
  e.preventDefault();
  keys[e.key]();
}

// ---- Showing ------------------------------------------------------------

function renderControls() {
  const run = state.run;
  const refused = traced() && run.runs && state.mode !== 'both' && run.runs[state.mode].refused !== undefined;
  const steps = traced() && !refused;
  const [at, last] = state.fork ? [state.fork.step, forkLength(state.fork)]
    : steps ? stepping.limits(run, state.mode, state.pos) : [0, 0];
  for (const id of ['first', 'back']) $(id).disabled = !steps || at <= 0;
  for (const id of ['forward', 'last', 'play']) $(id).disabled = !steps || at >= last;
  $('fails').disabled = !steps || (state.fork ? at >= last : stepping.atDecision(run, state.mode, state.pos));
  $('play').disabled = $('play').disabled || Boolean(state.fork);
  if (refused) $('position').textContent = wording.techniqueNames[state.mode] + ' cannot run on this grammar';
  else if (!traced()) $('position').textContent = run && (run.summary || run.runs) ? 'no steps to show for this text' : '';
  else if (state.fork) {
    const unit = wording.units[state.fork.mode];
    $('position').textContent = 'forked at ' + unit + ' ' + (state.fork.at + 1) + ': ' +
      (at === 0 ? 'at the fork' : wording.counted(at, unit) + ' past it') + ', of ' + last;
  }
  else $('position').textContent = wording.units[state.mode] + ' ' + (at + 1) + ' of ' + (last + 1);
  const needs = state.mode === 'll1' ? state.needs : null;
  $('meets-note').textContent = state.unmet ? wording.unmetLine(state.unmet, state.names) : needs || '';
  $('meets-note').hidden = !state.unmet && !needs;
}

// The techniques' panels, in the order the page shows them: each sets
// itself up and renders the run where it stands alike. A technique more is
// a row.
const techniquePanels = [walkPanel, descentPanel, ll1Panel, shiftPanel];

function render() {
  const started = performance.now();
  const run = state.run;
  const c = ctx();
  textPanel.render(run, state.pos, c);
  labPanels.render(state.lab, run, state.pos, c);
  renderControls();
  for (const panel of techniquePanels) panel.render(run, state.pos, c);
  lexerPanel.render(run, state.pos, c);
  historyPanel.render(run, state.pos, c, goTo);
  grammarPanel.render(run, state.pos, c);
  followInAddress();
  standing.flush();
  // For whoever measures the page: what the last render took.
  document.body.dataset.renderMillis = (performance.now() - started).toFixed(2);
}

// ---- Start --------------------------------------------------------------

function setUp() {
  const hash = takeKeptAddress();
  $('trace-limit').textContent = traceLimit;
  $('count-hint').title = wording.countHint;
  $('count-hint-text').textContent = wording.countHint;
  for (const [text, label] of examples) {
    const option = document.createElement('option');
    option.value = text;
    option.textContent = label;
    $('examples').appendChild(option);
  }
  $('examples').addEventListener('change', (e) => {
    if (e.target.selectedIndex > 0) setText(encoder.encode(e.target.value), false);
    e.target.selectedIndex = 0;
  });
  $('text').addEventListener('input', textEdited);
  $('text').addEventListener('keydown', fieldKey);
  for (const radio of document.querySelectorAll('input[name=mode]')) {
    radio.addEventListener('change', (e) => {
      chooseMode(e.target.value);
      e.target.blur();  // so that the arrows step rather than choose another mode
      render();
      showStepped();
    });
  }
  state.table = tableFromHash(hash);
  $('shift-table').value = state.table;
  $('shift-table').addEventListener('change', (e) => {
    e.target.blur();
    useTable(e.target.value);
    if (state.bits && state.bytes.length <= argumentLimit && !state.awaitingGrammar) askTrace(state.bytes);
  });
  for (const prefix of ['', 'll1-']) {
    $(prefix + 'fork-offer-buttons').addEventListener('click', (e) => {
      const take = e.target.closest('button[data-take]');
      if (take) forkAt(Number(take.dataset.take));
    });
    $(prefix + 'fork-close').addEventListener('click', () => {
      closeFork();
      render();
    });
  }
  $('first').addEventListener('click', () => moveTo(0));
  $('back').addEventListener('click', () => step(-1));
  $('forward').addEventListener('click', () => step(1));
  $('last').addEventListener('click', () => moveTo(Infinity));
  $('fails').addEventListener('click', toDecision);
  $('play').addEventListener('click', togglePlay);
  $('speed').addEventListener('change', (e) => {
    e.target.blur();
    if (state.timer) {
      stopPlaying();
      togglePlay();
    }
  });
  document.addEventListener('keydown', keyDown);
  window.addEventListener('hashchange', addressChanged);
  window.addEventListener('pagehide', flushAddress);
  window.addEventListener('beforeunload', flushAddress);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushAddress();
  });
  pictures.indexLexer();
  pictures.setUp();
  codePanel.setUp();
  for (const panel of techniquePanels) panel.setUp();
  document.body.classList.add('loading');
  worker.start();
  worker.post({ vocabulary: true });
  const grammar = grammarFromHash(hash);
  if (grammar !== null) openGrammar(grammar, hash);
  grammarEditor.setUp(grammarEdited, gotAnalysis);
  transforms.setUp();
  whyPanel.setUp();
  quiz.setUp(hash);
  $('grammar-editor').addEventListener('samples', () => grammarEdited($('grammar-editor').value, performance.now()));
  // A sample opened brings its own text, traced once its analysis comes.
  $('grammar-editor').addEventListener('example', (e) => {
    state.awaitingGrammar = true;
    state.meets = null;
    state.unmet = null;
    state.needs = null;
    setText(encoder.encode(e.detail), false);
  });
  const opened = bytesFromHash(hash);
  const moment = opened ? momentFromHash(hash) : null;
  takeAddress();
  state.meets = meetsOf(moment);
  setText(opened || encoder.encode(examples[0][0]), false, moment);
}

// A grammar the address names: the runs wait for its analysis. One the
// address does not hold as percent-encoded UTF-8 is kept as best it reads,
// and said so.
function openGrammar(text, hash = location.hash) {
  grammarEditor.setText(text);
  state.edited = text;
  state.awaitingGrammar = true;
  const said = $('page-errors').querySelector('li.grammar-address');
  if (said) said.remove();
  if (!labModel.grammarHashMalformed(hash)) return;
  const item = $('page-errors').appendChild(document.createElement('li'));
  item.className = 'grammar-address';
  item.textContent = 'grammar=: the address holds no percent-encoded UTF-8 text; its grammar is kept as it reads, ' +
    'each byte that is none shown as \uFFFD';
}

// Whether the run on show meets the conflict whose example a link opened:
// it settles the conflicts before by their first choices, and an example
// may get there only by another.
function noteMeeting() {
  state.unmet = traced() && state.meets && stepping.meeting(state.run, state.meets) < 0 ? state.meets : null;
  document.body.dataset.meets = !state.meets || !traced() ? '' : state.unmet ? 'unmet' : 'met';
}

// A sentence that needs another alternative than the LL(1) parse takes
// where it expands the nonterminal: the parse takes the first, and the
// page says which one the sentence needs.
function noteNeeds(moment) {
  state.needs = null;
  const expand = moment && moment.mode === 'll1' && moment.take ? /^expand-(.+)-(\d+)$/.exec(moment.step || '') : null;
  const c = expand && state.lab && state.lab.conflicts.find((k) => k.kind === 'll1' && k.nonterminal === expand[1] &&
    k.terminal === state.names[Number(expand[2])]);
  if (!c || !c.choices[moment.take]) return;
  const way = c.counterexample ? c.counterexample.ways[moment.take] : null;
  const how = way && way.end === 'ambiguous' ? 'This sentence has a parse taking ' : 'This sentence needs ';
  state.needs = how + c.choices[moment.take] + ' where the LL(1) parse expands ' + c.nonterminal +
    ' on ' + c.terminal + '; the parse takes the cell\'s first, ' + c.choices[0] + ', as the descent does.';
}

// Whether a moment's link forks the parse where it opens, at the way it
// names: the fork then settles the page once it comes.
function forksAt(moment) {
  return moment.take !== null && moment.take !== undefined && ['shift', 'll1'].includes(state.mode) &&
    forkAt(moment.take);
}

// The conflict a moment names, whose example is on show.
function meetsOf(moment) {
  return moment && /^(?:cell|choice)-/.test(moment.step || '') ? moment.step : null;
}

// An address a link or the browser's history brings: another grammar is
// analysed first, another text traced, and the moment shown once they are.
function addressChanged() {
  dropPendingAddress();
  takeAddress();
  const grammar = grammarFromHash(location.hash);
  const builtin = grammarEditor.builtinText();
  const moment = momentFromHash(location.hash);
  state.meets = meetsOf(moment);
  const bytes = bytesFromHash(location.hash) || state.bytes;
  const table = tableFromHash(location.hash);
  const newTable = table !== state.table;
  if (newTable) useTable(table);
  if ((grammar === builtin ? null : grammar) !== state.edited) {
    openGrammar(grammar === null ? builtin : grammar);
    grammarEdited($('grammar-editor').value, performance.now());
    setText(bytes, false, moment);
  } else if (newTable || addressOf(bytes) !== addressOf(state.bytes)) {
    setText(bytes, false, moment);
  } else if (!traced()) {
    if (!state.pending) settle();
  } else {
    closeFork();
    if (moment.mode) chooseMode(moment.mode);
    if (moment.step) state.pos = stepping.moment(state.run, state.mode, moment.step, moment.at);
    noteMeeting();
    noteNeeds(moment);
    render();
    if (!forksAt(moment)) settle();
  }
}

setUp();

// For whoever drives the page: its state, and the editor's limits.
Object.assign(window, { page: state, grammarEditor });
