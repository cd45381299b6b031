#include "callcheck/parser.h"

#include "lexer/terminal.h"

#include <array>
#include <initializer_list>

namespace callcheck {

std::int32_t cCnt = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

parser::set makeSet(std::initializer_list<std::int32_t> members) {
    auto s = std::make_unique<lexer::BitSet>(lexer::terminalCnt);
    for (std::int32_t m : members)
        s->set(m);
    return s;
}

}  // namespace

using namespace lexer;

parser::parser()
    : firstS(makeSet({termIdent, termNumber, termOpen})), firstYPlus(makeSet({termPlus})),
      firstYMinus(makeSet({termMinus})), followY(makeSet({termEnd, termClose})),
      firstX(makeSet({termIdent, termNumber, termOpen})), firstZMul(makeSet({termMul})),
      firstZDiv(makeSet({termDiv})), followZ(makeSet({termEnd, termClose, termPlus, termMinus})),
      firstRParen(makeSet({termOpen})), firstRIdent(makeSet({termIdent})),
      firstRNumber(makeSet({termNumber})) {
    appendWords(words);
    wordCodes = wordLookup(words);
    setHits = setLookup(std::array{firstS.get(), firstYPlus.get(), firstYMinus.get(), followY.get(),
                                   firstX.get(), firstZMul.get(), firstZDiv.get(), followZ.get(),
                                   firstRParen.get(), firstRIdent.get(), firstRNumber.get()});
}

// Out of line, like parse, so that a profile tells the lexer's share of the
// work from the procedures'.
[[gnu::noinline]] int parser::getWordIndex() {
    curLexem = lexSource->getLexem();
    return wordCodes.code(curLexem);
}

[[gnu::noinline]] int parser::parse(lexer::lexAnalyzer* source) {
    lexSource = source;
    cCnt = 0;
    next();
    return S() && curTerm == termEnd ? 0 : 1;
}

// S -> X Y
bool parser::S() {
    cCnt += 2;
    if (!in(sets::firstS))
        return false;
    return X() && Y();
}

// X -> R Z
bool parser::X() {
    cCnt += 2;
    if (!in(sets::firstX))
        return false;
    return R() && Z();
}

// Y -> "+" S | "-" S | empty
bool parser::Y() {
    cCnt += 2;
    if (in(sets::firstYPlus)) {
        next();
        return S();
    }
    cCnt += 1;
    if (in(sets::firstYMinus)) {
        next();
        return S();
    }
    cCnt += 1;
    return in(sets::followY);
}

// Z -> "*" X | "/" X | empty
bool parser::Z() {
    cCnt += 2;
    if (in(sets::firstZMul)) {
        next();
        return X();
    }
    cCnt += 1;
    if (in(sets::firstZDiv)) {
        next();
        return X();
    }
    cCnt += 1;
    return in(sets::followZ);
}

// R -> "(" S ")" | identifier | number
bool parser::R() {
    cCnt += 2;
    if (in(sets::firstRParen)) {
        next();
        if (!S() || curTerm != termClose)
            return false;
        next();
        return true;
    }
    cCnt += 1;
    if (in(sets::firstRIdent)) {
        next();
        return true;
    }
    cCnt += 1;
    if (in(sets::firstRNumber)) {
        next();
        return true;
    }
    return false;
}

}  // namespace callcheck
