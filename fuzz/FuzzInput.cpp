/*
 * Gives the process one scratch folder, made on first use under /dev/shm or /tmp, and writes each
 * input into a named file there. path creates the folder and registers its removal at exit;
 * writeFile goes through path.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by path and the exit cleanup; an empty name means the folder is not made yet.
std::string& scratchFolder()
{
    static std::string folder;
    return folder;
}

void removeScratchFolder()
{
    const std::string& folder = scratchFolder();
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlink((folder + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

}  // namespace

std::string FuzzInput::path(const std::string& name)
{
    std::string& folder = scratchFolder();
    if (folder.empty()) {
        struct stat st;
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/cubewright-fuzz-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so tmpl must be a writable buffer.
        if (mkdtemp(&tmpl[0]) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = tmpl;
        // Registered once, since the folder is empty only on the first call.
        std::atexit(removeScratchFolder);
    }
    return folder + "/" + name;
}

std::string FuzzInput::writeFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::string file = path(name);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done; a return of zero or less
    // aborts, so no harness reads a short file. Size 0 leaves an empty file.
    while (ok && done < size) {
        ssize_t n = write(fd, data + done, size - done);
        ok = n > 0;
        done += ok ? (size_t)n : 0;
    }
    if (fd >= 0)
        close(fd);
    if (!ok) {
        std::perror(file.c_str());
        std::abort();
    }
    return file;
}

std::string FuzzInput::writeFile(const std::string& name, const std::string& bytes)
{
    return writeFile(name, (const uint8_t*)bytes.data(), bytes.size());
}

void FuzzInput::invariantBroken(const char* what)
{
    std::fprintf(stderr, "Invariant broken: %s\n", what);
    std::abort();
}
