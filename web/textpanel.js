// The text and what the programs make of it: what each prints, the verdict
// with the caret under the stop and the figures; and the text as a strip,
// one span a lexeme, the lexeme at hand marked and kept in sight, the stop
// byte marked too. A long text is shown around what matters.

import * as standing from './standing.js';
import { techniques } from './techniques.js';
import * as traceModel from './model.js';
import * as wording from './wording.js';

// The sentences wrap in a narrow window; the text around the stop and the
// caret under it (the second and third lines of a program's verdict) keep
// their columns and scroll together instead.
function showVerdict(text, windowed = true) {
  const box = document.getElementById('verdict');
  box.textContent = '';
  const lines = text.split('\n');
  if (!windowed) {
    box.textContent = text;
    return;
  }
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

function renderPrinted(run, ctx) {
  if (run && run.runs) return renderDerived(run, ctx);
  const sum = run && run.summary;
  for (const t of techniques) document.getElementById(t.output).textContent = (run && t.printed(run)) || '';
  showVerdict(sum ? wording.verdictText(sum, run.verdict) : ctx.unchecked || 'The text could not be checked here.');
  document.getElementById('verdict').dataset.stopByte = sum && sum.stop ? sum.stop.byte : '';
  const failure = ctx.failures.length ? ctx.failures[ctx.failures.length - 1].error : '';
  document.getElementById('figures').textContent = sum ? wording.figuresText(run, ctx.traceLimit) : failure;
}

// What the techniques derived from a learner's grammar would print, as
// their programs print it, or why they cannot run; where each stops.
function renderDerived(run, ctx) {
  const printed = (outcome) => (outcome.output !== undefined ? outcome.output
    : outcome.loops ? 'stops: it would reduce for ever' : outcome.stops !== undefined ? 'stops: ' + outcome.stops
      : 'cannot run');
  for (const t of techniques) {
    document.getElementById(t.output).textContent = t.says ? t.printed(run) : printed(run.runs[t.run]);
  }
  showVerdict(wording.derivedVerdictText(run, ctx.names), false);
  const stop = traceModel.stopByte(run);
  document.getElementById('verdict').dataset.stopByte = stop >= 0 ? stop : '';
  document.getElementById('figures').textContent = wording.derivedFiguresText(run, ctx.bytes.length, ctx.traceLimit);
}

// Long texts are shown around what matters, the lexeme at hand or the
// stop, in a window of bytes that is made again only when the lexeme at
// hand comes near its edge: a step in between moves a mark.
const reach = 400;
const margin = 100;

function addSpan(box, text, classes) {
  const span = document.createElement('span');
  span.textContent = text;
  if (classes) span.className = classes;
  box.appendChild(span);
  return span;
}

function shownBytes(bytes, from, to) {
  let text = '';
  for (let i = from; i < to; i++) text += traceModel.shownByte(bytes[i]);
  return text;
}

// The bytes [from, to) into span, the stop byte in a span of its own.
function addBytes(span, bytes, from, to, stop) {
  if (stop < from || stop >= to) {
    span.appendChild(document.createTextNode(shownBytes(bytes, from, to)));
    return;
  }
  span.appendChild(document.createTextNode(shownBytes(bytes, from, stop)));
  const caret = addSpan(span, traceModel.shownByte(bytes[stop]), 'stop');
  caret.id = 'stop-mark';
  caret.dataset.byte = stop;
  span.appendChild(document.createTextNode(shownBytes(bytes, stop + 1, to)));
}

let drawn = { run: null, bytes: null, from: 0, to: 0, spans: new Map(), marked: null };

// The window around a byte: the lexemes in it a span each, the bytes
// between them as they are, the end a blank of its own, where the caret
// stands when the checks stop there.
function draw(box, run, bytes, centre, names) {
  box.textContent = '';
  const stop = traceModel.stopByte(run);
  const from = Math.max(0, centre - reach);
  const to = Math.min(bytes.length, from + 2 * reach);
  const spans = new Map();
  if (from > 0) addSpan(box, '…', 'gap');
  let at = from;
  const lexemes = run && run.traced ? run.handed.slice(1) : [];
  for (const l of lexemes) {
    if (l.to <= from || l.from >= to) continue;
    if (l.from > at) addBytes(addSpan(box, '', ''), bytes, at, l.from, stop);
    const span = addSpan(box, '', 'lexeme');
    addBytes(span, bytes, Math.max(l.from, from), Math.min(l.to, to), stop);
    // The terminal the grammar's lexer made of it.
    span.dataset.terminal = wording.termName(names, l.terminal);
    span.title = 'lexeme ' + l.index + ': ' + span.dataset.terminal;
    spans.set(l.index, span);
    at = Math.min(l.to, to);
  }
  if (at < to) addBytes(addSpan(box, '', ''), bytes, at, to, stop);
  if (to < bytes.length) addSpan(box, '…', 'gap');
  const last = lexemes.length ? lexemes[lexemes.length - 1] : null;
  const endLexeme = last && last.from === bytes.length ? last : null;
  if (to === bytes.length && (stop === bytes.length || endLexeme)) {
    const end = addSpan(box, '', '');
    addBytes(end, [0x20], 0, 1, stop === bytes.length ? 0 : -1);
    const caret = end.querySelector('.stop');
    if (caret) caret.dataset.byte = stop;
    if (endLexeme) spans.set(endLexeme.index, end);
  }
  drawn = { run, bytes, names, from, to, spans, marked: null };
}

function renderStrip(run, pos, bytes, names) {
  const box = document.getElementById('text-view');
  const current = run && run.traced ? run.handed[pos.lexeme] || null : null;
  const stop = traceModel.stopByte(run);
  const centre = current ? current.from : Math.max(stop, 0);
  const nearStart = centre < drawn.from + margin && drawn.from > 0;
  const nearEnd = centre > drawn.to - margin && drawn.to < bytes.length;
  if (drawn.run !== run || drawn.bytes !== bytes || drawn.names !== names || nearStart || nearEnd) {
    draw(box, run, bytes, centre, names);
  }
  if (drawn.marked) drawn.marked.classList.remove('current');
  drawn.marked = current ? drawn.spans.get(current.index) || null : null;
  if (drawn.marked) drawn.marked.classList.add('current');
  standing.later(() => keepCurrentInSight(box));
}

// The strip scrolls itself, never the page, to show the lexeme at hand.
function keepCurrentInSight(box) {
  const current = box.querySelector('.current');
  if (!current) return;
  const b = box.getBoundingClientRect();
  const c = current.getBoundingClientRect();
  if (c.left < b.left + 20 || c.right > b.right - 20) box.scrollLeft += c.left - b.left - b.width / 2;
}

function render(run, pos, ctx) {
  renderPrinted(run, ctx);
  renderStrip(run, pos, ctx.bytes, ctx.names);
}

export { render, renderStrip };
