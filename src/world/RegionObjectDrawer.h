// RegionObjectDrawer: draws the script objects of one region for the region renderer
// (world/WorldRegionRenderer), through the region index's ObjectRunner.
//
// What an object's draw function draws is the script's business: a model around the
// object's place, moved and turned as the script likes. The drawer takes it to reach at
// most `reach` (one region edge, and never less than the editor's marker box) from the
// object's position in each axis, and skips the draw functions of the objects whose box of
// that reach lies wholly outside the camera's view frustum: behind the camera, beside the
// view, or beyond the far plane (which the view distance sets). Such an object would draw
// no pixel, since GL clips against the same planes; it costs a box test instead of a call
// into the script. Objects are still managed wherever their region is live: a game may
// rely on what its manage functions do out of sight.
//
// A draw function may add objects to the region and remove any object: each object listed
// when the drawing starts is drawn, by copy, unless it was removed before its turn; those
// added wait for the next frame. Lighting is on while the objects draw (the caller turns
// it off again).
//
// Depends on: world/WorldIndexator (the region index and its ObjectRunner),
// world/WorldRegion, gl/Scene3D (lighting), gl/ViewFrustum, gl/FrameStats.
#pragma once

#include <cstdint>

#include "core/BasicVector.h"

class Scene3D;
class WorldIndexator;
class WorldRegion;
class ViewFrustum;

class RegionObjectDrawer {
public:
    // The objects of that region, tested against the frame's view frustum.
    static void draw(const WorldIndexator& regions, WorldRegion& region, Scene3D& scene, const ViewFrustum& frustum);

    // How far (world units, in each axis) the drawer takes an object's drawing to reach
    // from its position, for regions of that edge.
    static float reach(float sizeOneRegion);
    // Whether an object at that position may show in the frustum.
    static bool mayShow(const ViewFrustum& frustum, const Float3& position, float reach);

    // Draw functions called and skipped since the program started.
    static int64_t nbDrawn;
    static int64_t nbSkipped;
};
