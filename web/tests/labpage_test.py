#!/usr/bin/python3
"""The page as the grammar laboratory, in headless Chromium.

Each shipped grammar opened by address shows the sets, the tables, the
verdicts and the conflicts that exprlab --json --tables gives it; each
conflict's link opens its example with the conflict marked; a left-recursive
grammar steps in shift mode to its verdict while the walk and the descent
refuse; an unknown terminal is shown at its line and column, the last
analysis kept; markup in the grammar stays text. The re-analysis time after
an edit is measured and reported, and screenshots written.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
from page_test import browser, check, page  # noqa: E402


def arguments():
    p = argparse.ArgumentParser()
    p.add_argument('--page', required=True)
    p.add_argument('--chromium', required=True)
    p.add_argument('--chromedriver', required=True)
    p.add_argument('--node', required=True)
    p.add_argument('--exprlab', required=True, help='exprlab, for node')
    p.add_argument('--programs', help='a folder with the native exprlab')
    p.add_argument('--samples', required=True, help='the shipped grammars')
    p.add_argument('--artifacts', required=True)
    return p.parse_args()


# The native exprlab where there is one, else exprlab under node.
def exprlab_command(args):
    path = page_test.native(args, 'exprlab')
    return [path] if path else [args.node, args.exprlab]


def exprlab(args, *argv):
    out = subprocess.run(exprlab_command(args) + list(argv), check=True, capture_output=True).stdout
    return [json.loads(line) for line in out.decode().splitlines() if line]


def samples(args):
    names = sorted(f for f in os.listdir(args.samples) if f.endswith('.grammar'))
    return [(n[:-len('.grammar')], os.path.join(args.samples, n)) for n in names]


def grammar_address(p, text, raw, more=''):
    return (p.url + '#grammar=' + urllib.parse.quote(text, safe='') + '&text=' +
            urllib.parse.quote(raw, safe='') + more)


def wait_analyses(p, before, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        if int(p.js('return document.body.dataset.analyses || 0')) > before:
            return True
        time.sleep(0.02)
    return False


# A grammar with errors gets no check of the text: checked=False waits
# for the analysis alone.
def open_grammar(p, text, raw=b'a', more='', checked=True):
    p.driver.get('about:blank')
    p.driver.get(grammar_address(p, text, raw, more))
    return wait_analyses(p, 0) and (not checked or p.wait_checked(raw))


def wait_for(condition, seconds=30):
    end = time.time() + seconds
    while time.time() < end and not condition():
        time.sleep(0.05)
    return condition()


def short(action):
    kind, _, target = action.partition(' ')
    return 'acc' if kind == 'accept' else kind[0] + target


def holds_to_exprlab(p, args, name, path):
    """The sets, both tables, the verdicts and the conflicts, cell for cell."""
    text = open(path, encoding='utf-8').read()
    check(open_grammar(p, text), name + ': opened by its address')
    check(wait_for(lambda: p.js('return document.body.dataset.pictured') == p.js('return document.body.dataset.analyses')),
          name + ': its pictures come')
    undrawn = p.js('return Array.from(document.querySelectorAll(".picture .undrawn"), u => u.parentNode.id)')
    check(not undrawn and not p.text_of('grammar-status'), name + ': every picture drawn: %s' % undrawn)
    lines = exprlab(args, '--json', '--tables', '--grammar', path)
    a, t = lines[0]['analysis'], lines[1]['tables']
    rows = p.js('return Array.from(document.querySelectorAll("#sets tr[data-nonterminal]"),'
                ' r => [r.dataset.nonterminal, ...Array.from(r.cells, c => c.textContent)])')
    flags = [('left-recursive', a['leftRecursive']), ('unproductive', a['unproductive']),
             ('unreachable', a['unreachable']), ('cyclic', a['cyclic'])]
    want = [[n, n, 'yes' if n in a['nullable'] else 'no', ' '.join(a['first'][n]), ' '.join(a['follow'][n]),
             ', '.join(f for f, those in flags if n in those)]
            for n in a['first']]
    check(rows == want, name + ': the sets are exprlab\'s: %s' % rows)
    cells = p.js('return Array.from(document.querySelectorAll("#ll1-table td"), c =>'
                 ' [c.dataset.nonterminal, c.dataset.terminal, c.textContent, c.classList.contains("conflict")])')
    filled = {(c['nonterminal'], c['terminal']): c['productions'] for c in t['ll1']}
    for n, term, shown, conflict in cells:
        entries = filled.get((n, term), [])
        if shown != '/'.join(map(str, entries)) or conflict != (len(entries) > 1):
            check(False, name + ': LL(1) cell %s %s shows %r' % (n, term, shown))
    check(len(cells) == len(a['first']) * len(a['terminals']), name + ': an LL(1) cell a nonterminal and terminal')
    cells = p.js('return Array.from(document.querySelectorAll("#slr-table td"), c =>'
                 ' [c.dataset.state, c.dataset.symbol, c.textContent, c.classList.contains("conflict")])')
    actions = {(str(c['state']), c['terminal']): [short(x) for x in c['actions']] for c in t['action']}
    gotos = {(str(c['state']), c['nonterminal']): [str(c['to'])] for c in t['goto']}
    for state, symbol, shown, conflict in cells:
        entries = actions.get((state, symbol), gotos.get((state, symbol), []))
        if shown != '/'.join(entries) or conflict != (len(entries) > 1):
            check(False, name + ': SLR(1) cell %s %s shows %r, exprlab %s' % (state, symbol, shown, entries))
    check(len(cells) == len(t['states']) * (len(a['terminals']) + len(a['first'])), name + ': a cell each state and symbol')
    verdicts = p.js('return Object.fromEntries(Array.from(document.querySelectorAll("#classes [data-class]"),'
                    ' s => [s.dataset.class, [Number(s.dataset.conflicts), s.textContent]]))')
    names = {'ll1': 'LL(1)', 'lr0': 'LR(0)', 'slr1': 'SLR(1)', 'lalr1': 'LALR(1)', 'lr1': 'LR(1)'}

    def said(kind, n):
        return names[kind] + ': ' + ('yes' if n == 0 else 'no, %d conflict%s' % (n, '' if n == 1 else 's'))
    want = {k: [len(a[k]['conflicts']), said(k, len(a[k]['conflicts']))] for k in names}
    check(verdicts == want, name + ': the verdicts: %s, exprlab %s' % (verdicts, want))
    listed = p.js('return Array.from(document.querySelectorAll("#conflicts li"),'
                  ' i => [i.dataset.kind, i.dataset.state, i.dataset.terminal])')
    want = [[k, str(c.get('nonterminal', c.get('state'))), c.get('terminal', '')]
            for k in ('ll1', 'lr0', 'slr1', 'lalr1', 'lr1') for c in a[k]['conflicts']]
    check(listed == want, name + ': the conflicts are exprlab\'s: %s' % listed[:4])


def a_grammar_at_every_limit_is_shown(p, args):
    """A grammar at every limit of the lab shows its analysis: the verdicts
    exprlab's, the conflicts the lab explains listed and the others
    counted, and the rows of its tables, too large to send whole, built as
    they come into view, exprlab's, with the reasons of their cells."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'limits.grammar')
    check(open_grammar(p, open(path, encoding='utf-8').read()), 'limits: the analysis is shown, the text checked')
    lines = exprlab(args, '--json', '--tables', '--grammar', path)
    a, t = lines[0]['analysis'], lines[1]['tables']
    verdicts = p.js('return Object.fromEntries(Array.from(document.querySelectorAll("#classes [data-class]"),'
                    ' s => [s.dataset.class, Number(s.dataset.conflicts)]))')
    want = {k: len(a[k]['conflicts']) for k in ('ll1', 'lr0', 'slr1', 'lalr1', 'lr1')}
    check(verdicts == want, 'limits: the verdicts: %s, exprlab %s' % (verdicts, want))
    listed = p.js('return Array.from(document.querySelectorAll("#conflicts li:not(.conflicts-more)"), i => i.dataset.kind)')
    more = p.js('return Array.from(document.querySelectorAll("#conflicts .conflicts-more"), i => i.dataset.kind)')
    check(all(listed.count(k) == min(n, 1024) for k, n in want.items()) and
          more == [k for k, n in want.items() if n > 1024], 'limits: the explained conflicts listed, the rest counted: %s' % more)
    for kind, box, table in (('slr1', 'slr-table', t), ('lalr1', 'lalr-table', t['lalr1'])):
        pending = p.js('return document.querySelectorAll("#%s tr.rows-pending").length' % box)
        p.js('document.querySelector("#%s tbody:last-of-type").scrollIntoView()' % box)
        check(pending > 0 and wait_for(lambda: p.js('return document.querySelector("#%s tbody:last-of-type tr.rows-pending")'
                                                    ' === null' % box)), 'limits: the last rows of %s come into view' % kind)
        cells = p.js('return Array.from(document.querySelectorAll("#%s tbody:last-of-type td[data-state]"), c =>'
                     ' [c.dataset.state, c.dataset.symbol, c.textContent])' % box)
        actions = {(str(c['state']), c['terminal']): [short(x) for x in c['actions']] for c in table['action']}
        gotos = {(str(c['state']), c['nonterminal']): [str(c['to'])] for c in table['goto']}
        wrong = [c for c in cells if c[2] != '/'.join(actions.get((c[0], c[1]), gotos.get((c[0], c[1]), [])))]
        check(cells and int(cells[-1][0]) == len(table['states']) - 1 and not wrong,
              'limits: the last rows of %s are exprlab\'s: %s' % (kind, wrong[:2]))
    p.js('document.querySelector("#slr-table tbody:last-of-type td.why-able").focus()')
    check(wait_for(lambda: p.text_of('why') != ''), 'limits: a cell of the rows that came says why')
    p.js('document.querySelector("#lalr-table tbody:last-of-type td.why-able").focus()')
    check(p.text_of('why') == '', 'limits: a LALR(1) cell is not given the reasons of the SLR(1) one')


