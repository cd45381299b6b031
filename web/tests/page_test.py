#!/usr/bin/python3
"""The page in headless Chromium, opened from disk as its users open it.

For every row of the shared table of cases the two outputs are what the
programs print; stepping to step k highlights the state that exprtrace gives
for step k; a malformed text shows the caret at the stop byte; the longest
texts get their verdicts while the page keeps answering. Screenshots are
written to the artifacts folder.
"""

import argparse
import json
import os
import subprocess
import sys
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED: ' + what, flush=True)


def fnv1a(raw):
    """The hash by which the page says which text it shows the check of."""
    h = 0x811c9dc5
    for b in raw:
        h = ((h ^ b) * 0x01000193) & 0xffffffff
    return h


def arguments():
    p = argparse.ArgumentParser()
    p.add_argument('--page', required=True)
    p.add_argument('--chromium', required=True)
    p.add_argument('--chromedriver', required=True)
    p.add_argument('--node', required=True)
    p.add_argument('--cases', required=True, help='the table of cases, for node')
    p.add_argument('--exprtrace', required=True, help='exprtrace, for node')
    p.add_argument('--programs', help='a folder with the native tablecheck and callcheck')
    p.add_argument('--artifacts', required=True)
    p.add_argument('--descent-source', required=True, help="callcheck's parser, whose code the page shows")
    return p.parse_args()


def node_lines(args, script, *argv):
    out = subprocess.run([args.node, script, *argv], check=True, capture_output=True).stdout
    return [json.loads(line) for line in out.decode().splitlines() if line]


def native(args, name):
    path = os.path.join(args.programs or '', name)
    return path if args.programs and os.access(path, os.X_OK) else None


# The text goes to the programs as its bytes, as a shell would pass them.
def program_output(args, name, raw):
    path = native(args, name)
    return subprocess.run([path, raw], capture_output=True).stdout.decode('latin-1') if path else None


# exprtrace's JSON Lines for a text: from the native program where there is
# one, else from exprtrace under node, which hands its script UTF-8 alone;
# None for other bytes then.
def trace_lines(args, raw, *options):
    path = native(args, 'exprtrace')
    if path:
        out = subprocess.run([path, '--json', *options, '--', raw], check=True, capture_output=True).stdout
        return [json.loads(line) for line in out.decode().splitlines() if line]
    try:
        return node_lines(args, args.exprtrace, '--json', *options, '--', raw.decode('utf-8'))
    except UnicodeDecodeError:
        return None


def browser(args, width, height):
    options = webdriver.ChromeOptions()
    flags = ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=%d,%d' % (width, height)]
    # Chromium will not start as root without its sandbox off; a user's
    # browser keeps it.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        flags.append('--no-sandbox')
    for flag in flags:
        options.add_argument(flag)
    options.binary_location = args.chromium
    return webdriver.Chrome(service=Service(args.chromedriver), options=options)


class page:
    def __init__(self, driver, path):
        self.driver = driver
        self.url = 'file://' + os.path.abspath(path)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def text_of(self, element_id):
        return self.js('return document.getElementById(arguments[0]).textContent', element_id)

    # The address once the page has written it: steps in a burst write it
    # a little later.
    def address(self, seconds=5):
        end = time.time() + seconds
        while time.time() < end and self.js('return document.body.dataset.addressPending') == 'true':
            time.sleep(0.02)
        return self.js('return location.hash')

    def wait_checked(self, raw, seconds=60):
        want = '%d:%x' % (len(raw), fnv1a(raw))
        end = time.time() + seconds
        while time.time() < end:
            if self.js('return document.body.dataset.checked') == want:
                return True
            time.sleep(0.05)
        return False

    # An address of the page's own, from a link: once the page shows what
    # it asks (its check, its moment, a fork), data-settled says so. An
    # address the page already stands at has nothing to wait for.
    def follow(self, href, seconds=120):
        if urllib.parse.urldefrag(href)[1] == urllib.parse.urldefrag(self.driver.current_url)[1]:
            return True
        taken = int(self.js('return document.body.dataset.addresses || 0'))
        self.driver.get(href)
        end = time.time() + seconds
        while time.time() < end:
            now = self.js('return [document.body.dataset.addresses, document.body.dataset.settled]')
            if int(now[0] or 0) > taken and now[0] == now[1]:
                return True
            time.sleep(0.05)
        return False

    # A new address on the same page: the page follows its hash.
    def open_text(self, raw, fresh=False):
        address = self.url + '#text=' + urllib.parse.quote(raw, safe='')
        if fresh:
            self.driver.get('about:blank')
        self.driver.get(address)
        return self.wait_checked(raw)

    # The grammar's analysis comes from a worker of its own, after the trace.
    def wait_analysed(self, seconds=30):
        end = time.time() + seconds
        while time.time() < end and not self.js('return document.body.dataset.analyses'):
            time.sleep(0.05)

    def keys(self, *keys):
        self.driver.find_element(By.TAG_NAME, 'body').send_keys(*keys)

    def mode(self, value):
        self.driver.find_element(By.CSS_SELECTOR, 'input[name=mode][value=%s]' % value).click()

    def marked(self, picture, class_name):
        return self.js('return Array.from(document.querySelectorAll(arguments[0]), e => e.id)',
                       '#%s .%s' % (picture, class_name))


