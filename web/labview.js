// The analysis on show: an analysis answered, or its errors; the sets,
// tables and conflicts it fills, the grammar line, who prints each line,
// the pictures laid out after it (each once, lazily, one that would keep
// Graphviz long offered), the table the shift-reduce parse runs on and
// its automaton, and the rows of tables too large to send whole as they
// come. What it asks of the page (to render, to trace again, to close a
// fork, to say it has settled, an address) comes through setUp's hooks.

import * as codePanel from './codepanel.js';
import * as grammarEditor from './grammareditor.js';
import * as labModel from './labmodel.js';
import * as labPanels from './labpanels.js';
import * as pictures from './pictures.js';
import * as quiz from './quiz.js';
import * as whyPanel from './whypanel.js';
import { argumentLimit, runTable, state, tableNumbers } from './pagestate.js';
import { techniques } from './techniques.js';

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// render(), askTrace(bytes), closeFork(), settle() and addressOf(bytes,
// table), the page's.
let hooks = null;

function setUp(pageHooks) {
  hooks = pageHooks;
}

// The grammar line, written from the module's grammar: a rule a symbol,
// each alternative a span the rule in play lights.
function showGrammar(rules) {
  const box = $('grammar');
  box.textContent = '';
  let number = 0;
  for (const rule of rules) {
    const span = box.appendChild(document.createElement('span'));
    span.className = 'rule';
    span.dataset.symbol = rule.symbol;
    span.appendChild(document.createTextNode(rule.symbol + ' → '));
    rule.alternatives.forEach((text, i) => {
      if (i > 0) span.appendChild(document.createTextNode(' | '));
      const alt = span.appendChild(document.createElement('span'));
      alt.className = 'alt';
      alt.textContent = text === '' ? 'ε' : text;
      // The programs' grammar numbers its productions in the order written.
      number += 1;
      alt.dataset.production = rule.numbers ? rule.numbers[i] : number;
      alt.title = 'production ' + alt.dataset.production;
    });
  }
}

// An analysis: its errors, or its sets, tables and pictures, which the runs
// then follow. With errors the last analysis stays on show, marked stale.
function gotAnalysis(data, text, editedAt) {
  if (data.lines === undefined) return gotPictures(data.pictures, text, data.drawingError);
  const read = data.lines ? labModel.readAnalysis(data.lines) : { error: { line: null, message: data.failure } };
  // An analysis that ended in a failure, not in the grammar's errors, is
  // said as it was.
  state.analysisFailed = data.lines ? null : data.failure;
  grammarEditor.showErrors(read.error || null, read.analysis ? read.analysis.warnings : []);
  state.stale = Boolean(read.error);
  $('lab').classList.toggle('stale', state.stale && state.lab !== null);
  document.body.classList.toggle('stale', state.stale && state.lab !== null);
  // For whoever drives the page: whether the analysis on show is of an older grammar.
  $('lab').dataset.stale = state.stale && state.lab !== null ? 'true' : 'false';
  $('grammar-status').textContent = read.error && state.lab
    ? 'The tables and runs below are of the last grammar without errors.' : '';
  if (!read.error) {
    const builtin = grammarEditor.builtinText();
    state.read = { read, pictures: data.pictures, grammar: text === builtin ? null : text, id: data.id };
    if (state.names.length) showAnalysis();
  }
  state.analyses += 1;
  // For whoever drives the page: how many analyses are on show, and how long
  // the last took from the edit to the page.
  document.body.dataset.analyses = state.analyses;
  document.body.dataset.analysisMillis = (performance.now() - editedAt).toFixed(1);
  if (read.error && !state.lab) {
    state.run = null;
    showUnread(text);
    hooks.render();
    hooks.settle();
  }
}

// The pictures of the analysis on show, laid out after it: the tables and
// the runs never wait for Graphviz.
function gotPictures(drawn, text, drawingError) {
  const on = state.grammar === null ? grammarEditor.builtinText() : state.grammar;
  if (on !== text) return;
  $('grammar-status').textContent = drawingError ? 'Graphviz could not lay the pictures out: ' + drawingError : '';
  const dots = (state.lab && state.lab.dot) || {};
  for (const name of ['walk', 'shift', 'lexer']) {
    if (dots[name] && !offered(name)) laidOut[name] = drawn ? drawn[name] || null : null;
  }
  if (state.grammar !== null) {
    showDerivedPictures();
    pictures.indexLexer();
    showTablePicture(true);
  }
  // For whoever drives the page: how many analyses have their pictures.
  document.body.dataset.pictured = state.analyses;
}

