#!/usr/bin/python3
"""GNU bison as a second opinion on the lab.

Random grammars over the lexer's terminals, written in the lab's notation
and as bison grammars, the same grammar for both: without the productions
that can take part in no sentence, which bison drops by itself. The lab's
LALR(1) and canonical LR(1) state counts and shift/reduce and reduce/reduce
conflicts must be bison's, counted as bison counts them: its automaton has
one state more, the one after $end, and neither counts a state that the
resolution by precedence leaves no way into; a shift/reduce conflict is a terminal
on which a state both shifts (the accept, which bison makes a shift of
$end, among them) and reduces; a reduce/reduce conflict is each reduction
beyond the first on one terminal. For the grammars that bison and the
lab's SLR(1) table both find free of conflicts, bison's own parser, with a
small lexer of the lab's terminals, must give the lab's shift-reduce
verdict on sentences of the grammar and on random texts, and so must the
descent where the grammar is LL(1). Some grammars declare precedences and
associativities, which resolve conflicts in both as bison resolves them.
Where bison's counterexamples find one sentential form that its LALR(1)
parser derives both ways at a conflict on a terminal, the grammar is
ambiguous there, and the lab must have found an ambiguous sentence among
its LALR(1) conflicts on that terminal too.
"""

import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

TERMINALS = ['identifier', 'number', '"("', '")"', '"*"', '"+"', '"-"', '"/"']
BISON_NAME = {'identifier': 'IDENT', 'number': 'NUMBER'}
SPELLING = {'identifier': 'a', 'number': '7'}

LEXER = r'''
static int yylex(void) {
  while (*in == ' ' || *in == '\t' || *in == '\r' || *in == '\n') ++in;
  if (*in == '\0') return 0;
  if (*in >= 'a' && *in <= 'z') { while (*in >= 'a' && *in <= 'z') ++in; return IDENT; }
  if (*in >= '0' && *in <= '9') { while (*in >= '0' && *in <= '9') ++in; return NUMBER; }
  char c = *in++;
  if (c != '\0' && strchr("()*+-/", c)) return c;
  return YYUNDEF;
}

int main(void) {
  static char line[8192];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\n")] = '\0';
    in = line;
    printf("%d\n", yyparse());
  }
  return 0;
}
'''


def arguments():
    p = argparse.ArgumentParser()
    p.add_argument('--exprlab', required=True)
    p.add_argument('--bison', required=True)
    p.add_argument('--cc', required=True)
    p.add_argument('--grammars', type=int, default=200)
    p.add_argument('--texts', type=int, default=8)
    p.add_argument('--seed', type=int, default=2026)
    return p.parse_args()


def random_grammar(rnd):
    names = ['S', 'A', 'B', 'C', 'D', 'E'][:rnd.randint(1, 6)]
    rules = []
    for n in names:
        for _ in range(rnd.randint(1, 4)):
            rhs = []
            for _ in range(rnd.choice([0, 1, 1, 2, 2, 3, 3, 4, 5])):
                rhs.append(rnd.choice(names) if rnd.random() < 0.4 else rnd.choice(TERMINALS))
            rules.append((n, rhs))
    return rules


def useful(rules, start='S'):
    """The productions that can take part in a sentence: bison's grammar."""
    productive = set()
    grew = True
    while grew:
        grew = False
        for lhs, rhs in rules:
            if lhs not in productive and all(s in TERMINALS or s in productive for s in rhs):
                productive.add(lhs)
                grew = True
    if start not in productive:
        return None
    kept = [(l, r) for l, r in rules if l in productive and all(s in TERMINALS or s in productive for s in r)]
    reached = {start}
    todo = [start]
    while todo:
        n = todo.pop()
        for lhs, rhs in kept:
            if lhs == n:
                for s in rhs:
                    if s not in TERMINALS and s not in reached:
                        reached.add(s)
                        todo.append(s)
    return [(l, r) for l, r in kept if l in reached]


def declarations(rules, rnd):
    """Now and then, a few lines of precedences over the terminals used."""
    used = sorted({s for _, r in rules for s in r if s in TERMINALS}, key=TERMINALS.index)
    if not used or rnd.random() < 0.6:
        return []
    rnd.shuffle(used)
    lines = []
    while used and len(lines) < 3:
        take, used = used[:rnd.randint(1, 2)], used[2:]
        lines.append((rnd.choice(['%left', '%right', '%nonassoc']), take))
    return lines


