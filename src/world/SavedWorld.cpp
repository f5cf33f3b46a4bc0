/*
 * Builds and checks the world section of a save game. write serialises the world and its objects'
 * two script numbers, packs them with zlib and appends a CRC-32. read checks the section in a
 * fixed order: framing, checksum, world name, unpacking, world bytes parsed into a scratch index,
 * object numbers, then cube type records. It stores worldBytes and objectNumbers only once every
 * check has passed. apply later hands those to replaceWorld and writes the numbers back to the
 * objects in the same region order that write used.
 */
#include "world/SavedWorld.h"

#include <zlib.h>

#include <cstring>

#include "core/FatalError.h"
#include "world/CubeTypeDescription.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"
#include "world/WorldContent.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

const char SavedWorld::magic[9] = "CWSAVEWD";

namespace {

// Only the eight characters are written and compared; the ninth byte of magic is the string's
// terminating zero.
const size_t magicSize = 8;
// An unpacked world never takes more than this (the writer refuses larger worlds), and zlib
// never packs better than about 1032 to 1: a larger raw size is a damaged section.
const uint32_t maxRawSize = 1u << 30;
// Example: a packed stream of 1000 bytes may claim at most 1000 * 1100 + 64 = 1,100,064 raw bytes.
const uint64_t maxPackingRatio = 1100;
// The two script numbers of an object.
const size_t objectNumbersSize = 8;

uint32_t checksumOf(const std::string& bytes, size_t length)
{
    // read passes the section's size minus 4, so the stored checksum itself is left out of its own
    // sum.
    return (uint32_t)crc32(0L, (const Bytef*)bytes.data(), (uInt)length);
}

std::string pack(const std::string& raw)
{
    uLongf packedSize = compressBound((uLong)raw.size());
    // compressBound gives the worst-case packed size; the string is then cut to the size compress2
    // reports.
    std::string packed(packedSize, '\0');
    int result = compress2((Bytef*)&packed[0], &packedSize, (const Bytef*)raw.data(), (uLong)raw.size(),
                           Z_BEST_SPEED);
    ASSERT(result == Z_OK, "SavedWorld : the world could not be packed");
    packed.resize(packedSize);
    return packed;
}

// False when the stream is not exactly rawSize bytes of zlib data.
bool unpack(const std::string& packed, uint32_t rawSize, std::string& raw)
{
    raw.assign(rawSize, '\0');
    uLongf got = rawSize;
    // With rawSize 0 no output buffer is handed over, since there is nothing to write.
    int result = uncompress(rawSize > 0 ? (Bytef*)&raw[0] : (Bytef*)nullptr, &got, (const Bytef*)packed.data(),
                            (uLong)packed.size());
    // got must equal rawSize, so a stream that unpacks to fewer bytes than the header claims is
    // refused.
    return result == Z_OK && got == rawSize;
}

std::string describe(const WorldFileReader::Damage& damage)
{
    // Example: offset 12, endOfFile true and what "world name" give "at byte 12: it ends inside
    // the world name".
    return "at byte " + std::to_string(damage.offset) + ": " +
           (damage.endOfFile ? "it ends inside the " + damage.what : damage.what);
}

// The cube type records of a world file's header, as this engine writes them.
std::vector<std::string> typeRecords(WorldFileReader& in)
{
    std::vector<std::string> records;
    // readHeader leaves the reader at the first region, which replaceWorld relies on; each
    // description is rewritten with this engine's writer so records compare byte for byte.
    for (const CubeTypeDescription& description : IndexedWorld::readHeader(in)) {
        WorldFileWriter record;
        description.write(record);
        records.push_back(record.bytes());
    }
    return records;
}

size_t countObjects(WorldIndexator& regions)
{
    size_t count = 0;
    // Sums over every region of the table in RegionWalk order, the same order in which write lists
    // the numbers.
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        count += regions.getRegion(index)->objects.size();
    return count;
}

}  // namespace

