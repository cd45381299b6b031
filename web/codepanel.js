// The descent's code as a learner reads it: callcheck's own parse and five
// procedures, taken from its source when the page is built, each under its
// grammar rule, with the calls that only tell the watcher folded away
// (leave(procS, X() && Y()) reads return X() && Y()); or, for a learner's
// grammar, the descent the lab derives from it, written the same way. Each
// line carries a marker for what it does (data-marker: proc:S, set:firstS,
// need:R, take), by which an event finds its line; callcheck's lines keep
// their source line (data-source), and the page's test holds both to the
// source.

import * as standing from './standing.js';
import * as stepping from './stepping.js';
import * as treeView from './treeview.js';
import * as wording from './wording.js';

// What a line shows of its source: the template's line is folded into the
// procedure's, and the watcher's calls and names are left out.
const folds = [
  [/^\[\[gnu::noinline\]\] int parserWith<watcher>::parse\(lexer::lexAnalyzer\* source\) \{$/,
    'int parse(lexAnalyzer* source) {'],
  [/^template <descentWatcher watcher> (?:inline )?bool parserWith<watcher>::(\w)\(\) \{$/, 'bool $1() {'],
  [/in<setNamed\("(\w+)"\)>\(\)/g, 'in($1)'],
  [/needs\(proc\w+, lexer::termClose\)/g, 'needs(")")'],
  [/needs\(procParse, lexer::termEnd\)/g, 'needs(end)'],
  [/enter\(proc\w\)/g, 'enter()'],
  [/return leave\(proc\w, (.*)\);$/, 'return $1;'],
];

// null for a line shown as part of the next.
function shown(line) {
  if (/^template <descentWatcher watcher>$/.test(line)) return null;
  return folds.reduce((out, [pattern, replacement]) => out.replace(pattern, replacement), line);
}

// What a line does, for the events that find it.
function markerOf(line) {
  const proc = /parserWith<watcher>::(\w+)\(/.exec(line);
  if (proc) return 'proc:' + proc[1];
  const set = /in<setNamed\("(\w+)"\)>\(\)/.exec(line);
  if (set) return 'set:' + set[1];
  const need = /needs\(proc(\w+),/.exec(line);
  if (need) return 'need:' + (need[1] === 'Parse' ? 'parse' : need[1]);
  return /^\s*next\(\);$/.test(line) ? 'take' : '';
}

let source = [];

function addLine(list, text, marker, sourceLine) {
  const item = document.createElement('li');
  const code = item.appendChild(document.createElement('code'));
  code.textContent = text === null ? sourceLine : text;
  item.hidden = text === null;
  if (sourceLine !== undefined) item.dataset.source = sourceLine;
  if (marker) item.dataset.marker = marker;
  list.appendChild(item);
}

// callcheck's own code, as the built-in grammar's descent.
function showProgram() {
  const list = document.getElementById('descent-source');
  list.textContent = '';
  delete list.dataset.members;
  for (const line of source) addLine(list, shown(line), markerOf(line), line);
}

function setUp() {
  source = JSON.parse(document.getElementById('descent-code').textContent).split('\n');
  showProgram();
}

// An alternative's symbols as the derived descent goes through them: the
// first terminal is taken, its set having tested it; a later one is needed;
// a nonterminal is called.
function alternativeCode(rhs, nonterminals) {
  if (rhs.length === 0) return 'true';
  return rhs.map((x, i) => {
    if (nonterminals.includes(x)) return x + '()';
    const word = /^[A-Za-z]/.test(x) ? x : '"' + x + '"';
    return i === 0 ? 'next()' : 'need(' + word + ')';
  }).join(' && ');
}

// The descent the lab derives from a learner's grammar, written as code: a
// procedure a nonterminal under its rule, an alternative a line that tests
// its selection set, marked as callcheck's lines are.
function showDerived(model) {
  const list = document.getElementById('descent-source');
  list.textContent = '';
  delete list.dataset.members;
  addLine(list, 'int parse() {', 'proc:parse');
  addLine(list, '  return ' + model.nonterminals[0] + '() && need(end) ? 0 : 1;', 'need:parse');
  addLine(list, '}');
  for (const rule of model.rules) {
    addLine(list, '');
    addLine(list, '// ' + rule.symbol + ' → ' + rule.alternatives.map((a) => (a === '' ? 'ε' : a)).join(' | '));
    addLine(list, 'bool ' + rule.symbol + '() {', 'proc:' + rule.symbol);
    for (const p of model.productions.filter((q) => q.number > 0 && q.lhs === rule.symbol)) {
      addLine(list, '  if (in(select(' + p.text + '))) return ' + alternativeCode(p.rhs, model.nonterminals) + ';',
        'set:select(' + p.text + ')');
    }
    addLine(list, '  return false;');
    addLine(list, '}');
  }
}

// The line of the test that chose the alternative an event of the
// procedure at work is in; -1 where none did.
function choosingLine(run, index, items) {
  const c = run.calls[index];
  for (let i = index - 1; i >= 0; i--) {
    const t = run.calls[i];
    if (t.kind === 'test' && t.hit && t.innermost === c.innermost) return lineOf(run, i, items);
  }
  return -1;
}

// The line an event of the descent stands for: a procedure's own line for
// its entry and its return, the test's line, the need's line; a terminal
// taken, the next take after the test that chose it. Where the code has
// no line of its own for a take or a need, the line of that test.
function lineOf(run, index, items = document.getElementById('descent-source').children) {
  const c = run.calls[index];
  const find = (marker) => Array.prototype.findIndex.call(items, (i) => i.dataset.marker === marker);
  if (c.kind === 'enter' || c.kind === 'leave') return find('proc:' + c.proc);
  if (c.kind === 'test') return find('set:' + c.set);
  const own = c.kind === 'need' ? find('need:' + c.proc) : -1;
  if (own >= 0 || c.proc === 'parse') return own;
  const chosen = choosingLine(run, index, items);
  if (c.kind === 'need' || chosen < 0) return chosen;
  for (let k = chosen + 1; k < items.length; k++) {
    const marker = items[k].dataset.marker || '';
    if (marker === 'take') return k;
    if (marker.startsWith('set:') || marker.startsWith('proc:')) break;
  }
  return chosen;
}

// Each set's members beside its test, once the run names them.
function showMembers(run, names) {
  const list = document.getElementById('descent-source');
  if (list.dataset.members || !run.vocabulary) return;
  for (const set of run.vocabulary.sets) {
    const item = list.querySelector('[data-marker="set:' + CSS.escape(set.name) + '"]');
    if (!item) continue;
    const members = item.appendChild(document.createElement('span'));
    members.className = 'members';
    members.textContent = '  ' + wording.setLabel(names, set.members);
  }
  list.dataset.members = 'shown';
}

function render(run, pos, ctx) {
  const list = document.getElementById('descent-source');
  const items = list.children;
  for (const item of list.querySelectorAll('.current, .fails')) item.classList.remove('current', 'fails');
  if (!run || !run.traced) return;
  showMembers(run, ctx.names);
  const c = stepping.eventOn(run, 'descent', pos);
  if (!c) return;
  const line = lineOf(run, pos.descent);
  if (line < 0) return;
  items[line].classList.add('current');
  if (c.fails) items[line].classList.add('fails');
  standing.later(() => treeView.keepMarkedInView({ box: list, list }));
}

export { setUp, render, shown, markerOf, showProgram, showDerived };
