// The page's model of the trace, under node: for every row of the shared
// table of cases it reads exprtrace's JSON Lines as the page does, and holds
// what it derives to what the tracer wrote. The three trees of a well-formed
// text are one tree; the stacks the model rebuilds are the tracer's.

import { execFileSync, spawnSync } from 'child_process';
import fs from 'fs';
import os from 'os';
import path from 'path';

import * as earleyModel from '../earleymodel.js';
import * as labModel from '../labmodel.js';
import * as model from '../model.js';
import * as quizModel from '../quizmodel.js';
import * as stepping from '../stepping.js';
import * as wording from '../wording.js';

const [cases, exprtrace, exprlab, samples] = process.argv.slice(2);
const failures = [];
const utf8 = new TextDecoder('utf-8', { fatal: true });

function check(condition, what) {
  if (!condition) {
    failures.push(what);
    console.log('FAILED: ' + what);
  }
}

function runNode(script, ...argv) {
  return execFileSync(process.execPath, [script, ...argv], { encoding: 'utf8', maxBuffer: 1 << 26 });
}

// A tree in preorder, each node with what it holds in brackets.
function shape(nodes) {
  const children = nodes.map(() => []);
  const roots = [];
  nodes.forEach((n, i) => (n.parent >= 0 ? children[n.parent] : roots).push(i));
  const written = (i) => nodes[i].label + (children[i].length ? '[' + children[i].map(written).join(' ') + ']' : '');
  return roots.map(written).join(' ');
}

function treesAreOneTree(run, what) {
  const descent = shape(run.descentTree);
  check(shape(run.walkTree) === descent, what + ': the walk grows the descent\'s tree: ' + shape(run.walkTree));
  check(shape(run.shiftTree.nodes) === descent, what + ': bottom-up, the same tree: ' + shape(run.shiftTree.nodes));
}

// Each event's stack, rebuilt by the model, ends as the tracer wrote it.
function stacksAreTheTracers(run, what) {
  run.steps.forEach((s, i) => {
    let depth = 0;
    for (let n = s.stackTop; n >= 0; n = run.steps.nodes[n].below) depth += 1;
    const top = s.stackTop >= 0 ? run.steps.nodes[s.stackTop].value : null;
    check(depth === s.depth && top === s.top, what + ': walk step ' + (i + 1) + ' stack');
  });
  for (const a of run.acts) {
    const entries = model.shiftStackEntries(run.shiftTree, a.stackTop);
    const written = entries.map((e) => (e.symbol === null ? '' : symbolOf(run, e) + ' ') + e.state).join(' ');
    const want = a.top.replace(/^\.\.\. /, '');
    check(entries.length === a.depth && written.endsWith(want), what + ': move ' + a.n + ' stack ' + written);
  }
}

// The tracer writes a shifted terminal by its name, a reduced symbol as such.
function symbolOf(run, entry) {
  const node = run.shiftTree.nodes[entry.tree];
  if (node.how !== 'term') return entry.symbol;
  const act = run.acts[node.event];
  return run.vocabulary.terminals.find((t) => t.code === act.term).name;
}

function everyRow() {
  const rows = runNode(cases).split('\n').filter((l) => l).map(JSON.parse);
  check(rows.length > 10, 'the table of cases is there');
  for (const row of rows) {
    let lines;
    try {
      // A node argument is UTF-8 and holds no NUL; rows of other bytes are
      // the programs' own tests' to check.
      const text = utf8.decode(model.bytesFromHash('#text=' + row.text));
      if (text.includes('\0')) continue;
      lines = runNode(exprtrace, '--json', '--', text);
    } catch (e) {
      if (e instanceof TypeError) continue;
      throw e;
    }
    const trace = model.readTrace(lines, { traced: true, descentRan: true });
    check(trace.traced && trace.acts.length > 0, row.meaning + ': traced with the moves');
    stacksAreTheTracers(trace, row.meaning);
    const enters = trace.calls.filter((c) => c.kind === 'enter' || c.kind === 'take').length;
    check(trace.descentTree.length === enters, row.meaning + ': a node for each enter and take');
    if (row.tablecheck.startsWith('\nAll right.')) {
      treesAreOneTree(trace, row.meaning);
      // The LL(1) parse, which the lab derives from the same grammar, grows
      // the descent's tree too, taking symbols off its stack.
      const lab = model.readTrace(runNode(exprlab, '--json', '--ll1', '--', utf8.decode(model.bytesFromHash('#text=' + row.text))),
        { traced: true, descentRan: true });
      check(shape(lab.ll1Tree) === shape(trace.descentTree), row.meaning + ': the LL(1) parse\'s tree: ' + shape(lab.ll1Tree));
    }
  }
}

