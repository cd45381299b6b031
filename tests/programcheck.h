// What the tests of whole programs share: where the programs are, what they
// print for a result, and one run checked byte for byte.
#pragma once

#include "tests/process.h"
#include "tests/repeat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline const std::string tablecheckPath = TABLECHECK_PATH;
inline const std::string callcheckPath = CALLCHECK_PATH;
inline const std::string exprtracePath = EXPRTRACE_PATH;

inline std::string tableOutput(int result, long steps) {
    std::ostringstream out;
    out << (result == 0 ? "\nAll right.\n" : "\nError.\n") << steps;
    return out.str();
}

inline std::string callOutput(int result, long lexemes, long cCnt) {
    std::ostringstream out;
    out << '\n' << result << ' ' << lexemes << ' ' << cCnt;
    return out.str();
}

inline void expectRun(const std::string& program, const std::vector<std::string>& args,
                      const std::string& out, int status, const processOptions& options = {}) {
    const processResult r = runProgram(program, args, options);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.err, "");
}

}  // namespace testing_support
