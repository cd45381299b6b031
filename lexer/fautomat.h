// fAutomat: a deterministic finite automaton configured from outside as a
// graph of faState objects. Each getLexem starts in state 0, follows arcs
// while it collects characters, and stops at a final code; the character that
// stopped it goes back to the reader when the code asks for that.
#pragma once

#include "lexer/fastate.h"
#include "lexer/lexem.h"
#include "lexer/textreader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexer {

class fAutomat {
  public:
    std::vector<std::unique_ptr<faState>> states;  // owned; null until installed
    textReader* input;
    lexString accum;     // the characters of the lexeme under way
    bool active = true;  // cleared for good when the reader reports the end

    fAutomat(std::int32_t stateCnt, textReader& reader);

    // An index out of range drops the state. A replaced state is released.
    void setState(std::uint32_t index, std::unique_ptr<faState> state);
    lexem getLexem();

  private:
    std::int32_t nextState(const faState* state, std::int32_t cur, std::int32_t value);
    void takeRun(std::int32_t n);
    const faState* stateAt(std::int32_t index) const;
};

}  // namespace lexer
