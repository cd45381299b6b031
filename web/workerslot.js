// One worker the page keeps, made from scripts of the page itself: started
// from them, its answers handed to one handler, and ended and started
// afresh in one place, which is how the page drops work it no longer
// wants (a worker cannot be interrupted). The page keeps two: the tracer's
// and the lab's.

// scriptIds: the page's script elements the worker is made of, in order;
// answer(data) takes each message; started() is told each time one starts.
function slot(scriptIds, answer, started = () => {}) {
  let url = null;
  let worker = null;
  function start() {
    if (!url) {
      const source = scriptIds.map((id) => document.getElementById(id).textContent);
      url = URL.createObjectURL(new Blob(source, { type: 'text/javascript' }));
    }
    worker = new Worker(url);
    worker.onmessage = ({ data }) => answer(data);
    started();
  }
  function restart() {
    if (worker) worker.terminate();
    start();
  }
  return { start, restart, post: (message) => worker.postMessage(message) };
}

export { slot };
