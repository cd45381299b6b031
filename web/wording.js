// What the page says: each technique's line for the event on show, the
// count in the controls, the lexer's line, the figures and the verdict, in
// the tracer's words. Pure: given the run, a position and the terminals'
// names, with no document, so that node tests it.

import { generalOf, grammarVerdict, howText, itemText, placeText } from './earleymodel.js';
import { eventsOf } from './stepping.js';
import { shownText, productionParts } from './model.js';

// What one step of each technique is, as the controls and the panels count it.
const units = { walk: 'pass', descent: 'event', ll1: 'step', shift: 'move', earley: 'item', both: 'lexeme' };

const countHint = 'A pass is one turn of the walk\'s loop; tablecheck counts each as a step but the ' +
  'last, which decides. An event is a call, a test, a lexeme taken or a return of the descent. A step ' +
  'of the LL(1) parse matches a terminal or expands a nonterminal; the accept or the error comes last ' +
  'and is not counted. A move is a shift or a reduction; the accept or the error that ends the parse ' +
  'comes last and is no move of shiftcheck\'s. An item is one Earley\'s parse adds to its chart. All, by ' +
  'lexeme, steps them together, one lexeme at a time.';

function counted(n, what) {
  return n + ' ' + what + (n === 1 ? '' : 's');
}

function termName(names, t) {
  return t >= 0 && t < names.length ? names[t] : 'error';
}

function setLabel(names, members) {
  return '{' + members.map((t) => termName(names, t)).join(' ') + '}';
}

// A lexeme as a line names it: its text, or the end, which has none.
function lexemeName(lexeme) {
  if (!lexeme) return '';
  return lexeme.terminal === 0 ? 'the end' : '"' + shownText(lexeme.text) + '"';
}

// Where a technique fails, the tracer's reason, the same for all three.
function because(run) {
  return run.verdict ? ': ' + run.verdict.why + ' (' + run.verdict.reason + ')' : '';
}

// "pass 3 of 18", the count the controls show too.
function countOf(run, name, index) {
  return units[name] + ' ' + (index + 1) + ' of ' + eventsOf(run, name).length;
}

function walkLine(run, names, index) {
  const s = run.steps[index];
  const head = countOf(run, 'walk', index) +
    (s.n === null ? ', the pass that decides, which tablecheck does not count as a step' : ' (step ' + s.n + ')');
  let line = head + ': ' + (s.state === null ? 'the first lexeme' : 'state ' + s.state + ', ' + s.kind) +
    ', at ' + lexemeName(run.handed[s.lexeme]);
  if (s.set) line += '; tests ' + setLabel(names, s.set) + ': ' + (s.hit ? 'in it' : 'not in it');
  if (s.resolved) line += ' (an LL(1) conflict: another choice holds it too, and the first is taken)';
  if (s.push !== null) line += '; pushes ' + s.push;
  if (s.pop !== null) line += '; pops ' + s.pop;
  if (s.fails) return line + '; the walk fails here' + because(run);
  if (s.n === null) return line + '; the stack is empty and the text has ended: well-formed';
  return line + '; on to ' + s.next;
}

function callLine(run, names, index) {
  const c = run.calls[index];
  const at = lexemeName(run.handed[c.at]);
  const head = countOf(run, 'descent', index) + ': ';
  const fails = c.fails ? '; the descent fails here' + because(run) : '';
  if (c.kind === 'enter') return head + 'enter ' + c.proc + ' at ' + at + '; cCnt ' + c.cCnt;
  if (c.kind === 'test') {
    const first = c.resolved ? ' (an LL(1) conflict: a later alternative\'s set holds it too, and the first is taken)' : '';
    return head + c.proc + ' tests ' + c.set + ' ' + setLabel(names, c.members) + ' on ' + at + ': ' +
      (c.hit ? 'in it' : 'not in it') + first + '; cCnt ' + c.cCnt + fails;
  }
  if (c.kind === 'need') {
    return head + c.proc + ' needs ' + termName(names, c.term) + ' and finds ' + at + ': ' + (c.hit ? 'yes' : 'no') + fails;
  }
  if (c.kind === 'take') return head + 'takes ' + at;
  return head + c.proc + (c.result ? ' recognised its part' : ' fails') + ', returns';
}

function actLine(run, names, index) {
  const a = run.acts[index];
  // On a learner's grammar no program counts the moves.
  const ends = a.n === null ? ', which ends the parse and is ' + (run.runs ? 'not counted as a move' : 'no move of shiftcheck\'s')
    : '';
  const line = countOf(run, 'shift', index) + ends + ': state ' + a.state + ', lookahead ' +
    lexemeName(run.handed[a.lexeme]) + '; ';
  const resolved = a.resolved ? ' (a conflict, resolved)' : '';
  if (a.action === 'shift') return line + 'shift, to state ' + a.to + resolved;
  if (a.action === 'reduce') {
    const [lhs, rhs] = productionParts(a.production);
    const reduced = line + 'reduce by ' + lhs + ' → ' + (rhs.length ? rhs.join(' ') : 'ε') +
      ', back in state ' + a.exposed + ', goto ' + a.goto + resolved;
    if (!a.loops) return reduced;
    return reduced + '; from here the same reductions would come round for ever, so the parse stops: ' +
      run.runs.shift.stops;
  }
  if (a.action === 'accept') return line + 'accept: well-formed';
  return line + 'no action for it: the parse fails here' + because(run);
}

