// Faces cut to their visible parts: the rectangle arithmetic alone, then the faces of an
// aggregate among neighbour layouts (solid or not, in the region or across its border).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/CubeTypeDescription.h"
#include "world/CubeZone.h"
#include "world/CubeZoneIndex.h"
#include "world/FaceCut.h"

namespace {

// Arguments are the low corner, then the high corner.
FaceRect rect(float x0, float y0, float x1, float y1)
{
    return FaceRect{Float2(x0, y0), Float2(x1, y1)};
}

// Gives 0 for an empty list.
float totalArea(const std::vector<FaceRect>& parts)
{
    float sum = 0.f;
    for (const FaceRect& part : parts)
        sum += part.area();
    return sum;
}

// The ASSERT on the count returns only from this helper, before either vector can be indexed past
// its end. Parts must match in order, not merely as a set.
void expectRects(const std::vector<FaceRect>& got, const std::vector<FaceRect>& expected, const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].low, expected[i].low) << name << " part " << i;
        EXPECT_EQ(got[i].high, expected[i].high) << name << " part " << i;
    }
}

// One cut: the covers taken away from the face, the visible rectangles expected in that order, and
// their total area.
struct CutCase {
    const char* name;
    std::vector<FaceRect> covers;
    std::vector<FaceRect> expected;
    float area;
};

}  // namespace

TEST(FaceCut, RectanglesLeftOfAFourByFourFace)
{
    const FaceRect face = rect(0.f, 0.f, 4.f, 4.f);
    const CutCase cases[] = {
        {"no cover", {}, {rect(0.f, 0.f, 4.f, 4.f)}, 16.f},
        {"half covered", {rect(0.f, 0.f, 2.f, 4.f)}, {rect(2.f, 0.f, 4.f, 4.f)}, 8.f},
        {"two halves cover it all", {rect(0.f, 0.f, 2.f, 4.f), rect(2.f, 0.f, 4.f, 4.f)}, {}, 0.f},
        {"a larger cover hides it", {rect(-1.f, -1.f, 9.f, 9.f)}, {}, 0.f},
        {"L-shaped rest", {rect(0.f, 0.f, 3.f, 3.f)}, {rect(3.f, 0.f, 4.f, 3.f), rect(0.f, 3.f, 4.f, 4.f)}, 7.f},
        {"hole in the middle",
         {rect(1.f, 1.f, 3.f, 3.f)},
         {rect(0.f, 0.f, 4.f, 1.f), rect(0.f, 1.f, 1.f, 3.f), rect(3.f, 1.f, 4.f, 3.f), rect(0.f, 3.f, 4.f, 4.f)},
         12.f},
        // Staggered covers at two corners: three rectangles by rows, two by columns, and
        // the fewer win.
        {"columns beat rows",
         {rect(0.f, 0.f, 2.f, 1.f), rect(2.f, 3.f, 4.f, 4.f)},
         {rect(0.f, 1.f, 2.f, 4.f), rect(2.f, 0.f, 4.f, 3.f)},
         12.f},
        {"a cover that only touches an edge", {rect(4.f, 0.f, 6.f, 4.f)}, {rect(0.f, 0.f, 4.f, 4.f)}, 16.f},
        {"an overlap within the tolerance", {rect(3.9999f, 0.f, 6.f, 4.f)}, {rect(0.f, 0.f, 4.f, 4.f)}, 16.f},
        {"edges off by float noise snap to the face",
         {rect(-0.00001f, 0.00001f, 2.f, 3.99999f)},
         {rect(2.f, 0.f, 4.f, 4.f)},
         8.f},
    };
    for (const CutCase& c : cases) {
        // The tolerance 0.001 makes a cover that overlaps by 0.0001 count as only touching, and it
        // snaps cover edges within that distance onto the face edges.
        std::vector<FaceRect> parts = FaceCut::visibleParts(face, c.covers, 0.001f);
        expectRects(parts, c.expected, c.name);
        EXPECT_FLOAT_EQ(totalArea(parts), c.area) << c.name;
    }
}

namespace {

// A neighbour of the aggregate whose face is cut: its box, whether its type is collidable,
// and whether it lies in the neighbouring region (the border list) rather than the same one.
struct Neighbour {
    // Opposite corners of the neighbour's box.
    Float3 low, high;
    bool collidable;
    bool acrossBorder;
};

struct LayoutCase {
    const char* name;
    Float3 selfSize;  // the aggregate's minimum corner is the origin
    std::vector<Neighbour> neighbours;
    // Visible parts of the +X face, as (y, z) rectangles: the cut's, each reaching an eighth
    // of a cube under the covers it borders.
    std::vector<FaceRect> expected;
    float area;
};

// The CubeZone constructor takes the size and the centre. Every box gets type 0, and collidability
// is passed to the index separately.
CubeZone boxZone(const Float3& low, const Float3& high)
{
    return CubeZone(high - low, (low + high) / 2.f, 0);
}

}  // namespace

