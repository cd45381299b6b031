// The techniques as the page names them, a row each: the panel that
// steps it, the program that runs it on the built-in grammar (none parses
// by the LL(1) table: the lab derives it there too), its name when the lab
// derives it from a learner's grammar, where its printed line goes, what
// its program printed, and its run among the lab's. Earley's parse runs on
// the grammar itself, on any grammar, and says what the grammar makes of
// the text, in its own words (says), under a heading of its own (printer,
// who). A technique more is a row.

import { generalOf, grammarVerdict } from './earleymodel.js';

const techniques = [
  {
    panel: 'walk', program: 'tablecheck', derived: 'walk', output: 'tablecheck-output', run: 'walk',
    printed: (run) => run.summary && run.summary.tablecheck.output,
  },
  {
    panel: 'descent', program: 'callcheck', derived: 'descent', output: 'callcheck-output', run: 'descent',
    printed: (run) => run.summary && run.summary.callcheck && run.summary.callcheck.output,
  },
  {
    panel: 'll1', program: null, derived: 'LL(1) parse', output: 'll1-output', run: 'll1',
    printed: (run) => run.ends.ll1Parse && run.ends.ll1Parse.output,
  },
  {
    panel: 'shift', program: 'shiftcheck', derived: 'shift-reduce', output: 'shiftcheck-output', run: 'shift',
    printed: (run) => run.summary && run.summary.shiftcheck && run.summary.shiftcheck.output,
  },
  {
    panel: 'earley', program: null, derived: 'Earley parse', output: 'earley-output', run: 'earley',
    printer: 'Earley\'s parse says', who: '(on the grammar itself)',
    printed: (run) => (generalOf(run) ? grammarVerdict(generalOf(run).earley) : ''),
    says: true,
  },
];

export { techniques };