// A production of the lab's tables as the LL(1) parse's lines write it.
function writtenProduction(p) {
  return p.lhs + ' → ' + (p.written.length ? p.written.join(' ') : 'ε');
}

// The stack as the line names its top: "R, over Z Y end". taken: which
// production of a conflicting cell the step took, where a fork took
// another than the first.
function ll1Line(run, names, index, taken = 0) {
  const e = run.ll1s[index];
  const symbols = e.stack.split(' ');
  const top = symbols[symbols.length - 1];
  const head = countOf(run, 'll1', index) +
    (e.n === null ? ', which decides and is not counted' : '') + ': ' + top + ' on top, at ' +
    lexemeName(run.handed[e.lexeme]) + '; ';
  if (e.action === 'match') return head + 'match it, and read on';
  if (e.action === 'expand') {
    const [lhs, rhs] = productionParts(e.production);
    return head + 'expand by ' + lhs + ' → ' + (rhs.length ? rhs.join(' ') : 'ε') + ' (cell [' + lhs + ', ' +
      termName(names, e.term) + '])' + (!e.resolved ? '' : taken === 0 ? ', the first production of a conflicting cell'
        : ', the fork\'s way out of a conflicting cell, not its first production');
  }
  if (e.action === 'accept') return head + 'the end matches the end: well-formed';
  const cell = names.includes(top) ? 'it is not the terminal at hand'
    : 'cell [' + top + ', ' + termName(names, e.term) + '] is empty';
  return head + cell + ': the parse fails here' + because(run);
}

// Earley's step: the item it adds, in its set, with how it came; the last
// says what the chart makes of the text.
function earleyLine(run, names, index) {
  const earley = generalOf(run).earley;
  const item = run.earleyItems[index];
  const line = countOf(run, 'earley', index) + ': ' + itemText(earley.productions, item) + ' into set ' + item.set +
    ' as ' + placeText([item.set, item.index]) + ', ' + howText(item);
  return index === run.earleyItems.length - 1 ? line + '; the chart is done: ' + grammarVerdict(earley) : line;
}

const lineOf = { walk: walkLine, descent: callLine, ll1: ll1Line, shift: actLine, earley: earleyLine };

function lexerLine(names, lexeme) {
  const what = lexeme.terminal === 0 ? 'the end of the text'
    : lexeme.terminal < 0 ? 'a character that no arc takes'
      : '"' + shownText(lexeme.text) + '" (' + termName(names, lexeme.terminal) + ')';
  const blanks = lexeme.before.length ? ', after blanks it dropped' : '';
  return 'lexeme ' + lexeme.index + ', bytes ' + lexeme.from + '–' + lexeme.to + ': ' + what +
    blanks + '; code ' + lexeme.code + ', ' + counted(lexeme.moves.length, 'move');
}

// The tracer's own explanation: where the check stopped, with a caret
// under it, what was found, what would have been accepted and why.
function verdictText(sum, verdict) {
  if (!sum.stop) return 'well-formed';
  return verdict ? verdict.lines.join('\n') : 'malformed: all three checks stop at byte ' + sum.stop.byte;
}

