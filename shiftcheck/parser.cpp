/*
 * Compiles the silent parser's members here, once, for the header's extern declaration.
 */
#include "shiftcheck/parser.h"

namespace shiftcheck {

template class parserWith<silentShift>;

}  // namespace shiftcheck
