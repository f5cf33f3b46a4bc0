// TempDir: a fresh folder under /tmp for one test, removed with everything in it.
//
// The one way tests switch the working folder: enter() makes the folder the working
// folder, and the folder that was current before comes back when the TempDir goes.
// Depends on: the C library's mkdtemp, getcwd and chdir; GoogleTest to report a failed return.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return root; }
    // The absolute path of a file inside the folder.
    std::string file(const std::string& name) const { return root + "/" + name; }
    // Writes the bytes into a file of the folder (making its sub-folders), returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

    // Makes the folder the working folder until the TempDir goes; throws when it cannot.
    void enter();

private:
    std::string root;
    std::string previousFolder;  // empty until enter()
};

// Whether the path is a regular file (after links).
bool isFile(const std::string& path);
// The path's permission bits (07777), 0 when it does not exist.
unsigned modeOf(const std::string& path);
