// FatalError: the one way the engine reports a failure.
//
// Every precondition and result check goes through ASSERT. A failed check builds the
// report (three-language preamble, date, file, line, time, program version, condition,
// message), shows it in the "Problem" box (through the function the program registers
// with setProblemBox: the box lives above this library's bottom layer), writes "ERROR : " + report to standard
// error and ends the process with exit code 1. The checks are active in every build.
// reportProblem shows a non-fatal problem the same way and returns.
//
// Fuzzing builds (CUBEWRIGHT_FUZZ) neither show nor exit: fatalError and endProcess throw
// FatalReportThrown, so a fuzzing harness takes a report as the clean rejection of its
// input and goes on with the next one in the same process.
//
// Depends on: StringUtils.
#pragma once

#include <string>

#ifdef CUBEWRIGHT_FUZZ
struct FatalReportThrown {
    std::string text;
    int exitCode;
};
#endif

// The version string printed in every fatal report.
extern const std::string programVersion;

[[noreturn]] void fatalError(const char* date, const char* file, const char* condition, int line,
                             const char* time, const char* message);

// Ends the process with that exit code through the standard library's normal exit (for the
// few places that end the program without the report).
[[noreturn]] void endProcess(int exitCode);

// Shows the text in the problem box (when one is registered) and writes "ERROR : " + text
// to standard error.
void reportProblem(const std::string& text);

// Registers the function that shows a report to the user and returns once it is dismissed
// (the program registers the "Problem" dialog, which itself returns at once in an
// unattended run). Null: reports go to standard error only.
void setProblemBox(void (*show)(const std::string& text, const std::string& caption));

// Registers a function run by fatalError before the report is shown, to undo what the
// engine changed outside the process (the screen's display mode). At most a few.
void registerFatalCleanup(void (*cleanup)());

// Registers the one function that adds lines to every fatal report, after the message:
// what the program was doing when it failed (the game sets one that names the script's
// file, line and calls while a script function runs). It returns "" when it has nothing
// to add, else whole lines, each ending with "\n". Null removes it.
void setFatalReportExtraLines(std::string (*provider)());

// Builds the text of the fatal report without showing it (used by fatalError; visible for tests).
std::string buildFatalReport(const char* date, const char* file, const char* condition, int line,
                             const char* time, const char* message);

#define ASSERT(condition, message)                                                      \
    do {                                                                                \
        if (!(condition))                                                               \
            fatalError(__DATE__, __FILE__, #condition, __LINE__, __TIME__, (message)); \
    } while (0)

// ASSERT whose report gives the condition as the text passed, not as the expression is
// spelled: for checks whose reported condition keeps naming a value by the name reports
// have always used, while the code reaches that value another way.
#define ASSERT_NAMED(condition, conditionText, message)                                     \
    do {                                                                                    \
        if (!(condition))                                                                   \
            fatalError(__DATE__, __FILE__, (conditionText), __LINE__, __TIME__, (message)); \
    } while (0)

// An unconditional fatal error with a message (no condition line in the report).
#define FATAL(message) fatalError(__DATE__, __FILE__, nullptr, __LINE__, __TIME__, (message))
