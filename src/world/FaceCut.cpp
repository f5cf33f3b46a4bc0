#include "world/FaceCut.h"

#include <algorithm>

namespace {

// The sorted cut positions along one axis, within [low, high], the face's own edges exactly
// at both ends and no two closer than the tolerance.
std::vector<float> cutPositions(float low, float high, const std::vector<FaceRect>& covers, int axis, float tolerance)
{
    std::vector<float> values;
    for (const FaceRect& cover : covers) {
        values.push_back(cover.low[axis]);
        values.push_back(cover.high[axis]);
    }
    std::sort(values.begin(), values.end());
    std::vector<float> cuts(1, low);
    for (float v : values)
        if (v - cuts.back() > tolerance && high - v > tolerance)
            cuts.push_back(v);
    cuts.push_back(high);
    return cuts;
}

bool overlaps(const FaceRect& a, const FaceRect& b, float tolerance)
{
    for (int axis = 0; axis < 2; axis++)
        if (std::min(a.high[axis], b.high[axis]) - std::max(a.low[axis], b.low[axis]) <= tolerance)
            return false;
    return true;
}

}  // namespace

std::vector<FaceRect> FaceCut::visibleParts(const FaceRect& face, const std::vector<FaceRect>& covers, float tolerance)
{
    std::vector<FaceRect> touching;
    for (const FaceRect& cover : covers)
        if (overlaps(face, cover, tolerance))
            touching.push_back(cover);
    if (touching.empty())
        return std::vector<FaceRect>(1, face);

    std::vector<float> edges[2];
    for (int axis = 0; axis < 2; axis++)
        edges[axis] = cutPositions(face.low[axis], face.high[axis], touching, axis, tolerance);
    size_t nbCols = edges[0].size() - 1, nbRows = edges[1].size() - 1;
    // A cell is hidden when a cover holds its centre: cells are never narrower than the
    // tolerance, so the centre lies well inside or well outside every cover.
    std::vector<char> open(nbCols * nbRows, 1);
    for (size_t row = 0; row < nbRows; row++)
        for (size_t col = 0; col < nbCols; col++) {
            Float2 centre((edges[0][col] + edges[0][col + 1]) / 2.f, (edges[1][row] + edges[1][row + 1]) / 2.f);
            for (const FaceRect& cover : touching)
                if (centre >= cover.low && centre <= cover.high) {
                    open[row * nbCols + col] = 0;
                    break;
                }
        }

    std::vector<FaceRect> byRows = joinCells(edges, open, 0);
    std::vector<FaceRect> byColumns = joinCells(edges, open, 1);
    return byColumns.size() < byRows.size() ? byColumns : byRows;
}

std::vector<FaceRect> FaceCut::joinCells(const std::vector<float> edges[2], const std::vector<char>& open, int along)
{
    const int across = 1 - along;
    const size_t nbCols = edges[0].size() - 1;
    const size_t nbAlong = edges[along].size() - 1, nbAcross = edges[across].size() - 1;
    auto isOpen = [&](size_t i, size_t j) {  // i along, j across
        return open[along == 0 ? j * nbCols + i : i * nbCols + j] != 0;
    };

    // A rectangle still growing across: its run [first, last) along and the row it began in.
    struct Run {
        size_t first, last, startRow;
    };
    std::vector<FaceRect> parts;
    std::vector<Run> growing;
    auto close = [&](const Run& run, size_t endRow) {
        FaceRect part;
        part.low[along] = edges[along][run.first];
        part.high[along] = edges[along][run.last];
        part.low[across] = edges[across][run.startRow];
        part.high[across] = edges[across][endRow];
        parts.push_back(part);
    };
    for (size_t row = 0; row <= nbAcross; row++) {
        std::vector<Run> runs;
        for (size_t i = 0; row < nbAcross && i < nbAlong;) {
            if (!isOpen(i, row)) {
                i++;
                continue;
            }
            size_t first = i;
            while (i < nbAlong && isOpen(i, row))
                i++;
            runs.push_back(Run{first, i, row});
        }
        // A run equal to one of the row before continues that rectangle; the others end here.
        for (Run& run : runs)
            for (const Run& old : growing)
                if (old.first == run.first && old.last == run.last)
                    run.startRow = old.startRow;
        for (const Run& old : growing) {
            bool goesOn = std::any_of(runs.begin(), runs.end(),
                                      [&](const Run& run) { return run.first == old.first && run.last == old.last; });
            if (!goesOn)
                close(old, row);
        }
        growing = runs;
    }
    return parts;
}
