/*
 * Draws and builds axis-aligned boxes centred on the origin from shared per-face tables.
 * cornerSigns gives each corner's sign on each axis, and faceAxis, faceU and faceV pick the axis a
 * face lies across and the axes its texture runs along. drawBox sends each face through
 * boxFaceCorners and groups runs of one texture into a glBegin/glEnd batch, reporting each batch's
 * vertices to FrameStats. buildBoxGeometry reads the same corner tables with its own texture
 * tables. The quad helpers come in pairs: the draw form binds, begins, emits and counts, while the
 * emit form only adds vertices inside a glBegin(GL_QUADS) the caller already opened.
 */
#include "draw/BoxGeometry.h"

#include <GL/glew.h>

#include <cstdlib>

#include "gl/FrameStats.h"
#include "gl/Scene3D.h"

namespace {

// Corner signs of each face, corners in drawing order: -1 stands for -h, +1 for +h.
const int cornerSigns[nbBoxFaces][4][3] = {
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      // top
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},  // bottom
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      // front
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},  // back
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},  // left
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},      // right
};

// The outward unit normal of each face, in face order; boxFaceBounds reads its sign on the face's
// own axis to put the face at +h or -h.
const float faceNormals[nbBoxFaces][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};

// The axis each face lies across (the one the inside-out flag mirrors), and the box axes its
// texture's u and v run along.
const int faceAxis[nbBoxFaces] = {1, 1, 2, 2, 0, 0};
const int faceU[nbBoxFaces] = {0, 0, 0, 0, 2, 2};
const int faceV[nbBoxFaces] = {2, 2, 1, 1, 1, 1};

// Per corner, whether u and v take the repeat count (1) or 0, in drawBox.
const int drawnU[nbBoxFaces][4] = {{1, 1, 0, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}};
const int drawnV[nbBoxFaces][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, 1}};

// Per corner, whether u and v take the high corner (1) or the low one (0), in buildBoxGeometry.
const int builtU[nbBoxFaces][4] = {{0, 0, 1, 1}, {0, 1, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}};
const int builtV[nbBoxFaces][4] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}};

}  // namespace

int drawBox(const unsigned int* faceTextures, Float3 size, Float3 repeat, bool insideOut, unsigned faceMask)
{
    Float3 half = size * 0.5f;
    // Without textures the box is drawn as lines on both sides with no culling; the end of the
    // function puts the 3D pass's surface modes back.
    if (faceTextures == nullptr) {
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_CULL_FACE);
    }
    int nbBatches = 0, nbFacesInBatch = 0;
    unsigned int bound = 0;
    for (int face = 0; face < nbBoxFaces; face++) {
        if ((faceMask & (1u << face)) == 0)
            continue;
        // Without textures, rebind stays false, so all drawn faces share one batch. With textures,
        // only a change from the last bound name starts a new batch, so textures {A,A,B,B,A,A}
        // give three batches: faces that share a texture but are not next to each other are not
        // merged.
        bool rebind = faceTextures != nullptr && (nbBatches == 0 || faceTextures[face] != bound);
        if (nbBatches == 0 || rebind) {
            if (nbBatches > 0) {
                glEnd();
                FrameStats::current().countDraw(4 * nbFacesInBatch);
            }
            if (faceTextures != nullptr) {
                bound = faceTextures[face];
                glBindTexture(GL_TEXTURE_2D, bound);
            }
            glBegin(GL_QUADS);
            nbBatches++;
            nbFacesInBatch = 0;
        }
        glNormal3fv(faceNormals[face]);
        Float3 corners[4];
        Float2 texCoords[4];
        boxFaceCorners(face, half, repeat, insideOut, corners, texCoords);
        for (int corner = 0; corner < 4; corner++) {
            glTexCoord2f(texCoords[corner].x(), texCoords[corner].y());
            glVertex3f(corners[corner].x(), corners[corner].y(), corners[corner].z());
        }
        nbFacesInBatch++;
    }
    // With an empty faceMask no batch was begun, so glEnd is skipped and 0 is returned.
    if (nbBatches > 0) {
        glEnd();
        FrameStats::current().countDraw(4 * nbFacesInBatch);
    }
    if (faceTextures == nullptr)
        Scene3D::applySurfaceModes();  // the 3D pass's, whatever was set before
    return nbBatches;
}

void boxFaceCorners(int face, Float3 halfSize, Float3 repeat, bool insideOut, Float3 corners[4], Float2 texCoords[4])
{
    const float side = insideOut ? -1.f : 1.f;
    for (int corner = 0; corner < 4; corner++) {
        // For example, top face corner 0 with repeat (2,1,3) takes repeat[faceU=0] = 2 and
        // repeat[faceV=2] = 3, giving (2,3).
        texCoords[corner] = Float2(drawnU[face][corner] ? repeat[faceU[face]] : 0.f,
                                   drawnV[face][corner] ? repeat[faceV[face]] : 0.f);
        for (int axis = 0; axis < 3; axis++) {
            // Only the face's own axis is mirrored, which moves the face to the opposite wall.
            // With half (1,2,3), top corner 0 goes from (-1,2,-3) to (-1,-2,-3), while the corner
            // order and texture coordinates stay the same.
            corners[corner][axis] = cornerSigns[face][corner][axis] * halfSize[axis];
            if (axis == faceAxis[face])
                corners[corner][axis] *= side;
        }
    }
}

