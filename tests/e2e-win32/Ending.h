// How the program ended, as every test that ends it checks: by itself, with exit code 0, and with
// nothing written to its standard output or error.
#pragma once

#include "Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace e2e {

inline testing::AssertionResult EndedCleanly(Process& process,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto code = process.WaitForExit(timeout);
    const std::string output = process.Output();
    if (code == 0u && output.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << (code ? "the program ended with exit code " + std::to_string(*code)
                                                : std::string("the program did not end"))
                                       << "; its output: " << (output.empty() ? "none" : "\n" + output);
}

}  // namespace e2e