// The walk goes on after "+" by a jump into S, where the descent calls S.
function plusContinuesByAJump() {
  const trace = model.readTrace(runNode(exprtrace, '--json', '--', 'a+b'), { traced: true, descentRan: true });
  const ways = trace.walkTree.filter((n) => n.label === 'S').map((n) => n.how);
  check(ways.join() === 'start,jump', 'a+b: the walk enters S first, then by a jump: ' + ways);
}

function addressesAndMoments() {
  const bytes = (hash) => Array.from(model.bytesFromHash(hash) || []);
  check(bytes('#text=a%2B%FF%00b').join() === '97,43,255', 'bytes that are no UTF-8 kept, a NUL ends the text');
  check(bytes('#mode=walk&text=%C3%A9').join() === '195,169', 'the text need not come first');
  check(bytes('#text=\u0080').join() === '194,128', 'a character from U+0080 up stands for its UTF-8 bytes');
  check(bytes('#text=\u007f').join() === '127', 'one below it for itself');
  check(model.bytesFromHash('#mode=walk') === null, 'no text, no bytes');
  check(model.percentEncoded(new Uint8Array([0x61, 0x2b, 0xff])) === 'a%2B%FF', 'percent-encoded as the address holds it');
  const moment = model.momentFromHash('#text=a&mode=shift&step=last');
  check(moment.mode === 'shift' && moment.step === 'last', 'a moment: ' + JSON.stringify(moment));
  check(model.momentFromHash('#text=a&mode=sideways&step=-1').mode === null, 'an unknown mode is none');
  check(JSON.stringify(model.productionParts('Y -> empty')) === '["Y",[]]', 'an empty right side');
}

// The position a step moves to, worked out as the page does: each technique
// at its last event on the lexeme of the one stepped, the decision where
// the tracer marks it, and a moment's link read back.
function positions() {
  const run = model.readTrace(runNode(exprtrace, '--json', '--', 'a+(b'), { traced: true, descentRan: true });
  stepping.indexRun(run);
  const decides = stepping.moment(run, 'descent', 'fails');
  const call = run.calls[decides.descent];
  check(call.fails && call.kind === 'need', 'a+(b: the descent decides at R\'s need of ")"');
  check(decides.lexeme === call.at && decides.walk === run.index.walk.lastAt[call.at],
    'the others follow at its lexeme: ' + JSON.stringify(decides));
  const both = stepping.moment(run, 'both', 'fails');
  check(['walk', 'descent', 'shift'].every((n) => stepping.eventOn(run, n, both).fails),
    'all, by lexeme: each at its own decision');
  // Where the walk, the descent and the LL(1) parse cannot run, all, by
  // lexeme, decides where the shift-reduce parse does.
  const left = model.readTrace(runNode(exprlab, '--json', '--grammar', path.join(samples, 'left-recursive.grammar'),
    '--', 'a-b-'), { traced: true, descentRan: true });
  stepping.indexRun(left);
  const alone = stepping.moment(left, 'both', 'fails');
  check(alone.lexeme === 5 && stepping.eventOn(left, 'shift', alone).fails,
    'all, by lexeme, with one technique running: at its decision: ' + JSON.stringify(alone));
  const last = stepping.moment(run, 'shift', 'last');
  check(last.shift === run.acts.length - 1, 'last is the last move');
  check(stepping.limits(run, 'both', stepping.moment(run, 'both', '3'))[0] === 2, 'a lexeme from 1');
  const names = ['end', 'ident', 'number', '(', ')', '*', '+', '-', '/'];
  for (const name of ['walk', 'descent', 'shift']) {
    const events = stepping.eventsOf(run, name);
    const line = wording.lineOf[name](run, names, events.length - 1);
    check(line.startsWith(wording.units[name] + ' ' + events.length + ' of ' + events.length),
      name + ': the line counts as the controls do: ' + line.slice(0, 30));
  }
}

