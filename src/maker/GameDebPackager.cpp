/*
 * Turns a game folder into a Debian package. package calls describe, which mounts the folder in
 * the shared GameFiles state to learn its id, reads world.xml's settings and the environment into
 * a GamePackageInfo, and checks them. stageFiles then lays out the installed tree in a fresh
 * temporary folder: it packs the game with GamePacker, writes DebianPackageText's texts (two of
 * them through gzip), and adds checksums and the control file. dpkg-deb builds the package under a
 * ".part" name, which is renamed into place. The temporary folder and the part are removed on
 * every path once the folder exists.
 */
#include "maker/GameDebPackager.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/GameFiles.h"
#include "core/XMLSimple.h"
#include "maker/DebianPackageText.h"
#include "maker/GamePacker.h"

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string environment(const char* name)
{
    // An unset variable and one holding only whitespace both give "".
    const char* value = std::getenv(name);
    return value != nullptr ? trimmed(value) : "";
}

bool readWhole(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The bytes are read unchanged. The function returns false only when the file cannot be
    // opened.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes the file with the mode, making its folders (mode 0755, whatever the umask).
bool writeFile(const std::string& path, const std::string& bytes, fs::perms mode, std::string& why)
{
    // Errors from create_directories and permissions land in error and are not checked. Only the
    // stream's state after close decides the result, so a folder that could not be made shows up
    // as a write failure. Folder modes are set later, in stageFiles.
    std::error_code error;
    fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    out.close();
    if (!out) {
        why = "cannot write '" + path + "'";
        return false;
    }
    fs::permissions(path, mode, error);
    return true;
}

// A PNG's width and height from its header; false when it is no PNG.
bool pngSize(const std::string& bytes, unsigned& width, unsigned& height)
{
    // A PNG starts with its 8-byte signature, then the IHDR chunk's 4-byte length, with its type
    // at 12. Width and height follow as big-endian 32-bit numbers at 16 and 20, hence the 24-byte
    // minimum. For example, bytes 00 00 01 00 at 16 give width 256.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto number = [&](size_t at) {
        return ((unsigned)(unsigned char)bytes[at] << 24) | ((unsigned)(unsigned char)bytes[at + 1] << 16) |
               ((unsigned)(unsigned char)bytes[at + 2] << 8) | (unsigned)(unsigned char)bytes[at + 3];
    };
    width = number(16);
    height = number(20);
    return true;
}

bool isIconSize(unsigned size)
{
    // These are the sizes accepted for icon.png, which stageFiles puts into hicolor/<size>x<size>.
    for (unsigned standard : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u, 512u})
        if (size == standard)
            return true;
    return false;
}

// Runs the program with the arguments and waits; true when it ended with status 0.
bool runProgram(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // In the child, a failed execvp ends with _exit(127), which skips atexit handlers and the
    // copied stdio buffers, so a missing program shows as a non-zero status. A failed fork returns
    // -1, and the function returns false.
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long installedKiB(const std::string& root)
{
    long total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        total += it->is_regular_file(error) ? (long)((it->file_size(error) + 1023) / 1024) : 1;
    return total;
}

// Puts the package's files under root; "" or what went wrong.
std::string stageFiles(const std::string& folder, const std::string& root, const GamePackageInfo& info,
                       const std::string& icon)
{
    std::string why;
    std::string archive = root + DebianPackageText::archivePath(info);
    std::error_code error;
    // The archive's folder must exist before pack writes into it. pack prints its own line or
    // message.
    fs::create_directories(fs::path(archive).parent_path(), error);
    if (GamePacker::pack(folder, archive) != 0)
        return "its archive could not be written";
    fs::permissions(archive, fs::perms(0644), error);
    const fs::perms file = fs::perms(0644);
    std::string doc = root + "/usr/share/doc/" + info.package + "/";
    // The && chain stops at the first failed write, leaving that write's message in why.
    bool written =
        writeFile(root + DebianPackageText::commandPath(info), DebianPackageText::launcher(info), fs::perms(0755),
                  why) &&
        writeFile(root + "/usr/share/applications/" + info.package + ".desktop", DebianPackageText::desktopEntry(info),
                  file, why) &&
        writeFile(root + "/usr/share/man/man6/" + info.id + ".6.gz",
                  GameDebPackager::gzip(DebianPackageText::manualPage(info)), file, why) &&
        writeFile(doc + "copyright", DebianPackageText::copyright(info), file, why) &&
        writeFile(doc + "changelog.gz", GameDebPackager::gzip(DebianPackageText::changelog(info)), file, why);
    unsigned width = 0, height = 0;
    // The icon is written only when non-empty PNG bytes were passed. It is named after the id, the
    // same icon name describe put into the desktop entry.
    if (written && !icon.empty() && pngSize(icon, width, height))
        written = writeFile(root + "/usr/share/icons/hicolor/" + std::to_string(width) + "x" + std::to_string(height) +
                                "/apps/" + info.id + ".png",
                            icon, file, why);
    if (!written)
        return why;
    // Every folder 0755, whatever the umask made them.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            fs::permissions(it->path(), fs::perms(0755), error);
    // The walk never visits root itself, so root gets its mode here.
    fs::permissions(root, fs::perms(0755), error);
    // The size is measured before DEBIAN exists, so only the installed files count toward
    // Installed-Size.
    long size = installedKiB(root);
    fs::create_directories(root + "/DEBIAN", error);
    fs::permissions(root + "/DEBIAN", fs::perms(0755), error);
    // The installed files' checksums, as dpkg --verify reads them.
    if (!runProgram({"sh", "-c", "cd \"$1\" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums",
                     "sh", root}))
        return "the checksums of its files could not be made";
    // The root path reached the script as $1, outside the script's text, and sort -z gave the
    // checksums a fixed order. The file the shell made gets mode 0644 like the others.
    fs::permissions(root + "/DEBIAN/md5sums", file, error);
    // The control file comes last because it needs the size measured above.
    return writeFile(root + "/DEBIAN/control", DebianPackageText::control(info, size), file, why) ? "" : why;
}

}  // namespace