def lr_cell(table, cores, state, actions):
    """A cell's entries as the page writes them, each state named by its
    core where the table's states are LR(1) states."""
    def core(entry):
        kind, _, target = entry.partition(' ')
        return kind + ' ' + str(cores[int(target)]) if kind == 'shift' and cores else entry
    return [core(a) for a in actions]


def counterexamples_and_tables_hold_to_exprlab(p, args, name, path):
    """Each conflict lists one sentence box a way out of its cell, its
    text exprlab's (none where no sentence needs the way), the ambiguous
    ones marked; the LALR(1) and LR(1) tables hold exprlab's cells, those
    in conflict so marked, and those unlike the SLR(1) cell of the same
    items outlined."""
    lines = exprlab(args, '--json', '--tables', '--grammar', path)
    a, t = lines[0]['analysis'], lines[1]['tables']
    shown = p.js('return Array.from(document.querySelectorAll("#conflicts > li[data-kind]"), i => [i.dataset.kind,'
                 ' i.dataset.nonterminal || i.dataset.state, i.dataset.terminal, i.dataset.ambiguous === "true",'
                 ' Array.from(i.querySelectorAll(".counterexample"), c => [c.dataset.index, c.dataset.text === undefined'
                 ' ? null : c.dataset.text])])')
    want = []
    for kind in ('ll1', 'lr0', 'slr1', 'lalr1', 'lr1'):
        for c in a[kind]['conflicts']:
            x = c.get('counterexample')
            want.append([kind, str(c.get('nonterminal', c.get('state'))), c.get('terminal', ''), bool(x and x['ambiguous']),
                         [[str(i), text] for i, text in enumerate(x['texts'])] if x else []])
    check(shown == want, name + ': the counterexamples are exprlab\'s: %s' % [s for s in shown if s not in want][:2])
    cores = t['lr1Cores']
    for kind, table_id in (('lalr1', 'lalr-table'), ('lr1', 'lr1-table')):
        source = t[kind]
        if 'states' not in source:
            continue
        cells = p.js('return Array.from(document.querySelectorAll("#%s td"), c => [c.dataset.state, c.dataset.symbol,'
                     ' c.textContent, c.classList.contains("conflict"), c.classList.contains("differs")])' % table_id)
        actions = {(str(c['state']), c['terminal']): c['actions'] for c in source['action']}
        gotos = {(str(c['state']), c['nonterminal']): c['to'] for c in source['goto']}
        slr = {(str(c['state']), c['terminal']): c['actions'] for c in t['action']}
        slr_goto = {(str(c['state']), c['nonterminal']): c['to'] for c in t['goto']}
        own = cores if kind == 'lr1' else None
        wrong = []
        for state, symbol, text, conflict, differs in cells:
            core = str(cores[int(state)]) if own else state
            if symbol not in a['terminals']:
                to = gotos.get((state, symbol))
                entries = [] if to is None else [str(to)]
                unlike = (None if to is None else (cores[to] if own else to)) != slr_goto.get((core, symbol))
            else:
                entries = [short(x) for x in actions.get((state, symbol), [])]
                unlike = lr_cell(t, own, state, actions.get((state, symbol), [])) != slr.get((core, symbol), [])
            if text != '/'.join(entries) or conflict != (len(entries) > 1) or differs != unlike:
                wrong.append([state, symbol, text, conflict, differs, entries, unlike])
        check(not wrong, name + ': the %s table is exprlab\'s: %s' % (kind, wrong[:3]))


def fork_columns(p, box):
    """Per column of a fork's box: its way, whether it is the one taken,
    its heading and how its run ended."""
    return p.js('return Array.from(document.querySelectorAll("#%s .fork-run"), c => [c.dataset.take,'
                ' c.classList.contains("taken"), c.querySelector("h4").textContent, c.dataset.result])' % box)


def fork_offer(p, offer):
    """The ways a cell in conflict offers, where it offers them."""
    return p.js('return Array.from(document.querySelectorAll("#%s:not([hidden]) button[data-take]"),'
                ' b => [b.dataset.take, b.textContent])' % offer)


def the_dangling_else_forks_at_its_conflict(p, args):
    """A counterexample's link opens its sentence forked at its conflict
    with its way taken: both runs of the dangling else's sentence, stepped
    side by side, accept; back on the run, the cell in conflict offers each
    of its actions. The LL(1) parse forks so at a first-first clash, where
    only the production the sentence needs accepts it."""
    text = open(os.path.join(args.samples, 'dangling-else.grammar'), encoding='utf-8').read()
    check(open_grammar(p, text, b'a := 1'), 'dangling else: opened')
    link = p.js('return document.querySelector(\'#conflicts li[data-kind="slr1"] .counterexample[data-index="1"]'
                ' a.sentence\').href')
    sentence = urllib.parse.unquote_to_bytes(re.search(r'[#&]text=([^&]*)', link).group(1))
    check(p.follow(link) and p.wait_checked(sentence), 'dangling else: the sentence is checked')
    check(p.js('return document.body.dataset.forked') == '1', 'dangling else: forked with reduce 1 taken')
    heads = fork_columns(p, 'fork')
    check([h[:2] for h in heads] == [['0', False], ['1', True]] and heads[1][2] == 'reduce 1',
          'dangling else: a column a way, the one taken lit: %s' % heads)
    p.keys(Keys.END)
    ends = [h[3] for h in fork_columns(p, 'fork')]
    check(ends == ['accepts', 'accepts'], 'dangling else: both ways accept: %s' % ends)
    trees = p.js('return Array.from(document.querySelectorAll("#fork .fork-run .tree"), t =>'
                 ' Array.from(t.querySelectorAll("li"), r => r.dataset.depth + " " + r.textContent).join("\\n"))')
    check(len(trees) == 2 and trees[0] != trees[1], 'dangling else: the two trees hang else apart: %s' % trees)
    check(p.address().endswith('&take=1'), 'dangling else: the address names the way taken')
    p.keys(Keys.ESCAPE)
    offered = fork_offer(p, 'fork-offer')
    check(offered == [['0', 'shift 11'], ['1', 'reduce 1']], 'dangling else: the conflict offers its actions: %s' % offered)
    check(p.js('return document.getElementById("fork").hidden'), 'dangling else: Escape leaves the fork')
    text = open(os.path.join(args.samples, 'first-first.grammar'), encoding='utf-8').read()
    check(open_grammar(p, text, b'a'), 'first-first: opened')
    link = p.js('return document.querySelector(\'#conflicts li[data-kind="ll1"] .counterexample[data-index="1"]'
                ' a.sentence\').href')
    check(p.follow(link) and p.wait_checked(b'a'), 'first-first: the sentence is checked')
    note = p.text_of('meets-note')
    check(p.js('return document.body.dataset.mode') == 'll1' and 'needs production 2' in note,
          'first-first: the LL(1) parse opens where the sentence needs another production: %r' % note)
    check(p.js('return document.body.dataset.forked') == '1' and not p.js('return document.getElementById("ll1-fork").hidden'),
          'first-first: the LL(1) parse forked with production 2 taken')
    heads = fork_columns(p, 'll1-fork')
    check([h[:2] for h in heads] == [['0', False], ['1', True]] and heads[1][2] == 'S → identifier',
          'first-first: a column a production, the one taken lit: %s' % heads)
    p.keys(Keys.END)
    ends = [h[3] for h in fork_columns(p, 'll1-fork')]
    check(ends == ['fails', 'accepts'], 'first-first: only the production the sentence needs accepts it: %s' % ends)
    check(p.text_of('position').startswith('forked at step 1:'), 'first-first: the position counts steps: %r'
          % p.text_of('position'))
    p.keys(Keys.ESCAPE)
    offered = fork_offer(p, 'll1-fork-offer')
    check(offered == [['0', 'S → identifier + S'], ['1', 'S → identifier']],
          'first-first: the LL(1) cell offers its productions: %s' % offered)
    p.js('document.querySelector("#ll1-fork-offer button[data-take=\'1\']").click()')
    check(wait_for(lambda: p.js('return document.body.dataset.forked') == '1'),
          'first-first: a button forks the LL(1) parse')


