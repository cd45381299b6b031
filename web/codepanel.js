// The descent's code as a learner reads it: callcheck's own parse and five
// procedures, taken from its source when the page is built, each under its
// grammar rule, with the calls that only tell the watcher folded away
// (leave(procS, X() && Y()) reads return X() && Y()). Each line keeps its
// source line (data-source) and carries a marker for what it does
// (data-marker: proc:S, set:firstS, need:R, take), by which an event finds
// its line; the page's test holds both to the source.
'use strict';

const codePanel = (() => {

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

function setUp() {
  source = JSON.parse(document.getElementById('descent-code').textContent).split('\n');
  const list = document.getElementById('descent-source');
  for (const line of source) {
    const item = document.createElement('li');
    const code = item.appendChild(document.createElement('code'));
    const text = shown(line);
    code.textContent = text === null ? line : text;
    item.hidden = text === null;
    item.dataset.source = line;
    const marker = markerOf(line);
    if (marker) item.dataset.marker = marker;
    list.appendChild(item);
  }
}

// The line an event of the descent stands for: a procedure's own line for
// its entry and its return, the test's line, the need's line; a terminal
// taken, the next take after the test that chose it.
function lineOf(run, index) {
  const c = run.calls[index];
  const items = document.getElementById('descent-source').children;
  const find = (marker) => Array.prototype.findIndex.call(items, (i) => i.dataset.marker === marker);
  if (c.kind === 'enter' || c.kind === 'leave') return find('proc:' + c.proc);
  if (c.kind === 'test') return find('set:' + c.set);
  if (c.kind === 'need') return find('need:' + c.proc);
  for (let i = index - 1; i >= 0; i--) {
    const t = run.calls[i];
    if (t.kind === 'test' && t.hit) {
      const from = lineOf(run, i);
      for (let k = from + 1; k < items.length; k++) if (items[k].dataset.marker === 'take') return k;
      return -1;
    }
  }
  return -1;
}

// Each set's members beside its test, once the run names them.
function showMembers(run, names) {
  const list = document.getElementById('descent-source');
  if (list.dataset.members || !run.vocabulary) return;
  for (const set of run.vocabulary.sets) {
    const item = list.querySelector('[data-marker="set:' + set.name + '"]');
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

return { setUp, render, shown, markerOf };

})();