std::string GameDebPackager::gzip(const std::string& bytes)
{
    // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    z_stream stream = {};
    // 15 + 16: a gzip wrapper; zlib writes it without a name and with the date 0.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return "";
    // The buffer holds deflateBound's worst case plus spare room, so a single deflate call with
    // Z_FINISH can finish. Any result but Z_STREAM_END returns "".
    std::string packed(deflateBound(&stream, (uLong)bytes.size()) + 32, '\0');
    stream.next_in = (Bytef*)bytes.data();
    stream.avail_in = (uInt)bytes.size();
    stream.next_out = (Bytef*)&packed[0];
    stream.avail_out = (uInt)packed.size();
    int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? packed : "";
}

std::string GameDebPackager::describe(const std::string& folder, const std::string& engineVersion,
                                      GamePackageInfo& info)
{
    struct stat status;
    // These checks come before mounting, so the message names what the folder lacks.
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (stat((folder + "/world.xml").c_str(), &status) != 0)
        return "it has no world.xml";
    GameFiles& files = GameFiles::state();
    // mount changes the shared GameFiles state. Every return after it passes through reset, and
    // settings is loaded from "world.xml" while the folder is still mounted.
    std::string problem = files.mount(folder, "world.xml");
    if (!problem.empty()) {
        files.reset();
        return problem;
    }
    info.id = files.gameId();
    XMLSimple settings;
    settings.load("world.xml");
    files.reset();

    info.package = DebianPackageText::packageName(info.id);
    if (info.package.empty())
        return "no Debian package name can be made from its id '" + info.id +
               "' (set game_id in world.xml: at least two letters or digits)";
    info.name = trimmed(settings.getString("game_name"));
    if (info.name.empty())
        info.name = info.id;
    info.version = trimmed(settings.getString("game_version"));
    // A defaulted version is still checked by isVersion below.
    if (info.version.empty())
        info.version = "1.0";
    if (!DebianPackageText::isVersion(info.version))
        return "its game_version '" + info.version +
               "' is not a package version (a digit first, then letters, digits, '.', '+' or '~')";
    info.maker = trimmed(settings.getString("game_maker"));
    info.makerEmail = trimmed(settings.getString("game_maker_email"));
    // Values from world.xml win; DEBFULLNAME and DEBEMAIL only fill fields left empty.
    if (info.maker.empty())
        info.maker = environment("DEBFULLNAME");
    if (info.makerEmail.empty())
        info.makerEmail = environment("DEBEMAIL");
    // The address goes between "<" and ">" in the Maintainer, Upstream-Contact and changelog
    // lines. It therefore needs an '@' and no space, angle bracket, tab or newline. The maker's
    // name must not break those lines either.
    bool mailLooksRight = info.makerEmail.find('@') != std::string::npos &&
                          info.makerEmail.find_first_of(" <>\t\n") == std::string::npos;
    if (!mailLooksRight || info.maker.empty() || info.maker.find_first_of("<>\n") != std::string::npos)
        return "a package names who made it: set game_maker and game_maker_email in world.xml "
               "(<string><game_maker>Your Name</game_maker><game_maker_email>you@example.org</game_maker_email>"
               "</string>), or DEBFULLNAME and DEBEMAIL";
    info.summary = trimmed(settings.getString("game_summary"));
    if (info.summary.empty())
        info.summary = "3D game built from cubes, made with Cubewright";
    info.description = trimmed(settings.getString("game_description"));
    if (info.description.empty())
        info.description = info.name + " is a game of a 3D world built from cubes, made with Cubewright.";
    // Because it follows an empty line, this text becomes a paragraph of its own in the control
    // description and the manual page.
    info.description += "\n\nStart it from the desktop menu or with the command " + info.id +
                        ". Its saves go into the player's own folder, ~/.local/share/cubewright/" + info.id + "/.";
    // The first file that reads and is not blank after trimming wins. A blank file leaves licence
    // "", so the next name is tried.
    for (const char* name : {"LICENSE", "LICENSE.txt", "COPYING"})
        if (info.licence.empty() && readWhole(folder + "/" + name, info.licence))
            info.licence = trimmed(info.licence);
    info.engineVersion = engineVersion;
    info.icon = "cubewright";
    std::string icon;
    unsigned width = 0, height = 0;
    // An icon.png that exists but is not a listed square size is an error, not a fallback. With no
    // icon.png, the engine's icon name stays.
    if (readWhole(folder + "/icon.png", icon)) {
        if (!pngSize(icon, width, height) || width != height || !isIconSize(width))
            return "its icon.png is not a square PNG of 16, 22, 24, 32, 48, 64, 128, 256 or 512 pixels";
        info.icon = info.id;
    }
    std::string epoch = environment("SOURCE_DATE_EPOCH");
    // SOURCE_DATE_EPOCH is read as decimal seconds; text that is not a number gives 0.
    info.date = epoch.empty() ? std::time(nullptr) : (std::time_t)std::strtoll(epoch.c_str(), nullptr, 10);
    return "";
}