void boxFaceBounds(int face, Float3 halfSize, bool insideOut, Float3& low, Float3& high)
{
    // Starts from the whole box and collapses the face's axis onto one plane. For the top face
    // with half (1,2,3), both y values become 2 (or -2 inside out), which matches boxFaceCorners.
    low = halfSize * -1.f;
    high = halfSize;
    const int axis = faceAxis[face];
    const float across = faceNormals[face][axis] * halfSize[axis] * (insideOut ? -1.f : 1.f);
    low[axis] = across;
    high[axis] = across;
}

void drawBoxTextureShifts(int draws[nbBoxShiftDraws])
{
    // In the range of the classic generator, 0 to 32767, on every platform.
    for (int i = 0; i < nbBoxShiftDraws; i++)
        draws[i] = std::rand() % (maxBoxShiftDraw + 1);
}

void buildBoxGeometry(Float3 halfSize, Float3 texLow, Float3 texHigh, const int* shiftDraws, Float3 vertices[24],
                      Float2 texCoords[24])
{
    for (int face = 0; face < nbBoxFaces; face++)
        for (int corner = 0; corner < 4; corner++) {
            const int* signs = cornerSigns[face][corner];
            // The vertices are never mirrored here, and face f's corners land at indices 4f to
            // 4f+3, so the eight corners of pair p start at 8p.
            vertices[face * 4 + corner] =
                Float3(signs[0] * halfSize.x(), signs[1] * halfSize.y(), signs[2] * halfSize.z());
            int u = faceU[face], v = faceV[face];
            texCoords[face * 4 + corner] = Float2(builtU[face][corner] ? texHigh[u] : texLow[u],
                                                  builtV[face][corner] ? texHigh[v] : texLow[v]);
        }
    if (shiftDraws == nullptr)
        return;
    // One shift per pair of opposite faces (top/bottom, front/back, left/right): v first.
    for (int pair = 0; pair < 3; pair++) {
        int firstFace = pair * 2;
        // A draw of maxBoxShiftDraw shifts by the full texHigh value on that axis; for example, a
        // draw of 16384 with texHigh v = 2 gives about 1.0. Both faces of a pair share the same
        // faceU and faceV, so the first face's axes serve for both.
        float shiftV = (float)shiftDraws[2 * pair] * texHigh[faceV[firstFace]] / maxBoxShiftDraw;
        float shiftU = (float)shiftDraws[2 * pair + 1] * texHigh[faceU[firstFace]] / maxBoxShiftDraw;
        for (int i = firstFace * 4; i < firstFace * 4 + 8; i++)
            texCoords[i] += Float2(shiftU, shiftV);
    }
}

void drawHorizontalQuad(float width, float depth, int texture, Float2 repeat, bool underside)
{
    if (texture != -1)
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBegin(GL_QUADS);
    emitHorizontalQuad(Float3(0.f, 0.f, 0.f), width, depth, repeat, underside);
    glEnd();
    FrameStats::current().countDraw(4);
}

void emitHorizontalQuad(Float3 centre, float width, float depth, Float2 repeat, bool underside)
{
    float w = width / 2, d = depth / 2;
    float ru = repeat.x(), rv = repeat.y();
    float x = centre.x(), y = centre.y(), z = centre.z();
    // The underside lists the same corners in the opposite winding with a downward normal. Each
    // corner keeps its texture coordinate, so the texture is not mirrored between the two sides.
    if (!underside) {
        glNormal3f(0.f, 1.f, 0.f);
        glTexCoord2f(ru, rv);
        glVertex3f(x - w, y, z - d);
        glTexCoord2f(ru, 0.f);
        glVertex3f(x - w, y, z + d);
        glTexCoord2f(0.f, 0.f);
        glVertex3f(x + w, y, z + d);
        glTexCoord2f(0.f, rv);
        glVertex3f(x + w, y, z - d);
    } else {
        glNormal3f(0.f, -1.f, 0.f);
        glTexCoord2f(ru, rv);
        glVertex3f(x - w, y, z - d);
        glTexCoord2f(0.f, rv);
        glVertex3f(x + w, y, z - d);
        glTexCoord2f(0.f, 0.f);
        glVertex3f(x + w, y, z + d);
        glTexCoord2f(ru, 0.f);
        glVertex3f(x - w, y, z + d);
    }
}

void drawQuad(int texture, const Float3 corners[4], Float2 repeat)
{
    if (texture != -1)
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBegin(GL_QUADS);
    emitQuad(corners, repeat);
    glEnd();
    FrameStats::current().countDraw(4);
}

void emitQuad(const Float3 corners[4], Float2 repeat)
{
    const float texCoords[4][2] = {{repeat.x(), repeat.y()}, {repeat.x(), 0.f}, {0.f, 0.f}, {0.f, repeat.y()}};
    glNormal3f(0.f, -1.f, 0.f);
    for (int i = 0; i < 4; i++) {
        glTexCoord2fv(texCoords[i]);
        glVertex3f(corners[i].x(), corners[i].y(), corners[i].z());
    }
}

void rotateXYZ(float a, float b, float c)
{
    // Each glRotatef multiplies onto the right of the current matrix, so vertices drawn afterwards
    // turn by c about Z first, then b about Y, then a about X.
    glRotatef(a, 1.f, 0.f, 0.f);
    glRotatef(b, 0.f, 1.f, 0.f);
    glRotatef(c, 0.f, 0.f, 1.f);
}
