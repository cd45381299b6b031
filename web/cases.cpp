// cases: the shared table of texts with what each program prints for them,
// as JSON Lines, so that the browser tests hold the page to the same rows as
// the programs' own tests.
#include "testsupport/checkcases.h"
#include "testsupport/texts.h"

#include "exprtrace/output.h"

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

}  // namespace

int main() {
    using namespace testing_support;
    using exprtrace::jsonString;
    for (const checkCase& c : checkCases()) {
        const std::string table = tableOutput(c.tableResult, c.steps);
        const std::string call = callOutput(c.callResult, c.lexemes, c.cCnt);
        const std::string shift = shiftOutput(c.callResult, c.moves);
        std::printf("{\"meaning\": %s, \"text\": \"%s\", \"tablecheck\": %s, \"callcheck\": %s, "
                    "\"shiftcheck\": %s}\n",
                    jsonString(c.meaning).c_str(), urlEncoded(c.text).c_str(),
                    jsonString(table).c_str(), jsonString(call).c_str(), jsonString(shift).c_str());
    }
    return 0;
}
