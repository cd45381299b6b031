// The worker that traces: one text at a time through the programs, or
// through the techniques derived from a learner's grammar, answered as
// the JSON Lines exprtrace --json and exprlab --json write. The page runs
// it from the module's own script, inlined, then modulecall.js and this,
// so that the page needs no server and no other file.
/* global createTracer, withBytes, answerOf */
'use strict';

let tracer = null;
const fresh = async () => { tracer = await createTracer(); };

function trace(data, shown) {
  return withBytes(tracer, data.bytes, (text) => {
    if (!data.grammar) return answerOf(tracer, tracer._traceText(text, shown));
    return withBytes(tracer, data.grammar, (grammar) =>
      answerOf(tracer, tracer._labTrace(grammar, data.grammar.length, text, shown)));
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
