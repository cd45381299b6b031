#include "terminal.h"

namespace lexer {

void appendWords(std::vector<std::string>& words) {
    words.insert(words.end(), {"(", ")", "*", "+", "-", "/"});
}

}  // namespace lexer
