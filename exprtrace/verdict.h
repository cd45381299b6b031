// verdict: where and why a malformed text fails, as the lines both forms
// write: the byte where the checks stop, the text around it with a caret
// under it, what was found there, what would have been accepted, the reason
// and the sentence that says what is wrong.
#pragma once

#include "exprtrace/events.h"

#include <string>
#include <string_view>
#include <vector>

namespace exprtrace {

std::vector<std::string> explanation(std::string_view text, const summary& figures);

}  // namespace exprtrace
