/*
 * Builds fatal and mistake reports from one shared block of details, then runs the registered
 * cleanups, shows the report and exits with code 1; fuzzing builds throw FatalReportThrown
 * instead. The cleanups, the problem box and the extra-lines provider are file-level pointers that
 * the program sets.
 */
#include "core/FatalError.h"

#include <cstdio>
#include <cstdlib>

#include "core/MistakeReport.h"
#include "core/StringUtils.h"

// The build gives the project's version (CMakeLists.txt) to this file.
#ifndef CUBEWRIGHT_VERSION
#define CUBEWRIGHT_VERSION "(unknown)"
#endif
// Fixed at build time; it is "(unknown)" when the build gives no version.
const std::string programVersion = CUBEWRIGHT_VERSION;

static const char* const reportPreamble =
    "The program aborted unexpectedly. Please send these informations to the developing team for "
    "debug:\n\n"
    "Le programme a quitte inopinement. Merci d'envoyer les informations suivantes a l'equipe de "
    "developpement pour corriger le bug :\n\n"
    "El programa se interrumpe inesperadamente. Por favor enviase estas informaciones a el equipo "
    "de programacion para el depuracion del programa :\n\n";

static const int maxFatalCleanups = 8;
static void (*fatalCleanups[maxFatalCleanups])();
static int nbFatalCleanups = 0;

void registerFatalCleanup(void (*cleanup)())
{
    // A function already listed is not added twice, and registrations past maxFatalCleanups are
    // dropped without notice.
    for (int i = 0; i < nbFatalCleanups; i++)
        if (fatalCleanups[i] == cleanup)
            return;
    if (nbFatalCleanups < maxFatalCleanups)
        fatalCleanups[nbFatalCleanups++] = cleanup;
}

static std::string (*extraLinesProvider)() = nullptr;

void setFatalReportExtraLines(std::string (*provider)())
{
    extraLinesProvider = provider;
}

// The report after its opening text: where the check is, the version, the condition, the
// message and the lines the program adds.
static std::string reportDetails(const char* date, const char* file, const char* condition, int line,
                                 const char* time, const char* message)
{
    std::string text;
    text += "\n__DATE__ ";
    // Null pointers become empty text, so every label line still appears.
    text += date ? date : "";
    text += "\n__FILE__ ";
    text += file ? file : "";
    text += "\n__LINE__ ";
    text += intToString(line);
    text += "\n__TIME__ ";
    text += time ? time : "";
    text += "\nProgram version: ";
    text += programVersion;
    // FATAL passes a null condition, so its report has no Condition line.
    if (condition != nullptr) {
        text += "\nCondition: ";
        text += condition;
    }
    if (message != nullptr) {
        text += "\nMessage: ";
        text += message;
    }
    text += "\n";
    // The provider runs while the text is built, so buildFatalReport includes its lines even when
    // nothing is shown.
    if (extraLinesProvider != nullptr)
        text += extraLinesProvider();
    return text;
}

std::string buildFatalReport(const char* date, const char* file, const char* condition, int line,
                             const char* time, const char* message)
{
    return reportPreamble + reportDetails(date, file, condition, line, time, message);
}

std::string buildMistakeReport(const std::string& heading, const char* date, const char* file,
                               const char* condition, int line, const char* time, const char* message)
{
    return heading + "\n\n" + reportDetails(date, file, condition, line, time, message);
}

// Outside fuzzing this exits without running the cleanups and without any report.
void endProcess(int exitCode)
{
#ifdef CUBEWRIGHT_FUZZ
    // The thrown value carries only the exit code, with empty text.
    throw FatalReportThrown{"", exitCode};
#else
    std::exit(exitCode);
#endif
}

[[noreturn]] static void endWithReport(const std::string& report)
{
#ifdef CUBEWRIGHT_FUZZ
    // Because this throw comes before the cleanups, a fuzzing run neither undoes display changes
    // nor shows or prints the report; the text travels in the thrown value.
    throw FatalReportThrown{report, 1};
#endif
    // Anything the engine changed on the desktop (the screen mode) is put back first,
    // so a failure never leaves a user's screen in a game's display mode.
    for (int i = 0; i < nbFatalCleanups; i++)
        fatalCleanups[i]();
    // Pending standard output is written out before the report goes to standard error.
    std::fflush(stdout);
    reportProblem(report);
    std::exit(1);
}

void fatalError(const char* date, const char* file, const char* condition, int line,
                const char* time, const char* message)
{
    endWithReport(buildFatalReport(date, file, condition, line, time, message));
}

void fatalMistake(const std::string& heading, const char* date, const char* file, const char* condition,
                  int line, const char* time, const char* message)
{
    endWithReport(buildMistakeReport(heading, date, file, condition, line, time, message));
}

static void (*problemBox)(const std::string& text, const std::string& caption) = nullptr;

void setProblemBox(void (*show)(const std::string& text, const std::string& caption))
{
    problemBox = show;
}

void reportProblem(const std::string& text)
{
    // The box comes first and returns once it is dismissed; the text then goes to standard error
    // either way.
    if (problemBox != nullptr)
        problemBox(text, "Problem");
    std::fprintf(stderr, "ERROR : %s\n", text.c_str());
    std::fflush(stderr);
}
