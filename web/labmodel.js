// The grammar laboratory as the page reads it, without the page: what the
// module's labAnswer answers (exprlab --json --tables, then the graphs to
// draw) read into the rows of the sets and the cells of the tables, the
// verdict of each parser class and its conflicts, each with the moment of
// its example that meets it; and the grammar as an address carries it.
// Nothing here touches a document, so node runs it as it is.

import * as traceModel from './model.js';

// The parser classes in the order the page names them, each with the
// technique whose run meets its conflicts; those with a table the
// shift-reduce parse runs on, with the name of their automaton's picture
// among the analysis's graphs, where the tables line holds the table (the
// SLR(1) one at its top, the others under their keys) and, for a table of
// states of its own, the LR(0) state whose items each has. A class is a
// row.
const classes = [
  { kind: 'll1', name: 'LL(1)', mode: 'descent' },
  { kind: 'lr0', name: 'LR(0)', mode: 'shift' },
  { kind: 'slr1', name: 'SLR(1)', mode: 'shift', graph: 'shift', tableAt: (tables) => tables },
  { kind: 'lalr1', name: 'LALR(1)', mode: 'shift', graph: 'lalr1', tableAt: (tables) => tables.lalr1 },
  {
    kind: 'lr1', name: 'LR(1)', mode: 'shift', graph: 'lr1', tableAt: (tables) => tables.lr1,
    coresAt: (tables) => tables.lr1Cores,
  },
];

// labAnswer's lines: {error} alone, or {analysis}, {tables}, {why},
// {reasons} (why's sentences) and {dot}.
function readAnalysis(lines) {
  const read = {};
  for (const line of lines.split('\n')) {
    if (line !== '') Object.assign(read, JSON.parse(line));
  }
  return read;
}

// "A -> x y" is the production numbered so; its alternatives are the
// nonterminal's productions in order.
function nonterminalsOf(tables) {
  const seen = [];
  for (const p of tables.productions.slice(1)) if (!seen.includes(p.lhs)) seen.push(p.lhs);
  return seen;
}

// The rules as the grammar line writes them: a nonterminal, its
// alternatives' symbols a blank apart, the empty one as nothing.
function rulesOf(tables) {
  return nonterminalsOf(tables).map((symbol) => {
    const own = tables.productions.filter((p) => p.number > 0 && p.lhs === symbol);
    return { symbol, alternatives: own.map((p) => p.written.join(' ')), numbers: own.map((p) => p.number) };
  });
}

// The sets a row a nonterminal, in the grammar's order.
// Each row with what the analysis says of its nonterminal beyond its sets.
function setRows(read) {
  const a = read.analysis;
  const flags = (n) => [['left-recursive', a.leftRecursive], ['unproductive', a.unproductive],
    ['unreachable', a.unreachable], ['cyclic', a.cyclic]].filter(([, list]) => list.includes(n)).map(([f]) => f);
  return nonterminalsOf(read.tables).map((n) => ({
    nonterminal: n, nullable: a.nullable.includes(n), first: a.first[n], follow: a.follow[n], flags: flags(n),
  }));
}

// The cells the declared precedences settled, as the page lists them.
function precedenceOf(read) {
  const name = (kind) => classes.find((k) => k.kind === kind).name;
  return (read.analysis.precedence || []).map((p) => ({ ...p, className: name(p.class) }));
}

// A table's cells by their row and column: "E ident" holds [1, 2, 3].
function cellMap(cells, row, column, value) {
  const map = new Map();
  for (const c of cells) map.set(c[row] + ' ' + c[column], c[value]);
  return map;
}

// Where an example meets its conflict, as the address names a moment: the
// descent entering the nonterminal with the terminal at hand, or the
// shift-reduce parse on the conflict's own table (LR(0)'s states on the
// SLR(1) one) in its state with the terminal as lookahead.
function momentOf(kind, c, names) {
  const code = names.indexOf(c.terminal);
  if (kind === 'll1') return { mode: 'descent', step: 'choice-' + c.nonterminal + '-' + code };
  const table = lrKinds.some((k) => k.kind === kind) ? kind : 'slr1';
  return { mode: 'shift', step: 'cell-' + c.state + (c.terminal === undefined ? '' : '-' + code), table };
}

// Where a counterexample's sentence meets its conflict, with the way it
// needs taken there: the shift-reduce parse in the cell of the conflict's
// own table, that table run, forked by that action; or the LL(1) parse
// expanding the nonterminal with the terminal at hand, forked by that
// production; each at the lexeme (from 1) where the sentence takes it.
function counterMomentOf(kind, c, names, way) {
  const code = names.indexOf(c.terminal);
  const at = c.counterexample.at[way] + 1;
  if (kind === 'll1') return { mode: 'll1', step: 'expand-' + c.nonterminal + '-' + code, take: way, at };
  return { mode: 'shift', step: 'cell-' + c.state + '-' + code, table: kind, take: way, at };
}

