/*
 * Packs a game folder into one zip archive whose bytes depend only on the files. filesToPack walks
 * the folder, skipping hidden entries, files that isWrittenByEngine flags and the archive itself,
 * and sorts the relative paths. pack adds those paths with libzip, each with a fixed date, mode
 * 0644 and a compression method that isPacked chooses. It reports on standard output or standard
 * error and returns 0 or 1.
 */
#include "maker/GamePacker.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// 2000-01-01 00:00 UTC: every entry's date, so the same folder packs to the same bytes.
const time_t fixedDate = 946684800;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isPacked(const std::string& path)
{
    // The match ignores case, so "A.PNG" is stored rather than deflated.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    for (const char* end : {".png", ".jpg", ".jpeg", ".ogg", ".zip", ".cwg", ".gz"})
        if (endsWith(lower, end))
            return true;
    return false;
}

std::string defaultArchiveName(const std::string& folder)
{
    fs::path path = fs::absolute(fs::path(folder)).lexically_normal();
    std::string name = path.filename().string();
    // For "/a/mine/" the file name is empty, so the parent's name is used, giving "/a/mine.cwg".
    if (name.empty())
        name = path.parent_path().filename().string();
    return (path.parent_path() / (name + ".cwg")).string();
}

}  // namespace

bool GamePacker::isWrittenByEngine(const std::string& path)
{
    // The paths are relative with '/' separators, so the name is everything after the last '/'.
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (endsWith(name, ".savegame") || endsWith(name, ".bak") || name == "extensions.txt")
        return true;
    if (name.compare(0, 11, "screenshot-") == 0 && endsWith(name, ".png"))
        return true;
    // Only a prefabs folder at the top of the game matches.
    if (path.compare(0, 8, "prefabs/") == 0)
        return true;
    // AtomicFile's temporary files: "<name>.tmp-" and six characters.
    size_t tmp = name.rfind(".tmp-");
    // For example, "world.xml.tmp-a1b2c3" has ".tmp-" plus six characters, 11 in all.
    return tmp != std::string::npos && name.size() - tmp == 11;
}

std::vector<std::string> GamePacker::filesToPack(const std::string& folder, const std::string& leaveOut)
{
    std::vector<std::string> paths;
    std::error_code error;
    fs::path root = fs::absolute(fs::path(folder), error);
    fs::path skipped = leaveOut.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(leaveOut), error);
    // An error ends the walk and keeps the paths found so far.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::string relative = it->path().lexically_relative(root).generic_string();
        std::string name = it->path().filename().string();
        // A hidden folder is skipped together with everything it holds.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || isWrittenByEngine(relative))
            continue;
        // Comparing canonical paths keeps an archive written inside the folder out of itself.
        if (!skipped.empty() && fs::weakly_canonical(it->path(), error) == skipped)
            continue;
        paths.push_back(relative);
    }
    // Sorting gives the archive the same entry order on every run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

int GamePacker::pack(const std::string& folder, const std::string& file)
{
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::cerr << "Cannot pack '" << folder << "': it is not a folder\n";
        return 1;
    }
    if (stat((folder + "/world.xml").c_str(), &info) != 0) {
        std::cerr << "Cannot pack '" << folder << "': it has no world.xml\n";
        return 1;
    }
    std::string target = file.empty() ? defaultArchiveName(folder) : file;
    std::vector<std::string> paths = filesToPack(folder, target);
    int code = 0;
    // libzip writes the archive under a temporary name and renames it when it is whole.
    zip_t* zip = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::cerr << "Cannot write '" << target << "': " << zip_error_strerror(&error) << "\n";
        zip_error_fini(&error);
        return 1;
    }
    for (const std::string& path : paths) {
        std::string real = folder + "/" + path;
        // Once zip_file_add succeeds it owns the source, so the source is freed here only when the
        // add failed.
        zip_source_t* source = zip_source_file(zip, real.c_str(), 0, -1);
        zip_int64_t index = source != nullptr ? zip_file_add(zip, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source != nullptr)
                zip_source_free(source);
            std::cerr << "Cannot pack '" << real << "': " << zip_strerror(zip) << "\n";
            // zip_discard drops the unfinished archive and frees zip.
            zip_discard(zip);
            return 1;
        }
        zip_set_file_compression(zip, (zip_uint64_t)index, isPacked(path) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(zip, (zip_uint64_t)index, fixedDate, 0);
        // The Unix mode goes in the upper 16 bits of the external attributes: 0100644 is a regular
        // file with rw-r--r--.
        zip_file_set_external_attributes(zip, (zip_uint64_t)index, 0, ZIP_OPSYS_UNIX, (zip_uint32_t)0100644 << 16);
    }
    // The files are read and compressed during zip_close, so a read error can surface here. On
    // failure zip is still open and is discarded.
    if (zip_close(zip) != 0) {
        std::cerr << "Cannot write '" << target << "': " << zip_strerror(zip) << "\n";
        zip_discard(zip);
        return 1;
    }
    std::cout << "Packed " << paths.size() << " files of '" << folder << "' into '" << target << "'\n";
    return 0;
}
