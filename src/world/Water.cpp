/*
 * Draws the sea in each 3D pass from figures WaterSurface computes and from configuration values
 * read at every call. updateAndDrawAt sets the size, the texture repetition, the grid-snapped
 * centre and the tide phase, and then draw sends the optional layers below and after them the flat
 * or waved surface. Each of these goes out as one GL_QUADS batch holding only the quads that may
 * show in the view frustum. The two sprites are fetched at construction and must still be held
 * when drawing. releaseTextures hands them back and leaves null pointers behind.
 */
#include "world/Water.h"

#include <GL/glew.h>

#include <vector>

#include "core/FatalError.h"
#include "core/XMLSimple.h"
#include "draw/BoxGeometry.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "gl/OpaqueScope.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "gl/ViewFrustum.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "platform/Clock.h"
#include "world/WaterSurface.h"

namespace {

// The layers below the surface, in drawing order (offsets from the waved surface's height).
const float layerDrops[] = {-60.f, -40.f, -20.f};

int textureOf(const Sprite* sprite)
{
    return (int)sprite->images[0]->textureId;
}

// Resets the modelview to the camera's view and moves the origin to (x, y, z), so the quads that
// follow are placed relative to that point.
void loadViewAndTranslate(float x, float y, float z)
{
    GLManager::state().scene3D->loadView();
    glTranslatef(x, y, z);
}

}  // namespace

