// Trees as rows: one row a node in preorder, indented by its depth, rather
// than nested lists, which a text nested a thousand deep would nest deeper
// than a browser lays out. Only a window of rows around the node on show is
// in the document, made from a pool of rows that is reused: a step costs the
// rows it shows, however many nodes the tree has, and stepping grows no
// memory. Only grown rows carry the class "node".

import * as standing from './standing.js';
import * as traceModel from './model.js';

const windowRows = 120;

// A view of a tree in a box: its list and the rows it has made so far.
function attach(box) {
  box.textContent = '';
  const list = box.appendChild(document.createElement('ol'));
  return { box, list, rows: [], above: null, below: null };
}

// A note of the rows left out, above or below the window.
function moreRow(view, which) {
  if (!view[which]) {
    view[which] = document.createElement('li');
    view[which].className = 'more';
  }
  return view[which];
}

function rowAt(view, i) {
  while (view.rows.length <= i) {
    const item = document.createElement('li');
    item.appendChild(document.createElement('span'));
    view.rows.push(item);
  }
  return view.rows[i];
}

// rows: {label, how, depth, mark} each, how one of call, jump, start, term,
// reduce; mark '' or one of current, fails, failed. above and below: what
// is left out on either side, as a note says it, or '' for nothing.
// A row is written only where it differs from what it showed last.
function fill(item, r) {
  const depth = String(r.depth);
  if (item.dataset.depth !== depth) {
    item.style.setProperty('--depth', depth);
    item.dataset.depth = depth;
  }
  const label = item.firstChild;
  const className = r.how + ' node' + (r.mark ? ' ' + r.mark : '');
  if (label.className !== className) label.className = className;
  const text = r.how === 'term' ? '"' + traceModel.shownText(r.label) + '"' : r.label;
  if (label.textContent !== text) {
    label.textContent = text;
    label.title = r.how === 'jump' ? 'entered by a jump: the walk pushes no return for it' : '';
  }
}

// The list's items, in order, as few moved as can be: the rows it needs
// stay where they are, and those it needs no more are taken out.
function place(list, items) {
  let at = list.firstChild;
  for (const item of items) {
    if (at === item) at = at.nextSibling;
    else list.insertBefore(item, at);
  }
  while (at) {
    const next = at.nextSibling;
    list.removeChild(at);
    at = next;
  }
}

function render(view, rows, above, below) {
  const items = [];
  if (above) {
    moreRow(view, 'above').textContent = above;
    items.push(view.above);
  }
  rows.forEach((r, i) => {
    const item = rowAt(view, i);
    fill(item, r);
    items.push(item);
  });
  if (below) {
    moreRow(view, 'below').textContent = below;
    items.push(view.below);
  }
  place(view.list, items);
  view.box.classList.toggle('empty', rows.length === 0);
}

// Each node's depth, worked out once for a tree whose parents come first.
function depthsOf(nodes) {
  if (!nodes.depths) {
    nodes.depths = new Int32Array(nodes.length);
    nodes.forEach((n, i) => { nodes.depths[i] = n.parent >= 0 ? nodes.depths[n.parent] + 1 : 0; });
  }
  return nodes.depths;
}

// A tree that grows in preorder, the first grown of its nodes made, node
// current (or -1) marked as mark, and each node that has failed by then.
function showGrown(view, nodes, grown, current, mark, failedBy) {
  const depths = depthsOf(nodes);
  const centre = current >= 0 ? current : grown - 1;
  const from = Math.max(0, Math.min(centre - windowRows / 2, grown - windowRows));
  const to = Math.min(grown, from + windowRows);
  const rows = [];
  for (let i = from; i < to; i++) {
    const n = nodes[i];
    rows.push({
      label: n.label, how: n.how, depth: depths[i],
      mark: i === current ? mark : failedBy(n) ? 'failed' : '',
    });
  }
  render(view, rows, from > 0 ? '… ' + from + ' rows above' : '',
    grown > to ? '… ' + (grown - to) + ' rows below' : '');
  standing.later(() => keepMarkedInView(view));
}

// Scrolls the box, never the page, to the marked row.
function keepMarkedInView(view) {
  const marked = view.list.querySelector('.current, .fails');
  if (!marked) return;
  const b = view.box.getBoundingClientRect();
  const e = marked.getBoundingClientRect();
  if (e.top < b.top || e.bottom > b.bottom) view.box.scrollTop += e.top - b.top - view.box.clientHeight / 2;
  if (e.left < b.left || e.right > b.right) view.box.scrollLeft += e.left - b.left - view.box.clientWidth / 3;
}

export { windowRows, attach, render, showGrown, keepMarkedInView };
