// The grammar's analysis beside the steps it explains: its sets, the LL(1)
// table by the descent and by the LL(1) parse, the SLR(1), LALR(1) and
// LR(1) ACTION and GOTO tables side by side, the cells where one differs
// from SLR(1)'s outlined, and the items of the state at work by the
// shift-reduce parse; one line of the parser classes' verdicts; and the
// conflicts, each with a link that opens its example where the technique
// meets it, and the sentences that need each way out of it, with their
// trees and links that open each with its way taken. The tables are made
// once an analysis; a step moves the marks on them: the cell the descent
// chooses by, the cell the shift-reduce parse acts by in the table it runs
// on.

import * as labModel from './labmodel.js';
import * as standing from './standing.js';
import * as stepping from './stepping.js';
import * as traceModel from './model.js';
import * as wording from './wording.js';

const $ = (id) => document.getElementById(id);

function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

function headRow(table, cells) {
  const row = table.createTHead().insertRow();
  for (const text of cells) row.appendChild(element('th', text));
}

// The cells by their row and column, to mark them as the steps go.
let cells = { ll1: new Map(), ll1Parse: new Map(), slr1: new Map(), lalr1: new Map(), lr1: new Map() };
let marked = [];

// An LR table's rows are built a chunk at a time, as they come into view or
// as a step needs them: a table of thousands of states would keep the page
// for seconds, and the rows of one too large for the module to send whole
// are asked of it then. asked(kind, from, count, then) asks for rows the
// model lacks, then(held) once they come or cannot; built() is told when a
// chunk that was asked for is built, to mark it as the step on show needs;
// rowsBuilt(body, kind) of every chunk built, for an exercise to blank.
const chunkRows = 64;
let chunks = {};
let watcher = null;
let hooks = { asked: (kind, from, count, then) => then(false), built: () => {}, rowsBuilt: () => {} };

function setsTable(model) {
  const table = $('sets');
  table.textContent = '';
  headRow(table, ['nonterminal', 'nullable', 'FIRST', 'FOLLOW', 'also']);
  const body = table.createTBody();
  for (const r of model.sets) {
    const row = body.insertRow();
    row.dataset.nonterminal = r.nonterminal;
    row.dataset.flags = r.flags.join(' ');
    // Left recursion the start reaches stops the top-down runs, whether or
    // not the nonterminal derives a text.
    row.classList.toggle('left-recursive', r.flags.includes('left-recursive') && !r.flags.includes('unreachable'));
    row.appendChild(element('td', r.nonterminal));
    const nullable = row.appendChild(element('td', r.nullable ? 'yes' : 'no', 'why-able'));
    Object.assign(nullable.dataset, { set: 'nullable', nonterminal: r.nonterminal });
    nullable.tabIndex = 0;
    for (const [set, members] of [['first', r.first], ['follow', r.follow]]) {
      const td = row.appendChild(element('td'));
      td.dataset.set = set;
      members.forEach((t, i) => {
        if (i > 0) td.appendChild(document.createTextNode(' '));
        const member = td.appendChild(element('span', t, 'member why-able'));
        Object.assign(member.dataset, { set, nonterminal: r.nonterminal, terminal: t });
        member.tabIndex = 0;
      });
    }
    row.appendChild(element('td', r.flags.join(', ')));
  }
}

// The productions numbered as the tables and the lines name them.
function productionsList(model) {
  const list = $('productions');
  list.textContent = '';
  for (const p of model.productions) {
    const item = list.appendChild(element('li', p.text.replace(' -> ', ' → ').replace(/ empty$/, ' ε')));
    item.value = p.number;
    item.dataset.production = p.number;
  }
}

// The cells the declared precedences settled, each with why.
function precedenceList(model) {
  const list = $('precedence');
  list.textContent = '';
  for (const p of model.precedence) {
    const item = list.appendChild(element('li'));
    Object.assign(item.dataset, { kind: p.class, state: p.state, terminal: p.terminal, chosen: p.chosen });
    item.appendChild(element('span', p.className + ', state ' + p.state + ' on ' + p.terminal + ': ' + p.chosen,
      'where'));
    item.appendChild(document.createTextNode(' (' + p.why + ')'));
  }
  $('precedence-box').hidden = model.precedence.length === 0;
}

