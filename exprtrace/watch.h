// watch: the watcher the tracer gives the lexer and both parsers. Each hook
// hands its event on to a recorder; without one it does nothing, as the
// probes that measure the descent's stack need.
#pragma once

#include "exprtrace/recorder.h"

#include "callcheck/descentwatch.h"
#include "shiftcheck/shiftwatch.h"
#include "tablecheck/walkwatch.h"

#include "lexer/lexem.h"

#include <cstdint>

namespace exprtrace {

struct watch {
    recorder* to = nullptr;

    void lexStart(std::int32_t byte) const {
        if (to)
            to->lexStart(byte);
    }
    void lexMove(std::int32_t state, std::int32_t value, std::int32_t next,
                 std::int32_t byte) const {
        if (to)
            to->lexMove(state, value, next, byte);
    }
    void lexEnd(const lexer::lexem& made) const {
        if (to)
            to->lexEnd(made);
    }
    void lexeme(const lexer::lexem& handed) const {
        if (to)
            to->lexeme(handed);
    }
    void step(const tablecheck::walkStep& s) const {
        if (to)
            to->step(s);
    }
    void walkEnd(std::uint32_t state, int result) const {
        if (to)
            to->walkEnd(state, result);
    }
    void enter(char procedure) const {
        if (to)
            to->enter(procedure);
    }
    void tested(char procedure, std::uint32_t set, bool hit) const {
        if (to)
            to->tested(procedure, set, hit);
    }
    void needed(char procedure, std::int32_t term, bool hit) const {
        if (to)
            to->needed(procedure, term, hit);
    }
    void took(std::int32_t term) const {
        if (to)
            to->took(term);
    }
    void left(char procedure, bool recognised) const {
        if (to)
            to->left(procedure, recognised);
    }
    void moved(const shiftcheck::shiftStep& s) const {
        if (to)
            to->moved(s);
    }
};

static_assert(tablecheck::walkWatcher<watch> && callcheck::descentWatcher<watch> &&
              shiftcheck::shiftWatcher<watch>);

}  // namespace exprtrace
