#include "lexem.h"

#include <utility>

namespace lexer {

lexem lexem::operator=(lexem other) {  // NOLINT(misc-unconventional-assign-operator)
    code = other.code;
    reserved = other.reserved;
    lexText = std::move(other.lexText);  // other is our own copy already
    return *this;
}

}  // namespace lexer
