#include "tablecheck/parser.h"

namespace tablecheck {

template class parserWith<lexer::silent>;

}  // namespace tablecheck