// A cell with its row's and column's names, and "conflict" where it holds
// more than one entry.
function addCell(row, entries, data) {
  const td = row.appendChild(element('td', entries.join(entries.length > 1 ? '/' : '')));
  Object.assign(td.dataset, data);
  if (entries.length > 1) td.classList.add('conflict');
  if (entries.length > 0) {
    td.classList.add('why-able');
    td.tabIndex = 0;
  }
  return td;
}

// The LL(1) table by the descent, and again by the LL(1) parse, which
// steps by it.
function ll1Table(model, names, id, map) {
  const table = $(id);
  table.textContent = '';
  headRow(table, ['', ...names]);
  const body = table.createTBody();
  for (const n of model.nonterminals) {
    const row = body.insertRow();
    row.appendChild(element('th', n));
    for (const t of names) {
      const entries = (model.ll1.get(n + ' ' + t) || []).map(String);
      map.set(n + ' ' + t, addCell(row, entries, { nonterminal: n, terminal: t }));
    }
  }
}

// An LR table: a row a state (an LR(1) state's number with its LR(0)
// state's), its ACTION cells and its GOTO cells; each cell that is not as
// the SLR(1) cell of the same items outlined.
function lrTable(model, names, kind, id) {
  const table = $(id);
  table.textContent = '';
  const lr = model.lr[kind];
  cells[kind] = new Map();
  chunks[kind] = [];
  if (!lr.states) {
    table.createCaption().textContent = 'not made: ' + lr.refused;
    return;
  }
  headRow(table, ['state', ...names, ...model.nonterminals]);
  for (let from = 0; from < lr.states.length; from += chunkRows) {
    const chunk = { body: table.createTBody(), from, to: Math.min(from + chunkRows, lr.states.length), built: false };
    chunks[kind].push(chunk);
    const holder = chunk.body.insertRow();
    holder.className = 'rows-pending';
    const td = holder.appendChild(element('td', 'states ' + from + '–' + (chunk.to - 1)));
    td.colSpan = 1 + names.length + model.nonterminals.length;
    td.style.height = (chunk.to - from) * 1.6 + 'em';
    chunk.body.dataset.kind = kind;
    chunk.body.dataset.from = from;
    // The first rows at once; the others as they come into view.
    if (from === 0) buildChunk(model, names, kind, chunk);
    else watcher.observe(chunk.body);
  }
}

// A chunk of rows built where the model holds them, else asked for; false
// until it is built.
function buildChunk(model, names, kind, chunk) {
  if (chunk.built) return true;
  const lr = model.lr[kind];
  if (!labModel.holdsRows(lr, chunk.from, chunk.to)) {
    if (!chunk.asking) {
      chunk.asking = true;
      hooks.asked(kind, chunk.from, chunk.to - chunk.from, (held) => {
        chunk.asking = false;
        if (held && buildChunk(model, names, kind, chunk)) hooks.built();
        else if (!held) chunk.body.rows[0].cells[0].textContent = 'states ' + chunk.from + '–' + (chunk.to - 1) +
          ': not loaded, since the grammar changed';
      });
    }
    return false;
  }
  chunk.built = true;
  if (watcher) watcher.unobserve(chunk.body);
  chunk.body.textContent = '';
  lrRows(model, names, kind, chunk);
  hooks.rowsBuilt(chunk.body, kind);
  return true;
}

// The chunk that holds a state's row built (or asked for) where a step needs it.
function rowNeeded(model, names, kind, state) {
  const chunk = chunks[kind] && chunks[kind][Math.floor(state / chunkRows)];
  return chunk ? buildChunk(model, names, kind, chunk) : false;
}

function lrRows(model, names, kind, chunk) {
  const lr = model.lr[kind];
  const body = chunk.body;
  for (let k = chunk.from; k < chunk.to; k++) {
    const s = lr.states[k];
    const row = body.insertRow();
    row.appendChild(element('th', kind === 'lr1' ? k + ' (' + s.core + ')' : String(k)));
    for (const t of names) {
      const entries = (lr.action.get(k + ' ' + t) || []).map(labModel.actionShort);
      const td = addCell(row, entries, { state: k, symbol: t });
      td.classList.toggle('differs', labModel.differs(model.lr, kind, k, t, false));
      cells[kind].set(k + ' ' + t, td);
    }
    for (const n of model.nonterminals) {
      const to = lr.goto.get(k + ' ' + n);
      const td = addCell(row, to === undefined ? [] : [String(to)], { state: k, symbol: n });
      td.classList.add('goto');
      td.classList.toggle('differs', labModel.differs(model.lr, kind, k, n, true));
      cells[kind].set(k + ' ' + n, td);
    }
  }
}

