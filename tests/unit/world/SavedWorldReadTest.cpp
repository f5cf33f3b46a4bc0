// The world part of a save game read without a window: a sound part is accepted, and every
// damaged or hostile one (cut anywhere, any byte changed, lying sizes behind a right
// checksum, hostile world content) is refused with its reason, never read past its end.
// Meant for the sanitizer build too.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "TestBytes.h"
#include "world/SavedWorld.h"

namespace {

// A world file with no cube type and the initial table of empty regions, plus its object
// numbers (none).
std::string emptyWorld()
{
    // Magic, version 1 and a cube type count of 0, then the table minimum (-1, -1, -1) and size
    // (2, 2, 2) as six little-endian 32-bit words.
    std::string bytes = "WORLD" + le32(1) + le32(0);
    for (int v : {-1, -1, -1, 2, 2, 2})
        bytes += le32((uint32_t)v);
    // The 2 x 2 x 2 table has 8 regions, each four zero 32-bit words (16 bytes) of counts and
    // extra lengths.
    return bytes + std::string(8 * 16, '\0');
}

// The world part as the engine lays it out, built here with zlib: header, packed content
// with the declared unpacked size, CRC-32 of it all.
std::string part(const std::string& content, uint32_t declaredSize, const std::string& name = "world.dat",
                 uint32_t version = 1)
{
    // compressBound gives the largest packed length zlib can produce, so the buffer is big enough;
    // compress then rewrites packedSize to the real length and the resize trims the rest.
    uLongf packedSize = compressBound((uLong)content.size());
    std::string packed(packedSize, '\0');
    compress((Bytef*)&packed[0], &packedSize, (const Bytef*)content.data(), (uLong)content.size());
    packed.resize(packedSize);
    // Layout: the magic "CWSAVEWD", version, name length, name bytes, declared unpacked size,
    // packed size, packed bytes; the declared size and the name are parameters so hostile values
    // can be built.
    std::string bytes = std::string("CWSAVEWD") + le32(version) + le32((uint32_t)name.size()) + name +
                        le32(declaredSize) + le32((uint32_t)packed.size()) + packed;
    // The CRC-32 covers every byte before it, so a part with lying fields still carries a right
    // checksum; only the field checks can refuse it.
    return bytes + le32((uint32_t)crc32(0L, (const Bytef*)bytes.data(), (uInt)bytes.size()));
}

std::string part(const std::string& content)
{
    // The declared unpacked size is the true content length, as in a sound part.
    return part(content, (uint32_t)content.size());
}

// Every read is judged against this owner, whose world file is named "world.dat".
const SavedWorld::Owner owner = {"world.dat", {}, 80.f, 10.f};

SavedWorld::Verdict readPart(const std::string& bytes, std::string* why)
{
    // A fresh SavedWorld per read, so no state from one case reaches the next.
    SavedWorld saved;
    return saved.read(bytes, owner, why);
}

}  // namespace

TEST(SavedWorldRead, ASoundPartIsAccepted)
{
    std::string why;
    // The empty world followed by a zero object count is the smallest content that reads as sound.
    EXPECT_EQ(readPart(part(emptyWorld() + le32(0)), &why), SavedWorld::SAVED_WORLD_OK) << why;
}

TEST(SavedWorldRead, APartCutAnywhereOrWithAnyByteChangedIsRefused)
{
    const std::string sound = part(emptyWorld() + le32(0));
    // Every proper prefix, from the empty string up to one byte short, must be refused as damaged
    // and come with a non-empty reason.
    for (size_t length = 0; length < sound.size(); length++) {
        std::string why;
        EXPECT_EQ(readPart(sound.substr(0, length), &why), SavedWorld::SAVED_WORLD_DAMAGED) << "cut at " << length;
        EXPECT_FALSE(why.empty());
    }
    // A changed byte anywhere fails the header's reading or the checksum.
    for (size_t at = 0; at < sound.size(); at++) {
        // Flipping the low bit of each byte in turn; only "not OK" is required, since a change in
        // the name can give FOREIGN rather than DAMAGED.
        std::string changed = sound;
        changed[at] ^= 0x01;
        std::string why;
        EXPECT_NE(readPart(changed, &why), SavedWorld::SAVED_WORLD_OK) << "byte " << at;
    }
}

