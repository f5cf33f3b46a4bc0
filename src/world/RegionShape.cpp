#include "world/RegionShape.h"

#include <algorithm>

#include "world/CubeZone.h"

namespace {

using Box = RegionShape::Box;

// The largest face of the box: what it can hide from any side, at most.
float largestFace(const Box& box)
{
    Float3 size = box.high - box.low;
    return std::max(size.x() * size.y(), std::max(size.y() * size.z(), size.x() * size.z()));
}

// The solid content as a grid whose lines are the boxes' own faces, so that every cell is
// wholly inside some box or wholly outside all of them; merged greedily into few large
// boxes (along x, then z, then y), which hide far more than the many small ones.
class SolidGrid {
public:
    explicit SolidGrid(const std::vector<Box>& boxes)
    {
        for (int a = 0; a < 3; a++) {
            for (const Box& b : boxes) {
                lines[a].push_back(b.low[a]);
                lines[a].push_back(b.high[a]);
            }
            std::sort(lines[a].begin(), lines[a].end());
            lines[a].erase(std::unique(lines[a].begin(), lines[a].end()), lines[a].end());
            n[a] = std::max(0, (int)lines[a].size() - 1);
        }
    }
    long long nbCells() const { return (long long)n[0] * n[1] * n[2]; }

    std::vector<Box> merged(const std::vector<Box>& boxes)
    {
        cells.assign((size_t)nbCells(), 0);
        for (const Box& b : boxes) {
            int from[3], to[3];
            for (int a = 0; a < 3; a++) {
                from[a] = (int)(std::lower_bound(lines[a].begin(), lines[a].end(), b.low[a]) - lines[a].begin());
                to[a] = (int)(std::lower_bound(lines[a].begin(), lines[a].end(), b.high[a]) - lines[a].begin());
            }
            for (int y = from[1]; y < to[1]; y++)
                for (int z = from[2]; z < to[2]; z++)
                    for (int x = from[0]; x < to[0]; x++)
                        cells[index(x, y, z)] = 1;
        }
        std::vector<Box> out;
        for (int y = 0; y < n[1]; y++)
            for (int z = 0; z < n[2]; z++)
                for (int x = 0; x < n[0]; x++)
                    if (cells[index(x, y, z)] == 1)
                        out.push_back(grow(x, y, z));
        return out;
    }

private:
    size_t index(int x, int y, int z) const { return ((size_t)y * n[2] + z) * n[0] + x; }
    // Every cell of the range is solid and not yet taken.
    bool free(int x0, int x1, int y0, int y1, int z0, int z1) const
    {
        for (int y = y0; y <= y1; y++)
            for (int z = z0; z <= z1; z++)
                for (int x = x0; x <= x1; x++)
                    if (cells[index(x, y, z)] != 1)
                        return false;
        return true;
    }
    Box grow(int x, int y, int z)
    {
        int x1 = x, y1 = y, z1 = z;
        while (x1 + 1 < n[0] && free(x1 + 1, x1 + 1, y, y, z, z))
            x1++;
        while (z1 + 1 < n[2] && free(x, x1, y, y, z1 + 1, z1 + 1))
            z1++;
        while (y1 + 1 < n[1] && free(x, x1, y1 + 1, y1 + 1, z, z1))
            y1++;
        for (int yy = y; yy <= y1; yy++)
            for (int zz = z; zz <= z1; zz++)
                for (int xx = x; xx <= x1; xx++)
                    cells[index(xx, yy, zz)] = 2;
        return Box{Float3(lines[0][x], lines[1][y], lines[2][z]),
                   Float3(lines[0][x1 + 1], lines[1][y1 + 1], lines[2][z1 + 1])};
    }

    std::vector<float> lines[3];
    int n[3] = {0, 0, 0};
    std::vector<char> cells;  // 0 empty, 1 solid, 2 solid and in a merged box
};

}  // namespace

void RegionShape::compute(const std::vector<CubeZone>& zones, const std::vector<char>& collidable)
{
    forget();
    known = true;
    for (const CubeZone& zone : zones) {
        Box box{zone.minCorner(), zone.maxCorner()};
        if (empty) {
            content = box;
            empty = false;
        }
        for (int a = 0; a < 3; a++) {
            content.low[a] = std::min(content.low[a], box.low[a]);
            content.high[a] = std::max(content.high[a], box.high[a]);
        }
        bool solid = zone.id >= 0 && zone.id < (int)collidable.size() && collidable[zone.id] != 0;
        if (solid && largestFace(box) > 0.f)
            solids.push_back(box);
    }
    for (int a = 0; a < 3; a++) {
        content.low[a] -= contentMargin;
        content.high[a] += contentMargin;
    }
    SolidGrid grid(solids);
    if (grid.nbCells() <= maxGridCells)
        solids = grid.merged(solids);
    std::stable_sort(solids.begin(), solids.end(),
                     [](const Box& a, const Box& b) { return largestFace(a) > largestFace(b); });
    if (solids.size() > (size_t)maxSolids)
        solids.resize(maxSolids);
}
