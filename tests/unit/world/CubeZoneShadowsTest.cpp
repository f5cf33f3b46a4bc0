// The shadow geometry of one aggregate: self-shadowed faces, which occluders count for a
// face, the cell grid (a fully covered face, a face narrower than a cell), and the removal
// of triangles that lie against a solid neighbour. Cube type 0 is solid, 1 is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/CubeZoneStaticShadows.h"

namespace {

const std::vector<char> collidableTypes = {1, 0};
const Float3 lightAbove(0.f, 10000.f, 0.f);
const Float3 sunLight(-3000.f, 10000.f, -3000.f);  // as the region calculation places it

std::vector<Float3> shadowsOn(CubeZone& zone, const std::vector<CubeZone>& others, const Float3& light, int face)
{
    std::vector<const CubeZone*> occluders = {&zone};
    for (const CubeZone& other : others)
        occluders.push_back(&other);
    CubeZoneStaticShadows shadows(collidableTypes);
    shadows.computeStaticShadows(zone, occluders, light);
    return zone.shadowTriangles[face];
}

}  // namespace

TEST(CubeZoneShadows, WithoutOccludersOnlyTheFacesTurnedAwayAreFlagged)
{
    CubeZone zone(Float3(10.f, 10.f, 10.f), Float3(0.f, 0.f, 0.f), 0);
    zone.shadowTriangles[SHADOW_FACE_POS_Y] = {Float3(1.f, 5.f, 1.f), Float3(2.f, 5.f, 1.f), Float3(1.f, 5.f, 2.f)};
    zone.faceInShadow[SHADOW_FACE_NEG_X] = true;
    shadowsOn(zone, {}, sunLight, 0);
    const bool expected[nbShadowFaces] = {false, true, true, false, false, true};
    for (int k = 0; k < nbShadowFaces; k++) {
        EXPECT_TRUE(zone.shadowTriangles[k].empty()) << "face " << k;
        EXPECT_EQ(zone.faceInShadow[k], expected[k]) << "face " << k;
    }
}

TEST(CubeZoneShadows, UnderTheSunOnlyTheLitFacesReceiveTriangles)
{
    // A wide roof high above covers the zone from the light.
    CubeZone zone(Float3(10.f, 10.f, 10.f), Float3(0.f, 0.f, 0.f), 0);
    shadowsOn(zone, {CubeZone(Float3(200.f, 2.f, 200.f), Float3(0.f, 20.f, 0.f), 0)}, sunLight, 0);
    const bool lit[nbShadowFaces] = {true, false, false, true, true, false};
    for (int k = 0; k < nbShadowFaces; k++) {
        EXPECT_EQ(zone.faceInShadow[k], !lit[k]) << "face " << k;
        EXPECT_EQ(zone.shadowTriangles[k].empty(), !lit[k]) << "face " << k;
    }
}

TEST(CubeZoneShadows, AFullyCoveredCellGivesOneQuadInsetFromTheFaceEdges)
{
    CubeZone zone(Float3(10.f, 10.f, 10.f), Float3(0.f, 0.f, 0.f), 0);
    std::vector<Float3> top = shadowsOn(zone, {CubeZone(Float3(40.f, 2.f, 40.f), Float3(0.f, 20.f, 0.f), 0)},
                                        lightAbove, SHADOW_FACE_POS_Y);
    const float in = 5.f - 0.001f;
    const Float3 ll(-in, 5.f, -in), lr(in, 5.f, -in), ul(-in, 5.f, in), ur(in, 5.f, in);
    EXPECT_EQ(top, (std::vector<Float3>{ll, ur, lr, ll, ul, ur}));
}

TEST(CubeZoneShadows, AnOccluderNotWhollyBetweenLightAndFaceCastsNothingOnIt)
{
    // A wall beside the zone's -x side: lifted clear of the top face it shadows a strip of
    // it; reaching down past the top face it counts for nothing there.
    struct Case {
        float bottom;
        bool shadowsTop;
    } cases[] = {{5.5f, true}, {-5.f, false}};
    for (const Case& c : cases) {
        CubeZone zone(Float3(10.f, 10.f, 10.f), Float3(0.f, 0.f, 0.f), 0);
        float height = 30.f - c.bottom;
        CubeZone wall(Float3(2.f, height, 40.f), Float3(-8.f, c.bottom + height / 2.f, 0.f), 0);
        std::vector<Float3> top = shadowsOn(zone, {wall}, sunLight, SHADOW_FACE_POS_Y);
        EXPECT_EQ(!top.empty(), c.shadowsTop) << "wall from y = " << c.bottom;
    }
}

