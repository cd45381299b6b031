/*
 * Turns a readError into the message a user sees. errorLine puts the position in front of
 * errorSentence, which joins the sentence for the error's kind from sentenceOf with a hint from
 * didYouMean, where there is one. The functions cut the offending bytes out of text by the error's
 * offset and length, so text must be the very text the error was found in.
 */
#include "grammar/notation/errors.h"

#include "grammar/limits.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace grammar {

namespace {

// The bytes the error is about, quoted unless they are a quoted word
// already, control characters spelt out so that nothing of the text can act
// on a terminal.
std::string quoted(const readError& e, std::string_view text) {
    // substr shortens a length that runs past the end but throws std::out_of_range for an offset
    // beyond it. sentenceOf calls this for each kind, even those whose sentence shows no bytes, so
    // e.from must be at most text.size() in every error.
    const std::string_view bytes = text.substr(e.from, e.length);
    const bool word = !bytes.empty() && bytes[0] == '"';
    std::string out = word ? "" : "\"";
    for (const char c : bytes) {
        // Where char is signed, the bytes of a UTF-8 character such as ε are negative and would
        // pass for control characters; as unsigned they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The high four bits pick the first digit and the low four the second: 0x1B gives 1
            // and 11, written \x1b.
            constexpr char digits[] = "0123456789abcdef";
            out += {'\\', 'x', digits[byte >> 4U], digits[byte & 15U]};
        } else {
            out += c;
        }
    }
    return word ? out : out + "\"";
}

std::string limit(const char* what, std::size_t most) {
    return "the grammar has more " + std::string(what) + " than the " + std::to_string(most) +
           " the lab takes";
}

// What a learner who knows another notation likely meant: the names and
// signs other books write for empty, identifier and number, BNF's ::=, and
// a word in single quotes. Empty where nothing is likely.
std::string didYouMean(const readError& e, std::string_view text) {
    const std::string_view bytes = text.substr(e.from, e.length);
    // The whole of the error's bytes must equal a spelling, case included, so a name like epsilon1
    // gets no hint.
    const auto is = [&](std::initializer_list<std::string_view> spellings) {
        return std::find(spellings.begin(), spellings.end(), bytes) != spellings.end();
    };
    switch (e.kind) {
    case errorKind::undefinedName:
        if (is({"eps", "epsilon", "Eps", "Epsilon", "EPS", "EPSILON", "lambda", "Lambda"}))
            return "did you mean empty, the empty alternative?";
        if (is({"id", "ident", "ID", "Id", "IDENT"}))
            return "did you mean identifier?";
        if (is({"num", "NUM", "Num", "int", "INT"}))
            return "did you mean number?";
        return "";
    case errorKind::badCharacter: {
        // Each of these is two bytes in UTF-8, so it matches only where the error spans the whole
        // character, not its first byte.
        if (is({"\xCE\xBB", "\xCF\xB5", "\xC9\x9B"}))  // λ, ϵ, ɛ
            return "did you mean empty (or \xCE\xB5), the empty alternative?";
        const std::size_t close = bytes == "'" ? text.find('\'', e.from + 1) : std::string::npos;
        const std::size_t eol = text.find('\n', e.from);
        // The closing quote must be on the same line with something before it, so '' gets no hint.
        // On a last line without a newline eol is npos, the largest value, and the comparison
        // still holds. For 'if' at offset 10, close is 13 and the word has 13 - 10 - 1 = 2 bytes.
        if (close != std::string::npos && close < eol && close > e.from + 1)
            return "did you mean \"" + std::string(text.substr(e.from + 1, close - e.from - 1)) +
                   "\"? A word stands in double quotes";
        return "";
    }
    case errorKind::noArrow: {
        // Longer signs come first because the first prefix that matches wins: with ":" in front,
        // "::=" would be reported as ":". The match reads on from e.from whatever the error's
        // length.
        static constexpr std::array<std::string_view, 4> signs{"::=", ":=", ":", "="};
        const auto* sign = std::find_if(signs.begin(), signs.end(), [&](std::string_view s) {
            return text.substr(e.from, s.size()) == s;
        });
        return sign == signs.end() ? "" : "\"" + std::string(*sign) + "\" is written \"->\" here";
    }
    default:
        return "";
    }
}

