/*
 * Reads a world file's bytes in order from an offset that moves forward, except when a count is
 * rejected. Each read first checks that enough bytes remain. A shortfall or a bad value goes to
 * damaged, which throws a Damage carrying the offset when throwing is set and otherwise stops the
 * program with the file name and offset.
 */
#include "world/WorldFileReader.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/FatalError.h"
#include "core/GameFiles.h"

WorldFileReader WorldFileReader::openFile(const std::string& fileName)
{
    // Through the file layer: the player's saved world first, then the game's own.
    std::string bytes, reason;
    const char* fd = GameFiles::state().exists(fileName) ? fileName.c_str() : NULL;
    ASSERT(fd != NULL, ("Cannot open the world file '" + fileName + "' for reading").c_str());
    if (!GameFiles::state().readFile(fileName, bytes, &reason))
        FATAL(("Cannot read the world file '" + fileName + "': " + reason).c_str());
    return WorldFileReader(std::move(bytes), fileName);
}

WorldFileReader::WorldFileReader(std::string bytes, std::string fileName)
    : data(std::move(bytes)), name(std::move(fileName))
{
}

void WorldFileReader::fail(const std::string& what) const
{
    damaged(what, false);
}

void WorldFileReader::damaged(const std::string& what, bool endOfFile) const
{
    if (throwing)
        throw Damage{offset, endOfFile, what};
    // Example message: "World file 'w' is damaged at byte 12: the file ends inside the object
    // number".
    std::string text = "World file '" + name + "' is damaged at byte " + std::to_string(offset) + ": " +
                       (endOfFile ? "the file ends inside the " + what : what);
    FATAL(text.c_str());
}

void WorldFileReader::need(size_t count, const char* what)
{
    if (count > remaining())
        damaged(what, true);
}

uint8_t WorldFileReader::readByte(const char* what)
{
    need(1, what);
    return (uint8_t)data[offset++];
}

Int3 WorldFileReader::readInt3(const char* what)
{
    // Separate statements fix the read order as x, y, z, whereas reads written directly as
    // constructor arguments could run in any order.
    int32_t x = readInt(what);
    int32_t y = readInt(what);
    int32_t z = readInt(what);
    return Int3(x, y, z);
}

Float3 WorldFileReader::readFloat3Slowly(const char* what)
{
    float x = readFloat(what);
    float y = readFloat(what);
    float z = readFloat(what);
    return Float3(x, y, z);
}

void WorldFileReader::notFinite(const char* what) const
{
    damaged(std::string("the ") + what + " is not a finite number", false);
}

std::string WorldFileReader::readBytes(size_t count, const char* what)
{
    need(count, what);
    std::string bytes = data.substr(offset, count);
    offset += count;
    return bytes;
}

int32_t WorldFileReader::readCount(const char* what, size_t recordSize)
{
    int32_t count = readInt(what);
    if (count < 0) {
        // Rewinding makes the report give the offset where the count itself starts.
        offset -= 4;
        fail(std::string("the ") + what + " is negative (" + std::to_string(count) + ")");
    }
    // The product is taken in 64 bits so that a large count cannot overflow it. For example, 1000
    // records of 12 bytes need 12000 bytes left.
    if ((uint64_t)count * recordSize > remaining()) {
        offset -= 4;
        fail(std::string("the ") + what + " (" + std::to_string(count) + ") is larger than the rest of the file");
    }
    return count;
}

std::string WorldFileReader::readAtMost(size_t count)
{
    // Never fails: past the end it returns whatever is left, possibly nothing.
    size_t taken = count < remaining() ? count : remaining();
    std::string bytes = data.substr(offset, taken);
    offset += taken;
    return bytes;
}
