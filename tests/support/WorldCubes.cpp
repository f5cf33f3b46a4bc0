/*
 * Parses saved world bytes on its own and turns each block into the unit cubes it covers. Bytes is
 * a cursor whose failed flag sticks: a read past the end returns 0 and sets it, and every loop in
 * read stops once it is set, so a truncated file ends with an error naming the cursor position.
 * Cubes go into a map keyed by their lowest corner. box builds a map of the same form, so a test
 * can compare the two directly.
 */
#include "WorldCubes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Bytes {
    const std::string& data;
    size_t at = 0;
    bool failed = false;

    int32_t int32()
    {
        // A short read leaves the cursor where it was and yields 0, so the count-driven loops stop
        // at their next check.
        if (at + 4 > data.size()) {
            failed = true;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v |= (uint32_t)(unsigned char)data[at + i] << (8 * i);
        at += 4;
        return (int32_t)v;
    }
    float float32()
    {
        int32_t v = int32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    void skip(size_t n)
    {
        // The cursor moves on even past the end, so the error reports how far the skipped lengths
        // reached.
        if (at + n > data.size())
            failed = true;
        at += n;
    }
};

}  // namespace

WorldCubes WorldCubes::read(const std::string& data, float cubeEdge, float regionEdge)
{
    WorldCubes world;
    Bytes in{data};
    // This is checked before any read, and a file shorter than 5 bytes also fails the comparison.
    if (data.compare(0, 5, "WORLD") != 0) {
        world.error = "no WORLD magic";
        return world;
    }
    in.skip(5);
    in.int32();  // version
    int nbTypes = in.int32();
    for (int t = 0; t < nbTypes && !in.failed; t++) {
        // A cube type record is six length-prefixed face strings followed by 4 more bytes, all
        // skipped.
        for (int face = 0; face < 6; face++)
            in.skip((size_t)in.int32());
        in.skip(4);
    }
    int tableMin[3], tableSize[3];
    for (int& v : tableMin)
        v = in.int32();
    for (int& v : tableSize)
        v = in.int32();
    for (int x = 0; x < tableSize[0] && !in.failed; x++)
        for (int y = 0; y < tableSize[1] && !in.failed; y++)
            for (int z = 0; z < tableSize[2] && !in.failed; z++) {
                int region[3] = {tableMin[0] + x, tableMin[1] + y, tableMin[2] + z};
                int nbZones = in.int32();
                // A length-prefixed part before the blocks is skipped unread.
                in.skip((size_t)in.int32());
                for (int i = 0; i < nbZones && !in.failed; i++) {
                    float centre[3], size[3];
                    for (float& v : centre)
                        v = in.float32();
                    for (float& v : size)
                        v = in.float32();
                    // The block's cube type, followed by an int that this reader ignores.
                    int type = in.int32();
                    in.int32();
                    // Each face has a count of 12-byte entries; a count of zero or less skips
                    // nothing.
                    for (int face = 0; face < 6; face++) {
                        int n = in.int32();
                        if (n > 0)
                            in.skip((size_t)n * 12);
                    }
                    world.nbBlocks++;
                    int low[3], high[3];
                    for (int a = 0; a < 3; a++) {
                        // Bounds are rounded to whole cubes: centre 5 and size 10 with cube edge 1
                        // give low 0 and high 10, the half-open range [0, 10).
                        low[a] = (int)std::lround((centre[a] - size[a] / 2) / cubeEdge);
                        high[a] = (int)std::lround((centre[a] + size[a] / 2) / cubeEdge);
                        float lowWorld = centre[a] - size[a] / 2;
                        // The low corner must lie in [region × regionEdge, (region + 1) ×
                        // regionEdge), with 0.01 of slack below. Each failing axis adds one, so a
                        // single block can count up to three times.
                        if (lowWorld < region[a] * regionEdge - 0.01f || lowWorld >= (region[a] + 1) * regionEdge)
                            world.nbMisplaced++;
                    }
                    for (int cx = low[0]; cx < high[0]; cx++)
                        for (int cy = low[1]; cy < high[1]; cy++)
                            for (int cz = low[2]; cz < high[2]; cz++)
                                if (!world.cubes.emplace(Cube{cx, cy, cz}, type).second)
                                    world.nbOverlaps++;
                }
                int nbObjects = in.int32();
                in.skip((size_t)in.int32());
                // Each object takes 16 bytes, after another skipped length-prefixed part.
                in.skip((size_t)nbObjects * 16);
                world.nbObjects += nbObjects;
            }
    if (in.failed)
        world.error = "truncated at byte " + std::to_string(in.at);
    return world;
}

// The box is half-open on every axis, so it is empty when any high is not above its low.
std::map<WorldCubes::Cube, int> WorldCubes::box(const Cube& low, const Cube& high, int type)
{
    std::map<Cube, int> cubes;
    for (int x = low[0]; x < high[0]; x++)
        for (int y = low[1]; y < high[1]; y++)
            for (int z = low[2]; z < high[2]; z++)
                cubes[Cube{x, y, z}] = type;
    return cubes;
}
