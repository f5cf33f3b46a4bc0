#include "draw/Skybox.h"

#include <GL/glew.h>

#include <cmath>

#include "draw/BoxGeometry.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "gl/OpaqueScope.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"
#include "gl/ViewFrustum.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"

namespace {

// One face of the inside-out box cut into tiles: its two box axes in the plane, where it
// lies across the third, and its corners' texture coordinates by side.
struct FaceGrid {
    int axes[2];      // the lower box axis first
    int across;       // the axis the face lies across
    float acrossAt;   // its position there
    Float3 half;      // the box's half sizes
    Float2 tex[2][2]; // texture coordinates at the low (0) or high (1) side of each axis
    int sides[4][2];  // per corner of drawBox's order, its side along each axis

    FaceGrid(int face, const Float3& parHalf) : half(parHalf)
    {
        Float3 corners[4];
        Float2 texCoords[4];
        boxFaceCorners(face, half, Float3(1.f, 1.f, 1.f), true, corners, texCoords);
        across = 0;
        for (int axis = 0; axis < 3; axis++)
            if (corners[0][axis] == corners[1][axis] && corners[0][axis] == corners[2][axis])
                across = axis;
        axes[0] = across == 0 ? 1 : 0;
        axes[1] = across == 2 ? 1 : 2;
        acrossAt = corners[0][across];
        for (int corner = 0; corner < 4; corner++) {
            for (int k = 0; k < 2; k++)
                sides[corner][k] = corners[corner][axes[k]] > 0.f ? 1 : 0;
            tex[sides[corner][0]][sides[corner][1]] = texCoords[corner];
        }
    }

    // The grid line k (0 to tilesPerEdge) along box axis `axis`: a function of the axis and
    // the line alone, so every face through it computes the same value.
    float line(int axis, int k) const
    {
        return half[axis] * ((float)(2 * k - Skybox::tilesPerEdge) / (float)Skybox::tilesPerEdge);
    }
    Float3 point(int k1, int k2) const
    {
        Float3 p;
        p[across] = acrossAt;
        p[axes[0]] = line(axes[0], k1);
        p[axes[1]] = line(axes[1], k2);
        return p;
    }
    Float2 texCoord(int k1, int k2) const
    {
        const float f1 = (float)k1 / (float)Skybox::tilesPerEdge, f2 = (float)k2 / (float)Skybox::tilesPerEdge;
        const Float2& base = tex[0][0];
        return base + (tex[1][0] - base) * f1 + (tex[0][1] - base) * f2;
    }
};

// The tiles of each face (bits as Skybox::tilesToDraw gives them), inside out around the
// origin of the current modelview; neighbouring faces of one texture share a batch, as
// drawBox has them.
void drawTiles(const unsigned int textures[Skybox::nbSlots], float size, const uint64_t tiles[Skybox::nbSlots])
{
    const Float3 half(size * 0.5f, size * 0.5f, size * 0.5f);
    bool begun = false;
    unsigned int bound = 0;
    int nbQuads = 0;
    for (int face = 0; face < Skybox::nbSlots; face++) {
        if (tiles[face] == 0)
            continue;
        if (!begun || textures[face] != bound) {
            if (begun) {
                glEnd();
                FrameStats::current().countDraw(4 * nbQuads);
            }
            bound = textures[face];
            glBindTexture(GL_TEXTURE_2D, bound);
            glBegin(GL_QUADS);
            begun = true;
            nbQuads = 0;
        }
        const FaceGrid grid(face, half);
        Float3 normal(0.f, 0.f, 0.f);
        normal[grid.across] = grid.acrossAt > 0.f ? -1.f : 1.f;  // toward the eye
        glNormal3f(normal.x(), normal.y(), normal.z());
        for (int k2 = 0; k2 < Skybox::tilesPerEdge; k2++)
            for (int k1 = 0; k1 < Skybox::tilesPerEdge; k1++) {
                if ((tiles[face] >> (k2 * Skybox::tilesPerEdge + k1) & 1u) == 0)
                    continue;
                for (const int* side : grid.sides) {
                    const Float2 t = grid.texCoord(k1 + side[0], k2 + side[1]);
                    const Float3 p = grid.point(k1 + side[0], k2 + side[1]);
                    glTexCoord2f(t.x(), t.y());
                    glVertex3f(p.x(), p.y(), p.z());
                }
                nbQuads++;
            }
    }
    if (begun) {
        glEnd();
        FrameStats::current().countDraw(4 * nbQuads);
    }
}

}  // namespace

