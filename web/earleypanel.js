// Earley's panel: the chart stepped an item at a time, the set at work
// with the item just added and the items it came from and by, lit; the
// grammar's rule of that item lit by grammarpanel.js; below, the text's
// trees with the node where the first two part, the first tree's leftmost
// and rightmost derivations, and the CYK table over the grammar's Chomsky
// normal form, beside that grammar. Only the sets follow a step; the rest
// is made once a run.

import * as earleyModel from './earleymodel.js';
import * as standing from './standing.js';
import * as traceModel from './model.js';

// A set of thousands of items shows those around the one at work.
const shownItems = 200;

let madeFor = null;

function element(tag, text, classes) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (classes) e.className = classes;
  return e;
}

// The lexemes' own texts, as the trees spell their leaves.
function wordsOf(run) {
  return run.handed.slice(1).filter((l) => l.terminal > 0).map((l) => traceModel.shownText(l.text));
}

function lexemeCount(run) {
  return run.handed.filter((l) => l && l.terminal > 0).length;
}

function setHeading(run, s, n) {
  const word = (k) => {
    const l = run.handed[k + 1];
    return l ? '"' + traceModel.shownText(l.text) + '"' : '';
  };
  const after = s > 0 ? 'after ' + word(s - 1) : '';
  const before = s < n ? 'before ' + word(s) : s > 0 ? 'at the end' : 'the text empty';
  return 'set ' + s + ', ' + [after, before].filter(Boolean).join(', ');
}

function itemElement(earley, item, marks) {
  const li = element('li', undefined, 'earley-item' + (marks[item.index] ? ' ' + marks[item.index] : ''));
  li.dataset.production = item.production;
  li.dataset.dot = item.dot;
  li.dataset.origin = item.origin;
  li.dataset.how = item.how;
  li.dataset.at = item.set + ':' + item.index;
  li.appendChild(element('span', item.set + ':' + item.index, 'place'));
  li.appendChild(element('span', earleyModel.itemText(earley.productions, item), 'item'));
  li.appendChild(element('span', earleyModel.howText(item), 'how'));
  return li;
}

// One set, its items up to `upTo` (all of them for a set done), the marks
// by place.
function setElement(run, earley, s, upTo, marks, role) {
  const box = element('div', undefined, 'earley-set ' + role);
  box.dataset.set = s;
  box.appendChild(element('h4', setHeading(run, s, lexemeCount(run))));
  const list = box.appendChild(element('ol'));
  const items = earley.sets[s];
  const last = Math.min(upTo, items.length - 1);
  const from = Math.max(0, last - shownItems + 1);
  if (from > 0) standing.addItem(list, '… ' + from + ' items before', 'more');
  for (let k = from; k <= last; k++) list.appendChild(itemElement(earley, { ...items[k], set: s, index: k }, marks));
  if (items.length === 0) standing.addItem(list, '(empty: no item takes the lexeme before it)', 'more');
  return box;
}

function renderSets(run, e) {
  const box = document.getElementById('earley-sets');
  box.textContent = '';
  if (!e) return;
  const earley = earleyModel.generalOf(run).earley;
  const marks = { [e.index]: 'current' };
  const other = {};
  for (const [at, mark] of [[e.from, 'from'], [e.by, 'by']]) {
    if (!at) continue;
    if (at[0] === e.set) marks[at[1]] = mark;
    else other[at[0]] = { ...(other[at[0]] || {}), [at[1]]: mark };
  }
  for (const s of Object.keys(other).map(Number).sort((x, y) => x - y)) {
    box.appendChild(setElement(run, earley, s, Infinity, other[s], 'source'));
  }
  box.appendChild(setElement(run, earley, e.set, e.index, marks, 'at-work'));
  // The set's own list scrolls to the item added; the page stays where it is.
  standing.later(() => {
    const current = box.querySelector('.earley-item.current');
    if (!current) return;
    const list = current.parentElement;
    const top = current.offsetTop - list.offsetTop;
    if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = top - list.clientHeight / 2;
    }
  });
}