def the_parse_runs_on_the_table_chosen(p, args):
    """Chosen in the shift panel, the LR(1) table runs the parse: its moves
    are in exprlab's LR(1) states, its picture is the LR(1) automaton, and
    the address carries the choice."""
    path = os.path.join(args.samples, 'lr1-not-lalr.grammar')
    check(open_grammar(p, open(path, encoding='utf-8').read(), b'+ a )', '&mode=shift'), 'LR(1) table: opened')
    before = p.js('return document.body.dataset.checked')
    p.js('const s = document.getElementById("shift-table"); s.value = "lr1"; s.dispatchEvent(new Event("change"))')
    end = time.time() + 20
    while time.time() < end and (p.js('return document.body.dataset.checked') == before or
                                 p.js('return page.run && page.run.runs && page.run.runs.table') != 'lr1'):
        time.sleep(0.05)
    lines = exprlab(args, '--json', '--grammar', path, '--table', 'lr1', '--shift', '--', '+ a )')
    want = [line['act']['state'] for line in lines if 'act' in line]
    states = p.js('return page.run.acts.map(a => a.state)')
    check(states == want, 'LR(1) table: the moves are in LR(1) states: %s, exprlab %s' % (states, want))
    check('table=lr1' in p.address(), 'LR(1) table: the address carries it')
    end = time.time() + 20
    while time.time() < end and 'LR(1)' not in (p.js('return document.getElementById("shift-automaton").dataset.title') or ''):
        time.sleep(0.05)
    drawn = p.js('return document.getElementById("shift-automaton").textContent')
    check('{ ) }' in drawn or '{ * }' in drawn, 'LR(1) table: the picture shows lookaheads')
    p.js('const s = document.getElementById("shift-table"); s.value = "slr1"; s.dispatchEvent(new Event("change"))')


def links_lead_to_marked_conflicts(p, args, name, path):
    """Each conflict's link opens its example where its technique meets it:
    the conflict listed is marked, and so is its cell where the technique
    runs: the LL(1) cell as the descent chooses, the SLR(1) cell as the
    parse acts, or the state the parse stands in."""
    text = open(path, encoding='utf-8').read()
    open_grammar(p, text)
    links = p.js('return Array.from(document.querySelectorAll("#conflicts li"), i => [i.dataset.kind,'
                 ' i.dataset.state, i.dataset.terminal, i.querySelector("a") && i.querySelector("a").href])')
    lab = exprlab(args, '--json', '--tables', '--grammar', path)
    refused = bool(lab[0]['analysis']['leftRecursive'])
    for kind, state, terminal, href in links:
        what = '%s: %s %s %s' % (name, kind, state, terminal)
        if not href:
            continue
        check(p.follow(href), what + ': the page shows the link')
        example = urllib.parse.unquote_to_bytes(re.search(r'[#&]text=([^&]*)', href).group(1))
        check(p.wait_checked(example), what + ': its example is checked')
        if kind in ('lalr1', 'lr1'):
            check('table=' + kind in href, what + ': the link carries its table: %s' % href)
        marked = p.js('return Array.from(document.querySelectorAll("#conflicts li.current"),'
                      ' i => [i.dataset.kind, i.dataset.state, i.dataset.terminal])')
        check([kind, state, terminal] in marked, what + ': the conflict is marked: %s' % marked)
        if kind == 'll1' and not refused:
            cell = p.js('const c = document.querySelector("#ll1-table td.current");'
                        ' return c && [c.dataset.nonterminal, c.dataset.terminal, c.classList.contains("conflict")]')
            check(cell == [state, terminal, True], what + ': the LL(1) cell is lit as the descent chooses: %s' % cell)
        elif kind == 'slr1':
            cell = p.js('const c = document.querySelector("#slr-table td.current");'
                        ' return c && [c.dataset.state, c.dataset.symbol, c.classList.contains("conflict")]')
            check(cell == [state, terminal, True], what + ': the SLR(1) cell is lit as the parse acts: %s' % cell)
        elif kind != 'll1':
            shown = p.js('return document.getElementById("shift").dataset.state')
            check(shown == state, what + ': the parse stands in state %s: %s' % (state, shown))


def left_recursion_steps_bottom_up_alone(p, args, path):
    """The shift-reduce parse steps to its verdict; the walk and the descent
    say they cannot run, and the grammar line marks the rules of the cycle."""
    text = open(path, encoding='utf-8').read()
    check(open_grammar(p, text, b'a-b-c', '&mode=shift'), 'left recursion: opened')
    p.keys(Keys.END)
    runs = exprlab(args, '--json', '--grammar', path, '--', 'a-b-c')[-1]['runs']
    check(p.text_of('shiftcheck-output') == runs['shift']['output'],
          'left recursion: the shift-reduce parse prints %r' % p.text_of('shiftcheck-output'))
    acts = p.js('return document.getElementById("shift").dataset.step')
    check(p.js('return document.getElementById("shift-line").textContent').endswith('accept: well-formed'),
          'left recursion: the last move accepts, at move %s' % acts)
    for panel, name in (('walk', 'the walk'), ('descent', 'the descent'), ('ll1', 'the LL(1) parse')):
        refused = p.js('return document.getElementById(arguments[0]).dataset.refused', panel)
        check(refused == 'left-recursion', 'left recursion: the %s refuses: %r' % (panel, refused))
        line = p.text_of(panel + '-line')
        check(runs[panel]['refused'] in line, 'left recursion: the %s says why: %r' % (panel, line))
        p.mode(panel)
        check(p.text_of('position') == name + ' cannot run on this grammar',
              'left recursion: the controls name the technique: %r' % p.text_of('position'))
    p.mode('shift')
    cycle = p.js('return Array.from(document.querySelectorAll("#grammar .rule.cycle"), r => r.dataset.symbol)')
    check(cycle == ['E', 'T'], 'left recursion: the rules of the cycle are marked: %s' % cycle)
    check(p.js('return document.getElementById("shift").dataset.refused') is None, 'the shift-reduce parse runs')
    p.open_text(b'a+b', fresh=True)
    p.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    marked = p.js('return document.querySelectorAll("#grammar .rule.cycle").length')
    check(marked == 0, 'the built-in grammar, stepped, has no cycle marked: %d' % marked)


HIDDEN = ('S -> "-" X "+" | S "-" | "+" X "(" | Y "(" Y "-"\n'
          'X -> Y B "+" | "(" "+" "("\nB -> Y B "+" | "(" "+" "("\nY -> empty\n')


def a_run_that_would_reduce_for_ever_stops(p, args):
    """Left recursion hidden behind an empty nonterminal: the analysis says
    where the parse would reduce for ever, the run stops there after its
    fourth move, which decides it and says why, and the page goes on
    answering keys."""
    check(open_grammar(p, HIDDEN, b'- - - + / (', '&mode=shift'), 'hidden left recursion: opened')
    loops = p.js('return Array.from(document.querySelectorAll("#shift-loops li"), i => [i.dataset.state,'
                 ' i.dataset.terminal, i.querySelector("a") && i.querySelector("a").dataset.text])')
    check(loops == [['15', '-', '+ -']], 'hidden left recursion: the analysis says where: %s' % loops)
    check(p.js('return document.getElementById("shift").dataset.loops') == '4', 'hidden left recursion: data-loops')
    p.keys('f')
    line = p.text_of('shift-line')
    check('would come round for ever' in line and 'B -> Y B "+" is left-recursive through the empty Y' in line,
          'hidden left recursion: the deciding move says why: %r' % line)
    check(p.text_of('position') == 'move 4 of 4', 'hidden left recursion: it decides at move 4: %r' % p.text_of('position'))
    p.keys(Keys.HOME)
    check(p.text_of('position') == 'move 1 of 4', 'hidden left recursion: the keys still step: %r' % p.text_of('position'))
    check('stops' in p.text_of('verdict'), 'hidden left recursion: the verdict says it stops: %r' % p.text_of('verdict'))


def what_overruns_is_stopped(p):
    """A run or an analysis that does not answer in time is ended with its
    worker and said so; the page goes on with a fresh one. (The limits are
    made a millisecond to make any run overrun.)"""
    open_grammar(p, 'S -> identifier | S "+" identifier', b'a')
    p.js('page.limits.trace = 1')
    p.js('const t = document.getElementById("text"); t.value = "a+".repeat(1000) + "a";'
         ' t.dispatchEvent(new Event("input"))')
    end = time.time() + 20
    while time.time() < end and p.js('return document.body.dataset.overdue') != 'run':
        time.sleep(0.05)
    check(p.js('return document.body.dataset.overdue') == 'run', 'an overrunning run is stopped')
    check('did not end within' in p.text_of('verdict'), 'and the page says so: %r' % p.text_of('verdict'))
    p.js('page.limits.trace = 20000')
    check(p.open_text(b'a+a', fresh=True), 'a fresh worker checks the next text')
    p.js('grammarEditor.limits.analysis = 1')
    before = int(p.js('return document.body.dataset.analyses') or 0)
    p.js('const e = document.getElementById("grammar-editor"); e.value = arguments[0];'
         ' e.dispatchEvent(new Event("input"))', 'S -> identifier | S "-" identifier')
    check(wait_analyses(p, before), 'an overrunning analysis is answered')
    error = p.text_of('grammar-errors')
    check('did not end within' in error, 'an overrunning analysis is stopped and said so: %r' % error)
    p.js('grammarEditor.limits.analysis = 20000')


