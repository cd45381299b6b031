// The lexer's panel: its line for the lexeme at hand, and the automaton with
// the moves that made it, blanks dropped before it included.

import * as pictures from './pictures.js';
import * as wording from './wording.js';

function render(run, pos, ctx) {
  const box = document.getElementById('lexer-automaton');
  pictures.clearMarks(box);
  const lexeme = run && run.traced ? run.handed[pos.lexeme] || null : null;
  document.getElementById('lexer-line').textContent = lexeme ? wording.lexerLine(ctx.names, lexeme) : '';
  if (!lexeme) return;
  const moves = lexeme.before.flatMap((d) => d.moves).concat(lexeme.moves);
  moves.forEach((m, i) => {
    pictures.mark('lex_state_' + m.state, 'visited');
    const to = m.next >= 0 ? 's' + m.next : 'final' + -m.next;
    pictures.mark(pictures.lexArcs.get('s' + m.state + '->' + to), 'taken');
    if (i === moves.length - 1) pictures.mark(m.next >= 0 ? 'lex_state_' + m.next : 'lex_final' + -m.next, 'current');
  });
}

export { render };
