// The page's views: one text, traced by the module in a worker, and the
// three techniques stepped through on their pictures, their code and their
// trees. Everything shown comes from the trace as the model reads it.
'use strict';

(() => {

const {
  readTrace, productionParts, shiftStackEntries, grownBy, lastAt, lexemeCount,
  bytesFromHash, momentFromHash, percentEncoded, fnv1a, shownByte, shownText,
} = traceModel;

// Texts up to this many bytes are traced to step through; longer ones get
// their verdicts and figures.
const traceLimit = 2048;
const playMillis = 350;
const shownFrames = 60;

const examples = [
  ['x-(y+1)*2', 'x-(y+1)*2 (the README\'s)'],
  ['a+b*c', 'a+b*c: precedence'],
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
// The longest text a command line can hand the programs; a longer address
// is said to be so, and nothing is checked.
const argumentLimit = 131071;

// ---- The worker that owns the module ------------------------------------

let worker = null;
let workerUrl = null;
let asked = 0;
let names = [];
// The bits of the module's traceText second argument, as the module names
// them; every section of the trace is the sum of the sections' bits.
let bits = null;
let fullTrace = 0;

// One worker a text: a new one only when a text comes while the last is
// still being traced, whose work is dropped with its worker.
function startWorker() {
  if (!workerUrl) {
    const source = $('tracer-module').textContent + $('tracer-worker').textContent;
    workerUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  }
  worker = new Worker(workerUrl);
  worker.onmessage = ({ data }) => data.vocabulary ? gotVocabulary(data.vocabulary) : gotTrace(data);
  // For whoever drives the page: how many workers it has started.
  document.body.dataset.workers = Number(document.body.dataset.workers || 0) + 1;
}

function askTrace(bytes) {
  if (view.pending) {
    worker.terminate();
    startWorker();
  }
  asked += 1;
  view.pending = true;
  const tracing = bytes.length <= traceLimit;
  const summaries = [bits.verdict | bits.unwatched, bits.verdict | bits.skipped];
  worker.postMessage({ id: asked, bytes, attempts: tracing ? [fullTrace, ...summaries] : summaries });
  showChecking(bytes.length);
}

function gotVocabulary(json) {
  const vocabulary = JSON.parse(json);
  names = vocabulary.terminals;
  bits = vocabulary.bits;
  fullTrace = bits.lexemes | bits.walk | bits.descent | bits.verdict | bits.shift;
  document.body.classList.remove('loading');
  if (view.bytes.length <= argumentLimit) askTrace(view.bytes);
}

function gotTrace(data) {
  if (data.id !== asked) return;
  view.pending = false;
  const how = { traced: data.shown === fullTrace, descentRan: (data.shown & bits.skipped) === 0 };
  view.run = data.lines === null ? null : readTrace(data.lines, how);
  view.failures = data.failures;
  buildTrees(view.run);
  resetPositions();
  const moment = view.moment;
  if (moment) applyMoment(moment);
  view.moment = null;
  render();
  if (moment && moment.mode) showStepped();
  // For whoever drives the page: which text's check is on show, as its
  // length and its FNV-1a hash, cheap enough for the longest text.
  document.body.dataset.checked = view.bytes.length + ':' + fnv1a(view.bytes).toString(16);
}

// ---- The text and the address -------------------------------------------

const view = {
  bytes: new Uint8Array(), run: null, failures: [], pending: false,
  mode: 'walk', walkAt: 0, callAt: 0, actAt: 0, lexemeAt: 1, timer: null,
};

function bytesFromAddress() {
  return bytesFromHash(location.hash);
}

function momentFromAddress() {
  return momentFromHash(location.hash);
}

function applyMoment(moment) {
  if (moment.mode && moment.mode !== view.mode) chooseMode(moment.mode);
  if (moment.step === 'last') moveTo(Infinity, false);
  else if (moment.step) moveTo(Number(moment.step) - 1, false);
}

// The address follows the moment on show, so that a link shows it again.
function followInAddress() {
  if (!view.run || !view.run.traced || view.bytes.length > argumentLimit) return;
  const [at] = limits();
  history.replaceState(null, '', addressOf(view.bytes) + '&mode=' + view.mode + '&step=' + (at + 1));
}

// The browser's own encoder where the bytes are UTF-8: a long text is
// encoded in a few milliseconds instead of a tenth of a second.
function addressOf(bytes) {
  try {
    return '#text=' + encodeURIComponent(strictDecoder.decode(bytes));
  } catch (e) {
    return '#text=' + percentEncoded(bytes);
  }
}

// moment: where to open the trace once it comes, when the address named one.
function setText(bytes, fromField, moment = null) {
  view.bytes = bytes;
  view.moment = moment;
  if (bytes.length > argumentLimit) return tooLong(bytes);
  if (!fromField) {
    $('text').value = decoder.decode(bytes);
    fitField();
  }
  const exact = encoder.encode($('text').value);
  $('text-note').textContent = exact.length === bytes.length && exact.every((b, i) => b === bytes[i])
    ? '' : 'The text holds bytes that are no UTF-8; the field shows each as \uFFFD, the check reads the bytes.';
  history.replaceState(null, '', addressOf(bytes));
  if (names.length) askTrace(bytes);
}

// Longer than any argument: no program can be handed it, so nothing is
// checked, and the field is spared laying it out.
function tooLong(bytes) {
  if (view.pending) {
    worker.terminate();
    startWorker();
    view.pending = false;
  }
  asked += 1;
  view.run = null;
  view.failures = [];
  $('text').value = '';
  $('text-note').textContent = 'The address holds ' + bytes.length + ' bytes, more than the ' +
    argumentLimit + ' a command line can hand the programs: nothing is checked.';
  buildTrees(null);
  resetPositions();
  render();
  $('verdict').textContent = 'Not checked: the text is longer than any argument.';
  document.body.dataset.checked = bytes.length + ':' + fnv1a(bytes).toString(16);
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
  clearTimeout(typing);
  typing = setTimeout(() => setText(encoder.encode($('text').value), true), 150);
}

// ---- Positions ----------------------------------------------------------

// Each technique's events, the index of the one on show, and the lexeme an
// event is at: the lockstep and the panels that follow read them alike.
const techniques = {
  walk: { events: (run) => run.steps, at: 'walkAt', lexeme: (s) => s.lexeme },
  descent: { events: (run) => run.calls, at: 'callAt', lexeme: (c) => c.at },
  shift: { events: (run) => run.acts, at: 'actAt', lexeme: (a) => a.lexeme },
};

function eventOn(name) {
  const run = view.run;
  return run && run.traced ? techniques[name].events(run)[view[techniques[name].at]] : null;
}

function resetPositions() {
  stopPlaying();
  for (const t of Object.values(techniques)) view[t.at] = 0;
  view.lexemeAt = 1;
  if (view.mode === 'both' && view.run && view.run.traced) syncToLexeme();
}

// All, by lexeme: each technique shown at its last event on that lexeme.
function syncToLexeme(except = null) {
  for (const [name, t] of Object.entries(techniques)) {
    if (name !== except) view[t.at] = lastAt(t.events(view.run), view.lexemeAt, t.lexeme);
  }
}

function limits() {
  const run = view.run;
  if (!run || !run.traced) return [0, 0];
  if (view.mode === 'both') return [view.lexemeAt - 1, lexemeCount(run) - 1];
  const t = techniques[view.mode];
  return [view[t.at], t.events(run).length - 1];
}

function moveTo(target, show = true) {
  const [, last] = limits();
  const to = Math.max(0, Math.min(last, target));
  if (view.mode === 'both') {
    view.lexemeAt = to + 1;
    syncToLexeme();
  } else {
    view[techniques[view.mode].at] = to;
  }
  if (show) render();
}

// The techniques not stepped are shown at their last event on the lexeme
// the stepped one is at, so that all three stay in view.
function followOther() {
  const t = techniques[view.mode];
  const e = eventOn(view.mode);
  view.lexemeAt = e ? t.lexeme(e) || 1 : 1;
  syncToLexeme(view.mode);
}

function step(delta) {
  const [at] = limits();
  moveTo(at + delta);
}

function chooseMode(mode) {
  view.mode = mode;
  document.body.dataset.mode = mode;
  for (const radio of document.querySelectorAll('input[name=mode]')) radio.checked = radio.value === mode;
  stopPlaying();
  if (view.mode === 'both' && view.run && view.run.traced) syncToLexeme();
}

// The panel of the technique being stepped, brought up to just under the
// controls, however many lines they wrap to.
function showStepped() {
  const panel = $(view.mode === 'both' ? 'walk' : view.mode);
  const top = panel.getBoundingClientRect().top + window.scrollY;
  window.scrollTo(0, top - $('stepping').offsetHeight - 6);
}

function stopPlaying() {
  clearInterval(view.timer);
  view.timer = null;
  $('play').setAttribute('aria-pressed', 'false');
  $('play').textContent = 'play';
}

function togglePlay() {
  if (view.timer) return stopPlaying();
  const [at, last] = limits();
  if (at >= last) moveTo(0);
  $('play').setAttribute('aria-pressed', 'true');
  $('play').textContent = 'pause';
  view.timer = setInterval(() => {
    const [now, end] = limits();
    if (now >= end) return stopPlaying();
    step(1);
  }, playMillis);
}

function keyDown(e) {
  const tag = e.target.tagName;
  // Fields and choices keep their own keys.
  if (['TEXTAREA', 'SELECT', 'INPUT'].includes(tag) || e.altKey || e.ctrlKey || e.metaKey) return;
  const keys = { ArrowRight: () => step(1), ArrowDown: () => step(1), ArrowLeft: () => step(-1),
    ArrowUp: () => step(-1), Home: () => moveTo(0), End: () => moveTo(Infinity) };
  if (e.key === ' ' && tag !== 'BUTTON') keys[' '] = togglePlay;
  if (!keys[e.key]) return;
  e.preventDefault();
  keys[e.key]();
}

// ---- Showing ------------------------------------------------------------

function termName(t) {
  return t >= 0 && t < names.length ? names[t] : 'error';
}

function setLabel(members) {
  return '{' + members.map(termName).join(' ') + '}';
}

function showChecking(length) {
  $('position').textContent = 'checking ' + length + (length === 1 ? ' byte…' : ' bytes…');
}

function render() {
  const run = view.run;
  if (run && run.traced && view.mode !== 'both') followOther();
  renderPrinted(run);
  renderTextView(run);
  renderControls(run);
  renderWalk(run);
  renderDescent(run);
  renderShift(run);
  renderTrees(run);
  renderLexer(run);
  renderHistory(run);
  renderGrammar(run);
  renderCode(run);
  followInAddress();
}

// ---- The grammar and the descent's code ---------------------------------

// The rule in play: for the walk, the diagram its state is in; for the
// descent, the procedure at work and the alternative its test selects; for
// the shift-reduce parse, the rule a reduction reduces by.
function renderGrammar(run) {
  const box = $('grammar');
  for (const lit of box.querySelectorAll('.lit')) lit.classList.remove('lit');
  const [symbol, alternative] = run && run.traced ? ruleInPlay(run) : ['', () => false];
  box.dataset.rule = symbol || '';
  const rule = symbol ? box.querySelector('.rule[data-symbol="' + symbol + '"]') : null;
  if (!rule) return;
  rule.classList.add('lit');
  const alt = Array.from(rule.querySelectorAll('.alt')).find(alternative);
  if (alt) alt.classList.add('lit');
}

// The symbol whose rule is in play, and which of its alternatives.
function ruleInPlay(run) {
  const none = () => false;
  if (view.mode === 'descent') {
    const c = eventOn('descent');
    if (!c) return ['', none];
    const symbol = c.proc === 'parse' ? 'S' : procOf(c, run);
    const place = c.kind === 'test' ? alternativeOf(run, c.proc, c.set) : -1;
    return [symbol, (alt, i) => i === place];
  }
  if (view.mode === 'shift') {
    const a = eventOn('shift');
    if (!a || a.action !== 'reduce') return ['', none];
    const [lhs, rhs] = productionParts(a.production);
    const written = rhs.length ? rhs.join(' ') : 'ε';
    return [lhs, (alt) => alt.textContent === written];
  }
  const s = eventOn('walk');
  return [s && s.diagram ? s.diagram : '', none];
}

// A set selects the alternative of its place among its procedure's sets.
function alternativeOf(run, proc, set) {
  const sets = ((run.vocabulary || {}).sets || []).filter((k) => k.proc === proc);
  return sets.findIndex((k) => k.name === set);
}

const descentCode = JSON.parse($('descent-code').textContent).split('\n');

function setUpCode() {
  const list = $('descent-source');
  for (const line of descentCode) {
    const item = document.createElement('li');
    const code = document.createElement('code');
    code.textContent = line;
    item.appendChild(code);
    list.appendChild(item);
  }
}

function lineWith(part, from = 0) {
  for (let i = from; i < descentCode.length; i++) if (descentCode[i].includes(part)) return i;
  return -1;
}

// The line of the code an event of the descent stands for.
function codeLineOf(c, run, index) {
  if (c.kind === 'enter' || c.kind === 'leave') return lineWith('parserWith<watcher>::' + c.proc + '()');
  if (c.kind === 'test') return lineWith('setNamed("' + c.set + '")');
  if (c.kind === 'need') return lineWith('needs(proc' + (c.proc === 'parse' ? 'Parse' : c.proc) + ',');
  for (let i = index - 1; i >= 0; i--) {
    if (run.calls[i].kind === 'test' && run.calls[i].hit) return lineWith('next();', codeLineOf(run.calls[i], run, i));
  }
  return -1;
}

// The line at work lit, and each set's members beside its name.
function renderCode(run) {
  const items = $('descent-source').children;
  for (const item of items) item.classList.remove('current', 'fails');
  const c = eventOn('descent');
  if (run && run.vocabulary && !$('descent-source').dataset.members) showMembers(run);
  if (!c) return;
  const line = codeLineOf(c, run, view.callAt);
  if (line < 0) return;
  items[line].classList.add('current');
  if (c.fails) items[line].classList.add('fails');
  keepInView($('descent-source'), items[line]);
}

// Scrolls a box of its own, never the page, to show an element in it.
function keepInView(box, element) {
  const b = box.getBoundingClientRect();
  const e = element.getBoundingClientRect();
  if (e.top < b.top || e.bottom > b.bottom) box.scrollTop += e.top - b.top - box.clientHeight / 2;
  if (e.left < b.left || e.right > b.right) box.scrollLeft += e.left - b.left - box.clientWidth / 3;
}

function showMembers(run) {
  const items = $('descent-source').children;
  for (const set of run.vocabulary.sets) {
    const line = lineWith('setNamed("' + set.name + '")');
    if (line < 0) continue;
    const members = document.createElement('span');
    members.className = 'members';
    members.textContent = '  ' + setLabel(set.members);
    items[line].appendChild(members);
  }
  $('descent-source').dataset.members = 'shown';
}

function renderPrinted(run) {
  const sum = run && run.summary;
  $('tablecheck-output').textContent = sum ? sum.tablecheck.output : '';
  $('callcheck-output').textContent = sum && sum.callcheck ? sum.callcheck.output : '';
  $('shiftcheck-output').textContent = sum && sum.shiftcheck ? sum.shiftcheck.output : '';
  showVerdict(sum ? verdictText(sum, run.verdict) : 'The text could not be checked here.');
  $('verdict').dataset.stopByte = sum && sum.stop ? sum.stop.byte : '';
  const failure = view.failures.length ? view.failures[view.failures.length - 1].error : '';
  $('figures').textContent = sum ? figuresText(run) : failure;
}

// The sentences wrap in a narrow window; the text around the stop and the
// caret under it keep their columns and scroll together instead.
function showVerdict(text) {
  const box = $('verdict');
  box.textContent = '';
  const lines = text.split('\n');
  lines.forEach((line, i) => {
    if (i > 0 && i !== 2) box.appendChild(document.createTextNode('\n'));
    if (i === 1 && lines.length > 2) {
      const around = document.createElement('span');
      around.className = 'window';
      around.textContent = line + '\n' + lines[2];
      box.appendChild(around);
    } else if (i !== 2 || lines.length <= 2) {
      box.appendChild(document.createTextNode(line));
    }
  });
}

// The tracer's own explanation: where the check stopped, with a caret
// under it, what was found, what would have been accepted and why.
function verdictText(sum, verdict) {
  if (!sum.stop) return 'well-formed';
  return verdict ? verdict.lines.join('\n') : 'malformed: all three checks stop at byte ' + sum.stop.byte;
}

function figuresText(run) {
  const sum = run.summary;
  const call = sum.callcheck;
  let text = counted(sum.text_bytes, 'byte') + ': the walk takes ' + counted(sum.tablecheck.steps, 'step');
  if (call) text += '; the descent reads ' + counted(call.lexemes, 'lexeme') + ', cCnt ' + call.cCnt;
  text += '; the shift-reduce parse makes ' + counted(sum.shiftcheck.moves, 'move') + '.';
  if (!run.descentRan) {
    text += ' The descent recurses deeper on this text than this browser\'s stack allows, so' +
      ' callcheck\'s figures are missing here; the walk keeps its returns on a stack of its' +
      ' own and has no such limit. callcheck itself checks it.';
  } else if (!run.traced && sum.text_bytes > traceLimit) {
    text += ' Over ' + traceLimit + ' bytes: too long to step through here; exprtrace traces it.';
  } else if (!run.traced) {
    text += ' The watched descent needs more stack than this browser gives, so there are no' +
      ' steps to show; the figures come from the code callcheck runs.';
  }
  return text;
}

function counted(n, what) {
  return n + ' ' + what + (n === 1 ? '' : 's');
}

// The text, one span a lexeme: the current one marked, the stop byte too.
function renderTextView(run) {
  const box = $('text-view');
  box.textContent = '';
  const bytes = view.bytes;
  const stop = run && run.summary && run.summary.stop ? run.summary.stop.byte : -1;
  const current = currentLexeme(run);
  const [from, to] = textWindow(bytes.length, stop, current);
  const owner = lexemeOwners(run, from, to);
  if (from > 0) addSpan(box, '…', 'gap');
  let span = null;
  let spanOwner;
  for (let i = from; i < to; i++) {
    const l = owner.get(i) || null;
    if (span === null || l !== spanOwner) {
      span = addSpan(box, '', l ? 'lexeme' + (l === current ? ' current' : '') : '');
      spanOwner = l;
    }
    addByte(span, bytes[i], i === stop ? i : -1);
  }
  if (to < bytes.length) addSpan(box, '…', 'gap');
  const atEnd = current && current.from === bytes.length;
  if (stop === bytes.length || atEnd) addByte(addSpan(box, '', atEnd ? 'current' : ''), 0x20, stop);
}

// The handed-out lexeme that each byte of [from, to) belongs to.
function lexemeOwners(run, from, to) {
  const owner = new Map();
  if (!run || !run.traced) return owner;
  for (const l of run.handed.slice(1)) {
    for (let i = Math.max(l.from, from); i < Math.min(l.to, to); i++) owner.set(i, l);
  }
  return owner;
}

// Long texts are shown around what matters: the lexeme at hand, or the stop.
function textWindow(length, stop, current) {
  const reach = 400;
  const centre = current ? current.from : Math.max(stop, 0);
  const from = Math.max(0, centre - reach);
  return [from, Math.min(length, from + 2 * reach)];
}

function addSpan(box, text, classes) {
  const span = document.createElement('span');
  span.textContent = text;
  if (classes) span.className = classes;
  box.appendChild(span);
  return span;
}

// One byte into span; the stop byte (stop >= 0) in a span of its own.
function addByte(span, byte, stop) {
  if (stop < 0) {
    span.appendChild(document.createTextNode(shownByte(byte)));
    return;
  }
  const caret = addSpan(span, shownByte(byte), 'stop');
  caret.id = 'stop-mark';
  caret.dataset.byte = stop;
}

function currentLexeme(run) {
  return run && run.traced ? run.handed[view.lexemeAt] || null : null;
}

function renderControls(run) {
  const [at, last] = limits();
  const traced = run && run.traced;
  for (const id of ['first', 'back']) $(id).disabled = !traced || at <= 0;
  for (const id of ['forward', 'last', 'play']) $(id).disabled = !traced || at >= last;
  if (!traced) {
    $('position').textContent = run && run.summary ? 'no steps to show for this text' : '';
    return;
  }
  const what = { walk: 'pass', descent: 'event', shift: 'move', both: 'lexeme' }[view.mode];
  $('position').textContent = what + ' ' + (at + 1) + ' of ' + (last + 1);
}

// ---- The walk -----------------------------------------------------------

// A technique's panel carries where it stands, for whoever drives the page:
// the event on show (from 1), and fails="true" where the technique decides
// a failure. Its line says the event, and when the panel follows another.
function showStanding(name, e, line) {
  const panel = $(name);
  panel.dataset.step = e ? view[techniques[name].at] + 1 : '';
  if (e && e.fails) panel.dataset.fails = 'true';
  else delete panel.dataset.fails;
  $(name + '-line').textContent = e ? sameLexeme(name) + line : '';
  return panel;
}

// The walk's panel carries its state too.
function renderWalk(run) {
  clearMarks('syntax-graph');
  const s = eventOn('walk');
  showStanding('walk', s, s && walkLine(s, run)).dataset.state = s && s.state !== null ? s.state : '';
  renderReturnStack(run, s);
  if (!s) return;
  mark('state_' + s.state, s.fails ? 'fails' : 'current');
  mark(arcOf(s), 'taken');
  scrollToMarked('syntax-graph');
}

// Where a technique fails, the tracer's reason, the same for all three.
function because(run) {
  return run.verdict ? ': ' + run.verdict.why + ' (' + run.verdict.reason + ')' : '';
}

// A panel that is not stepped says that it follows the other.
function sameLexeme(panel) {
  const stepped = view.mode === 'both' || view.mode === panel;
  return stepped ? '' : '(at the same lexeme) ';
}

// A lexeme as a line names it: its text, or the end, which has none.
function lexemeName(lexeme) {
  if (!lexeme) return '';
  return lexeme.terminal === 0 ? 'the end' : '"' + shownText(lexeme.text) + '"';
}

function walkLine(s, run) {
  const head = s.n === null ? 'the pass that decides, which tablecheck does not count as a step' : 'step ' + s.n + ' of ' + run.summary.tablecheck.steps;
  let line = head + ': ' + (s.state === null ? 'the first lexeme' : 'state ' + s.state + ', ' + s.kind) +
    ', at ' + lexemeName(run.handed[s.lexeme]);
  if (s.set) line += '; tests ' + setLabel(s.set) + ': ' + (s.hit ? 'in it' : 'not in it');
  if (s.push !== null) line += '; pushes ' + s.push;
  if (s.pop !== null) line += '; pops ' + s.pop;
  if (s.fails) return line + '; the walk fails here' + because(run);
  if (s.n === null) return line + '; the stack is empty and the text has ended: well-formed';
  return line + '; on to ' + s.next;
}

// The arc a step took, as the picture names it.
function arcOf(s) {
  if (s.next === null) return s.set ? 'arc_' + s.state + '_fail' : null;
  if (s.kind.includes('return')) return 'resume_' + s.next;
  return 'arc_' + s.state + '_' + s.next;
}

function renderReturnStack(run, s) {
  const list = $('return-stack');
  list.textContent = '';
  if (!s) return;
  const nodes = run.steps.nodes;
  let shown = 0;
  for (let n = s.stackTop; n >= 0; n = nodes[n].below) {
    if (shown++ === shownFrames) {
      addItem(list, '… ' + (s.depth - shownFrames) + ' more', 'more');
      break;
    }
    addItem(list, String(nodes[n].value));
  }
}

function addItem(list, text, classes) {
  const item = document.createElement('li');
  item.textContent = text;
  if (classes) item.className = classes;
  list.appendChild(item);
}

// ---- The descent --------------------------------------------------------

// The descent's panel carries the procedure at work too.
function renderDescent(run) {
  const c = eventOn('descent');
  showStanding('descent', c, c && callLine(c, run)).dataset.proc = c ? procOf(c, run) : '';
  const list = $('call-stack');
  list.textContent = '';
  if (!c) return;
  let shown = 0;
  for (let e = c.innermost; e >= 0; e = run.calls[e].parent) {
    if (shown++ === shownFrames) {
      addItem(list, '… ' + (run.calls[e].depth + 1) + ' more', 'more');
      break;
    }
    const entry = run.calls[e];
    addItem(list, entry.proc + '  (depth ' + entry.depth + ', entered at cCnt ' + entry.cCnt + ')');
  }
}

// The procedure an event is in: a take names none of its own.
function procOf(c, run) {
  return c.proc || (run.calls[c.innermost] || {}).proc || '';
}

function callLine(c, run, index = view.callAt) {
  const at = lexemeName(run.handed[c.at]);
  const head = 'event ' + (index + 1) + ' of ' + run.calls.length + ': ';
  const fails = c.fails ? '; the descent fails here' + because(run) : '';
  if (c.kind === 'enter') return head + 'enter ' + c.proc + ' at ' + at + '; cCnt ' + c.cCnt;
  if (c.kind === 'test') {
    return head + c.proc + ' tests ' + c.set + ' ' + setLabel(c.members) + ' on ' + at + ': ' +
      (c.hit ? 'in it' : 'not in it') + '; cCnt ' + c.cCnt + fails;
  }
  if (c.kind === 'need') {
    return head + c.proc + ' needs ' + termName(c.term) + ' and finds ' + at + ': ' + (c.hit ? 'yes' : 'no') + fails;
  }
  if (c.kind === 'take') return head + 'takes ' + at;
  return head + c.proc + (c.result ? ' recognised its part' : ' fails') + ', returns';
}

// ---- The shift-reduce parse ---------------------------------------------

// The shift-reduce panel carries its state too.
function renderShift(run) {
  clearMarks('shift-automaton');
  const a = eventOn('shift');
  showStanding('shift', a, a && actLine(a, run)).dataset.state = a ? a.state : '';
  renderShiftStack(run, a);
  if (!a) return;
  mark('shift_state_' + a.state, a.fails ? 'fails' : 'current');
  if (a.action === 'shift') mark('shift_arc_' + a.state + '_' + a.to, 'taken');
  if (a.action === 'reduce') mark('shift_arc_' + a.exposed + '_' + a.goto, 'taken');
  const next = a.action === 'shift' ? a.to : a.goto;
  if (next !== undefined) mark('shift_state_' + next, 'visited');
  scrollToMarked('shift-automaton');
}

function actLine(a, run) {
  const head = a.n === null ? 'the move that decides (no move)' : 'move ' + a.n + ' of ' + run.summary.shiftcheck.moves;
  const line = head + ': state ' + a.state + ', lookahead ' + lexemeName(run.handed[a.lexeme]) + '; ';
  if (a.action === 'shift') return line + 'shift, to state ' + a.to;
  if (a.action === 'reduce') {
    return line + 'reduce by ' + a.production.replace(' -> ', ' → ').replace('empty', 'ε') +
      ', back in state ' + a.exposed + ', goto ' + a.goto;
  }
  if (a.action === 'accept') return line + 'accept: well-formed';
  return line + 'no action for it: the parse fails here' + because(run);
}

// The stack of states and symbols, bottom first as the tracer writes it.
function renderShiftStack(run, a) {
  const list = $('shift-stack');
  list.textContent = '';
  if (!a) return;
  const entries = shiftStackEntries(run.shiftTree, a.stackTop);
  const from = Math.max(0, entries.length - shownFrames);
  if (from > 0) addItem(list, '… ' + from + ' more', 'more');
  for (const e of entries.slice(from)) {
    if (e.symbol !== null) addItem(list, e.symbol, 'symbol');
    addItem(list, String(e.state), 'state');
  }
}

// ---- The trees ----------------------------------------------------------

// A tree is shown as an outline, a row a node in preorder, indented by its
// depth: rows rather than nested lists, since a text nested a thousand deep
// would nest the document deeper than a browser lays out. The walk's and
// the descent's trees grow in preorder, so they are made once a run, every
// row hidden, and shown as far as they have grown: a step costs what it
// changes. Only grown nodes carry the class "node".
function buildTrees(run) {
  for (const [id, nodes] of [['parse-tree', run && run.traced ? run.descentTree : []],
    ['walk-tree', run && run.traced ? run.walkTree : []]]) {
    buildTree($(id), nodes);
  }
}

function buildTree(box, nodes) {
  box.textContent = '';
  const rows = box.appendChild(document.createElement('ol'));
  const depths = [];
  const items = nodes.map((n) => {
    depths.push(n.parent >= 0 ? depths[n.parent] + 1 : 0);
    const item = treeRow(rows, n, depths[depths.length - 1]);
    item.hidden = true;
    return item;
  });
  box.tree = { nodes, items, shown: 0, marked: [] };
}

function treeRow(rows, n, depth) {
  const item = rows.appendChild(document.createElement('li'));
  item.style.setProperty('--depth', depth);
  item.appendChild(nodeLabel(n));
  return item;
}

function nodeLabel(n) {
  const label = document.createElement('span');
  label.className = n.how;
  label.textContent = n.how === 'term' ? '"' + shownText(n.label) + '"' : n.label;
  if (n.how === 'jump') label.title = 'entered by a jump: the walk pushes no return for it';
  return label;
}

function renderTrees(run) {
  const walk = eventOn('walk');
  const call = eventOn('descent');
  showGrown($('walk-tree'), walk ? view.walkAt : -1, walk);
  showGrown($('parse-tree'), call ? view.callAt : -1, call);
  renderForest(run, eventOn('shift'));
}

// The nodes that the events up to `at` made, the event's own node lit (in
// the failure colour where the technique fails), and the procedures that
// have returned failing marked.
function showGrown(box, at, e) {
  const tree = box.tree;
  if (!tree) return;
  const count = grownBy(tree.nodes, at);
  for (let i = tree.shown; i < count; i++) grow(tree.items[i], true);
  for (let i = count; i < tree.shown; i++) grow(tree.items[i], false);
  tree.shown = count;
  for (const label of tree.marked) label.classList.remove('current', 'fails', 'failed');
  tree.marked = [];
  const markNode = (i, className) => {
    const label = tree.items[i].firstChild;
    label.classList.add(className);
    tree.marked.push(label);
  };
  tree.nodes.forEach((n, i) => { if (n.failedAt !== undefined && n.failedAt <= at) markNode(i, 'failed'); });
  if (!e || e.node < 0) return;
  markNode(e.node, e.fails ? 'fails' : 'current');
  keepInView(box, tree.items[e.node].firstChild);
}

function grow(item, grown) {
  item.hidden = !grown;
  item.firstChild.classList.toggle('node', grown);
}

// The shift-reduce parse's trees, the ones its stack holds, bottom first:
// a reduction joins the trees it pops under one node. Made afresh each
// move, so only as many rows as a box can show.
const forestRows = 600;

function renderForest(run, a) {
  const box = $('shift-tree');
  box.textContent = '';
  if (!a) return;
  const rows = box.appendChild(document.createElement('ol'));
  const nodes = run.shiftTree.nodes;
  const trees = shiftStackEntries(run.shiftTree, a.stackTop).filter((e) => e.tree >= 0);
  const shown = trees.slice(Math.max(0, trees.length - shownFrames));
  let top = null;
  for (const [i, e] of shown.entries()) {
    if (i === shown.length - 1) top = rows.childElementCount;
    addPreorder(rows, nodes, e.tree, forestRows - rows.childElementCount);
  }
  if (top === null || !rows.children[top]) return;
  const label = rows.children[top].firstChild;
  if (a.action === 'reduce') label.classList.add('current');
  keepInView(box, label);
}

// A tree's rows in preorder, at most `room` of them.
function addPreorder(rows, nodes, root, room) {
  const pending = [[root, 0]];
  for (let left = room; pending.length && left > 0; left--) {
    const [i, depth] = pending.pop();
    treeRow(rows, nodes[i], depth).firstChild.classList.add('node');
    const children = nodes[i].children || [];
    for (let k = children.length - 1; k >= 0; k--) pending.push([children[k], depth + 1]);
  }
  if (pending.length) rows.appendChild(document.createElement('li')).textContent = '…';
}

// ---- History -------------------------------------------------------------

// The events that led to the one on show, a line each; a click goes back to
// one. In lockstep, the walk's.
const historyLines = 12;
const lineOf = { walk: walkLine, descent: callLine, shift: actLine };

function renderHistory(run) {
  const list = $('history');
  list.textContent = '';
  if (!run || !run.traced) return;
  const name = view.mode === 'both' ? 'walk' : view.mode;
  const events = techniques[name].events(run);
  const at = view[techniques[name].at];
  for (let i = Math.max(0, at - historyLines + 1); i <= at; i++) {
    const item = document.createElement('li');
    item.textContent = lineOf[name](events[i], run, i);
    if (i === at) item.className = 'current';
    if (events[i].fails) item.classList.add('fails');
    item.addEventListener('click', () => {
      if (view.mode === 'both') chooseMode(name);
      moveTo(i);
    });
    list.appendChild(item);
  }  // The newest line, the one on show, is the last.
  list.scrollTop = list.scrollHeight;
}

// ---- The lexer ----------------------------------------------------------

function renderLexer(run) {
  clearMarks('lexer-automaton');
  const lexeme = currentLexeme(run);
  $('lexer-line').textContent = lexeme ? lexerLine(lexeme) : '';
  if (!lexeme) return;
  const moves = lexeme.before.flatMap((d) => d.moves).concat(lexeme.moves);
  moves.forEach((m, i) => {
    mark('lex_state_' + m.state, 'visited');
    mark(lexArcs.get('s' + m.state + '->' + (m.next >= 0 ? 's' + m.next : 'final' + -m.next)), 'taken');
    if (i === moves.length - 1) mark(m.next >= 0 ? 'lex_state_' + m.next : 'lex_final' + -m.next, 'current');
  });
}

function lexerLine(lexeme) {
  const what = lexeme.terminal === 0 ? 'the end of the text'
    : lexeme.terminal < 0 ? 'a character that no arc takes' : '"' + shownText(lexeme.text) + '" (' + termName(lexeme.terminal) + ')';
  const blanks = lexeme.before.length ? ', after blanks it dropped' : '';
  return 'lexeme ' + lexeme.index + ', bytes ' + lexeme.from + '–' + lexeme.to + ': ' + what +
    blanks + '; code ' + lexeme.code + ', ' + lexeme.moves.length + (lexeme.moves.length === 1 ? ' move' : ' moves');
}

// ---- The pictures -------------------------------------------------------

// The lexer's arcs by their ends, as graphviz titles them: "s0->s2".
const lexArcs = new Map();

function indexPictures() {
  for (const edge of document.querySelectorAll('#lexer-automaton g.edge')) {
    lexArcs.set(edge.querySelector('title').textContent.trim(), edge.id);
  }
}

function mark(id, className) {
  const element = id && document.getElementById(id);
  if (element) element.classList.add(className);
}

function clearMarks(pictureId) {
  for (const className of ['current', 'taken', 'visited', 'fails']) {
    for (const element of $(pictureId).querySelectorAll('.' + className)) element.classList.remove(className);
  }
}

// Keeps the current state in sight when the picture is larger than its box.
function scrollToMarked(pictureId) {
  const box = $(pictureId);
  const current = box.querySelector('.current');
  if (!current) return;
  const b = box.getBoundingClientRect();
  const c = current.getBoundingClientRect();
  if (c.left < b.left + 40 || c.right > b.right - 40) box.scrollLeft += c.left - b.left - b.width / 2 + c.width / 2;
  if (c.top < b.top + 20 || c.bottom > b.bottom - 20) box.scrollTop += c.top - b.top - b.height / 2 + c.height / 2;
}

function zoomGraph() {
  const box = $('syntax-graph');
  const svg = box.querySelector('svg');
  const zoom = $('graph-zoom').value;
  box.classList.toggle('fit', zoom === 'fit');
  svg.style.width = zoom === 'fit' ? '' : svg.viewBox.baseVal.width * 4 / 3 * Number(zoom) + 'px';
  scrollToMarked('syntax-graph');
}

// ---- Start --------------------------------------------------------------

function setUp() {
  $('trace-limit').textContent = traceLimit;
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
  $('first').addEventListener('click', () => moveTo(0));
  $('back').addEventListener('click', () => step(-1));
  $('forward').addEventListener('click', () => step(1));
  $('last').addEventListener('click', () => moveTo(Infinity));
  $('play').addEventListener('click', togglePlay);
  $('graph-zoom').addEventListener('change', zoomGraph);
  document.addEventListener('keydown', keyDown);
  window.addEventListener('hashchange', () => {
    const bytes = bytesFromAddress();
    if (bytes && addressOf(bytes) !== addressOf(view.bytes)) setText(bytes, false, momentFromAddress());
    else if (view.run && view.run.traced) {
      applyMoment(momentFromAddress());
      render();
    }
  });
  indexPictures();
  setUpCode();
  zoomGraph();
  document.body.classList.add('loading');
  startWorker();
  worker.postMessage({ vocabulary: true });
  const opened = bytesFromAddress();
  setText(opened || encoder.encode(examples[0][0]), false, opened ? momentFromAddress() : null);
}

setUp();

})();
