// FileWatcher: tells when a file was written, without polling its content.
//
// Watches the file's folder with inotify, so a file that an editor saves by writing a
// new file and renaming it over the old one is still followed. changed() never blocks:
// it reads the events that arrived since the last call.
//
// Depends on: Linux inotify.
#pragma once

#include <string>

class FileWatcher {
public:
    explicit FileWatcher(const std::string& path);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False when the folder cannot be watched (then changed() is always false).
    bool isWatching() const { return watch >= 0; }
    // True when the file was written (closed after writing) or renamed into place since
    // the last call.
    bool changed();

private:
    int descriptor = -1;
    int watch = -1;
    std::string fileName;
};
