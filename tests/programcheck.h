// What the tests of whole programs share: where the programs are, and one
// run checked byte for byte.
#pragma once

#include "tests/process.h"
#include "testsupport/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

inline const std::string tablecheckPath = TABLECHECK_PATH;
inline const std::string callcheckPath = CALLCHECK_PATH;
inline const std::string exprtracePath = EXPRTRACE_PATH;
inline const std::string shiftcheckPath = SHIFTCHECK_PATH;

inline void expectRun(const std::string& program, const std::vector<std::string>& args,
                      const std::string& out, int status, const processOptions& options = {}) {
    const processResult r = runProgram(program, args, options);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.err, "");
}

}  // namespace testing_support
