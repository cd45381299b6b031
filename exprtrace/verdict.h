// verdict: where and why a malformed text fails, as the lines both forms
// write: the byte where the checks stop, the text around it with a caret
// under it, what was found there, what would have been accepted, the reason
// and the sentence that says what is wrong.
#pragma once

#include "exprtrace/events.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exprtrace {

std::vector<std::string> explanation(std::string_view text, const summary& figures);

// The bytes of text around byte at, spelt as the Text line spells them, and
// a line with a caret under the first column of that byte.
std::vector<std::string> caret(std::string_view text, std::int32_t at);

}  // namespace exprtrace
