// The trace as the page steps through it, without the page: the JSON Lines
// of exprtrace, or of exprlab for a learner's grammar, read into the
// lexemes, the walk's steps, the descent's events, the LL(1) parse's steps
// and the shift-reduce moves, each linked to the stack it leaves and the
// tree it grows; and the text as an address carries it. Nothing here
// touches a document, so node runs it as it is.

import { generalOf, itemsOf } from './earleymodel.js';
import { names as techniqueNames } from './stepping.js';

const descentKinds = ['enter', 'test', 'need', 'take', 'leave'];

// how: whether the trace has every step (traced) and whether the descent
// ran at all (descentRan), as the bits the module was asked with say.
function readTrace(lines, how) {
  const run = {
    traced: how.traced, descentRan: how.descentRan,
    handed: [null], steps: [], calls: [], acts: [], ll1s: [], verdict: null, summary: null, ends: {},
  };
  let moves = [];
  for (const line of lines.split('\n')) {
    if (line === '') continue;
    const event = JSON.parse(line);
    const kind = Object.keys(event)[0];
    const v = event[kind];
    if (kind === 'move') moves.push(v);
    else if (kind === 'lexeme') moves = addLexeme(run, v, moves);
    else if (kind === 'step') run.steps.push(v);
    else if (descentKinds.includes(kind)) run.calls.push({ kind, ...v });
    else if (kind === 'act') run.acts.push(v);
    else if (kind === 'll1') run.ll1s.push(v);
    else if (['verdict', 'vocabulary', 'summary', 'runs', 'error', 'general'].includes(kind)) run[kind] = v;
    else if (['walk', 'descent', 'shifts', 'll1Parse'].includes(kind)) run.ends[kind] = v;
  }
  linkCalls(run.calls);
  linkStack(run.steps);
  run.walkTree = walkTree(run.steps);
  run.descentTree = descentTree(run.calls);
  run.shiftTree = linkShifts(run.acts);
  run.ll1Tree = ll1Tree(run.ll1s);
  // Earley's items are its steps, where the trace holds every step.
  const general = generalOf(run);
  run.earleyItems = how.traced && general ? itemsOf(general.earley) : [];
  return run;
}

// A lexeme handed out takes the moves that made it and any blanks dropped
// before it.
function addLexeme(run, lexeme, moves) {
  if (lexeme.dropped) {
    run.dropped = (run.dropped || []).concat([{ ...lexeme, moves }]);
    return [];
  }
  run.handed.push({ ...lexeme, moves, before: run.dropped || [] });
  run.dropped = [];
  return [];
}

// The descent's call stack at each event, as a chain of open entries, and
// the lexeme at hand at each event.
function linkCalls(calls) {
  const open = [];
  let lexeme = 1;
  calls.forEach((c, i) => {
    if (c.lexeme !== undefined) lexeme = c.lexeme;
    c.at = lexeme;
    if (c.kind === 'enter') {
      c.parent = open.length ? open[open.length - 1] : -1;
      open.push(i);
    }
    // A procedure that returns is still on the stack as it leaves.
    c.innermost = open.length ? open[open.length - 1] : -1;
    if (c.kind === 'leave') open.pop();
  });
}

// The walk's return stack after each step, as a chain of pushed values.
function linkStack(steps) {
  const nodes = [];
  let top = -1;
  for (const s of steps) {
    if (s.pop !== null && top >= 0) top = nodes[top].below;
    if (s.push !== null) {
      nodes.push({ value: s.push, below: top });
      top = nodes.length - 1;
    }
    s.stackTop = top;
  }
  steps.nodes = nodes;
}

// ---- The trees ----------------------------------------------------------

// A tree is a list of nodes in the order they grow, each with its parent's
// index (-1 for a root) and the event that made it; an event's `node` is
// the node it stands at.
function addNode(nodes, label, parent, how, event) {
  nodes.push({ label, parent, how, event });
  return nodes.length - 1;
}

// The descent's tree: a node for each procedure entered and each lexeme
// taken, under the procedure that did it. Parse's own check for the end
// stands at the root, the S whose end it checks.
function descentTree(calls) {
  const nodes = [];
  calls.forEach((c, i) => {
    const inner = c.innermost >= 0 ? calls[c.innermost].node : nodes.length ? 0 : -1;
    if (c.kind === 'enter') {
      const parent = c.parent >= 0 ? calls[c.parent].node : -1;
      c.node = addNode(nodes, c.proc, parent, 'call', i);
    } else if (c.kind === 'take') {
      c.node = addNode(nodes, c.text, inner, 'term', i);
    } else {
      c.node = inner;
    }
    if (c.kind === 'leave' && !c.result) nodes[c.node].failedAt = i;
  });
  return nodes;
}

