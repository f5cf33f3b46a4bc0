#include "world/RegionOcclusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/Image.h"
#include "image/Sprite.h"
#include "platform/Clock.h"
#include "world/CubeTypeList.h"
#include "world/WorldRegion.h"

namespace {

// Adds the time from its construction to its end to a counter.
class MicrosScope {
public:
    explicit MicrosScope(int64_t& parTotal) : total(parTotal), start(Clock::microseconds()) {}
    ~MicrosScope() { total += Clock::microseconds() - start; }

private:
    int64_t& total;
    int64_t start;
};

bool spriteIsOpaque(const Sprite* sprite)
{
    if (sprite == nullptr || sprite->images.empty())
        return false;
    for (const Image* image : sprite->images)
        if (image == nullptr || image->getLowestAlpha() < 255)
            return false;
    return true;
}

}  // namespace

bool RegionOcclusion::switchedOn = true;

void RegionOcclusion::beginFrame(const float projection[16], const float view[16], int viewportWidth,
                                 int viewportHeight, int depthBits, bool enabled)
{
    micros = 0;
    MicrosScope timing(micros);
    nbRegionsHidden = 0;
    nbOccluders = 0;
    active = switchedOn && enabled && viewportWidth > 0 && viewportHeight > 0;
    if (!active)
        return;
    int rows = std::max(
        1, std::min(4 * bufferWidth, (int)std::lround((double)bufferWidth * viewportHeight / viewportWidth)));
    if (rows != buffer.getHeight())
        buffer = OcclusionBuffer(bufferWidth, rows);
    // Window depth is 0.5 - 0.5 * projection[14] / w + constant: one step of a depthBits
    // buffer is 2^-depthBits / (0.5 |projection[14]|) in 1 / w.
    float slope = 0.5f * std::fabs(projection[14]);
    float step = std::ldexp(1.f, -std::max(8, std::min(32, depthBits)));
    float margin = slope > 0.f ? depthSteps * step / slope : std::numeric_limits<float>::infinity();
    buffer.begin(projection, view, margin);
}

bool RegionOcclusion::solidsAreOpaque(const CubeTypeList& types)
{
    for (int i = 0; i < types.getNbCubeType(); i++) {
        const CubeType& type = types.peekCubeType(i);
        if (!type.collidable || !type.used)
            continue;  // neither solid nor anywhere near
        for (int face = 0; face < nbCubeFaces; face++)
            if (!spriteIsOpaque(type.textureFace[face]) || !spriteIsOpaque(type.textureFaceShadowed[face]))
                return false;  // see-through, or not loaded: not known to be opaque
    }
    return true;
}

bool RegionOcclusion::isRegionHidden(WorldRegion& region, const CubeTypeList& types)
{
    if (!active)
        return false;
    MicrosScope timing(micros);
    if (!region.shape.known)
        region.shape.compute(region.cubeZones, types.collidableTable());
    if (region.shape.empty)
        return false;  // nothing to draw either way
    bool hidden = buffer.isBoxHidden(region.shape.content.low, region.shape.content.high);
    if (hidden)
        nbRegionsHidden++;
    return hidden;
}

void RegionOcclusion::addOccluders(const WorldRegion& region)
{
    if (!active || !region.shape.known)
        return;
    MicrosScope timing(micros);
    for (const RegionShape::Box& box : region.shape.solids) {
        if (nbOccluders >= maxOccludersPerFrame)
            return;
        int rect[4];
        // Boxes reaching across the near plane have no rectangle and may still hide much
        // (the ground under the camera): they are always drawn.
        if (buffer.screenRectangle(box.low, box.high, rect) &&
            (rect[2] - rect[0] < minOccluderPixels || rect[3] - rect[1] < minOccluderPixels))
            continue;
        buffer.addOccluderBox(box.low, box.high);
        nbOccluders++;
    }
}

bool RegionOcclusion::isBoxHidden(const Float3& low, const Float3& high) const
{
    return active && buffer.isBoxHidden(low, high);
}
