// watch: the watcher the tracer gives the lexer and both parsers. Each hook
// hands its event on to a recorder; without one it does nothing, as the
// probes that measure the descent's stack need.
#pragma once

#include "exprtrace/recorder.h"

#include "lexer/lexem.h"

#include <cstdint>

namespace exprtrace {

struct watch {
    recorder* to = nullptr;

    void lexStart(std::int32_t byte) {
        if (to)
            to->lexStart(byte);
    }
    void lexMove(std::int32_t state, std::int32_t value, std::int32_t next, std::int32_t byte) {
        if (to)
            to->lexMove(state, value, next, byte);
    }
    void lexEnd(const lexer::lexem& made) {
        if (to)
            to->lexEnd(made);
    }
    void lexeme(const lexer::lexem& handed) {
        if (to)
            to->lexeme(handed);
    }
    void step(std::int32_t number, std::uint32_t from, std::int32_t term, bool hit,
              std::int32_t pushed, std::int32_t popped, std::uint32_t onto) {
        if (to)
            to->step({number, from, term, hit, pushed, popped, onto});
    }
    void walkEnd(std::uint32_t state, int result) {
        if (to)
            to->walkEnd(state, result);
    }
    void enter(char procedure) {
        if (to)
            to->enter(procedure);
    }
    void tested(char procedure, std::uint32_t set, bool hit) {
        if (to)
            to->tested(procedure, set, hit);
    }
    void needed(char procedure, std::int32_t term, bool hit) {
        if (to)
            to->needed(procedure, term, hit);
    }
    void took(std::int32_t term) {
        if (to)
            to->took(term);
    }
    void left(char procedure, bool recognised) {
        if (to)
            to->left(procedure, recognised);
    }
};

}  // namespace exprtrace