function renderTrees(run, earley) {
  const box = document.getElementById('trees');
  box.textContent = '';
  const words = wordsOf(run);
  const parting = earley.ambiguity ? earley.ambiguity.node : -1;
  earley.trees.shown.forEach((tree, i) => {
    const view = box.appendChild(element('div', undefined, 'tree small'));
    view.dataset.index = i;
    view.appendChild(element('h4', 'tree ' + (i + 1)));
    for (const r of earleyModel.treeRows(tree, words, i < 2 ? parting : -1)) {
      const row = view.appendChild(element('div', undefined, 'row'));
      row.style.setProperty('--depth', String(r.depth));
      const label = row.appendChild(element('span', r.label, r.how));
      if (r.ambiguous) {
        row.dataset.ambiguous = 'true';
        label.title = 'where trees 1 and 2 part';
      }
    }
  });
  const count = document.getElementById('earley-count');
  count.textContent = !earley.sentence ? '' : earleyModel.countText(earley.trees) +
    (earley.trees.shown.length < (typeof earley.trees.count === 'number' ? earley.trees.count : Infinity)
      ? ', the first ' + earley.trees.shown.length + ' shown' : '') +
    (earley.ambiguity ? '; ' + earleyModel.partingText(earley.ambiguity, earley.productions, words) : '');
}

function renderDerivations(earley) {
  for (const kind of ['leftmost', 'rightmost']) {
    const list = document.querySelector('#derivation[data-kind="' + kind + '"]');
    list.textContent = '';
    const d = earley.derivations;
    if (!d || d.tooLong) continue;
    d[kind].forEach((form, k) => {
      const item = list.appendChild(element('li'));
      const handle = kind === 'rightmost' ? d.marks.handles[k] : null;
      for (const part of earleyModel.formParts(form, d.marks[kind][k], handle)) {
        const classes = [part.rewritten ? 'rewritten' : '', part.handle ? 'handle' : ''].filter(Boolean).join(' ');
        item.appendChild(element('span', part.text, classes || undefined));
        item.appendChild(document.createTextNode(' '));
      }
    });
  }
  document.getElementById('derivations-note').textContent = !earley.derivations ? ''
    : earley.derivations.tooLong ? 'The derivations of so large a tree are not written; exprlab writes none either.'
      : '';
}

function renderCyk(run, cyk) {
  const table = document.getElementById('cyk');
  table.textContent = '';
  document.getElementById('cyk-grammar').textContent = cyk.grammar !== null ? cyk.grammar : cyk.refused || '';
  const n = cyk.table.length;
  const words = wordsOf(run);
  for (let l = n; l >= 1; l--) {
    const tr = table.appendChild(element('tr'));
    tr.appendChild(element('th', String(l)));
    for (let i = 0; i + l <= n; i++) {
      const names = cyk.table[i][l - 1];
      const td = tr.appendChild(element('td', names.join(' ')));
      td.dataset.from = i;
      td.dataset.length = l;
      if (l === n && names.length) td.classList.add('top');
    }
  }
  if (n > 0) {
    const tr = table.appendChild(element('tr', undefined, 'words'));
    tr.appendChild(element('th', ''));
    words.slice(0, n).forEach((w) => tr.appendChild(element('th', w)));
  }
  document.getElementById('cyk-verdict').textContent = cyk.refused && cyk.grammar === null && !n
    ? 'CYK cannot run: ' + cyk.refused
    : cyk.tooLong ? 'Not filled: the text has more lexemes than the table is filled for.'
      : cyk.bounded ? 'Stopped: the table passed its bound of pairs tried.'
        : cyk.sentence ? 'A sentence: the start is in the top cell.' : 'No sentence: the start is not in the top cell.';
}

// What is made once a run: the trees, the derivations, CYK.
function renderOnce(run, general) {
  if (madeFor === run) return;
  madeFor = run;
  const panel = document.getElementById('earley');
  const empty = { sentence: false, trees: { count: 0, shown: [] }, ambiguity: null, derivations: null, productions: [] };
  const earley = general ? general.earley : empty;
  panel.dataset.sentence = String(Boolean(earley.sentence));
  panel.dataset.trees = String(earley.trees.count);
  // No run yet, or a text too long to check: nothing read.
  const read = run || { handed: [null] };
  renderTrees(read, earley);
  renderDerivations(earley);
  renderCyk(read, general ? general.cyk : { grammar: '', table: [], sentence: false });
  if (!general) document.getElementById('cyk-verdict').textContent = '';
}

function render(run, pos, ctx) {
  const e = standing.show('earley', run, pos, ctx);
  const general = earleyModel.generalOf(run);
  renderOnce(run, general);
  renderSets(run, e);
}

// Nothing to attach: the chart, the trees and the tables are made as they
// come.
function setUp() {}

export { render, setUp };
