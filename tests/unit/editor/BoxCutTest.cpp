// Cutting a hole out of a box of cubes: the pieces are disjoint, hold exactly the cubes
// outside the hole, and come in the expected number.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "editor/BoxCut.h"

namespace {

using Cube = std::tuple<int, int, int>;

// Lists every cube with min inclusive and max exclusive, so a box with max <= min on any axis
// gives an empty set.
std::set<Cube> cubesOf(const CubeBox& box)
{
    std::set<Cube> cubes;
    for (int x = box.min.x(); x < box.max.x(); x++)
        for (int y = box.min.y(); y < box.max.y(); y++)
            for (int z = box.min.z(); z < box.max.z(); z++)
                cubes.insert(Cube(x, y, z));
    return cubes;
}

// nbCubesLeft is the brute-force count of cubes outside the hole, checked before the pieces are
// compared with it.
struct CutCase {
    const char* name;
    CubeBox from;
    CubeBox hole;
    size_t nbPieces;
    size_t nbCubesLeft;
};

}  // namespace

TEST(BoxCut, PiecesAreDisjointAndHoldExactlyTheCubesOutsideTheHole)
{
    // "crossing the +x face": from holds 64 cubes, and the hole takes x 3, y 1..2, z 1..2, so 4
    // cubes go and 60 are left. That makes five pieces: below, above, two z slabs and one x slab,
    // since the hole reaches past +x.
    const CutCase cases[] = {
        {"apart", CubeBox(Int3(0, 0, 0), Int3(3, 3, 3)), CubeBox(Int3(5, 5, 5), Int3(7, 7, 7)), 1, 27},
        {"touching a face", CubeBox(Int3(0, 0, 0), Int3(3, 3, 3)), CubeBox(Int3(3, 0, 0), Int3(5, 3, 3)), 1, 27},
        {"crossing the top face", CubeBox(Int3(0, 0, 0), Int3(4, 4, 4)), CubeBox(Int3(-1, 2, -1), Int3(5, 6, 5)), 1,
         32},
        {"crossing the +x face", CubeBox(Int3(0, 0, 0), Int3(4, 4, 4)), CubeBox(Int3(3, 1, 1), Int3(6, 3, 3)), 5, 60},
        {"a corner", CubeBox(Int3(0, 0, 0), Int3(4, 4, 4)), CubeBox(Int3(2, 2, 2), Int3(6, 6, 6)), 3, 56},
        {"hole holds from", CubeBox(Int3(1, 1, 1), Int3(3, 3, 3)), CubeBox(Int3(0, 0, 0), Int3(4, 4, 4)), 0, 0},
        {"hole equals from", CubeBox(Int3(1, 1, 1), Int3(3, 3, 3)), CubeBox(Int3(1, 1, 1), Int3(3, 3, 3)), 0, 0},
        {"from holds hole", CubeBox(Int3(0, 0, 0), Int3(5, 5, 5)), CubeBox(Int3(1, 2, 1), Int3(4, 3, 3)), 6, 119},
        {"negative coordinates", CubeBox(Int3(-4, -4, -4), Int3(0, 0, 0)), CubeBox(Int3(-2, -5, -2), Int3(-1, 5, 3)), 3,
         56},
        {"empty from", CubeBox(Int3(0, 0, 0), Int3(0, 3, 3)), CubeBox(Int3(0, 0, 0), Int3(1, 1, 1)), 0, 0},
        {"empty hole", CubeBox(Int3(0, 0, 0), Int3(2, 2, 2)), CubeBox(Int3(1, 1, 1), Int3(1, 2, 2)), 1, 8},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CubeBox> pieces = BoxCut::subtract(c.from, c.hole);
        EXPECT_EQ(pieces.size(), c.nbPieces);
        std::set<Cube> expected;
        // The expected set comes from containsCube on each cube, independently of subtract.
        for (const Cube& cube : cubesOf(c.from))
            if (!c.hole.containsCube(Int3(std::get<0>(cube), std::get<1>(cube), std::get<2>(cube))))
                expected.insert(cube);
        EXPECT_EQ(expected.size(), c.nbCubesLeft);
        std::set<Cube> covered;
        size_t nbCubes = 0;
        for (const CubeBox& piece : pieces) {
            // subtract must never hand back an empty piece.
            EXPECT_FALSE(piece.isEmpty());
            std::set<Cube> cubes = cubesOf(piece);
            nbCubes += cubes.size();
            covered.insert(cubes.begin(), cubes.end());
        }
        // Overlapping pieces would count a cube twice, making the sum exceed the set's size.
        EXPECT_EQ(nbCubes, covered.size()) << "pieces overlap";
        EXPECT_EQ(covered, expected);
    }
}

// For the hole y 2..3, the pieces are: full slabs below (y 0..2) and above (y 3..5); then, within
// y 2..3, z slabs 0..1 and 3..5; then, within y 2..3 and z 1..3, x slabs 0..1 and 4..5.
TEST(BoxCut, SlabsComeBelowAboveThenAlongZThenAlongX)
{
    std::vector<CubeBox> pieces = BoxCut::subtract(CubeBox(Int3(0, 0, 0), Int3(5, 5, 5)),
                                                   CubeBox(Int3(1, 2, 1), Int3(4, 3, 3)));
    const std::vector<CubeBox> expected = {
        CubeBox(Int3(0, 0, 0), Int3(5, 2, 5)), CubeBox(Int3(0, 3, 0), Int3(5, 5, 5)),
        CubeBox(Int3(0, 2, 0), Int3(5, 3, 1)), CubeBox(Int3(0, 2, 3), Int3(5, 3, 5)),
        CubeBox(Int3(0, 2, 1), Int3(1, 3, 3)), CubeBox(Int3(4, 2, 1), Int3(5, 3, 3)),
    };
    EXPECT_EQ(pieces, expected);
}