def rows_give_the_programs_outputs(p, args):
    rows = node_lines(args, args.cases)
    check(len(rows) > 10, 'the table of cases is there')
    for row in rows:
        raw = urllib.parse.unquote_to_bytes(row['text'])
        what = row['meaning']
        check(p.open_text(raw), what + ': checked')
        for name in ('tablecheck', 'callcheck', 'shiftcheck'):
            shown = p.text_of(name + '-output')
            check(shown == row[name], what + ': %s %r, page %r' % (name, row[name], shown))
            printed = program_output(args, name, raw)
            check(printed is None or printed == shown, what + ': %s prints %r' % (name, printed))
        stop_is_marked(p, args, raw, what)
        the_deciding_steps_are_marked(p, args, raw, what)


def the_deciding_steps_are_marked(p, args, raw, what):
    """A link to the last step of each technique, and to the descent's
    deciding event, shows each where it decides, as the tracer says: the
    state, the code line and the tree node in the failure colour, and the
    descent's tree with a node for each procedure entered and lexeme taken."""
    lines = trace_lines(args, raw, '--walk', '--calls', '--shifts')
    if lines is None:
        return
    steps = [line['step'] for line in lines if 'step' in line]
    acts = [line['act'] for line in lines if 'act' in line]
    calls = [line for line in lines if set(line) & {'enter', 'test', 'need', 'take', 'leave'}]
    walk = open_moment(p, raw, 'walk', 'last', 'walk')
    failing = steps[-1].get('fails', False)
    check(walk.get('step') == str(len(steps)), what + ': step=last is step %d, page %s' % (len(steps), walk))
    check((walk.get('fails') == 'true') == failing, what + ': the walk fails at its last step: %s' % walk)
    state = '' if steps[-1]['state'] is None else str(steps[-1]['state'])
    check(walk.get('state') == state, what + ': the walk decides in state %r, page %s' % (state, walk))
    if failing and steps[-1]['state'] is not None:
        check(p.marked('syntax-graph', 'fails') == ['state_' + state], what + ': the state is marked')
        check(p.js('return document.querySelectorAll("#walk-tree .fails").length') == 1,
              what + ': the walk\'s tree marks where it fails')
    descent = open_moment(p, raw, 'descent', 'last', 'descent')
    grown = sum(1 for e in calls if set(e) & {'enter', 'take'})
    nodes = p.js('return document.querySelectorAll("#parse-tree .node").length')
    check(nodes == grown, what + ': %d enter and take events, %d tree nodes' % (grown, nodes))
    decided = [i for i, e in enumerate(calls) if e[next(iter(e))].get('fails')]
    if decided:
        event = calls[decided[0]][next(iter(calls[decided[0]]))]
        descent = open_moment(p, raw, 'descent', str(decided[0] + 1), 'descent')
        check(descent.get('fails') == 'true' and descent.get('proc') == event['proc'],
              what + ': the descent decides in %s, page %s' % (event['proc'], descent))
        marked = p.js('return [document.querySelectorAll("#descent-source li.fails").length,'
                      ' document.querySelectorAll("#parse-tree .fails").length]')
        check(marked == [1, 1], what + ': the code line and the tree node are marked: %s' % marked)
    shift = open_moment(p, raw, 'shift', 'last', 'shift')
    check(shift.get('step') == str(len(acts)) and shift.get('state') == str(acts[-1]['state']),
          what + ': the shift-reduce parse ends in state %d, page %s' % (acts[-1]['state'], shift))
    check((shift.get('fails') == 'true') == acts[-1].get('fails', False), what + ': it fails there: %s' % shift)
    if acts[-1].get('fails'):
        check(p.marked('shift-automaton', 'fails') == ['shift_state_%d' % acts[-1]['state']],
              what + ': the state is marked in the automaton')
    p.driver.get('about:blank')


