// The recursive-descent checker: one procedure per grammar symbol, each
// choosing its alternative by testing the current terminal against the FIRST
// set of the alternative, or the FOLLOW set for an empty one. cCnt counts
// procedure entries and alternative tests.
#pragma once

#include "callcheck/descentwatch.h"

#include "grammar/notation/builtin.h"

#include "lexer/bitset.h"
#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/setlookup.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace callcheck {

// Procedure entries and alternative tests of the last parse.
extern std::int32_t cCnt;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The sets the procedures test, in member order: one row a set, with the
// procedure that tests it and its members. The names the trace gives them,
// the members each is built with and which test is a procedure's last all
// come from here.
struct setRow {
    const char* name;
    char procedure;
    std::array<std::int32_t, 4> members;  // unused slots hold -1
};
inline constexpr std::int32_t noMember = -1;
inline constexpr std::array<setRow, 11> setTable{{
    {"firstS", 'S', {lexer::termIdent, lexer::termNumber, lexer::termOpen, noMember}},
    {"firstYPlus", 'Y', {lexer::termPlus, noMember, noMember, noMember}},
    {"firstYMinus", 'Y', {lexer::termMinus, noMember, noMember, noMember}},
    {"followY", 'Y', {lexer::termEnd, lexer::termClose, noMember, noMember}},
    {"firstX", 'X', {lexer::termIdent, lexer::termNumber, lexer::termOpen, noMember}},
    {"firstZMul", 'Z', {lexer::termMul, noMember, noMember, noMember}},
    {"firstZDiv", 'Z', {lexer::termDiv, noMember, noMember, noMember}},
    {"followZ", 'Z', {lexer::termEnd, lexer::termClose, lexer::termPlus, lexer::termMinus}},
    {"firstRParen", 'R', {lexer::termOpen, noMember, noMember, noMember}},
    {"firstRIdent", 'R', {lexer::termIdent, noMember, noMember, noMember}},
    {"firstRNumber", 'R', {lexer::termNumber, noMember, noMember, noMember}},
}};

// The index of the set of that name in setTable, for the procedures' tests;
// a name that no row has does not compile.
consteval std::uint32_t setNamed(std::string_view name) {
    for (std::uint32_t k = 0; k < setTable.size(); ++k)
        if (std::string_view(setTable[k].name) == name)
            return k;
    throw "no set of that name";
}

// Whether set k is the last its procedure tests: when the current terminal
// is not in it, the procedure fails.
constexpr bool lastTest(std::size_t k) {
    for (std::size_t later = k + 1; later < setTable.size(); ++later)
        if (setTable[later].procedure == setTable[k].procedure)
            return false;
    return true;
}

// A procedure as the watcher names it: by the number of its nonterminal in
// the grammar, counted from the augmented start, which stands for parse.
inline constexpr std::uint32_t procParse = 0;
constexpr std::uint32_t procedureNamed(char symbol) {
    const char name[] = {symbol};
    const grammar::grammar g = grammar::builtin();
    return static_cast<std::uint32_t>(g.named({name, 1}) - g.augmented());
}
inline constexpr std::uint32_t procS = procedureNamed('S');
inline constexpr std::uint32_t procY = procedureNamed('Y');
inline constexpr std::uint32_t procX = procedureNamed('X');
inline constexpr std::uint32_t procZ = procedureNamed('Z');
inline constexpr std::uint32_t procR = procedureNamed('R');
// The procedure each set is tested by.
constexpr std::array<std::uint32_t, setTable.size()> proceduresOfSets() {
    std::array<std::uint32_t, setTable.size()> procedures{};
    std::transform(setTable.begin(), setTable.end(), procedures.begin(),
                   [](const setRow& row) { return procedureNamed(row.procedure); });
    return procedures;
}
inline constexpr auto setProcedures = proceduresOfSets();

