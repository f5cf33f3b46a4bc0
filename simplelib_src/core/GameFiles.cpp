/*
 * Maps the game's file names either to a game mounted in PhysFS (a folder or a zip archive) or to
 * real paths. mount() resets, starts PhysFS, checks and mounts the folder or archive, then
 * chooseWriteFolder reads the configuration through PhysFS to set the id and, unless the folder
 * can be written in place, a data folder. readFile, openRead, exists and listFiles clean the name
 * with cleanName and look first for a regular file in the data folder, then in the mounted game;
 * before any mount they use the name as a plain path. writePath only picks a real path and makes
 * folders; the writing itself happens elsewhere. All state lives in the one object from state(),
 * beside PhysFS's global state, which is why reset() deinitialises PhysFS.
 */
#include "core/GameFiles.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <physfs.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The text of PhysFS's last error code, so it must be called right after the failing call; a null
// text becomes "unknown error".
std::string physfsError()
{
    const char* text = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return text != nullptr ? text : "unknown error";
}

// The name with empty and "." components dropped; false when it is not a safe name.
bool cleanName(const std::string& name, std::string& clean, std::string* why)
{
    // clean is rebuilt from nothing; after a false return it may hold some components already and
    // is not to be used.
    clean.clear();
    if (name.empty()) {
        if (why != nullptr)
            *why = "the name is empty";
        return false;
    }
    if (name[0] == '/') {
        if (why != nullptr)
            *why = "'" + name + "' is an absolute path";
        return false;
    }
    if (name.find('\\') != std::string::npos) {
        if (why != nullptr)
            *why = "'" + name + "' holds a backslash";
        return false;
    }
    // The loop runs while start <= size, so the segment after the last '/' is visited too. Example
    // "a//./b/": parts "a", "", ".", "b", "" give clean "a/b".
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        // Any ".." refuses the whole name, even "a/../b", which would stay inside.
        if (part == "..") {
            if (why != nullptr)
                *why = "'" + name + "' climbs out with '..'";
            return false;
        }
        if (!part.empty() && part != ".")
            clean += (clean.empty() ? "" : "/") + part;
        start = end + 1;
    }
    // A name made only of empty or "." parts, such as "." or "./", cleans to nothing and is
    // refused.
    if (clean.empty() && why != nullptr)
        *why = "'" + name + "' names no file";
    return !clean.empty();
}

// stat follows links, so a link to a readable regular file counts; access adds that the file can
// be read.
bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// mkstemp replaces the XXXXXX with a unique suffix and creates the file; success means the folder
// takes new files, and the probe is closed and removed at once.
bool canWriteInto(const std::string& folder)
{
    std::string probe = folder + "/.cubewright-probe-XXXXXX";
    int fd = mkstemp(&probe[0]);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// The "game_id" text setting of a configuration file's bytes; "" when there is none.
std::string gameIdSetting(const std::string& xml)
{
    std::string found;
    // The size is capped at 1 << 30 so the cast to int cannot overflow; the name only labels the
    // document. Errors and warnings are silenced and network access refused.
    xmlDocPtr doc = xmlReadMemory(xml.data(), (int)std::min(xml.size(), (size_t)1 << 30), "world.xml", nullptr,
                                  XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
    if (doc == nullptr)
        return found;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // The root element's name is not checked: every <string> child of the root is scanned, and the
    // last <game_id> found wins. Example:
    // <config><string><game_id>demo</game_id></string></config> gives "demo"; an empty <game_id/>
    // gives "".
    for (xmlNodePtr type = root ? root->children : nullptr; type != nullptr; type = type->next) {
        if (type->type != XML_ELEMENT_NODE || xmlStrcmp(type->name, (const xmlChar*)"string") != 0)
            continue;
        for (xmlNodePtr setting = type->children; setting != nullptr; setting = setting->next) {
            if (setting->type != XML_ELEMENT_NODE || xmlStrcmp(setting->name, (const xmlChar*)"game_id") != 0)
                continue;
            xmlChar* content = xmlNodeGetContent(setting);
            found = content != nullptr ? (const char*)content : "";
            xmlFree(content);
        }
    }
    xmlFreeDoc(doc);
    return found;
}

// What is wrong with an opened archive; "" when it can be played.
std::string checkOpenedArchive(zip_t* zip)
{
    // Entries are checked in index order and the first problem ends the scan with its reason.
    zip_int64_t count = zip_get_num_entries(zip, 0);
    bool hasConfig = false;
    for (zip_int64_t i = 0; i < count; i++) {
        const char* raw = zip_get_name(zip, (zip_uint64_t)i, ZIP_FL_ENC_RAW);
        if (raw == nullptr)
            return std::string("entry ") + std::to_string(i) + " has no readable name";
        std::string name = raw;
        std::string clean, why;
        // A folder entry's trailing '/' is stripped before cleaning, so "textures/" is checked as
        // "textures" and a bare "/" becomes an empty name.
        bool folder = !name.empty() && name.back() == '/';
        if (!cleanName(folder ? name.substr(0, name.size() - 1) : name, clean, &why))
            return "the entry " + why + ": it would leave the game";
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // A link whatever system the entry says made it: PhysFS takes the Unix file type
        // from every system but a few, and following such a link can hang it.
        if (zip_file_get_external_attributes(zip, (zip_uint64_t)i, 0, &system, &attributes) == 0 &&
            ((attributes >> 16) & S_IFMT) == S_IFLNK)
            return "the entry '" + name + "' is a link";
        // Only a file entry that cleans to "world.xml" counts: "./world.xml" does, "sub/world.xml"
        // and a folder "world.xml/" do not.
        if (clean == "world.xml" && !folder)
            hasConfig = true;
    }
    // An archive with no entries also ends here.
    if (!hasConfig)
        return "there is no world.xml at its root";
    return "";
}

std::string zipErrorText(zip_error_t* error)
{
    const char* text = zip_error_strerror(error);
    return text != nullptr ? text : "unknown error";
}

// Makes every missing folder of the path's folder part, with the mode; "" or the reason.
std::string makeMissingFolders(const std::string& path, mode_t mode)
{
    // The scan starts at index 1 so a leading '/' gives no empty prefix; each prefix ending before
    // a '/' is a folder, and the part after the last '/' is never made. Example "/home/u/data/g/"
    // makes "/home", "/home/u", "/home/u/data" and "/home/u/data/g" as needed; EEXIST from mkdir
    // is taken as done.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        struct stat info;
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
            return "cannot make the folder '" + folder + "': " + std::strerror(errno);
    }
    return "";
}

}  // namespace

