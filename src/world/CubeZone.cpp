// The record, its file form, texture coordinate ranges and the collision questions.
// Face geometry and batch building are in CubeZoneGeometry.cpp.
#include "world/CubeZone.h"

#include <cmath>
#include <string>

#include "core/FatalError.h"
#include "world/CubeTypeList.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

bool CubeZone::displayShadows = true;

CubeZone::CubeZone(const Float3& parSize, const Float3& parPosition, int32_t cubeTypeIndex)
    : id(cubeTypeIndex), position(parPosition), size(parSize)
{
}

bool CubeZone::boxContains(const Float3& p) const
{
    Float3 lo = minCorner(), hi = maxCorner();
    if (lo.x() > p.x() || lo.y() > p.y() || lo.z() > p.z())
        return false;
    if (hi.x() < p.x() || hi.y() < p.y() || hi.z() < p.z())
        return false;
    return true;
}

namespace {

// The usual record (sound numbers, no shadow points) in one step; false, nothing read, for
// any other, which CubeZone::read then takes field by field and reports where it is wrong.
bool readPlain(CubeZone& zone, WorldFileReader& in, int nbCubeTypes)
{
    // position, size, id, reserved and six counts of 0 or -1: 14 int32, nothing after them
    const size_t plainSize = 14 * 4;
    // The reader only peeks here: when the bytes are not there or the record is not plain, it
    // still stands at the record's start for the field-by-field path in read.
    const unsigned char* p = in.peek(plainSize);
    if (p == nullptr)
        return false;
    int32_t v[14];
    for (int i = 0; i < 14; i++)
        v[i] = WorldFileReader::intFrom(p + 4 * i);
    // v[6] is the cube type index, checked against the list size; v[0] to v[5] are the float bits
    // of position and size, each of which must be finite.
    bool plain = v[6] >= 0 && v[6] < nbCubeTypes;
    for (int i = 0; i < 6; i++)
        plain = plain && WorldFileReader::finite(v[i]);
    // Only counts of 0 or -1 are plain. Any other count means points follow, which this fixed-size
    // read cannot take.
    for (int k = 0; k < nbShadowFaces; k++)
        plain = plain && (v[8 + k] == 0 || v[8 + k] == -1);
    if (!plain)
        return false;
    auto real = [&v](int i) { return WorldFileReader::asFloat(v[i]); };
    zone.position = Float3(real(0), real(1), real(2));
    zone.size = Float3(real(3), real(4), real(5));
    zone.id = v[6];
    zone.reserved = v[7];
    zone.shadowTriangles.clear();
    for (int k = 0; k < nbShadowFaces; k++)
        zone.faceInShadow[k] = v[8 + k] == -1;
    in.skip(plainSize, "aggregate record");
    return true;
}

}  // namespace

void CubeZone::read(WorldFileReader& in, int nbCubeTypes)
{
    if (readPlain(*this, in, nbCubeTypes))
        return;
    // Starts again from the record's first byte, since readPlain consumed nothing when it returned
    // false.
    position = in.readFiniteFloat3("aggregate position");
    size = in.readFiniteFloat3("aggregate size");
    id = in.readInt("aggregate cube type");
    if (id < 0 || id >= nbCubeTypes)
        in.fail("an aggregate uses cube type " + std::to_string(id) + " but the file has " +
                std::to_string(nbCubeTypes) + " cube types");
    reserved = in.readInt("aggregate record");
    shadowTriangles.clear();
    for (int k = 0; k < nbShadowFaces; k++) {
        int32_t n = in.readInt("shadow triangle count");
        faceInShadow[k] = n == -1;
        if (n == 0 || n == -1)  // the usual faces: nothing follows
            continue;
        if (n < 0)
            in.fail("a shadow triangle count is negative (" + std::to_string(n) + ")");
        // Each point is three float32, 12 bytes. The product is taken in 64 bits so that a count
        // near 2^31 cannot overflow before the comparison.
        if ((uint64_t)n * 12 > in.remaining())
            in.fail("a shadow triangle count (" + std::to_string(n) + ") is larger than the rest of the file");
        if (n % 3 != 0)
            in.fail("a shadow triangle list holds " + std::to_string(n) + " points, not a multiple of 3");
        std::vector<Float3>& points = shadowTriangles[k];
        points.reserve((size_t)n);
        for (int32_t i = 0; i < n; i++)
            points.push_back(in.readFloat3("shadow triangles"));
    }
}

