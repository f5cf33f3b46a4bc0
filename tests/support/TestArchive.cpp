/*
 * Builds zip archives from ArchiveEntry lists with libzip, so tests can hand an extractor names
 * and kinds of entry that ordinary tools would not write. writeTestArchive adds the entries in
 * order and stamps each with Unix mode bits, and testArchiveBytes writes through a temporary file,
 * then reads the result back.
 */
#include "TestArchive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

bool writeTestArchive(const std::string& path, const std::vector<ArchiveEntry>& entries)
{
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr)
        return false;
    for (const ArchiveEntry& entry : entries) {
        // With freep 0 libzip does not free the bytes and reads them only at zip_close, so the
        // entries must still exist then.
        zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        // ZIP_FL_ENC_RAW stores the name without converting its encoding.
        zip_int64_t index = source != nullptr ? zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            // A failed add leaves the source with the caller, and zip_discard drops the half-built
            // archive.
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        zip_uint32_t mode = entry.link ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        // The mode goes into the top 16 bits of the external attributes, where Unix-made zips keep
        // it.
        zip_file_set_external_attributes(zip, (zip_uint64_t)index, 0, entry.system, mode << 16);
    }
    return zip_close(zip) == 0;
}

std::string testArchiveBytes(const std::vector<ArchiveEntry>& entries)
{
    char path[] = "/tmp/test-archive-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    std::string bytes;
    if (writeTestArchive(path, entries)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    unlink(path);
    return bytes;
}