GameFiles& GameFiles::state()
{
    // A function-local static is built on the first call, and the private constructor leaves this
    // the only instance.
    static GameFiles files;
    return files;
}

void GameFiles::reset()
{
    // Deinitialising drops every mount; mount() initialises PhysFS again afterwards.
    if (PHYSFS_isInit())
        PHYSFS_deinit();
    mounted = false;
    archive = false;
    gamePath.clear();
    folderRoot.clear();
    dataFolder.clear();
    id.clear();
}

std::string GameFiles::mount(const std::string& path, const std::string& configName, const std::string& dataHome)
{
    // Whatever an earlier mount left, the object starts unmounted here.
    reset();
    if (!PHYSFS_init(nullptr))
        return "Cannot start the file layer: " + physfsError();
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return "Cannot run the game '" + path + "': " + std::strerror(errno);
    // A folder goes to mountFolder; anything else goes to mountArchive, where libzip refuses what
    // is not a zip archive.
    std::string problem = S_ISDIR(info.st_mode) ? mountFolder(path) : mountArchive(path);
    if (!problem.empty()) {
        // After a failed mount the object is back to plain files in the working folder.
        reset();
        return problem;
    }
    mounted = true;
    gamePath = path;
    // Runs once the game is in PhysFS, since chooseWriteFolder reads the configuration through it.
    // Only a folder game whose probe file can be made writes in place; an archive always gets a
    // data folder.
    chooseWriteFolder(path, configName, dataHome, !archive && canWriteInto(path));
    return "";
}

std::string GameFiles::mountFolder(const std::string& path)
{
    // realpath resolves links and ".." into an absolute path, so folderRoot + name does not depend
    // on the working folder; if it fails, the given path is used. Its buffer comes from malloc,
    // hence free.
    char* real = realpath(path.c_str(), nullptr);
    std::string absolute = real != nullptr ? real : path;
    std::free(real);
    folderRoot = absolute + "/";
    // A game in a folder reads through its links, as plain file reads always did.
    PHYSFS_permitSymbolicLinks(1);
    // The last argument 1 appends the folder to PhysFS's search path.
    if (!PHYSFS_mount(absolute.c_str(), nullptr, 1))
        return "Cannot run the game in the folder '" + path + "': " + physfsError();
    return "";
}

