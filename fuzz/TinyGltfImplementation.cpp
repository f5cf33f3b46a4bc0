// The glTF library's implementation, compiled from its header into the fuzzing build of the
// engine (the other builds link Debian's shared library, which is made from the same
// header). Compiled here it carries the fuzzer's coverage and the address and
// undefined-behaviour checks into its JSON parsing and buffer handling.
// Its own picture reading and writing are left out (TINYGLTF_NO_STB_IMAGE and
// TINYGLTF_NO_STB_IMAGE_WRITE, set for the whole library in the build): the engine decodes a
// glTF file's pictures with its own loader (the image callback of model/GltfReader).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
