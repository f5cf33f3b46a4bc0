// The static shadow calculation over the regions: which aggregates may shadow a region,
// where its light stands, the one-region and the all-regions runs with their log lines.
//
// The all-regions run hands columns (x, z) to a worker pool: a column's shadows depend
// only on the positions, sizes and types of its own and its -x and -z neighbours'
// aggregates, which nobody changes meanwhile, and each worker writes only the shadow data
// of its own column's aggregates. Each column's log lines are collected and printed in
// column order by the main thread, which also reports the progress.
#include "world/WorldIndexator.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "core/FatalError.h"
#include "core/WorkerPool.h"
#include "platform/Clock.h"
#include "world/CubeTypeList.h"
#include "world/CubeZoneStaticShadows.h"

namespace {

const Float3 shadowLightOffset(-3000.f, 10000.f, -3000.f);

// One "=" per aggregate, flushed, then its shadows.
void shadeRegion(WorldRegion& region, const std::vector<const CubeZone*>& occluders, const Float3& light,
                 CubeZoneStaticShadows& shadows, std::ostream& log)
{
    for (CubeZone& zone : region.cubeZones) {
        log << "=" << std::flush;
        shadows.computeStaticShadows(zone, occluders, light);
    }
}

}  // namespace

std::vector<const CubeZone*> WorldIndexator::collectShadowOccluders(int i, int j) const
{
    ASSERT(i >= 0 && i < tableRegionSize.x() && j >= 0 && j < tableRegionSize.z(),
           "WorldIndexator::collectShadowOccluders : column outside the table");
    std::vector<const CubeZone*> occluders;
    auto take = [&](int x, int y, int z) {
        for (const CubeZone& zone : tableRegions[cellOf(Int3(x, y, z))]->cubeZones)
            occluders.push_back(&zone);
    };
    for (int y = 0; y < tableRegionSize.y(); y++) {
        take(i, y, j);
        if (i - 1 >= 0)
            take(i - 1, y, j);
        if (j - 1 >= 0)
            take(i, y, j - 1);
    }
    return occluders;
}

void WorldIndexator::computeRegionShadows(WorldRegion& region, const std::vector<const CubeZone*>& occluders,
                                          const Float3& lightPosition)
{
    region.freeVBO();
    std::vector<char> collidable = types.collidableTable();
    CubeZoneStaticShadows shadows(collidable);
    shadeRegion(region, occluders, lightPosition, shadows, std::cout);
}

Float3 WorldIndexator::shadowLightOf(const Int3& posIndex) const
{
    Float3 centre;
    for (int a = 0; a < 3; a++)
        centre[a] = ((float)(tableMin[a] + posIndex[a]) + 0.5f) * sizeOneRegion;
    return centre + shadowLightOffset;
}

void WorldIndexator::calculateShadowsAtPosition(const Float3& worldPosition)
{
    Int3 index = regionIndexOfPoint(worldPosition);
    if (!isInTable(index))
        return;
    std::cout << "Calculating shadows for region " << index.x() << "x" << index.y() << "x" << index.z() << ":\n";
    aboutToChange(index);
    computeRegionShadows(*getRegion(index), collectShadowOccluders(index.x(), index.z()), shadowLightOf(index));
    std::cout << "\nCalculating shadows done.\n" << std::flush;
}

void WorldIndexator::calculateShadowsAllRegions(int nbThreads)
{
    std::cout << "Calculating shadows ... please wait ... (size=" << tableRegionSize << ")\n" << std::flush;
    // Batches are GL objects, and the change listener keeps its copies as it likes: both
    // are done here, on the main thread, before the workers start.
    tellContentChanges(true);
    freeAllVBOs();
    const std::vector<char> collidable = types.collidableTable();
    const int nbColumnsZ = tableRegionSize.z();
    const int nbColumns = tableRegionSize.x() * nbColumnsZ;

    // Each column is a job; its log is printed in column order as soon as it and every
    // column before it are done.
    std::mutex mutex;
    std::condition_variable columnDone;
    std::vector<std::string> logs((size_t)nbColumns);
    std::vector<char> done((size_t)nbColumns, 0);
    int nbDone = 0;
    WorkerPool pool(std::min(nbThreads <= 0 ? WorkerPool::nbCores() : nbThreads, std::max(1, nbColumns)));
    for (int column = 0; column < nbColumns; column++)
        pool.submit([&, column] {
            int i = column / nbColumnsZ, j = column % nbColumnsZ;
            CubeZoneStaticShadows shadows(collidable);
            std::ostringstream log;
            std::vector<const CubeZone*> occluders = collectShadowOccluders(i, j);
            for (int k = 0; k < tableRegionSize.y(); k++) {
                Int3 index(i, k, j);
                log << "Region " << i << "x" << k << "x" << j << " ";
                shadeRegion(*tableRegions[cellOf(index)], occluders, shadowLightOf(index), shadows, log);
                log << "\n";
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                logs[(size_t)column] = log.str();
                done[(size_t)column] = 1;
                nbDone++;
            }
            columnDone.notify_one();
        });

    int nbPrinted = 0;
    int64_t lastReport = Clock::microseconds();
    while (nbPrinted < nbColumns) {
        int nbDoneNow;
        {
            std::unique_lock<std::mutex> lock(mutex);
            columnDone.wait_for(lock, std::chrono::microseconds(progressPeriod),
                                [&] { return done[(size_t)nbPrinted] != 0; });
            for (; nbPrinted < nbColumns && done[(size_t)nbPrinted]; nbPrinted++) {
                std::cout << logs[(size_t)nbPrinted] << std::flush;
                std::string().swap(logs[(size_t)nbPrinted]);
            }
            nbDoneNow = nbDone;
        }
        if (nbPrinted < nbColumns && nbDoneNow < nbColumns && pool.getNbUnfinished() == 0)
            break;  // a column's job failed: the wait below reports it
        if (nbPrinted < nbColumns)
            reportProgress(RegionProgress::PROGRESS_SHADOWS, nbDoneNow, nbColumns, lastReport);
    }
    pool.waitAll();
    std::cout << "... calculating shadows done.\n" << std::flush;
}
