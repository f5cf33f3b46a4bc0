// Prefab files: the bytes of a hand-built clipboard, saving and loading it back, a table of
// damaged and foreign files (each refused with its message, the clipboard untouched),
// listing a folder, the name check, and saves that fail or are killed midway.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "TestBytes.h"
#include "WriteFaults.h"
#include "editor/PrefabFile.h"

namespace {

// Turns v into four bytes through le32. The cast to uint32_t keeps negative values such as -1 or
// -5 representable, and the damaged-file cases need those.
std::string i32(int32_t v)
{
    return le32((uint32_t)v);
}
std::string f32(float f)
{
    return leFloat(f);
}
// Twelve bytes. This is the form of both the prefab size and each corner of a piece box.
std::string i3(int x, int y, int z)
{
    return i32(x) + i32(y) + i32(z);
}
// A length-prefixed string: a four-byte length, then the bytes with no terminator. For example,
// "stone.png" takes 4 + 9 = 13 bytes in the file.
std::string name(const std::string& text)
{
    return i32((int32_t)text.size()) + text;
}

// The loop gives every face from CUBE_FACE_FRONT through CUBE_FACE_RIGHT the sides texture, so it
// relies on those faces being one contiguous range. All other fields keep their defaults.
CubeTypeDescription cubeType(const char* top, const char* bottom, const char* sides)
{
    CubeTypeDescription d;
    d.textureNames[CUBE_FACE_TOP] = top;
    d.textureNames[CUBE_FACE_BOTTOM] = bottom;
    for (int face = CUBE_FACE_FRONT; face <= CUBE_FACE_RIGHT; face++)
        d.textureNames[face] = sides;
    return d;
}

// Two types, three pieces, an object.
Clipboard house()
{
    // A 4 x 3 x 2 prefab whose three boxes share no cube and stay inside the size. The floor slab
    // fills y = 0. The other two stand on it at x 0..2 and x 2..4, so none overlap. The object's
    // type 3 is not checked against the two cube types.
    Clipboard c;
    c.size = Int3(4, 3, 2);
    c.types.push_back(cubeType("stone.png", "stone.png", "stone.png"));
    CubeTypeDescription grass = cubeType("grass_top.png", "dirt.png", "grass_side.png");
    // These overrides make the grass option bytes differ from the stone ones, so the test would
    // catch a writer that always wrote the defaults.
    grass.stretchTexture = 0;
    grass.randomTexCoords = 0;
    grass.collidable = false;
    c.types.push_back(grass);
    c.pieces.push_back({CubeBox(Int3(0, 0, 0), Int3(4, 1, 2)), 0});
    c.pieces.push_back({CubeBox(Int3(0, 1, 0), Int3(2, 3, 2)), 1});
    c.pieces.push_back({CubeBox(Int3(2, 1, 0), Int3(4, 2, 1)), 0});
    c.objects.push_back({Float3(1.5f, 1.f, 0.5f), 3});
    return c;
}

// The bytes of house(), section by section, written out by hand.
struct HouseBytes {
    // Six bytes with no terminator. The 4-byte version and the 12-byte size follow, so the header
    // is 22 bytes.
    std::string magic = "PREFAB";
    std::string version = i32(1);
    std::string size = i3(4, 3, 2);
    // Each type is six length-prefixed names (top, bottom, then the four sides) followed by four
    // option bytes. The last literal needs an explicit length of 4, because its embedded zero
    // bytes would otherwise end the C string early.
    std::string types = i32(2) + name("stone.png") + name("stone.png") + name("stone.png") + name("stone.png") +
                        name("stone.png") + name("stone.png") + "\x01\x01\x01\x01" + name("grass_top.png") +
                        name("dirt.png") + name("grass_side.png") + name("grass_side.png") + name("grass_side.png") +
                        name("grass_side.png") + std::string("\x00\x01\x00\x00", 4);
    // Low corner, high corner and cube type index, 28 bytes per piece. A high corner may equal the
    // size: (4, 1, 2) in a 4 x 3 x 2 prefab is accepted.
    std::string piece1 = i3(0, 0, 0) + i3(4, 1, 2) + i32(0);
    std::string piece2 = i3(0, 1, 0) + i3(2, 3, 2) + i32(1);
    std::string piece3 = i3(2, 1, 0) + i3(4, 2, 1) + i32(0);
    // Object count, three floats of offset and an integer type: 4 + 12 + 4 = 20 bytes.
    std::string objects = i32(1) + f32(1.5f) + f32(1.f) + f32(0.5f) + i32(3);