// A conflict's counterexample as the page shows it: per way out of its
// cell, the sentence that needs it (or none), where it meets the conflict,
// its tree and the address that opens it there; whether one sentence is
// parsed both ways; and why.
function counterexampleOf(kind, c, names, choices) {
  const x = c.counterexample;
  if (!x) return null;
  return {
    ambiguous: x.ambiguous, why: x.why, merged: c.merged || null,
    ways: choices.map((choice, i) => ({
      choice, text: x.texts[i], at: x.at[i], tree: x.trees[i], end: x.ends[i],
      moment: x.texts[i] === null ? null : counterMomentOf(kind, c, names, i),
    })),
  };
}

// Every class's conflicts, as the page lists them.
function conflictsOf(read, names) {
  const list = [];
  for (const { kind, mode } of classes) {
    for (const c of read.analysis[kind].conflicts) {
      const choices = kind === 'll1' ? c.alternatives.map((p) => 'production ' + p)
        : kind === 'lr0' ? [] : c.actions;
      list.push({
        kind, mode, state: kind === 'll1' ? c.nonterminal : c.state, terminal: c.terminal || '',
        nonterminal: kind === 'll1' ? c.nonterminal : null, choices,
        example: c.example, moment: c.example === null ? null : momentOf(kind, c, names),
        met: c.met !== false, noExample: c.noExample || null,
        counterexample: counterexampleOf(kind, c, names, choices),
      });
    }
  }
  return list;
}

// A counterexample's tree, [name, child, ...] nested, as the rows a tree
// view shows in preorder, its leaves spelt as the sentence spells them.
function treeRows(tree, text) {
  const words = text.split(' ');
  const rows = [];
  let leaf = 0;
  const pending = [[tree, 0]];
  while (pending.length) {
    const [node, depth] = pending.pop();
    if (typeof node === 'string') {
      rows.push({ label: words[leaf++] || node, how: 'term', depth, mark: '' });
      continue;
    }
    rows.push({ label: node[0], how: depth === 0 ? 'start' : 'call', depth, mark: '' });
    for (let k = node.length - 1; k > 0; k--) pending.push([node[k], depth + 1]);
  }
  return rows;
}

// ---- The LR tables side by side -------------------------------------------

// The tables a shift-reduce parse can run on, each with its states (their
// items, with lookaheads but for SLR(1)'s, and the LR(0) state whose items
// each has), its ACTION and GOTO cells by "state symbol", and why it was
// not made where it was not.
const lrKinds = classes.filter((c) => c.graph);

// A table too large for the module to send whole has its states known by
// their number and their core alone, until addRows holds their rows.
function lrTableOf(kind, source, cores, onRequest) {
  const core = (k) => (cores ? cores[k] : k);
  if (onRequest && onRequest[kind] !== undefined) {
    return {
      kind, onRequest: true, action: new Map(), goto: new Map(),
      states: Array.from({ length: onRequest[kind] }, (_, k) => ({ kernel: 0, items: null, lookaheads: null, core: core(k) })),
    };
  }
  if (!source || !source.states) return { kind, refused: source ? source.refused || 'not made' : 'not made' };
  return {
    kind, states: source.states.map((s, k) => ({
      kernel: s.kernel, items: s.items, lookaheads: s.lookaheads || null,
      core: cores ? cores[k] : k,
    })),
    action: cellMap(source.action, 'state', 'terminal', 'actionValues'),
    goto: cellMap(source.goto, 'state', 'nonterminal', 'to'),
  };
}

function lrTablesOf(tables) {
  return Object.fromEntries(lrKinds.map(({ kind, tableAt, coresAt }) =>
    [kind, lrTableOf(kind, tableAt(tables), coresAt ? coresAt(tables) : null, tables.onRequest)]));
}

function addCells(map, cells, row, column, value) {
  for (const c of cells) map.set(c[row] + ' ' + c[column], c[value]);
}

// The rows labRows answered ({rows}, and for SLR(1) rows {reasons}, the
// reasons of their cells) held in the model's table, with the SLR(1)
// cells they are told apart from; their kind, from and to.
function addRows(model, lines) {
  const read = readAnalysis(lines);
  const r = read.rows;
  if (read.reasons && model.reasons) {
    Object.assign(model.reasons.action, read.reasons.action);
    Object.assign(model.reasons.goto, read.reasons.goto);
  }
  const table = model.lr[r.table];
  r.states.forEach((s, i) => {
    const k = r.from + i;
    table.states[k] = { kernel: s.kernel, items: s.items, lookaheads: s.lookaheads || null, core: table.states[k].core };
  });
  addCells(table.action, r.action, 'state', 'terminal', 'actionValues');
  addCells(table.goto, r.goto, 'state', 'nonterminal', 'to');
  if (r.slr1) {
    addCells(model.lr.slr1.action, r.slr1.action, 'state', 'terminal', 'actionValues');
    addCells(model.lr.slr1.goto, r.slr1.goto, 'state', 'nonterminal', 'to');
  }
  return { kind: r.table, from: r.from, to: r.from + r.states.length };
}