TEST(SavedWorldRead, HostilePartsBehindARightChecksumAreRefusedWithTheirReason)
{
    const std::string world = emptyWorld();
    // Only magic and version: each case appends its own cube type count and whatever follows.
    const std::string typeCount = "WORLD" + le32(1);
    const struct {
        const char* name;
        std::string bytes;
        SavedWorld::Verdict verdict;
        const char* why;
    } cases[] = {
        {"another engine's bytes", "something else", SavedWorld::SAVED_WORLD_DAMAGED,
         "it has bytes after the global variables that are no saved world"},
        {"version 7", part(world + le32(0), (uint32_t)(world.size() + 4), "world.dat", 7),
         SavedWorld::SAVED_WORLD_DAMAGED, "its world part has version 7; this engine reads version 1"},
        {"bytes after the checksum", part(world + le32(0)) + "x", SavedWorld::SAVED_WORLD_DAMAGED,
         "it has bytes after its world part"},
        {"unpacked size of 4 GB", part(world + le32(0), 0xffffffffu), SavedWorld::SAVED_WORLD_DAMAGED,
         "its world part does not unpack"},
        {"unpacked size too small", part(world + le32(0), 10), SavedWorld::SAVED_WORLD_DAMAGED,
         "its world part does not unpack"},
        {"unpacked size too large", part(world + le32(0), (uint32_t)(world.size() + 5)),
         SavedWorld::SAVED_WORLD_DAMAGED, "its world part does not unpack"},
        {"empty content", part(""), SavedWorld::SAVED_WORLD_DAMAGED, "it holds no world file of version 1"},
        {"a negative cube type count", part(typeCount + le32((uint32_t)-3)), SavedWorld::SAVED_WORLD_DAMAGED,
         "its world is damaged at byte 9: the cube type count is negative (-3)"},
        {"a cube type count of 2^31 - 1", part(typeCount + le32(0x7fffffff)), SavedWorld::SAVED_WORLD_DAMAGED,
         "its world is damaged at byte 9: the cube type count (2147483647) is larger than the rest of the file"},
        {"a table of 2^31 regions", part(typeCount + le32(0) + le32((uint32_t)-1) + le32((uint32_t)-1) +
                                         le32((uint32_t)-1) + le32(2048) + le32(2048) + le32(512)),
         SavedWorld::SAVED_WORLD_DAMAGED, "its world is damaged at byte "},
        {"no object numbers", part(world), SavedWorld::SAVED_WORLD_DAMAGED,
         "its object numbers are damaged at byte 0: it ends inside the object count"},
        {"numbers of objects it does not have", part(world + le32(1) + std::string(8, '\0')),
         SavedWorld::SAVED_WORLD_DAMAGED, "its world part does not hold the numbers of its 0 objects"},
        {"a negative object count", part(world + le32((uint32_t)-1)), SavedWorld::SAVED_WORLD_DAMAGED,
         "its object numbers are damaged at byte 0: the object count is negative (-1)"},
        {"another world's name", part(world + le32(0), (uint32_t)(world.size() + 4), "island.dat"),
         SavedWorld::SAVED_WORLD_FOREIGN, "it was saved for the world file 'island.dat', not 'world.dat'"},
        {"a name with a zero byte", part(world + le32(0), (uint32_t)(world.size() + 4), std::string("world.dat\0x", 11)),
         SavedWorld::SAVED_WORLD_FOREIGN, "it was saved for the world file 'world.dat"},
    };
    // Each expected reason is checked as a prefix of the reported one, so a case can leave the end
    // open, as "byte " does for the offset and the zero-byte name does for the closing quote.
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(readPart(c.bytes, &why), c.verdict) << c.name;
        EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << c.name;
    }
}

TEST(SavedWorldRead, ACubeTypeListOtherThanTheOwnersIsForeign)
{
    // One cube type, six empty texture names, options 1 1 1 1.
    std::string oneType = "WORLD" + le32(1) + le32(1);
    // Six texture name lengths of 0, one per face, for the single cube type.
    for (int face = 0; face < 6; face++)
        oneType += le32(0);
    // Four option bytes, each 1.
    oneType += std::string("\x01\x01\x01\x01", 4);
    for (int v : {-1, -1, -1, 2, 2, 2})
        oneType += le32((uint32_t)v);
    // The eight empty regions of the initial table, then an object count of 0.
    oneType += std::string(8 * 16, '\0') + le32(0);
    std::string why;
    // The content reads without damage, yet its one cube type does not match the owner, so the
    // verdict is FOREIGN.
    EXPECT_EQ(readPart(part(oneType), &why), SavedWorld::SAVED_WORLD_FOREIGN);
    EXPECT_EQ(why, "its cube types are not those of the world 'world.dat'");
}
