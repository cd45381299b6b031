// The worker that analyses a learner's grammar: the module's labOpen and
// labAnswer (what exprlab --json --tables writes, then the graphs to draw),
// answered at once; the rows of a table too large to send whole, from the
// analysis kept open, as the page asks for them; then the derived syntax graph, the LR(0) automaton and the
// lexer laid out by Graphviz, as SVG, in a second answer; and any other
// graph the page asks it to lay out. The page runs it from the module's script, Graphviz's, then
// modulecall.js and this. The page cancels an analysis a newer edit makes
// stale by ending this worker and starting another.
/* global createTracer, Viz, withBytes, answerOf */
'use strict';

// The module starts with the worker; Graphviz when the first picture is
// wanted, since the samples come first.
const labReady = createTracer();
let vizReady = null;
// The analysis the page shows, kept in the module: {id, at}.
let opened = null;

// The description is the drawing program's, but for its font: Graphviz
// here has no fonts to measure, and knows Courier's widths by heart,
// which any monospaced font the page shows it in keeps.
function svg(viz, graph) {
  return viz.renderString(graph.replaceAll('fontname="sans"', 'fontname="Courier"'), { format: 'svg', engine: 'dot' });
}

// The pictures of an analysis; none where Graphviz could not lay them out,
// which the page says, keeping the tables. The automata of the LALR(1)
// and LR(1) tables wait until the page shows them; a picture the module
// offers (one that would keep Graphviz long), until the learner asks, and
// one too large to read is never laid out.
function drawn(lines, viz) {
  const dot = lines.split('\n').map((l) => (l.startsWith('{"dot"') ? JSON.parse(l).dot : null)).find((d) => d);
  if (!dot) return { pictures: null };
  const pictures = {};
  try {
    for (const name of ['walk', 'shift', 'lexer']) {
      if (dot[name] && !dot.onRequest.includes(name)) pictures[name] = svg(viz, dot[name]);
    }
    return { pictures };
  } catch (e) {
    return { pictures: null, drawingError: String(e) };
  }
}

self.onmessage = async ({ data }) => {
  const lab = await labReady;
  if (data.samples) {
    self.postMessage({ samples: answerOf(lab, lab._labSamples()) });
    return;
  }
  if (data.transform !== undefined) {
    const line = withBytes(lab, data.grammar, (at) => answerOf(lab, lab._labTransform(at, data.grammar.length, data.transform)));
    self.postMessage({ transformed: line });
    return;
  }
  // Rows of the analysis the page shows, none where this worker no longer
  // keeps it.
  if (data.rows !== undefined) {
    const { analysis, table, from, count } = data.rows;
    let line = null;
    try {
      if (opened && opened.id === analysis) line = answerOf(lab, lab._labRows(opened.at, table, from, count));
    } catch (e) {
      line = null;
    }
    self.postMessage({ rowsFor: data.id, rows: line });
    return;
  }
  vizReady = vizReady || Viz.instance();
  const viz = await vizReady;
  if (data.draw !== undefined) {
    let picture = null;
    try {
      picture = svg(viz, data.draw);
    } catch (e) {
      picture = null;
    }
    self.postMessage({ id: data.id, drawn: picture });
    return;
  }
  // The analysis first, then its pictures: the page shows the tables and
  // runs while Graphviz lays the pictures out.
  let lines = null;
  try {
    if (opened) lab._labClose(opened.at);
    opened = null;
    const at = withBytes(lab, data.grammar, (text) => lab._labOpen(text, data.grammar.length));
    if (at === 0) throw new Error('out of memory');
    opened = { id: data.id, at };
    lines = answerOf(lab, lab._labAnswer(at));
  } catch (e) {
    self.postMessage({ id: data.id, lines: null, failure: String(e) });
    return;
  }
  self.postMessage({ id: data.id, lines });
  if (lines !== null) self.postMessage({ id: data.id, ...drawn(lines, viz) });
};
