/*
 * Runs the program's body so that an exception escaping it, or one that reaches std::terminate,
 * ends in the fatal report, with its what() text when it is a std::exception.
 */
#include "core/ExceptionGuard.h"

#include <exception>
#include <string>

#include "core/FatalError.h"

namespace {

// The report's message for the exception being handled.
std::string describeCurrentException()
{
    try {
        // Rethrowing is valid only while an exception is being handled, so reportTermination
        // checks for one first.
        throw;
    } catch (const std::exception& e) {
        return std::string("An unexpected exception ended the program: ") + e.what();
    } catch (...) {
        return "An unexpected exception of an unknown type ended the program";
    }
}

[[noreturn]] void reportTermination()
{
    if (std::current_exception() == nullptr)
        FATAL("The program was terminated (std::terminate without an exception)");
    FATAL(describeCurrentException().c_str());
}

}  // namespace

int runReportingExceptions(const std::function<int()>& body)
{
    std::set_terminate(reportTermination);
    try {
        return body();
    } catch (...) {
        FATAL(describeCurrentException().c_str());
    }
}
