// The syntax graph of the expression grammar as data: the table st of 36
// encoded states, the members of the eleven choice sets tested by states 0 to
// 10, and the terminal that each terminal state requires. The grammar is
// grammar/samples/expressions.grammar; choice state k tests the selection
// set of its production k + 1, which parser.cpp proves while it compiles.
//
// States 0 to 10 are choice states: a hit goes to the next field, a miss goes
// on to the next state when the alternative flag is set and fails otherwise.
// Every other state acts on its read, call and return flags.
#pragma once

#include "lexer/terminal.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace tablecheck {

inline constexpr std::int32_t altFlag = static_cast<std::int32_t>(0x80000000U);
inline constexpr std::int32_t readFlag = 0x40000000;
inline constexpr std::int32_t callFlag = 0x20000000;
inline constexpr std::int32_t returnFlag = 0x10000000;
inline constexpr std::int32_t nextMask = 0x0FFFFFFF;

inline constexpr std::uint32_t lastChoice = 10;
inline constexpr std::int32_t choiceCnt = lastChoice + 1;

// The kinds of entry, from their parts. A returning entry still carries its
// own index plus one in its next field.
constexpr std::int32_t test(std::int32_t hit) {
    return hit;
}
constexpr std::int32_t testOrNext(std::int32_t hit) {
    return altFlag | hit;
}
constexpr std::int32_t call(std::int32_t callee) {
    return callFlag | callee;
}
constexpr std::int32_t jump(std::int32_t to) {
    return to;
}
constexpr std::int32_t accept(std::int32_t to) {
    return readFlag | to;
}
constexpr std::int32_t ret(std::int32_t self) {
    return returnFlag | (self + 1);
}
constexpr std::int32_t acceptRet(std::int32_t self) {
    return readFlag | returnFlag | (self + 1);
}

// The same parts, taken apart. Only choice states test a choice set, and
// only for them the sign is the alternative flag; every other state acts on
// its read, call and return flags.
constexpr bool isChoice(std::uint32_t state) {
    return state <= lastChoice;
}
constexpr bool triesNext(std::int32_t e) {
    return e < 0;
}
constexpr bool reads(std::int32_t e) {
    return (e & readFlag) != 0;
}
constexpr bool calls(std::int32_t e) {
    return (e & callFlag) != 0;
}
constexpr bool returns(std::int32_t e) {
    return (e & returnFlag) != 0;
}
constexpr std::int32_t flagsOf(std::int32_t e) {
    return e & (readFlag | callFlag | returnFlag);
}
constexpr std::uint32_t nextOf(std::int32_t e) {
    return static_cast<std::uint32_t>(e & nextMask);
}

// Where each grammar symbol's diagram begins, in the grammar's order.
struct entryState {
    char symbol;
    std::int32_t state;
};
inline constexpr std::array<entryState, 5> entryStates{
    {{'S', 0}, {'Y', 1}, {'X', 4}, {'Z', 5}, {'R', 8}}};

using lexer::termClose, lexer::termDiv, lexer::termEnd, lexer::termIdent, lexer::termMinus,
    lexer::termMul, lexer::termNumber, lexer::termOpen, lexer::termPlus;

// No terminal: a state that requires none, or an unused member slot.
inline constexpr std::int32_t noTerm = -1;

// One state: its entry, the terminal it requires before it acts, and for a
// choice state the members of its choice set.
using members = std::array<std::int32_t, 4>;
struct stateRow {
    std::int32_t entry;
    std::int32_t required = noTerm;
    members choice{noTerm, noTerm, noTerm, noTerm};
};
constexpr stateRow choice(std::int32_t entry, std::initializer_list<std::int32_t> set) {
    stateRow row{entry};
    std::size_t i = 0;
    for (const std::int32_t t : set)
        row.choice[i++] = t;
    return row;
}
constexpr stateRow act(std::int32_t entry) {
    return {entry};
}
constexpr stateRow terminal(std::int32_t entry, std::int32_t required) {
    return {entry, required};
}