std::string GameFiles::mountArchive(const std::string& path)
{
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks, so a damaged or truncated file is
    // refused here; the open error code is then turned into text.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zipErrorText(&error);
        zip_error_fini(&error);
        return "Cannot run the game '" + path + "': it is not a sound zip archive (" + text + ")";
    }
    std::string problem = checkOpenedArchive(zip);
    // The libzip handle serves only the check and is discarded before PhysFS opens the file on its
    // own.
    zip_discard(zip);
    if (!problem.empty())
        return "Cannot run the game '" + path + "': " + problem;
    // Links stay off for an archive, whose entries were just checked to hold none.
    PHYSFS_permitSymbolicLinks(0);
    if (!PHYSFS_mount(path.c_str(), nullptr, 1))
        return "Cannot run the game '" + path + "': " + physfsError();
    archive = true;
    return "";
}

void GameFiles::chooseWriteFolder(const std::string& path, const std::string& configName,
                                  const std::string& dataHome, bool writable)
{
    std::string config;
    // The configuration comes from the game through PhysFS, never from the data folder; a missing
    // or unparsable file gives "".
    std::string fromConfig = readMounted(configName, config, nullptr) ? gameIdSetting(config) : "";
    // The fallback id is the path's last component. Example: "games/forest.zip/" loses its
    // trailing '/', becomes "forest.zip", and as an archive "forest".
    std::string base = path;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "." || base.empty()) {
        char* here = getcwd(nullptr, 0);
        base = here != nullptr ? here : "game";
        std::free(here);
    }
    base = base.substr(base.find_last_of('/') == std::string::npos ? 0 : base.find_last_of('/') + 1);
    // Only an archive loses its last extension, and only when the first dot is not at the start:
    // "my.game.zip" gives "my.game", while ".hidden.zip" is kept whole and reduceId then drops its
    // leading dot.
    if (archive && base.find('.') != std::string::npos && base.find('.') > 0)
        base = base.substr(0, base.rfind('.'));
    id = reduceId(fromConfig.empty() ? base : fromConfig);
    // A writable folder keeps dataFolder empty, which every other method reads as writes in place.
    if (writable)
        return;
    std::string home = dataHome.empty() ? defaultDataHome() : dataHome;
    if (home.empty())
        home = "/nonexistent-data-home";  // no HOME: the first write reports the folder
    // The data folder ends in '/', so callers append a cleaned name directly.
    dataFolder = home + "/cubewright/" + id + "/";
}

bool GameFiles::isSafeName(const std::string& name, std::string* why)
{
    std::string clean;
    return cleanName(name, clean, why);
}

std::string GameFiles::reduceId(const std::string& text)
{
    std::string out;
    // Example: "My Game!" gives "My_Game_". The cut at 64 characters comes before leading dots are
    // dropped, so the result can be shorter, and "..." ends as "game".
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
        out += keep ? c : '_';
        if (out.size() >= 64)
            break;
    }
    while (!out.empty() && out[0] == '.')
        out.erase(0, 1);
    return out.empty() ? "game" : out;
}

std::string GameFiles::defaultDataHome()
{
    // Only absolute values are used; a relative XDG_DATA_HOME falls through to HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share";
    return "";
}

std::string GameFiles::describeWrites() const
{
    if (dataFolder.empty())
        return "Game '" + id + "': writes go into the game's folder";
    return "Game '" + id + "': writes go into '" + dataFolder + "'";
}

bool GameFiles::readReal(const std::string& path, std::string& bytes, std::string* reason) const
{
    struct stat info;
    // The stat comes first so a folder is refused with its own reason, since fopen can succeed on
    // a folder.
    bool known = stat(path.c_str(), &info) == 0;
    bool folder = known && S_ISDIR(info.st_mode);
    FILE* file = folder ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (reason != nullptr)
            *reason = "Cannot open '" + path + "': " + (folder ? "it is a folder" : std::strerror(errno));
        return false;
    }
    // One read into a string of the file's size (a world file is megabytes: growing the
    // string piece by piece copied it many times over); whatever the file grew by since,
    // piece by piece.
    bytes.clear();
    // For a non-regular file or an unknown or zero size, expected is 0 and everything is read in
    // 64 KB pieces below.
    size_t expected = known && S_ISREG(info.st_mode) && info.st_size > 0 ? (size_t)info.st_size : 0;
    bytes.resize(expected);
    bytes.resize(std::fread(&bytes[0], 1, expected, file));
    char buffer[1 << 16];
    // A first read shorter than expected skips the loop. Example: stat says 1000 bytes; a read of
    // 1000 goes on reading in pieces, a read of 800 stops at 800.
    size_t got = bytes.size() == expected ? sizeof buffer : 0;
    while (got > 0 && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // Only a stream error is a failure; reaching the end early is not.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed && reason != nullptr)
        *reason = "Cannot read '" + path + "'";
    return !failed;
}

