#include "world/WorldRegionRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "draw/BoxGeometry.h"
#include "gl/FrameStats.h"
#include "gl/OpaqueScope.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "gl/ViewFrustum.h"
#include "world/RegionObjectDrawer.h"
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
    const Float3& eye = scene.camera.position;
    bool waitForAll = completeNext || regions.getNbTablesMade() != nbTablesSeen;
    completeNext = false;
    nbTablesSeen = regions.getNbTablesMade();

    Scene3D::applySurfaceModes();
    scene.setLighting(false);

    // The walk requests builds in table order (their random texture shifts are drawn in
    // that order, so the pictures do not depend on the workers) and outlines; the inner
    // regions are drawn after it, nearest first.
    std::vector<Int3> inner;
    bool borderRequested = false;
    RegionBuildQueue::Counts counts;
    for (const Int3& absolute : RegionWalk::cube(c, d)) {
        Int3 index = absolute - regions.tableMin;
        if (!regions.isInTable(index))
            continue;
        WorldRegion& region = *regions.getRegion(index);
        bool border = false;
        for (int a = 0; a < 3; a++)
            border = border || absolute[a] == c[a] - d || absolute[a] == c[a] + d;
        if (border) {
            // Prepared ahead, one request a frame, never drawn.
            if (regions.progressiveLoading && region.vbo == nullptr && !borderRequested &&
                !RegionBuildQueue::isAwaited(region)) {
                builds.request(region, absolute);
                borderRequested = true;
            }
            continue;
        }
        if (renderUnderWater || absolute.y() >= 0) {
            // In view or not (the camera may turn toward it next).
            if (region.vbo == nullptr && region.rebuildAtOnce)
                buildNow(scene, index, counts);
            else if (region.vbo == nullptr && !RegionBuildQueue::isAwaited(region))
                builds.request(region, absolute);
            inner.push_back(absolute);
        }
        if (showOutlines)
            drawOutline(scene, index);
    }
    builds.submit(eye);
    if (waitForAll)
        builds.waitAll();
    builds.upload(c, d, eye, waitForAll, counts);
    drawInnerRegions(scene, inner, counts);
    if (counts.nbRegions > 0)
        std::cout << "Loaded " << counts.nbRegions << " regions (" << counts.nbBuffers << " VBO, " << counts.nbVertices
                  << " vertices)\n";
}

void WorldRegionRenderer::drawInnerRegions(Scene3D& scene, std::vector<Int3>& inner, RegionBuildQueue::Counts& counts)
{
    // Nearest first, so that the depth test turns away what lies behind before it is shaded.
    const Float3& eye = scene.camera.position;
    const float sizeOneRegion = regions.sizeOneRegion;
    std::stable_sort(inner.begin(), inner.end(), [sizeOneRegion, &eye](const Int3& a, const Int3& b) {
        return RegionBuildQueue::distanceSquared(a, sizeOneRegion, eye) <
               RegionBuildQueue::distanceSquared(b, sizeOneRegion, eye);
    });

    scene.loadView();
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    ViewFrustum frustum(projection, scene.viewMatrix);
    beginOcclusion(projection, scene);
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
        WorldRegion& region = *regions.getRegion(index);
        bool inView = frustum.mayShowBox(low, high) && !occlusion.isRegionHidden(region, regions.cubeTypes());
        // Drawn translucent (an object's draw function may leave such a colour), it hides nothing.
        bool opaque = inView && OpaqueScope::currentColourIsOpaque();
        drawRegion(scene, index, inView, frustum, counts);
        if (opaque && region.vbo != nullptr)  // only what was drawn may hide anything
            occlusion.addOccluders(region);
    }
}

void WorldRegionRenderer::beginOcclusion(const float projection[16], const Scene3D& scene)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    bool enabled = depthBits > 0 && OpaqueScope::currentColourIsOpaque() &&
                   RegionOcclusion::solidsAreOpaque(regions.cubeTypes());
    occlusion.beginFrame(projection, scene.viewMatrix, viewport[2], viewport[3], depthBits, enabled);
}

void WorldRegionRenderer::buildNow(const Scene3D& scene, const Int3& index, RegionBuildQueue::Counts& counts)
{
    scene.loadView();
    VBOUploadResult uploaded = RegionBuildQueue::buildNow(index, regions);
    counts.nbRegions++;
    counts.nbBuffers += uploaded.nbBuffers;
    counts.nbVertices += uploaded.nbVertices;
}

void WorldRegionRenderer::drawRegion(Scene3D& scene, const Int3& index, bool inView, const ViewFrustum& frustum,
                                     RegionBuildQueue::Counts& counts)
{
    WorldRegion& region = *regions.getRegion(index);
    if (region.vbo == nullptr && region.rebuildAtOnce)
        buildNow(scene, index, counts);
    scene.setLighting(false);
    if (inView && region.vbo != nullptr) {
        if (region.vbo->getNbVertices() > 0)
            FrameStats::current().regionsDrawn++;
        region.vbo->draw();
    }
    RegionObjectDrawer::draw(regions, region, scene, frustum);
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
