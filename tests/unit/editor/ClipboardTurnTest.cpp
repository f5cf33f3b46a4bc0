// Turning and mirroring a clipboard: a known quarter turn, and turns and mirrors that undo
// each other.
#include <gtest/gtest.h>

#include <vector>

#include "editor/Clipboard.h"

namespace {

// 3 x 1 x 2 cubes: a column of type 0 along z at x = 0, a row of type 1 along x at z = 0,
// and an object.
Clipboard knownClipboard()
{
    Clipboard c;
    c.size = Int3(3, 1, 2);
    CubeTypeDescription a, b;
    for (int face = 0; face < nbCubeFaces; face++) {
        a.textureNames[face] = "a.png";
        b.textureNames[face] = "b.png";
    }
    c.types = {a, b};
    c.pieces = {{CubeBox(Int3(0, 0, 0), Int3(1, 1, 2)), 0}, {CubeBox(Int3(1, 0, 0), Int3(3, 1, 1)), 1}};
    c.objects = {{Float3(0.5f, 0.f, 1.5f), 7}};
    return c;
}

void expectSame(const Clipboard& got, const Clipboard& expected)
{
    EXPECT_EQ(got.size, expected.size);
    EXPECT_EQ(got.pieces, expected.pieces);
    EXPECT_EQ(got.objects, expected.objects);
    EXPECT_EQ(got.types.size(), expected.types.size());
}

}  // namespace

TEST(ClipboardTurn, OneQuarterTurnRightMovesPlusXTowardPlusZ)
{
    Clipboard c = knownClipboard();
    c.turnQuarter(true);
    EXPECT_EQ(c.size, Int3(2, 1, 3));
    const std::vector<Clipboard::Piece> expected = {{CubeBox(Int3(0, 0, 0), Int3(2, 1, 1)), 0},
                                                    {CubeBox(Int3(1, 0, 1), Int3(2, 1, 3)), 1}};
    EXPECT_EQ(c.pieces, expected);
    ASSERT_EQ(c.objects.size(), 1u);
    EXPECT_EQ(c.objects[0].offset, Float3(0.5f, 0.f, 0.5f));
}

TEST(ClipboardTurn, FourQuarterTurnsAndTwoMirrorsGiveTheOriginal)
{
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        Clipboard c = knownClipboard();
        for (int turn = 0; turn < 4; turn++)
            c.turnQuarter(right);
        expectSame(c, knownClipboard());
    }
    Clipboard c = knownClipboard();
    c.turnQuarter(true);
    c.turnQuarter(false);
    expectSame(c, knownClipboard());

    c.mirrorX();
    const std::vector<Clipboard::Piece> mirrored = {{CubeBox(Int3(2, 0, 0), Int3(3, 1, 2)), 0},
                                                    {CubeBox(Int3(0, 0, 0), Int3(2, 1, 1)), 1}};
    EXPECT_EQ(c.pieces, mirrored);
    c.mirrorX();
    expectSame(c, knownClipboard());
}
