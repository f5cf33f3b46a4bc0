/*
 * Moves region builds from the main thread to a worker pool and back. request snapshots the
 * aggregates, the touching neighbour aggregates and the gathered inputs, and marks the region
 * awaited. submit sorts the pending requests by distance and hands them to a pool that is created
 * on first use. Workers push results into finished under finishedMutex, and upload moves them to
 * ready, drops stale ones and uploads the rest. nbAwaited counts each request until it is either
 * uploaded or dropped.
 */
#include "world/RegionBuildQueue.h"

#include <algorithm>

#include "core/WorkerPool.h"
#include "gl/FrameStats.h"
#include "world/RegionBuildInputs.h"
#include "world/WorldIndexator.h"

// A build as the job sees it: its own copy of the region and of the inputs.
struct RegionBuildQueue::Request {
    Int3 absolute;
    const WorldRegion* region;
    // The region's changeStamp at request time; a later change makes the result stale.
    uint64_t stamp;
    // The worker fills batches from this copy, so the live region may change during the build.
    WorldRegion copy;
    std::vector<CubeZone> border;  // the neighbours' aggregates that touch the region
    RegionBuildInputs inputs;
};

RegionBuildQueue::RegionBuildQueue(WorldIndexator& parRegions) : regions(parRegions) {}

int RegionBuildQueue::nbBuildThreads()
{
    // The main thread and the driver's rasterizer keep a core of their own.
    return std::max(1, WorkerPool::nbCores() - 1);
}

RegionBuildQueue::~RegionBuildQueue()
{
    if (pool != nullptr)
        pool->dropPending();
}

void RegionBuildQueue::request(WorldRegion& region, const Int3& absolute)
{
    auto request = std::make_shared<Request>();
    request->absolute = absolute;
    request->region = &region;
    request->stamp = region.changeStamp;
    request->copy.cubeZones = region.cubeZones;
    request->border = regions.borderCubeZones(absolute - regions.tableMin);
    request->inputs.gather(region.cubeZones, regions.cubeTypes());
    // Makes isAwaited true until an upload or a drop resets requestedStamp.
    region.requestedStamp = region.changeStamp;
    unsubmitted.push_back(std::move(request));
    nbAwaited++;
}

void RegionBuildQueue::submit(const Float3& eye)
{
    if (unsubmitted.empty())
        return;
    if (pool == nullptr)
        pool = std::make_unique<WorkerPool>(nbBuildThreads());
    const float size = regions.sizeOneRegion;
    // stable_sort keeps the request order among regions at equal distance.
    std::stable_sort(unsubmitted.begin(), unsubmitted.end(),
                     [size, &eye](const std::shared_ptr<Request>& a, const std::shared_ptr<Request>& b) {
                         return distanceSquared(a->absolute, size, eye) < distanceSquared(b->absolute, size, eye);
                     });
    const float sizeOneCube = regions.cubeEdge();
    for (std::shared_ptr<Request>& request : unsubmitted)
        pool->submit([this, request, sizeOneCube] {
            auto batches = std::make_unique<VBOBatchSet>();
            request->copy.fillBatches(*batches, request->inputs, sizeOneCube, request->border);
            // Only the hand-over is locked; the fill itself runs unlocked.
            std::lock_guard<std::mutex> lock(finishedMutex);
            finished.push_back(Finished{request->absolute, request->region, request->stamp, std::move(batches)});
        });
    unsubmitted.clear();
}

void RegionBuildQueue::waitAll()
{
    if (pool != nullptr)
        pool->waitAll();
}

void RegionBuildQueue::collectFinished()
{
    if (pool != nullptr) {
        std::exception_ptr error = pool->takeError();
        if (error)
            std::rethrow_exception(error);  // to the main thread's fatal report
    }
    std::lock_guard<std::mutex> lock(finishedMutex);
    for (Finished& f : finished)
        ready.push_back(std::move(f));
    finished.clear();
}

void RegionBuildQueue::upload(const Int3& centre, int halfWidth, const Float3& eye, bool everything, Counts& counts)
{
    collectFinished();
    const float size = regions.sizeOneRegion;
    std::stable_sort(ready.begin(), ready.end(), [size, &eye](const Finished& a, const Finished& b) {
        return distanceSquared(a.absolute, size, eye) < distanceSquared(b.absolute, size, eye);
    });
    int nbVertices = 0;
    bool first = true;
    std::vector<Finished> kept;
    for (Finished& f : ready) {
        int distance = 0;
        // Chebyshev distance in regions. For example, centre (0,0,0) and region (2,-3,1) give 3.
        for (int a = 0; a < 3; a++)
            distance = std::max(distance, std::abs(f.absolute[a] - centre[a]));
        Int3 index = f.absolute - regions.tableMin;
        WorldRegion* region = regions.isInTable(index) ? regions.getRegion(index) : nullptr;
        // Current only if the same region object is still at that index, unchanged since the
        // request and without batches. A region that left the table is null and compares unequal.
        bool current = region == f.region && region->changeStamp == f.stamp && region->vbo == nullptr;
        if (!current || distance > halfWidth) {
            // Clearing the mark lets the region be requested again.
            if (current)
                region->requestedStamp = 0;  // wanted again once back in range
            nbAwaited--;
            continue;
        }
        int nbRegionVertices = f.batches->countBatchedVertices();
        // The first upload always goes, even over budget. The test is per region: with a budget of
        // 24000, results of 10000, 15000 and 5000 upload the first and the third, and the second
        // waits.
        if (!everything && !first && nbVertices + nbRegionVertices > uploadBudget) {
            kept.push_back(std::move(f));
            continue;
        }
        first = false;
        nbVertices += nbRegionVertices;
        region->vbo = std::move(f.batches);
        region->requestedStamp = 0;
        region->rebuildAtOnce = false;
        VBOUploadResult uploaded = region->vbo->upload();
        FrameStats::current().regionsBuilt++;
        nbAwaited--;
        // Regions exactly halfWidth away are the border: they are uploaded but not counted.
        if (distance < halfWidth) {
            counts.nbRegions++;
            counts.nbBuffers += uploaded.nbBuffers;
            counts.nbVertices += uploaded.nbVertices;
        }
    }
    // Results kept over budget are retried on the next frame.
    ready.swap(kept);
}

VBOUploadResult RegionBuildQueue::buildNow(const Int3& index, WorldIndexator& regions)
{
    WorldRegion& region = *regions.getRegion(index);
    region.vbo = std::make_unique<VBOBatchSet>();
    // This uses the live cube type list directly; no inputs are gathered.
    region.fillBatches(*region.vbo, regions.cubeTypes(), regions.cubeEdge(), regions.borderCubeZones(index));
    region.requestedStamp = 0;
    region.rebuildAtOnce = false;
    FrameStats::current().regionsBuilt++;
    return region.vbo->upload();
}

float RegionBuildQueue::distanceSquared(const Int3& absolute, float sizeOneRegion, const Float3& eye)
{
    float sum = 0.f;
    for (int a = 0; a < 3; a++) {
        // The region's centre on that axis. For example, absolute 2 with edge 8 gives 20.
        float center = ((float)absolute[a] + 0.5f) * sizeOneRegion - eye[a];
        sum += center * center;
    }
    return sum;
}
