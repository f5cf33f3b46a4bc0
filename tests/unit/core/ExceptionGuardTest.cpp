// No exception leaves the program without the fatal report: thrown out of the body, of
// an unknown type, or through a noexcept function (where only terminate sees it).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/ExceptionGuard.h"

using ::testing::ExitedWithCode;

namespace {

void throwRuntimeError()
{
    throw std::runtime_error("deep inside");
}

// The exception cannot leave this function: the runtime calls terminate.
void callThroughNoexcept() noexcept
{
    void (*volatile thrower)() = throwRuntimeError;
    thrower();
}

}  // namespace

TEST(ExceptionGuard, TheBodysResultIsReturned)
{
    EXPECT_EQ(runReportingExceptions([] { return 7; }), 7);
}

TEST(ExceptionGuardDeathTest, EveryEscapingExceptionEndsInTheReport)
{
    const std::string reportEnd = "\nProgram version: [^\n]*\nMessage: ";
    // A string made from a null pointer: what a configuration node without a name once did.
    EXPECT_EXIT(runReportingExceptions([] { return (int)std::string((const char*)nullptr).size(); }),
                ExitedWithCode(1), "ERROR : The program aborted(.|\n)*" + reportEnd +
                                       "An unexpected exception ended the program: [^\n]*null[^\n]*\n\n$");
    EXPECT_EXIT(runReportingExceptions([]() -> int { throw 42; }), ExitedWithCode(1),
                reportEnd + "An unexpected exception of an unknown type ended the program\n\n$");
    EXPECT_EXIT(runReportingExceptions([] {
                    callThroughNoexcept();
                    return 0;
                }),
                ExitedWithCode(1), reportEnd + "An unexpected exception ended the program: deep inside\n\n$");
}
