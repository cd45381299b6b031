// The page: one text, traced by the module in a worker, and both techniques
// stepped through on their pictures. The trace is exprtrace's JSON Lines;
// everything shown comes from its events.
'use strict';

(() => {

// Texts up to this many bytes are traced to step through; longer ones get
// their verdicts and figures.
const traceLimit = 2048;
// The bits of traceText's second argument.
const bits = { lexemes: 1, walk: 2, calls: 4, verdict: 8, unwatched: 16, skipped: 32 };
const fullTrace = bits.lexemes | bits.walk | bits.calls | bits.verdict;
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

// The worker runs the module's own script, inlined in this page, so that
// the page needs no server and no other file.
const workerMain = `
let tracer = null;
const fresh = async () => { tracer = await createTracer(); };
const call = (fn, bytes, shown) => {
  const at = tracer._malloc(bytes.length + 1);
  tracer.HEAPU8.set(bytes, at);
  tracer.HEAPU8[at + bytes.length] = 0;
  const result = tracer['_' + fn](at, shown);
  tracer._free(at);
  if (result === 0) throw new Error('out of memory');
  const text = tracer.UTF8ToString(result);
  tracer._free(result);
  return text;
};
// The engine's stack ends a deep descent with an error that leaves the
// module's own stack pointer where it was: a fresh module goes on, with the
// next, cheaper way to run the descent.
self.onmessage = async ({ data }) => {
  if (!tracer) await fresh();
  if (data.names) {
    self.postMessage({ names: call('terminalNames', new Uint8Array(), 0) });
    return;
  }
  const failures = [];
  for (const shown of data.attempts) {
    try {
      self.postMessage({ id: data.id, shown, failures, lines: call('traceText', data.bytes, shown) });
      return;
    } catch (e) {
      failures.push({ shown, error: String(e) });
      await fresh();
    }
  }
  self.postMessage({ id: data.id, failures, lines: null });
};`;

let worker = null;
let workerUrl = null;
let asked = 0;
let names = [];

// One worker a text: a new one only when a text comes while the last is
// still being traced, whose work is dropped with its worker.
function startWorker() {
  if (!workerUrl) {
    const source = $('tracer-module').textContent + workerMain;
    workerUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  }
  worker = new Worker(workerUrl);
  worker.onmessage = ({ data }) => data.names ? gotNames(data.names) : gotTrace(data);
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

function gotNames(json) {
  names = JSON.parse(json);
  document.body.classList.remove('loading');
  if (view.bytes.length <= argumentLimit) askTrace(view.bytes);
}

function gotTrace(data) {
  if (data.id !== asked) return;
  view.pending = false;
  view.run = data.lines === null ? null : readTrace(data.lines, data.shown);
  view.failures = data.failures;
  resetPositions();
  if (view.moment) applyMoment(view.moment);
  view.moment = null;
  render();
  // For whoever drives the page: which text's check is on show, as its
  // length and its FNV-1a hash, cheap enough for the longest text.
  document.body.dataset.checked = view.bytes.length + ':' + fnv1a(view.bytes).toString(16);
}

function fnv1a(bytes) {
  let hash = 0x811c9dc5;
  for (const b of bytes) hash = Math.imul(hash ^ b, 0x01000193) >>> 0;
  return hash;
}

// ---- The trace, read ----------------------------------------------------

function readTrace(lines, shown) {
  const run = {
    traced: shown === fullTrace, descentRan: (shown & bits.skipped) === 0,
    handed: [null], steps: [], calls: [], verdict: null, summary: null,
  };
  let moves = [];
  for (const line of lines.split('\n')) {
    if (line === '') continue;
    const event = JSON.parse(line);
    const kind = Object.keys(event)[0];
    const v = event[kind];
    if (kind === 'move') moves.push(v);
    else if (kind === 'lexeme') moves = addLexeme(run, v, moves);
    else if (kind === 'step') run.steps.push(v);
    else if (['enter', 'test', 'need', 'take', 'leave'].includes(kind)) run.calls.push({ kind, ...v });
    else if (kind === 'verdict') run.verdict = v;
    else if (kind === 'vocabulary') run.vocabulary = v;
    else if (kind === 'summary') run.summary = v;
  }
  linkCalls(run.calls);
  linkStack(run.steps);
  return run;
}

// A lexeme handed out takes the moves that made it and any blanks dropped
// before it.
function addLexeme(run, lexeme, moves) {
  if (lexeme.dropped) {
    run.dropped = (run.dropped || []).concat([{ ...lexeme, moves }]);
    return [];
  }
  run.handed.push({ ...lexeme, moves, before: run.dropped || [] });
  run.dropped = [];
  return [];
}

// The descent's call stack at each event, as a chain of open entries, and
// the lexeme at hand at each event.
function linkCalls(calls) {
  const open = [];
  let lexeme = 1;
  calls.forEach((c, i) => {
    if (c.lexeme !== undefined) lexeme = c.lexeme;
    c.at = lexeme;
    if (c.kind === 'enter') {
      c.parent = open.length ? open[open.length - 1] : -1;
      open.push(i);
    }
    // A procedure that returns is still on the stack as it leaves.
    c.innermost = open.length ? open[open.length - 1] : -1;
    if (c.kind === 'leave') open.pop();
  });
}

// The walk's return stack after each step, as a chain of pushed values.
function linkStack(steps) {
  const nodes = [];
  let top = -1;
  for (const s of steps) {
    if (s.pop !== null && top >= 0) top = nodes[top].below;
    if (s.push !== null) {
      nodes.push({ value: s.push, below: top });
      top = nodes.length - 1;
    }
    s.stackTop = top;
  }
  steps.nodes = nodes;
}

// ---- The text and the address -------------------------------------------

const view = {
  bytes: new Uint8Array(), run: null, failures: [], pending: false,
  mode: 'walk', walkAt: 0, callAt: 0, lexemeAt: 1, timer: null,
};

// The address carries the text's bytes percent-encoded; a byte that is no
// UTF-8 survives there, though the field can only show it as U+FFFD. One
// pass into a buffer of the most bytes the address can stand for, so that a
// long address costs no more than reading it.
function bytesFromAddress() {
  const match = /(?:^#|&)text=([^&]*)/.exec(location.hash);
  if (!match) return null;
  const s = match[1];
  const out = new Uint8Array(s.length * 3);
  let n = 0;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c === 37 && /^[0-9a-fA-F]{2}$/.test(s.substr(i + 1, 2))) {
      out[n++] = parseInt(s.substr(i + 1, 2), 16);
      i += 2;
    } else if (c < 0x80) {
      out[n++] = c;
    } else {
      const bytes = encoder.encode(s[i]);
      out.set(bytes, n);
      n += bytes.length;
    }
  }
  // A command line cannot carry a NUL: the text ends there, as for the programs.
  const nul = out.subarray(0, n).indexOf(0);
  return out.slice(0, nul < 0 ? n : nul);
}

// The moment an address names besides its text: the mode and the step
// (counted from 1, or "last"), as a teacher's link shows it.
function momentFromAddress() {
  const mode = /(?:^#|&)mode=(walk|descent|both)(?:&|$)/.exec(location.hash);
  const step = /(?:^#|&)step=(\d+|last)(?:&|$)/.exec(location.hash);
  return { mode: mode ? mode[1] : null, step: step ? step[1] : null };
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

function percentEncoded(bytes) {
  let s = '';
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    s += b < 0x80 && /[A-Za-z0-9\-_.!~*'()]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  }
  return s;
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

// The lexemes that either technique reached: the lexer alone reads on past
// the stop.
function lexemeCount() {
  const run = view.run;
  if (!run) return 0;
  const reached = (most, at) => Math.max(most, at);
  return run.calls.map((c) => c.at).concat(run.steps.map((s) => s.lexeme)).reduce(reached, 1);
}

function resetPositions() {
  stopPlaying();
  view.walkAt = 0;
  view.callAt = 0;
  view.lexemeAt = 1;
  if (view.mode === 'both' && view.run && view.run.traced) syncToLexeme();
}

function lastAt(events, lexeme, of) {
  let found = 0;
  events.forEach((e, i) => { if (of(e) <= lexeme) found = i; });
  return found;
}

// Both, by lexeme: each technique shown at its last event on that lexeme.
function syncToLexeme() {
  const run = view.run;
  view.walkAt = lastAt(run.steps, view.lexemeAt, (s) => s.lexeme);
  view.callAt = lastAt(run.calls, view.lexemeAt, (c) => c.at);
}

function limits() {
  const run = view.run;
  if (!run || !run.traced) return [0, 0];
  if (view.mode === 'walk') return [view.walkAt, run.steps.length - 1];
  if (view.mode === 'descent') return [view.callAt, run.calls.length - 1];
  return [view.lexemeAt - 1, lexemeCount() - 1];
}

function moveTo(target, show = true) {
  const [, last] = limits();
  const to = Math.max(0, Math.min(last, target));
  if (view.mode === 'walk') view.walkAt = to;
  else if (view.mode === 'descent') view.callAt = to;
  else {
    view.lexemeAt = to + 1;
    syncToLexeme();
  }
  if (show) render();
}

function step(delta) {
  const [at] = limits();
  moveTo(at + delta);
}

function chooseMode(mode) {
  view.mode = mode;
  for (const radio of document.querySelectorAll('input[name=mode]')) radio.checked = radio.value === mode;
  stopPlaying();
  if (view.mode === 'both' && view.run && view.run.traced) syncToLexeme();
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
  if (run && run.traced && view.mode !== 'both') followOther(run);
  renderPrinted(run);
  renderTextView(run);
  renderControls(run);
  renderWalk(run);
  renderDescent(run);
  renderLexer(run);
  renderHistory(run);
  renderGrammar(run);
  renderCode(run);
  followInAddress();
}

// ---- The grammar and the descent's code ---------------------------------

// The rule in play: for the walk, the diagram its state is in; for the
// descent, the procedure at work and the alternative its test selects.
function renderGrammar(run) {
  const box = $('grammar');
  for (const lit of box.querySelectorAll('.lit')) lit.classList.remove('lit');
  let symbol = '';
  let alternative = -1;
  if (run && run.traced && view.mode === 'descent') {
    const c = run.calls[view.callAt];
    symbol = c ? (c.proc === 'parse' ? 'S' : c.proc || (run.calls[c.innermost] || {}).proc) : '';
    if (c && c.kind === 'test') alternative = alternativeOf(run, c.proc, c.set);
  } else if (run && run.traced) {
    const s = run.steps[view.walkAt];
    symbol = s && s.diagram ? s.diagram : '';
  }
  box.dataset.rule = symbol || '';
  const rule = symbol ? box.querySelector('.rule[data-symbol="' + symbol + '"]') : null;
  if (!rule) return;
  rule.classList.add('lit');
  const alt = rule.querySelectorAll('.alt')[alternative];
  if (alt) alt.classList.add('lit');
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
  if (c.kind === 'need') return lineWith("needs('" + (c.proc === 'parse' ? 'p' : c.proc) + "'");
  for (let i = index - 1; i >= 0; i--) {
    if (run.calls[i].kind === 'test' && run.calls[i].hit) return lineWith('next();', codeLineOf(run.calls[i], run, i));
  }
  return -1;
}

// The line at work lit, and each set's members beside its name.
function renderCode(run) {
  const items = $('descent-source').children;
  for (const item of items) item.classList.remove('current', 'fails');
  const c = run && run.traced ? run.calls[view.callAt] : null;
  if (run && run.vocabulary && !$('descent-source').dataset.members) showMembers(run);
  if (!c) return;
  const line = codeLineOf(c, run, view.callAt);
  if (line < 0) return;
  items[line].classList.add('current');
  if (c.fails) items[line].classList.add('fails');
  const box = $('descent-source');
  const top = items[line].offsetTop - box.offsetTop;
  if (top < box.scrollTop || top > box.scrollTop + box.clientHeight - 20) box.scrollTop = top - box.clientHeight / 2;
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

// Both techniques stay in view: the one not stepped is shown at its last
// event on the lexeme the stepped one is at.
function followOther(run) {
  if (view.mode === 'walk') {
    const lexeme = (run.steps[view.walkAt] || {}).lexeme || 1;
    view.callAt = lastAt(run.calls, lexeme, (c) => c.at);
  } else {
    const lexeme = (run.calls[view.callAt] || {}).at || 1;
    view.walkAt = lastAt(run.steps, lexeme, (s) => s.lexeme);
  }
}

function renderPrinted(run) {
  const sum = run && run.summary;
  $('tablecheck-output').textContent = sum ? sum.tablecheck.output : '';
  $('callcheck-output').textContent = sum && sum.callcheck ? sum.callcheck.output : '';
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
  return verdict ? verdict.lines.join('\n') : 'malformed: both checks stop at byte ' + sum.stop.byte;
}

function figuresText(run) {
  const sum = run.summary;
  const call = sum.callcheck;
  let text = counted(sum.text_bytes, 'byte') + ': the walk takes ' + counted(sum.tablecheck.steps, 'step');
  text += call ? '; the descent reads ' + counted(call.lexemes, 'lexeme') + ', cCnt ' + call.cCnt + '.' : '.';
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
  const mark = addSpan(span, shownByte(byte), 'stop');
  mark.id = 'stop-mark';
  mark.dataset.byte = stop;
}

// As the tracer shows a byte, so that the text and the verdict agree.
function shownByte(b) {
  if (b >= 0x20 && b < 0x7f) return String.fromCharCode(b);
  return { 9: '\\t', 10: '\\n', 13: '\\r' }[b] || '\\x' + b.toString(16).padStart(2, '0');
}

function currentLexeme(run) {
  if (!run || !run.traced) return null;
  const index = view.mode === 'descent' ? (run.calls[view.callAt] || {}).at
    : view.mode === 'both' ? view.lexemeAt : (run.steps[view.walkAt] || {}).lexeme;
  return run.handed[index] || null;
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
  const what = { walk: 'pass', descent: 'event', both: 'lexeme' }[view.mode];
  $('position').textContent = what + ' ' + (at + 1) + ' of ' + (last + 1);
}

// ---- The walk -----------------------------------------------------------

// The panel carries where it stands, for whoever drives the page: the step
// (from 1), its state, and whether the walk fails there.
function renderWalk(run) {
  clearMarks('syntax-graph');
  const s = run && run.traced ? run.steps[view.walkAt] : null;
  const panel = $('walk');
  panel.dataset.step = s ? view.walkAt + 1 : '';
  panel.dataset.state = s && s.state !== null ? s.state : '';
  if (s && s.fails) panel.dataset.fails = 'true';
  else delete panel.dataset.fails;
  $('walk-line').textContent = s ? sameLexeme('walk') + walkLine(s, run) : '';
  renderReturnStack(run, s);
  if (!s) return;
  mark('state_' + s.state, s.fails ? 'fails' : 'current');
  mark(arcOf(s), 'taken');
  scrollToMarked('syntax-graph');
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

function shownText(text) {
  return Array.from(text, (c) => shownByte(c.charCodeAt(0))).join('');
}

function walkLine(s, run) {
  const head = s.n === null ? 'the pass that decides (no step)' : 'step ' + s.n + ' of ' + run.summary.tablecheck.steps;
  let line = head + ': ' + (s.state === null ? 'the first lexeme' : 'state ' + s.state + ', ' + s.kind) +
    ', at ' + lexemeName(run.handed[s.lexeme]);
  if (s.set) line += '; tests ' + setLabel(s.set) + ': ' + (s.hit ? 'in it' : 'not in it');
  if (s.push !== null) line += '; pushes ' + s.push;
  if (s.pop !== null) line += '; pops ' + s.pop;
  if (s.fails) return line + '; the walk fails here';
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

function renderDescent(run) {
  const c = run && run.traced ? run.calls[view.callAt] : null;
  const panel = $('descent');
  panel.dataset.step = c ? view.callAt + 1 : '';
  panel.dataset.proc = c ? (c.proc || (run.calls[c.innermost] || {}).proc || '') : '';
  if (c && c.fails) panel.dataset.fails = 'true';
  else delete panel.dataset.fails;
  $('descent-line').textContent = c ? sameLexeme('descent') + callLine(c, run) : '';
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

function callLine(c, run, index = view.callAt) {
  const at = lexemeName(run.handed[c.at]);
  const head = 'event ' + (index + 1) + ' of ' + run.calls.length + ': ';
  const fails = c.fails ? '; the descent fails here' : '';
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

// ---- History -------------------------------------------------------------

// The events that led to the one on show, a line each; a click goes back to
// one. In lockstep, the walk's.
const historyLines = 12;

function renderHistory(run) {
  const list = $('history');
  list.textContent = '';
  if (!run || !run.traced) return;
  const descent = view.mode === 'descent';
  const events = descent ? run.calls : run.steps;
  const at = descent ? view.callAt : view.walkAt;
  for (let i = Math.max(0, at - historyLines + 1); i <= at; i++) {
    const line = descent ? callLine(events[i], run, i) : walkLine(events[i], run);
    const item = document.createElement('li');
    item.textContent = line;
    if (i === at) item.className = 'current';
    if (events[i].fails) item.classList.add('fails');
    item.addEventListener('click', () => {
      if (view.mode === 'both') chooseMode(descent ? 'descent' : 'walk');
      moveTo(i);
    });
    list.appendChild(item);
  }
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
  worker.postMessage({ names: true });
  const opened = bytesFromAddress();
  setText(opened || encoder.encode(examples[0][0]), false, opened ? momentFromAddress() : null);
}

setUp();

})();
