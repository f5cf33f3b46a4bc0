// WorldRegionRenderer: draws the regions of the region index around the camera of the 3D
// pass, once per frame.
//
// It walks the cube of regions that the index's update keeps alive: the regions on its
// surface are prepared one per frame ahead with progressive loading and never drawn; the
// inner ones are built when missing and drawn nearest to the camera first, the batches
// only of those in view and not hidden behind nearer solid aggregates (world/RegionOcclusion),
// the script objects of all of them (a model may reach out of its region). Regions below absolute coordinate 0 are left out unless the world renders under
// water; in the editor each inner region gets a white wire outline. Frames that build
// batches log "Loaded ..." with what they built.
//
// Depends on: world/WorldIndexator (the table and its content), gl/Scene3D (camera, view
// matrix, lighting flag), gl/VBOBatchSet, gl/ViewFrustum, gl/FrameStats, draw/BoxGeometry,
// world/RegionOcclusion.
#pragma once

#include <vector>

#include "core/BasicVector.h"
#include "world/RegionOcclusion.h"

class Scene3D;
class ViewFrustum;
class WorldIndexator;
class WorldRegion;

class WorldRegionRenderer {
public:
    // parRenderUnderWater: the configuration's "render_under_water", read once by the owner.
    WorldRegionRenderer(WorldIndexator& parRegions, bool parRenderUnderWater)
        : regions(parRegions), renderUnderWater(parRenderUnderWater)
    {
    }

    // Once per frame, around the scene's camera, with the region outlines in the editor.
    void draw(Scene3D& scene, bool showOutlines);

    // After the regions of this frame were drawn: true only when the box lies wholly behind
    // their solid aggregates (water, sky or models may ask before drawing).
    bool isBoxHidden(const Float3& low, const Float3& high) const { return occlusion.isBoxHidden(low, high); }

    WorldIndexator& regions;
    bool renderUnderWater;
    RegionOcclusion occlusion;

private:
    // Builds the batches of the region at that table index unless they exist, with the
    // aggregates of its neighbours that touch it; adds what it built to the counts.
    bool buildRegion(const Int3& index, const Scene3D& scene, int& nbBuffers, int& nbVertices);
    // Draws the inner regions (absolute coordinates, already built) nearest to the camera
    // first, the batches only of those in view and not hidden; adds what it had to rebuild
    // to the counts.
    void drawInnerRegions(Scene3D& scene, std::vector<Int3>& inner, int& nbRegions, int& nbBuffers, int& nbVertices);
    // The region's batches (built when missing; drawn when in view), then its objects.
    void drawRegion(Scene3D& scene, const Int3& index, bool inView, int& nbBuffers, int& nbVertices, bool& built);
    void drawOutline(const Scene3D& scene, const Int3& posIndex);
    // Starts the frame's occlusion test with the GL state of the 3D pass.
    void beginOcclusion(const float projection[16], const Scene3D& scene);
};
