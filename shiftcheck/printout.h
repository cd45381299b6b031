// What shiftcheck prints is what tablecheck prints, with its number of moves
// where tablecheck has its steps: the same complaint without an argument,
// and after a check a line feed, the verdict, a line feed and the number,
// with nothing after it. Only these words are shared; shiftcheck links
// nothing of tablecheck's.
#pragma once

#include "tablecheck/printout.h"

namespace shiftcheck {

using tablecheck::complaint;
using tablecheck::printed;
using tablecheck::verdictLine;

}  // namespace shiftcheck
