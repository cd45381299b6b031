// The syntax graph of the expression grammar as data: the table st of 36
// encoded states, the members of the eleven choice sets tested by states 0 to
// 10, and the terminal that each terminal state requires.
//
//   S -> X Y      Y -> "+" S | "-" S | empty
//   X -> R Z      Z -> "*" X | "/" X | empty
//   R -> "(" S ")" | identifier | number
//
// States 0 to 10 are choice states: a hit goes to the next field, a miss goes
// on to the next state when the alternative flag is set and fails otherwise.
// Every other state acts on its read, call and return flags.
#pragma once

#include "lexer/terminal.h"

#include <array>
#include <cstdint>

namespace tablecheck {

inline constexpr std::int32_t altFlag = static_cast<std::int32_t>(0x80000000U);
inline constexpr std::int32_t readFlag = 0x40000000;
inline constexpr std::int32_t callFlag = 0x20000000;
inline constexpr std::int32_t returnFlag = 0x10000000;
inline constexpr std::int32_t nextMask = 0x0FFFFFFF;

inline constexpr std::uint32_t lastChoice = 10;
inline constexpr std::int32_t choiceCnt = 11;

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

// Where each grammar symbol's diagram begins.
struct entryState {
    char symbol;
    std::int32_t state;
};
inline constexpr std::array<entryState, 5> entryStates{
    {{'S', 0}, {'Y', 1}, {'X', 4}, {'Z', 5}, {'R', 8}}};

inline constexpr std::array<std::int32_t, 36> st{{
    test(11),        //  0 choice   S: FIRST(S), on to 11
    testOrNext(13),  //  1 choice   Y: "+", else try 2
    testOrNext(15),  //  2 choice   Y: "-", else try 3
    test(18),        //  3 choice   Y: empty, FOLLOW(Y)
    test(19),        //  4 choice   X: FIRST(X), on to 19
    testOrNext(21),  //  5 choice   Z: "*", else try 6
    testOrNext(24),  //  6 choice   Z: "/", else try 7
    test(27),        //  7 choice   Z: empty, FOLLOW(Z)
    testOrNext(28),  //  8 choice   R: "(", else try 9
    testOrNext(31),  //  9 choice   R: identifier, else try 10
    test(33),        // 10 choice   R: number
    call(4),         // 11 call     S: call X, resume at 12
    jump(1),         // 12 jump     S: go on with Y
    accept(14),      // 13 terminal accept "+"
    jump(0),         // 14 jump     Y: go on with S, nothing pushed
    accept(16),      // 15 terminal accept "-"
    call(0),         // 16 call     Y: call S, resume at 17
    ret(17),         // 17 return   end of Y after "-" S
    ret(18),         // 18 return   end of Y, empty alternative
    call(8),         // 19 call     X: call R, resume at 20
    jump(5),         // 20 jump     X: go on with Z
    accept(22),      // 21 terminal accept "*"
    call(4),         // 22 call     Z: call X, resume at 23
    ret(23),         // 23 return   end of Z after "*" X
    accept(25),      // 24 terminal accept "/"
    call(4),         // 25 call     Z: call X, resume at 26
    ret(26),         // 26 return   end of Z after "/" X
    ret(27),         // 27 return   end of Z, empty alternative
    accept(29),      // 28 terminal accept "("
    call(0),         // 29 call     R: call S, resume at 30
    acceptRet(30),   // 30 terminal accept ")", end of R
    jump(32),        // 31 jump     R: on to the identifier
    acceptRet(32),   // 32 terminal accept the identifier, end of R
    jump(34),        // 33 jump     R: on to the number
    acceptRet(34),   // 34 terminal accept the number, end of R
    -1,              // 35 closing entry, reached by nothing
}};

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

// Members of choice set k, tested by choice state k; -1 pads a short row.
using members = std::array<std::int32_t, 4>;
using lexer::termClose, lexer::termDiv, lexer::termEnd, lexer::termIdent, lexer::termMinus,
    lexer::termMul, lexer::termNumber, lexer::termOpen, lexer::termPlus;
inline constexpr std::array<members, choiceCnt> choiceMembers{{
    {termIdent, termNumber, termOpen, -1},      //  0 FIRST(S)
    {termPlus, -1, -1, -1},                     //  1 Y -> "+" S
    {termMinus, -1, -1, -1},                    //  2 Y -> "-" S
    {termEnd, termClose, -1, -1},               //  3 FOLLOW(Y)
    {termIdent, termNumber, termOpen, -1},      //  4 FIRST(X)
    {termMul, -1, -1, -1},                      //  5 Z -> "*" X
    {termDiv, -1, -1, -1},                      //  6 Z -> "/" X
    {termEnd, termClose, termPlus, termMinus},  //  7 FOLLOW(Z)
    {termOpen, -1, -1, -1},                     //  8 R -> "(" S ")"
    {termIdent, -1, -1, -1},                    //  9 R -> identifier
    {termNumber, -1, -1, -1},                   // 10 R -> number
}};

// The terminal each state requires before it acts, or noTerm.
inline constexpr std::int32_t noTerm = -1;
inline constexpr auto requiredTerm = [] {
    std::array<std::int32_t, st.size()> t{};
    t.fill(noTerm);
    t[13] = termPlus;
    t[15] = termMinus;
    t[21] = termMul;
    t[24] = termDiv;
    t[28] = termOpen;
    t[30] = termClose;
    t[32] = termIdent;
    t[34] = termNumber;
    return t;
}();

}  // namespace tablecheck
