/*
 * Collects quads and triangles per texture in a map, uploads each non-empty list into a pair of
 * static ARB buffers, and draws the records with fixed-function vertex and texture-coordinate
 * arrays. initVBOSupport must run with a current context before upload or draw. It fills the
 * entry-point variables and the vboSupported flag that makeVBO, draw and the destructor check.
 * upload runs once and makes two passes over the map, so drawLast batches land at the end of
 * buffers. draw walks that vector in order, switching the texture environment and the opaque scope
 * per record.
 */
#include "gl/VBOBatchSet.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "core/FatalError.h"
#include "gl/FrameStats.h"
#include "gl/OpaqueScope.h"
#include "platform/GLProcAddress.h"

// The extension's entry points, under this module's own names (an executable defining the
// GLEW library's names would replace the library's own variables).
namespace {

// Stays false until initVBOSupport finds both the extension and all four entry points.
bool vboSupported = false;
PFNGLGENBUFFERSARBPROC vboGenBuffers = nullptr;
PFNGLBINDBUFFERARBPROC vboBindBuffer = nullptr;
PFNGLBUFFERDATAARBPROC vboBufferData = nullptr;
PFNGLDELETEBUFFERSARBPROC vboDeleteBuffers = nullptr;

const char* const vboExtensionName = "GL_ARB_vertex_buffer_object";

unsigned int makeBuffer(const void* data, size_t nbBytes)
{
    GLuint name = 0;
    vboGenBuffers(1, &name);
    // The buffer must be bound first: glBufferDataARB fills whichever buffer is bound to the array
    // target.
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, name);
    // Static usage: the data is written once here and afterwards only read by draws.
    vboBufferData(GL_ARRAY_BUFFER_ARB, (GLsizeiptrARB)nbBytes, data, GL_STATIC_DRAW_ARB);
    return name;
}

void deleteBuffer(unsigned int name)
{
    GLuint buffer = name;
    vboBindBuffer(GL_ARRAY_BUFFER_ARB, buffer);
    vboDeleteBuffers(1, &buffer);
}

// A record of the corners; GL buffers only when the extension is there.
VBO makeVBO(const std::vector<Float3>& corners, const std::vector<Float2>& texCoords, unsigned int texture, bool quads)
{
    VBO vbo;
    vbo.count = (int)corners.size();
    vbo.texture = texture;
    vbo.quads = quads;
    // Without the extension the record keeps only its count, texture and kind. Its buffer names
    // stay 0 and opaqueTexture stays false.
    if (!vboSupported)
        return vbo;
    vbo.opaqueTexture = !OpaqueScope::textureHasAlpha(texture);
    vbo.vertexBuffer = makeBuffer(corners.data(), corners.size() * sizeof(Float3));
    vbo.texCoordBuffer = makeBuffer(texCoords.data(), texCoords.size() * sizeof(Float2));
    return vbo;
}

static_assert(sizeof(Float3) == 3 * sizeof(float) && sizeof(Float2) == 2 * sizeof(float),
              "vectors are uploaded as tightly packed floats");

}  // namespace