// The pictures of a learner's grammar, by the name its graph has in the
// analysis: each laid out by Graphviz once, the SVG kept (null where
// Graphviz could not); one that would keep Graphviz long offered, and laid
// out when asked for; one too large to read said so.
let laidOut = {};
let layingOutNow = new Set();  // the pictures whose layout is under way
const layingOut = 'Being laid out by Graphviz…';

function offered(name) {
  const dots = state.lab && state.lab.dot;
  return Boolean(dots && dots.onRequest && dots.onRequest.includes(name));
}

// A picture in its box: laid out, being laid out, offered or too large;
// what: its name in a sentence; whole: where the page shows it whole.
function showPicture(id, name, title, what, whole) {
  const dots = (state.lab && state.lab.dot) || {};
  const arcs = dots.arcs ? dots.arcs[name] : undefined;
  if (laidOut[name] !== undefined) return pictures.replace(id, laidOut[name], title);
  if (!dots[name]) {
    return pictures.replace(id, null, title, arcs === undefined ? undefined
      : what + ' has ' + arcs + ' arcs, more than the page lays out; ' + whole + '.');
  }
  if (!offered(name) || layingOutNow.has(name)) return pictures.replace(id, null, title, layingOut);
  const lab = state.lab;
  pictures.offer(id, title, what + ' has ' + arcs + ' arcs: Graphviz may take a minute to lay it out.', () => {
    layingOutNow.add(name);
    pictures.replace(id, null, title, layingOut);
    grammarEditor.draw(dots[name], (svg) => {
      if (state.lab !== lab) return;
      laidOut[name] = svg;
      showDerivedPictures();
      showTablePicture(true);
    });
  });
}

function showDerivedPictures() {
  showPicture('syntax-graph', 'walk', 'The syntax graph derived from the grammar', 'The syntax graph',
    'the grammar above shows it whole');
  showPicture('lexer-automaton', 'lexer', 'The lexer derived from the grammar\'s terminals', 'The lexer',
    'the grammar\'s terminals show it whole');
  pictures.indexLexer();
}

// A grammar with errors and none read before it: the grammar line shows it
// as typed, and the headings name the techniques it would derive, not the
// programs, which never see it.
function showUnread(text) {
  const box = $('grammar');
  box.textContent = '';
  const typed = box.appendChild(document.createElement('span'));
  typed.className = 'typed';
  typed.textContent = text;
  for (const { panel, derived, printer, who } of techniques) {
    $(panel).querySelector('h2 .who').textContent = who || '(derived from the grammar)';
    $(panel + '-printer').textContent = printer || 'derived ' + derived + ' prints';
  }
  if (!codeWho) codeWho = $('code-who').textContent;
  $('code-who').textContent = '(derived from the grammar once it reads)';
  document.body.dataset.grammar = 'unread';
}

// The analysis on show, and the runs of its grammar; the grammar the run on
// show is of.
let codeWho = null;
let ranGrammar = null;

// ---- The table the shift-reduce parse runs on -----------------------------

// The automata of the tables, by the names of their graphs; laid out as
// they are first shown, the SLR(1) one with the other pictures.
const tableGraphs = Object.fromEntries(labModel.lrKinds.map((c) => [c.kind, c.graph]));

// On a learner's grammar the parse runs on the table chosen, which names
// the picture and the items shown; shiftcheck keeps its SLR(1) table.
function tableChoice(derived) {
  const choice = $('shift-table');
  choice.disabled = !derived;
  const lr1 = state.lab && state.lab.lr.lr1;
  choice.querySelector('option[value="lr1"]').disabled = Boolean(lr1 && !lr1.states);
  choice.value = runTable();
  $('shift-table-note').textContent = !derived ? '(shiftcheck runs on its SLR(1) table)'
    : lr1 && !lr1.states ? '(no LR(1) table: ' + lr1.refused + ')' : '';
  showTablePicture();
}

const tableTitles = Object.fromEntries(labModel.lrKinds.map((c) => [c.kind, c.name]));

