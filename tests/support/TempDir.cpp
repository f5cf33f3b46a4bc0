/*
 * Makes a uniquely named folder under /tmp with mkdtemp, and write and read reach its files by
 * relative name. enter makes it the working folder and remembers the previous one on the first
 * call only. The destructor returns to that folder, then deletes this one with everything in it.
 */
#include "TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    char pattern[] = "/tmp/cubewright-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in the pattern in place, so root gets the real name.
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
}

TempDir::~TempDir()
{
    // The working folder is left before removal, so the process does not sit in a deleted folder.
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << previousFolder;
    std::error_code ignored;
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::filesystem::remove_all(root, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::string path = file(name);
    // Missing parent folders are created, so names like "menus/main_menu.png" work in an empty
    // folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string TempDir::read(const std::string& name) const
{
    // A missing file reads as an empty string.
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void TempDir::enter()
{
    // Only the first call remembers a folder, so calling it again still returns to the folder from
    // before the first call.
    if (previousFolder.empty()) {
        char* cwd = getcwd(nullptr, 0);
        if (cwd == nullptr)
            throw std::runtime_error("cannot read the working folder");
        previousFolder = cwd;
        std::free(cwd);
    }
    if (chdir(root.c_str()) != 0)
        throw std::runtime_error("cannot enter the test folder " + root);
}

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

unsigned modeOf(const std::string& path)
{
    struct stat info;
    // Keeps the permission bits together with setuid, setgid and sticky; a path that cannot be
    // read gives 0.
    return stat(path.c_str(), &info) == 0 ? (unsigned)(info.st_mode & 07777) : 0u;
}