bool Skybox::alwaysTiles = false;

Skybox::Skybox(const std::string imageNames[nbSlots], float parSize) : size(parSize)
{
    for (int i = 0; i < nbSlots; i++) {
        sprites[i] = SpriteManager::getSprite(imageNames[i], GLManager::state().whiteTexturePath,
                                              SPRITE_HOTSPOT_TOP_LEFT);
        textures[i] = sprites[i]->images[0]->textureId;
    }
}

Skybox::~Skybox()
{
    for (Sprite* sprite : sprites)
        SpriteManager::removeSprite(sprite);
}

void Skybox::draw(const HiddenTest& isHidden) const
{
    // Every texture is made to repeat; on the sky's faces the linear filter would then
    // blend each face's opposite edge into the seams, a thin line along every edge of the
    // box. The faces are clamped to their edges while the box draws, and their previous
    // modes come back afterwards: a picture file may also be used elsewhere, through the
    // same shared texture. Restored in reverse order, so a texture on several faces gets
    // back the mode it had before the first of them.
    GLint previousWrap[nbSlots][2];
    for (int i = 0; i < nbSlots; i++) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &previousWrap[i][0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &previousWrap[i][1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    bool opaque = true;
    for (unsigned int texture : textures)
        opaque = opaque && !OpaqueScope::textureHasAlpha(texture);
    OpaqueScope opaqueScope(opaque);  // in opaque white

    const Scene3D& scene = *GLManager::state().scene3D.get();
    const Float3& eye = scene.camera.position;
    const ViewFrustum frustum = ViewFrustum::ofCurrentProjection(scene.viewMatrix);
    uint64_t tiles[nbSlots], hidden[nbSlots];
    nbTilesHidden = tilesToDraw(frustum, eye, size, isHidden, tiles, hidden);
    bool asTiles = false;
    if (nbTilesHidden > 0) {
        float projection[16], clip[4][4];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        ViewFrustum::clipMatrix(projection, scene.viewMatrix, clip);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const float viewportSize[2] = {(float)viewport[2], (float)viewport[3]};
        asTiles = alwaysTiles || tilesPay(clip, viewportSize, eye, size, tiles, hidden);
    }
    drawnAsTiles = asTiles;
    glColor4ub(255, 255, 255, 255);
    {
        RenderStateScope state;
        state.pushModelView().loadView(scene);
        glTranslatef(eye.x(), eye.y(), eye.z());
        // Whole faces unless the tiles left out save more than the inner edges of those
        // drawn cost: each costs the rasterizer a band of partly covered pixel blocks.
        if (asTiles)
            drawTiles(textures, size, tiles);
        else
            drawBox(textures, Float3(size, size, size), Float3(1.f, 1.f, 1.f), true, facesInView(frustum, eye, size));
    }

    GLint boundAfterDrawing = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundAfterDrawing);
    for (int i = nbSlots - 1; i >= 0; i--) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, previousWrap[i][0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, previousWrap[i][1]);
    }
    glBindTexture(GL_TEXTURE_2D, (GLuint)boundAfterDrawing);
}

unsigned Skybox::facesInView(const ViewFrustum& frustum, const Float3& eye, float size)
{
    const Float3 half(size * 0.5f, size * 0.5f, size * 0.5f);
    unsigned faces = 0;
    for (int face = 0; face < nbBoxFaces; face++) {
        Float3 low, high;
        boxFaceBounds(face, half, true, low, high);
        if (frustum.mayShowBox(low + eye, high + eye))
            faces |= 1u << face;
    }
    return faces;
}