int GameDebPackager::package(const std::string& folder, const std::string& file, const std::string& engineVersion)
{
    GamePackageInfo info;
    std::string problem = describe(folder, engineVersion, info);
    if (!problem.empty()) {
        std::cerr << "Cannot package '" << folder << "': " << problem << "\n";
        return 1;
    }
    // Normalising "/home/a/mine/" leaves an empty file name, so its parent "/home/a/mine" is used.
    // With package mine and version 1.0, the default target is "/home/a/mine_1.0_all.deb".
    fs::path game = fs::absolute(fs::path(folder)).lexically_normal();
    if (game.filename().empty())
        game = game.parent_path();
    std::string target = !file.empty() ? file
                                       : (game.parent_path() / (info.package + "_" + info.version + "_all.deb")).string();
    std::string staging = (fs::temp_directory_path() / "cubewright-deb-XXXXXX").string();
    // mkdtemp replaces the six X's in staging's own buffer and creates the folder.
    if (mkdtemp(&staging[0]) == nullptr) {
        std::cerr << "Cannot package '" << folder << "': no temporary folder in '" << fs::temp_directory_path().string()
                  << "'\n";
        return 1;
    }
    std::string icon;
    // The icon is read again and passed only when describe accepted it, which is when it set the
    // icon name to the id.
    readWhole(folder + "/icon.png", icon);
    problem = stageFiles(folder, staging + "/root", info, info.icon == info.id ? icon : "");
    std::string part = target + ".part";
    // dpkg-deb gives every file root as owner and group, compresses with xz, and writes to the
    // ".part" name.
    if (problem.empty() &&
        !runProgram({"dpkg-deb", "--root-owner-group", "-Zxz", "--build", staging + "/root", part}))
        problem = "dpkg-deb could not build '" + part + "' (is dpkg-deb installed?)";
    std::error_code error;
    // The comma expression renames and then tests the error it set, so the target appears only
    // when it is whole.
    if (problem.empty() && (fs::rename(part, target, error), error))
        problem = "cannot write '" + target + "': " + error.message();
    // Cleanup runs on success and failure alike, and its errors are ignored.
    fs::remove_all(staging, error);
    fs::remove(part, error);
    if (!problem.empty()) {
        std::cerr << "Cannot package '" << folder << "': " << problem << "\n";
        return 1;
    }
    std::cout << "Packaged the game '" << info.id << "' as '" << target << "'. Install it with: sudo apt install "
              << fs::absolute(target).string() << "\n";
    return 0;
}