    // The sections are kept separate so the damaged-file cases can splice in a wrong value or cut
    // the file at an exact section boundary.
    std::string header() const { return magic + version + size; }
    std::string pieces() const { return i32(3) + piece1 + piece2 + piece3; }
    std::string all() const { return header() + types + pieces() + objects; }
};

// Cube types are compared through sameCubeType rather than ==. The ASSERT on the type count stops
// the loop before it could index past the shorter vector.
void expectSameClipboard(const Clipboard& actual, const Clipboard& expected)
{
    EXPECT_EQ(actual.size, expected.size);
    ASSERT_EQ(actual.types.size(), expected.types.size());
    for (size_t i = 0; i < expected.types.size(); i++)
        EXPECT_TRUE(sameCubeType(actual.types[i], expected.types[i])) << "type " << i;
    EXPECT_EQ(actual.pieces, expected.pieces);
    EXPECT_EQ(actual.objects, expected.objects);
}

// What a failed read must leave in the clipboard it was given.
Clipboard untouched()
{
    // Every field differs from house(), so a read that fills in even part of the clipboard before
    // failing would show.
    Clipboard c;
    c.size = Int3(1, 1, 1);
    c.types.push_back(cubeType("a.png", "b.png", "c.png"));
    c.pieces.push_back({CubeBox(Int3(0, 0, 0), Int3(1, 1, 1)), 0});
    return c;
}

}  // namespace

TEST(PrefabFile, AClipboardIsWrittenFieldByFieldAndReadsBackTheSame)
{
    // encode is checked against the hand-written bytes with no disk involved. The write and read
    // below then check the same bytes through a real file.
    EXPECT_EQ(PrefabFile::encode(house()), HouseBytes().all());

    TempDir folder;
    // Entering the temporary folder makes the relative "prefabs/..." paths land inside it.
    // prefabs/ does not exist yet, so write must create it.
    folder.enter();
    std::string failure;
    ASSERT_TRUE(PrefabFile::write("prefabs/house.prefab", house(), failure)) << failure;
    EXPECT_EQ(folder.read("prefabs/house.prefab"), HouseBytes().all());
    Clipboard loaded;
    ASSERT_TRUE(PrefabFile::read("prefabs/house.prefab", loaded, failure)) << failure;
    expectSameClipboard(loaded, house());
}