function figuresText(run, traceLimit) {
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

// ---- A learner's grammar --------------------------------------------------

const techniqueNames = {
  walk: 'the walk', descent: 'the descent', ll1: 'the LL(1) parse', shift: 'the shift-reduce parse',
  earley: 'Earley\'s parse',
};

// Why a derived technique does not run, and what runs instead, as the
// other runs of the same text say it: never one that cannot run either.
function refusalLine(name, reason, runs) {
  const runsToo = (other) => !runs || runs[other].refused === undefined;
  const instead = name === 'shift'
    ? (runsToo('descent') ? 'the walk, the descent and the LL(1) parse run on it' : 'nor can the others')
    : runsToo('shift') ? 'the shift-reduce parse copes with left recursion' : 'nor can the shift-reduce parse';
  return techniqueNames[name] + ' cannot run on this grammar: ' + reason + '; ' + instead + '.';
}

// Why a link's example does not bring the run to its conflict: the run
// settles each conflict on the way by its first choice, and the example
// gets there only by another. step: "cell-5-6", "cell-5" or "choice-E-1".
function unmetLine(step, names) {
  const cell = /^cell-(\d+)(?:-(\d+))?$/.exec(step);
  const where = cell ? 'the shift-reduce parse to state ' + cell[1] +
    (cell[2] === undefined ? '' : ' with ' + termName(names, Number(cell[2])) + ' next')
    : 'the descent to ' + step.replace(/^choice-(.+)-(\d+)$/, (m, n, t) => n + ' with ' +
      termName(names, Number(t)) + ' at hand');
  const first = cell ? 'a shift, else the first production' : 'the first alternative whose set holds the lexeme';
  return 'This example does not bring ' + where + ': the run settles each conflict on the way by its first ' +
    'choice (' + first + '), and the example gets there only by another. Shown: where the run decides.';
}

// Where a run that is not stepped stopped rather than reduce for ever.
function loopLine(outcome) {
  return 'the shift-reduce parse stops after ' + counted(outcome.loops.moves, 'move') + ': ' + outcome.stops;
}

// Each derived technique's verdict: well-formed, where it stops with what
// it found and what it expected, or why it does not run.
function derivedVerdictText(run, names) {
  const events = { walk: run.steps, descent: run.calls, ll1: run.ll1s, shift: run.acts };
  const general = generalOf(run);
  const grammar = general ? ['the grammar: ' + grammarVerdict(general.earley)] : [];
  return grammar.concat(['walk', 'descent', 'll1', 'shift'].map((name) => {
    const outcome = run.runs[name];
    const head = techniqueNames[name] + ': ';
    if (outcome.refused !== undefined) return head + 'cannot run';
    if (outcome.stops !== undefined) return head + 'stops: ' + outcome.stops;
    if (outcome.output.startsWith('\nAll right.') || outcome.output.startsWith('\n0 ')) return head + 'well-formed';
    const stop = outcome.stop;
    const e = run.traced ? events[name].find((x) => x.fails) : null;
    if (!stop && !e) return head + 'malformed';
    const byte = stop ? stop.byte : run.handed[e.lexeme || e.at].from;
    const lexeme = run.handed[stop ? stop.lexeme : e.lexeme || e.at];
    // A byte no terminal begins is said as the command line says it.
    const rejected = stop ? stop.found === 'error' : e.found < 0;
    const found = rejected ? 'rejected byte ' + lexemeName(lexeme) : stop ? stop.found : termName(names, e.found);
    const expected = stop ? stop.expected : e.expected.map((t) => termName(names, t));
    return head + 'stops at byte ' + byte + (lexeme ? ', at ' + lexemeName(lexeme) : '') + ': found ' + found +
      ', expected ' + expected.join(' ');
  })).join('\n');
}

// The figures each derived technique prints: the walk's steps, the
// descent's lexemes and cCnt, the shift-reduce parse's moves.
function derivedFiguresText(run, bytes, traceLimit) {
  const numbers = (name) => (run.runs[name].output || '').split(/\s+/).filter((w) => /^\d+$/.test(w)).map(Number);
  const parts = [];
  const [steps] = numbers('walk').slice(-1);
  // A run a guard or a limit stopped says so in place of its figures.
  const or = (name, figures) => {
    const o = run.runs[name];
    return o && o.stops !== undefined && !o.loops ? techniqueNames[name] + ' stops ' + o.stops : figures;
  };
  parts.push(or('walk', steps === undefined ? 'the walk cannot run' : 'the walk takes ' + counted(steps, 'step')));
  const [, lexemes, cCnt] = numbers('descent');
  parts.push(or('descent', cCnt === undefined ? 'the descent cannot run'
    : 'the descent reads ' + counted(lexemes, 'lexeme') + ', cCnt ' + cCnt));
  const [ll1Steps] = run.runs.ll1 ? numbers('ll1').slice(-1) : [];
  parts.push(or('ll1', ll1Steps === undefined ? 'the LL(1) parse cannot run'
    : 'the LL(1) parse takes ' + counted(ll1Steps, 'step')));
  const loops = run.runs.shift.loops;
  const [moves] = loops ? [loops.moves] : numbers('shift').slice(-1);
  const resolved = (run.runs.shift.resolved || []).length;
  parts.push(or('shift', moves === undefined ? 'the shift-reduce parse cannot run'
    : 'the shift-reduce parse ' + (loops ? 'stops after ' : 'makes ') + counted(moves, 'move') +
      (loops ? ', where it would reduce for ever' : '') +
      (resolved ? ', resolving ' + counted(resolved, 'conflict cell') + ' as parser generators do' : '')));
  const long = !run.traced && bytes > traceLimit ? ' Over ' + traceLimit + ' bytes: too long to step through here; exprlab traces it.' : '';
  return counted(bytes, 'byte') + ': ' + parts.join('; ') + '.' + long;
}

export {
  techniqueNames, refusalLine, unmetLine, loopLine, derivedVerdictText, derivedFiguresText,
  units, countHint, counted, termName, setLabel, lexemeName, countOf, lineOf, walkLine, callLine, ll1Line, writtenProduction, actLine,
  lexerLine, verdictText, figuresText,
};