def open_moment(p, raw, mode, step, panel):
    """Opens a link to a moment afresh; the panel's data attributes."""
    p.driver.get('about:blank')
    p.driver.get(p.url + '#text=' + urllib.parse.quote(raw, safe='') + '&mode=%s&step=%s' % (mode, step))
    p.wait_checked(raw)
    return p.js('return Object.assign({}, document.getElementById(arguments[0]).dataset)', panel)


def stop_is_marked(p, args, raw, what):
    lines = trace_lines(args, raw, '--verdict')
    if lines is None:
        return
    stop = lines[-1]['summary']['stop']
    mark = p.js('const m = document.getElementById("stop-mark"); return m && m.dataset.byte')
    if stop is None:
        check(mark is None, what + ': no caret on a well-formed text')
        return
    check(mark == str(stop['byte']), what + ': caret at byte %s, page %s' % (stop['byte'], mark))
    explained = '\n'.join(next(line['verdict']['lines'] for line in lines if 'verdict' in line))
    verdict = p.text_of('verdict')
    check(verdict == explained, what + ': the tracer explains %r, page %r' % (explained, verdict))
    caret = next((line for line in verdict.split('\n') if line.strip() == '^'), '')
    check(caret != '', what + ': a caret under the text')


def steps_highlight_the_tracers_states(p, args, raw):
    steps = [line['step'] for line in node_lines(args, args.exprtrace, '--json', '--walk', raw.decode())
             if 'step' in line]
    p.open_text(raw)
    p.mode('walk')
    p.keys(Keys.HOME)
    at = 0
    for k in [1, 2, 3, 10, 24, 50, len(steps)]:
        p.keys(*[Keys.ARROW_RIGHT] * (k - 1 - at))
        at = k - 1
        current = p.marked('syntax-graph', 'current')
        want = 'state_%d' % steps[k - 1]['state']
        check(current == [want], 'step %d highlights %s, page %s' % (k, want, current))
    p.keys(Keys.HOME)
    check(p.marked('syntax-graph', 'current') == ['state_%d' % steps[0]['state']], 'Home goes to step 1')
    p.keys(Keys.END)
    check(p.marked('syntax-graph', 'current') == ['state_%d' % steps[-1]['state']], 'End goes to the last step')
    p.keys(Keys.ARROW_LEFT)
    check(p.marked('syntax-graph', 'current') == ['state_%d' % steps[-2]['state']], 'Left steps back')


