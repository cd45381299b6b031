// What both workers do with the module: hand it bytes, call one of its
// exports, and read the JSON Lines it answers, released at once. The page
// runs this after the module's own script and before the worker's.
'use strict';

// Bytes copied into the module's memory, with a NUL after them, for as
// long as use(at) runs. A module that failed is dropped whole, so what it
// held then is not released.
function withBytes(module, bytes, use) {
  const at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  const result = use(at);
  module._free(at);
  return result;
}

// What an export answered, as a string; it answers nothing when the module
// ran out of memory.
function answerOf(module, result) {
  if (result === 0) throw new Error('out of memory');
  const text = module.UTF8ToString(result);
  module._free(result);
  return text;
}