// drawnNow: the picture has just been laid out, and the marks of the
// position on show go on it.
function showTablePicture(drawnNow = false) {
  if (state.grammar === null || !state.lab) return;
  const kind = runTable();
  const name = tableGraphs[kind];
  const title = 'The grammar\'s ' + tableTitles[kind] + ' automaton';
  const lr = state.lab.lr[kind];
  const dots = state.lab.dot || {};
  // The module leaves out an automaton of too many states to read.
  if (laidOut[name] === undefined && (!dots[name] || !lr.states) && !(dots.arcs && name in dots.arcs)) {
    pictures.replace('shift-automaton', null, title, lr.states ? 'The ' + tableTitles[kind] + ' automaton has ' +
      lr.states.length + ' states, more than the page lays out; its table shows them all.' : undefined);
    return;
  }
  // The SLR(1) automaton comes with the other pictures; the others are
  // laid out once asked for.
  if (laidOut[name] === undefined && kind !== 'slr1' && dots[name] && !offered(name) && !layingOutNow.has(name)) {
    const lab = state.lab;
    layingOutNow.add(name);
    grammarEditor.draw(dots[name], (svg) => {
      if (state.lab !== lab) return;
      laidOut[name] = svg;
      if (runTable() === kind) showTablePicture(true);
    });
  }
  showPicture('shift-automaton', name, title, 'The ' + tableTitles[kind] + ' automaton', 'its table shows it whole');
  if (drawnNow && laidOut[name]) hooks.render();
}

function useTable(kind) {
  state.table = kind;
  $('shift-table').value = runTable();
  hooks.closeFork();
  showTablePicture();
}
function showAnalysis() {
  const { read, grammar, id } = state.read;
  // The grammar's own terminals name the columns, the sets and the lexemes.
  if (read.analysis.terminals) state.names = read.analysis.terminals;
  state.lab = labModel.modelOf(read, state.names);
  labPanels.show(state.lab, state.names, conflictAddress, rowHooks(state.lab, id));
  whyPanel.attach(state.lab);
  quiz.apply(state.lab);
  showGrammar(state.lab.rules);
  const derived = grammar !== null;
  state.grammar = grammar;
  nameWhoRuns(derived);
  // The pictures come after the analysis, once Graphviz has laid them out.
  laidOut = {};
  layingOutNow = new Set();
  showPicturesOf(derived);
  tableChoice(derived);
  document.body.dataset.grammar = derived ? 'edited' : 'built-in';
  const retrace = state.awaitingGrammar || grammar !== ranGrammar;
  ranGrammar = grammar;
  state.awaitingGrammar = false;
  state.read = null;
  if (retrace && state.bits && state.bytes.length <= argumentLimit) hooks.askTrace(state.bytes);
  else hooks.render();
}

// Who prints each technique's line, writes the code and reads the text:
// the programs on the built-in grammar, the lab's derived techniques on a
// learner's. No program parses by the LL(1) table: on the built-in
// grammar too, the lab derives it.
function nameWhoRuns(derived) {
  for (const { panel, program, derived: technique, printer, who } of techniques) {
    const own = derived || program === null;
    $(panel).querySelector('h2 .who').textContent = who || (own ? '(derived from the ' + (derived ? '' : 'built-in ') +
      'grammar)' : '(' + program + ')');
    $(panel + '-printer').textContent = printer || (own ? 'derived ' + technique : program) + ' prints';
  }
  if (!codeWho) codeWho = $('code-who').textContent;
  $('code-who').textContent = derived ? '(derived from the grammar: a procedure a nonterminal, an alternative a' +
    ' line that tests its selection set; the line at work lit)' : codeWho;
  $('lexer').querySelector('h2 .who').textContent = derived ? '(derived from the grammar\'s terminals)' : '(all three)';
}

// The derived pictures and code on a learner's grammar; the programs' own
// on the built-in one.
function showPicturesOf(derived) {
  if (derived) {
    showDerivedPictures();
    codePanel.showDerived(state.lab);
  } else {
    pictures.restore('syntax-graph');
    pictures.restore('shift-automaton');
    pictures.restore('lexer-automaton');
    codePanel.showProgram();
  }
  pictures.indexLexer();
}

// The rows of the model's tables that the module sends as the page shows
// them, asked of the worker that keeps its analysis; the marks of the step
// on show put on them once they come.
function rowHooks(model, analysis) {
  return {
    asked: (kind, from, count, then) => grammarEditor.rows(analysis, tableNumbers[kind], from, count, (line) => {
      if (line === null || state.lab !== model) return then(false);
      labModel.addRows(model, line);
      return then(true);
    }),
    built: () => hooks.render(),
    rowsBuilt: (body, kind) => {
      if (kind === 'slr1') quiz.blankRows(body);
    },
  };
}

// The address of a conflict's example, opened where the technique meets
// it; a counterexample's names the table and the action to take there.
function conflictAddress(c) {
  const m = c.moment;
  return hooks.addressOf(encoder.encode(c.example), m.table || state.table) + '&mode=' + m.mode + '&step=' + m.step +
    (m.take === undefined ? '' : '&take=' + m.take) + (m.at === undefined ? '' : '&at=' + m.at);
}

export { setUp, gotAnalysis, showAnalysis, showGrammar, useTable };