bool GameFiles::readMounted(const std::string& name, std::string& bytes, std::string* reason) const
{
    // The name goes to PhysFS as given; readFile passes it already cleaned.
    PHYSFS_File* file = PHYSFS_openRead(name.c_str());
    if (file == nullptr) {
        if (reason != nullptr)
            *reason = "Cannot open '" + name + "' in the game '" + gamePath + "': " + physfsError();
        return false;
    }
    bytes.clear();
    // The length an archive's entry claims is only a hint: at most 64 MB is reserved on it.
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // An unknown length (-1) or zero reserves nothing.
    if (length > 0)
        bytes.reserve((size_t)std::min<PHYSFS_sint64>(length, (PHYSFS_sint64)64 << 20));
    char buffer[1 << 16];
    PHYSFS_sint64 got;
    while ((got = PHYSFS_readBytes(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, (size_t)got);
    // PHYSFS_readBytes gives 0 at the end and -1 on error; the error text is taken before closing,
    // which could change the last error.
    bool failed = got < 0;
    std::string error = failed ? physfsError() : "";
    PHYSFS_close(file);
    if (failed && reason != nullptr)
        *reason = "Cannot read '" + name + "' in the game '" + gamePath + "': " + error;
    return !failed;
}

bool GameFiles::readFile(const std::string& name, std::string& bytes, std::string* reason) const
{
    // Unmounted, the name is a plain path from the working folder.
    if (!mounted)
        return readReal(name, bytes, reason);
    std::string clean;
    bool safe = cleanName(name, clean, nullptr);
    // The data folder overlays the game: a saved file wins over the one shipped.
    if (safe && !dataFolder.empty() && isRegularFile(dataFolder + clean))
        return readReal(dataFolder + clean, bytes, reason);
    if (safe)
        return readMounted(clean, bytes, reason);
    // A game in a folder may name files beside it, as it always could.
    if (!archive)
        return readReal(name, bytes, reason);
    // An archive game refuses any name that is not safe.
    if (reason != nullptr)
        *reason = "Cannot open '" + name + "': it lies outside the game '" + gamePath + "'";
    return false;
}

FILE* GameFiles::openRead(const std::string& name, std::string* reason) const
{
    std::string clean;
    bool safe = cleanName(name, clean, nullptr);
    std::string real;
    // real is the path to open directly: the name itself when unmounted or for a folder game's
    // unsafe name, else a data-folder overlay; it stays empty for a game file without one.
    if (!mounted || (!archive && !safe))
        real = name;
    else if (safe && !dataFolder.empty() && isRegularFile(dataFolder + clean))
        real = dataFolder + clean;
    // Only a file inside an archive without an overlay falls through to the temporary copy; an
    // archive's unsafe name falls through too, and readFile refuses it.
    if (!real.empty() || !archive) {
        // A folder game's files are plain files in the working folder.
        std::string path = real.empty() ? folderRoot + clean : real;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr && reason != nullptr)
            *reason = "Cannot open '" + name + "': " + std::strerror(errno);
        return file;
    }
    std::string bytes;
    if (!readFile(name, bytes, reason))
        return nullptr;
    // The whole file is held in memory once, then copied into a tmpfile, which is removed when
    // closed and rewound so reading starts at byte 0.
    FILE* copy = std::tmpfile();
    if (copy == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), copy) != bytes.size() ||
        std::fseek(copy, 0, SEEK_SET) != 0) {
        if (copy != nullptr)
            std::fclose(copy);
        if (reason != nullptr)
            *reason = "Cannot open '" + name + "': no room for a temporary copy";
        return nullptr;
    }
    return copy;
}

bool GameFiles::exists(const std::string& name) const
{
    if (!mounted)
        return isRegularFile(name);
    std::string clean;
    bool safe = cleanName(name, clean, nullptr);
    if (safe && !dataFolder.empty() && isRegularFile(dataFolder + clean))
        return true;
    if (safe) {
        PHYSFS_Stat info;
        // For a folder game, PhysFS's answer is backed by the real file, so one that cannot be
        // read counts as missing.
        return PHYSFS_stat(clean.c_str(), &info) != 0 && info.filetype == PHYSFS_FILETYPE_REGULAR &&
               (archive || isRegularFile(folderRoot + clean));
    }
    return !archive && isRegularFile(name);
}

