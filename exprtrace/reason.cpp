/*
 * Turns the place where a check stopped into a reason, then into a sentence. classify narrows the
 * reason down by tests whose order matters, leaving what follows a finished operand to
 * afterOperand. sentence expects that reason with the same context, and the very text the lexemes'
 * byte offsets were counted in, since it quotes from it.
 */
#include "exprtrace/reason.h"

#include "exprtrace/output.h"

#include "grammar/notation/builtin.h"
#include "grammar/sets/sets.h"

#include "lexer/terminal.h"

namespace exprtrace {

namespace {

// The terminals an operand, and so a whole expression, begins with.
constexpr grammar::termSet operandStarts = [] {
    // Taken from the grammar's own first sets at compile time, so the set follows a change of the
    // grammar.
    const grammar::grammar g = grammar::builtin();
    return grammar::setsOf(g).first[static_cast<std::size_t>(g.start())];
}();

// After an operand, only these three stop a check: another operand, a ")"
// where nothing is open, or the end inside "(".
reason afterOperand(const stopContext& at) {
    // An operator is accepted after an operand, and so is ")" while a "(" is open; neither gets
    // here. In "a b" the found b is in the set.
    if (grammar::holds(operandStarts, at.found.term))
        return reason::operandAfterOperand;
    return at.found.term == lexer::termClose ? reason::unopenedParen : reason::unclosedParen;
}

const char* const operandKinds = "an operand (an identifier, a number or \"(\")";

std::string quoted(const lexemeInfo& l, std::string_view text) {
    return "\"" + shownText(bytesOf(l, text)) + "\"";
}

// An operand by the lexeme that ends or begins it.
std::string operand(const lexemeInfo& l, std::string_view text, const char* parenthesis) {
    if (l.term == lexer::termIdent)
        return "the identifier " + quoted(l, text);
    if (l.term == lexer::termNumber)
        return "the number " + quoted(l, text);
    // What is left is a parenthesis, which only ends or begins its operand, so the caller words
    // it: "(a) b" gives "the operand that ends with" and then the quoted ")".
    return std::string(parenthesis) + " " + quoted(l, text);
}

// Letters and digits that touch read as two operands: the commonest slip.
std::string twoOperands(const stopContext& at, std::string_view text) {
    std::string s =
        "two operands in a row: " + operand(at.before, text, "the operand that ends with") +
        " and " + operand(at.found, text, "the operand that begins with") +
        "; an operator (+ - * /) must stand between them";
    // In "2x" the number ends at byte 1, where the identifier starts, so the hint is added; in "2
    // x" a blank lies between. Parentheses are left out because "a(b" mixes no letters with
    // digits.
    const bool touch = at.before.to == at.found.from && at.before.term != lexer::termClose &&
                       at.found.term != lexer::termOpen;
    return touch ? s + " (an identifier is letters only, a number digits only)" : s;
}

std::string badByte(const stopContext& at, std::string_view text) {
    const std::string_view bytes = bytesOf(at.found, text);
    // An empty range has no first byte to read, so zero takes its place.
    const auto byte = bytes.empty() ? 0U : static_cast<unsigned char>(bytes[0]);
    const std::string shown = shownByte(static_cast<unsigned char>(byte));
    std::string named = hexByte(static_cast<unsigned char>(byte));
    // Only a printable byte is spelled with one character: "$" gives \x24 ("$"), while a tab,
    // spelled \t, gets just \x09.
    if (shown.size() == 1)
        named += " (\"" + shown + "\")";
    else if (byte >= 0x80)
        named += " (not ASCII)";
    return "the byte " + named +
           " is no character of the language, which has lower-case letters a-z, digits, "
           "+ - * / ( ) and blanks";
}

// Two left open in "((a" read as 2, the innermost at byte 1, counting bytes from 0.
std::string unclosed(const stopContext& at) {
    const std::string where = "at byte " + number(at.innermostOpen);
    if (at.open == 1)
        return "the \"(\" " + where + " is never closed";
    return number(at.open) + " \"(\" are never closed, the innermost " + where;
}

std::string missing(const stopContext& at, std::string_view text) {
    if (!at.hasBefore)
        return "the text must begin with " + std::string(operandKinds);
    return std::string(operandKinds) + " must follow " + quoted(at.before, text);
}

}  // namespace

// Where an operand would have been accepted, one was due and is missing;
// anywhere else an operand has just ended.
reason classify(const stopContext& at) {
    // This comes first because a rejected byte can also stand where an operand was due, as in
    // "a+$", and would pass for a missing operand.
    if (at.found.term < 0)
        return reason::badCharacter;
    // An operand is due at the start too, so a text without lexemes must be told apart before the
    // next test.
    if (!at.hasBefore && at.found.term == lexer::termEnd)
        return reason::empty;
    // One shared terminal is enough. After "a+" an operand is accepted, so "a+)" misses one; after
    // "a" none is, so "a)" goes on to afterOperand.
    if ((at.expected & operandStarts) != 0)
        return reason::missingOperand;
    return afterOperand(at);
}

const char* reasonName(reason r) {
    switch (r) {
    case reason::badCharacter:
        return "bad-character";
    case reason::empty:
        return "empty";
    case reason::operandAfterOperand:
        return "operand-after-operand";
    case reason::unopenedParen:
        return "unopened-paren";
    case reason::unclosedParen:
        return "unclosed-paren";
    // missingOperand lands here, and so would a new reason until it has a case of its own, here
    // and in sentence.
    default:
        return "missing-operand";
    }
}

std::string sentence(reason r, const stopContext& at, std::string_view text) {
    switch (r) {
    case reason::badCharacter:
        return badByte(at, text);
    case reason::empty:
        // Blanks are not handed out as lexemes, so a text of blanks alone gets the same reason as
        // one of no bytes.
        return text.empty() ? "the text is empty" : "the text holds nothing but blanks";
    case reason::operandAfterOperand:
        return twoOperands(at, text);
    case reason::unopenedParen:
        return "the \")\" closes no \"(\": nothing before it is open";
    case reason::unclosedParen:
        return unclosed(at);
    default:
        return missing(at, text);
    }
}

}  // namespace exprtrace
