// The grammar, always in view, with the rule in play lit: for the walk, the
// diagram its state is in; for the descent, the procedure at work and the
// alternative its test selects; for the LL(1) parse, the rule it expands
// by; for the shift-reduce parse, the rule a reduction reduces by; for
// Earley's parse, the rule of the item it adds. The rules of a left recursion that keeps the walk
// and the descent from running are marked.

import * as descentPanel from './descentpanel.js';
import { generalOf } from './earleymodel.js';
import * as stepping from './stepping.js';
import * as traceModel from './model.js';

// A set selects the alternative of its place among its procedure's sets.
function alternativeOf(run, proc, set) {
  const sets = ((run.vocabulary || {}).sets || []).filter((k) => k.proc === proc);
  return sets.findIndex((k) => k.name === set);
}

// The symbol whose rule is in play, and which of its alternatives.
function ruleInPlay(run, pos, mode, start) {
  const none = () => false;
  if (mode === 'descent') {
    const c = stepping.eventOn(run, 'descent', pos);
    if (!c) return ['', none];
    const symbol = c.proc === 'parse' ? start : descentPanel.procOf(c, run);
    const place = c.kind === 'test' ? alternativeOf(run, c.proc, c.set) : -1;
    return [symbol, (alt, i) => i === place];
  }
  if (mode === 'earley') {
    const item = stepping.eventOn(run, 'earley', pos);
    const general = generalOf(run);
    if (!item || item.production === 0 || !general) return ['', none];
    return [general.earley.productions[item.production][0], (alt) => Number(alt.dataset.production) === item.production];
  }
  if (mode === 'shift' || mode === 'll1') {
    const a = stepping.eventOn(run, mode, pos);
    if (!a || a.action !== (mode === 'shift' ? 'reduce' : 'expand')) return ['', none];
    const [lhs] = traceModel.productionParts(a.production);
    return [lhs, (alt) => Number(alt.dataset.production) === a.rule];
  }
  const s = stepping.eventOn(run, 'walk', pos);
  return [s && s.diagram ? s.diagram : '', none];
}

// The rules whose nonterminals call themselves before they read a lexeme,
// where that keeps the walk and the descent from running.
function markCycle(box, run, ctx) {
  const refused = Boolean(run && run.runs && run.runs.descent.refused !== undefined);
  for (const rule of box.querySelectorAll('.rule')) {
    rule.classList.toggle('cycle', refused && ctx.leftRecursive.includes(rule.dataset.symbol));
  }
}

function render(run, pos, ctx) {
  const box = document.getElementById('grammar');
  for (const lit of box.querySelectorAll('.lit')) lit.classList.remove('lit');
  markCycle(box, run, ctx);
  const start = box.querySelector('.rule') ? box.querySelector('.rule').dataset.symbol : '';
  const [symbol, alternative] = run && run.traced ? ruleInPlay(run, pos, ctx.mode, start) : ['', () => false];
  box.dataset.rule = symbol || '';
  const rule = symbol ? box.querySelector('.rule[data-symbol="' + CSS.escape(symbol) + '"]') : null;
  if (!rule) return;
  rule.classList.add('lit');
  const alt = Array.from(rule.querySelectorAll('.alt')).find(alternative);
  if (alt) alt.classList.add('lit');
}

export { render };
