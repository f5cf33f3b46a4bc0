// TestArchive: zip archives made by hand for tests, with whatever entry names and kinds a
// test needs (names that climb out, absolute names, links), written with libzip.
#pragma once

#include <string>
#include <vector>

struct ArchiveEntry {
    std::string name;
    std::string bytes;  // the content; for a link, the path it points to
    bool link = false;
    // The system the entry says made it (libzip's ZIP_OPSYS_ numbers; 3 is Unix).
    unsigned char system = 3;
};

// Writes the entries, in their order, into a zip archive at path; false when it cannot.
bool writeTestArchive(const std::string& path, const std::vector<ArchiveEntry>& entries);

// The bytes of such an archive.
std::string testArchiveBytes(const std::vector<ArchiveEntry>& entries);