TEST(PrefabFile, DamagedAndForeignFilesAreRefusedWithTheirFaultAndTheClipboardStays)
{
    const std::string file = "prefabs/house.prefab";
    HouseBytes h;
    // Offsets used by the messages below: the header ends at 22, and the type count there is
    // followed by the stone type (26..108) and the grass type (108..213). The piece count sits at
    // 213, the pieces end at 301 and the whole file is 321 bytes.
    const std::string typesEnd = h.header() + h.types;
    // Each case gives a whole file and the text expected after the path. In "truncated in the
    // pieces", 28 + 28 + 27 = 83 bytes remain after a count of 3, which is fewer than 84. That
    // damage is therefore reported against the count itself, before any piece is read. Likewise
    // the length of 100 at byte 46 (22 + 4 + 20 zero bytes) is refused before any text is read.
    const struct {
        const char* fault;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty file", "", " is empty"},
        {"wrong magic", "PREFAX" + h.all().substr(6), " is not a prefab file"},
        {"a world file", "WORLD" + i32(1) + i32(0), " is not a prefab file"},
        {"short magic", "PRE", " is not a prefab file"},
        {"other version", h.magic + i32(2) + h.size + h.types + h.pieces() + h.objects,
         " is a prefab of version 2, this engine reads version 1"},
        {"truncated in the size", h.magic + h.version + i32(4) + i32(3), " is truncated at byte 18, inside the size"},
        {"truncated in a name length",
         h.header() + i32(1) + name("stone.png") + name("stone.png") + std::string("\x09\x00", 2),
         " is truncated at byte 54, inside the texture name length"},
        {"name longer than the file", h.header() + i32(1) + std::string(20, '\0') + i32(100) + "\x01\x01\x01\x01",
         " is damaged at byte 46: the texture name length (100) is larger than the rest of the file"},
        {"truncated in the options", typesEnd.substr(0, typesEnd.size() - 2),
         " is truncated at byte 211, inside the cube type options"},
        {"truncated before the pieces", typesEnd, " is truncated at byte 213, inside the piece count"},
        {"truncated in the pieces", typesEnd + i32(3) + h.piece1 + h.piece2 + h.piece3.substr(0, 27),
         " is damaged at byte 213: the piece count (3) is larger than the rest of the file"},
        {"truncated before the objects", typesEnd + h.pieces(), " is truncated at byte 301, inside the object count"},
        {"truncated in the objects", typesEnd + h.pieces() + h.objects.substr(0, 19),
         " is damaged at byte 301: the object count (1) is larger than the rest of the file"},
        {"bytes after the end", h.all() + "xyz", " has 3 bytes after its last object"},
        {"zero size", h.magic + h.version + i3(4, 0, 2) + h.types + h.pieces() + h.objects,
         " has a size that is not positive (4 x 0 x 2 cubes)"},
        {"oversize", h.magic + h.version + i3(4, 257, 2) + h.types + h.pieces() + h.objects,
         " is larger than 256 x 256 x 256 cubes (4 x 257 x 2)"},
        {"absurd type count", h.header() + i32(0x7fffffff) + h.types.substr(4),
         " is damaged at byte 22: the cube type count (2147483647) is larger than the rest of the file"},
        {"negative name length", h.header() + i32(1) + i32(-5) + std::string(40, '\0'),
         " is damaged at byte 26: the texture name length is negative (-5)"},
        {"absurd piece count", typesEnd + i32(1 << 28) + h.piece1,
         " is damaged at byte 213: the piece count (268435456) is larger than the rest of the file"},
        {"negative piece count", typesEnd + i32(-1) + h.objects,
         " is damaged at byte 213: the piece count is negative (-1)"},
        {"absurd object count", typesEnd + h.pieces() + i32(0x40000000),
         " is damaged at byte 301: the object count (1073741824) is larger than the rest of the file"},
        {"piece outside the size",
         typesEnd + i32(3) + h.piece1 + h.piece2 + i3(2, 1, 0) + i3(4, 4, 1) + i32(0) + h.objects,
         ": piece 3 lies outside the prefab's size"},
        {"piece below the origin",
         typesEnd + i32(3) + i3(-1, 0, 0) + i3(4, 1, 2) + i32(0) + h.piece2 + h.piece3 + h.objects,
         ": piece 1 lies outside the prefab's size"},
        {"piece with no cube", typesEnd + i32(3) + h.piece1 + i3(0, 1, 0) + i3(2, 1, 2) + i32(1) + h.piece3 + h.objects,
         ": piece 2 holds no cube"},
        {"type index out of range",
         typesEnd + i32(3) + h.piece1 + h.piece2 + i3(2, 1, 0) + i3(4, 2, 1) + i32(2) + h.objects,
         ": piece 3 uses cube type 2 of 2"},
        {"negative type index",
         typesEnd + i32(3) + h.piece1 + i3(0, 1, 0) + i3(2, 3, 2) + i32(-1) + h.piece3 + h.objects,
         ": piece 2 uses cube type -1 of 2"},
        {"overlapping pieces", typesEnd + i32(3) + h.piece1 + h.piece2 + i3(1, 2, 1) + i3(3, 3, 2) + i32(0) + h.objects,
         ": pieces 2 and 3 overlap"},
        {"a piece twice", typesEnd + i32(4) + h.piece1 + h.piece2 + h.piece3 + h.piece1 + h.objects,
         ": pieces 1 and 4 overlap"},
        {"object not a number", typesEnd + h.pieces() + i32(1) + f32(1.f) + le32(0x7fc00000) + f32(0.f) + i32(0),
         " is damaged at byte 305: the object offset is not a finite number"},
        {"object outside the size", typesEnd + h.pieces() + i32(1) + f32(4.5f) + f32(1.f) + f32(0.f) + i32(0),
         ": object 1 lies outside the prefab's size"},
        {"object with a negative type", typesEnd + h.pieces() + i32(1) + f32(1.f) + f32(1.f) + f32(0.f) + i32(-2),
         ": object 1 has a negative type (-2)"},
    };
    TempDir folder;
    folder.enter();
    // The same path is overwritten for each case, and each read starts from a fresh untouched()
    // clipboard.
    for (const auto& c : cases) {
        folder.write(file, c.bytes);
        Clipboard out = untouched();
        std::string failure;
        EXPECT_FALSE(PrefabFile::read(file, out, failure)) << c.fault;
        // Every failure message starts with the path it was given, followed by the case's own
        // text.
        EXPECT_EQ(failure, file + c.message) << c.fault;
        expectSameClipboard(out, untouched());
    }
}