// Each shipped grammar read as the page reads it holds to exprlab; every
// conflict's example, run by the lab, meets its conflict at the moment its
// link names: the SLR(1) cell, or the descent choosing.
function conflictsMeetTheirExamples() {
  for (const file of fs.readdirSync(samples).filter((f) => f.endsWith('.grammar'))) {
    const grammar = path.join(samples, file);
    const read = labModel.readAnalysis(runNode(exprlab, '--json', '--tables', '--grammar', grammar));
    // Each grammar's terminals name its columns, in its own order.
    const lab = labModel.modelOf(read, read.analysis.terminals);
    const counted = lab.verdicts.map((v) => v.conflicts).reduce((a, b) => a + b, 0);
    check(counted === lab.conflicts.length, file + ': one conflict listed for each counted');
    for (const c of lab.conflicts.filter((k) => k.moment && ['slr1', 'll1'].includes(k.kind))) {
      if (c.kind === 'll1' && lab.leftRecursive.length) continue;
      const run = model.readTrace(runNode(exprlab, '--json', '--grammar', grammar, '--', c.example),
        { traced: true, descentRan: true });
      stepping.indexRun(run);
      const at = stepping.meeting(run, c.moment.step);
      check(at >= 0 && c.met, file + ': "' + c.example + '" meets ' + c.kind + ' ' + c.state + ' on ' + c.terminal);
      const moved = stepping.moment(run, c.moment.mode, c.moment.step);
      check(moved[c.moment.mode] === at, file + ': the moment stands where it meets');
    }
  }
  // An example that gets to its conflict only by another choice at an
  // earlier one: the analysis says the run does not meet it, as it does not.
  const twice = path.join(os.tmpdir(), 'model-test-twice.grammar');
  fs.writeFileSync(twice, 'S -> A A\nA -> "(" A | empty\n');
  const read = labModel.readAnalysis(runNode(exprlab, '--json', '--tables', '--grammar', twice));
  const lab = labModel.modelOf(read, read.analysis.terminals);
  for (const c of lab.conflicts.filter((k) => k.moment && k.kind === 'slr1')) {
    const run = model.readTrace(runNode(exprlab, '--json', '--grammar', twice, '--', c.example), { traced: true, descentRan: true });
    check((stepping.meeting(run, c.moment.step) >= 0) === c.met, 'S -> A A: state ' + c.state + ' met as the analysis says');
  }
  check(lab.conflicts.some((c) => !c.met), 'S -> A A: one conflict the run does not meet');
  const opened = model.momentFromHash('#grammar=x&text=a&mode=descent&step=choice-E%27-1');
  check(opened.step === "choice-E'-1" && opened.mode === 'descent', 'a moment names a nonterminal with a prime');
  check(model.momentFromHash('#text=a&step=cell-5').step === 'cell-5', 'a state without a terminal');
  check(model.momentFromHash('#text=a&step=cell-x').step === null, 'no other step is read');
  check(labModel.grammarFromHash('#grammar=S%20-%3E%20identifier&text=a') === 'S -> identifier',
    'the address carries the grammar percent-encoded');
  check(labModel.grammarFromHash('#text=a') === null, 'no grammar: the built-in one');
}

