// The page's wiring: the worker that traces, the text and the grammar as
// they are edited, the fork at a conflict, the controls and keys that
// step, and one render that has every panel show the position. The state
// is pagestate.js's, the analysis on show labview.js's, the address
// address.js's.

import * as codePanel from './codepanel.js';
import * as descentPanel from './descentpanel.js';
import * as grammarEditor from './grammareditor.js';
import * as grammarPanel from './grammarpanel.js';
import * as historyPanel from './historypanel.js';
import * as labModel from './labmodel.js';
import * as labPanels from './labpanels.js';
import * as labView from './labview.js';
import * as lexerPanel from './lexerpanel.js';
import * as earleyPanel from './earleypanel.js';
import * as ll1Panel from './ll1panel.js';
import {
  addressOf, dropPendingAddress, flushAddress, followInAddress, setAddress, takeKeptAddress,
} from './address.js';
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
import {
  argumentLimit, ctx, decoder, limits, runTable, state, tableNumbers, traceLimit, traced,
} from './pagestate.js';

const { readTrace, bytesFromHash, momentFromHash, fnv1a } = traceModel;
const { grammarFromHash, tableFromHash } = labModel;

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
  if (!state.lab && !state.awaitingGrammar) labView.showGrammar(vocabulary.grammar);
  if (state.read) labView.showAnalysis();
  document.body.classList.remove('loading');
  if (!state.pending && state.bytes.length <= argumentLimit && !state.awaitingGrammar) askTrace(state.bytes);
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

// Whether the technique stepped cannot run on the grammar: the page then
// steps the one that can, unless the address named the mode.
function refusedHere() {
  const run = state.run;
  return Boolean(run && run.runs && state.mode !== 'both' && run.runs[state.mode].refused !== undefined &&
    run.runs.shift.refused === undefined);
}

// ---- The text -----------------------------------------------------------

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
const techniquePanels = [walkPanel, descentPanel, ll1Panel, shiftPanel, earleyPanel];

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
  labView.setUp({ render, askTrace, closeFork, settle, addressOf });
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
    labView.useTable(e.target.value);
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
  grammarEditor.setUp(grammarEdited, labView.gotAnalysis);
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
  if (newTable) labView.useTable(table);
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