def a_large_picture_waits_to_be_asked_for(p):
    """Twelve binary operators make an LR(0) automaton of 211 arcs, which
    would keep Graphviz a second or more: the analysis and the other
    pictures come without it, and it is offered, laid out when asked for
    with the parse's marks on it."""
    ops = '+ - * / % ^ & | < > = !'.split()
    text = 'E -> ' + ' | '.join('E "%s" E' % o for o in ops) + ' | "(" E ")" | identifier'
    check(open_grammar(p, text), 'twelve operators: opened')
    check(wait_for(lambda: p.js('return document.body.dataset.pictured') == p.js('return document.body.dataset.analyses'), 10),
          'twelve operators: the pictures laid out at once come')
    box = p.driver.find_element(By.ID, 'shift-automaton')
    check(box.text.startswith('The SLR(1) automaton has 211 arcs') and not box.find_elements(By.TAG_NAME, 'svg'),
          'twelve operators: the automaton is offered: %r' % box.text)
    check(p.js('return document.querySelector("#syntax-graph svg") !== null'), 'twelve operators: the syntax graph is drawn')
    button = box.find_element(By.CSS_SELECTOR, 'button.lay-out')
    p.js('arguments[0].scrollIntoView({block: "center"})', button)
    button.send_keys(Keys.ENTER)
    check(wait_for(lambda: box.find_elements(By.CSS_SELECTOR, 'svg .current'), 60),
          'twelve operators: laid out when asked for, the state at work marked')


def a_grammar_of_its_own_words(p, args):
    """The dangling else as the book writes it: its words head the tables'
    columns, its lexer is drawn with every word readable on it, and the
    text strip shows the lexemes its lexer makes."""
    text = open(os.path.join(args.samples, 'dangling-else.grammar'), encoding='utf-8').read()
    raw = b'if a then if b then x:=1 else y := 2'
    check(open_grammar(p, text, raw, '&mode=shift'), 'dangling else: opened')
    cell = p.js('const c = document.querySelector(\'#ll1-table td[data-nonterminal="S"][data-terminal="if"]\');'
                ' return c && c.textContent')
    check(cell == '1/2', 'dangling else: the LL(1) cell of S on if: %r' % cell)
    check(p.js('return document.querySelectorAll(\'#slr-table td[data-symbol="else"]\').length') > 0,
          'dangling else: the SLR(1) table has a column for else')
    drawn = p.js('return document.getElementById("lexer-automaton").textContent')
    for word in ('if then else', ':', '='):
        check(word in drawn, 'dangling else: %r can be read on the lexer: %r' % (word, drawn[:80]))
    strip = p.js('return Array.from(document.querySelectorAll("#text-view .lexeme"),'
                 ' s => [s.textContent, s.dataset.terminal])')
    want = [['if', 'if'], ['a', 'ident'], ['then', 'then'], ['if', 'if'], ['b', 'ident'], ['then', 'then'],
            ['x', 'ident'], [':=', ':='], ['1', 'number'], ['else', 'else'], ['y', 'ident'], [':=', ':='],
            ['2', 'number']]
    check(strip == want, 'dangling else: the strip shows the lexemes: %s' % strip)


def the_goto_is_lit_where_a_reduction_uncovers(p):
    """After a reduction the GOTO cell lit is in the row of the state the
    reduction uncovered, in its left side's column."""
    check(open_grammar(p, 'S -> "(" S ")" | identifier', b'(a)', '&mode=shift&step=3'), 'opened at move 3')
    act = p.js('return page.run.acts[2]')
    cell = p.js('const c = document.querySelector("#slr-table td.next"); return c && [c.dataset.state, c.dataset.symbol]')
    check(act['action'] == 'reduce' and cell == [str(act['exposed']), 'S'],
          'the GOTO cell of %s is lit: %s' % (act['production'], cell))


def a_bad_word_is_shown_at_its_place(p, args, path):
    """The error at its line and column, as exprlab says it; the last
    analysis stays, marked stale."""
    text = open(path, encoding='utf-8').read()
    open_grammar(p, text)
    classes = p.text_of('classes')
    editor = p.driver.find_element(By.ID, 'grammar-editor')
    before = int(p.js('return document.body.dataset.analyses'))
    editor.send_keys(Keys.CONTROL, Keys.END)
    editor.send_keys('\nF -> "a b"')
    check(wait_analyses(p, before), 'the edit is analysed')
    bad = p.js('return document.getElementById("grammar-editor").value')
    result = subprocess.run(exprlab_command(args) + ['--grammar', '-'], input=bad.encode(), capture_output=True)
    said = result.stderr.decode().strip()
    error = p.js('const e = document.querySelector("#grammar-errors li");'
                 ' return e && [e.dataset.line, e.dataset.column, e.textContent]')
    check(error is not None, 'the error is shown')
    if error:
        line, column, sentence = error
        check(said.startswith('exprlab: -:%s:%s: ' % (line, column)), 'at exprlab\'s line and column: %s, %s' % (error, said))
        check(sentence.endswith(said.split(': ', 3)[-1]), 'in exprlab\'s words: %r' % sentence)
    check(p.js('return document.getElementById("lab").dataset.stale') == 'true', 'the last analysis is marked stale')
    check(p.text_of('classes') == classes, 'the last analysis stays: ' + p.text_of('classes'))


def markup_stays_text(p):
    """A grammar that holds markup, with errors or without, is only ever
    text: no element comes of it and nothing in it runs."""
    elements = p.js('return document.getElementsByTagName("*").length')
    for text in ('<img src=x onerror="document.body.dataset.injected=1">',
                 'S -> identifier # <img src=x onerror="document.body.dataset.injected=1">',
                 '<script>document.body.dataset.injected=1</script> -> identifier'):
        check(open_grammar(p, text, b'a', checked=False), 'analysed: %r' % text)
        time.sleep(0.2)
        check(p.js('return document.querySelectorAll("img, #lab script, #grammar-errors *:not(li)").length') == 0,
              'no element comes of %r' % text)
        check(p.js('return document.body.dataset.injected') is None, 'nothing of %r runs' % text)
        check(p.js('return document.getElementById("grammar-editor").value') == text, 'the editor holds it as text')
    check(p.js('return document.getElementsByTagName("*").length') < elements * 3, 'the page did not grow markup')


def reanalysis_time(p, args):
    """Each shipped grammar typed over the last: the time from the edit to
    its analysis on the page, median of three rounds; and a burst of edits
    ends on the last one's analysis."""
    open_grammar(p, 'S -> identifier')
    texts = [open(path, encoding='utf-8').read() for _, path in samples(args)]
    times = []
    for _ in range(3):
        for text in texts:
            before = int(p.js('return document.body.dataset.analyses'))
            p.js('const e = document.getElementById("grammar-editor"); e.value = arguments[0];'
                 ' e.dispatchEvent(new Event("input"))', text)
            check(wait_analyses(p, before), 'an edit is analysed')
            times.append(float(p.js('return document.body.dataset.analysisMillis')))
    median = statistics.median(times)
    report = 're-analysis after an edit: median %.1f ms, slowest %.1f ms, over %d edits of the %d shipped grammars' % (
        median, max(times), len(times), len(texts))
    print(report, flush=True)
    with open(os.path.join(args.artifacts, 'reanalysis.txt'), 'w') as out:
        out.write(report + '\n')
    before = int(p.js('return document.body.dataset.analyses'))
    for text in texts + texts:
        p.js('const e = document.getElementById("grammar-editor"); e.value = arguments[0];'
             ' e.dispatchEvent(new Event("input"))', text)
    check(wait_analyses(p, before), 'a burst of edits is analysed')
    time.sleep(1)
    shown = p.js('return Array.from(document.querySelectorAll("#sets tr[data-nonterminal]"), r => r.dataset.nonterminal)')
    last = exprlab(args, '--json', '--tables', '--grammar', samples(args)[-1][1])[0]['analysis']['first']
    check(shown == list(last), 'the burst ends on the last edit\'s analysis: %s' % shown)


def the_ll1_parse_steps_by_its_table(p, args):
    """The table-driven LL(1) parse on the programs' grammar and on a
    learner's: each step lights the cell of the symbol on top and the
    lexeme at hand, its stack is the one exprlab writes, a conflicting cell
    is said to be settled by its first production, and it prints what
    exprlab says it prints."""
    for name, raw in (('expressions', b'x-(y+1)*2'), ('first-first', b'a+b')):
        path = os.path.join(args.samples, name + '.grammar')
        check(open_grammar(p, open(path, encoding='utf-8').read(), raw, '&mode=ll1'), name + ': opened in ll1 mode')
        lines = exprlab(args, '--json', '--grammar', path, '--', raw.decode())
        steps = [line['ll1'] for line in lines if 'll1' in line]
        check(p.text_of('ll1-output') == lines[-1]['runs']['ll1']['output'],
              name + ': the LL(1) parse prints %r' % p.text_of('ll1-output'))
        for k, step in enumerate(steps):
            shown = p.js('const c = document.querySelector("#ll1-parse-table td.current, #ll1-parse-table td.fails");'
                         ' return [document.getElementById("ll1").dataset.step, c && c.dataset.nonterminal,'
                         ' c && c.dataset.terminal, Array.from(document.querySelectorAll("#ll1-stack li"),'
                         ' i => i.classList.contains("more") ? "..." : i.textContent).join(" ")]')
            top = step['stack'].split(' ')[-1]
            nonterminal = top if top in p.js('return page.lab.nonterminals') else None
            want = [str(k + 1), nonterminal, p.js('return page.names[arguments[0]]', step['term']) if nonterminal else None,
                    step['stack']]
            check(shown == want, '%s, step %d: page %s, exprlab %s' % (name, k + 1, shown, want))
            p.keys(Keys.ARROW_RIGHT)
        line = p.text_of('ll1-line')
        check(line.endswith('well-formed') if name == 'expressions' else 'the parse fails here' in line,
              name + ': the last step says the verdict: %r' % line)
    p.keys(Keys.HOME)
    check('the first production of a conflicting cell' in p.text_of('ll1-line'),
          'first-first: the step that settles the conflict says so: %r' % p.text_of('ll1-line'))
    p.mode('both')
    at = []
    for _ in range(2):
        at.append(p.js('return [document.getElementById("ll1").dataset.step, String(page.pos.ll1 + 1)]'))
        p.keys(Keys.ARROW_RIGHT)
    check(all(a[0] == a[1] for a in at) and at[0][0] != at[1][0], 'all, by lexeme: the LL(1) panel steps too: %s' % at)


