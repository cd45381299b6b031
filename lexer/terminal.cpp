#include "terminal.h"

namespace lexer {

void appendWords(std::vector<std::string>& words) {
    words.insert(words.end(), {"(", ")", "*", "+", "-", "/"});
}

std::int32_t terminalCode(const lexem& lex, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (lex.lexText == words[i])
            return static_cast<std::int32_t>(i) + firstWordCode;
    return lex.code;
}

}  // namespace lexer