TEST(CubeZoneFaceCut, RightFaceAmongNeighbourLayouts)
{
    // The column's +X face lies at x = 1, spanning y from 0 to 4 and z from 0 to 1: rectangle (0,
    // 0)-(4, 1), area 4. A cover up to y = 2 leaves y from 1.875 to 4 visible, an area of 2.125.
    const Float3 column(1.f, 4.f, 1.f);
    const LayoutCase cases[] = {
        {"no neighbour", column, {}, {rect(0.f, 0.f, 4.f, 1.f)}, 4.f},
        {"a lower column covers half",
         column,
         {{Float3(1.f, 0.f, 0.f), Float3(2.f, 2.f, 1.f), true, false}},
         {rect(1.875f, 0.f, 4.f, 1.f)},
         2.125f},
        {"two blocks cover it all",
         column,
         {{Float3(1.f, 0.f, 0.f), Float3(2.f, 2.f, 1.f), true, false},
          {Float3(1.f, 2.f, 0.f), Float3(3.f, 4.f, 1.f), true, false}},
         {},
         0.f},
        {"glass does not cut",
         column,
         {{Float3(1.f, 0.f, 0.f), Float3(2.f, 3.f, 1.f), false, false}},
         {rect(0.f, 0.f, 4.f, 1.f)},
         4.f},
        {"a block one cube away does not cut",
         column,
         {{Float3(2.f, 0.f, 0.f), Float3(3.f, 3.f, 1.f), true, false}},
         {rect(0.f, 0.f, 4.f, 1.f)},
         4.f},
        {"a column in the next region",
         column,
         {{Float3(1.f, 0.f, 0.f), Float3(2.f, 3.f, 1.f), true, true}},
         {rect(2.875f, 0.f, 4.f, 1.f)},
         1.125f},
        {"L-shaped rest",
         Float3(1.f, 4.f, 4.f),
         {{Float3(1.f, 0.f, 0.f), Float3(2.f, 3.f, 3.f), true, false}},
         {rect(2.875f, 0.f, 4.f, 3.125f), rect(0.f, 2.875f, 4.f, 4.f)},
         1.125f * 3.125f + 4.f * 1.125f},
    };
    // All three texture options are on. The texture coordinate checks below expect size z - z and
    // 1 - y under exactly these settings.
    CubeTypeDescription options;
    options.stretchTexture = 1;
    options.divideTexCoordsBy8 = 1;
    options.randomTexCoords = 1;
    for (const LayoutCase& c : cases) {
        // zones[0] is the aggregate itself, always collidable. Each neighbour goes either into the
        // same region's list or into the border list, with its flag at the same index of the
        // parallel vector.
        std::vector<CubeZone> zones(1, boxZone(Float3(0.f, 0.f, 0.f), c.selfSize)), border;
        std::vector<bool> collidable(1, true), borderCollidable;
        for (const Neighbour& n : c.neighbours) {
            (n.acrossBorder ? border : zones).push_back(boxZone(n.low, n.high));
            (n.acrossBorder ? borderCollidable : collidable).push_back(n.collidable);
        }
        // This is the four-argument form, which also takes the neighbouring region's zones.
        CubeZoneIndex index(zones, collidable, border, borderCollidable);
        CubeZoneFace faces[nbCubeFaces];
        // All of the uncut faces are filled in, but only the right face is cut in this test.
        zones[0].faces(options, 1.f, faces);
        std::vector<CubeZoneFace> parts;
        zones[0].visibleParts(CUBE_FACE_RIGHT, faces[CUBE_FACE_RIGHT], index, 0, 1.f, parts);

        std::vector<FaceRect> got;
        for (const CubeZoneFace& part : parts) {
            // The bounding rectangle starts as the first corner and grows over all four corners in
            // (y, z). The comparison with expected rectangles assumes every part is an
            // axis-aligned rectangle.
            FaceRect r = rect(part.corners[0].y(), part.corners[0].z(), part.corners[0].y(), part.corners[0].z());
            for (int i = 0; i < 4; i++) {
                const Float3& p = part.corners[i];
                // Every corner stays on the plane of the right face.
                EXPECT_EQ(p.x(), 1.f) << c.name;
                r.low = Float2(std::min(r.low.x(), p.y()), std::min(r.low.y(), p.z()));
                r.high = Float2(std::max(r.high.x(), p.y()), std::max(r.high.y(), p.z()));
                // Once per cube, u mirrored along z and t flipped: (size z - z, 1 - y).
                EXPECT_FLOAT_EQ(part.texCoords[i].x(), c.selfSize.z() - p.z()) << c.name << " corner " << i;
                EXPECT_FLOAT_EQ(part.texCoords[i].y(), 1.f - p.y()) << c.name << " corner " << i;
            }
            got.push_back(r);
        }
        expectRects(got, c.expected, c.name);
        EXPECT_FLOAT_EQ(totalArea(got), c.area) << c.name;
    }
}

TEST(CubeZoneFaceCut, AnUncoveredFaceIsTheFaceItself)
{
    // A 2 x 2 x 2 cube with a unit block against the low corner of its +X face. That face loses
    // one quarter of its area, while the other five faces border nothing.
    std::vector<CubeZone> zones = {boxZone(Float3(0.f, 0.f, 0.f), Float3(2.f, 2.f, 2.f)),
                                   boxZone(Float3(2.f, 0.f, 0.f), Float3(3.f, 1.f, 1.f))};
    std::vector<bool> collidable = {true, true};
    // This is the two-argument form, with no border zones.
    CubeZoneIndex index(zones, collidable);
    CubeTypeDescription options;
    CubeZoneFace faces[nbCubeFaces];
    zones[0].faces(options, 1.f, faces);
    for (int f = 0; f < nbCubeFaces; f++) {
        std::vector<CubeZoneFace> parts;
        zones[0].visibleParts(f, faces[f], index, 0, 1.f, parts);
        if (f == CUBE_FACE_RIGHT) {
            EXPECT_EQ(parts.size(), 2u);  // an L around the small block
            continue;
        }
        ASSERT_EQ(parts.size(), 1u) << f;
        for (int i = 0; i < 4; i++) {
            // An uncovered face comes back as a single part identical to the uncut face, with the
            // same corner order and texture coordinates.
            EXPECT_EQ(parts[0].corners[i], faces[f].corners[i]) << f << "/" << i;
            EXPECT_EQ(parts[0].texCoords[i], faces[f].texCoords[i]) << f << "/" << i;
        }
    }
}
