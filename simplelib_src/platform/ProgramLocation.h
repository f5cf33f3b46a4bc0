// ProgramLocation: the folder the running program's file is in, so the program finds the
// data installed beside it (the build folder, or PREFIX/bin next to PREFIX/share).
//
// Depends on: the Linux /proc file system (the program's own path), C++17 <filesystem>.
#pragma once

#include <string>

class ProgramLocation {
public:
    // The folder of the running program, without a trailing '/': read from
    // /proc/self/exe, or else taken from the program path the command line gave.
    static std::string folder(const std::string& programPath);
};