function classesLine(model) {
  const line = $('classes');
  line.textContent = '';
  for (const v of model.verdicts) {
    const verdict = v.refused ? 'too large' : v.conflicts === 0 ? 'yes'
      : 'no, ' + v.conflicts + ' conflict' + (v.conflicts === 1 ? '' : 's');
    const span = line.appendChild(element('span', v.name + ': ' + verdict, 'class-verdict'));
    span.dataset.class = v.kind;
    span.dataset.conflicts = v.conflicts;
    if (v.refused) span.title = v.refused;
    span.classList.add(v.refused ? 'unknown' : v.conflicts === 0 ? 'yes' : 'no');
  }
}

// Where the shift-reduce parse would reduce for ever, each with its example
// as a link that opens it there.
function loopsList(model, addressOf) {
  const list = $('shift-loops');
  list.textContent = '';
  for (const l of model.shiftLoops) {
    const item = list.appendChild(element('li'));
    Object.assign(item.dataset, { state: l.state, terminal: l.terminal });
    item.appendChild(element('span', 'The shift-reduce parse ' + l.why, 'where'));
    item.appendChild(document.createTextNode('; example '));
    if (l.example === null) {
      item.appendChild(element('span', 'none: no text found leads the parse there', 'none'));
      continue;
    }
    const link = item.appendChild(element('a', l.example === '' ? '(the empty text)' : l.example, 'example'));
    link.href = addressOf({ example: l.example, moment: l.moment });
    link.dataset.text = l.example;
    link.title = 'Open "' + l.example + '" where the shift-reduce parse begins to reduce for ever';
  }
  list.hidden = model.shiftLoops.length === 0;
}

// A way's sentence: what it needs, the sentence as a link that opens it
// where it meets the conflict with the way taken, and its tree beside it.
function counterexampleBox(c, way, i, addressOf) {
  const box = element('div', undefined, 'counterexample');
  box.dataset.index = i;
  const head = box.appendChild(element('p', undefined, 'needs'));
  head.appendChild(element('span', way.choice, 'way'));
  // Whether none needs it or none was found within the bound, the why
  // under the boxes says.
  if (way.text === null) {
    head.appendChild(document.createTextNode(': no sentence'));
    return box;
  }
  box.dataset.text = way.text;
  head.appendChild(document.createTextNode(' needs '));
  const link = head.appendChild(element('a', way.text === '' ? '(the empty text)' : way.text, 'sentence'));
  link.href = addressOf({ example: way.text, moment: way.moment });
  link.title = 'Open "' + way.text + '" where it meets the conflict, ' +
    (c.kind === 'll1' ? 'in the LL(1) parse' : 'with ' + way.choice + ' taken there');
  box.appendChild(outline(labModel.treeRows(way.tree, way.text)));
  return box;
}

// A small tree that never changes as rows of its own, no list: the
// conflicts are a list, and its items are the conflicts alone.
function outline(rows) {
  const tree = element('div', undefined, 'tree small');
  for (const r of rows) {
    const row = tree.appendChild(element('div', undefined, 'row'));
    row.style.setProperty('--depth', String(r.depth));
    row.appendChild(element('span', r.how === 'term' ? '"' + r.label + '"' : r.label, r.how));
  }
  return tree;
}

// The sentences of a conflict, folded away until asked for: one a way out
// of its cell, side by side, then why.
function counterexamplesOf(c, item, addressOf) {
  const x = c.counterexample;
  if (x.ambiguous) item.dataset.ambiguous = 'true';
  const folded = item.appendChild(element('details', undefined, 'sentences'));
  const found = x.ways.filter((w) => w.text !== null).length;
  folded.appendChild(element('summary', x.ambiguous ? 'ambiguous: one sentence, parsed both ways'
    : found === x.ways.length ? 'a sentence for each way' : found + ' of ' + x.ways.length + ' ways with a sentence'));
  const ways = folded.appendChild(element('div', undefined, 'ways'));
  x.ways.forEach((way, i) => ways.appendChild(counterexampleBox(c, way, i, addressOf)));
  folded.appendChild(element('p', x.why, 'why-text'));
}