// Every counterexample's link, on every shipped grammar, opens a run of
// its own table that meets the conflict at the lexeme the analysis says,
// in the cell it names; its tree's rows spell its sentence.
function counterexamplesMeetTheirConflicts() {
  for (const file of fs.readdirSync(samples).filter((f) => f.endsWith('.grammar'))) {
    const grammar = path.join(samples, file);
    const read = labModel.readAnalysis(runNode(exprlab, '--json', '--tables', '--grammar', grammar));
    const lab = labModel.modelOf(read, read.analysis.terminals);
    for (const c of lab.conflicts.filter((k) => k.counterexample)) {
      for (const way of c.counterexample.ways.filter((w) => w.text !== null)) {
        const what = file + ' ' + c.kind + ' ' + c.state + ' on ' + c.terminal + ', ' + way.choice + ': "' + way.text + '"';
        const leaves = labModel.treeRows(way.tree, way.text).filter((r) => r.how === 'term').map((r) => r.label);
        check(leaves.join(' ') === way.text, what + ': its tree spells it');
        if (c.kind === 'll1' && lab.leftRecursive.length) continue;
        const table = way.moment.table || 'slr1';
        const run = model.readTrace(runNode(exprlab, '--json', '--grammar', grammar, '--table', table, '--', way.text),
          { traced: true, descentRan: true });
        stepping.indexRun(run);
        const at = stepping.meeting(run, way.moment.step);
        if (at < 0) continue;  // the run settles an earlier conflict its own way
        const events = way.moment.mode === 'shift' ? run.acts : run.ll1s;
        check(events[at].lexeme === way.at + 1, what + ': meets it at lexeme ' + (way.at + 1) + ', not ' + events[at].lexeme);
      }
    }
  }
  const taken = model.momentFromHash('#text=a&mode=shift&step=cell-10-5&take=1&table=lr1');
  check(taken.take === 1 && taken.step === 'cell-10-5', 'a moment names the action taken there');
  check(labModel.tableFromHash('#table=lr1&text=a') === 'lr1' && labModel.tableFromHash('#text=a') === 'slr1',
    'the address names the table the parse runs on, SLR(1) unless told');
  check(model.momentFromHash('#text=a&mode=ll1&step=expand-S-3').step === 'expand-S-3', 'an expansion of the LL(1) parse');
}

// Every answer the page would show is checked right, on every shipped
// grammar; a blank gives nothing away; an extra member says why not.
function exercises() {
  const asked = quizModel.asked('#text=a&quiz=follow,first,bogus');
  check(asked.parts.join() === 'first,follow' && asked.unknown.join() === 'bogus', 'quiz= read: ' + JSON.stringify(asked));
  for (const name of fs.readdirSync(samples).filter((f) => f.endsWith('.grammar'))) {
    const read = labModel.readAnalysis(runNode(exprlab, '--json', '--tables', '--grammar', path.join(samples, name)));
    const lab = labModel.modelOf(read, read.analysis.terminals);
    const inputs = [];
    for (const n of lab.nonterminals) {
      for (const quiz of ['nullable', 'first', 'follow']) inputs.push({ quiz, nonterminal: n });
      for (const t of read.analysis.terminals) inputs.push({ quiz: 'll1', nonterminal: n, terminal: t });
    }
    lab.states.forEach((_, k) => {
      for (const symbol of read.analysis.terminals.concat(lab.nonterminals)) inputs.push({ quiz: 'action', state: String(k), symbol });
    });
    const wrong = inputs.filter((i) => !quizModel.check(lab, i, quizModel.answerText(lab, i)).right);
    check(wrong.length === 0, name + ': every shown answer is right: ' + JSON.stringify(wrong.slice(0, 3)));
  }
  const read = labModel.readAnalysis(runNode(exprlab, '--json', '--tables'));
  const lab = labModel.modelOf(read, read.analysis.terminals);
  const blank = quizModel.check(lab, { quiz: 'follow', nonterminal: 'Y' }, ' ');
  check(!blank.right && blank.diagnosis.join() === 'no answer yet', 'a blank gives nothing away');
  const extra = quizModel.check(lab, { quiz: 'first', nonterminal: 'Z' }, '"*", /, +');
  check(!extra.right && extra.diagnosis[0] === 'extra +: + is not in FIRST(Z): Z -> * X can begin with *; ' +
    'Z -> / X can begin with /; Z -> empty can begin with nothing', 'an extra member says why not: ' + extra.diagnosis);
  check(quizModel.check(lab, { quiz: 'action', state: '0', symbol: 'ident' }, 's1').right, 's1 in state 0 on ident');
  const reduce = { action: 'reduce', rule: 10, state: 1 };
  check(quizModel.checkMove(lab, reduce, 'end', 'r10').right && !quizModel.checkMove(lab, reduce, 'end', 's3').right,
    'a move guessed: r10 right, s3 wrong');
  check(quizModel.check(lab, { quiz: 'follow', nonterminal: 'S' }, '$ )').right,
    'FOLLOW(S) written as the books write it: $ for the end');
  let startExtra = null;
  try {
    startExtra = quizModel.check(lab, { quiz: 'follow', nonterminal: 'S' }, 'end ) +');
  } catch (e) {
    startExtra = { right: true, diagnosis: [String(e)] };
  }
  check(!startExtra.right && startExtra.diagnosis.length === 1 &&
    startExtra.diagnosis[0].startsWith('extra +: + is not in FOLLOW(S): in S\' -> S, S is the start symbol'),
  'an extra member of the start\'s FOLLOW says why not: ' + startExtra.diagnosis);
  check(quizModel.checkMove(lab, reduce, 'end', 'R10').right && quizModel.checkMove(lab, reduce, 'end', ' r10 ').right,
    'a move guessed in capitals or with blanks is read as written small');
  check(quizModel.checkMove(lab, { action: 'error', state: 4 }, ')', 'error').diagnosis ===
    'right: state 4 has no action on ): the parse fails here', 'an error move says so');
}