std::vector<std::string> GameFiles::listFiles(const std::string& folder) const
{
    // Gathers regular files only, from real folders and from PhysFS, then sorts and drops
    // duplicates so a file both saved and shipped is listed once.
    std::vector<std::string> names;
    std::string clean;
    bool safe = cleanName(folder, clean, nullptr);
    std::vector<std::string> realFolders;
    // A plain folder is read when unmounted or for a folder game's unsafe name; the data folder's
    // copy of a safe folder is read in addition.
    if (!mounted || (!safe && !archive))
        realFolders.push_back(folder);
    if (mounted && safe && !dataFolder.empty())
        realFolders.push_back(dataFolder + clean);
    for (const std::string& real : realFolders) {
        DIR* dir = opendir(real.c_str());
        // The condition ends at once when opendir failed, as for a data subfolder not yet made;
        // "." and ".." fail isRegularFile.
        while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr)
            if (isRegularFile(real + "/" + entry->d_name))
                names.push_back(entry->d_name);
        if (dir != nullptr)
            closedir(dir);
    }
    if (mounted && safe) {
        char** found = PHYSFS_enumerateFiles(clean.c_str());
        for (char** name = found; name != nullptr && *name != nullptr; name++) {
            PHYSFS_Stat info;
            if (PHYSFS_stat((clean + "/" + *name).c_str(), &info) != 0 && info.filetype == PHYSFS_FILETYPE_REGULAR)
                names.push_back(*name);
        }
        PHYSFS_freeList(found);
    }
    // std::unique removes only adjacent copies, so sorting must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string GameFiles::writePath(const std::string& name, std::string* reason, bool makeFolders) const
{
    std::string clean, why;
    // Writes in place, and absolute names, use the name itself; its folders are made only with
    // makeFolders, mode 0777 before the umask. Example: "saves/a.dat" becomes "./saves/a.dat",
    // which makes "./saves".
    if (dataFolder.empty() || (!name.empty() && name[0] == '/')) {
        // In place, as always: the working folder is the game's folder.
        std::string problem = makeFolders && name.find('/') != std::string::npos
                                  ? makeMissingFolders(name[0] == '/' ? name : "./" + name, 0777)
                                  : "";
        if (!problem.empty() && reason != nullptr)
            *reason = problem;
        return problem.empty() ? name : "";
    }
    if (!cleanName(name, clean, &why)) {
        if (reason != nullptr)
            *reason = "Cannot write " + why + ": it would leave the folder '" + dataFolder + "'";
        return "";
    }
    // The data folder and its parents are made on every call; existing ones are skipped.
    std::string problem = makeMissingFolders(dataFolder, 0700);
    // The name's own folders: those the game has (they exist in place), or all when asked.
    for (size_t slash = clean.find('/'); problem.empty() && slash != std::string::npos;
         slash = clean.find('/', slash + 1)) {
        PHYSFS_Stat info;
        std::string folder = clean.substr(0, slash);
        bool inGame = PHYSFS_stat(folder.c_str(), &info) != 0 && info.filetype == PHYSFS_FILETYPE_DIRECTORY;
        if (!makeFolders && !inGame)
            break;
        problem = makeMissingFolders(dataFolder + folder + "/", 0700);
    }
    if (!problem.empty()) {
        if (reason != nullptr)
            *reason = "Cannot write into '" + dataFolder + "': " + problem;
        return "";
    }
    return dataFolder + clean;
}

std::string GameFiles::checkArchive(const std::string& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place (the 0 means it will not free them), so bytes
    // must outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        std::string text = zipErrorText(&error);
        zip_error_fini(&error);
        return text;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        std::string text = "it is not a sound zip archive (" + zipErrorText(&error) + ")";
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // open the zip owns it and zip_discard frees it.
        zip_source_free(source);
        zip_error_fini(&error);
        return text;
    }
    zip_error_fini(&error);
    std::string problem = checkOpenedArchive(zip);
    zip_discard(zip);
    return problem;
}

std::vector<std::string> GameFiles::archiveNames(const std::string& archivePath)
{
    std::vector<std::string> names;
    int code = 0;
    // Opened without the consistency checks; an archive that cannot be opened gives an empty list.
    zip_t* zip = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (zip == nullptr)
        return names;
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; i++) {
        const char* name = zip_get_name(zip, (zip_uint64_t)i, ZIP_FL_ENC_RAW);
        // An unnamed entry gives "" so each name keeps its entry's index.
        names.push_back(name != nullptr ? name : "");
    }
    zip_discard(zip);
    return names;
}