// "SLR(1), state 8 on *: shift 5 or reduce 2", and its example as a link.
function conflictItem(c, addressOf) {
  const item = element('li');
  Object.assign(item.dataset, { kind: c.kind, state: c.state, terminal: c.terminal });
  if (c.nonterminal !== null) item.dataset.nonterminal = c.nonterminal;
  if (c.moment) item.dataset.meets = c.moment.step;
  if (c.moment && c.moment.table) item.dataset.table = c.moment.table;
  const where = c.kind === 'll1' ? c.state + ' on ' + c.terminal
    : 'state ' + c.state + (c.terminal ? ' on ' + c.terminal : '');
  const name = labModel.classes.find((k) => k.kind === c.kind).name;
  item.appendChild(element('span', name + ', ' + where + (c.choices.length ? ': ' + c.choices.join(' or ') : ''),
    'where'));
  item.appendChild(document.createTextNode('; example '));
  if (c.example === null) {
    item.appendChild(element('span', 'none (' + (c.noExample || 'no text found gets there') + ')', 'none'));
    if (c.counterexample) counterexamplesOf(c, item, addressOf);
    return item;
  }
  const link = item.appendChild(element('a', c.example === '' ? '(the empty text)' : c.example, 'example'));
  link.href = addressOf(c);
  link.dataset.text = c.example;
  const who = c.mode === 'descent' ? 'descent' : 'shift-reduce parse';
  link.title = c.met ? 'Open "' + c.example + '" where the ' + who + ' meets this conflict'
    : 'Open "' + c.example + '": the ' + who + ' here, which takes each conflict\'s first choice, does not get there on it';
  if (!c.met) {
    item.dataset.met = 'false';
    item.appendChild(element('span', ' (not met by the run here, which takes the first choice of an earlier conflict)',
      'unmet'));
  }
  if (c.counterexample) counterexamplesOf(c, item, addressOf);
  return item;
}

function conflictsList(model, addressOf) {
  const list = $('conflicts');
  list.textContent = '';
  for (const c of model.conflicts) list.appendChild(conflictItem(c, addressOf));
  // Room for numbers of more than three digits, which the markers would cut.
  const digits = String(model.conflicts.length).length;
  list.style.paddingLeft = digits > 3 ? digits * 0.6 + 0.8 + 'em' : '';
  // A grammar of more conflicts than the page holds has those the lab
  // explains listed; the text form lists them all.
  for (const v of model.verdicts) {
    if (v.conflicts <= v.listed) continue;
    const more = list.appendChild(element('li', v.name + ': ' + (v.conflicts - v.listed) + ' more ' +
      (v.kind === 'lr0' ? 'states' : 'cells') + ' in conflict, past the first ' + v.listed +
      ' the lab explains; exprlab --tables lists them all', 'conflicts-more'));
    more.dataset.kind = v.kind;
  }
  $('conflicts-none').hidden = model.conflicts.length > 0;
}

// Everything of an analysis that does not move with the steps; addressOf
// gives the address of a conflict's example; rowHooks, {asked, built} as
// above, where the tables' rows may come later.
function show(model, names, addressOf, rowHooks) {
  cells = { ll1: new Map(), ll1Parse: new Map(), slr1: new Map(), lalr1: new Map(), lr1: new Map() };
  marked = [];
  chunks = {};
  if (rowHooks) hooks = rowHooks;
  if (watcher) watcher.disconnect();
  watcher = new IntersectionObserver((entries) => {
    for (const e of entries) {
      if (!e.isIntersecting) continue;
      const { kind, from } = e.target.dataset;
      buildChunk(model, names, kind, chunks[kind][Number(from) / chunkRows]);
    }
  }, { rootMargin: '400px' });
  setsTable(model);
  productionsList(model);
  precedenceList(model);
  ll1Table(model, names, 'll1-table', cells.ll1);
  ll1Table(model, names, 'll1-parse-table', cells.ll1Parse);
  lrTable(model, names, 'slr1', 'slr-table');
  lrTable(model, names, 'lalr1', 'lalr-table');
  lrTable(model, names, 'lr1', 'lr1-table');
  classesLine(model);
  loopsList(model, addressOf);
  conflictsList(model, addressOf);
}

function mark(element_, className) {
  if (!element_) return;
  element_.classList.add(className);
  marked.push([element_, className]);
}