def earley_steps_its_chart_with_every_tree(p, args):
    """Earley's panel steps the chart an item at a time, each item in its
    set with how it came as exprlab writes it, the rule of its production
    lit; the trees, where they part, the derivations and the CYK table
    are exprlab's; on the programs' grammar too."""
    grammar = 'S -> S "+" S | identifier'
    check(open_grammar(p, grammar, b'a+b+c', '&mode=earley'), 'earley: opened in earley mode')
    with tempfile.NamedTemporaryFile('w', suffix='.grammar', delete=False) as f:
        f.write(grammar + '\n')
    runs = exprlab(args, '--json', '--grammar', f.name, '--', 'a+b+c')[-1]['runs']
    os.unlink(f.name)
    earley, cyk = runs['earley'], runs['cyk']
    panel = 'return [document.getElementById("earley").dataset.sentence, document.getElementById("earley").dataset.trees]'
    check(p.js(panel) == ['true', '2'], 'earley: a sentence of two trees: %s' % p.js(panel))
    items = [(s, k, i) for s, items in enumerate(earley['sets']) for k, i in enumerate(items)]
    for n, (s, k, item) in enumerate(items):
        shown = p.js('const i = document.querySelector("#earley-sets .earley-set[data-set=\'" + arguments[0] + "\'] '
                     '.earley-item.current"); return i && [i.dataset.production, i.dataset.dot, i.dataset.origin, '
                     'i.dataset.how, i.dataset.at, document.getElementById("earley").dataset.step, '
                     'document.getElementById("grammar").dataset.rule]', s)
        want = [str(item['production']), str(item['dot']), str(item['origin']), item['how'], '%d:%d' % (s, k),
                str(n + 1), 'S' if item['production'] else '']
        check(shown == want, 'earley, item %d: page %s, exprlab %s' % (n + 1, shown, want))
        p.keys(Keys.ARROW_RIGHT)
    check('the chart is done: a sentence of the grammar (Earley: 2 trees)' in p.text_of('earley-line'),
          'earley: the last item says what the chart makes of the text: %r' % p.text_of('earley-line'))
    check('mode=earley' in p.driver.current_url, 'earley: the address names the mode')
    trees = p.js('return Array.from(document.querySelectorAll("#trees .tree"), t => [t.dataset.index, '
                 't.querySelectorAll("[data-ambiguous=\'true\']").length, t.querySelectorAll(".row").length])')
    check(trees == [['0', 1, 10], ['1', 1, 10]], 'earley: two trees of ten nodes, each with its parting node: %s' % trees)
    for kind in ('leftmost', 'rightmost'):
        forms = p.js('return Array.from(document.querySelectorAll("#derivation[data-kind=\'" + arguments[0] + "\'] li"),'
                     ' l => l.textContent.trim().replace(/\\s+/g, " "))', kind)
        want = [' '.join(form) for form in earley['derivations'][kind]]
        check(forms == want, 'earley: the %s derivation: page %s, exprlab %s' % (kind, forms, want))
    cells = p.js('return Array.from(document.querySelectorAll("#cyk td"), c => [Number(c.dataset.from), '
                 'Number(c.dataset.length), c.textContent])')
    want = sorted([i, l + 1, ' '.join(names)] for i, row in enumerate(cyk['table']) for l, names in enumerate(row))
    check(sorted(cells) == want, 'earley: the CYK table: page %s, exprlab %s' % (sorted(cells), want))
    check(p.text_of('cyk-grammar') == cyk['grammar'], 'earley: the normal form beside the table')
    check(p.text_of('earley-output') == 'a sentence of the grammar (Earley: 2 trees)',
          'earley: it says what the grammar makes of the text: %r' % p.text_of('earley-output'))
    # The programs' grammar: the lab's chart, joined to their trace.
    p.driver.get('about:blank')
    p.driver.get(p.url + '#text=a*(b%2Bc)&mode=earley&step=last')
    check(p.wait_checked(b'a*(b+c)'), 'earley: the programs\' grammar opened')
    check(p.js(panel) == ['true', '1'] and 'the chart is done' in p.text_of('earley-line'),
          'earley: the built-in grammar: one tree, the chart done: %s %r' % (p.js(panel), p.text_of('earley-line')))


def lines_agree_where_nothing_runs_but_one(p):
    """A left-recursive grammar whose other rule is cyclic: no technique
    runs, and no line says another copes; all, by lexeme, decides where the
    one technique that runs decides, not at the first lexeme."""
    check(open_grammar(p, 'S -> S "+" identifier | identifier | S', b'a+b', '&mode=walk'), 'both refused: opened')
    for panel in ('walk', 'descent', 'll1', 'shift'):
        line = p.text_of(panel + '-line')
        check('cannot run' in line and 'copes' not in line and 'run on it' not in line,
              'both refused: the %s line contradicts no other: %r' % (panel, line))
    check(open_grammar(p, 'E -> E "-" identifier | identifier', b'a-b-', '&mode=both'), 'left recursion: opened')
    p.keys('f')
    at = p.js('return [page.pos.lexeme, document.getElementById("shift").dataset.fails]')
    check(at == [5, 'true'], 'all, by lexeme: F goes where the shift-reduce parse decides: %s' % at)


def a_link_the_run_does_not_meet_says_so(p):
    """S -> A A: the example of state 3 on "(" gets there only if state
    0's conflict goes the other way; the list says so, and the link opened
    says so rather than stop silently at the end."""
    check(open_grammar(p, 'S -> A A\nA -> "(" A | empty', b'('), 'A A: opened')
    unmet = p.js('return Array.from(document.querySelectorAll("#conflicts li[data-met=false]"),'
                 ' i => [i.dataset.kind, i.dataset.state, i.dataset.terminal, i.querySelector("a").href])')
    check([u[:3] for u in unmet] == [['slr1', '3', '(']], 'A A: the conflict the run does not meet: %s' % unmet)
    if unmet:
        check(p.follow(unmet[0][3]) and p.wait_checked(b'('), 'A A: the link is shown')
        check(p.js('return document.body.dataset.meets') == 'unmet', 'A A: the page knows the run does not meet it')
        note = p.text_of('meets-note')
        check('does not bring the shift-reduce parse to state 3 with ( next' in note, 'A A: and says why: %r' % note)


def a_first_view_shows_where_to_type(args):
    """Opened plainly, with a text or a grammar, the page does not scroll
    itself: the text field and the grammar editor are in view."""
    for width, height in ((1280, 800), (500, 900)):
        driver = browser(args, width, height)
        try:
            p = page(driver, args.page)
            for address, raw in (('', b'x-(y+1)*2'), ('#text=a%2Bb', b'a+b'),
                                 ('#grammar=' + urllib.parse.quote('S -> identifier', safe='') + '&text=a', b'a')):
                driver.get('about:blank')
                driver.get(p.url + address)
                check(p.wait_checked(raw), '%d: %r checked' % (width, address))
                wait_analyses(p, 0)
                time.sleep(0.3)
                where = p.js('return [scrollY, document.getElementById("text").getBoundingClientRect().bottom'
                             ' <= innerHeight]')
                check(where == [0, True], '%d, %r: no scroll, the text field in view: %s' % (width, address, where))
            if width == 1280:
                driver.save_screenshot(os.path.join(args.artifacts, 'first-view-1280x800.png'))
            else:
                driver.save_screenshot(os.path.join(args.artifacts, 'first-view-500.png'))
        finally:
            driver.quit()


def a_grammar_with_errors_is_shown_as_typed(p):
    """An address whose grammar has an error: the grammar line shows it as
    typed, no heading names a program, and a click on the error puts the
    editor's caret on it."""
    text = 'S -> identifier\nT -> "+" U'
    check(open_grammar(p, text, b'a', checked=False), 'an unread grammar: opened')
    time.sleep(0.3)
    check(p.text_of('grammar') == text, 'the grammar line shows it as typed: %r' % p.text_of('grammar'))
    headings = p.js('return Array.from(document.querySelectorAll("#verdicts h2, .panel h2"), h => h.textContent).join(" ")')
    check(not re.search('tablecheck|callcheck|shiftcheck', headings), 'no program is named: %r' % headings)
    check(p.js('return document.getElementById("grammar-editor").dataset.error') == '2:10', 'the editor is marked')
    p.driver.find_element(By.CSS_SELECTOR, '#grammar-errors li').click()
    where = p.js('const e = document.getElementById("grammar-editor");'
                 ' return [document.activeElement === e, e.selectionStart, e.selectionEnd]')
    check(where == [True, 25, 26], 'a click puts the caret on the error: %s' % where)


