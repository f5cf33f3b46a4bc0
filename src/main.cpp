// Program entry: hands the command line to Application. An exception that leaves it ends
// in the fatal report, like every other failure.
#include "Application.h"
#include "core/ExceptionGuard.h"

int main(int argc, char** argv)
{
    return runReportingExceptions([&] { return Application::run(Application::getArguments(argc, argv)); });
}