// The items of a state of the table the parse runs on, the dot shown as a
// dot in the middle, and each item's lookaheads where the table has them.
// Where the module sends the rows as they are needed, they come shortly.
function showItems(model, kind, state, names) {
  const list = $('items');
  list.textContent = '';
  $('items-state').textContent = state === null ? '' : String(state);
  const table = model.lr[kind] && model.lr[kind].states ? model.lr[kind] : model.lr.slr1;
  const s = state === null ? null : table.states[state];
  if (s && s.items === null) rowNeeded(model, names, table.kind, state);
  list.parentElement.hidden = !s || s.items === null;
  if (!s || s.items === null) return;
  s.items.forEach((text, i) => {
    const item = list.appendChild(element('li'));
    item.classList.toggle('kernel', i < s.kernel);
    text.split(' ').forEach((word, k) => {
      if (k > 0) item.appendChild(document.createTextNode(' '));
      if (word === '.') item.appendChild(element('span', '·', 'dot'));
      else item.appendChild(document.createTextNode(word));
    });
    if (s.lookaheads) item.appendChild(element('span', '  { ' + s.lookaheads[i].join(' ') + ' }', 'ahead'));
  });
}

// The marks of a position: the LL(1) cell the descent chooses by, as it
// enters a procedure and tests its sets, and the one the LL(1) parse
// expands by (or finds empty); the ACTION cell the shift-reduce
// parse acts by and, after a reduction, the GOTO cell it goes by; the
// items of its state; and the conflict a link opened.
function render(model, run, pos, ctx) {
  for (const [e, className] of marked) e.classList.remove(className);
  marked = [];
  if (!model) return;
  const traced = run && run.traced;
  const c = traced ? stepping.eventOn(run, 'descent', pos) : null;
  if (c && (c.kind === 'enter' || c.kind === 'test') && c.proc !== 'parse') {
    const at = run.handed[c.at];
    if (at) mark(cells.ll1.get(c.proc + ' ' + wording.termName(ctx.names, at.terminal)), 'current');
  }
  const e = traced ? stepping.eventOn(run, 'll1', pos) : null;
  const top = e ? e.stack.split(' ').pop() : '';
  if (e && model.nonterminals.includes(top)) {
    mark(cells.ll1Parse.get(top + ' ' + wording.termName(ctx.names, e.term)), e.fails ? 'fails' : 'current');
  }
  const a = traced ? stepping.eventOn(run, 'shift', pos) : null;
  const actingKind = cells[ctx.table] ? ctx.table : 'slr1';
  const acting = cells[actingKind];
  if (a) {
    rowNeeded(model, ctx.names, actingKind, a.state);
    if (a.action === 'reduce') rowNeeded(model, ctx.names, actingKind, a.exposed);
    mark(acting.get(a.state + ' ' + wording.termName(ctx.names, a.term)), 'current');
    if (a.action === 'reduce') mark(acting.get(a.exposed + ' ' + traceModel.productionParts(a.production)[0]), 'next');
  }
  for (const box of document.querySelectorAll('.lr-table')) box.classList.toggle('in-use', box.dataset.table === ctx.table);
  showItems(model, ctx.table, a ? a.state : 0, ctx.names);
  // The conflicts whose example is on show, opened where they meet.
  for (const item of $('conflicts').children) {
    const link = item.querySelector('a');
    const onTable = !item.dataset.table || item.dataset.table === ctx.table;
    if (ctx.meets && item.dataset.meets === ctx.meets && onTable && link && link.dataset.text === ctx.text) {
      mark(item, 'current');
    }
  }
  for (const table of ['ll1-table', 'll1-parse-table', 'slr-table', 'lalr-table', 'lr1-table']) {
    standing.later(() => {
      const cell = $(table).querySelector('td.current, td.fails');
      if (cell) keepInBox(cell, $(table).parentElement);
    });
  }
}

// A table larger than its box scrolls itself, never the page, to the cell.
function keepInBox(cell, box) {
  const b = box.getBoundingClientRect();
  const c = cell.getBoundingClientRect();
  if (c.left < b.left || c.right > b.right) box.scrollLeft += c.left - b.left - b.width / 2;
  if (c.top < b.top || c.bottom > b.bottom) box.scrollTop += c.top - b.top - b.height / 2;
}

export { show, render };