Water::Water(XMLSimple& parConfig, float sizeOneCube) : config(parConfig)
{
    textureWater = SpriteManager::getSprite("water.png", GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    textureWaterSub = SpriteManager::getSprite("water_sub.png", GLManager::state().whiteTexturePath,
                                               SPRITE_HOTSPOT_TOP_LEFT);
}

Water::~Water()
{
    releaseTextures();
}

// Each pointer is set to null after removal, so a second call removes nothing and a later draw
// trips its assertion.
void Water::releaseTextures()
{
    if (textureWater)
        SpriteManager::removeSprite(textureWater);
    if (textureWaterSub)
        SpriteManager::removeSprite(textureWaterSub);
    textureWater = nullptr;
    textureWaterSub = nullptr;
}

void Water::updateAndDraw(float innerExtent, float outerExtent)
{
    updateAndDrawAt(innerExtent, outerExtent, getTimeMs());
}

void Water::updateAndDrawAt(float innerExtent, float outerExtent, int timeMs)
{
    if (!config.getBool("enable_water"))
        return;
    // Example: innerExtent 100 and outerExtent 400 give an 800-unit sea with 12 texture
    // repetitions, since (800 - 200) / 50 is 12.
    size = WaterSurface::surfaceSize(outerExtent);
    textureRepeat = WaterSurface::textureRepeat(innerExtent, outerExtent);
    const Float3& eye = GLManager::state().scene3D->camera.position;
    // Only x and z follow the camera, so a camera at x = 149.9 puts the centre at 100.
    centerX = WaterSurface::snapToGrid(eye.x());
    centerZ = WaterSurface::snapToGrid(eye.z());
    heightCurrent = WaterSurface::tidePhase(timeMs);
    draw();
}

void Water::draw()
{
    ASSERT(textureWater != NULL && textureWaterSub != NULL, "Water : textures already released");
    const float amplitude = (float)config.getDouble("water_deep_amplitude");
    // With phase 0.5 and a deep amplitude of 4, baseY = 2 - 5 = -3, and the three layers then sit
    // at -63, -43 and -23.
    const float baseY = heightCurrent * amplitude - WaterSurface::layerDrop;

    RenderStateScope state;
    state.pushModelView();
    // The layers are drawn first and with the plain camera view, before the translation below is
    // applied.
    if (config.getBool("enable_multi_layered_water"))
        drawLayers(baseY);

    loadViewAndTranslate(centerX, heightCurrent, centerZ);
    Scene3D::applySurfaceModes();
    // A surface that no alpha test would cut may be depth tested before it is shaded.
    OpaqueScope noAlphaTest(false, OpaqueScope::alphaTestPassesAll(textureWater->images[0]->getLowestAlpha()));
    if (config.getBool("enable_water_waves"))
        drawWavedSurface(textureOf(textureWater), baseY);
    else
        drawFlatSurface(textureOf(textureWater));
}

void Water::drawLayers(float baseY)
{
    // In world space, both sides of every layer in view, in one draw.
    const ViewFrustum frustum = viewFrustum();
    const Float3 half(size * 0.5f, 0.f, size * 0.5f);
    std::vector<Float3> shown;
    for (float drop : layerDrops) {
        const Float3 centre(centerX, baseY + drop, centerZ);
        if (frustum.mayShowBox(centre - half, centre + half))
            shown.push_back(centre);
    }
    if (shown.empty())
        return;
    const Float2 repeat(textureRepeat, textureRepeat);
    GLManager::state().scene3D->loadView();
    glBindTexture(GL_TEXTURE_2D, (GLuint)textureOf(textureWaterSub));
    glBegin(GL_QUADS);
    for (const Float3& centre : shown) {
        emitHorizontalQuad(centre, size, size, repeat, true);
        emitHorizontalQuad(centre, size, size, repeat, false);
    }
    glEnd();
    // Two quads of four vertices for each layer shown, so 24 when all three layers are in view.
    FrameStats::current().countDraw(8 * (int64_t)shown.size());
}

void Water::drawFlatSurface(int texture)
{
    // Underside then top side, in one draw, unless the square is wholly out of view.
    const Float3 half(size * 0.5f, 0.f, size * 0.5f);
    const Float3 centre(centerX, heightCurrent, centerZ);
    // The test uses the world-space centre, while the quads themselves are emitted at the origin
    // of the translated modelview.
    if (!viewFrustum().mayShowBox(centre - half, centre + half))
        return;
    const Float2 repeat(textureRepeat, textureRepeat);
    const Float3 origin(0.f, 0.f, 0.f);  // the translation is in the modelview matrix
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBegin(GL_QUADS);
    emitHorizontalQuad(origin, size, size, repeat, true);
    emitHorizontalQuad(origin, size, size, repeat, false);
    glEnd();
    FrameStats::current().countDraw(8);
}

void Water::drawWavedSurface(int texture, float baseY)
{
    // The phase must lie in [-1, 1], as tidePhase gives, so the crests reach at most about 0.71 of
    // the waves amplitude.
    ASSERT(-1.f <= heightCurrent && heightCurrent <= 1.f, "Water : tide phase out of range");
    const float crest = WaterSurface::waveHeight(heightCurrent, (float)config.getDouble("water_waves_amplitude"));
    const Float3 base(centerX, baseY, centerZ);
    const ViewFrustum frustum = viewFrustum();
    const std::vector<int> ringShown = WaterSurface::ringQuadsInView(frustum, base, size);
    const std::vector<Int2> cellsShown = WaterSurface::waveCellsInView(frustum, base, crest);
    if (ringShown.empty() && cellsShown.empty())
        return;

    // The ring, then the wave grid, in world space and in one draw: what is out of view is
    // left out, the rest keeps its order, corners and texture coordinates.
    GLManager::state().scene3D->loadView();
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBegin(GL_QUADS);
    // Built again with the same size that ringQuadsInView used, so the indices it returned pick
    // the same quads.
    const std::array<WaterQuad, 8> ring = WaterSurface::ring(size);
    for (int k : ringShown) {
        const WaterQuad& quad = ring[k];
        emitHorizontalQuad(base + Float3(quad.offset.x(), 0.f, quad.offset.y()), quad.size.x(), quad.size.y(),
                           quad.repeat, false);
    }
    for (const Int2& cell : cellsShown) {
        // Cell corners are relative to the base point and are moved into world space, then sent
        // with one texture repetition per cell.
        std::array<Float3, 4> corners = WaterSurface::waveCellCorners(cell.x(), cell.y(), crest);
        for (Float3& corner : corners)
            corner = corner + base;
        emitQuad(corners.data(), Float2(1.f, 1.f));
    }
    glEnd();
    FrameStats::current().countDraw(4 * (int64_t)(ringShown.size() + cellsShown.size()));
}

ViewFrustum Water::viewFrustum() const
{
    return ViewFrustum::ofCurrentProjection(GLManager::state().scene3D->viewMatrix);
}

void Water::drawUnderWaterTint()
{
    if (!tintsCameraAt(GLManager::state().scene3D->camera.position.y()))
        return;
    RenderStateScope state;
    // The tint colour covers the whole window at alpha 128 of 255.
    state.colour(ColorBytes{colour[0], colour[1], colour[2], colour[3]});
    GLManager::state().scene2D->drawRectangle2D(Int2(0, 0), GLManager::state().scene2D->windowSize, true);
}