// The parser with a watcher (descentwatch.h) that it and its lexer report
// to; the programs' parser has the silent one. A watcher that keeps what it
// is told is given by reference: parserWith<recorder&>.
template <descentWatcher watcher> class parserWith {
  public:
    using watcherType = watcher;

    using set = std::unique_ptr<lexer::BitSet>;

    lexer::lexem curLexem;
    std::int32_t curTerm = 0;
    lexer::lexAnalyzer* lexSource = nullptr;
    set firstS;        // S: identifier, number, "("
    set firstYPlus;    // Y -> "+" S
    set firstYMinus;   // Y -> "-" S
    set followY;       // Y -> empty: end, ")"
    set firstX;        // X: identifier, number, "("
    set firstZMul;     // Z -> "*" X
    set firstZDiv;     // Z -> "/" X
    set followZ;       // Z -> empty: end, ")", "+", "-"
    set firstRParen;   // R -> "(" S ")"
    set firstRIdent;   // R -> identifier
    set firstRNumber;  // R -> number
    lexer::wordList words;
    lexer::setLookup setHits;   // derived from the sets, in member order
    std::uint32_t curHits = 0;  // the sets that hold curTerm
    [[no_unique_address]] watcher watch;

    explicit parserWith(watcher w = {});

    // 0 when the whole text is one expression, 1 otherwise.
    int parse(lexer::lexAnalyzer* source);

    // The sets in member order, as setTable lists them.
    std::array<const lexer::BitSet*, setTable.size()> memberSets() const {
        return {firstS.get(),      firstYPlus.get(),  firstYMinus.get(), followY.get(),
                firstX.get(),      firstZMul.get(),   firstZDiv.get(),   followZ.get(),
                firstRParen.get(), firstRIdent.get(), firstRNumber.get()};
    }

    // Y, Z and R each have one caller (S, X and X): they are kept inside it,
    // so that the recursion runs through S and X alone.
    bool S();
    bool X();
    [[gnu::always_inline]] bool Y();
    [[gnu::always_inline]] bool Z();
    [[gnu::always_inline]] bool R();
    int getWordIndex();

  private:
    static set makeSet(std::uint32_t k) {
        auto s = std::make_unique<lexer::BitSet>(lexer::terminalCnt);
        for (const std::int32_t m : setTable[k].members)
            s->set(m);
        return s;
    }
    // curTerm is in set k when bit k of curHits is set. A miss of the last
    // set a procedure tests decides the descent.
    template <std::uint32_t k> bool in() {
        const bool hit = (curHits >> k & 1U) != 0;
        const descentTest t{setProcedures[k], k, lexer::termEnd, hit};
        if (!hit && lastTest(k))
            watch.decides(t);
        else
            watch.tested(t);
        return hit;
    }
    // A terminal the grammar requires here, tested without a set: the ")"
    // that closes R's "(" S, and the end after the whole S, which decides
    // either way (procParse).
    bool needs(std::uint32_t procedure, std::int32_t term) {
        const bool hit = curTerm == term;
        const descentTest t{procedure, noSet, term, hit};
        if (!hit || procedure == procParse)
            watch.decides(t);
        else
            watch.tested(t);
        return hit;
    }
    bool enter(std::uint32_t procedure) {
        cCnt += 2;
        watch.enter(procedure);
        return true;
    }
    bool leave(std::uint32_t procedure, bool recognised) {
        watch.left(procedure, recognised);
        return recognised;
    }
    void read() {
        curTerm = getWordIndex();
        curHits = setHits.of(curTerm);
    }
    // Consumes the current terminal.
    void next() {
        watch.took(curTerm);
        read();
    }
};

using parser = parserWith<silentDescent>;

template <descentWatcher watcher>
parserWith<watcher>::parserWith(watcher w)
    : firstS(makeSet(setNamed("firstS"))), firstYPlus(makeSet(setNamed("firstYPlus"))),
      firstYMinus(makeSet(setNamed("firstYMinus"))), followY(makeSet(setNamed("followY"))),
      firstX(makeSet(setNamed("firstX"))), firstZMul(makeSet(setNamed("firstZMul"))),
      firstZDiv(makeSet(setNamed("firstZDiv"))), followZ(makeSet(setNamed("followZ"))),
      firstRParen(makeSet(setNamed("firstRParen"))), firstRIdent(makeSet(setNamed("firstRIdent"))),
      firstRNumber(makeSet(setNamed("firstRNumber"))), watch(w) {
    setHits = lexer::setLookup(memberSets());
}

// Out of line, like parse, so that a profile tells the lexer's share of the
// work from the procedures'.
template <descentWatcher watcher> [[gnu::noinline]] int parserWith<watcher>::getWordIndex() {
    curLexem = lexSource->getLexem(watch);
    return words.code(curLexem);
}

template <descentWatcher watcher>
[[gnu::noinline]] int parserWith<watcher>::parse(lexer::lexAnalyzer* source) {
    lexSource = source;
    cCnt = 0;
    read();
    return S() && needs(procParse, lexer::termEnd) ? 0 : 1;
}

// S -> X Y
template <descentWatcher watcher> bool parserWith<watcher>::S() {
    if (enter(procS) && !in<setNamed("firstS")>())
        return leave(procS, false);
    return leave(procS, X() && Y());
}

// X -> R Z
template <descentWatcher watcher> bool parserWith<watcher>::X() {
    if (enter(procX) && !in<setNamed("firstX")>())
        return leave(procX, false);
    return leave(procX, R() && Z());
}

// Y -> "+" S | "-" S | empty
template <descentWatcher watcher> inline bool parserWith<watcher>::Y() {
    enter(procY);
    if (in<setNamed("firstYPlus")>()) {
        next();
        return leave(procY, S());
    }
    cCnt += 1;
    if (in<setNamed("firstYMinus")>()) {
        next();
        return leave(procY, S());
    }
    cCnt += 1;
    return leave(procY, in<setNamed("followY")>());
}

// Z -> "*" X | "/" X | empty
template <descentWatcher watcher> inline bool parserWith<watcher>::Z() {
    enter(procZ);
    if (in<setNamed("firstZMul")>()) {
        next();
        return leave(procZ, X());
    }
    cCnt += 1;
    if (in<setNamed("firstZDiv")>()) {
        next();
        return leave(procZ, X());
    }
    cCnt += 1;
    return leave(procZ, in<setNamed("followZ")>());
}

// R -> "(" S ")" | identifier | number
template <descentWatcher watcher> inline bool parserWith<watcher>::R() {
    enter(procR);
    if (in<setNamed("firstRParen")>()) {
        next();
        if (!S() || !needs(procR, lexer::termClose))
            return leave(procR, false);
        next();
        return leave(procR, true);
    }
    cCnt += 1;
    if (in<setNamed("firstRIdent")>()) {
        next();
        return leave(procR, true);
    }
    cCnt += 1;
    if (in<setNamed("firstRNumber")>()) {
        next();
        return leave(procR, true);
    }
    return leave(procR, false);
}

// The programs' parser is compiled once, with the rest of the parser's code.
extern template class parserWith<silentDescent>;

}  // namespace callcheck
