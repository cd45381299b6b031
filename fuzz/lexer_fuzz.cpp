// Fuzz target: any byte string through the expression analyzer until the end.
// A NUL ends the text, as it does on a command line. Every lexeme must carry
// one of the analyzer's codes and a text that fits it, every call counts one
// lexeme, and the texts joined give back the input without its blanks and
// rejected characters.
#include "fuzz/fuzztext.h"

#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}
bool isWord(char c) {
    return std::string("()*+-/").find(c) != std::string::npos;
}

bool allOf(const std::string& s, bool (*pred)(char)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

bool fits(const lexer::lexem& l) {
    switch (l.code) {
    case lexer::termEnd:
        return l.lexText.empty();
    case lexer::termIdent:
        return allOf(l.lexText, isLetter);
    case lexer::termNumber:
        return allOf(l.lexText, isDigit);
    case lexer::faParen:
        return l.lexText == "(" || l.lexText == ")";
    case lexer::faOperator:
        return l.lexText.size() == 1 && std::string("*+-/").find(l.lexText[0]) != std::string::npos;
    case lexer::faReject:
        return l.lexText.empty();
    default:
        return false;
    }
}

std::string kept(const std::string& text) {
    std::string out;
    for (char c : text)
        if (isDigit(c) || isLetter(c) || isWord(c))
            out += c;
    return out;
}

void require(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzText(data, size);
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    std::string joined;
    for (int code = -1; code != lexer::termEnd;) {
        const int before = lexer::lCnt;
        const lexer::lexem l = analyzer.getLexem();
        require(lexer::lCnt == before + 1);
        require(fits(l));
        code = l.code;
        joined += l.lexText;
    }
    require(joined == kept(text));
    return 0;
}
