/*
 * Answers which solid aggregates cover a set of points or meet a box, for a region's list together
 * with its border aggregates, without testing every aggregate. The constructor gathers the
 * collidable aggregates and spans a uniform grid over their joint bounding box. It then lists each
 * aggregate in every cell its box overlaps, in one entries array with cellStart giving each cell's
 * range. An index below zones.size() names a region aggregate, and one at or above it names
 * border[index - zones.size()]; zone() resolves both. findCoverLinear does the cover test by brute
 * force over one list.
 */
#include "world/CubeZoneIndex.h"

#include <algorithm>
#include <cmath>

#include "world/CubeZone.h"

namespace {

// At most this many cells along an axis; about two cells per aggregate along each axis of
// a cubic cloud of them keeps the candidate lists short without a large grid.
const int maxCellsPerAxis = 32;
// On average an aggregate is listed in at most this many cells.
const long long maxEntriesPerAggregate = 64;

// The border of a region with no border list.
const std::vector<CubeZone> noZones;
const std::vector<bool> noFlags;

bool containsAll(const CubeZone& zone, const Float3 points[4])
{
    for (int i = 0; i < 4; i++)
        if (!zone.boxContains(points[i]))
            return false;
    return true;
}

}  // namespace

CubeZoneIndex::CubeZoneIndex(const std::vector<CubeZone>& parZones, const std::vector<bool>& collidable)
    : CubeZoneIndex(parZones, collidable, noZones, noFlags)
{
}

CubeZoneIndex::CubeZoneIndex(const std::vector<CubeZone>& parZones, const std::vector<bool>& collidable,
                             const std::vector<CubeZone>& parBorder, const std::vector<bool>& borderCollidable)
    : zones(parZones), border(parBorder)
{
    // collidable must hold one flag per zone and borderCollidable one per border aggregate. Only
    // flagged ones are indexed, so no query returns a non-solid aggregate.
    for (size_t i = 0; i < zones.size(); i++)
        if (collidable[i])
            solid.push_back((int)i);
    for (size_t i = 0; i < border.size(); i++)
        if (borderCollidable[i])
            solid.push_back((int)(zones.size() + i));
    empty = solid.empty();
    // With no solid aggregate no grid is built; findCover and findSolidMeeting check empty first
    // and find nothing.
    if (empty)
        return;
    low = zone(solid[0]).minCorner();
    high = zone(solid[0]).maxCorner();
    for (int i : solid) {
        Float3 lo = zone(i).minCorner(), hi = zone(i).maxCorner();
        for (int a = 0; a < 3; a++) {
            low[a] = std::min(low[a], lo[a]);
            high[a] = std::max(high[a], hi[a]);
        }
    }
    long long nbSolid = (long long)solid.size();

    // Aggregates that overlap many cells are listed in each: a coarser grid keeps the lists
    // within their budget (one cell per axis lists each aggregate once).
    int perAxis = std::max(1, std::min(maxCellsPerAxis, (int)std::lround(2.0 * std::cbrt((double)nbSolid))));
    const long long maxEntries = maxEntriesPerAggregate * nbSolid;
    // Halving runs 20, 10, 5, 2, 1 until the listed entries fit 64 per aggregate. At one cell per
    // axis each aggregate is listed exactly once, so the loop always ends.
    for (;; perAxis /= 2) {
        setGrid(perAxis);
        if (perAxis == 1 || countEntries() <= maxEntries)
            break;
    }

    // Two passes: count the entries per cell, then fill them in aggregate order.
    size_t nbAllCells = (size_t)nbCells[0] * nbCells[1] * nbCells[2];
    std::vector<int> counts(nbAllCells + 1, 0);
    for (int pass = 0; pass < 2; pass++) {
        for (int i : solid) {
            Float3 lo = zone(i).minCorner(), hi = zone(i).maxCorner();
            int from[3], to[3];
            for (int a = 0; a < 3; a++) {
                from[a] = cellCoordinate(lo[a], a);
                to[a] = cellCoordinate(hi[a], a);
            }
            for (int x = from[0]; x <= to[0]; x++)
                for (int y = from[1]; y <= to[1]; y++)
                    for (int z = from[2]; z <= to[2]; z++) {
                        size_t cell = cellIndex(x, y, z);
                        if (pass == 0)
                            counts[cell]++;
                        else
                            entries[counts[cell]++] = i;
                    }
        }
        if (pass == 0) {
            cellStart.assign(nbAllCells + 1, 0);
            for (size_t c = 0; c < nbAllCells; c++)
                cellStart[c + 1] = cellStart[c] + counts[c];
            entries.resize(cellStart[nbAllCells]);
            // Example: counts of 2, 0, 1 give a cellStart of 0, 2, 2, 3 and three entries. counts
            // then becomes each cell's write cursor, starting at its cellStart, for the second
            // pass.
            std::copy(cellStart.begin(), cellStart.end() - 1, counts.begin());
        }
    }
}