std::string SavedWorld::write(IndexedWorld& world, const std::string& worldName)
{
    WorldFileWriter content;
    world.writeWorld(content);
    WorldIndexator& regions = world.worldIndexator;
    // The count goes first so that read can match it against the scratch index's own object count.
    content.writeInt((int32_t)countObjects(regions));
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        for (const CustomObject& object : regions.getRegion(index)->objects) {
            content.writeFloat(object.localVariable1);
            content.writeFloat(object.localVariable2);
        }
    // Checked before the sizes are stored as int32 below, and read refuses raw sizes above the
    // same limit.
    ASSERT(content.bytes().size() <= maxRawSize, "SavedWorld : the world is too large for a save game");
    std::string packed = pack(content.bytes());

    WorldFileWriter out;
    out.writeBytes(std::string(magic, magicSize));
    out.writeInt((int32_t)version);
    out.writeInt((int32_t)worldName.size());
    out.writeBytes(worldName);
    out.writeInt((int32_t)content.bytes().size());
    out.writeInt((int32_t)packed.size());
    out.writeBytes(packed);
    // The CRC covers every byte written so far, from the magic through the packed stream.
    out.writeInt((int32_t)checksumOf(out.bytes(), out.bytes().size()));
    return out.bytes();
}

SavedWorld::Owner SavedWorld::ownerOf(IndexedWorld& world, const std::string& worldName)
{
    // Owner takes the world's current type records and edges, so a section is matched against the
    // world as it now stands.
    return {worldName, WorldContent::typeRecordsOf(world), world.worldIndexator.sizeOneRegion, world.getSizeOneCube()};
}

bool SavedWorld::checkWorldBytes(const std::string& bytes, const std::string& name, float regionEdge, float cubeEdge,
                                 std::string* why, size_t* end, size_t* nbObjects)
{
    // The header's own checks are fatal reports: they are made here first.
    WorldFileReader in(bytes, name);
    in.throwOnDamage();
    // readAtMost and the remaining() guard keep a short input from throwing here, outside the try;
    // the || order means readInt runs only when four bytes are left.
    if (in.readAtMost(5) != "WORLD" || in.remaining() < 4 || in.readInt("version") != 1) {
        *why = "it holds no world file of version 1";
        return false;
    }
    try {
        // A second reader starts again from byte 0 because readHeader reads the header it just
        // checked.
        WorldFileReader header(bytes, name);
        header.throwOnDamage();
        int nbTypes = (int)IndexedWorld::readHeader(header).size();
        CubeTypeList scratchTypes;
        // Regions go into a scratch index, so damaged bytes never touch the running world.
        WorldIndexator scratch(regionEdge, scratchTypes, cubeEdge);
        scratch.read(header, nbTypes);
        // After the regions the reader sits where the object numbers begin.
        if (end != nullptr)
            *end = header.position();
        if (nbObjects != nullptr)
            *nbObjects = countObjects(scratch);
    } catch (const WorldFileReader::Damage& damage) {
        *why = "its world is damaged " + describe(damage);
        return false;
    }
    return true;
}

