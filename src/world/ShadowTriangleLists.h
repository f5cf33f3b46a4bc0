// ShadowTriangleLists: an aggregate's shadow triangles, one point list per shadow face.
//
// Most aggregates carry no shadow triangles at all (a world before its shadows are
// computed, a generated landscape), and a world holds hundreds of thousands of aggregates:
// the six lists live in one block made on the first write, so an aggregate without shadows
// costs one null pointer instead of six empty lists, and loading such a world allocates
// nothing per aggregate. Reading a face of an aggregate without the block gives an empty
// list. Copies copy the lists.
//
// Depends on: core/BasicVector.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/BasicVector.h"

class ShadowTriangleLists {
public:
    static const int nbFaces = 6;
    typedef std::array<std::vector<Float3>, nbFaces> Lists;

    ShadowTriangleLists() = default;
    ShadowTriangleLists(const ShadowTriangleLists& other);
    ShadowTriangleLists& operator=(const ShadowTriangleLists& other);
    ShadowTriangleLists(ShadowTriangleLists&&) noexcept = default;
    ShadowTriangleLists& operator=(ShadowTriangleLists&&) noexcept = default;

    // The list of one face, made writable (the block is made when missing).
    std::vector<Float3>& operator[](int face)
    {
        if (!lists)
            lists = std::make_unique<Lists>();
        return (*lists)[(size_t)face];
    }
    const std::vector<Float3>& operator[](int face) const { return all()[(size_t)face]; }

    Lists::const_iterator begin() const { return all().begin(); }
    Lists::const_iterator end() const { return all().end(); }

    // Every list empty, and the block given back.
    void clear() { lists.reset(); }

private:
    const Lists& all() const { return lists ? *lists : none; }

    static const Lists none;
    std::unique_ptr<Lists> lists;
};