def the_analysis_numbers_flags_and_warns(p, args):
    """The productions numbered, the nonterminals' flags, the precedence
    declarations' choices and a production written twice."""
    path = os.path.join(args.samples, 'precedence.grammar')
    check(open_grammar(p, open(path, encoding='utf-8').read(), b'a+b*c-d'), 'precedence: opened')
    a = exprlab(args, '--json', '--tables', '--grammar', path)[0]['analysis']
    shown = p.js('return Array.from(document.querySelectorAll("#productions li"), i => [i.value, i.textContent])')
    check(shown[:2] == [[0, "E' \u2192 E"], [1, 'E \u2192 E + E']], 'the productions numbered: %s' % shown[:2])
    resolved = p.js('return Array.from(document.querySelectorAll("#precedence li"),'
                    ' i => [i.dataset.kind, Number(i.dataset.state), i.dataset.terminal, i.dataset.chosen])')
    check(resolved == [[r['class'], r['state'], r['terminal'], r['chosen']] for r in a['precedence']],
          'the cells precedence settled: %s' % resolved[:3])
    check(open_grammar(p, 'S -> A identifier | number\nA -> A "+"\nU -> number', b'1'), 'flags: opened')
    flags = p.js('return Object.fromEntries(Array.from(document.querySelectorAll("#sets tr[data-nonterminal]"),'
                 ' r => [r.dataset.nonterminal, r.dataset.flags]))')
    check(flags == {'S': '', 'A': 'left-recursive unproductive', 'U': 'unreachable'}, 'the flags: %s' % flags)
    check(open_grammar(p, 'S -> identifier | identifier', b'a'), 'a production twice: opened')
    warning = p.js('const w = document.querySelector("#grammar-errors li.warning"); return w && w.textContent')
    check(warning is not None and 'repeats production 1' in warning, 'a production twice is warned of: %r' % warning)


def a_sample_brings_its_own_text(p, args):
    """Each sample in the menu is named by a title of its own and opens
    with a text of its language, which every technique that runs accepts
    or, where a conflict settled by the first choice turns it away, says."""
    p.driver.get('about:blank')
    p.driver.get(p.url)
    p.wait_checked(b'x-(y+1)*2')
    wait_analyses(p, 0)
    labels = p.js('return Array.from(document.querySelectorAll("#grammar-samples option"), o => o.textContent).slice(1)')
    check(labels and all(label.endswith('.') for label in labels), 'the menu\'s labels are whole: %s' % labels)
    for name, path in samples(args):
        example = re.search(r'^# example: (.*)$', open(path, encoding='utf-8').read(), re.M).group(1)
        before = int(p.js('return document.body.dataset.analyses'))
        p.js('const s = document.getElementById("grammar-samples");'
             ' s.selectedIndex = Array.from(s.options).findIndex(o => o.textContent.startsWith(arguments[0] + ":"));'
             ' s.dispatchEvent(new Event("change"))', name)
        check(wait_analyses(p, before), name + ': analysed')
        check(p.wait_checked(example.encode()), name + ': its own text is checked: %r' % example)
        check(p.js('return document.getElementById("text").value') == example, name + ': the field holds it')
        check(p.text_of('shiftcheck-output').startswith('\nAll right.'),
              name + ': the shift-reduce parse accepts it: %r' % p.text_of('shiftcheck-output'))


def transformations_keep_the_text(p, args):
    """Left recursion removed from the left-recursive sample: the editor
    holds what exprlab --transform writes, the address follows, the descent
    that refused runs on the same text, the verdicts stand before and after;
    its steps are stepped through, each with the productions it removed and
    added; undo and redo step between the two; a transformation with
    nothing to do says so."""
    path = os.path.join(args.samples, 'left-recursive.grammar')
    text = open(path, encoding='utf-8').read()
    check(open_grammar(p, text, b'a-b-c', '&mode=descent'), 'transform: opened')
    check('cannot run' in p.text_of('descent-line'), 'transform: the descent refuses before')
    done = exprlab(args, '--json', '--transform', 'left-recursion', '--grammar', path)[0]['transformed']
    want = done['grammar']

    def wait_for(condition, seconds=30):
        end = time.time() + seconds
        while time.time() < end and not condition():
            time.sleep(0.05)
        return condition()
    before = int(p.js('return document.body.dataset.analyses || 0'))
    p.driver.find_element(By.CSS_SELECTOR, 'button[data-transform="left-recursion"]').click()
    check(wait_for(lambda: p.js('return document.getElementById("grammar-editor").value') == want),
          'transform: the editor holds what exprlab writes: %r' % p.js('return document.getElementById("grammar-editor").value'))
    check(wait_analyses(p, before) and p.wait_checked(b'a-b-c'), 'transform: analysed and run again')
    address = urllib.parse.unquote(p.address())
    check('grammar=' + want in address and 'text=a-b-c' in address, 'transform: the address follows: %r' % address[:120])
    check(wait_for(lambda: 'cannot run' not in p.text_of('descent-line')),
          'transform: the descent runs after: %r' % p.text_of('descent-line'))
    rows = p.js('return Array.from(document.querySelectorAll("#transform-compare tbody tr"),'
                ' r => Array.from(r.cells, c => c.textContent))')
    check(not p.js('return document.getElementById("transform-compare").hidden') and
          ['LL(1)', 'no, 6 conflicts', 'yes'] in rows and ['the descent', 'cannot run', 'well-formed'] in rows,
          'transform: before and after side by side: %s' % rows)
    def shown():
        return p.js('return Array.from(document.querySelectorAll("#transform-step-list > li.current .changes li"),'
                    ' l => l.textContent)')
    steps = done['steps']
    check(len(steps) >= 2 and p.text_of('transform-step-at') == 'step 1 of %d' % len(steps) and
          shown() == ['− ' + x for x in steps[0]['removed']] + ['+ ' + x for x in steps[0]['added']],
          'transform: the first step with its changes: %r %r' % (p.text_of('transform-step-at'), shown()))
    p.driver.find_element(By.ID, 'transform-step-on').send_keys(Keys.ENTER)
    check(p.text_of('transform-step-at') == 'step 2 of %d' % len(steps) and
          # At the last step the keyboard stays on the stepper.
          (len(steps) > 2 or p.js('return document.activeElement.id') == 'transform-step-back') and
          shown() == ['− ' + x for x in steps[1]['removed']] + ['+ ' + x for x in steps[1]['added']] and
          p.js('return document.querySelector("#transform-step-list > li[aria-current=step]").dataset.step') == '1',
          'transform: stepped on: %r' % shown())
    p.js('document.getElementById("lab").scrollIntoView()')
    p.driver.save_screenshot(os.path.join(args.artifacts, 'lab-transformed-1280x800.png'))
    p.driver.find_element(By.ID, 'transform-step-back').click()
    check(p.text_of('transform-step-at') == 'step 1 of %d' % len(steps) and
          p.js('return document.getElementById("transform-step-back").disabled'), 'transform: stepped back to the first')
    p.driver.find_element(By.ID, 'grammar-undo').click()
    check(wait_for(lambda: p.js('return document.getElementById("grammar-editor").value') == text), 'transform: undone')
    check(p.js('return document.getElementById("transform-steps").hidden'), 'transform: its steps gone with it')
    p.driver.find_element(By.ID, 'grammar-redo').click()
    check(wait_for(lambda: p.js('return document.getElementById("grammar-editor").value') == want), 'transform: redone')
    p.driver.find_element(By.CSS_SELECTOR, 'button[data-transform="left-recursion"]').click()
    check(wait_for(lambda: p.js('return document.getElementById("transform-note").dataset.outcome') == 'unchanged'),
          'transform: nothing to change, said: %r' % p.text_of('transform-note'))


