// The walk works in double precision: the origin's cell by flooring, then from border to
// border, each border's ray parameter computed afresh from the origin (no sums that drift),
// so a ray through a cube's edge meets both borders at the same parameter.
#include "editor/CubePicker.h"

#include <cmath>
#include <limits>

#include "world/CubeTypeList.h"
#include "world/WorldIndexator.h"

namespace {

// Cell coordinates beyond this are too far for int cube coordinates: nothing is picked.
const double farCell = 1e9;

bool isFinite(const Float3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The ray parameter (in lengths of the direction) at which the ray leaves the region table,
// or a negative value when it never runs inside it. No cell whose centre lies outside the
// table holds anything.
double tableExit(const WorldIndexator& regions, const Float3& origin, const Float3& direction)
{
    double exit = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; a++) {
        double lo = (double)regions.tableMin[a] * regions.sizeOneRegion;
        double hi = (double)(regions.tableMin[a] + regions.tableRegionSize[a]) * regions.sizeOneRegion;
        double o = origin[a], d = direction[a];
        if (d == 0.) {
            if (o < lo || o > hi)
                return -1.;
            continue;
        }
        exit = std::fmin(exit, ((d > 0. ? hi : lo) - o) / d);
    }
    return exit;
}

}  // namespace

CubePick CubePicker::pick(WorldIndexator& regions, const Float3& origin, const Float3& direction, float maxDistance)
{
    return pick(regions, regions.cubeTypes().collidableTable(), origin, direction, maxDistance);
}

CubePick CubePicker::pick(WorldIndexator& regions, const std::vector<char>& collidable, const Float3& origin,
                          const Float3& direction, float maxDistance)
{
    CubePick result;
    const double edge = regions.cubeEdge();
    const double length = std::sqrt((double)direction.x() * direction.x() + (double)direction.y() * direction.y() +
                                    (double)direction.z() * direction.z());
    if (!isFinite(origin) || !isFinite(direction) || !(length > 0.) || !(edge > 0.) || !(maxDistance >= 0.f))
        return result;

    // Where the walk may stop: maxDistance, or one cell diagonal past the table's end.
    double exit = tableExit(regions, origin, direction);
    if (exit < 0.)
        return result;
    const double limit = std::fmin((double)maxDistance / length, exit + edge * std::sqrt(3.) / length);

    int cell[3], step[3];
    int startBorder = -1;  // the axis whose border the origin lies on (the most head-on one)
    for (int a = 0; a < 3; a++) {
        double o = origin[a] / edge;
        if (std::fabs(o) > farCell)
            return result;
        double low = std::floor(o);
        cell[a] = (int)low;
        step[a] = direction[a] > 0.f ? 1 : (direction[a] < 0.f ? -1 : 0);
        // On a border and heading down: the cell below is the first one the ray crosses.
        if (step[a] < 0 && low == o)
            cell[a]--;
        if (step[a] != 0 && low == o &&
            (startBorder < 0 || std::fabs(direction[a]) > std::fabs(direction[startBorder])))
            startBorder = a;
    }
    auto solid = [&](const int c[3]) {
        Float3 centre((float)((c[0] + 0.5) * edge), (float)((c[1] + 0.5) * edge), (float)((c[2] + 0.5) * edge));
        return regions.containsPoint(centre, collidable);
    };

    Int3 face(0, 0, 0);
    // Starting on a solid cube's face and heading in enters it by that face, unless the
    // cell behind the origin is solid too: then the ray starts inside the solid.
    if (startBorder >= 0) {
        int behind[3] = {cell[0], cell[1], cell[2]};
        behind[startBorder] -= step[startBorder];
        if (!solid(behind))
            face[startBorder] = -step[startBorder];
    }
    double t = 0.;
    for (;;) {
        if (solid(cell)) {
            result.hit = true;
            result.cube = Int3(cell[0], cell[1], cell[2]);
            result.face = face;
            result.distance = (float)(t * length);
            return result;
        }
        // The next border, on every axis that reaches it at the same parameter.
        double border[3];
        double next = std::numeric_limits<double>::infinity();
        for (int a = 0; a < 3; a++) {
            border[a] = std::numeric_limits<double>::infinity();
            if (step[a] == 0)
                continue;
            double plane = (double)(cell[a] + (step[a] > 0 ? 1 : 0)) * edge;
            border[a] = (plane - origin[a]) / direction[a];
            next = std::fmin(next, border[a]);
        }
        if (!(next <= limit))
            return result;
        int faceAxis = -1;
        for (int a = 0; a < 3; a++) {
            if (border[a] != next)
                continue;
            cell[a] += step[a];
            if (faceAxis < 0 || std::fabs(direction[a]) > std::fabs(direction[faceAxis]))
                faceAxis = a;
        }
        face = Int3(0, 0, 0);
        face[faceAxis] = -step[faceAxis];
        t = next;
    }
}