int Skybox::tilesToDraw(const ViewFrustum& frustum, const Float3& eye, float size, const HiddenTest& isHidden,
                        uint64_t tiles[nbSlots], uint64_t* hiddenTiles)
{
    const Float3 half(size * 0.5f, size * 0.5f, size * 0.5f);
    const unsigned faces = facesInView(frustum, eye, size);
    int hidden = 0;
    for (int face = 0; face < nbSlots; face++) {
        tiles[face] = 0;
        if (hiddenTiles != nullptr)
            hiddenTiles[face] = 0;
        if ((faces & (1u << face)) == 0)
            continue;
        const FaceGrid grid(face, half);
        for (int k2 = 0; k2 < tilesPerEdge; k2++)
            for (int k1 = 0; k1 < tilesPerEdge; k1++) {
                const Float3 low = grid.point(k1, k2) + eye, high = grid.point(k1 + 1, k2 + 1) + eye;
                if (!frustum.mayShowBox(low, high))
                    continue;
                if (isHidden && isHidden(low, high)) {
                    hidden++;
                    if (hiddenTiles != nullptr)
                        hiddenTiles[face] |= uint64_t(1) << (k2 * tilesPerEdge + k1);
                    continue;
                }
                tiles[face] |= uint64_t(1) << (k2 * tilesPerEdge + k1);
            }
    }
    return hidden;
}

bool Skybox::tilesPay(const float clip[4][4], const float viewport[2], const Float3& eye, float size,
                      const uint64_t tiles[nbSlots], const uint64_t hidden[nbSlots])
{
    // Window pixels a partly covered block wastes per pixel of edge, on each side of it.
    const float edgeBand = 2.f;
    // What an edge that reaches behind the eye may cost: the window's diagonal.
    const float unknownEdge = viewport[0] + viewport[1];
    const Float3 half(size * 0.5f, size * 0.5f, size * 0.5f);
    float saved = 0.f, cost = 0.f;
    for (int face = 0; face < nbSlots; face++) {
        if ((tiles[face] | hidden[face]) == 0)
            continue;
        const FaceGrid grid(face, half);
        for (int bit = 0; bit < tilesPerEdge * tilesPerEdge; bit++) {
            const bool drawn = (tiles[face] >> bit & 1u) != 0;
            if (!drawn && (hidden[face] >> bit & 1u) == 0)
                continue;
            const int k1 = bit % tilesPerEdge, k2 = bit / tilesPerEdge;
            float x[4], y[4];
            bool inFront = true;
            for (int corner = 0; corner < 4; corner++) {
                const Float3 p = grid.point(k1 + grid.sides[corner][0], k2 + grid.sides[corner][1]) + eye;
                float c[4];
                for (int row = 0; row < 4; row++)
                    c[row] = clip[row][0] * p.x() + clip[row][1] * p.y() + clip[row][2] * p.z() + clip[row][3];
                inFront = inFront && c[3] > 1e-3f;
                x[corner] = inFront ? c[0] / c[3] * 0.5f * viewport[0] : 0.f;
                y[corner] = inFront ? c[1] / c[3] * 0.5f * viewport[1] : 0.f;
            }
            float perimeter = 0.f, area = 0.f;
            for (int k = 0; k < 4; k++) {
                const int n = (k + 1) % 4;
                perimeter += std::hypot(x[n] - x[k], y[n] - y[k]);
                area += x[k] * y[n] - x[n] * y[k];
            }
            if (!drawn)
                saved += inFront ? std::fabs(area) * 0.5f : 0.f;
            else  // its four edges and the diagonal between its two triangles
                cost += edgeBand * (inFront ? perimeter + std::hypot(x[2] - x[0], y[2] - y[0]) : 5.f * unknownEdge);
        }
    }
    return saved > cost;
}
