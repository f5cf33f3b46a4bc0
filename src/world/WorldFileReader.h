// WorldFileReader: the bounded, checked reading of a world file's bytes.
//
// A world file is never trusted. Every field is read through this class, which knows how
// many bytes remain: a count or a length that is negative or larger than what is left, and
// a body that ends early, stop the program with a fatal report that names the file, the
// byte offset and what is wrong. Integers are 32-bit two's complement and reals 32-bit
// IEEE 754, both little-endian.
//
// Files the user picks while the game runs (prefabs) must not end the program: such a
// reader is told to throwOnDamage(), and then throws a Damage for its caller to report.
//
// Depends on: core/FatalError, core/BasicVector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/BasicVector.h"

class WorldFileReader {
public:
    // What a reader told to throwOnDamage() throws instead of the fatal report.
    struct Damage {
        size_t offset;     // where the damaged field starts
        bool endOfFile;    // the file ends inside the field
        std::string what;  // the field ("piece count") when endOfFile, else the fault
    };

    // Reads the whole file; a file that cannot be opened is the fatal report "fd != NULL".
    static WorldFileReader openFile(const std::string& fileName);
    // Reads bytes already in memory; fileName is only used in reports.
    WorldFileReader(std::string bytes, std::string fileName);

    const std::string& fileName() const { return name; }
    size_t remaining() const { return data.size() - offset; }
    size_t position() const { return offset; }

    // Each "what" names the field in the report ("aggregate count"). The fixed-size fields
    // are read inline: a world file holds hundreds of thousands of them, and the load runs
    // at the speed of these few lines.
    int32_t readInt(const char* what)
    {
        if (remaining() < 4)
            damaged(what, true);
        int32_t value = intAt(offset);
        offset += 4;
        return value;
    }
    float readFloat(const char* what) { return asFloat(readInt(what)); }
    uint8_t readByte(const char* what);
    Int3 readInt3(const char* what);
    Float3 readFloat3(const char* what)
    {
        if (remaining() < 12)
            return readFloat3Slowly(what);
        Float3 v(asFloat(intAt(offset)), asFloat(intAt(offset + 4)), asFloat(intAt(offset + 8)));
        offset += 12;
        return v;
    }
    // A float that must be finite (positions and sizes).
    Float3 readFiniteFloat3(const char* what)
    {
        if (remaining() < 12)
            return readFloat3Slowly(what);  // ends in the report where the file ends
        int32_t x = intAt(offset), y = intAt(offset + 4), z = intAt(offset + 8);
        if (!finite(x) || !finite(y) || !finite(z))
            notFinite(what);
        offset += 12;
        return Float3(asFloat(x), asFloat(y), asFloat(z));
    }
    // The next count bytes without reading them, or null when fewer remain (a record read in
    // one step; the caller reads it field by field when it is not the usual kind).
    const unsigned char* peek(size_t count) const
    {
        return remaining() < count ? nullptr : (const unsigned char*)data.data() + offset;
    }
    // The little-endian int32 at p, the float32 of those bits, and whether it is finite.
    static int32_t intFrom(const unsigned char* p)
    {
        uint32_t bits = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
        int32_t value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    static float asFloat(int32_t bits)
    {
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // Not an infinity or a NaN: the exponent bits are not all ones.
    static bool finite(int32_t bits) { return ((uint32_t)bits & 0x7f800000u) != 0x7f800000u; }
    std::string readBytes(size_t count, const char* what);
    // A count of records that each take at least recordSize bytes: never negative, and never
    // more records than the rest of the file could hold.
    int32_t readCount(const char* what, size_t recordSize);
    // Skips bytes that this engine does not read (the extra lengths of region records).
    void skip(size_t count, const char* what)
    {
        if (remaining() < count)
            damaged(what, true);
        offset += count;
    }

    // Up to count bytes, fewer when the file ends (used for the magic, whose report is its own).
    std::string readAtMost(size_t count);

    // The fatal report for a damaged file: "World file 'NAME' is damaged at byte N: WHAT".
    [[noreturn]] void fail(const std::string& what) const;
    // From now on damage throws a Damage instead of ending the program.
    void throwOnDamage() { throwing = true; }

private:
    void need(size_t count, const char* what);
    [[noreturn]] void damaged(const std::string& what, bool endOfFile) const;
    int32_t intAt(size_t at) const { return intFrom((const unsigned char*)data.data() + at); }
    // Near the end of the file, field by field, so a short body is reported where it ends.
    Float3 readFloat3Slowly(const char* what);
    [[noreturn]] void notFinite(const char* what) const;

    std::string data;
    std::string name;
    size_t offset = 0;
    bool throwing = false;
};
