// Why each fact of the analysis holds: a nullable, a member of a FIRST or
// FOLLOW set, an entry of the LL(1) or SLR(1) table, focused or clicked,
// says its reason in #why (the module's sentence), and the productions of
// its chain are lit in the grammar line. While an exercise waits for its
// answers, nothing is said: a reason would give them away.

const $ = (id) => document.getElementById(id);
let model = null;

function chainProductions(chain) {
  return chain ? chain.map(([p]) => p) : [];
}

// The sentences and the productions to light for a fact on show.
function reasonOf(target) {
  const { set, nonterminal: n, terminal: t, state, symbol } = target.dataset;
  const { why, reasons } = model;
  if (set === 'nullable') {
    return { texts: [reasons.nullable[n]], lit: why.nullable[n] === undefined ? [] : [why.nullable[n]] };
  }
  if (set === 'first' || set === 'follow') {
    return { texts: [reasons[set][n][t]], lit: chainProductions(why[set][n][t]) };
  }
  if (state === undefined) {
    return { texts: reasons.ll1[n + ' ' + t] || [], lit: model.ll1.get(n + ' ' + t) || [] };
  }
  // The reasons are the SLR(1) table's: a LALR(1) or LR(1) cell of the
  // same number is another state's, or acts by other lookaheads.
  if (!target.closest('#slr-table')) return { texts: [], lit: [] };
  if (model.nonterminals.includes(symbol)) return { texts: [reasons.goto[state + ' ' + symbol]], lit: [] };
  const actions = model.action.get(state + ' ' + symbol) || [];
  return {
    texts: reasons.action[state + ' ' + symbol] || [],
    lit: actions.filter((a) => a.kind === 'reduce').map((a) => a.target),
  };
}

function clear() {
  $('why').textContent = '';
  for (const alt of document.querySelectorAll('#grammar .alt.why-lit')) alt.classList.remove('why-lit');
}

function show(target) {
  if (!model || !model.reasons || document.body.dataset.quiz === 'asking') return;
  const { texts, lit } = reasonOf(target);
  clear();
  for (const text of texts.filter(Boolean)) $('why').appendChild(document.createElement('p')).textContent = text;
  for (const p of lit) {
    const alt = document.querySelector('#grammar .alt[data-production="' + p + '"]');
    if (alt) alt.classList.add('why-lit');
  }
}

function attach(lab) {
  model = lab;
  clear();
}

function setUp() {
  const chosen = (e) => {
    const target = e.target.closest && e.target.closest('.why-able');
    if (target) show(target);
  };
  document.addEventListener('focusin', chosen);
  document.addEventListener('click', chosen);
}

export { setUp, attach, clear };
