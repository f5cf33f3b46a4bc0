/*
 * Watches the file's folder through a non-blocking inotify descriptor and reports, when polled,
 * whether a write-close or rename-into event named the file.
 */
#include "platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

FileWatcher::FileWatcher(const std::string& path)
{
    size_t slash = path.rfind('/');
    // A path with no '/' watches the current folder; "/name" watches "/".
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // If either call fails, watch stays -1 and changed() returns false.
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor >= 0)
        watch = inotify_add_watch(descriptor, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
}

FileWatcher::~FileWatcher()
{
    if (descriptor >= 0)
        close(descriptor);
}

bool FileWatcher::changed()
{
    if (watch < 0)
        return false;
    bool seen = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = read(descriptor, buffer, sizeof buffer);
        if (length <= 0)
            return seen;
        for (ssize_t at = 0; at < length;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && fileName == event->name)
                seen = true;
            // Events vary in length: len bytes of name follow each header.
            at += (ssize_t)(sizeof(inotify_event) + event->len);
        }
    }
}