// Declared ahead for errorSentence; the unnamed namespace reopened below is the same one within
// this source file, so the definition there matches.
std::string sentenceOf(const readError& e, std::string_view text);

}  // namespace

// The sentences end without a full stop so that a hint can follow: an undefined id gives "id is
// used but never defined: give it a rule; did you mean identifier?".
std::string errorSentence(const readError& e, std::string_view text) {
    const std::string hint = didYouMean(e, text);
    return sentenceOf(e, text) + (hint.empty() ? "" : "; " + hint);
}

namespace {

std::string sentenceOf(const readError& e, std::string_view text) {
    const std::string at = quoted(e, text);
    switch (e.kind) {
    case errorKind::emptyWord:
        return "\"\" is no word: a quoted word has 1 to " + std::to_string(maxWordBytes) +
               " characters";
    case errorKind::wordTooLong:
        return "the word " + at + " is longer than the " + std::to_string(maxWordBytes) +
               " characters the lab takes";
    case errorKind::wordCharacter:
        return "the word " + at + " holds a blank or a character that prints nothing: a word is " +
               "printable characters, and a blank separates two";
    case errorKind::unknownDirective:
        return at + " is no declaration: the lab knows %left, %right, %nonassoc and %token";
    case errorKind::notATerminal:
        return at + " is no terminal: a declaration names terminals, identifier, number or a "
                    "quoted word";
    case errorKind::declaredTwice:
        return at + " is declared twice: a terminal has one precedence";
    case errorKind::declaredUnused:
        return at + " is declared, but no rule uses it";
    case errorKind::tooManyTerminals:
        return at + " is one terminal more than the " + std::to_string(maxTerminals) +
               " the lab takes, the end of the text among them";
    case errorKind::undefinedName:
        // Takes off the quotes that quoted put around the name: "id" with its quotes is 4 bytes,
        // and the 2 from offset 1 are left.
        return at.substr(1, at.size() - 2) + " is used but never defined: give it a rule";
    case errorKind::noArrow:
        return "a rule needs \"->\" (or \"→\") after the name it defines";
    case errorKind::noRule:
        return "the grammar has no rule: write one as Name -> symbols";
    case errorKind::terminalName:
        return at + " is a terminal's name: a rule defines a nonterminal";
    case errorKind::endName:
        return "the end of the text is implicit: no rule names end";
    case errorKind::emptyName:
        return at + " stands for the empty alternative: a rule begins with the nonterminal "
                    "it defines";
    case errorKind::badCharacter:
        return at + " has no place in a rule, which is Name -> symbols | symbols, a symbol a "
                    "name, identifier, number or a quoted word such as \"+\"";
    case errorKind::barWithoutRule:
        return "a line that begins with \"|\" continues the rule above it, and there is none";
    case errorKind::unclosedQuote:
        // These bytes begin with a quote, so quoted adds none at the end and the word is shown as
        // unclosed as it was written.
        return "the quoted word " + at + " has no closing quote";
    case errorKind::emptyNotAlone:
        return "empty (or ε) is an alternative of its own: it stands alone between bars";
    case errorKind::emptyAlternative:
        return "an alternative has no symbols: write empty (or ε) for the empty one";
    case errorKind::ruleWithoutName:
        return "a rule begins with the name of the nonterminal it defines, not " + at;
    case errorKind::textTooLong:
        return "the grammar is longer than the " + std::to_string(maxTextBytes) +
               " bytes the lab takes";
    case errorKind::tooManyNonterminals:
        return limit("nonterminals", maxNonterminals);
    case errorKind::tooManyProductions:
        return limit("productions", maxProductions);
    case errorKind::tooManySymbols:
        // Worded apart from limit because this bound holds for one alternative, not for the whole
        // grammar.
        return "an alternative has more than the " + std::to_string(maxAlternativeSymbols) +
               " symbols the lab takes";
    case errorKind::nameTooLong:
        return "the name " + at + " is longer than the " + std::to_string(maxNameBytes) +
               " characters the lab takes";
    // A kind without a case gets an empty sentence, and errorLine then prints only the position. A
    // new errorKind therefore needs its case here, and the default keeps compilers from warning
    // that it is absent.
    default:
        return "";
    }
}

}  // namespace

std::string errorLine(const readError& e, std::string_view text) {
    return std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + errorSentence(e, text);
}

}  // namespace grammar
