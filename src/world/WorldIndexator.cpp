// The table, its growth, content changes, queries and the file form of the regions.
#include "world/WorldIndexator.h"

#include <cmath>
#include <string>

#include "core/FatalError.h"
#include "platform/Clock.h"
#include "world/CubeTypeList.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

namespace {

// Region coordinates beyond this are treated as "far outside any table"; the table limit
// keeps every real index well inside it, so no int arithmetic on indexes can overflow.
const float farRegionCoordinate = 1073741824.f;  // 2^30

// The smallest region record: two counts and two extra lengths.
const size_t minRegionRecordSize = 16;

// Whether all three components are finite, so that regionIndexOfBox refuses a NaN or infinite box
// before any index arithmetic.
bool isFinite(const Float3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

// The member initializers give the initial 2 x 2 x 2 table at (-1, -1, -1); allocateTable fills it
// with empty regions and counts it as the first table made.
WorldIndexator::WorldIndexator(float parSizeOneRegion, CubeTypeList& parTypes, float parSizeOneCube)
    : sizeOneRegion(parSizeOneRegion), types(parTypes), sizeOneCube(parSizeOneCube)
{
    ASSERT(parSizeOneRegion > 0.f, "WorldIndexator : the region edge (size_one_region x size_one_cube) must be greater than 0");
    allocateTable();
}

WorldIndexator::~WorldIndexator()
{
    freeRegions();
}

void WorldIndexator::allocateTable()
{
    // The product is taken in long long so that three large axis sizes cannot overflow before the
    // limit check; the initial table gives 2 x 2 x 2 = 8 cells.
    long long nbCells = (long long)tableRegionSize.x() * tableRegionSize.y() * tableRegionSize.z();
    ASSERT(nbCells > 0 && nbCells <= maxTableCells, "WorldIndexator : the region table cannot be allocated");
    // Clearing destroys every region still held here: rebuildTable swaps its old regions out
    // before calling, so they survive.
    tableRegions.clear();
    tableRegions.resize((size_t)nbCells);
    nbTablesMade++;
    // Every cell gets a region, which is what lets getRegion refuse an empty cell as an error
    // rather than a normal case.
    for (const Int3& index : tableWalk())
        tableRegions[cellOf(index)] = std::make_unique<WorldRegion>();
}

WorldRegion* WorldIndexator::getRegion(const Int3& posIndex)
{
    ASSERT(posIndex >= Int3(0,0,0) && posIndex < tableRegionSize, "WorldIndexator::getRegion : index outside the table");
    WorldRegion* wr = tableRegions[cellOf(posIndex)].get();
    ASSERT(wr, "WorldIndexator::getRegion : empty cell");
    return wr;
}

Int3 WorldIndexator::regionIndexOfPoint(const Float3& p) const
{
    Int3 index;
    for (int a = 0; a < 3; a++) {
        // The absolute region is the floor of the coordinate over the region edge: with an edge of
        // 10, x = -3 gives floor(-0.3) = -1, and with tableMin.x = -1 the index is 0.
        float r = std::floor(p[a] / sizeOneRegion);
        // NaN fails both comparisons, so NaN, infinities and huge values of either sign all become
        // +2^30, far beyond the high end of any table.
        if (!(r > -farRegionCoordinate && r < farRegionCoordinate))
            r = farRegionCoordinate;
        index[a] = (int)r - tableMin[a];
    }
    return index;
}

bool WorldIndexator::regionIndexOfBox(const Float3& center, const Float3& size, Int3& result)
{
    if (!isFinite(center) || !isFinite(size))
        return false;
    // A box is refused unless both corners land in one region, or one corner can be nudged by at
    // most 0.01 per axis into the other's region.
    Float3 lo = center - size / 2.f;
    Float3 hi = center + size / 2.f;
    Int3 a = regionIndexOfPoint(lo);
    Int3 b = regionIndexOfPoint(hi);
    if (a == b) {
        result = a;
    } else {
        // Rounding at region boundaries: a corner within 0.01 of the other corner's region.
        static const float steps[3] = {-0.01f, 0.f, 0.01f};
        bool found = false;
        for (int pass = 0; pass < 2 && !found; pass++) {
            const Float3& corner = pass == 0 ? hi : lo;
            const Int3& wanted = pass == 0 ? a : b;
            // i / 9, i / 3 % 3 and i % 3 are the three base-3 digits of i, so the 27 values pick
            // every combination of offsets on the three axes, the zero one included.
            for (int i = 0; i < 27 && !found; i++)
                found = regionIndexOfPoint(corner + Float3(steps[i / 9], steps[i / 3 % 3], steps[i % 3])) == wanted;
            if (found)
                result = wanted;
        }
        if (!found)
            return false;
    }
    // growToInclude takes an absolute coordinate and returns a low growth that is zero or
    // negative; subtracting it moves the index by how far the minimum moved. Example: tableMin.x =
    // -1, result.x = -2 (absolute -3) gives growth -2, new minimum -3 and index 0.
    if (!isInTable(result)) {
        Int3 lowGrowth;
        if (!growToInclude(result + tableMin, lowGrowth))
            return false;
        result = result - lowGrowth;
    }
    return true;
}

bool WorldIndexator::growToInclude(const Int3& absolute, Int3& lowGrowth)
{
    // Per axis, a negative relative index extends the low end by that much and one at or past the
    // size extends the high end: size 2 and rel 3 give modMax 2, a new size of 4.
    Int3 rel = absolute - tableMin;
    Int3 modMin, modMax;
    long long newCells = 1;
    for (int a = 0; a < 3; a++) {
        modMin[a] = rel[a] < 0 ? rel[a] : 0;
        modMax[a] = rel[a] >= tableRegionSize[a] ? rel[a] - tableRegionSize[a] + 1 : 0;
        newCells *= (long long)tableRegionSize[a] - modMin[a] + modMax[a];
    }
    ASSERT(modMin <= Int3(0,0,0), "WorldIndexator : table growth");
    // The limit is checked before the table is touched, so a refusal leaves the table and its
    // regions as they were.
    if (newCells > maxTableCells)
        return false;
    rebuildTable(tableMin + modMin, tableRegionSize - modMin + modMax);
    lowGrowth = modMin;
    return true;
}

void WorldIndexator::rebuildTable(const Int3& newMin, const Int3& newSize)
{
    // Swapping the old regions out keeps them alive through allocateTable, which then gives every
    // new cell a fresh empty region.
    std::vector<std::unique_ptr<WorldRegion>> oldTable;
    oldTable.swap(tableRegions);
    Int3 oldMin = tableMin, oldSize = tableRegionSize;
    tableMin = newMin;
    tableRegionSize = newSize;
    allocateTable();
    for (const Int3& old : RegionWalk(Int3(0, 0, 0), oldSize)) {
        // The old size is needed here because tableRegionSize already holds the new one.
        std::unique_ptr<WorldRegion>& moving = oldTable[cellOf(old, oldSize)];
        WorldRegion* wr = moving.get();
        ASSERT(wr != NULL, "WorldIndexator : table rebuilding");
        // An old index maps through absolute coordinates: old min -1, new min -3 and old index 0
        // give new index 2.
        Int3 index = old + oldMin - newMin;
        if (!isInTable(index)) {
            ASSERT(!holdsContent(*wr), "WorldIndexator : a region with content would be dropped");
            moving.reset();
            continue;
        }
        // The old region takes the place of the new table's fresh empty one, which it frees.
        std::unique_ptr<WorldRegion>& cell = tableRegions[cellOf(index)];
        ASSERT(cell != nullptr, "WorldIndexator : table rebuilding");
        // Every moved region loses its batches.
        wr->freeVBO();
        cell = std::move(moving);
    }
}

bool WorldIndexator::addCubeZone(const CubeZone& zone)
{
    Int3 index;
    // The index is found, and the table grown, before anything else: growth moves regions, so no
    // earlier index or pointer would still hold.
    if (!regionIndexOfBox(zone.position, zone.size, index))
        return false;
    // The listener must see the region before the aggregate is appended.
    aboutToChange(index);
    WorldRegion* region = getRegion(index);
    region->freeVBO();
    freeBordersTouchedBy(index, zone);
    region->cubeZones.push_back(zone);
    return true;
}

bool WorldIndexator::addObject(const CustomObject& object, int64_t* newId)
{
    Int3 index;
    // With a zero size both corners are the same point, so an object is placed by its position
    // alone.
    if (!regionIndexOfBox(object.position, Float3(0.f, 0.f, 0.f), index))
        return false;
    aboutToChange(index);
    WorldRegion* region = getRegion(index);
    region->objects.push_back(object);  // objects are drawn apart from the batches
    // Whatever id the record carried is overwritten; each object gets the next number and the
    // counter moves past it.
    region->objects.back().id = nextObjectId++;
    if (newId != nullptr)
        *newId = region->objects.back().id;
    return true;
}

bool WorldIndexator::deleteAt(const Float3& p)
{
    // A point outside the table is not an error and does not grow the table: nothing is removed.
    Int3 index = regionIndexOfPoint(p);
    if (!isInTable(index))
        return false;
    WorldRegion* region = getRegion(index);
    for (size_t i = 0; i < region->cubeZones.size(); i++)
        if (region->cubeZones[i].position == p) {
            aboutToChange(index);
            region->freeVBO();
            freeBordersTouchedBy(index, region->cubeZones[i]);
            region->cubeZones.erase(region->cubeZones.begin() + i);
            return true;
        }
    return removeObjectAt(index, p);
}

bool WorldIndexator::deleteNearest(const Float3& p)
{
    // Only p's region is searched, so nearer content in a neighbouring region is never chosen.
    Int3 index = regionIndexOfPoint(p);
    if (!isInTable(index))
        return false;
    WorldRegion* region = getRegion(index);
    // Aggregates win over objects; on equal distances the later one wins.
    int nearest = -1;
    float best = 0.f;
    for (size_t i = 0; i < region->cubeZones.size(); i++) {
        float d = (region->cubeZones[i].position - p).length();
        // With <=, a later aggregate at an equal distance replaces an earlier one. Any aggregate
        // in the region is removed before any object, however close the object is.
        if (nearest < 0 || d <= best) {
            nearest = (int)i;
            best = d;
        }
    }
    if (nearest >= 0) {
        aboutToChange(index);
        region->freeVBO();
        freeBordersTouchedBy(index, region->cubeZones[nearest]);
        region->cubeZones.erase(region->cubeZones.begin() + nearest);
        return true;
    }
    return removeNearestObject(index, p);
}

bool WorldIndexator::removeObjectAt(const Int3& posIndex, const Float3& p)
{
    WorldRegion& region = *getRegion(posIndex);
    // While this region's objects run, the running list is searched first; a match is only marked
    // removed, so the record stays where a runner may still read it. Removed and moved entries are
    // skipped.
    if (&region == runningRegion)
        for (size_t i = 0; i < running.size(); i++)
            if (isRunningInRegion(i) && running[i].position == p) {
                aboutToChange(posIndex);
                runningState[i] = RUNNING_REMOVED;
                return true;
            }
    for (size_t i = 0; i < region.objects.size(); i++)
        if (region.objects[i].position == p) {
            aboutToChange(posIndex);
            region.objects.erase(region.objects.begin() + i);
            return true;
        }
    return false;
}

bool WorldIndexator::removeNearestObject(const Int3& posIndex, const Float3& p)
{
    WorldRegion& region = *getRegion(posIndex);
    // Candidates in list order: the running objects come before those added meanwhile.
    int nearest = -1;
    bool inRunning = false;
    float best = 0.f;
    if (&region == runningRegion)
        for (size_t i = 0; i < running.size(); i++) {
            float d = (running[i].position - p).length();
            // The distance is computed for every running entry, but only entries still in the
            // region can be chosen.
            if (isRunningInRegion(i) && (nearest < 0 || d <= best)) {
                nearest = (int)i;
                inRunning = true;
                best = d;
            }
        }
    for (size_t i = 0; i < region.objects.size(); i++) {
        float d = (region.objects[i].position - p).length();
        // The same <= rule lets an object of the region's list beat a running one at an equal
        // distance; inRunning says which list the index refers to.
        if (nearest < 0 || d <= best) {
            nearest = (int)i;
            inRunning = false;
            best = d;
        }
    }
    if (nearest < 0)
        return false;
    aboutToChange(posIndex);
    if (inRunning)
        runningState[nearest] = RUNNING_REMOVED;
    else
        region.objects.erase(region.objects.begin() + nearest);
    return true;
}

float WorldIndexator::getGroundHeight(float x, float z)
{
    // Only x and z matter: the y of 0 only fills the point, and the column is the region indexes
    // at that x and z.
    Int3 column = regionIndexOfPoint(Float3(x, 0.f, z));
    if (column.x() < 0 || column.x() >= tableRegionSize.x() || column.z() < 0 || column.z() >= tableRegionSize.z())
        return noGround;
    // Regions are scanned from the top index down, and the first region with an aggregate over the
    // spot gives the answer: the highest top in that region.
    for (int y = tableRegionSize.y() - 1; y >= 0; y--) {
        WorldRegion* region = getRegion(Int3(column.x(), y, column.z()));
        bool found = false;
        float height = noGround;
        for (const CubeZone& zone : region->cubeZones) {
            Float3 lo = zone.minCorner(), hi = zone.maxCorner();
            // Strict comparisons: a spot exactly on an aggregate's edge is not over it.
            if (lo.x() < x && x < hi.x() && lo.z() < z && z < hi.z() && (!found || hi.y() > height)) {
                height = hi.y();
                found = true;
            }
        }
        if (found)
            return height;
    }
    return noGround;
}

bool WorldIndexator::containsPoint(const Float3& p)
{
    Int3 index = regionIndexOfPoint(p);
    if (!isInTable(index))
        return false;
    // Only p's own region is tested.
    for (const CubeZone& zone : getRegion(index)->cubeZones)
        if (zone.containsPoint(p, types))
            return true;
    return false;
}

bool WorldIndexator::containsPoint(const Float3& p, const std::vector<char>& collidable)
{
    Int3 index = regionIndexOfPoint(p);
    if (!isInTable(index))
        return false;
    for (const CubeZone& zone : getRegion(index)->cubeZones)
        if (zone.id >= 0 && (size_t)zone.id < collidable.size() && collidable[zone.id] && zone.boxContains(p))
            return true;
    return false;
}

bool WorldIndexator::segmentHit(const Float3& a, const Float3& b, Float3& hit, const Float3& viewer)
{
    // The view cube without its border.
    for (const Int3& index : RegionWalk::cube(regionIndexOfPoint(viewer), walkHalfWidth() - 1)) {
        if (!isInTable(index))
            continue;
        for (const CubeZone& zone : getRegion(index)->cubeZones)
            if (zone.segmentHit(a, b, hit, types))
                return true;
    }
    return false;
}

int WorldIndexator::countCubeZonesOfType(int typeIndex) const
{
    int count = 0;
    for (const auto& region : tableRegions)
        for (const CubeZone& zone : region->cubeZones)
            if (zone.id == typeIndex)
                count++;
    return count;
}

void WorldIndexator::freeAllVBOs()
{
    for (const auto& region : tableRegions)
        region->freeVBO();
}

int WorldIndexator::walkHalfWidth() const
{
    // The division truncates, then one region of border is added: a view distance of 25 with an
    // edge of 10 gives 2 + 1 = 3.
    return (int)(viewDistance / sizeOneRegion) + 1;
}

void WorldIndexator::reset()
{
    // The listener is told about every region with content before it is freed, so the history can
    // keep it; freeRegions refuses to run while objects run.
    tellContentChanges();
    freeRegions();
    tableRegionSize = Int3(2, 2, 2);
    tableMin = Int3(-1, -1, -1);
    allocateTable();
}

void WorldIndexator::write(WorldFileWriter& out) const
{
    // The regions are written in tableWalk order, the same order read uses once the table has the
    // file's size.
    out.writeInt3(tableMin);
    out.writeInt3(tableRegionSize);
    for (const Int3& index : tableWalk())
        tableRegions[cellOf(index)]->write(out);
}

void WorldIndexator::read(WorldFileReader& in)
{
    read(in, types.getNbCubeType());
}

void WorldIndexator::read(WorldFileReader& in, int nbCubeTypes)
{
    Int3 m = in.readInt3("region table minimum");
    Int3 n = in.readInt3("region table size");
    long long nbCells = 1;
    for (int a = 0; a < 3; a++) {
        // Each axis must be positive in size, start at -1 or below and reach 0: m = -3 with n = 5
        // covers -3 to 1.
        if (n[a] <= 0)
            in.fail("the region table size is not positive on every axis");
        if (m[a] > -1 || (long long)m[a] + n[a] < 1)
            in.fail("the region table does not start at (-1, -1, -1) or below and reach coordinate 0 on every axis");
        // The product is checked after each axis, so it stays far within long long.
        nbCells *= n[a];
        if (nbCells > maxTableCells)
            in.fail("the region table holds more regions than this engine allows");
    }
    // Each region record takes at least 16 bytes: 1000 regions need at least 16000 bytes left.
    if ((unsigned long long)nbCells * minRegionRecordSize > in.remaining())
        in.fail("the region table (" + std::to_string(nbCells) + " regions) is larger than the rest of the file");

    // From the initial table, these two growths give exactly the file's minimum and size.
    Int3 lowGrowth;
    // These growths assume the table was just reset (-1 to 0). Example: m.x = -3, n.x = 5; the
    // first grows the low end to -3 (size 4), the second reaches 1 (size 5). The checks above keep
    // both within the limit.
    if (!(m >= tableMin))
        ASSERT(growToInclude(m, lowGrowth), "WorldIndexator::read : table growth");
    if (!(n <= tableRegionSize))
        ASSERT(growToInclude(m + n - Int3(1, 1, 1), lowGrowth), "WorldIndexator::read : table growth");

    long long k = 0;
    int64_t lastReport = Clock::microseconds();
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), n)) {
        // Each region is told before its record is read, and objects read without a number get
        // one.
        aboutToChange(index);
        getRegion(index)->read(in, nbCubeTypes);
        giveObjectIds(*getRegion(index));
        reportProgress(RegionProgress::PROGRESS_READING, k, nbCells, lastReport);
        k++;
    }
}