const CubeZone& CubeZoneIndex::zone(int i) const
{
    return (size_t)i < zones.size() ? zones[i] : border[(size_t)i - zones.size()];
}

void CubeZoneIndex::setGrid(int perAxis)
{
    for (int a = 0; a < 3; a++) {
        float extent = high[a] - low[a];
        // An axis with no extent, e.g. when every solid aggregate is flat at the same y, gets one
        // cell of size 1, which avoids a division by zero.
        nbCells[a] = extent > 0.f ? perAxis : 1;
        cellSize[a] = extent > 0.f ? extent / (float)nbCells[a] : 1.f;
    }
}

long long CubeZoneIndex::countEntries() const
{
    long long total = 0;
    for (int i : solid) {
        Float3 lo = zone(i).minCorner(), hi = zone(i).maxCorner();
        long long nbCovered = 1;
        for (int a = 0; a < 3; a++)
            nbCovered *= std::max(0, cellCoordinate(hi[a], a) - cellCoordinate(lo[a], a) + 1);
        total += nbCovered;
    }
    return total;
}

// Rounding is monotonic, so a point between a box's corners always falls in a cell between
// the cells of those corners.
int CubeZoneIndex::cellCoordinate(float value, int axis) const
{
    float cell = std::floor((value - low[axis]) / cellSize[axis]);
    // A value below low and a NaN both fail this test and clamp to cell 0. A value at or past the
    // top, high itself included, clamps to the last cell.
    if (!(cell >= 0.f))
        return 0;
    if (cell >= (float)(nbCells[axis] - 1))
        return nbCells[axis] - 1;
    return (int)cell;
}

bool CubeZoneIndex::cellOf(const Float3& p, int cell[3]) const
{
    for (int a = 0; a < 3; a++) {
        if (!(p[a] >= low[a] && p[a] <= high[a]))
            return false;  // outside every solid aggregate
        cell[a] = cellCoordinate(p[a], a);
    }
    return true;
}

int CubeZoneIndex::findCover(const Float3 points[4], int self) const
{
    int cell[3];
    // Only the cell of the first point is searched. A cover must contain that point, and every
    // solid aggregate is listed in each cell its box overlaps, so any cover is among that cell's
    // entries.
    if (empty || !cellOf(points[0], cell))
        return -1;
    size_t c = cellIndex(cell[0], cell[1], cell[2]);
    for (int e = cellStart[c]; e < cellStart[c + 1]; e++) {
        int i = entries[e];
        if (i != self && containsAll(zone(i), points))
            return i;
    }
    return -1;
}

std::vector<int> CubeZoneIndex::findSolidMeeting(const Float3& boxLow, const Float3& boxHigh, int self) const
{
    std::vector<int> found;
    if (empty || !(boxLow <= high && boxHigh >= low))
        return found;
    int from[3], to[3];
    for (int a = 0; a < 3; a++) {
        from[a] = cellCoordinate(boxLow[a], a);
        to[a] = cellCoordinate(boxHigh[a], a);
    }
    for (int x = from[0]; x <= to[0]; x++)
        for (int y = from[1]; y <= to[1]; y++)
            for (int z = from[2]; z <= to[2]; z++) {
                size_t c = cellIndex(x, y, z);
                for (int e = cellStart[c]; e < cellStart[c + 1]; e++) {
                    int i = entries[e];
                    if (i != self && zone(i).minCorner() <= boxHigh && zone(i).maxCorner() >= boxLow)
                        found.push_back(i);
                }
            }
    // An aggregate spanning several of the searched cells is found once per cell. Sorting and
    // unique leave each index once, in ascending order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

int CubeZoneIndex::findCoverLinear(const std::vector<CubeZone>& zones, const std::vector<bool>& collidable,
                                   const Float3 points[4], int self)
{
    // Returns the first match in list order. Unlike the grid, it checks only the one list it is
    // given, with no border.
    for (size_t i = 0; i < zones.size(); i++)
        if ((int)i != self && collidable[i] && containsAll(zones[i], points))
            return (int)i;
    return -1;
}
