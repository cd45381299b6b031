// Grammars the tests build rather than read: ones made to pass a limit of
// the lab's.
#pragma once

#include <string>

namespace testing_support {

// 237 contexts of one long rule, each with lookaheads of its own: the
// canonical LR(1) collection passes its limit while LR(0) stays small.
inline std::string lr1PastItsLimit() {
    const char* const words[] = {"identifier", "number", "\"(\"", "\")\"",
                                 "\"*\"",      "\"+\"",  "\"-\"", "\"/\""};
    std::string text = "S -> ";
    for (int context = 1; context <= 237; ++context) {
        text += context == 1 ? "" : " | ";
        for (int k = 0; k < 3; ++k)
            text += std::string(words[(context >> (3 * k)) & 7]) + " ";
        text += "A";
        for (int t = 0; t < 8; ++t)
            text += (context & (1 << t)) != 0 ? " T" + std::to_string(t) : "";
    }
    text += "\nA -> \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" \"(\" "
            "\"(\" \"(\" | identifier";
    for (int t = 0; t < 8; ++t)
        text += "\nT" + std::to_string(t) + " -> " + words[t] + " | empty";
    return text;
}

}  // namespace testing_support