void WorldIndexator::tellContentChanges(bool aggregatesOnly)
{
    // With no listener there is nothing to tell, and the table is not walked.
    if (!changeListener)
        return;
    for (const Int3& index : tableWalk()) {
        const WorldRegion& region = *tableRegions[cellOf(index)];
        // With aggregatesOnly, only regions holding aggregates are told; otherwise regions with
        // objects, running ones included, are told as well.
        if (!region.cubeZones.empty() || (!aggregatesOnly && holdsContent(region)))
            aboutToChange(index);
    }
}

void WorldIndexator::freeRegions()
{
    // The running objects belong to a region, so the regions cannot go while they run.
    ASSERT(runningRegion == NULL, "WorldIndexator : the regions cannot be freed while objects run");
    long long nbCells = (long long)tableRegions.size();
    long long k = 0;
    int64_t lastReport = Clock::microseconds();
    for (const Int3& index : tableWalk()) {
        tableRegions[cellOf(index)].reset();
        reportProgress(RegionProgress::PROGRESS_FREEING, k, nbCells, lastReport);
        k++;
    }
    // The table is left with no cells: only allocateTable makes getRegion usable again.
    tableRegions.clear();
}

void WorldIndexator::reportProgress(RegionProgress::Kind kind, long long done, long long total,
                                    int64_t& lastReport) const
{
    // With the default period of 100000 microseconds the first report comes after a tenth of a
    // second; a period of 0 reports every step.
    if (Clock::microseconds() - lastReport < progressPeriod)
        return;
    if (progressListener)
        progressListener(RegionProgress{kind, done, total});
    // The time is taken again after each report, with or without a listener.
    lastReport = Clock::microseconds();
}
