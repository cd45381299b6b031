// How a checker runs, the same in each program: a failed write becomes a
// value, a refused allocation ends the program with its one line, and
// without an argument the complaint is printed and -1 returned before
// anything is built. Otherwise the check runs on a stack the driver can use,
// with the one arena its threads need (stackroom.h): a reader over the
// text, the analyzer over the reader, the program's parser, and what the
// program does with them; then how writing ended is the program's status.
//
// A program describes what is its own in a struct:
//   name, complaint        as it names itself, and what it prints without
//                          an argument
//   outOfMemory            its line when an allocation is refused
//   parser                 its parser's type
//   check(p, a, text, room)
//                          parses with p over the analyzer a and prints the
//                          verdict; answers 0, or the status of a check that
//                          could not run (room: what the stack has left)
#pragma once

#include "driver/flushout.h"
#include "driver/stackroom.h"

#include "lexer/lexanalyzer.h"

#include <cstdio>
#include <new>

namespace driver {

template <class program> int checkText(const char* text, std::size_t room) {
    const auto [refused, lexemes] = lexer::overText(text, [&](lexer::lexAnalyzer& analyzer) {
        typename program::parser checker;
        return program::check(checker, analyzer, text, room);
    });
    return refused != 0 ? refused : finishOutput(program::name, 0);
}

template <class program> int checkerMain(int argc, char** argv) {
    writeErrorsAsValues();
    std::set_new_handler(outOfMemory<program::outOfMemory>);
    if (argc <= 1) {
        std::printf("%s", program::complaint);
        return finishOutput(program::name, -1);
    }
    oneArena();
    return withDriverStack([&](std::size_t room) { return checkText<program>(argv[1], room); });
}

}  // namespace driver
