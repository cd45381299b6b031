// Earley's parse as the page steps it, without the page: the chart's items
// in the order they were added, each with its set, its place and how it
// came; an item's text; the trees as rows, the node where the first two
// part marked; the derivations' forms with the nonterminal rewritten next
// and the handle; and what the grammar makes of the text. Pure: node tests
// it.

// The general runs of a trace: the lab's own, or those the worker joined
// to the programs' trace on the built-in grammar.
function generalOf(run) {
  if (!run) return null;
  if (run.general) return run.general;
  return run.runs && run.runs.earley ? { earley: run.runs.earley, cyk: run.runs.cyk } : null;
}

// Every item, set by set, as a step adds it: the lexeme at hand is the
// one after its set.
function itemsOf(earley) {
  const items = [];
  (earley ? earley.sets : []).forEach((set, s) => set.forEach((item, k) => {
    items.push({ ...item, set: s, index: k, lexeme: s + 1 });
  }));
  return items;
}

// The first item of each set, among all of them.
function setStarts(earley) {
  const starts = [];
  let n = 0;
  for (const set of earley ? earley.sets : []) {
    starts.push(n);
    n += set.length;
  }
  starts.push(n);
  return starts;
}

function placeText(at) {
  return at[0] + ':' + at[1];
}

// "[E → E + · T, 0]".
function itemText(productions, item) {
  const [lhs, ...rhs] = productions[item.production];
  const symbols = rhs.slice();
  symbols.splice(item.dot, 0, '·');
  return '[' + lhs + ' → ' + symbols.join(' ') + ', ' + item.origin + ']';
}

function howText(item) {
  if (item.how === 'start') return 'the start item';
  if (item.how === 'predict') return 'predicted by ' + placeText(item.from);
  if (item.how === 'scan') return 'scanned from ' + placeText(item.from);
  return 'completed by ' + placeText(item.by) + ', from ' + placeText(item.from);
}

// "1 tree", "3 trees", "infinitely many: S derives S".
function countText(trees) {
  if (trees.count === 'infinite') return 'infinitely many: ' + trees.cycle + ' derives ' + trees.cycle;
  if (typeof trees.count === 'string') return trees.count + ' trees';
  return trees.count + (trees.count === 1 ? ' tree' : ' trees');
}

// What the grammar makes of the text, as the Verdict says it first.
function grammarVerdict(earley) {
  if (earley.bounded) return 'undecided: Earley\'s chart met its bound before the end of the text';
  if (!earley.sentence) return 'no sentence of the grammar';
  return 'a sentence of the grammar (Earley: ' + countText(earley.trees) + ')';
}

// A tree as rows in preorder, each with its depth, its place in preorder
// and, for a leaf, the text the lexeme was read from; the node at
// `parting` marked.
function treeRows(tree, words, parting) {
  const rows = [];
  let leaf = 0;
  const pending = [[tree, 0]];
  while (pending.length) {
    const [node, depth] = pending.pop();
    const index = rows.length;
    const row = { depth, index, ambiguous: index === parting };
    if (typeof node === 'string') {
      const word = words[leaf++];
      rows.push({ ...row, label: word !== undefined && word !== node ? node + ' ' + word : node, how: 'term' });
      continue;
    }
    rows.push({ ...row, label: node[0], how: depth === 0 ? 'start' : 'call' });
    for (let k = node.length - 1; k > 0; k--) pending.push([node[k], depth + 1]);
  }
  return rows;
}

// A form's symbols, each with whether it is the nonterminal rewritten next
// and whether it is in the handle; an empty handle stands as a gap of its
// own at its place.
function formParts(symbols, rewritten, handle) {
  const parts = [];
  for (let k = 0; k <= symbols.length; k++) {
    if (handle && handle[0] === handle[1] && handle[0] === k) parts.push({ text: 'ε', rewritten: false, handle: true });
    if (k === symbols.length) break;
    parts.push({ text: symbols[k], rewritten: k === rewritten, handle: Boolean(handle) && k >= handle[0] && k < handle[1] });
  }
  return parts;
}

// Where the first two trees part, in a sentence.
function partingText(ambiguity, productions, words) {
  const p = ambiguity;
  const span = words.slice(p.from, p.to).join(' ');
  const written = (n) => {
    const [lhs, ...rhs] = productions[n];
    return lhs + ' → ' + (rhs.length ? rhs.join(' ') : 'ε');
  };
  const node = p.nonterminal + ' from ' + p.from + ' to ' + p.to + (span ? ' ("' + span + '")' : ' (the empty text)');
  return p.productions.length === 1
    ? 'trees 1 and 2 part at ' + node + ', which ' + written(p.productions[0]) + ' derives in both, split differently'
    : 'trees 1 and 2 part at ' + node + ': tree 1 derives it by ' + written(p.productions[0]) + ', tree 2 by ' +
      written(p.productions[1]);
}

export {
  generalOf, itemsOf, setStarts, placeText, itemText, howText, countText, grammarVerdict, treeRows, formParts,
  partingText,
};
