// Writing through a temporary file: the content and permissions of the result, and what a
// failure leaves behind (the previous file untouched, no temporary file, a reason), a
// writer killed at every step, a temporary file left by one, and a read-only folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <set>

#include "core/AtomicFile.h"
#include "TempDir.h"
#include "WriteFaults.h"

namespace {

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    closedir(dir);
    return names;
}

mode_t permissionsOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(AtomicFile, AFirstFileGetsTheUsualPermissionsAndNoTemporaryFileStays)
{
    TempDir folder;
    mode_t mask = umask(022);
    std::string reason = "untouched";
    bool written = writeFileAtomically(folder.file("new.savegame"), std::string("a\0b", 3), &reason);
    umask(mask);

    EXPECT_TRUE(written);
    EXPECT_EQ(reason, "untouched");
    EXPECT_EQ(folder.read("new.savegame"), std::string("a\0b", 3));
    EXPECT_EQ(permissionsOf(folder.file("new.savegame")), (mode_t)0644);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"new.savegame"}));
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissions)
{
    TempDir folder;
    std::string path = folder.write("world.dat", "old content, longer than the new one");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);

    EXPECT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(folder.read("world.dat"), "new");
    EXPECT_EQ(permissionsOf(path), (mode_t)0600);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"world.dat"}));
}

TEST(AtomicFile, FailuresLeaveNothingBehindAndSayWhy)
{
    TempDir folder;
    std::string reason;
    EXPECT_FALSE(writeFileAtomically(folder.file("missing/world.dat"), "bytes", &reason));
    EXPECT_EQ(reason.find("cannot create a temporary file in '" + folder.file("missing") + "': "), 0u) << reason;
    EXPECT_TRUE(namesIn(folder.path()).empty());

    // A folder where the file should be: the rename fails, the folder stays as it was.
    folder.write("taken/inside.txt", "kept");
    reason.clear();
    EXPECT_FALSE(writeFileAtomically(folder.file("taken"), "bytes", &reason));
    EXPECT_EQ(reason.find("cannot replace '" + folder.file("taken") + "': "), 0u) << reason;
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"taken"}));
    EXPECT_EQ(folder.read("taken/inside.txt"), "kept");

    // Without a place for the reason the failure is still reported.
    EXPECT_FALSE(writeFileAtomically(folder.file("missing/world.dat"), "bytes"));
}

// A writer killed after each step of a write: until the rename the old content is whole,
// from it on the new one; at most the one temporary file of the killed write stays, and
// the next write of the file removes it.
TEST(AtomicFile, AWriterKilledAtAnyStepLeavesTheOldOrTheNewFileWhole)
{
    TempDir folder;
    std::string path = folder.write("world.dat", "old content");
    // Three write calls: two whole chunks and a part.
    std::string bytes(2 * writeChunkSize + 100, 'n');
    // Steps: create, write, write, write, flush, rename, sync.
    const int renameStep = 6;
    int lastStep = 0;
    saveKilledAtEveryStep([&] { writeFileAtomically(path, bytes); },
                          [&](int step, bool killed) {
                              SCOPED_TRACE(step);
                              lastStep = step;
                              std::set<std::string> names = namesIn(folder.path());
                              if (step < renameStep) {
                                  EXPECT_TRUE(killed);
                                  EXPECT_EQ(folder.read("world.dat"), "old content");
                                  ASSERT_EQ(names.size(), 2u);
                                  EXPECT_EQ(names.rbegin()->substr(0, 14), "world.dat.tmp-");
                              } else {
                                  EXPECT_EQ(folder.read("world.dat"), bytes);
                                  EXPECT_EQ(names, (std::set<std::string>{"world.dat"}));
                              }
                          });
    EXPECT_EQ(lastStep, 8);

    // A temporary file left by a killed write, and one of another file, which stays.
    folder.write("world.dat.tmp-AbC123", "cut");
    folder.write("other.dat.tmp-AbC123", "not ours");
    EXPECT_TRUE(writeFileAtomically(path, "newest"));
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"other.dat.tmp-AbC123", "world.dat"}));
    EXPECT_EQ(folder.read("world.dat"), "newest");
}

TEST(AtomicFile, AReadOnlyFolderIsRefusedWithTheReasonAndTheOldFileStays)
{
    TempDir folder;
    std::string path = folder.write("save.savegame", "old save");
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    int result = runUnprivileged([&] {
        std::string reason;
        if (writeFileAtomically(path, "new save", &reason))
            return 1;
        return reason.find("cannot create a temporary file in '" + folder.path() + "': Permission denied") == 0 ? 0 : 2;
    });
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folder.read("save.savegame"), "old save");
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"save.savegame"}));
}
