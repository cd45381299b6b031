// The grammar, always in view, with the rule in play lit: for the walk, the
// diagram its state is in; for the descent, the procedure at work and the
// alternative its test selects; for the shift-reduce parse, the rule a
// reduction reduces by.
'use strict';

const grammarPanel = (() => {

// A set selects the alternative of its place among its procedure's sets.
function alternativeOf(run, proc, set) {
  const sets = ((run.vocabulary || {}).sets || []).filter((k) => k.proc === proc);
  return sets.findIndex((k) => k.name === set);
}

// The symbol whose rule is in play, and which of its alternatives.
function ruleInPlay(run, pos, mode) {
  const none = () => false;
  if (mode === 'descent') {
    const c = stepping.eventOn(run, 'descent', pos);
    if (!c) return ['', none];
    const symbol = c.proc === 'parse' ? 'S' : descentPanel.procOf(c, run);
    const place = c.kind === 'test' ? alternativeOf(run, c.proc, c.set) : -1;
    return [symbol, (alt, i) => i === place];
  }
  if (mode === 'shift') {
    const a = stepping.eventOn(run, 'shift', pos);
    if (!a || a.action !== 'reduce') return ['', none];
    const [lhs, rhs] = traceModel.productionParts(a.production);
    const written = rhs.length ? rhs.join(' ') : 'ε';
    return [lhs, (alt) => alt.textContent === written];
  }
  const s = stepping.eventOn(run, 'walk', pos);
  return [s && s.diagram ? s.diagram : '', none];
}

function render(run, pos, ctx) {
  const box = document.getElementById('grammar');
  for (const lit of box.querySelectorAll('.lit')) lit.classList.remove('lit');
  const [symbol, alternative] = run && run.traced ? ruleInPlay(run, pos, ctx.mode) : ['', () => false];
  box.dataset.rule = symbol || '';
  const rule = symbol ? box.querySelector('.rule[data-symbol="' + symbol + '"]') : null;
  if (!rule) return;
  rule.classList.add('lit');
  const alt = Array.from(rule.querySelectorAll('.alt')).find(alternative);
  if (alt) alt.classList.add('lit');
}

return { render };

})();