def notation(rules, declared=()):
    return (''.join(d + ' ' + ' '.join(t) + '\n' for d, t in declared) +
            ''.join(l + ' -> ' + (' '.join(r) if r else 'empty') + '\n' for l, r in rules))


def bison_symbol(s):
    if s in BISON_NAME:
        return BISON_NAME[s]
    return "'" + s[1:-1] + "'" if s.startswith('"') else s


def bison_text(rules, canonical, declared=()):
    head = '%define lr.type canonical-lr\n' if canonical else ''
    head += '%{\n#include <stdio.h>\n#include <string.h>\nstatic const char* in;\n'
    head += 'static int yylex(void);\nstatic void yyerror(const char* m) { (void)m; }\n%}\n'
    head += '%token IDENT NUMBER\n'
    head += ''.join(d + ' ' + ' '.join(bison_symbol(s) for s in t) + '\n' for d, t in declared)
    head += '%start S\n%%\n'
    body = ''.join(l + ': ' + (' '.join(bison_symbol(s) for s in r) if r else '%empty') + ';\n'
                   for l, r in rules)
    return head + body + '%%\n' + LEXER


def run_bison(args, rules, canonical, where, name, declared=()):
    y = os.path.join(where, name + '.y')
    with open(y, 'w') as f:
        f.write(bison_text(rules, canonical, declared))
    out = subprocess.run([args.bison, '-v', '-o', os.path.join(where, name + '.c'), y],
                         capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError('bison failed on\n' + notation(rules) + out.stderr)
    with open(os.path.join(where, name + '.output')) as f:
        report = f.read()
    states = len(re.findall(r'^State \d+$', report, re.M))
    sr = sum(int(n) for n in re.findall(r'(\d+) shift/reduce', '\n'.join(
        l for l in report.splitlines() if re.match(r'^State \d+ conflicts:', l))))
    rr = sum(int(n) for n in re.findall(r'(\d+) reduce/reduce', '\n'.join(
        l for l in report.splitlines() if re.match(r'^State \d+ conflicts:', l))))
    return states, sr, rr


def unifying_tokens(args, where, name):
    """The terminals, as the lab names them, of the conflicts for which
    bison's counterexamples find one form derived both ways."""
    y = os.path.join(where, name + '.y')
    try:
        out = subprocess.run([args.bison, '-Wcounterexamples', '-o', os.path.join(where, name + '-cex.c'), y],
                             capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    tokens = set()
    lines = out.stderr.splitlines()
    for k, line in enumerate(lines):
        m = re.search(r'conflicts? on tokens? (.*) \[-Wcounterexamples\]', line)
        if m and k + 1 < len(lines) and lines[k + 1].lstrip().startswith('Example:'):
            for token in m.group(1).split(', '):
                token = token.strip()
                tokens.add({'IDENT': 'ident', 'NUMBER': 'number', '$end': 'end'}.get(token, token.strip("'")))
    return tokens


def lab_counts(conflicts):
    sr = rr = 0
    for c in conflicts:
        shifts = any(a.startswith('shift') or a == 'accept' for a in c['actions'])
        reductions = sum(1 for a in c['actions'] if a.startswith('reduce'))
        sr += 1 if shifts and reductions else 0
        rr += max(0, reductions - 1)
    return sr, rr


def exprlab(args, grammar_file, *argv):
    out = subprocess.run([args.exprlab, '--json', '--grammar', grammar_file] + list(argv),
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        with open(grammar_file) as f:
            raise RuntimeError('exprlab ended with status %d on\n%s%s' % (out.returncode, f.read(), out.stderr))
    return [json.loads(line) for line in out.stdout.splitlines() if line]


def sentence(rules, rnd, symbol='S', depth=0):
    """A random sentence, or None where it grows too deep."""
    if symbol in TERMINALS:
        return [SPELLING.get(symbol, symbol[1:-1])]
    if depth > 12:
        return None
    alternatives = [r for l, r in rules if l == symbol]
    rnd.shuffle(alternatives)
    for rhs in sorted(alternatives, key=len) if depth > 8 else alternatives:
        words = []
        for s in rhs:
            part = sentence(rules, rnd, s, depth + 1)
            if part is None:
                break
            words += part
        else:
            return words
    return None


def texts(rules, rnd, count):
    out = []
    for _ in range(count // 2):
        words = sentence(rules, rnd)
        if words is not None:
            out.append(' '.join(words))
            if words and rnd.random() < 0.5:
                k = rnd.randrange(len(words))
                out.append(' '.join(words[:k] + words[k + 1:]))
    pieces = ['a', '7', '+', '-', '*', '/', '(', ')', ' ', 'bc', '#']
    while len(out) < count:
        out.append(''.join(rnd.choice(pieces) for _ in range(rnd.randint(0, 8))))
    return out


def verdicts(args, rules, grammar_file, c, analysis, rnd):
    """bison's parser against the lab's shift-reduce parse and descent."""
    binary = c[:-len('.c')]
    subprocess.run([args.cc, '-O0', '-w', '-o', binary, c], check=True)
    sample = texts(rules, rnd, args.texts)
    out = subprocess.run([binary], input=''.join(t + '\n' for t in sample), capture_output=True,
                         text=True, check=True).stdout.split()
    ll1 = not analysis['ll1']['conflicts'] and not analysis['leftRecursive']
    compared = 0
    for text, by_bison in zip(sample, out):
        runs = exprlab(args, grammar_file, '--shift', '--descent', '--', text)[-1]['runs']
        shift = runs['shift']['output'].startswith('\nAll right.')
        if shift != (by_bison == '0'):
            raise AssertionError('%s on %r: bison says %s, the shift-reduce parse %s'
                                 % (notation(rules), text, by_bison, runs['shift']))
        if ll1 and runs['descent']['output'].startswith('\n0 ') != shift:
            raise AssertionError('%s on %r: the descent says %s' % (notation(rules), text, runs['descent']))
        compared += 1
    return compared


def main():
    args = arguments()
    rnd = random.Random(args.seed)
    started = time.time()
    figures = {'grammars': 0, 'with precedences': 0, 'lalr agreements': 0, 'lr1 agreements': 0,
               'with conflicts': 0, 'ambiguities bison found': 0, 'bison searches too long': 0,
               'parsers compared': 0, 'texts compared': 0}
    with tempfile.TemporaryDirectory() as where:
        for n in range(args.grammars):
            rules = useful(random_grammar(rnd))
            if not rules:
                continue
            declared = declarations(rules, rnd)
            name = 'g%d' % n
            grammar_file = os.path.join(where, name + '.grammar')
            with open(grammar_file, 'w') as f:
                f.write(notation(rules, declared))
            lines = exprlab(args, grammar_file, '--tables')
            analysis = lines[0]['analysis']
            figures['grammars'] += 1
            figures['with precedences'] += 1 if declared else 0
            for kind, canonical, states in (('lalr1', False, analysis['lr0']['states']),
                                            ('lr1', True, analysis['lr1']['states'])):
                bison = run_bison(args, rules, canonical, where, name + kind, declared)
                # Both drop the states that the resolution by precedence
                # leaves no way into, and their conflicts.
                kept = states - len(analysis[kind]['dropped'])
                lab = (kept + 1,) + lab_counts(analysis[kind]['conflicts'])
                if bison != lab:
                    raise AssertionError('%s %s: bison has %s (states, s/r, r/r), the lab %s'
                                         % (notation(rules, declared), kind, bison, lab))
                figures[('lalr' if kind == 'lalr1' else 'lr1') + ' agreements'] += 1
            if analysis['lalr1']['conflicts']:
                figures['with conflicts'] += 1
                # A grammar that derives a nonterminal from itself alone
                # is ambiguous everywhere, and says so; bison's search, of
                # a few conflicts, stands for it.
                few = len(analysis['lalr1']['conflicts']) <= 4
                unifying = unifying_tokens(args, where, name + 'lalr1') if few and not declared else set()
                figures['bison searches too long'] += 1 if unifying is None else 0
                if unifying and not analysis['cyclic']:
                    ambiguous = {c['terminal'] for c in analysis['lalr1']['conflicts']
                                 if c['counterexample']['ambiguous']}
                    for token in unifying:
                        figures['ambiguities bison found'] += 1
                        if token not in ambiguous:
                            raise AssertionError('%sbison derives a form both ways at a conflict on %s; the lab '
                                                 'finds no sentence parsed both ways there' % (notation(rules), token))
            elif not analysis['slr1']['conflicts'] and not analysis['shiftLoops']:
                figures['texts compared'] += verdicts(args, rules, grammar_file,
                                                       os.path.join(where, name + 'lalr1.c'), analysis, rnd)
                figures['parsers compared'] += 1
    print(', '.join('%s: %d' % kv for kv in figures.items()) + ' (%.1f s)' % (time.time() - started))
    if figures['parsers compared'] < 10:
        raise AssertionError('too few conflict-free grammars to compare parsers on')


if __name__ == '__main__':
    try:
        main()
    except (AssertionError, RuntimeError) as e:
        print(e)
        sys.exit(1)
