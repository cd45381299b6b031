// The worker that owns the module: it traces one text at a time and answers
// the JSON Lines. The page runs it from the module's own script, inlined,
// followed by this one, so that the page needs no server and no other file.
/* global createTracer */
'use strict';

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
  if (data.vocabulary) {
    self.postMessage({ vocabulary: call('traceVocabulary', new Uint8Array(), 0) });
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
};