TEST(PrefabFile, AMissingFileIsRefusedWithTheReason)
{
    TempDir folder;
    folder.enter();
    Clipboard out = untouched();
    std::string failure;
    // The refusal carries the operating system's own reason text after the path.
    EXPECT_FALSE(PrefabFile::read("prefabs/none.prefab", out, failure));
    EXPECT_EQ(failure, "Cannot open prefabs/none.prefab: No such file or directory");
    expectSameClipboard(out, untouched());
}

// decode takes the bytes and a name that is used only in messages, so no file is needed. A size of
// 256 on every axis is the largest that is accepted. Slabs y to y + 1 touch but share no cube.
TEST(PrefabFile, ManyLargePiecesAreCheckedForOverlapsWithoutComparingEveryPair)
{
    // A full-size prefab cut into 256 slabs loads; two full-size pieces overlap.
    Clipboard slabs;
    slabs.size = Int3(256, 256, 256);
    slabs.types.push_back(cubeType("a.png", "a.png", "a.png"));
    for (int y = 0; y < 256; y++)
        slabs.pieces.push_back({CubeBox(Int3(0, y, 0), Int3(256, y + 1, 256)), 0});
    Clipboard out;
    std::string failure;
    EXPECT_TRUE(PrefabFile::decode(PrefabFile::encode(slabs), "slabs.prefab", out, failure)) << failure;
    EXPECT_EQ(out.pieces.size(), 256u);

    Clipboard twice = slabs;
    // Two identical full-size boxes must be found to overlap. Pieces are numbered from 1 in
    // messages.
    twice.pieces = {{CubeBox(Int3(0, 0, 0), Int3(256, 256, 256)), 0}, {CubeBox(Int3(0, 0, 0), Int3(256, 256, 256)), 0}};
    EXPECT_FALSE(PrefabFile::decode(PrefabFile::encode(twice), "twice.prefab", out, failure));
    EXPECT_EQ(failure, "twice.prefab: pieces 1 and 2 overlap");
}

