// Exercises on the learner's own grammar, without the page: what quiz= in
// an address asks, each answer read as a learner types it, checked against
// the analysis, and each wrong one diagnosed: a missing member with the
// module's reason, an extra one with why it is not there (the productions
// that could put it there, and why none does). Nothing here touches a
// document, so node runs it as it is.

import { actionShort } from './labmodel.js';

const parts = ['first', 'follow', 'nullable', 'll1', 'action', 'moves'];

// quiz=first,follow: the parts asked, and the words that are none.
function asked(hash) {
  const match = /(?:^#|&)quiz=([^&]*)/.exec(hash);
  if (!match) return { parts: [], unknown: [] };
  let named = [];
  try {
    named = decodeURIComponent(match[1]).split(',').map((w) => w.trim()).filter(Boolean);
  } catch (e) {
    named = [match[1]];
  }
  return { parts: parts.filter((p) => named.includes(p)), unknown: named.filter((w) => !parts.includes(w)) };
}

function quizPart(quiz) {
  return quiz.parts.length ? 'quiz=' + quiz.parts.join(',') + '&' : '';
}

// A terminal as a learner may write it: "+" or +, identifier or ident, $ or end.
function termName(word) {
  const bare = word.length > 2 && word.startsWith('"') && word.endsWith('"') ? word.slice(1, -1) : word;
  return { identifier: 'ident', $: 'end', '⊣': 'end' }[bare] || bare;
}

function isNonterminal(model, s) {
  return model.nonterminals.includes(s);
}

function setOf(model, kind, n) {
  const row = model.sets.find((r) => r.nonterminal === n);
  return kind === 'first' ? row.first : row.follow;
}

function nullable(model, s) {
  return isNonterminal(model, s) && model.sets.find((r) => r.nonterminal === s).nullable;
}

// FIRST of symbols, and whether they can all vanish.
function firstOfSymbols(model, symbols) {
  const out = [];
  for (const s of symbols) {
    for (const t of isNonterminal(model, s) ? setOf(model, 'first', s) : [s]) if (!out.includes(t)) out.push(t);
    if (!nullable(model, s)) return { first: out, vanishes: false };
  }
  return { first: out, vanishes: true };
}

function listed(names) {
  return names.length ? names.join(' ') : 'nothing';
}

function production(model, number) {
  return model.productions.find((p) => p.number === number);
}

function notFirst(model, n, t) {
  const own = model.productions.filter((p) => p.number > 0 && p.lhs === n);
  return t + ' is not in FIRST(' + n + '): ' + own.map((p) => {
    const { first } = firstOfSymbols(model, p.rhs);
    return p.text + ' can begin with ' + listed(first);
  }).join('; ');
}

function notFollow(model, n, t) {
  const places = [];
  for (const p of model.productions) {
    p.rhs.forEach((s, i) => {
      if (s !== n) return;
      const rest = p.rhs.slice(i + 1);
      const { first, vanishes } = firstOfSymbols(model, rest);
      const follows = p.number === 0 ? ' is the start symbol, followed by the end of the text'
        : (rest.length ? ' is followed by ' + rest.join(' ') + ', which begins with ' + listed(first) : ' ends it') +
          (vanishes && rest.length ? ' or vanishes' : '') + (vanishes ? ', so also by what follows ' + p.lhs + ' (' + listed(setOf(model, 'follow', p.lhs)) + ')' : '');
      places.push('in ' + p.text + ', ' + n + follows);
    });
  }
  return t + ' is not in FOLLOW(' + n + '): ' + (places.length ? places.join('; ') : n + ' stands on no right side') +
    '; none of them gives ' + t;
}

// The answer to each kind of input, as the tables write it.
function expected(model, input) {
  const { quiz, nonterminal: n, terminal: t, state, symbol } = input;
  if (quiz === 'nullable') return [nullable(model, n) ? 'yes' : 'no'];
  if (quiz === 'first' || quiz === 'follow') return setOf(model, quiz, n);
  if (quiz === 'll1') return (model.ll1.get(n + ' ' + t) || []).map(String);
  if (isNonterminal(model, symbol)) {
    const to = model.goto.get(state + ' ' + symbol);
    return to === undefined ? [] : [String(to)];
  }
  return (model.action.get(state + ' ' + symbol) || []).map(actionShort);
}

function read(input, text) {
  if (input.quiz === 'nullable') {
    const w = text.trim().toLowerCase();
    return [{ y: 'yes', yes: 'yes', true: 'yes', n: 'no', no: 'no', false: 'no' }[w] || w];
  }
  // A cell in conflict is written s3/r5; a slash is a terminal elsewhere.
  const split = text.split(input.quiz === 'action' ? /[\s,/]+/ : /[\s,]+/).filter(Boolean);
  if (input.quiz === 'first' || input.quiz === 'follow') return split.map(termName);
  if (input.quiz === 'action') return split.map((w) => w.toLowerCase().replace(/^accept$/, 'acc'));
  return split;
}

// Why a member the answer lacks belongs, and why one it has does not.
function missingWhy(model, input, member) {
  const { quiz, nonterminal: n, terminal: t, state, symbol } = input;
  const r = model.reasons;
  if (!r) return '';
  if (quiz === 'nullable') return r.nullable[n];
  if (quiz === 'first' || quiz === 'follow') return r[quiz][n][member];
  if (quiz === 'll1') return (r.ll1[n + ' ' + t] || []).find((s) => s.startsWith('production ' + member + ' ')) || '';
  if (isNonterminal(model, symbol)) return r.goto[state + ' ' + symbol];
  return (r.action[state + ' ' + symbol] || [])[expected(model, input).indexOf(member)] || '';
}

function extraWhy(model, input, member) {
  const { quiz, nonterminal: n, terminal: t, state, symbol } = input;
  if (quiz === 'nullable') return model.reasons.nullable[n];
  if (quiz === 'first') return notFirst(model, n, member);
  if (quiz === 'follow') return notFollow(model, n, member);
  if (quiz === 'll1') {
    const p = production(model, Number(member));
    if (!p || p.lhs !== n) {
      return 'production ' + member + ' is not one of ' + (n.endsWith('\'') ? 'the productions of ' + n : n + '\'s');
    }
    const { first, vanishes } = firstOfSymbols(model, p.rhs);
    return 'production ' + member + ' is not in [' + n + ', ' + t + ']: ' + p.text + ' begins with ' +
      listed(first) + (vanishes ? ', and ' + notFollow(model, n, t) : ' and cannot vanish');
  }
  return member + ' is not in state ' + state + '\'s cell on ' + symbol + ': no item of the state gives it';
}

// right, or wrong with what is missing and extra, each with why.
function check(model, input, text) {
  const want = expected(model, input);
  const got = read(input, text);
  const missing = want.filter((w) => !got.includes(w));
  const extra = got.filter((g, i) => !want.includes(g) && got.indexOf(g) === i);
  if (!missing.length && !extra.length) return { right: true, diagnosis: [] };
  // A blank says nothing of what the learner knows, and its diagnosis would
  // give the whole answer away.
  if (got.length === 0) return { right: false, diagnosis: ['no answer yet'] };
  if (input.quiz === 'nullable') {
    return { right: false, diagnosis: ['the answer is ' + want[0] + ': ' + missingWhy(model, input, want[0])] };
  }
  return {
    right: false,
    diagnosis: missing.map((m) => 'missing ' + m + ': ' + missingWhy(model, input, m))
      .concat(extra.map((e) => 'extra ' + e + ': ' + extraWhy(model, input, e))),
  };
}

// A move of the shift-reduce parse as the ACTION table writes it, and the
// learner's guess at it checked, with why the move is what it is.
function moveAnswer(act) {
  if (act.action === 'shift') return 's' + act.to;
  if (act.action === 'reduce') return 'r' + act.rule;
  return act.action === 'accept' ? 'acc' : 'error';
}

function checkMove(model, act, terminal, text) {
  const want = moveAnswer(act);
  const got = text.trim().toLowerCase().replace(/^accept$/, 'acc');
  const reasons = (model.reasons && model.reasons.action[act.state + ' ' + terminal]) || [];
  const why = want === 'error'
    ? 'state ' + act.state + ' has no action on ' + terminal + ': the parse fails here'
    : reasons.join('; ');
  return { right: got === want, diagnosis: (got === want ? 'right: ' : 'the move is ' + want + ': ') + why };
}

function answerText(model, input) {
  const want = expected(model, input);
  return input.quiz === 'action' ? want.join('/') : want.join(' ');
}

export { parts, asked, quizPart, expected, read, check, answerText, moveAnswer, checkMove };

