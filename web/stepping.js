// Where each technique stands, and how a step moves it: the position on
// show, worked out from the run alone, with no document, so that node
// tests it. A position holds the event on show of each technique and the
// lexeme they are at; a mode says which one a step moves, or all of them
// together, one lexeme at a time ("both").

const names = ['walk', 'descent', 'll1', 'shift', 'earley'];

// Each technique's events, and the lexeme an event is at.
const techniques = {
  walk: { events: (run) => run.steps, lexeme: (s) => s.lexeme },
  descent: { events: (run) => run.calls, lexeme: (c) => c.at },
  ll1: { events: (run) => run.ll1s || [], lexeme: (e) => e.lexeme },
  shift: { events: (run) => run.acts, lexeme: (a) => a.lexeme },
  earley: { events: (run) => run.earleyItems || [], lexeme: (i) => i.lexeme },
};

function eventsOf(run, name) {
  return techniques[name].events(run);
}

function lexemeOf(name, event) {
  return event ? techniques[name].lexeme(event) || 1 : 1;
}

// Once a run: the lexemes any technique reaches; for each technique its
// last event at or before each lexeme, which its events reach in order,
// and the event where it decides: the one that fails, the move after which
// it would reduce for ever, or its last.
function indexRun(run) {
  let lexemes = 1;
  for (const name of names) {
    for (const e of eventsOf(run, name)) lexemes = Math.max(lexemes, lexemeOf(name, e));
  }
  const index = { lexemes };
  for (const name of names) {
    const events = eventsOf(run, name);
    const lastAt = new Int32Array(lexemes + 1);
    let e = 0;
    for (let l = 1; l <= lexemes; l++) {
      while (e + 1 < events.length && lexemeOf(name, events[e + 1]) <= l) e++;
      lastAt[l] = e;
    }
    const fails = events.findIndex((x) => x.fails || x.loops);
    index[name] = { lastAt, decides: fails >= 0 ? fails : Math.max(0, events.length - 1) };
  }
  run.index = index;
  return index;
}

function start() {
  return { walk: 0, descent: 0, ll1: 0, shift: 0, earley: 0, lexeme: 1 };
}

// The techniques that ran: one that could not run on the grammar has no
// events, and no say in where the others decide.
function ranIn(run) {
  return names.filter((n) => eventsOf(run, n).length > 0);
}

// The step on show and the last one of the mode: an event of the technique
// stepped, or a lexeme in lockstep.
function limits(run, mode, pos) {
  if (mode === 'both') return [pos.lexeme - 1, run.index.lexemes - 1];
  return [pos[mode], Math.max(0, eventsOf(run, mode).length - 1)];
}

// All at their last event on the lexeme, but the one that is stepped.
function atLexeme(run, pos, lexeme, except = null) {
  const moved = { ...pos, lexeme };
  for (const name of names) {
    if (name !== except) moved[name] = run.index[name].lastAt[Math.min(lexeme, run.index.lexemes)];
  }
  return moved;
}

// The position with the mode's step at target, the others following it at
// its lexeme.
function moveTo(run, mode, pos, target) {
  const [, last] = limits(run, mode, pos);
  const to = Math.max(0, Math.min(last, target));
  if (mode === 'both') return atLexeme(run, pos, to + 1);
  const moved = { ...pos, [mode]: to };
  return atLexeme(run, moved, lexemeOf(mode, eventsOf(run, mode)[to]), mode);
}

// Where the mode decides: the stepped technique at the event that decides
// the verdict; in lockstep, each at its own, on the lexeme where the first
// of them decides.
function toDecision(run, mode, pos) {
  if (mode !== 'both') return moveTo(run, mode, pos, run.index[mode].decides);
  const ran = ranIn(run);
  if (!ran.length) return pos;
  const at = Math.min(...ran.map((n) => lexemeOf(n, eventsOf(run, n)[run.index[n].decides])));
  const moved = atLexeme(run, pos, at);
  for (const name of ran) {
    const decides = run.index[name].decides;
    if (lexemeOf(name, eventsOf(run, name)[decides]) === at) moved[name] = decides;
  }
  return moved;
}

// Whether the mode's step on show is where it decides.
function atDecision(run, mode, pos) {
  if (mode === 'both') return ranIn(run).every((n) => pos[n] >= run.index[n].decides);
  return pos[mode] === run.index[mode].decides;
}

// The event of a technique on show.
function eventOn(run, name, pos) {
  return eventsOf(run, name)[pos[name]] || null;
}

// The first event where an example meets its conflict: "cell-5-6", an
// act in state 5 with terminal 6 next ("cell-5", any terminal);
// "choice-E-1", the descent entering E with terminal 1 at hand; or
// "expand-E-1", the LL(1) parse expanding E with terminal 1 at hand. -1
// where the run never gets there. lexeme, where given, names the meeting
// with a lexeme at hand from 1, where the run meets it there; the first
// meeting else.
function meeting(run, step, lexeme = null) {
  const first = (events, meets) => {
    const there = lexeme === null ? -1 : events.findIndex((e) => meets(e) && e.lexeme === lexeme);
    return there >= 0 ? there : events.findIndex(meets);
  };
  const cell = /^cell-(\d+)(?:-(\d+))?$/.exec(step);
  if (cell) {
    return first(run.acts, (a) => a.state === Number(cell[1]) && (cell[2] === undefined || a.term === Number(cell[2])));
  }
  const expand = /^expand-(.+)-(\d+)$/.exec(step);
  if (expand) {
    return first(run.ll1s || [], (e) => e.action === 'expand' && e.term === Number(expand[2]) &&
      e.stack.split(' ').pop() === expand[1]);
  }
  const [, proc, term] = /^choice-(.+)-(\d+)$/.exec(step);
  return run.calls.findIndex((c) => c.kind === 'enter' && c.proc === proc &&
    (run.handed[c.at] || {}).terminal === Number(term));
}

// A moment an address names: a step from 1, last, fails, or where an
// example meets its conflict (where the run never gets there, where it
// decides).
function moment(run, mode, step, lexeme = null) {
  const pos = start();
  if (step === 'last') return moveTo(run, mode, pos, Infinity);
  if (step === 'fails') return toDecision(run, mode, pos);
  if (/^(?:cell|choice|expand)-/.test(step)) {
    const at = meeting(run, step, lexeme);
    const meets = { c: step[1] === 'e' ? 'shift' : 'descent', e: 'll1' }[step[0]];
    return at < 0 ? toDecision(run, mode, pos) : moveTo(run, meets, pos, at);
  }
  return moveTo(run, mode, pos, Number(step) - 1);
}

export {
  names, eventsOf, lexemeOf, ranIn, indexRun, start, limits, moveTo, toDecision, atDecision, eventOn, meeting, moment,
};