// The walk's own tree, from its calls and returns: a node for each diagram
// it goes into and each lexeme it reads. A call pushes where to go on; a
// jump into another diagram pushes nothing, so its node is entered 'jump',
// and one return then leaves every diagram jumped into since the call.
function walkTree(steps) {
  const nodes = [];
  const callers = [];
  let cur = -1;
  let called = false;
  steps.forEach((s, i) => {
    if (s.diagram && (cur < 0 || called)) {
      cur = addNode(nodes, s.diagram, cur, cur < 0 ? 'start' : 'call', i);
    } else if (s.diagram && nodes[cur].label !== s.diagram) {
      cur = addNode(nodes, s.diagram, cur, 'jump', i);
    }
    s.node = cur;
    if (s.kind && s.kind.startsWith('accept') && !s.fails) s.node = addNode(nodes, s.text, cur, 'term', i);
    called = s.push !== null;
    if (called) callers.push(cur);
    if (s.pop !== null) cur = callers.length ? callers.pop() : -1;
  });
  return nodes;
}

// The table-driven LL(1) parse's tree, which grows in preorder as the
// parse takes the symbols off its stack: a node for each nonterminal it
// expands, with the expansion's symbols as its children to come, and one
// for each terminal it matches, named by the lexeme's text. The descent's
// tree, made the other way.
function ll1Tree(ll1s) {
  const nodes = [];
  const pending = [];
  ll1s.forEach((e, i) => {
    if (i === 0) pending.push({ label: e.stack.split(' ').pop(), parent: -1 });
    const top = pending.length ? pending[pending.length - 1] : null;
    e.node = top ? top.parent : -1;
    if (!top || (e.action !== 'expand' && e.action !== 'match')) return;
    pending.pop();
    if (e.action === 'match') {
      e.node = addNode(nodes, e.text, top.parent, 'term', i);
      return;
    }
    e.node = addNode(nodes, top.label, top.parent, top.parent < 0 ? 'start' : 'call', i);
    const [, rhs] = productionParts(e.production);
    for (let k = rhs.length - 1; k >= 0; k--) pending.push({ label: rhs[k], parent: e.node });
  });
  return nodes;
}

// The shift-reduce stack after each move, as a chain of entries that each
// hold a state, the symbol that led to it and the tree that symbol roots:
// a shift pushes a leaf, a reduction pops its right side and pushes one
// node over what it popped. Each move's `exposed` is the state a reduction
// uncovered, from which its goto leads.
function linkShifts(acts) {
  const stack = [{ state: 0, symbol: null, tree: -1, below: -1 }];
  const nodes = [];
  let top = 0;
  for (const [i, a] of acts.entries()) {
    if (a.action === 'shift') {
      stack.push({ state: a.to, symbol: a.text, tree: addNode(nodes, a.text, -1, 'term', i), below: top });
      top = stack.length - 1;
    } else if (a.action === 'reduce') {
      const [lhs, rhs] = productionParts(a.production);
      const children = [];
      for (let k = 0; k < rhs.length; k++, top = stack[top].below) children.unshift(stack[top].tree);
      a.exposed = stack[top].state;
      const tree = addNode(nodes, lhs, -1, 'reduce', i);
      for (const child of children) nodes[child].parent = tree;
      nodes[tree].children = children;
      stack.push({ state: a.goto, symbol: lhs, tree, below: top });
      top = stack.length - 1;
    }
    a.stackTop = top;
  }
  return { stack, nodes };
}

// "X -> R Z" as ["X", ["R", "Z"]]; an empty right side is written "empty".
function productionParts(production) {
  const [lhs, rhs] = production.split(' -> ');
  return [lhs, rhs === 'empty' ? [] : rhs.split(' ')];
}

// The entries of a shift-reduce stack from the bottom, as the tracer writes
// them: "0 X 5 + 8".
function shiftStackEntries(shiftTree, top) {
  const entries = [];
  for (let e = top; e >= 0; e = shiftTree.stack[e].below) entries.push(shiftTree.stack[e]);
  return entries.reverse();
}

// The number of a tree's nodes that the events up to `at` have made: they
// grow in order, so these are the first ones.
function grownBy(nodes, at) {
  let low = 0;
  let high = nodes.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (nodes[mid].event <= at) low = mid + 1;
    else high = mid;
  }
  return low;
}

