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
import time
import urllib.parse

from selenium.webdriver.common.by import By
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


def short(action):
    kind, _, target = action.partition(' ')
    return 'acc' if kind == 'accept' else kind[0] + target


def holds_to_exprlab(p, args, name, path):
    """The sets, both tables, the verdicts and the conflicts, cell for cell."""
    text = open(path, encoding='utf-8').read()
    check(open_grammar(p, text), name + ': opened by its address')
    lines = exprlab(args, '--json', '--tables', '--grammar', path)
    a, t = lines[0]['analysis'], lines[1]['tables']
    rows = p.js('return Array.from(document.querySelectorAll("#sets tr[data-nonterminal]"),'
                ' r => [r.dataset.nonterminal, ...Array.from(r.cells, c => c.textContent)])')
    want = [[n, n, 'yes' if n in a['nullable'] else 'no', ' '.join(a['first'][n]), ' '.join(a['follow'][n])]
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
    cores = lab[1]['tables']['lr1Cores']
    refused = bool(lab[0]['analysis']['leftRecursive'])
    for kind, state, terminal, href in links:
        what = '%s: %s %s %s' % (name, kind, state, terminal)
        if not href:
            continue
        p.driver.get(href)
        example = urllib.parse.unquote_to_bytes(re.search(r'[#&]text=([^&]*)', href).group(1))
        check(p.wait_checked(example), what + ': its example is checked')
        time.sleep(0.05)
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
            at = str(cores[int(state)]) if kind == 'lr1' else state
            shown = p.js('return document.getElementById("shift").dataset.state')
            check(shown == at, what + ': the parse stands in state %s: %s' % (at, shown))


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
    for panel in ('walk', 'descent'):
        refused = p.js('return document.getElementById(arguments[0]).dataset.refused', panel)
        check(refused == 'left-recursion', 'left recursion: the %s refuses: %r' % (panel, refused))
        line = p.text_of(panel + '-line')
        check(runs[panel]['refused'] in line, 'left recursion: the %s says why: %r' % (panel, line))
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
            links_lead_to_marked_conflicts(p, args, name, path)
        left_recursion_steps_bottom_up_alone(p, args, os.path.join(args.samples, 'left-recursive.grammar'))
        a_run_that_would_reduce_for_ever_stops(p, args)
        a_grammar_of_its_own_words(p, args)
        the_goto_is_lit_where_a_reduction_uncovers(p)
        what_overruns_is_stopped(p)
        a_bad_word_is_shown_at_its_place(p, args, os.path.join(args.samples, 'ambiguous.grammar'))
        markup_stays_text(p)
        reanalysis_time(p, args)
        errors = [entry for entry in driver.get_log('browser') if entry['level'] == 'SEVERE']
        check(not errors, 'no errors in the console: %s' % errors)
    finally:
        driver.quit()
    screenshots(args)
    failures = page_test.failures
    print('%d failed' % len(failures) if failures else 'all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
