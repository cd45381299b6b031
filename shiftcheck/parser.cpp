#include "shiftcheck/parser.h"

namespace shiftcheck {

template class parserWith<lexer::silent>;

}  // namespace shiftcheck
