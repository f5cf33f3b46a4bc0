#include "model/ObjMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace {

float dot(const Float3& a, const Float3& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

Float3 cross(const Float3& a, const Float3& b)
{
    return Float3(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

// Unit vector, or (0, 0, 0) for a zero vector (never a non-finite normal).
Float3 unit(const Float3& v)
{
    float length = v.length();
    return length > 0.f ? v / length : Float3(0.f, 0.f, 0.f);
}

}  // namespace

ObjGroup* ObjMesh::findGroup(const std::string& name)
{
    for (ObjGroup& group : groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

ObjGroup& ObjMesh::addGroup(const std::string& name)
{
    if (ObjGroup* existing = findGroup(name))
        return *existing;
    groups.push_front(ObjGroup());
    groups.front().name = name;
    return groups.front();
}

int ObjMesh::findMaterial(const std::string& name) const
{
    for (size_t i = 0; i < materials.size(); i++)
        if (materials[i].name == name)
            return (int)i;
    return unknownMaterial(name);
}

int ObjMesh::unknownMaterial(const std::string& name)
{
    std::fprintf(stderr, "glmFindMaterial():  can't find material \"%s\".\n", name.c_str());
    return 0;
}

void ObjMesh::scale(float factor)
{
    for (Float3& vertex : vertices)
        vertex *= factor;
}

void ObjMesh::computeFacetNormals()
{
    facetNormals.clear();
    for (ObjTriangle& triangle : triangles) {
        const Float3& p0 = vertices[triangle.vindices[0] - 1];
        const Float3& p1 = vertices[triangle.vindices[1] - 1];
        const Float3& p2 = vertices[triangle.vindices[2] - 1];
        triangle.findex = (int)facetNormals.size();
        facetNormals.push_back(unit(cross(p1 - p0, p2 - p0)));
    }
}

void ObjMesh::computeVertexNormals(float angle)
{
    // In double precision, so that 90 degrees gives a tiny positive value and
    // perpendicular faces are not averaged.
    const float cosAngle = (float)std::cos(angle * M_PI / 180.0);

    // The file's normals stay, at unit length; computed ones are appended after them.
    nbFileNormals = std::min(nbFileNormals, normals.size());
    normals.resize(nbFileNormals);
    std::vector<bool> usable(nbFileNormals);
    for (size_t n = 0; n < nbFileNormals; n++) {
        normals[n] = unit(normals[n]);
        usable[n] = normals[n].x() != 0.f || normals[n].y() != 0.f || normals[n].z() != 0.f;
    }

    // The triangles using each vertex, in triangle order.
    std::vector<std::vector<int>> users(vertices.size());
    for (size_t t = 0; t < triangles.size(); t++)
        for (int corner = 0; corner < 3; corner++) {
            std::vector<int>& list = users[triangles[t].vindices[corner] - 1];
            if (list.empty() || list.back() != (int)t)
                list.push_back((int)t);
        }

    auto add = [this](const Float3& normal) {
        normals.push_back(normal);
        return (int)normals.size();
    };
    // Gives the triangle's corners at vertex v the normal index, unless they keep the file's.
    auto setCorners = [&](int t, size_t v, int normalIndex) {
        ObjTriangle& triangle = triangles[t];
        for (int corner = 0; corner < 3; corner++) {
            const int kept = triangle.nindices[corner];
            const bool fromFile = kept >= 1 && (size_t)kept <= nbFileNormals && usable[kept - 1];
            if (triangle.vindices[corner] == (int)v + 1 && !fromFile)
                triangle.nindices[corner] = normalIndex;
        }
    };
    auto facetOf = [this](int t) -> const Float3& { return facetNormals[triangles[t].findex]; };

    std::vector<int> byAngle;
    std::vector<std::pair<int, int>> grouped;  // (smoothing group, triangle)
    for (size_t v = 0; v < users.size(); v++) {
        const std::vector<int>& list = users[v];
        if (list.empty()) {
            std::fprintf(stderr, "glmVertexNormals(): vertex w/o a triangle\n");
            continue;
        }
        byAngle.clear();
        grouped.clear();
        for (int t : list) {
            if (triangles[t].smoothingGroup == ObjTriangle::smoothingByAngle)
                byAngle.push_back(t);
            else
                grouped.emplace_back(triangles[t].smoothingGroup, t);
        }

        // Without a smoothing group: the angle rule, against the first such triangle.
        if (!byAngle.empty()) {
            const Float3 reference = facetOf(byAngle[0]);
            std::vector<bool> averaged(byAngle.size());
            Float3 sum(0.f, 0.f, 0.f);
            for (size_t i = 0; i < byAngle.size(); i++) {
                averaged[i] = dot(facetOf(byAngle[i]), reference) > cosAngle;
                if (averaged[i])
                    sum += facetOf(byAngle[i]);
            }
            const int averageIndex = add(unit(sum));
            for (size_t i = 0; i < byAngle.size(); i++)
                setCorners(byAngle[i], v, averaged[i] ? averageIndex : add(facetOf(byAngle[i])));
        }

        // Flat triangles their own facet normal; each group above 0 its average. Sorted,
        // so that the time grows with the triangles at the vertex, not their square.
        std::sort(grouped.begin(), grouped.end());
        for (size_t first = 0; first < grouped.size();) {
            const int group = grouped[first].first;
            size_t end = first;
            Float3 sum(0.f, 0.f, 0.f);
            for (; end < grouped.size() && grouped[end].first == group; end++)
                sum += facetOf(grouped[end].second);
            const int averageIndex = group > 0 ? add(unit(sum)) : 0;
            for (; first < end; first++)
                setCorners(grouped[first].second, v, group > 0 ? averageIndex : add(facetOf(grouped[first].second)));
        }
    }
}

namespace {

// A cell of the welding grid: each coordinate divided by the cell size, rounded down.
// Kept as doubles, so that no coordinate and no distance overflows a cell number.
struct WeldCell {
    double x, y, z;
    bool operator==(const WeldCell& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct WeldCellHash {
    size_t operator()(const WeldCell& cell) const
    {
        // + 0.0 makes -0.0 hash as 0.0, which it equals.
        std::hash<double> hash;
        size_t h = hash(cell.x + 0.0);
        h = h * 1000003u ^ hash(cell.y + 0.0);
        return h * 1000003u ^ hash(cell.z + 0.0);
    }
};

bool closeTo(const Float3& a, const Float3& b, float distance)
{
    return std::fabs(a.x() - b.x()) < distance && std::fabs(a.y() - b.y()) < distance &&
           std::fabs(a.z() - b.z()) < distance;
}

}  // namespace

void ObjMesh::weld(float distance)
{
    // Kept vertices are filed in a grid of cells a little larger than the distance: a
    // vertex can only merge with kept vertices of its own cell or the 26 around it, and
    // the first of them (the lowest index) that is close enough wins, as if every kept
    // vertex had been tried in order. The margin covers the rounding of the division.
    const double cellSize = (double)distance * 1.001;
    std::unordered_map<WeldCell, std::vector<int>, WeldCellHash> grid;
    grid.reserve(vertices.size());
    std::vector<Float3> kept;
    std::vector<int> newIndex(vertices.size());
    for (size_t i = 0; i < vertices.size(); i++) {
        const Float3& vertex = vertices[i];
        const bool finite = std::isfinite(vertex.x()) && std::isfinite(vertex.y()) && std::isfinite(vertex.z());
        if (!finite || !(distance > 0.f)) {
            // Never close to anything: a new kept vertex, filed nowhere.
            kept.push_back(vertex);
            newIndex[i] = (int)kept.size();
            continue;
        }
        const WeldCell cell = {std::floor(vertex.x() / cellSize), std::floor(vertex.y() / cellSize),
                               std::floor(vertex.z() / cellSize)};
        int found = -1;
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                for (int dz = -1; dz <= 1; dz++) {
                    auto bucket = grid.find(WeldCell{cell.x + dx, cell.y + dy, cell.z + dz});
                    if (bucket == grid.end())
                        continue;
                    for (int candidate : bucket->second) {
                        if (found >= 0 && candidate >= found)
                            break;  // indices rise along a bucket
                        if (closeTo(vertex, kept[candidate], distance)) {
                            found = candidate;
                            break;
                        }
                    }
                }
        if (found < 0) {
            found = (int)kept.size();
            kept.push_back(vertex);
            grid[cell].push_back(found);
        }
        newIndex[i] = found + 1;
    }
    for (ObjTriangle& triangle : triangles)
        for (int& index : triangle.vindices)
            index = newIndex[index - 1];
    vertices.swap(kept);
}

bool ObjMesh::segmentHit(const Float3& start, const Float3& end, Float3& out) const
{
    for (const ObjTriangle& triangle : triangles) {
        const Float3& normal = facetNormals[triangle.findex];
        const Float3& p0 = vertices[triangle.vindices[0] - 1];
        const Float3& p1 = vertices[triangle.vindices[1] - 1];
        const Float3& p2 = vertices[triangle.vindices[2] - 1];
        float startSide = dot(normal, start - p0);
        float endSide = dot(normal, end - p0);
        if (startSide * endSide > 0.f || startSide == endSide)
            continue;  // both ends on one side, or the segment lies in the plane
        Float3 crossing = start + (end - start) * (startSide / (startSide - endSide));
        // Inside when the crossing lies on the inner side of all three edges.
        if (dot(cross(p1 - p0, crossing - p0), normal) >= 0.f &&
            dot(cross(p2 - p1, crossing - p1), normal) >= 0.f &&
            dot(cross(p0 - p2, crossing - p2), normal) >= 0.f) {
            out = crossing;
            return true;
        }
    }
    return false;
}
