// GltfAccessor: reads the elements of one accessor of a glTF model (positions, normals,
// texture coordinates, indices) as numbers, after checking that every byte it would read
// lies inside its buffer view and buffer.
//
// Floats are read as they are; integer components as their value, or scaled to 0..1
// (unsigned) or -1..1 (signed) when the accessor says "normalized". A damaged file (an
// index out of range, a view or element past the end of its buffer, an element type the
// engine does not read, sparse storage) ends in the fatal report
// "readGltf() failed: <what> in "<file>"".
// Depends on: tinygltf (the model's structures), core/FatalError.
#pragma once

#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

class GltfAccessor {
public:
    // The most elements an accessor, and vertices a model, may have.
    static const size_t maxElements = 1 << 24;

    // The accessor at index, which must hold elements of nbComponents numbers
    // (1 for scalars, 2, 3 or 4 for vectors). what names it in reports ("POSITION").
    GltfAccessor(const tinygltf::Model& model, int index, int nbComponents, const std::string& what,
                 const std::string& parPath);

    size_t count() const { return nbElements; }
    // Component c of element i (i < count()).
    double get(size_t i, int c) const;
    // Scalar element i as an index (the accessor must hold unsigned integers).
    size_t index(size_t i) const;

private:
    [[noreturn]] void fail(const std::string& what) const;

    std::string path;
    std::string name;
    const unsigned char* data = nullptr;  // the first element; null when every element is 0
    size_t nbElements = 0;
    size_t stride = 0;
    int componentType = 0;
    int componentSize = 0;
    bool normalized = false;
};
