#include "textreader.h"

namespace lexer {

std::int32_t textReader::read() {
    if (pos < 0) {
        pos = -pos;
        return backChar;
    }
    // Once the NUL has been handed out, stay on it: nothing beyond it is ours.
    if (pos > 0 && srcText[pos - 1] == '\0')
        return endOfText;
    const auto byte = static_cast<std::int8_t>(srcText[pos++]);
    if (byte == 0)
        return endOfText;
    return byte == -1 ? byteFF : byte;
}

void textReader::back(std::int32_t value) {
    if (pos <= 0)
        return;
    pos = -pos;
    backChar = value;
}

}  // namespace lexer