bool extensionListHas(const char* extensionList, const char* name)
{
    // Rejects an empty or spaced name up front. An empty name would match at the very start of any
    // list.
    if (extensionList == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    size_t length = std::strlen(name);
    const char* searchFrom = extensionList;
    for (;;) {
        const char* found = std::strstr(searchFrom, name);
        if (found == nullptr)
            return false;
        const char* end = found + length;
        // A match counts only between word boundaries. Searching "GL_A" in "GL_AB GL_A" finds
        // "GL_AB" first, fails the end test, and the next search finds the whole word.
        if ((found == searchFrom || found[-1] == ' ') && (*end == ' ' || *end == '\0'))
            return true;
        // Resumes after the rejected match, so a later occurrence is still checked.
        searchFrom = end;
    }
}

void initVBOSupport()
{
    // A null list from glGetString, for instance with no current context, makes extensionListHas
    // return false.
    vboSupported = extensionListHas((const char*)glGetString(GL_EXTENSIONS), vboExtensionName);
    if (vboSupported) {
        vboGenBuffers = (PFNGLGENBUFFERSARBPROC)GLProcAddress::find("glGenBuffersARB");
        vboBindBuffer = (PFNGLBINDBUFFERARBPROC)GLProcAddress::find("glBindBufferARB");
        vboBufferData = (PFNGLBUFFERDATAARBPROC)GLProcAddress::find("glBufferDataARB");
        vboDeleteBuffers = (PFNGLDELETEBUFFERSARBPROC)GLProcAddress::find("glDeleteBuffersARB");
        // An entry point the lookup cannot give is a missing extension too.
        vboSupported = vboGenBuffers && vboBindBuffer && vboBufferData && vboDeleteBuffers;
    }
    if (!vboSupported)
        std::printf("!!! ERROR !!! vertex buffer objects are not supported, nothing will be displayed.\n");
}

bool isVBOSupported()
{
    return vboSupported;
}

VBOBatchSet::~VBOBatchSet()
{
    // Without the extension no buffers were made and the entry points may be null, so nothing is
    // deleted.
    if (!vboSupported)
        return;
    for (const VBO& vbo : buffers) {
        deleteBuffer(vbo.vertexBuffer);
        deleteBuffer(vbo.texCoordBuffer);
    }
}

void VBOBatchSet::addQuad(const Float3 corners[4], const Float2 texCoords[4], unsigned int texture)
{
    TextureBatch& b = batch(texture);
    b.verticesQuadVect.insert(b.verticesQuadVect.end(), corners, corners + 4);
    b.texCoordQuadVect.insert(b.texCoordQuadVect.end(), texCoords, texCoords + 4);
}

void VBOBatchSet::addTriangle(const Float3 corners[3], const Float2 texCoords[3], unsigned int texture)
{
    TextureBatch& b = batch(texture);
    b.verticesTriVect.insert(b.verticesTriVect.end(), corners, corners + 3);
    b.texCoordTriVect.insert(b.texCoordTriVect.end(), texCoords, texCoords + 3);
}

TextureBatch& VBOBatchSet::batch(unsigned int texture)
{
    // operator[] inserts an empty batch for a new texture, which is how callers create one to set
    // drawLast before adding geometry.
    return batches[texture];
}

int VBOBatchSet::countBatchedVertices() const
{
    size_t total = 0;
    for (const auto& entry : batches)
        total += entry.second.verticesQuadVect.size() + entry.second.verticesTriVect.size();
    return (int)total;
}

VBOUploadResult VBOBatchSet::upload()
{
    // A second upload would append duplicate records and buffers.
    ASSERT(buffers.empty(), "VBOBatchSet::upload : the set is already uploaded");
    int total = 0;
    // The first pass takes batches with drawLast false, the second those with it true. Within each
    // pass the map keeps ascending texture order.
    for (bool lastPass : {false, true}) {
        for (const auto& entry : batches) {
            const TextureBatch& b = entry.second;
            if (b.drawLast != lastPass)
                continue;
            ASSERT(b.verticesQuadVect.size() == b.texCoordQuadVect.size(), "VBOBatchSet::upload : quad lists differ");
            // Empty lists make no record. A batch holding both quads and triangles makes two
            // records, quads first.
            if (!b.verticesQuadVect.empty())
                buffers.push_back(makeVBO(b.verticesQuadVect, b.texCoordQuadVect, entry.first, true));
            ASSERT(b.verticesTriVect.size() == b.texCoordTriVect.size(),
                   "VBOBatchSet::upload : triangle lists differ");
            if (!b.verticesTriVect.empty())
                buffers.push_back(makeVBO(b.verticesTriVect, b.texCoordTriVect, entry.first, false));
            // Counted whether or not the extension is present, because makeVBO still returns
            // records.
            total += (int)(b.verticesQuadVect.size() + b.verticesTriVect.size());
        }
    }
    nbVertices = total;
    return VBOUploadResult{(int)buffers.size(), total};
}

namespace {

// Whether the current colour is exactly opaque white, unlit, and the texture environment modulates:
// then a texture's colour is drawn as it is, and replacing in place of modulating gives the
// same picture with a shorter fragment shader (the colour is neither interpolated nor
// multiplied: about a tenth of a textured fragment's cost on the software rasterizer).
bool modulatesByWhite()
{
    GLfloat colour[4] = {0.f, 0.f, 0.f, 0.f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode == GL_MODULATE && !glIsEnabled(GL_LIGHTING) && colour[0] == 1.f && colour[1] == 1.f && colour[2] == 1.f && colour[3] == 1.f;
}

}  // namespace

void VBOBatchSet::draw() const
{
    if (!vboSupported || buffers.empty())
        return;
    // Read once before the loop: the same current colour applies to every record of this draw.
    bool opaqueColour = OpaqueScope::currentColourIsOpaque();
    // Opaque textures under white replace the colour (the alpha stays the colour's 1).
    bool replaceOpaque = modulatesByWhite();
    bool replacing = false;
    for (const VBO& vbo : buffers) {
        // A new scope each iteration, active only for an opaque texture under an opaque colour. It
        // ends with the iteration.
        OpaqueScope opaque(opaqueColour && vbo.opaqueTexture);
        bool replace = replaceOpaque && vbo.opaqueTexture;
        // The environment changes only when a record differs from the previous one, so a run of
        // like records costs one call.
        if (replace != replacing) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
            replacing = replace;
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        vboBindBuffer(GL_ARRAY_BUFFER_ARB, vbo.vertexBuffer);
        // With a buffer bound, the pointer argument is an offset into it: nullptr means the
        // buffer's start, and stride 0 means tightly packed.
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        vboBindBuffer(GL_ARRAY_BUFFER_ARB, vbo.texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glBindTexture(GL_TEXTURE_2D, vbo.texture);
        // count is in vertices: a batch of 10 quads draws 40 vertices as GL_QUADS.
        glDrawArrays(vbo.quads ? GL_QUADS : GL_TRIANGLES, 0, vbo.count);
        FrameStats::current().countDraw(vbo.count);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Leaves GL_MODULATE, the mode the loop took as its starting state, if the last record
    // switched to replace.
    if (replacing)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