// The graph, one row per state: its kind and parts in the code, its state
// and role in the comment. The diagrams: S (0, 11, 12), Y (1 to 3, 13 to
// 18), X (4, 19, 20), Z (5 to 7, 21 to 27), R (8 to 10, 28 to 34).
inline constexpr std::array<stateRow, 36> graph{{
    choice(test(11), {termIdent, termNumber, termOpen}),          //  0 S: FIRST(S)
    choice(testOrNext(13), {termPlus}),                           //  1 Y: "+", else try 2
    choice(testOrNext(15), {termMinus}),                          //  2 Y: "-", else try 3
    choice(test(18), {termEnd, termClose}),                       //  3 Y: FOLLOW(Y), empty
    choice(test(19), {termIdent, termNumber, termOpen}),          //  4 X: FIRST(X)
    choice(testOrNext(21), {termMul}),                            //  5 Z: "*", else try 6
    choice(testOrNext(24), {termDiv}),                            //  6 Z: "/", else try 7
    choice(test(27), {termEnd, termClose, termPlus, termMinus}),  //  7 Z: FOLLOW(Z), empty
    choice(testOrNext(28), {termOpen}),                           //  8 R: "(", else try 9
    choice(testOrNext(31), {termIdent}),                          //  9 R: identifier, else try 10
    choice(test(33), {termNumber}),                               // 10 R: number
    act(call(4)),                                                 // 11 S: call X, resume at 12
    act(jump(1)),                                                 // 12 S: go on with Y
    terminal(accept(14), termPlus),                               // 13 Y: accept "+"
    act(jump(0)),                                                 // 14 Y: on with S, nothing pushed
    terminal(accept(16), termMinus),                              // 15 Y: accept "-"
    act(call(0)),                                                 // 16 Y: call S, resume at 17
    act(ret(17)),                                                 // 17 Y: end after "-" S
    act(ret(18)),                                                 // 18 Y: end, empty alternative
    act(call(8)),                                                 // 19 X: call R, resume at 20
    act(jump(5)),                                                 // 20 X: go on with Z
    terminal(accept(22), termMul),                                // 21 Z: accept "*"
    act(call(4)),                                                 // 22 Z: call X, resume at 23
    act(ret(23)),                                                 // 23 Z: end after "*" X
    terminal(accept(25), termDiv),                                // 24 Z: accept "/"
    act(call(4)),                                                 // 25 Z: call X, resume at 26
    act(ret(26)),                                                 // 26 Z: end after "/" X
    act(ret(27)),                                                 // 27 Z: end, empty alternative
    terminal(accept(29), termOpen),                               // 28 R: accept "("
    act(call(0)),                                                 // 29 R: call S, resume at 30
    terminal(acceptRet(30), termClose),                           // 30 R: accept ")", end
    act(jump(32)),                                                // 31 R: on to the identifier
    terminal(acceptRet(32), termIdent),                           // 32 R: accept it, end
    act(jump(34)),                                                // 33 R: on to the number
    terminal(acceptRet(34), termNumber),                          // 34 R: accept it, end
    act(-1),                                                      // 35 closes the table; unreached
}};

// One part of the first n rows, as an array indexed by state.
template <class T, std::size_t n = graph.size()>
constexpr std::array<T, n> column(T stateRow::*part) {
    std::array<T, n> c{};
    for (std::size_t s = 0; s < n; ++s)
        c[s] = graph[s].*part;
    return c;
}

// The parts of the rows as the walk reads them: the table st, the members of
// choice set k, and the terminal each state requires.
inline constexpr auto st = column(&stateRow::entry);
inline constexpr auto choiceMembers = column<members, choiceCnt>(&stateRow::choice);
inline constexpr auto requiredTerm = column(&stateRow::required);

// The same table as the raw entries it is documented with.
inline constexpr std::array<std::uint32_t, 36> stEntries{
    0x0000000B, 0x8000000D, 0x8000000F, 0x00000012, 0x00000013, 0x80000015, 0x80000018, 0x0000001B,
    0x8000001C, 0x8000001F, 0x00000021, 0x20000004, 0x00000001, 0x4000000E, 0x00000000, 0x40000010,
    0x20000000, 0x10000012, 0x10000013, 0x20000008, 0x00000005, 0x40000016, 0x20000004, 0x10000018,
    0x40000019, 0x20000004, 0x1000001B, 0x1000001C, 0x4000001D, 0x20000000, 0x5000001F, 0x00000020,
    0x50000021, 0x00000022, 0x50000023, 0xFFFFFFFF};
constexpr bool stMatchesEntries() {
    for (std::size_t i = 0; i < st.size(); ++i)
        if (static_cast<std::uint32_t>(st[i]) != stEntries[i])
            return false;
    return true;
}
static_assert(stMatchesEntries(), "the table must encode exactly the documented graph");

// The walk checks a required terminal where it reads, and takes every target
// of the table to lie within it: a failed choice is the only way out. The
// closing entry, reached by nothing, is left out of both; being last, it
// also keeps every call's resume state, the one after it, in the table.
constexpr bool readingStatesRequire() {
    for (std::uint32_t s = 0; s + 1 < graph.size(); ++s)
        if ((graph[s].required != noTerm) != (!isChoice(s) && reads(graph[s].entry)))
            return false;
    return true;
}
constexpr bool targetsInTable() {
    for (std::uint32_t s = 0; s + 1 < graph.size(); ++s)
        if (nextOf(graph[s].entry) >= graph.size())
            return false;
    return true;
}
static_assert(readingStatesRequire(), "a state requires a terminal exactly when it reads");
static_assert(targetsInTable(), "every next field lies in the table");

// The table's own graph, as passOf asks a graph: which states are choices,
// and what a state requires. A graph described as data (graphdata.h)
// answers the same two questions.
struct tableGraph {
    static constexpr bool isChoice(std::uint32_t state) { return tablecheck::isChoice(state); }
    static constexpr std::int32_t required(std::uint32_t state) { return requiredTerm[state]; }
};