// The byte where the checks stop, -1 where the text is well-formed: the
// tracer's verdict says it; of the lab's runs, the first that fails.
function stopByte(run) {
  if (!run) return -1;
  if (run.summary) return run.summary.stop ? run.summary.stop.byte : -1;
  const failing = [run.steps, run.calls, run.acts, run.ll1s].map((events) => events.find((e) => e.fails)).filter((e) => e);
  const bytes = failing.map((e) => (run.handed[e.lexeme || e.at] || { from: -1 }).from).filter((b) => b >= 0);
  return bytes.length ? Math.min(...bytes) : -1;
}

// ---- Positions ----------------------------------------------------------

// The last event at or before a lexeme; `of` gives an event's lexeme.
function lastAt(events, lexeme, of) {
  let found = 0;
  events.forEach((e, i) => { if (of(e) <= lexeme) found = i; });
  return found;
}

// The lexemes that any technique reached: the lexer alone reads on past
// the stop.
function lexemeCount(run) {
  if (!run) return 0;
  const reached = (most, at) => Math.max(most, at);
  return run.calls.map((c) => c.at)
    .concat(run.steps.map((s) => s.lexeme), run.acts.map((a) => a.lexeme), run.ll1s.map((e) => e.lexeme))
    .reduce(reached, 1);
}

// ---- The text and the address -------------------------------------------

const encoder = new TextEncoder();

// The address carries the text's bytes percent-encoded; a byte that is no
// UTF-8 survives there. One pass into a buffer of the most bytes the
// address can stand for, so that a long address costs no more than reading
// it. Null when the address holds no text.
function bytesFromHash(hash) {
  const match = /(?:^#|&)text=([^&]*)/.exec(hash);
  if (!match) return null;
  const s = match[1];
  const out = new Uint8Array(s.length * 3);
  let n = 0;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c === 37 && /^[0-9a-fA-F]{2}$/.test(s.substr(i + 1, 2))) {
      out[n++] = parseInt(s.substr(i + 1, 2), 16);
      i += 2;
    } else if (c < 0x80) {
      out[n++] = c;
    } else {
      const bytes = encoder.encode(s[i]);
      out.set(bytes, n);
      n += bytes.length;
    }
  }
  // A command line cannot carry a NUL: the text ends there, as for the programs.
  const nul = out.subarray(0, n).indexOf(0);
  return out.slice(0, nul < 0 ? n : nul);
}

// The moment an address names besides its text: the mode and the step
// (counted from 1, "last", "fails": where the technique decides, or where
// an example meets its conflict: "cell-5-6", the shift-reduce parse in
// state 5 with terminal 6 next, "cell-5" in state 5, "choice-E-1" the
// descent entering E with terminal 1 at hand, "expand-E-1" the LL(1) parse
// expanding E with terminal 1 at hand), as a teacher's link shows it; and
// the way taken there instead, which forks the shift-reduce or the LL(1)
// parse (take, counted from 0), and the lexeme at hand there (at, from 1)
// where the conflict is met more than once, where it names them.
function momentFromHash(hash) {
  const mode = new RegExp('(?:^#|&)mode=(' + techniqueNames.join('|') + '|both)(?:&|$)').exec(hash);
  const step = /(?:^#|&)step=([^&]*)/.exec(hash);
  const take = /(?:^#|&)take=(\d+)(?:&|$)/.exec(hash);
  const at = /(?:^#|&)at=(\d+)(?:&|$)/.exec(hash);
  let value = null;
  try {
    value = step ? decodeURIComponent(step[1]) : null;
  } catch (e) {
    value = null;
  }
  const known = /^(?:\d+|last|fails|cell-\d+(?:-\d+)?|(?:choice|expand)-[A-Za-z_][A-Za-z0-9_']*-\d+)$/;
  return {
    mode: mode ? mode[1] : null, step: value !== null && known.test(value) ? value : null,
    take: take ? Number(take[1]) : null, at: at ? Number(at[1]) : null,
  };
}

function percentEncoded(bytes) {
  let s = '';
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    s += b < 0x80 && /[A-Za-z0-9\-_.!~*'()]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  }
  return s;
}

function fnv1a(bytes) {
  let hash = 0x811c9dc5;
  for (const b of bytes) hash = Math.imul(hash ^ b, 0x01000193) >>> 0;
  return hash;
}

// As the tracer shows a byte, so that the text and the verdict agree.
function shownByte(b) {
  if (b >= 0x20 && b < 0x7f) return String.fromCharCode(b);
  return { 9: '\\t', 10: '\\n', 13: '\\r' }[b] || '\\x' + b.toString(16).padStart(2, '0');
}

function shownText(text) {
  return Array.from(text, (c) => shownByte(c.charCodeAt(0))).join('');
}

export {
  readTrace, productionParts, shiftStackEntries, grownBy, stopByte, lastAt, lexemeCount,
  bytesFromHash, momentFromHash, percentEncoded, fnv1a, shownByte, shownText,
};

