#include "world/WorldRegionRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "draw/BoxGeometry.h"
#include "gl/FrameStats.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "gl/ViewFrustum.h"
#include "world/WorldIndexator.h"

namespace {

// The engine's drawing colour, opaque white: region outlines are drawn in it.
const GLubyte outlineColour[4] = {255, 255, 255, 255};

}  // namespace

void WorldRegionRenderer::draw(Scene3D& scene, bool showOutlines)
{
    // The drawn cube in absolute coordinates: a draw function may grow the table.
    Int3 c = regions.regionIndexOfPoint(scene.camera.position) + regions.tableMin;
    int d = regions.walkHalfWidth();

    Scene3D::applySurfaceModes();
    scene.setLighting(false);

    // The walk prepares the border and outlines; the inner regions are drawn after it,
    // nearest first.
    std::vector<Int3> inner;
    bool borderBuilt = false;
    int nbRegions = 0, nbBuffers = 0, nbVertices = 0;
    for (const Int3& absolute : RegionWalk::cube(c, d)) {
        Int3 index = absolute - regions.tableMin;
        if (!regions.isInTable(index))
            continue;
        WorldRegion& region = *regions.getRegion(index);
        bool border = false;
        for (int a = 0; a < 3; a++)
            border = border || absolute[a] == c[a] - d || absolute[a] == c[a] + d;
        if (border) {
            // Prepared one frame ahead, never drawn.
            if (regions.progressiveLoading && region.vbo == nullptr && !borderBuilt) {
                int ignoredBuffers = 0, ignoredVertices = 0;
                borderBuilt = buildRegion(index, scene, ignoredBuffers, ignoredVertices);
            }
            continue;
        }
        if (renderUnderWater || absolute.y() >= 0) {
            // Built in table order, in view or not (the camera may turn toward it next):
            // the random texture shifts follow the build order.
            if (buildRegion(index, scene, nbBuffers, nbVertices))
                nbRegions++;
            inner.push_back(absolute);
        }
        if (showOutlines)
            drawOutline(scene, index);
    }
    drawInnerRegions(scene, inner, nbRegions, nbBuffers, nbVertices);
    if (nbRegions > 0)
        std::cout << "Loaded " << nbRegions << " regions (" << nbBuffers << " VBO, " << nbVertices << " vertices)\n";
}

void WorldRegionRenderer::drawInnerRegions(Scene3D& scene, std::vector<Int3>& inner, int& nbRegions, int& nbBuffers,
                                           int& nbVertices)
{
    // Nearest first, so that the depth test turns away what lies behind before it is shaded.
    const Float3& eye = scene.camera.position;
    const float sizeOneRegion = regions.sizeOneRegion;
    auto distanceSquared = [sizeOneRegion, &eye](const Int3& absolute) {
        float sum = 0.f;
        for (int a = 0; a < 3; a++) {
            float center = ((float)absolute[a] + 0.5f) * sizeOneRegion - eye[a];
            sum += center * center;
        }
        return sum;
    };
    std::stable_sort(inner.begin(), inner.end(), [&distanceSquared](const Int3& a, const Int3& b) {
        return distanceSquared(a) < distanceSquared(b);
    });

    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    ViewFrustum frustum(projection, scene.viewMatrix);
    const float sizeOneCube = regions.cubeEdge();
    for (const Int3& absolute : inner) {
        Int3 index = absolute - regions.tableMin;
        if (!regions.isInTable(index))
            continue;  // a draw function shrank the table
        // An aggregate may reach 0.01 beyond its region; the margin is far wider.
        Float3 low, high;
        for (int a = 0; a < 3; a++) {
            low[a] = (float)absolute[a] * sizeOneRegion - sizeOneCube;
            high[a] = (float)(absolute[a] + 1) * sizeOneRegion + sizeOneCube;
        }
        bool built = false;
        drawRegion(scene, index, frustum.mayShowBox(low, high), nbBuffers, nbVertices, built);
        if (built)
            nbRegions++;  // rebuilt after a draw function grew the table
    }
}

bool WorldRegionRenderer::buildRegion(const Int3& index, const Scene3D& scene, int& nbBuffers, int& nbVertices)
{
    WorldRegion& region = *regions.getRegion(index);
    if (region.vbo != nullptr)
        return false;
    region.vbo = std::make_unique<VBOBatchSet>();
    scene.loadView();
    region.fillBatches(*region.vbo, regions.cubeTypes(), regions.cubeEdge(), regions.borderCubeZones(index));
    VBOUploadResult uploaded = region.vbo->upload();
    FrameStats::current().regionsBuilt++;
    nbBuffers += uploaded.nbBuffers;
    nbVertices += uploaded.nbVertices;
    return true;
}

void WorldRegionRenderer::drawRegion(Scene3D& scene, const Int3& index, bool inView, int& nbBuffers, int& nbVertices,
                                     bool& built)
{
    WorldRegion& region = *regions.getRegion(index);
    // Missing only when a draw function grew the table (which frees every region's batches).
    built = buildRegion(index, scene, nbBuffers, nbVertices);
    scene.setLighting(false);
    if (inView) {
        if (region.vbo->getNbVertices() > 0)
            FrameStats::current().regionsDrawn++;
        region.vbo->draw();
    }
    ObjectRunner* runner = regions.getObjectRunner();
    if (runner != nullptr) {
        scene.setLighting(true);
        // By index and by copy: a draw function may add objects to this very list.
        for (size_t i = 0; i < region.objects.size(); i++) {
            CustomObject object = region.objects[i];
            runner->draw(object);
        }
    }
    scene.setLighting(false);
}

void WorldRegionRenderer::drawOutline(const Scene3D& scene, const Int3& posIndex)
{
    const float sizeOneRegion = regions.sizeOneRegion;
    Float3 center;
    for (int a = 0; a < 3; a++)
        center[a] = (float)(regions.tableMin[a] + posIndex[a]) * sizeOneRegion + sizeOneRegion / 2.f;
    // In the engine's drawing colour, whatever the script drew last; its colour comes back after.
    GLfloat previous[4];
    glGetFloatv(GL_CURRENT_COLOR, previous);
    glColor4ubv(outlineColour);
    {
        RenderStateScope state;
        state.pushModelView().loadView(scene);
        glTranslatef(center.x(), center.y(), center.z());
        // Untextured: both faces as lines, no culling; the 3D pass's modes come back after.
        drawBox(nullptr, Float3(sizeOneRegion, sizeOneRegion, sizeOneRegion), Float3(1.f, 1.f, 1.f), false);
    }
    // Restored from the floats read above, exactly (a scope's colour goes through bytes).
    glColor4fv(previous);
}