void CubeZone::write(WorldFileWriter& out) const
{
    out.writeFloat3(position);
    out.writeFloat3(size);
    out.writeInt(id);
    out.writeInt(reserved);
    for (int k = 0; k < nbShadowFaces; k++) {
        // A face in shadow is written as -1 with no points, whatever shadowTriangles holds for it;
        // read turns that -1 back into faceInShadow.
        if (faceInShadow[k]) {
            out.writeInt(-1);
            continue;
        }
        out.writeInt((int32_t)shadowTriangles[k].size());
        for (const Float3& p : shadowTriangles[k])
            out.writeFloat3(p);
    }
}

void CubeZone::textureRange(const Float3& boxMin, const Float3& boxSize, float sizeOneCube,
                            const CubeTypeDescription& options, Float3& start, Float3& end)
{
    start = Float3(0.f, 0.f, 0.f);
    // Example with sizeOneCube 1, box size x 4 and box min x 10: end x is 4 (one texture repeat
    // per cube) unless stretchTexture is 0, which maps the face once onto 0..1. With
    // divideTexCoordsBy8 at 0, end becomes 0.5, v = 10 / 8 = 1.25 gives a start of 0.25, and the
    // range is 0.25..0.75.
    end = boxSize / sizeOneCube;
    if (options.stretchTexture == 0)
        end = Float3(1.f, 1.f, 1.f);
    if (options.divideTexCoordsBy8 == 0) {
        end = end * 0.125f;
        float grid = 8.f * sizeOneCube;
        for (int a = 0; a < 3; a++) {
            float v = boxMin[a] / grid;
            // trunc keeps the sign, so a negative min such as -10 gives v = -1.25 and a start of
            // -0.25.
            start[a] = v - std::trunc(v);
        }
        end = end + start;
    }
}

void CubeZone::hiddenFaceTestPoints(int face, const CubeZoneFace& geometry, Float3 out[4]) const
{
    static const Float3 outward[nbCubeFaces] = {Float3(0.f, 0.5f, 0.f),  Float3(0.f, -0.5f, 0.f),
                                                Float3(0.f, 0.f, 0.5f),  Float3(0.f, 0.f, -0.5f),
                                                Float3(-0.5f, 0.f, 0.f), Float3(0.5f, 0.f, 0.f)};
    for (int i = 0; i < 4; i++)
        out[i] = position + (geometry.corners[i] + outward[face] - position) * 0.9999f;
}

bool CubeZone::containsPoint(const Float3& p, CubeTypeList& types) const
{
    ASSERT(id >= 0, "CubeZone::containsPoint : negative cube type index");
    // getCubeType marks the type used, so a collision test also keeps its textures loaded through
    // the next freeUnusedCubeTypeTextures.
    if (!types.getCubeType(id)->collidable)
        return false;
    return boxContains(p);
}

bool CubeZone::segmentHit(const Float3& a, const Float3& b, Float3& hit, CubeTypeList& types) const
{
    if (!types.getCubeType(id)->collidable)
        return false;
    Float3 d = b - a;
    d.normalize();
    if (!(b.x() > a.x()))
        return false;
    Float3 lo = minCorner(), hi = maxCorner();
    Float3 p = a;
    // Example: for a = (0,0,0), b = (10,0,0) and a box spanning x 3.5..5.5 around y and z of 0, d
    // is (1,0,0). p visits x 1, 2 and 3, then stops at 4, the first point inside, which becomes
    // hit.
    while (!boxContains(p)) {
        // The walk only moves on along d: once it has left the box's slab on an axis in
        // the direction it goes, it can never enter the box again.
        for (int axis = 0; axis < 3; axis++) {
            if (d[axis] >= 0.f && p[axis] > hi[axis])
                return false;
            if (d[axis] <= 0.f && p[axis] < lo[axis])
                return false;
        }
        Float3 next = p + d;
        if (next == p)
            return false;  // too far out for a step to change the point
        p = next;
    }
    hit = p;
    return true;
}