def an_exercise_is_checked_and_each_fact_says_why(p, args):
    """quiz=first,follow on the built-in grammar: blank inputs, no answer
    on show, an unknown part named; one right and two wrong answers checked,
    each wrong one diagnosed; the answers shown on request. Without a quiz,
    a member clicked says why, its chain lit in the grammar line."""
    p.driver.get('about:blank')
    p.driver.get(p.url + '#quiz=first,follow,bogus&text=a')
    check(wait_analyses(p, 0), 'quiz: analysed')
    check('quiz=bogus' in p.text_of('page-errors'), 'quiz: the unknown part named: %r' % p.text_of('page-errors'))
    blanks = p.js('return Array.from(document.querySelectorAll("#analysis input[data-quiz]"), i => i.dataset.quiz + " " +'
                  ' i.dataset.nonterminal + "=" + i.value)')
    check(len(blanks) == 10 and all(b.endswith('=') for b in blanks), 'quiz: ten blank inputs: %s' % blanks)
    check(not p.js('return document.querySelector("#sets .member")'), 'quiz: no member on show')
    answers = {('first', 'S'): 'ident, number, "("', ('follow', 'Y'): 'end', ('follow', 'Z'): 'end ) + - *'}
    for (kind, n), text in answers.items():
        p.driver.find_element(By.CSS_SELECTOR, 'input[data-quiz="%s"][data-nonterminal="%s"]' % (kind, n)).send_keys(text)
    p.driver.find_element(By.ID, 'quiz-check').click()
    verdicts = {(kind, n): p.js('const i = document.querySelector(\'input[data-quiz="\' + arguments[0] + \'"]'
                                '[data-nonterminal="\' + arguments[1] + \'"]\'); const d = i.parentNode.querySelector(".diagnosis");'
                                ' return [i.dataset.verdict, d ? d.textContent : null]', kind, n)
                for kind, n in answers}
    check(verdicts[('first', 'S')] == ['right', None], 'quiz: FIRST(S) right: %s' % verdicts[('first', 'S')])
    y = verdicts[('follow', 'Y')]
    check(y[0] == 'wrong' and y[1].startswith('missing ): ")" is in FOLLOW(Y): Y ends S -> X Y'),
          'quiz: FOLLOW(Y) lacks ), and why: %s' % y)
    z = verdicts[('follow', 'Z')]
    check(z[0] == 'wrong' and 'extra *: * is not in FOLLOW(Z): in X -> R Z, Z ends it, so also by what follows X (end ) + -)' in z[1],
          'quiz: FOLLOW(Z) has * too many, and why not: %s' % z)
    for width, name in ((1280, '1280x800'), (500, '500')):
        p.driver.set_window_size(width, 800)
        p.js('document.getElementById("quiz").scrollIntoView()')
        time.sleep(0.3)
        p.driver.save_screenshot(os.path.join(args.artifacts, 'lab-quiz-checked-%s.png' % name))
    p.driver.set_window_size(1280, 800)
    p.driver.find_element(By.ID, 'quiz-show').click()
    shown = p.js('return document.querySelector(\'input[data-quiz="follow"][data-nonterminal="Y"]\').value')
    check(shown == 'end )', 'quiz: the answer shown: %r' % shown)

    p.driver.get('about:blank')
    p.driver.get(p.url + '#text=a')
    check(wait_analyses(p, 0), 'why: analysed')
    shown = p.js('return ["quiz", "quiz-move", "transform-compare"].filter(id =>'
                 ' getComputedStyle(document.getElementById(id)).display !== "none")')
    check(shown == [], 'no exercise: none of its parts on show: %s' % shown)
    p.driver.find_element(By.CSS_SELECTOR, '#sets .member[data-set="follow"][data-nonterminal="Y"][data-terminal=")"]').click()
    want = [line for line in exprlab(args, '--json', '--why') if 'why' in line][0]['why']['follow']['Y'][')']
    lit = p.js('return Array.from(document.querySelectorAll("#grammar .alt.why-lit"), a => Number(a.dataset.production))')
    check(p.text_of('why').startswith('")" is in FOLLOW(Y): Y ends S -> X Y') and sorted(lit) == sorted(q for q, _ in want),
          'why: the member says why, its chain lit: %r %s' % (p.text_of('why'), lit))


def a_table_exercise_blanks_the_rows_that_come_later(p):
    """quiz=action on a table of more states than are built at once: the
    rows built as they come into view are blanked too, no answer on show."""
    text = 'S -> ' + ' | '.join('"a%d" "b"' % i for i in range(40))
    p.driver.get('about:blank')
    p.driver.get(grammar_address(p, text, b'a0 b', '&quiz=action'))
    check(wait_analyses(p, 0), 'quiz action: analysed')
    p.js('document.querySelector("#slr-table tbody:last-of-type").scrollIntoView()')
    check(wait_for(lambda: p.js('return document.querySelector("#slr-table tr.rows-pending") === null')),
          'quiz action: every row built as it comes into view')
    shown = p.js('return Array.from(document.querySelectorAll("#slr-table td[data-state]"))'
                 '.filter(td => !td.querySelector("input")).map(td => td.dataset.state + " " + td.dataset.symbol)')
    states = p.js('return document.querySelectorAll("#slr-table tbody tr").length')
    check(states == 82 and not shown, 'quiz action: all %d rows blank, none on show: %s' % (states, shown[:4]))


def each_move_is_asked_before_it_is_shown(p, args):
    """quiz=moves: a step forward asks the move first; a right answer and a
    wrong one are marked, the wrong one told the move and why, and each
    step is shown once answered."""
    p.driver.get('about:blank')
    p.driver.get(p.url + '#quiz=moves&text=a&mode=shift')
    check(wait_analyses(p, 0) and p.wait_checked(b'a'), 'moves: opened')
    acts = [line['act'] for line in exprlab(args, '--json', '--shift', '--', 'a') if 'act' in line]
    want = ['s%d' % a['to'] if a['action'] == 'shift' else 'r%d' % a['rule'] if a['action'] == 'reduce'
            else 'acc' if a['action'] == 'accept' else 'error' for a in acts]
    for k, answer in ((1, want[1]), (2, 's9')):
        p.keys(Keys.ARROW_RIGHT)
        asked = p.js('return [document.getElementById("quiz-move").hidden, document.getElementById("shift").dataset.step,'
                     ' document.getElementById("quiz-move-question").textContent]')
        check(asked[0] is False and asked[1] == str(k) and asked[2].startswith('Move %d:' % (k + 1)),
              'moves: move %d asked before it is shown: %s' % (k + 1, asked))
        p.driver.find_element(By.ID, 'quiz-move-answer').send_keys(answer + Keys.ENTER)
        got = p.js('return [document.getElementById("quiz-move-answer").dataset.verdict,'
                   ' document.getElementById("quiz-move-diagnosis").textContent, document.getElementById("shift").dataset.step]')
        right = answer == want[k]
        check(got[0] == ('right' if right else 'wrong') and got[2] == str(k + 1) and
              (right or got[1].startswith('the move is %s: ' % want[k])), 'moves: move %d marked: %s' % (k + 1, got))


def full_size_keeps_the_marks(p):
    """The automaton opened full size shows the state at work, scrolled to."""
    check(open_grammar(p, open_sample_text(p, 'statements'), b'{x:=3; while x do x:=x-1;}', '&mode=shift&step=12'),
          'statements: opened at move 12')
    p.driver.find_element(By.CSS_SELECTOR, 'button.full[data-picture="shift-automaton"]').click()
    time.sleep(0.2)
    seen = p.js('const d = document.getElementById("full-picture"); const f = d.querySelector(".full-frame");'
                ' const c = f.querySelector(".current"); if (!c) return null;'
                ' const b = f.getBoundingClientRect(), r = c.getBoundingClientRect();'
                ' return [r.left >= b.left && r.right <= b.right, r.top >= b.top && r.bottom <= b.bottom]')
    check(seen == [True, True], 'full size: the current state is marked and in view: %s' % seen)
    p.js('document.getElementById("full-picture").close()')


def open_sample_text(p, name):
    return p.js('return Array.from(document.querySelectorAll("#grammar-samples option"))'
                '.find(o => o.textContent.startsWith(arguments[0] + ":")).value', name)


def editor_value(p):
    return p.js('return document.getElementById("grammar-editor").value')


def type_grammar(p, text):
    p.js('const e = document.getElementById("grammar-editor"); e.value = arguments[0];'
         ' e.dispatchEvent(new Event("input"))', text)


def edits_are_never_lost(p, args):
    """A sample or the built-in grammar chosen over an edited grammar: undo
    brings the edit back. An edit made just before the page is left or
    reloaded is in the address. An address whose grammar= is no
    percent-encoded text says so and keeps the grammar as it reads."""
    check(open_grammar(p, 'S -> identifier | number', b'a'), 'edits: opened')
    edited = 'S -> identifier | number | "(" S ")"'
    type_grammar(p, edited)
    check(wait_for(lambda: 'grammar=' in p.address()), 'edits: the address follows')
    p.js('const s = document.getElementById("grammar-samples"); s.selectedIndex = 2;'
         ' s.dispatchEvent(new Event("change"))')
    check(wait_for(lambda: editor_value(p) != edited), 'edits: a sample replaces the grammar')
    check(not p.js('return document.getElementById("grammar-undo").disabled'), 'edits: undo is offered')
    p.driver.find_element(By.ID, 'grammar-undo').click()
    check(wait_for(lambda: editor_value(p) == edited), 'edits: undo brings the edited grammar back: %r' % editor_value(p))
    p.driver.find_element(By.ID, 'grammar-builtin').click()
    check(wait_for(lambda: editor_value(p) != edited), 'edits: the built-in grammar replaces it')
    p.driver.find_element(By.ID, 'grammar-undo').click()
    check(wait_for(lambda: editor_value(p) == edited), 'edits: and undo brings it back')
    last = edited + ' | "-" S'
    type_grammar(p, last)
    p.driver.refresh()
    check(wait_for(lambda: p.js('return document.body.dataset.analyses') is not None) and
          wait_for(lambda: editor_value(p) == last), 'edits: an edit just before a reload stays: %r' % editor_value(p))
    p.driver.get('about:blank')
    p.driver.get(p.url + '#grammar=S%20-%3E%20%22%E2%82%22%20%7C%20identifier&text=a')
    check(wait_analyses(p, 0), 'edits: a malformed grammar= is analysed')
    check('grammar=: the address holds no percent-encoded UTF-8 text' in p.text_of('page-errors'),
          'edits: and said so: %r' % p.text_of('page-errors'))
    check(editor_value(p).startswith('S -> "') and editor_value(p).endswith('| identifier'),
          'edits: the grammar is kept as it reads: %r' % editor_value(p))


