// FuzzInput: what the fuzzing harnesses share.
//
// Each harness hands the fuzzer's bytes to a loader through a real file (the loaders open
// files by name), written into a scratch folder of the process (in /dev/shm when the
// machine has it, so no disk is worn). A fatal report is the loader's clean rejection of
// its input: fuzzing builds throw it (core/FatalError) and rejectingReports catches it.
// Anything else (a sanitizer report, a failed invariant, an uncaught exception, a hang)
// is a fault for the fuzzer to keep.
//
// Depends on: core/FatalError (built with CUBEWRIGHT_FUZZ).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/FatalError.h"

class FuzzInput {
public:
    // The path of name in the scratch folder (created on first use, removed at exit).
    static std::string path(const std::string& name);
    // Writes the bytes into the scratch file name and returns its path.
    static std::string writeFile(const std::string& name, const uint8_t* data, size_t size);
    static std::string writeFile(const std::string& name, const std::string& bytes);

    // Runs the loader; a fatal report it raises is a rejection and ends the run quietly.
    template <class Loader>
    static void rejectingReports(Loader loader)
    {
        try {
            loader();
        } catch (const FatalReportThrown&) {
        }
    }

    // A broken invariant of what a loader accepted: reported, and the process aborts so the
    // fuzzer keeps the input.
    [[noreturn]] static void invariantBroken(const char* what);
};

#define FUZZ_CHECK(condition)                              \
    do {                                                   \
        if (!(condition))                                  \
            FuzzInput::invariantBroken(#condition);        \
    } while (0)
