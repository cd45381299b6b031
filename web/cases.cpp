// cases: the shared table of texts with what each program prints for them,
// as JSON Lines, so that the browser tests hold the page to the same rows as
// the programs' own tests.
#include "tests/checkcases.h"

#include <cstdio>
#include <string>

namespace {

// Every byte of the text percent-encoded, as the page's address carries it.
std::string urlEncoded(const std::string& text) {
    std::string encoded;
    for (const char c : text) {
        char hex[4];
        (void)std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        encoded += hex;
    }
    return encoded;
}

std::string jsonEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '"' || c == '\\')
            escaped += std::string("\\") + c;
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

int main() {
    for (const testing_support::checkCase& c : testing_support::checkCases()) {
        const std::string table =
            (c.tableResult == 0 ? "\nAll right.\n" : "\nError.\n") + std::to_string(c.steps);
        const std::string call = "\n" + std::to_string(c.callResult) + " " +
                                 std::to_string(c.lexemes) + " " + std::to_string(c.cCnt);
        std::printf("{\"meaning\": \"%s\", \"text\": \"%s\", \"tablecheck\": \"%s\", "
                    "\"callcheck\": \"%s\"}\n",
                    jsonEscaped(c.meaning).c_str(), urlEncoded(c.text).c_str(),
                    jsonEscaped(table).c_str(), jsonEscaped(call).c_str());
    }
    return 0;
}