def transformations_start_afresh(p, args):
    """A new transformation drops what redo held; the comparison marks the
    rows that changed and no others; a refused one says why, never stays
    working; a diagnosis of an exercise goes once its answer is right."""
    path = os.path.join(args.samples, 'left-recursive.grammar')
    text = open(path, encoding='utf-8').read()
    check(open_grammar(p, text, b'a-b'), 'afresh: opened')
    for kind in ('left-recursion',):
        p.driver.find_element(By.CSS_SELECTOR, 'button[data-transform="%s"]' % kind).click()
        check(wait_for(lambda: p.js('return document.getElementById("transform-note").dataset.outcome') == 'changed'),
              'afresh: transformed')
    rows = p.js('return Array.from(document.querySelectorAll("#transform-compare tbody tr"),'
                ' r => [r.cells[1].textContent === r.cells[2].textContent, r.classList.contains("changed")])')
    check(rows and all(same != changed for same, changed in rows), 'afresh: only the rows that changed are marked: %s' % rows)
    p.driver.find_element(By.ID, 'grammar-undo').click()
    check(wait_for(lambda: editor_value(p) == text), 'afresh: undone')
    check(not p.js('return document.getElementById("grammar-redo").disabled'), 'afresh: redo offered')
    p.driver.find_element(By.CSS_SELECTOR, 'button[data-transform="left-factor"]').click()
    check(wait_for(lambda: p.js('return document.getElementById("transform-note").dataset.outcome') in
                   ('changed', 'unchanged')), 'afresh: another transformation')
    if p.js('return document.getElementById("transform-note").dataset.outcome') == 'changed':
        check(p.js('return document.getElementById("grammar-redo").disabled'), 'afresh: redo is dropped')
    check(open_grammar(p, 'S -> S "a"', b'a', checked=False), 'refused: opened')
    p.driver.find_element(By.CSS_SELECTOR, 'button[data-transform="useless"]').click()
    check(wait_for(lambda: p.js('return document.getElementById("transform-note").dataset.outcome') == 'refused'),
          'refused: a refused transformation says so: %r' % p.text_of('transform-note'))
    check('derives no text' in p.text_of('transform-note'), 'refused: and why: %r' % p.text_of('transform-note'))
    p.driver.get('about:blank')
    p.driver.get(p.url + '#quiz=first&text=a')
    check(wait_analyses(p, 0), 'diagnosis: analysed')
    field = p.driver.find_element(By.CSS_SELECTOR, 'input[data-quiz="first"][data-nonterminal="Z"]')
    field.send_keys('+')
    p.driver.find_element(By.ID, 'quiz-check').click()
    diagnosis = 'return document.querySelector(\'input[data-quiz="first"][data-nonterminal="Z"]\')' \
        '.parentNode.querySelectorAll(".diagnosis").length'
    check(p.js(diagnosis) == 1, 'diagnosis: a wrong answer is diagnosed')
    field.clear()
    field.send_keys('* /')
    p.driver.find_element(By.ID, 'quiz-check').click()
    check(p.js(diagnosis) == 0, 'diagnosis: none once the answer is right')


def a_learners_verdict_reads_as_the_command_line(p, args):
    """A lexical error in a learner's grammar is a rejected byte, as exprlab
    says; the verdict's lines wrap rather than scroll; the move that ends
    the parse is counted as no program counts it."""
    grammar = 'S -> identifier "+" S | identifier'
    check(open_grammar(p, grammar, b'a+-b', '&mode=shift'), 'verdict: opened')
    verdict = p.text_of('verdict')
    check('found rejected byte "-"' in verdict, 'verdict: a rejected byte: %r' % verdict)
    check(not p.js('return document.querySelector("#verdict .window")'), 'verdict: no line of it scrolls')
    p.keys(Keys.END)
    line = p.text_of('shift-line')
    check('not counted as a move' in line and 'shiftcheck' not in line, 'verdict: the last move is no program\'s: %r' % line)


def screenshots(args):
    """Each of the two grammars at a conflict its example meets (an LR(0)
    state of the left-recursive one, an SLR(1) cell of the ambiguous one)
    and at the last step of a text."""
    for (width, height, size) in ((1280, 800, '1280x800'), (500, 800, '500')):
        driver = browser(args, width, height)
        try:
            p = page(driver, args.page)
            for name, raw, kind in (('left-recursive', b'a-b*c', 'lr0'), ('ambiguous', b'a+b*c', 'slr1')):
                text = open(os.path.join(args.samples, name + '.grammar'), encoding='utf-8').read()
                open_grammar(p, text, raw)
                link = p.js('return document.querySelector(\'#conflicts li[data-kind="\' + arguments[0] + \'"] a\').href', kind)
                driver.get(link)
                time.sleep(0.5)
                driver.save_screenshot(os.path.join(args.artifacts, 'lab-%s-conflict-%s.png' % (name, size)))
                open_grammar(p, text, raw, '&mode=shift&step=last')
                time.sleep(0.3)
                driver.save_screenshot(os.path.join(args.artifacts, 'lab-%s-last-%s.png' % (name, size)))
            open_grammar(p, HIDDEN, b'- - - + / (', '&mode=shift&step=fails')
            time.sleep(0.5)
            driver.save_screenshot(os.path.join(args.artifacts, 'lab-loops-%s.png' % size))
            text = open(os.path.join(args.samples, 'first-first.grammar'), encoding='utf-8').read()
            open_grammar(p, text, b'a+b', '&mode=ll1&step=2')
            time.sleep(0.5)
            driver.save_screenshot(os.path.join(args.artifacts, 'lab-ll1-%s.png' % size))
            text = open(os.path.join(args.samples, 'dangling-else.grammar'), encoding='utf-8').read()
            open_grammar(p, text, b'if a then if b then c:=1 else d:=2', '&mode=shift&step=cell-10-5&take=1')
            time.sleep(1)
            p.keys(Keys.END)
            p.js('const f = document.getElementById("fork").getBoundingClientRect();'
                 ' window.scrollBy(0, f.top - document.getElementById("stepping").getBoundingClientRect().bottom - 6)')
            time.sleep(0.3)
            driver.save_screenshot(os.path.join(args.artifacts, 'lab-fork-%s.png' % size))
            text = open(os.path.join(args.samples, 'first-first.grammar'), encoding='utf-8').read()
            open_grammar(p, text, b'a + b', '&mode=ll1&step=expand-S-1&take=1&at=3')
            time.sleep(1)
            p.js('const f = document.getElementById("ll1-fork").getBoundingClientRect();'
                 ' window.scrollBy(0, f.top - document.getElementById("stepping").getBoundingClientRect().bottom - 6)')
            time.sleep(0.3)
            driver.save_screenshot(os.path.join(args.artifacts, 'lab-ll1-fork-%s.png' % size))
            p.js('for (const d of document.querySelectorAll("#conflicts details")) d.open = true;'
                 ' document.getElementById("conflicts").scrollIntoView()')
            time.sleep(0.3)
            driver.save_screenshot(os.path.join(args.artifacts, 'lab-counterexamples-%s.png' % size))
        finally:
            driver.quit()


def main():
    args = arguments()
    os.makedirs(args.artifacts, exist_ok=True)
    driver = browser(args, 1280, 800)
    try:
        p = page(driver, args.page)
        for name, path in samples(args):
            holds_to_exprlab(p, args, name, path)
            counterexamples_and_tables_hold_to_exprlab(p, args, name, path)
            links_lead_to_marked_conflicts(p, args, name, path)
        the_dangling_else_forks_at_its_conflict(p, args)
        the_parse_runs_on_the_table_chosen(p, args)
        left_recursion_steps_bottom_up_alone(p, args, os.path.join(args.samples, 'left-recursive.grammar'))
        a_run_that_would_reduce_for_ever_stops(p, args)
        a_grammar_of_its_own_words(p, args)
        a_grammar_at_every_limit_is_shown(p, args)
        the_goto_is_lit_where_a_reduction_uncovers(p)
        a_large_picture_waits_to_be_asked_for(p)
        what_overruns_is_stopped(p)
        a_bad_word_is_shown_at_its_place(p, args, os.path.join(args.samples, 'ambiguous.grammar'))
        markup_stays_text(p)
        the_ll1_parse_steps_by_its_table(p, args)
        earley_steps_its_chart_with_every_tree(p, args)
        lines_agree_where_nothing_runs_but_one(p)
        a_link_the_run_does_not_meet_says_so(p)
        a_grammar_with_errors_is_shown_as_typed(p)
        the_analysis_numbers_flags_and_warns(p, args)
        a_sample_brings_its_own_text(p, args)
        full_size_keeps_the_marks(p)
        transformations_keep_the_text(p, args)
        transformations_start_afresh(p, args)
        edits_are_never_lost(p, args)
        a_learners_verdict_reads_as_the_command_line(p, args)
        an_exercise_is_checked_and_each_fact_says_why(p, args)
        a_table_exercise_blanks_the_rows_that_come_later(p)
        each_move_is_asked_before_it_is_shown(p, args)
        reanalysis_time(p, args)
        errors = [entry for entry in driver.get_log('browser') if entry['level'] == 'SEVERE']
        check(not errors, 'no errors in the console: %s' % errors)
    finally:
        driver.quit()
    screenshots(args)
    a_first_view_shows_where_to_type(args)
    failures = page_test.failures
    print('%d failed' % len(failures) if failures else 'all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
