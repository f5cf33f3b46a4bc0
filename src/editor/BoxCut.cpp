#include "editor/BoxCut.h"

namespace {

const int axisX = 0, axisY = 1, axisZ = 2;

// `box` with the range [low, high) on one axis; kept only when it holds cubes.
void addSlab(std::vector<CubeBox>& out, CubeBox box, int axis, int low, int high)
{
    box.min[axis] = low;
    box.max[axis] = high;
    if (!box.isEmpty())
        out.push_back(box);
}

}  // namespace

std::vector<CubeBox> BoxCut::subtract(const CubeBox& from, const CubeBox& hole)
{
    std::vector<CubeBox> pieces;
    if (from.isEmpty())
        return pieces;
    CubeBox cut = from.intersection(hole);
    if (cut.isEmpty()) {
        pieces.push_back(from);
        return pieces;
    }
    // Below and above the hole, the whole of `from` across.
    addSlab(pieces, from, axisY, from.min.y(), cut.min.y());
    addSlab(pieces, from, axisY, cut.max.y(), from.max.y());
    // In the hole's layers: in front of and behind it, the whole of `from` along x.
    CubeBox layers = from;
    layers.min.y() = cut.min.y();
    layers.max.y() = cut.max.y();
    addSlab(pieces, layers, axisZ, from.min.z(), cut.min.z());
    addSlab(pieces, layers, axisZ, cut.max.z(), from.max.z());
    // Left and right of it.
    CubeBox row = layers;
    row.min.z() = cut.min.z();
    row.max.z() = cut.max.z();
    addSlab(pieces, row, axisX, from.min.x(), cut.min.x());
    addSlab(pieces, row, axisX, cut.max.x(), from.max.x());
    return pieces;
}
