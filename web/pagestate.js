// The page's one state, and what derives from it: the text, its run and
// the position on show; the grammar the runs are of and its analysis; and
// the limits the page keeps to. Every panel renders from it through ctx().

import * as stepping from './stepping.js';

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

// A byte-order mark at the start is a part of the text like any other bytes:
// dropped, it would change the text a shared link carries.
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });

// The tables by the number the module gives them.
const tableNumbers = { slr1: 0, lalr1: 1, lr1: 2 };

const state = {
  // The text, its run (null until it comes), the failures the programs
  // gave, whether a run is under way and since when it may be overdue,
  // and the moment an address asked to open on.
  bytes: new Uint8Array(), run: null, failures: [], pending: false, traceTimer: null, moment: null,
  overdue: null, limits,
  // The technique stepped, the position, and the timer that plays it.
  mode: 'walk', pos: stepping.start(), timer: null,
  // The terminals' names and the bits of traceText, as the module names them.
  names: [], bits: null,
  // The grammar the runs are of (null: the built-in one, run by the
  // programs), the editor's grammar the address carries, the analysis on
  // show and the one read but not yet shown, whether the analysis is of an
  // older grammar than the editor's, how many have come, whether the runs
  // wait for one, and why the last failed where it did not end in errors.
  grammar: null, edited: null, lab: null, read: null, stale: false, analyses: 0, awaitingGrammar: false,
  analysisFailed: null,
  // The table the shift-reduce parse runs on, the fork taken at a conflict
  // and the way an address asks to take, the conflict a link opened,
  // whether the run meets it, and what the LL(1) parse needs there.
  table: 'slr1', fork: null, take: null, meets: null, unmet: null, needs: null,

  // Every section the page traces for it to step through.
  get fullTrace() {
    const b = this.bits;
    return b ? b.lexemes | b.walk | b.descent | b.verdict | b.shift | b.ll1 : 0;
  },
};

// The table the shift-reduce parse runs on: shiftcheck's SLR(1) table on
// the programs' grammar, the one chosen on a learner's.
function runTable() {
  return state.grammar === null ? 'slr1' : state.table;
}

function traced() {
  return state.run && state.run.traced;
}

// What the panels render from.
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

export { state, limits, traceLimit, argumentLimit, decoder, tableNumbers, runTable, traced, ctx };
