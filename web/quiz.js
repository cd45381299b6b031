// An exercise from a link: quiz= names what the learner fills in (the sets,
// nullable, the LL(1) table, the SLR(1) ACTION and GOTO table); those parts
// of the analysis become empty inputs, #quiz-check marks each answer right
// or wrong with a diagnosis beside a wrong one, and #quiz-show reveals the
// answers. Nothing an answer holds is ever read as markup.

import * as quizModel from './quizmodel.js';

const $ = (id) => document.getElementById(id);
let asked = { parts: [], unknown: [] };
let model = null;

const labels = {
  nullable: (d) => 'Is ' + d.nonterminal + ' nullable?',
  first: (d) => 'FIRST(' + d.nonterminal + ')',
  follow: (d) => 'FOLLOW(' + d.nonterminal + ')',
  ll1: (d) => 'LL(1) cell [' + d.nonterminal + ', ' + d.terminal + ']',
  action: (d) => 'SLR(1) cell of state ' + d.state + ' on ' + d.symbol,
};

function blank(td, data) {
  td.textContent = '';
  td.classList.remove('why-able', 'conflict');
  td.removeAttribute('tabindex');
  const input = td.appendChild(document.createElement('input'));
  input.type = 'text';
  input.spellcheck = false;
  input.autocomplete = 'off';
  Object.assign(input.dataset, data);
  input.setAttribute('aria-label', labels[data.quiz](data));
}

// The asked parts of the analysis on show, blanked.
function apply(lab) {
  model = lab;
  if (!asked.parts.length) return;
  const has = (p) => asked.parts.includes(p);
  document.body.dataset.quiz = 'asking';
  for (const row of document.querySelectorAll('#sets tbody tr')) {
    const nonterminal = row.dataset.nonterminal;
    ['nullable', 'first', 'follow'].forEach((kind, i) => {
      if (has(kind)) blank(row.cells[i + 1], { quiz: kind, nonterminal });
    });
  }
  if (has('ll1')) {
    for (const td of document.querySelectorAll('#ll1-table td[data-nonterminal]')) {
      blank(td, { quiz: 'll1', nonterminal: td.dataset.nonterminal, terminal: td.dataset.terminal });
    }
  }
  if (has('action')) {
    for (const td of document.querySelectorAll('#slr-table td[data-state]')) {
      blank(td, { quiz: 'action', state: td.dataset.state, symbol: td.dataset.symbol });
    }
  }
}

// Rows of the SLR(1) table built after the exercise was set, as they come
// into view: blanked as the others, unless the answers are on show.
function blankRows(body) {
  if (!asked.parts.includes('action') || document.body.dataset.quiz === 'shown') return;
  for (const td of body.querySelectorAll('td[data-state]')) {
    if (!td.querySelector('input')) blank(td, { quiz: 'action', state: td.dataset.state, symbol: td.dataset.symbol });
  }
}

function inputs() {
  return Array.from(document.querySelectorAll('input[data-quiz]:not([data-quiz="moves"])'));
}

function check() {
  if (!model) return;
  let right = 0;
  for (const input of inputs()) {
    const verdict = quizModel.check(model, input.dataset, input.value);
    input.dataset.verdict = verdict.right ? 'right' : 'wrong';
    const old = input.parentNode.querySelector('.diagnosis');
    if (old) old.remove();
    if (verdict.right) {
      right += 1;
    } else {
      const diagnosis = input.parentNode.appendChild(document.createElement('span'));
      diagnosis.className = 'diagnosis';
      diagnosis.textContent = verdict.diagnosis.join('\n');
    }
  }
  document.body.dataset.quiz = 'checked';
  $('quiz-result').textContent = right + ' of ' + inputs().length + ' right';
}

function reveal() {
  if (!model) return;
  for (const input of inputs()) {
    input.value = quizModel.answerText(model, input.dataset);
    input.readOnly = true;
  }
  check();
  document.body.dataset.quiz = 'shown';
}

// hash: the address the page starts from.
function setUp(hash) {
  asked = quizModel.asked(hash);
  for (const word of asked.unknown) {
    const item = $('page-errors').appendChild(document.createElement('li'));
    item.textContent = 'quiz=' + word + ': no such exercise (first, follow, nullable, ll1, action or moves); left out';
  }
  if (!asked.parts.length) return;
  document.body.dataset.quizParts = asked.parts.join(' ');
  $('quiz').hidden = false;
  $('quiz-parts').textContent = asked.parts.join(', ');
  $('quiz-check').addEventListener('click', check);
  $('quiz-show').addEventListener('click', reveal);
}

// quiz=moves: before each move of the shift-reduce parse is shown, the
// learner says what it will be; then it is shown, marked, with why.
const answeredMoves = new Set();

function asksMove(index) {
  return asked.parts.includes('moves') && !answeredMoves.has(index);
}

function askMove(index, act, terminal, go) {
  const box = $('quiz-move');
  box.hidden = false;
  $('quiz-move-question').textContent = 'Move ' + (index + 1) + ': state ' + act.state + ', lookahead ' + terminal +
    '. What does the parse do? (s3, r5, acc or error)';
  const input = $('quiz-move-answer');
  input.value = '';
  delete input.dataset.verdict;
  input.dataset.move = index;
  $('quiz-move-diagnosis').textContent = '';
  input.focus();
  input.onkeydown = (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    const verdict = quizModel.checkMove(model, act, terminal, input.value);
    input.dataset.verdict = verdict.right ? 'right' : 'wrong';
    $('quiz-move-diagnosis').textContent = verdict.diagnosis;
    answeredMoves.add(index);
    input.blur();
    go();
  };
}

function part() {
  return quizModel.quizPart(asked);
}

export { setUp, apply, blankRows, part, asksMove, askMove };