TEST(CubeZoneShadows, AFaceNarrowerThanACellIsOneCellCutAtTheShadowBorder)
{
    // Half size 3: one 6 x 6 cell. The shadow covers z <= 0: its two low corners are in,
    // the two high ones move onto the border, and no subdivision happens.
    CubeZone zone(Float3(6.f, 6.f, 6.f), Float3(0.f, 0.f, 0.f), 0);
    std::vector<Float3> top = shadowsOn(zone, {CubeZone(Float3(40.f, 1.f, 20.f), Float3(0.f, 10.5f, -10.f), 0)},
                                        lightAbove, SHADOW_FACE_POS_Y);
    ASSERT_EQ(top.size(), 6u);
    const float in = 3.f - 0.001f;
    // (LL, UR', LR), (LL, UL', UR')
    const Float3 expected[6] = {Float3(-in, 3.f, -in), Float3(in, 3.f, 0.f), Float3(in, 3.f, -in),
                                Float3(-in, 3.f, -in), Float3(-in, 3.f, 0.f), Float3(in, 3.f, 0.f)};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(top[i].x(), expected[i].x()) << "point " << i;
        EXPECT_EQ(top[i].y(), expected[i].y()) << "point " << i;
        EXPECT_NEAR(top[i].z(), expected[i].z(), 0.1f) << "point " << i;
    }
}

TEST(CubeZoneShadows, TrianglesAgainstASolidNeighbourAreRemoved)
{
    // A block standing on one quarter of a slab's top: the shadow it casts right under
    // itself lies against it. A solid block hides it, a non-solid one does not.
    struct Case {
        int blockType;
        size_t nbPoints;
    } cases[] = {{0, 0u}, {1, 6u}};
    for (const Case& c : cases) {
        CubeZone slab(Float3(20.f, 2.f, 20.f), Float3(0.f, -1.f, 0.f), 0);
        CubeZone block(Float3(10.f, 10.f, 10.f), Float3(-5.f, 5.f, -5.f), c.blockType);
        EXPECT_EQ(shadowsOn(slab, {block}, lightAbove, SHADOW_FACE_POS_Y).size(), c.nbPoints)
            << "block of type " << c.blockType;
    }
}

TEST(CubeZoneShadows, PointInTriangleFollowsTheEvenOddRule)
{
    const Float2 triangle[3] = {Float2(0.f, 0.f), Float2(4.f, 0.f), Float2(0.f, 4.f)};
    EXPECT_TRUE(CubeZoneStaticShadows::pointInTriangle(Float2(1.f, 1.f), triangle));
    EXPECT_FALSE(CubeZoneStaticShadows::pointInTriangle(Float2(3.f, 3.f), triangle));
    EXPECT_FALSE(CubeZoneStaticShadows::pointInTriangle(Float2(-1.f, 1.f), triangle));
    EXPECT_FALSE(CubeZoneStaticShadows::pointInTriangle(Float2(1.f, -0.5f), triangle));
}

TEST(CubeZoneShadows, CellsReachTheFaceEdgeWhenItsSizeIsNoMultipleOfTen)
{
    // A 14 x 14 top under a wide roof: cells [-7, 3] and [3, 7] on each axis, four quads,
    // the last ones reaching 7 - 0.001.
    CubeZone zone(Float3(14.f, 2.f, 14.f), Float3(0.f, 0.f, 0.f), 0);
    std::vector<Float3> top = shadowsOn(zone, {CubeZone(Float3(60.f, 2.f, 60.f), Float3(0.f, 20.f, 0.f), 0)},
                                        lightAbove, SHADOW_FACE_POS_Y);
    ASSERT_EQ(top.size(), 24u);
    float highest = -100.f;
    for (const Float3& p : top)
        highest = std::max(highest, std::max(p.x(), p.z()));
    EXPECT_EQ(highest, 7.f - 0.001f);
}