// A program run by node ends as the native one does where it refuses: its
// exceptions are caught, never left to end the process.
function refusalsEndAsNatively() {
  const grammar = path.join(os.tmpdir(), 'model-test-refused.grammar');
  fs.writeFileSync(grammar, 'S -> S "a"\n');
  const run = spawnSync(process.execPath,
    [exprlab, '--grammar', grammar, '--transform', 'useless'], { encoding: 'utf8' });
  check(run.status === 2 && run.stdout === '' &&
    run.stderr === 'exprlab: ' + grammar + ': the start symbol S derives no text, so no grammar of the same ' +
      'language has one\n', 'a refused transformation ends with status 2 and its line: ' + run.status + ' ' + run.stderr);
}

// Earley's chart as the page reads exprlab's: every item a step, each set's
// in order, the lexeme at hand after its set; the trees' rows with the
// parting node at its place in preorder; an empty handle a gap of its own.
function earleyChart() {
  const grammar = path.join(os.tmpdir(), 'model-test-earley.grammar');
  fs.writeFileSync(grammar, 'S -> S "+" S | identifier\n');
  const lines = runNode(exprlab, '--json', '--grammar', grammar, '--', 'a+b+c').trim().split('\n');
  const run = model.readTrace(lines.join('\n'), { traced: true, descentRan: true });
  const { earley } = earleyModel.generalOf(run);
  const items = run.earleyItems;
  check(items.length === earley.sets.flat().length && items.every((it, n) =>
    it.lexeme === it.set + 1 && earley.sets[it.set][it.index].production === it.production &&
    (n === 0 || items[n - 1].set < it.set || items[n - 1].index + 1 === it.index)), 'earley: an item a step, in order');
  check(earleyModel.itemText(earley.productions, items[0]) === '[S\' → · S, 0]', 'earley: the start item\'s text');
  check(earleyModel.howText(items[4]) === 'completed by 1:0, from 0:0', 'earley: how an item came: ' +
    earleyModel.howText(items[4]));
  check(earleyModel.grammarVerdict(earley) === 'a sentence of the grammar (Earley: 2 trees)', 'earley: the verdict');
  const rows = earleyModel.treeRows(earley.trees.shown[0], ['a', '+', 'b', '+', 'c'], earley.ambiguity.node);
  check(rows.length === 10 && rows.filter((r) => r.ambiguous).map((r) => r.label).join() === 'S' &&
    rows[3].label === 'ident a', 'earley: a tree\'s rows: ' + JSON.stringify(rows.slice(0, 4)));
  const parts = earleyModel.formParts(['a', 'S', 'b'], 1, [2, 2]).map((x) => x.text + (x.handle ? '_' : ''));
  check(parts.join(' ') === 'a S ε_ b', 'earley: an empty handle stands at its place: ' + parts.join(' '));
  check(earleyModel.countText({ count: 'infinite', cycle: 'S' }) === 'infinitely many: S derives S',
    'earley: endless trees are said so');
}

everyRow();
earleyChart();
refusalsEndAsNatively();
exercises();
positions();
conflictsMeetTheirExamples();
counterexamplesMeetTheirConflicts();
plusContinuesByAJump();
addressesAndMoments();
console.log(failures.length ? failures.length + ' failed' : 'all passed');
process.exit(failures.length ? 1 : 0);