def descent_and_lockstep_follow_the_tracer(p, args, raw):
    events = [line for line in node_lines(args, args.exprtrace, '--json', '--calls', raw.decode())
              if set(line) & {'enter', 'test', 'need', 'take', 'leave'}]
    p.open_text(raw)
    p.mode('descent')
    p.keys(Keys.HOME, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    innermost = p.js('return document.querySelector("#call-stack li").textContent')
    check(innermost.startswith(events[4]['enter']['proc']), 'event 5 enters %s, page %r' %
          (events[4]['enter']['proc'], innermost))
    p.mode('both')
    p.keys(Keys.HOME, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    current = p.js('return document.querySelector("#text-view .current").textContent')
    check(current == '(', 'both, by lexeme: the third lexeme is "(", page %r' % current)
    check(p.marked('lexer-automaton', 'current') == ['lex_final4'], 'the lexer ends "(" in final 4')
    all_three_stand_at_the_lexeme(p, args, raw, 3)
    a_reduction_lights_its_rule(p)


def a_reduction_lights_its_rule(p):
    """On "a" the second move reduces by R -> identifier; the arrows step
    the moves as they step the others."""
    p.open_text(b'a')
    p.mode('shift')
    p.keys(Keys.HOME, Keys.ARROW_RIGHT)
    lit = p.js('const g = document.getElementById("grammar"); return [g.dataset.rule,'
               ' Array.from(g.querySelectorAll(".alt.lit"), e => e.textContent),'
               ' document.getElementById("shift").dataset.step]')
    check(lit == ['R', ['identifier'], '2'], 'move 2 on "a" reduces by R -> identifier, page %s' % lit)
    tree = p.js('return Array.from(document.querySelectorAll("#shift-tree .node"), e => e.textContent)')
    check(tree == ['R', '"a"'], 'the reduction puts "a" under R, page %s' % tree)


def all_three_stand_at_the_lexeme(p, args, raw, lexeme):
    """In lockstep each technique shows its last event on the lexeme; a
    descent event without a lexeme is at the one before it."""
    panel_of = {'step': 'walk', 'act': 'shift', 'enter': 'descent', 'test': 'descent',
                'need': 'descent', 'take': 'descent', 'leave': 'descent'}
    counts = {'walk': 0, 'descent': 0, 'shift': 0}
    carried = dict.fromkeys(counts, 1)
    shown = {}
    for line in trace_lines(args, raw, '--walk', '--calls', '--shifts'):
        kind, event = next(iter(line.items()))
        panel = panel_of.get(kind)
        if panel is None:
            continue
        counts[panel] += 1
        carried[panel] = event.get('lexeme', carried[panel])
        if carried[panel] <= lexeme:
            shown[panel] = counts[panel]
    for panel in counts:
        step = p.js('return document.getElementById(arguments[0]).dataset.step', panel)
        check(step == str(shown[panel]), 'all, by lexeme %d: %s at event %d, page %s' %
              (lexeme, panel, shown[panel], step))


def the_deepest_traced_text_steps_end_to_end(p):
    """The trees of the longest text traced, 1023 deep, shown whole: the
    tab once crashed laying out lists nested that deep."""
    raw = b'(' * 1023 + b'a' + b')' * 1023
    check(p.open_text(raw), '1023 deep: checked')
    for mode in ('walk', 'descent', 'shift', 'both'):
        p.mode(mode)
        started = time.time()
        p.keys(Keys.END)
        position = p.text_of('position')
        at, _, last = position.split()[1:4]
        p.keys(Keys.HOME)
        print('1023 deep, %s: End and Home in %.2f s' % (mode, time.time() - started))
        check(at == last, '1023 deep, %s: End goes to the last, page %r' % (mode, position))
    p.mode('descent')
    p.keys(Keys.HOME)
    nodes = p.js('return document.querySelectorAll("#parse-tree .node").length')
    check(nodes == 1, '1023 deep: the first event grows the first node alone, page %d' % nodes)


# What a test holds of time: that the page answers at all. How fast it
# answers is measured and printed (and benchmarked), never asserted: a
# loaded machine would refuse a sound change.
ANSWERS_WITHIN = 20000


def longest_pause(p, action, wait):
    """The longest the page stopped answering while action ran and wait held."""
    p.js('window.gaps = []; let last = performance.now();'
         'window.beat = setInterval(() => { const now = performance.now();'
         ' window.gaps.push(now - last); last = now; }, 20);')
    action()
    done = wait()
    return done, p.js('clearInterval(window.beat); return Math.max(0, ...window.gaps)')


def long_texts_keep_the_page_answering(p, args):
    for label, raw in (('flat sum', b'a+' * 65535 + b'a'), ('deepest', b'(' * 65535 + b'a' + b')' * 65535)):
        # The check runs in the worker; what pauses the page is the field
        # laying out 128 KiB of text once, a few hundred ms here. The pause
        # is measured and said; a loaded machine stretches it, so only that
        # the page answers at all is held.
        p.open_text(b'x')
        example = 'a+a+…+a: 131071 bytes' if label == 'flat sum' else '(((…a…))): 131071 bytes, 65535 deep'
        started = time.time()
        done, gap = longest_pause(
            p, lambda: Select(p.driver.find_element(By.ID, 'examples')).select_by_visible_text(example),
            lambda: p.wait_checked(raw, 120))
        check(done, label + ': checked')
        print('%s: checked in %.2f s, the page paused at most %.0f ms' % (label, time.time() - started, gap))
        check(gap < ANSWERS_WITHIN, label + ': the page kept answering (its longest pause %.0f ms)' % gap)
        for name in ('tablecheck', 'shiftcheck'):
            shown = p.text_of(name + '-output')
            printed = program_output(args, name, raw)
            check(shown.startswith('\nAll right.\n'), label + ': %s %r' % (name, shown))
            check(printed is None or printed == shown, label + ': %s prints %r' % (name, printed))
        figures = p.text_of('figures')
        check('steps' in figures, label + ': the page says how many steps: %r' % figures)
        call = p.text_of('callcheck-output')
        if label == 'flat sum':
            printed = program_output(args, 'callcheck', raw)
            check(call.startswith('\n0 '), label + ': callcheck %r' % call)
            check(printed is None or printed == call, label + ': callcheck prints %r' % printed)
        else:
            check(call == '' or call.startswith('\n0 '), label + ': callcheck %r' % call)


def an_address_longer_than_any_argument_is_refused(p):
    """The pause is measured and said; only that the page answers at all is
    held, which a loaded machine holds too."""
    raw = b'a' * (1 << 20)
    p.open_text(b'x')
    done, gap = longest_pause(p, lambda: p.js('location.hash = "#text=" + "a".repeat(1 << 20)'),
                              lambda: p.wait_checked(raw, 60))
    print('1 MiB address: the page paused at most %.0f ms' % gap)
    check(done, '1 MiB address: answered')
    check(gap < ANSWERS_WITHIN, '1 MiB address: the page kept answering (its longest pause %.0f ms)' % gap)
    note = p.text_of('text-note')
    check('1048576 bytes' in note and 'nothing is checked' in note, '1 MiB address: %r' % note)
    check(p.text_of('tablecheck-output') == '', '1 MiB address: no verdict')


def a_leading_byte_order_mark_is_kept(p):
    raw = b'\xef\xbb\xbfa'
    check(p.open_text(raw), 'EF BB BF a: checked')
    check(p.text_of('tablecheck-output') == '\nError.\n0', 'EF BB BF a: its own verdict')
    address = p.address().split('&')[0]
    check(urllib.parse.unquote_to_bytes(address[len('#text='):]) == raw, 'EF BB BF a: the address keeps it: ' + address)
    check(p.text_of('text-note') == '', 'EF BB BF a: no note about bytes that are no UTF-8')
    p.js('location.hash = "#text=a"')
    check(p.wait_checked(b'a'), 'then a: checked')
    check(p.text_of('tablecheck-output') == '\nAll right.\n17', 'then a: its verdict')


def the_longest_traced_text_steps_and_a_longer_one_does_not(p):
    """A text of exactly the trace limit is stepped through; one byte more
    gets its verdicts alone."""
    limit = int(p.text_of('trace-limit'))
    for raw, stepped in ((b'a+' * (limit // 2 - 1) + b'ab', True), (b'a+' * (limit // 2) + b'a', False)):
        check(p.open_text(raw, fresh=True), '%d bytes: checked' % len(raw))
        position = p.text_of('position')
        check(position.startswith('pass 1 of') == stepped,
              '%d bytes: %s, page %r' % (len(raw), 'stepped' if stepped else 'not stepped', position))


def stepping_back_from_the_deciding_step_clears_its_mark(p):
    open_moment(p, b'a+(b', 'walk', 'last', 'walk')
    check(p.js('return document.getElementById("walk").dataset.fails') == 'true', 'a+(b: the last step fails')
    p.keys(Keys.ARROW_LEFT)
    check(p.js('return document.getElementById("walk").dataset.fails') is None,
          'a+(b: one step back the walk fails no more')


# Texts of the longest length traced, 2047 bytes, one of each shape.
LONG_TEXTS = (
    ('flat sum', b'a+' * 1023 + b'a'),
    ('product', b'a*' * 1023 + b'a'),
    ('nesting', b'(' * 1023 + b'a' + b')' * 1023),
    ('mix', b'a*b-' * 511 + b'a+b'),
    ('unclosed', b'(a+' * 682 + b'a'),
)


def severe(p):
    return [e for e in p.driver.get_log('browser') if e['level'] == 'SEVERE']


def panel_of(mode):
    return 'walk' if mode == 'both' else mode


def follows(p, mode, what):
    """After a step: the address names the step on show, the history's
    last line is the panel's, and the grammar lights a rule."""
    position = p.text_of('position')
    at = position.split()[1]
    address = p.address()
    check(address.endswith('&mode=%s&step=%s' % (mode, at)), '%s: the address follows: %s' % (what, address[-30:]))
    if mode != 'both':
        history = p.js('return document.querySelector("#history li.current").textContent')
        check(history == p.text_of(mode + '-line'), '%s: the history shows the step on show' % what)
        check(p.text_of(mode + '-line').startswith(position), '%s: the panel counts as the controls: %r' % (what, position))


def long_texts_step_by_keys_and_links(p):
    """The longest texts traced step without an error to their end, by keys
    and by links, the address, the history and the panels following; a
    step's render time and the tab's memory are measured and reported."""
    severe(p)
    times = []
    for label, raw in LONG_TEXTS:
        check(len(raw) == 2047, label + ': 2047 bytes')
        check(p.open_text(raw, fresh=True), label + ': checked')
        heap = p.js('return performance.memory ? performance.memory.usedJSHeapSize : 0')
        for mode in ('walk', 'descent', 'll1', 'shift', 'both'):
            p.mode(mode)
            p.keys(Keys.HOME)
            for k in range(30):
                p.keys(Keys.ARROW_RIGHT)
                times.append(float(p.js('return document.body.dataset.renderMillis')))
            follows(p, mode, '%s, %s, step 31' % (label, mode))
            p.keys(Keys.END)
            at, _, last = p.text_of('position').split()[1:4]
            check(at == last, '%s, %s: End reaches the end: %s' % (label, mode, p.text_of('position')))
            follows(p, mode, '%s, %s, at the end' % (label, mode))
            p.keys(*[Keys.ARROW_LEFT] * 20)
            p.keys('f')
            follows(p, mode, '%s, %s, where it decides' % (label, mode))
        after = p.js('return performance.memory ? performance.memory.usedJSHeapSize : 0')
        print('%s: %.1f MB of heap before stepping, %.1f MB after' % (label, heap / 1e6, after / 1e6))
        for mode in ('walk', 'descent', 'll1', 'shift', 'both'):
            for step in ('last', 'fails', '1000'):
                shown = open_moment(p, raw, mode, step, panel_of(mode))
                check(shown.get('step', '') != '', '%s: a link to %s step %s opens on it' % (label, mode, step))
        errors = severe(p)
        check(not errors, label + ': no errors in the console: %s' % errors[:2])
    times.sort()
    print('a step of a 2047-byte text: median %.2f ms, slowest %.2f ms over %d steps'
          % (times[len(times) // 2], times[-1], len(times)))


def the_deciding_line_is_in_sight(p, size):
    """A link to where each technique decides, and the key that jumps there,
    leave the line that says it below the controls and on the screen."""
    for raw in (b'a+(b', b'a)', b'x-(y+1)*2'):
        for mode in ('walk', 'descent', 'shift', 'both'):
            open_moment(p, raw, mode, 'fails', panel_of(mode))
            for how in ('link', 'key'):
                if how == 'key':
                    p.keys(Keys.HOME, 'f')
                box = p.js('const l = document.getElementById(arguments[0]).getBoundingClientRect();'
                           ' const c = document.getElementById("stepping").getBoundingClientRect();'
                           ' return [l.top >= c.bottom - 1, l.bottom <= innerHeight + 1]', panel_of(mode) + '-line')
                check(box == [True, True], '%s, %r, %s by %s: the deciding line below the controls: %s'
                      % (size, raw, mode, how, box))


def the_strip_keeps_the_lexeme_in_sight(p):
    raw = b'a+' * 152 + b'a'
    p.open_text(raw, fresh=True)
    p.mode('both')
    p.keys(Keys.HOME, *[Keys.ARROW_RIGHT] * 200)
    seen = p.js('const b = document.getElementById("text-view").getBoundingClientRect();'
                ' const c = document.querySelector("#text-view .current").getBoundingClientRect();'
                ' return c.left >= b.left && c.right <= b.right')
    check(seen, '305 bytes, lexeme 201: the strip shows the lexeme at hand')


def all_three_stand_side_by_side(p):
    """At 1280x800, all by lexeme: the three panels in one row, each with its
    line, its stack and its picture in the one view."""
    open_moment(p, b'a+(b', 'both', 'fails', 'walk')
    parts = p.js('return [["walk", "walk-line", "return-stack", "syntax-graph"],'
                 ' ["descent", "descent-line", "call-stack", "descent-source"],'
                 ' ["shift", "shift-line", "shift-stack", "shift-automaton"]].map(ids => ids.map(id =>'
                 ' { const r = document.getElementById(id).getBoundingClientRect(); return [r.top, r.bottom, r.left]; }))')
    tops = [panel[0][0] for panel in parts]
    check(max(tops) - min(tops) < 2, 'all, by lexeme: the panels side by side: tops %s' % tops)
    lefts = [panel[0][2] for panel in parts]
    check(lefts == sorted(lefts) and lefts[2] - lefts[0] > 500, 'side by side, left to right: %s' % lefts)
    for panel in parts:
        for top, bottom, left in panel[1:]:
            check(top < 800, 'all, by lexeme: each line, stack and picture begins in view: %s' % panel)


def every_picture_zooms_and_opens_full_size(p):
    """One zoom control a picture; by default its smallest text is at least
    10 px; each opens full size over the page."""
    p.open_text(b'a+b', fresh=True)
    for picture in ('syntax-graph', 'shift-automaton', 'lexer-automaton'):
        check(p.js('return !!document.querySelector(\'select.zoom-select[data-picture="%s"]\')' % picture),
              picture + ': a zoom control')
        smallest = p.js('return Math.min(...Array.from(document.querySelectorAll(arguments[0]),'
                        ' t => t.getBoundingClientRect().height).filter(h => h > 0))', '#%s svg text' % picture)
        check(smallest >= 10, '%s: its smallest text is %.1f px high' % (picture, smallest))
        button = p.driver.find_element(By.CSS_SELECTOR, 'button.full[data-picture="%s"]' % picture)
        # The panels off screen are laid out once in view: a scroll there
        # moves what it scrolled to, and the click waits until it stands.
        for _ in range(2):
            p.js('arguments[0].scrollIntoView({block: "center"})', button)
            time.sleep(0.1)
        button.click()
        opened = p.js('const d = document.getElementById("full-picture"); return d.open && !!d.querySelector("svg")')
        check(opened, picture + ': opens full size')
        p.js('document.getElementById("full-picture").close()')


def play_stops_where_it_decides(p):
    p.open_text(b'a+(b', fresh=True)
    for mode in ('walk', 'descent', 'shift'):
        p.mode(mode)
        p.keys(Keys.HOME)
        Select(p.driver.find_element(By.ID, 'speed')).select_by_value('end')
        p.driver.find_element(By.ID, 'play').click()
        end = time.time() + 20
        while time.time() < end and p.js('return document.getElementById("play").getAttribute("aria-pressed")') == 'true':
            time.sleep(0.1)
        check(p.js('return document.getElementById(arguments[0]).dataset.fails', mode) == 'true',
              'a+(b, %s: play to the end stops where it decides' % mode)


def quick_changes_start_one_worker(p):
    p.open_text(b'x')
    before = int(p.js('return document.body.dataset.workers'))
    deep = '%28' * 1000 + 'a' + '%29' * 1000
    p.js('location.hash = "#text=" + arguments[0]; setTimeout(() => { location.hash = "#text=b%2Bc"; }, 5);', deep)
    check(p.wait_checked(b'b+c'), 'quick changes: the last text is checked')
    time.sleep(0.5)
    started = int(p.js('return document.body.dataset.workers')) - before
    check(started <= 1, 'quick changes: %d workers started, at most one' % started)
    check(p.text_of('tablecheck-output') == '\nAll right.\n34', 'quick changes: the verdict of b+c')


def the_issue_address_and_screenshots(args):
    os.makedirs(args.artifacts, exist_ok=True)
    for (width, height, name) in ((1280, 800, '1280x800'), (500, 800, '500'), (390, 844, 'narrow')):
        driver = browser(args, width, height)
        try:
            p = page(driver, args.page)
            driver.get(p.url + '#text=x-(y%2B1)*2')
            check(p.wait_checked(b'x-(y+1)*2'), 'the address opens the page on its text')
            check(p.text_of('tablecheck-output') == '\nAll right.\n84', 'tablecheck-output of x-(y+1)*2')
            check(p.text_of('callcheck-output') == '\n0 10 65', 'callcheck-output of x-(y+1)*2')
            p.keys(*[Keys.ARROW_RIGHT] * 25)
            p.wait_analysed()
            driver.save_screenshot(os.path.join(args.artifacts, 'page-%s.png' % name))
            editing_updates_the_address(p)
            keys_leave_the_field_and_step(p)
            the_stepped_panel_is_in_view(p, name)
            the_deciding_line_is_in_sight(p, name)
            if width == 1280:
                all_three_stand_side_by_side(p)
            open_moment(p, b'a+(b', 'both', 'last', 'walk')
            p.wait_analysed()
            driver.save_screenshot(os.path.join(args.artifacts, 'a+(b-last-%s.png' % name))
            open_moment(p, b'a+(b', 'both', 'fails', 'walk')
            p.wait_analysed()
            driver.save_screenshot(os.path.join(args.artifacts, 'a+(b-decides-%s.png' % name))
            open_moment(p, LONG_TEXTS[3][1], 'shift', 'last', 'shift')
            p.wait_analysed()
            driver.save_screenshot(os.path.join(args.artifacts, 'long-last-%s.png' % name))
        finally:
            driver.quit()


def the_stepped_panel_is_in_view(p, size):
    """A link to a moment opens with its technique's panel just under the
    controls, which stay in sight."""
    for mode in ('walk', 'descent', 'shift'):
        open_moment(p, b'a+(b', mode, 'last', mode)
        seen = p.js('const r = document.getElementById(arguments[0]).getBoundingClientRect();'
                    ' const s = document.getElementById("stepping").getBoundingClientRect();'
                    ' return [s.top >= 0 && s.bottom < innerHeight / 2, r.top >= s.bottom - 1,'
                    ' r.top < innerHeight * 2 / 3]', mode)
        check(seen == [True, True, True], '%s: the %s panel under the controls: %s' % (size, mode, seen))


def the_code_is_callchecks_own(p, args):
    """The page shows parse and the five procedures as the source has them,
    line for line, the watcher's calls folded away from what is shown; each
    set and each procedure has the one line its marker names."""
    source = open(args.descent_source, encoding='utf-8').read()
    start = source.index('template <descentWatcher watcher>\n[[gnu::noinline]] int parserWith<watcher>::parse')
    end = source.index("// The programs' parser is compiled once")
    lines = source[start:end].strip().split('\n')
    held = p.js('return Array.from(document.querySelectorAll("#descent-source li"), i => i.dataset.source)')
    check(held == lines, "the page holds callcheck's code as it is: %d lines, source %d" % (len(held), len(lines)))
    shown = p.js('return Array.from(document.querySelectorAll("#descent-source li:not([hidden]) code"), c => c.textContent)')
    check(not any('watcher' in line or 'proc' in line for line in shown),
          'the watcher and its procedure numbers are folded away: %s' % [l for l in shown if 'proc' in l][:3])
    markers = p.js('return Array.from(document.querySelectorAll("#descent-source li[data-marker]"), i => i.dataset.marker)')
    sets = ['firstS', 'firstYPlus', 'firstYMinus', 'followY', 'firstX', 'firstZMul', 'firstZDiv', 'followZ',
            'firstRParen', 'firstRIdent', 'firstRNumber']
    for marker in ['proc:' + x for x in 'SXYZR'] + ['proc:parse', 'need:R', 'need:parse'] + ['set:' + k for k in sets]:
        check(markers.count(marker) == 1, 'one line is marked %s: %d' % (marker, markers.count(marker)))
    p.open_text(b'a+b')
    p.mode('descent')
    p.keys(Keys.HOME, Keys.ARROW_RIGHT)
    current = p.js('return document.querySelector("#descent-source li.current").dataset.marker')
    check(current == 'set:firstS', 'event 2, the test of firstS, lights its line: %r' % current)
    check(p.js('return document.getElementById("grammar").dataset.rule') == 'S', 'the grammar lights S')
    p.mode('walk')
    check(p.js('return document.getElementById("grammar").dataset.rule') != '', 'the walk lights a rule')


def keys_leave_the_field_and_step(p):
    field = p.driver.find_element(By.ID, 'text')
    field.clear()
    field.send_keys('a+b', Keys.ENTER)
    check(p.wait_checked(b'a+b'), 'Enter: the text is checked, without a line feed in it')
    check(p.js('return document.activeElement.id') != 'text', 'Enter leaves the field')
    p.keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    check(p.js('return document.getElementById("walk").dataset.step') == '3', 'the arrows step right after')
    address = p.address()
    check(address.endswith('&mode=walk&step=3'), 'the address follows the step: ' + address)
    field.click()
    field.send_keys(Keys.ESCAPE)
    check(p.js('return document.activeElement.id') != 'text', 'Escape leaves the field')


def editing_updates_the_address(p):
    field = p.driver.find_element(By.ID, 'text')
    field.clear()
    field.send_keys('a+(b')
    check(p.wait_checked(b'a+(b'), 'typing checks the new text')
    address = p.address().split('&')[0]
    check(urllib.parse.unquote_to_bytes(address[len('#text='):]) == b'a+(b', 'the address follows: ' + address)


def main():
    args = arguments()
    driver = browser(args, 1280, 800)
    try:
        p = page(driver, args.page)
        check(p.open_text(b'x', fresh=True), 'the page starts')
        rows_give_the_programs_outputs(p, args)
        steps_highlight_the_tracers_states(p, args, b'x-(y+1)*2')
        descent_and_lockstep_follow_the_tracer(p, args, b'x-(y+1)*2')
        the_code_is_callchecks_own(p, args)
        the_deepest_traced_text_steps_end_to_end(p)
        long_texts_keep_the_page_answering(p, args)
        an_address_longer_than_any_argument_is_refused(p)
        a_leading_byte_order_mark_is_kept(p)
        quick_changes_start_one_worker(p)
        the_longest_traced_text_steps_and_a_longer_one_does_not(p)
        stepping_back_from_the_deciding_step_clears_its_mark(p)
        the_strip_keeps_the_lexeme_in_sight(p)
        every_picture_zooms_and_opens_full_size(p)
        play_stops_where_it_decides(p)
        long_texts_step_by_keys_and_links(p)
        errors = [entry for entry in driver.get_log('browser') if entry['level'] == 'SEVERE']
        check(not errors, 'no errors in the console: %s' % errors)
    finally:
        driver.quit()
    the_issue_address_and_screenshots(args)
    print('%d failed' % len(failures) if failures else 'all passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
