/*
 * Finds the program's folder from the kernel's link to its executable, or else from the command
 * line's path made absolute.
 */
#include "platform/ProgramLocation.h"

#include <filesystem>
#include <system_error>

std::string ProgramLocation::folder(const std::string& programPath)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        program = std::filesystem::absolute(programPath, error);
    std::string folder = program.parent_path().string();
    return folder.empty() ? "." : folder;
}