TEST(PrefabFile, ListGivesTheSortedNamesOfThePrefabFilesOnly)
{
    TempDir folder;
    // Only regular files named "<something>.prefab" count. The folder sub.prefab, the leftover
    // ".tmp-" file, ".hidden.prefab", ".prefab" and "prefab" are all left out. Names come back
    // without the extension and sorted bytewise, so "Arch" precedes "bridge".
    for (const char* file : {"tower.prefab", "bridge.prefab", "Arch.prefab", "notes.txt", "tower.prefab.tmp-a1b2c3",
                             ".hidden.prefab", ".prefab", "prefab", "sub.prefab/inner.prefab"})
        folder.write(std::string("prefabs/") + file, "x");
    EXPECT_EQ(PrefabFile::list(folder.file("prefabs")), (std::vector<std::string>{"Arch", "bridge", "tower"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(PrefabFile::list(folder.file("missing")), std::vector<std::string>());
}

TEST(PrefabFile, ValidNameSaysWhatIsWrongWithAName)
{
    const struct {
        std::string name;
        const char* why;  // "" when the name is valid
    } cases[] = {
        {"house", ""},
        {"big house 2", ""},
        {"h\xc3\xa4us-chen_(1).v2", ""},
        {std::string(248, 'n'), ""},
        {"", "the name is empty"},
        {"a/b", "a name cannot contain '/'"},
        {"/house", "a name cannot contain '/'"},
        {".house", "a name cannot start with '.'"},
        {"..", "a name cannot start with '.'"},
        {"tab\there", "a name cannot contain control characters"},
        {"line\n", "a name cannot contain control characters"},
        {"del\x7f", "a name cannot contain control characters"},
        {std::string(249, 'n'), "the name is longer than 248 bytes"},
    };
    // why starts as "unchanged" to show that validName writes it only when it refuses a name. 248
    // bytes plus the 7 of ".prefab" make 255. Non-ASCII bytes are allowed, while bytes below 32
    // and 127 are refused.
    for (const auto& c : cases) {
        std::string why = "unchanged";
        bool valid = PrefabFile::validName(c.name, why);
        EXPECT_EQ(valid, std::string(c.why).empty()) << c.name;
        EXPECT_EQ(why, valid ? "unchanged" : c.why) << c.name;
    }
}

TEST(PrefabFile, WritingMakesTheFolderAndRefusesAnEmptyClipboard)
{
    TempDir folder;
    folder.enter();
    std::string failure;
    // An empty clipboard is refused before anything touches the disk, so the failed stat below
    // shows that prefabs/ was never created.
    EXPECT_FALSE(PrefabFile::write("prefabs/nothing.prefab", Clipboard(), failure));
    EXPECT_EQ(failure, "Cannot save prefabs/nothing.prefab: the clipboard is empty");
    struct stat info;
    EXPECT_NE(stat("prefabs", &info), 0);

    Clipboard broken = house();
    // Writing runs the same checks as reading. The check's own message, itself starting with the
    // path, is nested after "Cannot save <path>: ".
    broken.pieces[2].type = 5;
    EXPECT_FALSE(PrefabFile::write("prefabs/broken.prefab", broken, failure));
    EXPECT_EQ(failure, "Cannot save prefabs/broken.prefab: prefabs/broken.prefab: piece 3 uses cube type 5 of 2");

    EXPECT_TRUE(PrefabFile::write("prefabs/house.prefab", house(), failure)) << failure;
    EXPECT_EQ(PrefabFile::list("prefabs"), std::vector<std::string>{"house"});
}

TEST(PrefabFile, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    TempDir folder;
    std::string path = folder.write("prefabs/house.prefab", "old prefab");
    std::string prefabs = folder.file("prefabs");
    // The folder of the test is open to the unprivileged writer; only prefabs/ is read-only.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(prefabs.c_str(), 0555), 0);
    // The child reports through its return code: 0 means refused with the expected message, 1
    // means the write wrongly succeeded, and 2 means a different message. find(...) == 0 only
    // requires the message to start with the expected text, so any reason appended after it is
    // allowed.
    int result = runUnprivileged([&] {
        std::string failure;
        if (PrefabFile::write(path, house(), failure))
            return 1;
        std::string expected = "Cannot save " + path + ": cannot create a temporary file in '" + prefabs + "'";
        return failure.find(expected) == 0 ? 0 : 2;
    });
    // Write permission is given back so the TempDir can remove the folder afterwards.
    chmod(prefabs.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folder.read("prefabs/house.prefab"), "old prefab");
}

TEST(PrefabFile, AWriteKilledAtAnyStepLeavesTheOldOrTheNewPrefab)
{
    TempDir folder;
    std::string path = folder.write("prefabs/house.prefab", "old prefab");
    // The second callback gets the step and whether the save was killed there. A killed save may
    // leave the old or the new prefab, but never a mix or a truncated file. A save that ran to the
    // end must leave the new one.
    saveKilledAtEveryStep(
        [&] {
            std::string failure;
            PrefabFile::write(path, house(), failure);
        },
        [&](int step, bool killed) {
            std::string bytes = folder.read("prefabs/house.prefab");
            if (killed)
                EXPECT_TRUE(bytes == "old prefab" || bytes == HouseBytes().all()) << "step " << step;
            else
                EXPECT_EQ(bytes, HouseBytes().all());
        });
}
