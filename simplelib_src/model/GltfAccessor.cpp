/*
 * Turns one glTF accessor into numbers, one element at a time. The constructor checks the
 * accessor, its buffer view and its buffer against each other once. It keeps a pointer to the
 * first element and the stride, so get and index read any element below count() with no further
 * bounds checks. Every failed check goes through fail, which never returns. An accessor without a
 * buffer view keeps a null pointer and reads as zeros.
 */
#include "model/GltfAccessor.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/FatalError.h"

namespace {

// Gives the bytes per component for the types get can read; 0 marks any other type, and the
// constructor refuses it.
int componentBytes(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Gives the numbers per element for scalars and 2- to 4-vectors; matrix types give 0, so they
// never match a requested count.
int componentsOf(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

GltfAccessor::GltfAccessor(const tinygltf::Model& model, int accessorIndex, int nbComponents, const std::string& what,
                           const std::string& parPath)
    : path(parPath), name(what + " accessor " + std::to_string(accessorIndex))
{
    if (accessorIndex < 0 || (size_t)accessorIndex >= model.accessors.size())
        fail("no such accessor");
    const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
    if (accessor.sparse.isSparse)
        fail("sparse storage is not supported");
    if (componentsOf(accessor.type) != nbComponents)
        fail("expected " + std::to_string(nbComponents) + " components an element");
    componentType = accessor.componentType;
    componentSize = componentBytes(componentType);
    if (componentSize == 0)
        fail("component type " + std::to_string(componentType) + " is not supported");
    normalized = accessor.normalized;
    nbElements = accessor.count;
    if (nbElements > maxElements)
        fail("more than " + std::to_string(maxElements) + " elements");
    // For example, a float VEC3 element is 4 * 3 = 12 bytes.
    const size_t elementSize = (size_t)componentSize * (size_t)nbComponents;

    if (accessor.bufferView < 0)
        return;  // no storage: every element is zero
    if ((size_t)accessor.bufferView >= model.bufferViews.size())
        fail("no such buffer view " + std::to_string(accessor.bufferView));
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || (size_t)view.buffer >= model.buffers.size())
        fail("no such buffer " + std::to_string(view.buffer));
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    // Each test subtracts instead of adding, so no sum can wrap: the offset is checked first, then
    // the length left after it.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        fail("buffer view " + std::to_string(accessor.bufferView) + " runs past the end of its buffer");
    // A byteStride of zero means the elements are tightly packed. A stride below the element size
    // would make consecutive elements overlap.
    stride = view.byteStride != 0 ? view.byteStride : elementSize;
    if (stride < elementSize)
        fail("byte stride " + std::to_string(stride) + " is smaller than an element");
    if (nbElements > 0) {
        // The last element must end inside the view; checked without overflowing.
        const size_t last = nbElements - 1;
        // Example: a view of 100 bytes, accessor offset 4, 12-byte elements and stride 16. With 6
        // elements, last = 5 and (100 - 4 - 12) / 16 = 5, so the last element ends at byte 96 and
        // passes. With 7 elements, 6 > 5 fails.
        if (accessor.byteOffset > view.byteLength || elementSize > view.byteLength - accessor.byteOffset ||
            last > (view.byteLength - accessor.byteOffset - elementSize) / stride)
            fail("its " + std::to_string(nbElements) + " elements run past the end of buffer view " +
                 std::to_string(accessor.bufferView));
        // An empty accessor keeps data null and reads nothing.
        data = buffer.data() + view.byteOffset + accessor.byteOffset;
    }
}

void GltfAccessor::fail(const std::string& what) const
{
    FATAL(("readGltf() failed: " + name + ": " + what + " in \"" + path + "\"").c_str());
}

double GltfAccessor::get(size_t i, int c) const
{
    if (data == nullptr)
        return 0.0;
    // The constructor has shown that every byte of the elements below count() lies inside the
    // view; components follow each other componentSize bytes apart.
    const unsigned char* at = data + i * stride + (size_t)c * (size_t)componentSize;
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        double value = (signed char)*at;
        // A value of -128 gives about -1.008, so normalized signed values are clamped to -1; 127
        // gives exactly 1.
        return normalized ? std::max(value / 127.0, -1.0) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *at / 255.0 : *at;
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t value;
        // memcpy copes with unaligned bytes; the value is taken in the host's byte order.
        std::memcpy(&value, at, 2);
        return normalized ? std::max(value / 32767.0, -1.0) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return normalized ? value / 65535.0 : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t value;
        std::memcpy(&value, at, 4);
        // Dividing by 2^32 - 1 makes the largest value read as exactly 1.
        return normalized ? value / 4294967295.0 : value;
    }
    // Only FLOAT is left, because the constructor refuses any type componentBytes does not know.
    default: {
        float value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

size_t GltfAccessor::index(size_t i) const
{
    if (data == nullptr)
        return 0;
    // index ignores normalized and accepts only the unsigned types; signed or float index data is
    // fatal.
    const unsigned char* at = data + i * stride;
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    default:
        fail("indices must be unsigned integers");
    }
}
