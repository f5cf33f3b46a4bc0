// Program entry: hands the command line to Application. An exception that leaves it ends
// in the fatal report, like every other failure.
#include <cstdio>

#include "Application.h"
#include "core/ExceptionGuard.h"

int main(int argc, char** argv)
{
    // The log is read while the game runs (a terminal, a file being followed, a test
    // waiting for a line): each line goes out whole as soon as it is written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return runReportingExceptions([&] { return Application::run(Application::getArguments(argc, argv)); });
}