SavedWorld::Verdict SavedWorld::read(const std::string& section, const Owner& owner, std::string* why)
{
    const std::string& worldName = owner.worldName;
    WorldFileReader in(section, "save game");
    in.throwOnDamage();
    std::string savedName, packed;
    uint32_t rawSize = 0;
    try {
        if (in.readAtMost(magicSize) != std::string(magic, magicSize)) {
            *why = "it has bytes after the global variables that are no saved world";
            return SAVED_WORLD_DAMAGED;
        }
        uint32_t savedVersion = (uint32_t)in.readInt("version");
        if (savedVersion != version) {
            *why = "its world part has version " + std::to_string(savedVersion) + "; this engine reads version " +
                   std::to_string(version);
            return SAVED_WORLD_DAMAGED;
        }
        savedName = in.readBytes((size_t)in.readCount("world name length", 1), "world name");
        rawSize = (uint32_t)in.readInt("unpacked size");
        packed = in.readBytes((size_t)in.readCount("packed size", 1), "packed world");
        uint32_t checksum = (uint32_t)in.readInt("checksum");
        if (in.remaining() != 0) {
            *why = "it has bytes after its world part";
            return SAVED_WORLD_DAMAGED;
        }
        // The checksum is tested before the name, so a damaged section is reported as damaged, not
        // foreign.
        if (checksum != checksumOf(section, section.size() - 4)) {
            *why = "the checksum of its world part does not match its bytes";
            return SAVED_WORLD_DAMAGED;
        }
    } catch (const WorldFileReader::Damage& damage) {
        *why = "its world part is cut " + describe(damage);
        return SAVED_WORLD_DAMAGED;
    }
    // Compared only after every framing check has passed.
    if (savedName != worldName) {
        // Shown up to a zero byte: the log line stays text.
        *why = "it was saved for the world file '" + savedName.substr(0, savedName.find('\0')) + "', not '" +
               worldName + "'";
        return SAVED_WORLD_FOREIGN;
    }
    std::string content;
    // The size limits are checked before unpack allocates rawSize bytes.
    if (rawSize > maxRawSize || rawSize > packed.size() * maxPackingRatio + 64 || !unpack(packed, rawSize, content)) {
        *why = "its world part does not unpack";
        return SAVED_WORLD_DAMAGED;
    }

    size_t end = 0, nbObjects = 0;
    if (!checkWorldBytes(content, "save game", owner.regionEdge, owner.cubeEdge, why, &end, &nbObjects))
        return SAVED_WORLD_DAMAGED;
    WorldFileReader numbers(content.substr(end), "save game");
    numbers.throwOnDamage();
    std::vector<std::pair<float, float>> readNumbers;
    try {
        size_t count = (size_t)numbers.readCount("object count", objectNumbersSize);
        // The remaining bytes must hold exactly eight per object, with nothing after them.
        if (count != nbObjects || numbers.remaining() != count * objectNumbersSize) {
            *why = "its world part does not hold the numbers of its " + std::to_string(nbObjects) + " objects";
            return SAVED_WORLD_DAMAGED;
        }
        for (size_t i = 0; i < count; i++) {
            float first = numbers.readFloat("object script number");
            readNumbers.emplace_back(first, numbers.readFloat("object script number"));
        }
    } catch (const WorldFileReader::Damage& damage) {
        *why = "its object numbers are damaged " + describe(damage);
        return SAVED_WORLD_DAMAGED;
    }

    // The cube type records, as this engine writes them, against the world's.
    WorldFileReader header(content, "save game");
    // Checked last, once the content is known to parse, so only a sound world can be reported as
    // foreign.
    if (typeRecords(header) != owner.typeRecords) {
        *why = "its cube types are not those of the world '" + worldName + "'";
        return SAVED_WORLD_FOREIGN;
    }
    // Only the world file part is kept; the numbers after end are kept separately, and nothing is
    // stored on any earlier return.
    worldBytes = content.substr(0, end);
    objectNumbers.swap(readNumbers);
    return SAVED_WORLD_OK;
}

void SavedWorld::replaceWorld(IndexedWorld& world, const std::string& worldFileBytes, const std::string& name)
{
    WorldFileReader in(worldFileBytes, name);
    std::vector<std::string> records = typeRecords(in);
    // The regions go first: none may use a type that restoring the types takes away.
    world.worldIndexator.reset();
    WorldContent::restoreTypes(world, records);
    // Reads on from where typeRecords left this reader, just past the header.
    world.worldIndexator.read(in);
}

void SavedWorld::apply(IndexedWorld& world) const
{
    replaceWorld(world, worldBytes, "save game");
    WorldIndexator& regions = world.worldIndexator;
    size_t next = 0;
    // Same walk order as write, so the nth pair belongs to the nth object.
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        for (CustomObject& object : regions.getRegion(index)->objects) {
            ASSERT(next < objectNumbers.size(), "SavedWorld : more objects than saved numbers");
            object.localVariable1 = objectNumbers[next].first;
            object.localVariable2 = objectNumbers[next].second;
            next++;
        }
}