// Where a choice that fails without the alternative flag leaves the walk.
inline constexpr std::uint32_t outside = static_cast<std::uint32_t>(-1);

// Where a pass leaves the walk when it cannot go on: a state that reads met
// another terminal or a rejected character, or a return found the stack
// empty. What that means is the walker's to say.
inline constexpr std::uint32_t stopped = outside - 1;

// One pass of the walk in state of graph g, whose entry is entry: the one
// place where the meaning of an entry is read, by the walk itself, by the
// tracer that asks what would have fitted, by the picture, and by the lab's
// walk of a graph derived from a learner's grammar. Answers the next state,
// outside after a failed choice, or stopped. The walker w is asked
//   w.hit(state): is the current terminal in choice set state?
//   w.read(required): the state requires that terminal and reads past it;
//     false when the walk cannot go on;
//   w.push(resume): push the state to resume at;
//   w.pop(): the state popped, or stopped when the stack is empty.
// Laid out as the walk runs fastest: a choice tests one bit, and a jump, the
// commonest of the rest, goes on without looking at its flags one by one.
template <class graph, class walker>
constexpr std::uint32_t passOf(const graph& g, std::uint32_t state, std::int32_t entry, walker& w) {
    if (g.isChoice(state)) {
        if (w.hit(state))
            return nextOf(entry);
        return triesNext(entry) ? state + 1 : outside;
    }
    if (flagsOf(entry) == 0)
        return nextOf(entry);
    if (reads(entry) && !w.read(g.required(state)))
        return stopped;
    if (calls(entry))
        w.push(static_cast<std::int32_t>(state) + 1);
    return returns(entry) ? w.pop() : nextOf(entry);
}

// What a pass in a state can do, asked of passOf with the choice's test
// answered as told, every read going on, and a pop noted rather than made.
struct outline {
    bool answer;
    std::int32_t pushed = noTerm;
    bool pops = false;

    constexpr bool hit(std::uint32_t /*state*/) const { return answer; }
    static constexpr bool read(std::int32_t /*required*/) { return true; }
    constexpr void push(std::int32_t resume) { pushed = resume; }
    constexpr std::uint32_t pop() {
        pops = true;
        return stopped;
    }
};

// The states a pass in s goes on to within its own diagram: a choice's two
// ways, a call's resume state (the callee is a diagram of its own), the
// next state of the rest; none after a return.
struct onward {
    std::array<std::uint32_t, 2> to;
    std::size_t count;
};
template <class graph>
constexpr onward onwardFrom(const graph& g, std::uint32_t s, std::int32_t entry) {
    outline hit{true};
    outline miss{false};
    const std::uint32_t onHit = passOf(g, s, entry, hit);
    const std::uint32_t onMiss = passOf(g, s, entry, miss);
    if (hit.pops)
        return {{}, 0};
    if (hit.pushed != noTerm)
        return {{static_cast<std::uint32_t>(hit.pushed)}, 1};
    if (onMiss != onHit && onMiss != outside)
        return {{onHit, onMiss}, 2};
    return {{onHit}, 1};
}

// The diagram each state belongs to: the symbol whose entry state reaches
// it without a call; none ('\0') for a state no diagram reaches.
constexpr std::array<char, graph.size()> diagrams() {
    std::array<char, graph.size()> owner{};
    for (const entryState& e : entryStates)
        owner[static_cast<std::size_t>(e.state)] = e.symbol;
    for (const entryState& e : entryStates) {
        std::array<std::uint32_t, graph.size()> todo{static_cast<std::uint32_t>(e.state)};
        std::size_t pending = 1;
        while (pending > 0) {
            const std::uint32_t from = todo[--pending];
            const onward next = onwardFrom(tableGraph{}, from, st[from]);
            for (std::size_t k = 0; k < next.count; ++k)
                if (next.to[k] < graph.size() && owner[next.to[k]] == '\0') {
                    owner[next.to[k]] = e.symbol;
                    todo[pending++] = next.to[k];
                }
        }
    }
    return owner;
}
inline constexpr auto diagramOf = diagrams();
static_assert(diagramOf[13] == 'Y' && diagramOf[30] == 'R' && diagramOf[35] == '\0');

// The kinds of state, as the picture draws them and the trace names them.
enum class stateKind : std::uint8_t { choice, call, jump, accept, acceptReturn, ret };
inline constexpr std::array<const char*, 6> kindNames{"choice", "call",          "jump",
                                                      "accept", "accept-return", "return"};

constexpr stateKind kindOfEntry(bool choice, std::int32_t entry) {
    if (choice)
        return stateKind::choice;
    if (reads(entry))
        return returns(entry) ? stateKind::acceptReturn : stateKind::accept;
    if (calls(entry))
        return stateKind::call;
    return returns(entry) ? stateKind::ret : stateKind::jump;
}
constexpr stateKind kindOf(std::uint32_t state, std::int32_t entry) {
    return kindOfEntry(isChoice(state), entry);
}

}  // namespace tablecheck
