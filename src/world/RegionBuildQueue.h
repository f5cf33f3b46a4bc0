// RegionBuildQueue: region geometry built on worker threads and uploaded on the main
// thread within a budget per frame.
//
// A request, on the main thread, gathers what the build needs from global and GL state
// (the cube types' textures, the random texture shift draws: RegionBuildInputs) and copies
// the region's aggregates and those of its neighbours that touch it (they may cover parts
// of its faces; a change to one frees this region's batches, which drops the result); the job then fills a batch set from that copy on a worker.
// Finished sets wait until the main thread uploads them, nearest to the viewer first, at
// most uploadBudget vertices a frame (always at least one region). A finished set is
// dropped when its region changed since the request (its changeStamp moved on), left the
// table, already has batches or lies outside the cube of regions being walked.
//
// Depends on: core/WorkerPool, world/WorldIndexator, world/WorldRegion,
// world/RegionBuildInputs, gl/VBOBatchSet, gl/FrameStats.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "core/BasicVector.h"
#include "gl/VBOBatchSet.h"
#include "world/WorldRegion.h"

class WorkerPool;
class WorldIndexator;

class RegionBuildQueue {
public:
    // Vertices uploaded a frame at most: about 0.6 MB of buffers, a few milliseconds of a
    // software driver's copying and a small part of what a frame draws.
    static const int defaultUploadBudget = 24000;
    int uploadBudget = defaultUploadBudget;

    explicit RegionBuildQueue(WorldIndexator& parRegions);
    // Jobs not started are dropped; running ones finish first.
    ~RegionBuildQueue();
    RegionBuildQueue(const RegionBuildQueue&) = delete;
    RegionBuildQueue& operator=(const RegionBuildQueue&) = delete;

    // What uploading gave, for the frame's log line and counts.
    struct Counts {
        int nbRegions = 0;  // inner regions only (the border is prepared silently)
        int nbBuffers = 0;
        int nbVertices = 0;
    };

    // The region awaits a build requested for its current content.
    static bool isAwaited(const WorldRegion& region) { return region.requestedStamp == region.changeStamp; }
    // Main thread: gathers the build's inputs now; the job starts at the next submit.
    void request(WorldRegion& region, const Int3& absolute);
    // Hands the requests made since the last submit to the workers, nearest to eye first.
    void submit(const Float3& eye);
    // Waits until every submitted build has finished (a failed build's exception comes out here).
    void waitAll();
    // Uploads the finished builds still wanted within the cube (centre, halfWidth: absolute
    // region coordinates; inner regions lie less than halfWidth away), nearest to eye first,
    // within the budget unless `everything`; the rest wait for the next frame.
    void upload(const Int3& centre, int halfWidth, const Float3& eye, bool everything, Counts& counts);
    // Requests not yet uploaded or dropped.
    int getNbAwaited() const { return nbAwaited; }

    // Builds the batches of the region at that table index on the calling (main) thread,
    // with its neighbours' touching aggregates, and uploads them.
    static VBOUploadResult buildNow(const Int3& index, WorldIndexator& regions);
    // Worker threads: one less than the processor cores, at least one.
    static int nbBuildThreads();
    // Squared distance from eye to the centre of the region at that absolute coordinate.
    static float distanceSquared(const Int3& absolute, float sizeOneRegion, const Float3& eye);

private:
    struct Request;
    struct Finished {
        Int3 absolute;
        const WorldRegion* region;  // identity only: compared, never followed
        uint64_t stamp;
        std::unique_ptr<VBOBatchSet> batches;
    };
    // The finished builds the workers handed over since the last upload.
    void collectFinished();

    WorldIndexator& regions;
    std::vector<std::shared_ptr<Request>> unsubmitted;
    std::vector<Finished> ready;  // main thread only
    int nbAwaited = 0;
    std::mutex finishedMutex;
    std::vector<Finished> finished;    // filled by the workers
    std::unique_ptr<WorkerPool> pool;  // last: its threads stop before the lists go
};
