// The box geometry the cube aggregates put into vertex buffers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/BoxGeometry.h"

namespace {

// Outward normal of each face, in the order the geometry is written: top, bottom, front (+z), back
// (-z), left, right. Face f owns vertices and texture coordinates 4f to 4f + 3.
const Float3 outward[nbBoxFaces] = {Float3(0, 1, 0),  Float3(0, -1, 0), Float3(0, 0, 1),
                                    Float3(0, 0, -1), Float3(-1, 0, 0), Float3(1, 0, 0)};

// Right-handed cross product. The winding check uses it on two successive edges of a quad.
Float3 cross(Float3 a, Float3 b)
{
    return Float3(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

float dot(Float3 a, Float3 b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }

// Six faces of four corners each, filled in place by buildBoxGeometry.
struct Box {
    Float3 vertices[24];
    Float2 texCoords[24];
};

// Half size (1, 2, 3), texture low corner (0.5, 0.25, 0.125) and high corner (4, 5, 6). With
// random set, the shifts come from drawBoxTextureShifts. Without it, nullptr asks for unshifted
// coordinates.
Box build(bool random)
{
    Box box;
    // Left unset when random is false; it is passed only when filled.
    int draws[nbBoxShiftDraws];
    if (random)
        drawBoxTextureShifts(draws);
    buildBoxGeometry(Float3(1, 2, 3), Float3(0.5f, 0.25f, 0.125f), Float3(4, 5, 6), random ? draws : nullptr,
                     box.vertices, box.texCoords);
    return box;
}

}  // namespace

TEST(BoxGeometry, FacesLieOnTheirSidesAndTurnCounterClockwiseFromOutside)
{
    Box box = build(false);
    const Float3 half(1, 2, 3);
    for (int face = 0; face < nbBoxFaces; face++) {
        SCOPED_TRACE(face);
        const Float3* c = &box.vertices[face * 4];
        for (int i = 0; i < 4; i++) {
            // dot(half, |n|) picks the half extent on the face's axis. For the back face, n = (0,
            // 0, -1), so -z must equal 3, that is z = -3.
            EXPECT_FLOAT_EQ(dot(c[i], outward[face]), dot(half, Float3(std::abs(outward[face].x()),
                                                                       std::abs(outward[face].y()),
                                                                       std::abs(outward[face].z()))));
            // Every coordinate is plus or minus the half extent, so each corner is a corner of the
            // box.
            for (int axis = 0; axis < 3; axis++)
                EXPECT_FLOAT_EQ(std::abs(c[i][axis]), half[axis]);
            // Each turn of the quad goes counter-clockwise seen from outside the box.
            Float3 turn = cross(c[(i + 1) % 4] - c[i], c[(i + 2) % 4] - c[(i + 1) % 4]);
            // The turn of edges i→i+1 and i+1→i+2 points outward only if the corners go
            // counter-clockwise seen from outside.
            EXPECT_GT(dot(turn, outward[face]), 0.f);
        }
    }
}

TEST(BoxGeometry, TextureCoordinatesSpanTheLowAndHighCorners)
{
    Box box = build(false);
    // Which box axes each face's u and v run along.
    const int uAxis[nbBoxFaces] = {0, 0, 0, 0, 2, 2}, vAxis[nbBoxFaces] = {2, 2, 1, 1, 1, 1};
    const Float3 low(0.5f, 0.25f, 0.125f), high(4, 5, 6);
    for (int face = 0; face < nbBoxFaces; face++) {
        int seen = 0;
        for (int i = 0; i < 4; i++) {
            Float2 t = box.texCoords[face * 4 + i];
            // Each coordinate must be exactly the low or the high value on that face's axis, with
            // no scaling.
            bool uHigh = t.x() == high[uAxis[face]], vHigh = t.y() == high[vAxis[face]];
            EXPECT_TRUE(uHigh || t.x() == low[uAxis[face]]) << face;
            EXPECT_TRUE(vHigh || t.y() == low[vAxis[face]]) << face;
            // The bit index is uHigh * 2 + vHigh. Four corners setting all four bits, 15, means
            // each low/high combination appears exactly once.
            seen |= 1 << (uHigh * 2 + vHigh);
        }
        EXPECT_EQ(seen, 15) << "face " << face << " covers each corner of the texture rectangle once";
    }
    EXPECT_EQ(box.texCoords[2], Float2(4, 0.125f));   // top, corner 3: (B.x, A.z)
    EXPECT_EQ(box.texCoords[12], Float2(4, 5));       // back, corner 1: (B.x, B.y)
    EXPECT_EQ(box.texCoords[20], Float2(6, 0.25f));   // right, corner 1: (B.z, A.y)
    EXPECT_EQ(box.vertices[2], Float3(1, 2, 3));      // top, corner 3: (+, +, +)
}

TEST(BoxGeometry, RandomShiftMovesOppositeFacesTogetherWithinOneExtent)
{
    // Pair p covers faces 2p and 2p + 1, that is texture coordinates 8p to 8p + 7.
    const int uAxis[3] = {0, 0, 2}, vAxis[3] = {2, 1, 1};  // per pair: top/bottom, front/back, left/right
    const Float3 high(4, 5, 6);
    Box plain = build(false);
    std::srand(7);
    Box first = build(true);
    Box second = build(true);
    std::srand(7);
    Box again = build(true);
    for (int pair = 0; pair < 3; pair++) {
        // The shift of a pair is measured at its first corner; every other corner of both faces
        // must move by the same amount.
        Float2 shift = first.texCoords[pair * 8] - plain.texCoords[pair * 8];
        for (int i = pair * 8; i < pair * 8 + 8; i++) {
            Float2 d = first.texCoords[i] - plain.texCoords[i];
            EXPECT_NEAR(d.x(), shift.x(), 1e-5) << i;
            EXPECT_NEAR(d.y(), shift.y(), 1e-5) << i;
            EXPECT_EQ(first.vertices[i], plain.vertices[i]);
            // Reseeding std::srand with the same value repeats the draws, so the shifts come only
            // from std::rand.
            EXPECT_EQ(again.texCoords[i], first.texCoords[i]) << "same seed, same shifts";
        }
        EXPECT_GE(shift.x(), 0.f);
        EXPECT_LE(shift.x(), high[uAxis[pair]]);
        EXPECT_GE(shift.y(), 0.f);
        EXPECT_LE(shift.y(), high[vAxis[pair]]);
        // Two boxes built one after the other from seed 7 must not draw the same shifts.
        EXPECT_NE(first.texCoords[pair * 8], second.texCoords[pair * 8]) << "each box draws new shifts";
    }
}

// Draws are read per pair, v first and then u. maxBoxShiftDraw gives a whole extent, and zero
// gives no shift.
TEST(BoxGeometry, GivenDrawsGiveTheirShiftsPairByPairVFirst)
{
    // Per pair: v draw, u draw. Top/bottom: none; front/back: a whole v extent (y, 5);
    // left/right: half a u extent (z, 6) and a whole v extent (y, 5).
    const int draws[nbBoxShiftDraws] = {0, 0, maxBoxShiftDraw, 0, maxBoxShiftDraw, maxBoxShiftDraw / 2};
    // maxBoxShiftDraw / 2 rounds down in integer division, so the left/right u shift is just under
    // half of 6 rather than exactly 3.
    const Float2 shifts[3] = {Float2(0, 0), Float2(0, 5), Float2(6.f * 16383.f / 32767.f, 5)};
    Box plain = build(false), shifted;
    buildBoxGeometry(Float3(1, 2, 3), Float3(0.5f, 0.25f, 0.125f), Float3(4, 5, 6), draws, shifted.vertices,
                     shifted.texCoords);
    for (int i = 0; i < 24; i++) {
        Float2 d = shifted.texCoords[i] - plain.texCoords[i];
        // i / 8 picks the pair of faces that corner i belongs to.
        EXPECT_NEAR(d.x(), shifts[i / 8].x(), 1e-5) << i;
        EXPECT_NEAR(d.y(), shifts[i / 8].y(), 1e-5) << i;
    }
}