// Whether the model holds the rows [from, to) of a table (the SLR(1) cells
// they are told apart from come with them).
function holdsRows(table, from, to) {
  for (let k = from; k < to; k++) if (table.states[k].items === null) return false;
  return true;
}

// An action of a table, a value { kind, target } as the JSON carries it:
// as the text writes it ("shift 8", "reduce 2", "accept") and as a table's
// cell does ("s8", "r2", "acc").
function actionText(a) {
  return a.kind === 'shift' || a.kind === 'reduce' ? a.kind + ' ' + a.target : a.kind;
}

function actionShort(a) {
  return a.kind === 'accept' ? 'acc' : a.kind[0] + a.target;
}

// A cell's entries with every state named by its core, the LR(0) state
// whose items it has: "s8" of an LR(1) table names LR(1) state 8's core.
function onCores(table, entries) {
  return entries.map((e) => (e.kind === 'shift' ? { ...e, target: table.states[e.target].core } : e));
}

// Whether a cell of a table differs from the SLR(1) cell of the same
// items: another action, or a state with other items.
function differs(tables, kind, state, symbol, isGoto) {
  const table = tables[kind];
  const slr = tables.slr1;
  if (kind === 'slr1' || !table.states) return false;
  const core = table.states[state].core;
  if (isGoto) {
    const to = table.goto.get(state + ' ' + symbol);
    const was = slr.goto.get(core + ' ' + symbol);
    return (to === undefined ? undefined : table.states[to].core) !== was;
  }
  const now = onCores(table, table.action.get(state + ' ' + symbol) || []).map(actionText);
  const was = (slr.action.get(core + ' ' + symbol) || []).map(actionText);
  return now.join('/') !== was.join('/');
}

// One verdict a class: whether the grammar is in it, and its conflicts; or
// why the lab did not build it.
function verdicts(read) {
  return classes.map(({ kind, name }) => {
    const of = read.analysis[kind];
    const conflicts = of.conflictCount === undefined ? of.conflicts.length : of.conflictCount;
    return { kind, name, conflicts, listed: of.conflicts.length, refused: of.refused || null };
  });
}

// Where the resolved SLR(1) table would reduce for ever, each with the
// moment of its example, where it has one: the shift-reduce parse at the
// state where it stops.
function loopsOf(read, names) {
  return (read.analysis.shiftLoops || []).map((l) => ({
    ...l, moment: l.example === null ? null : { mode: 'shift', step: 'cell-' + l.state + '-' + names.indexOf(l.terminal) },
  }));
}

// All the page shows of an analysis. The SLR(1) cells are the SLR(1)
// table's, which grow as its rows come where the module sends them so.
function modelOf(read, names) {
  const lr = lrTablesOf(read.tables);
  return {
    rules: rulesOf(read.tables), sets: setRows(read), nonterminals: nonterminalsOf(read.tables),
    ll1: cellMap(read.tables.ll1, 'nonterminal', 'terminal', 'productions'),
    action: lr.slr1.action, goto: lr.slr1.goto, lr,
    states: read.tables.states, productions: read.tables.productions,
    verdicts: verdicts(read), conflicts: conflictsOf(read, names), shiftLoops: loopsOf(read, names),
    precedence: precedenceOf(read), warnings: read.analysis.warnings || [],
    leftRecursive: read.analysis.leftRecursive, cyclic: read.analysis.cyclic, dot: read.dot,
    why: read.why || null, reasons: read.reasons || null,
  };
}

// ---- The grammar in the address -----------------------------------------

// The grammar's text, as the address carries it percent-encoded; null when
// it carries none, which means the built-in grammar. One that is not
// percent-encoded UTF-8 is kept as best it reads, each byte that is no
// UTF-8 as \uFFFD, and said to be malformed.
function grammarOfHash(hash) {
  const match = /(?:^#|&)grammar=([^&]*)/.exec(hash);
  if (!match) return { text: null, malformed: false };
  try {
    return { text: decodeURIComponent(match[1]), malformed: false };
  } catch (e) {
    return { text: new TextDecoder('utf-8').decode(traceModel.bytesFromHash('#text=' + match[1])), malformed: true };
  }
}

function grammarFromHash(hash) {
  return grammarOfHash(hash).text;
}

function grammarHashMalformed(hash) {
  return grammarOfHash(hash).malformed;
}

function grammarPart(text) {
  return text === null ? '' : 'grammar=' + encodeURIComponent(text) + '&';
}

// The table the address names for the shift-reduce parse to run on.
function tableFromHash(hash) {
  const match = /(?:^#|&)table=(slr1|lalr1|lr1)(?:&|$)/.exec(hash);
  return match ? match[1] : 'slr1';
}

export {
  classes, lrKinds, readAnalysis, rulesOf, modelOf, addRows, holdsRows, treeRows, differs, onCores, actionText, actionShort, grammarFromHash, grammarHashMalformed, grammarPart,
  tableFromHash,
};

