#include "callcheck/parser.h"

namespace callcheck {

std::int32_t cCnt = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

template class parserWith<lexer::silent>;

}  // namespace callcheck
