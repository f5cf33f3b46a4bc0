// WorldRegionRenderer: draws the regions of the region index around the camera of the 3D
// pass, once per frame.
//
// It walks the cube of regions that the index's update keeps alive: the regions on its
// surface are prepared one per frame ahead with progressive loading and never drawn; the
// inner ones get their batches when missing and are drawn nearest to the camera first, the
// batches only of those in view and not hidden behind nearer solid aggregates
// (world/RegionOcclusion), the script objects of all of them that may show (a model may
// reach out of its region; world/RegionObjectDrawer). Regions below absolute coordinate 0 are left out unless the world renders
// under water; in the editor each inner region gets a white wire outline. Frames that
// upload inner regions' batches log "Loaded ..." with what they uploaded.
//
// Missing batches are built in the background (world/RegionBuildQueue) and uploaded within
// a budget per frame, so a region coming into range shows a few frames later instead of
// stalling the frame. Three cases build at once instead: a region whose batches an edit (or
// a shadow run, an options change) freed is built in the frame, so an edit shows in the very
// next picture; and the first frame, as well as the first after the table was made anew (a
// world loaded, the table grown or refit), waits for every region it walks, so a world
// shows whole from its first picture (completeNextFrame asks the same of the next frame).
//
// Depends on: world/WorldIndexator (the table and its content), world/RegionBuildQueue,
// gl/Scene3D (camera, view matrix, lighting flag), gl/VBOBatchSet, gl/ViewFrustum,
// world/RegionOcclusion, gl/FrameStats, draw/BoxGeometry.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BasicVector.h"
#include "world/RegionBuildQueue.h"
#include "world/RegionOcclusion.h"

class Scene3D;
class ViewFrustum;
class WorldIndexator;
class WorldRegion;

class WorldRegionRenderer {
public:
    // parRenderUnderWater: the configuration's "render_under_water", read once by the owner.
    WorldRegionRenderer(WorldIndexator& parRegions, bool parRenderUnderWater)
        : regions(parRegions), renderUnderWater(parRenderUnderWater), builds(parRegions)
    {
    }

    // Once per frame, around the scene's camera, with the region outlines in the editor.
    void draw(Scene3D& scene, bool showOutlines);
    // The next frame waits for every region it walks, as the first does.
    void completeNextFrame() { completeNext = true; }

    // After the regions of this frame were drawn: true only when the box lies wholly behind
    // their solid aggregates (water, sky or models may ask before drawing).
    bool isBoxHidden(const Float3& low, const Float3& high) const { return occlusion.isBoxHidden(low, high); }

    WorldIndexator& regions;
    bool renderUnderWater;
    RegionBuildQueue builds;
    RegionOcclusion occlusion;

private:
    // Draws the inner regions (absolute coordinates) nearest to the camera first, the
    // batches only of those in view and not hidden.
    void drawInnerRegions(Scene3D& scene, std::vector<Int3>& inner, RegionBuildQueue::Counts& counts);
    // The batches of the region at that table index (when in view), then its objects;
    // batches that a draw function freed by growing the table are built again at once.
    void drawRegion(Scene3D& scene, const Int3& index, bool inView, const ViewFrustum& frustum,
                    RegionBuildQueue::Counts& counts);
    void buildNow(const Scene3D& scene, const Int3& index, RegionBuildQueue::Counts& counts);
    // Starts the frame's occlusion test with the GL state of the 3D pass.
    void beginOcclusion(const float projection[16], const Scene3D& scene);
    void drawOutline(const Scene3D& scene, const Int3& posIndex);

    bool completeNext = true;
    uint64_t nbTablesSeen = 0;
};
