// RegionOcclusion: finds, frame by frame, the regions that nearer solid aggregates hide
// wholly, so that their batches need not be drawn.
//
// The renderer hands it the inner regions nearest first: each region's content box is
// tested against the coarse depth picture (gl/OcclusionBuffer) of the solid aggregates of
// the regions drawn before it, and a region that shows adds its largest solid aggregates
// to the picture. Solid means collidable, as the hidden-face removal of a region's build
// has it; since a collidable type whose textures let the background through would break
// that (a face removed behind a see-through neighbour opens a hole), the test runs only in
// frames where every collidable type in use near the camera is known to be opaque (all
// twelve face images without an alpha below 255) and the drawing colour is opaque.
// Everything tunable sits in the constants below.
//
// Depends on: gl/OcclusionBuffer, world/WorldRegion, world/RegionShape, world/CubeTypeList,
// image/Sprite and image/Image (the face pictures' alpha), platform/Clock.
#pragma once

#include <cstdint>

#include "core/BasicVector.h"
#include "gl/OcclusionBuffer.h"

class CubeTypeList;
class WorldRegion;

class RegionOcclusion {
public:
    // Coarse pixels across the viewport; the rows follow the viewport's shape.
    static const int bufferWidth = 160;
    // Solid boxes drawn into the picture per frame, at most.
    static const int maxOccludersPerFrame = 1024;
    // A solid box narrower or lower than this on screen (coarse pixels) cannot cover much.
    static constexpr float minOccluderPixels = 2.f;
    // Steps of the window's depth buffer by which an occluder must be nearer than a box.
    static constexpr float depthSteps = 16.f;

    // False: every frame runs with the test off (benchmarks measure what it saves).
    static bool switchedOn;

    RegionOcclusion() : buffer(bufferWidth, bufferWidth * 3 / 4) {}

    // Starts a frame. projection and view as glGetFloatv gives them; the viewport's size in
    // pixels and the bits of its depth buffer; enabled false turns the test off (nothing
    // is hidden) for this frame.
    void beginFrame(const float projection[16], const float view[16], int viewportWidth, int viewportHeight,
                    int depthBits, bool enabled);
    // Whether every solid type in use near the camera is opaque (see above).
    static bool solidsAreOpaque(const CubeTypeList& types);

    // True only when the region's content is wholly behind what was drawn into the picture
    // this frame. Makes the region's shape when it has none yet (the batches must exist).
    bool isRegionHidden(WorldRegion& region, const CubeTypeList& types);
    // Draws the region's largest solid aggregates into the picture, within the budget.
    void addOccluders(const WorldRegion& region);
    // The same test for any box: true only when it is wholly behind the picture so far.
    bool isBoxHidden(const Float3& low, const Float3& high) const;

    bool isActive() const { return active; }
    // This frame's figures.
    int nbRegionsHidden = 0;
    int nbOccluders = 0;
    int64_t micros = 0;  // time spent in the test and the picture

private:
    OcclusionBuffer buffer;
    bool active = false;
};
