/*
 * Draws one region's script objects through the ObjectRunner and skips those whose reach box
 * misses the frustum. nbDrawn and nbSkipped count the calls made and skipped across the whole
 * program. draw first lists the visible objects by index and id, then calls the runner on each
 * one. An object that moved in the list is found again by id. The time of all the calls is added
 * to the frame's script time.
 */
#include "world/RegionObjectDrawer.h"

#include <algorithm>
#include <vector>

#include "gl/FrameStats.h"
#include "gl/Scene3D.h"
#include "gl/ViewFrustum.h"
#include "platform/Clock.h"
#include "world/CustomObject.h"
#include "world/WorldIndexator.h"
#include "world/WorldRegion.h"

int64_t RegionObjectDrawer::nbDrawn = 0;
int64_t RegionObjectDrawer::nbSkipped = 0;

float RegionObjectDrawer::reach(float sizeOneRegion)
{
    // For example, a region edge of 8 and a smaller marker give 8.
    return std::max(sizeOneRegion, CustomObject::editorMarkerSize);
}

bool RegionObjectDrawer::mayShow(const ViewFrustum& frustum, const Float3& position, float reach)
{
    Float3 around(reach, reach, reach);
    return frustum.mayShowBox(position - around, position + around);
}

void RegionObjectDrawer::draw(const WorldIndexator& regions, WorldRegion& region, Scene3D& scene,
                              const ViewFrustum& frustum)
{
    ObjectRunner* runner = regions.getObjectRunner();
    // With no runner or no objects, nothing is drawn or counted.
    if (runner == nullptr || region.objects.empty())
        return;
    float objectReach = reach(regions.sizeOneRegion);
    // The objects in view, where they are and by number: the list may change under the
    // draw functions, the number finds an object that moved in it.
    struct Listed {
        size_t at;
        int64_t id;
    };
    std::vector<Listed> inView;
    for (size_t at = 0; at < region.objects.size(); at++) {
        if (mayShow(frustum, region.objects[at].position, objectReach))
            inView.push_back(Listed{at, region.objects[at].id});
        else
            nbSkipped++;
    }
    if (inView.empty())
        return;

    scene.setLighting(true);
    // Timed together: reading the clock costs about as much as a short draw function.
    int64_t start = Clock::microseconds();
    for (const Listed& listed : inView) {
        size_t at = listed.at;
        // The remembered index is tried first; the search by id runs only when the list changed.
        if (at >= region.objects.size() || region.objects[at].id != listed.id) {
            int64_t id = listed.id;
            auto found = std::find_if(region.objects.begin(), region.objects.end(),
                                      [id](const CustomObject& object) { return object.id == id; });
            // An object removed by an earlier draw function is skipped.
            if (found == region.objects.end())
                continue;
            at = (size_t)(found - region.objects.begin());
        }
        // A copy, because the draw function may change the list and invalidate a reference.
        CustomObject object = region.objects[at];
        runner->draw(object);
        nbDrawn++;
    }
    FrameStats::current().scriptMicros += Clock::microseconds() - start;
}
