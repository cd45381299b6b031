// The worker that traces: one text at a time through the programs, or
// through the techniques derived from a learner's grammar, answered as
// the JSON Lines exprtrace --json and exprlab --json write. The page runs
// it from the module's own script, inlined, then modulecall.js and this,
// so that the page needs no server and no other file.
/* global createTracer, withBytes, answerOf */
'use strict';

let tracer = null;
let builtin = null;
const fresh = async () => { tracer = await createTracer(); };

function labTrace(grammar, text, shown, table = 0) {
  return withBytes(tracer, grammar, (at) => answerOf(tracer, tracer._labTrace(at, grammar.length, text, shown, table)));
}

// A fork at a conflict: the run once a way out of the cell the parse
// forked (the shift-reduce or the LL(1) one) meets the meeting-th time,
// that way taken there; null for one that failed.
function fork(data) {
  const runs = [];
  const ran = (at, text, way) => (data.technique === 'll1'
    ? tracer._labForkLl1(at, data.grammar.length, text, data.shown, data.meeting, way)
    : tracer._labFork(at, data.grammar.length, text, data.shown, data.table, data.meeting, way));
  for (let way = 0; way < data.ways; way++) {
    try {
      runs.push(withBytes(tracer, data.bytes, (text) => withBytes(tracer, data.grammar,
        (at) => answerOf(tracer, ran(at, text, way)))));
    } catch (e) {
      runs.push(null);
    }
  }
  return runs;
}

// The programs have no table-driven LL(1) parse and no general parsers:
// on their grammar, the lab's, derived from it, run beside them, the LL(1)
// parse's steps and the general runs alone joined to theirs. ll1: its bit,
// which the programs' trace leaves alone.
function trace(data, shown) {
  return withBytes(tracer, data.bytes, (text) => {
    if (data.grammar) return labTrace(data.grammar, text, shown, data.table);
    const programs = answerOf(tracer, tracer._traceText(text, shown & ~data.ll1));
    if (!builtin) builtin = new TextEncoder().encode(JSON.parse(answerOf(tracer, tracer._labSamples())).samples[0].text);
    const lab = labTrace(builtin, text, shown & data.ll1).split('\n');
    const steps = lab.filter((l) => l.startsWith('{"ll1'));
    const ran = lab.find((l) => l.startsWith('{"runs"'));
    const runs = ran ? JSON.parse(ran).runs : null;
    const general = runs ? [JSON.stringify({ general: { earley: runs.earley, cyk: runs.cyk } })] : [];
    return programs + steps.concat(general).map((l) => l + '\n').join('');
  });
}

// The engine's stack ends a deep descent with an error that leaves the
// module's own stack pointer where it was: a fresh module goes on, with the
// next, cheaper way to run the descent.
self.onmessage = async ({ data }) => {
  if (!tracer) await fresh();
  if (data.vocabulary) {
    self.postMessage({ vocabulary: answerOf(tracer, tracer._traceVocabulary()) });
    return;
  }
  if (data.fork) {
    const runs = fork(data);
    self.postMessage({ id: data.id, fork: runs });
    if (runs.includes(null)) await fresh();
    return;
  }
  const failures = [];
  for (const shown of data.attempts) {
    try {
      self.postMessage({ id: data.id, shown, failures, lines: trace(data, shown) });
      return;
    } catch (e) {
      failures.push({ shown, error: String(e) });
      await fresh();
    }
  }
  self.postMessage({ id: data.id, failures, lines: null });
};
