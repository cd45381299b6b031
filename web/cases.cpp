// cases: the shared table of texts with what each program prints for them,
// as JSON Lines, so that the browser tests hold the page to the same rows as
// the programs' own tests.
#include "testsupport/checkcases.h"
#include "testsupport/texts.h"

#include "exprtrace/jsonline.h"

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
    for (const checkCase& c : checkCases()) {
        exprtrace::jsonLine row;
        row.object().member("meaning", c.meaning).member("text", urlEncoded(c.text));
        row.member("tablecheck", tableOutput(c.tableResult, c.steps));
        row.member("callcheck", callOutput(c.callResult, c.lexemes, c.cCnt));
        row.member("shiftcheck", shiftOutput(c.callResult, c.moves));
        std::printf("%s\n", row.done().c_str());
    }
    return 0;
}
