// The history: the events that led to the one on show, a line each, the
// newest last and in sight; a click goes back to one. In lockstep, the
// walk's.

import * as standing from './standing.js';
import * as stepping from './stepping.js';
import * as wording from './wording.js';

const historyLines = 12;

function render(run, pos, ctx, goTo) {
  const list = document.getElementById('history');
  list.textContent = '';
  if (!run || !run.traced) return;
  const name = ctx.mode === 'both' ? 'walk' : ctx.mode;
  const events = stepping.eventsOf(run, name);
  if (!events.length) return;
  const at = pos[name];
  for (let i = Math.max(0, at - historyLines + 1); i <= at; i++) {
    const item = document.createElement('li');
    item.textContent = wording.lineOf[name](run, ctx.names, i);
    if (i === at) item.className = 'current';
    if (events[i].fails) item.classList.add('fails');
    item.addEventListener('click', () => goTo(name, i));
    list.appendChild(item);
  }
  standing.later(() => { list.scrollTop = list.scrollHeight; });
}

export { render };
