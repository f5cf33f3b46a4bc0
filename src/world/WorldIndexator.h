// WorldIndexator: the region index. Space is cut into cubic regions of equal size; each
// region keeps the aggregates and script objects that lie in it and the vertex buffer
// batches built from its aggregates.
//
// The table covers a box of region coordinates that grows whenever content lands outside
// it; it shrinks only on request (refitRegionTable, to the regions that hold content, and
// reset, back to the initial 2 x 2 x 2 table at (-1, -1, -1)). Its minimum stays at most
// (-1, -1, -1) and it always reaches coordinate 0.
// Absolute region r along an axis covers [r * sizeOneRegion, (r + 1) * sizeOneRegion); a
// box belongs to the region of its minimum corner, its maximum corner may lie up to 0.01
// beyond it, and a box that spans more than that is refused.
//
// Each frame, around the viewer: update runs the objects of the live regions and frees
// the batches of the regions that fell out of range. Building and drawing the batches is
// WorldRegionRenderer's; the index itself never draws and needs no window, so its tests
// and the shadow workers run without one. Long work (reading, freeing, shadows) reports
// how far it got to a listener the owner gives (the progress bar of RegionProgressBar).
// The frame part (update) is in WorldIndexatorFrame.cpp, the editor's region clearing and
// table refit in WorldIndexatorEdit.cpp, its boxes of cubes in WorldIndexatorBox.cpp, the
// static shadows in WorldIndexatorShadows.cpp, the aggregates across region faces in
// WorldIndexatorBorder.cpp, the objects by their number in WorldIndexatorObjects.cpp.
//
// Depends on: world/WorldRegion, world/RegionWalk, world/CubeTypeList, world/CubeZoneStaticShadows,
// platform/Clock (progress timing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/BasicVector.h"
#include "world/RegionWalk.h"
#include "world/WorldRegion.h"

class CubeTypeList;
class WorldFileReader;
class WorldFileWriter;

// Runs the script objects of the live regions. The script host provides it; without one,
// objects are kept, saved and deleted but neither run nor drawn.
class ObjectRunner {
public:
    virtual ~ObjectRunner() = default;
    // The object's per-frame step; it may move the object. While it runs, the script may
    // add objects and remove any object (this one included) through the region index. The
    // record stays in place, and readable, until the next update runs a region's objects,
    // so a runner may keep pointing at the record it ran last (draw functions read it).
    virtual void manage(CustomObject& object) = 0;
    // Draws a copy of the record: drawing never changes an object.
    virtual void draw(const CustomObject& object) = 0;
    // The bracket of the objects' part of a frame, around the region index's update: the
    // player's position (objects measure their distance to it) at the start; at the end,
    // what no object used in the frame may be let go. Nothing by default.
    virtual void startFrame(const Float3& playerPosition) { (void)playerPosition; }
    virtual void endFrame() {}
    // Whether drawn objects show their editor marker, from the next draw on.
    virtual void showMarkers(bool show) { (void)show; }
};

// How far a long piece of work of the region index got: `done` of `total` steps.
struct RegionProgress {
    enum Kind {
        PROGRESS_READING = 0,  // regions read from the world file
        PROGRESS_FREEING = 1,  // regions freed (reset, destruction)
        PROGRESS_SHADOWS = 2,  // columns whose static shadows are computed
    };
    Kind kind;
    long long done;
    long long total;
};

class WorldIndexator {
public:
    // The table never holds more cells than this: a box that would grow it further is refused.
    static const long long maxTableCells = 1 << 21;
    // The lowest float: the ground height where there is no ground.
    static constexpr float noGround = -3.4028235e38f;

    // parSizeOneRegion: region edge in world units, greater than 0. The cube type list and
    // the cube edge serve geometry building and collision.
    WorldIndexator(float parSizeOneRegion, CubeTypeList& parTypes, float parSizeOneCube);
    ~WorldIndexator();
    WorldIndexator(const WorldIndexator&) = delete;
    WorldIndexator& operator=(const WorldIndexator&) = delete;

    float sizeOneRegion;
    Int3 tableMin = Int3(-1, -1, -1);
    Int3 tableRegionSize = Int3(2, 2, 2);
    float viewDistance = 0.f;  // world units, set by the world scene before each draw
    bool progressiveLoading = true;  // the renderer builds one border region ahead per frame

    void setObjectRunner(ObjectRunner* runner) { objectRunner = runner; }
    ObjectRunner* getObjectRunner() const { return objectRunner; }
    CubeTypeList& cubeTypes() const { return types; }
    float cubeEdge() const { return sizeOneCube; }

    // Long work reports its progress to the listener, at most every progressPeriod
    // microseconds (the first report comes after that long; 0: every step). No listener:
    // no reports.
    int64_t progressPeriod = 100000;
    using ProgressListener = std::function<void(const RegionProgress&)>;
    void setProgressListener(ProgressListener listener) { progressListener = std::move(listener); }

    // Told before a region's aggregates or objects (shadows included) change, with the
    // region's absolute coordinate and the region as it is still: the edit history keeps
    // what an edit is about to change from this. Every operation that changes a region's
    // content tells it first (aboutToChange); none: nobody listens. Moving regions in the
    // table (growth, refit, setTableBounds) changes no content and tells nothing. It is
    // always told on the calling thread (the shadow workers' regions are told before they
    // start).
    using ChangeListener = std::function<void(const Int3& absoluteRegion, const WorldRegion& region)>;
    void setChangeListener(ChangeListener listener) { changeListener = std::move(listener); }
    const ChangeListener& getChangeListener() const { return changeListener; }

    bool isInTable(const Int3& posIndex) const
    {
        return posIndex >= Int3(0, 0, 0) && posIndex < tableRegionSize;
    }
    WorldRegion* getRegion(const Int3& posIndex);
    // The table index of the region of a point (no bounds check). Coordinates too large for
    // a region index give an index far outside any table.
    Int3 regionIndexOfPoint(const Float3& p) const;
    // True and the table index of the one region that holds the box, growing the table when
    // needed; false when no single region holds it (or the table would grow beyond its limit).
    bool regionIndexOfBox(const Float3& center, const Float3& size, Int3& result);

    // The aggregates of the six regions sharing a face with the region at that table index
    // that touch its box (within half a cube): copies without their shadow data, for
    // building its batches (WorldIndexatorBorder.cpp).
    std::vector<CubeZone> borderCubeZones(const Int3& posIndex) const;
    // Frees the batches of the regions next to the one at posIndex that the aggregate (of
    // that region) touches: their faces may have been cut by it. Every change of a region's
    // aggregates calls it for each aggregate that comes or goes.
    void freeBordersTouchedBy(const Int3& posIndex, const CubeZone& zone);

    // Both append; false, with nothing added, when refused. A new aggregate frees the
    // region's batches (and those of the regions it touches), a new object leaves them.
    // The object gets a new number (its id; the record's own is ignored), told through
    // newId when asked for.
    bool addCubeZone(const CubeZone& zone);
    bool addObject(const CustomObject& object, int64_t* newId = nullptr);
    // Removes the aggregate, else the object, whose position is exactly p. Only removing an
    // aggregate frees the region's batches (deleteNearest likewise).
    bool deleteAt(const Float3& p);
    // Removes the aggregate nearest to p in p's region, else the nearest object.
    bool deleteNearest(const Float3& p);
    // The highest top of an aggregate strictly above the spot (x, z), or noGround.
    float getGroundHeight(float x, float z);
    // Any aggregate of p's region contains p (objects are never hit).
    bool containsPoint(const Float3& p);
    // The same with each cube type's collidability given by index (collidableTable of the
    // cube type list): no type is looked up or marked used, and a type beyond the table
    // counts as not collidable.
    bool containsPoint(const Float3& p, const std::vector<char>& collidable);
    // The first aggregate hit, walking the regions of the view cube around the viewer.
    bool segmentHit(const Float3& a, const Float3& b, Float3& hit, const Float3& viewer);
    // Number of aggregates, in all regions, of that cube type.
    int countCubeZonesOfType(int typeIndex) const;

    // Objects by their number (WorldIndexatorObjects.cpp). Both see every object of the
    // world, in every region, live or not, those being run and those moved in this frame's
    // update and not yet in their new region included.
    // Removes the object with that number (it may be the one being run: its record stays
    // readable until its run ends); false when there is none.
    bool removeObject(int64_t id);
    // Number of objects of that object type.
    long long countObjectsOfType(int32_t type) const;
    // The numbers given from now on are above this one (content put back with its numbers,
    // as the editor's undo does).
    void reserveObjectId(int64_t id);

    // Static shadows (WorldIndexatorShadows.cpp). The light of a region stands above it at
    // its centre plus (-3000, 10000, -3000); the aggregates that may shadow a column are
    // those of its own regions and of its -x and -z neighbour columns.
    // Pointers to the aggregates of column (i, j): for each y index in order, those of
    // region (i, y, j), then of (i - 1, y, j) and (i, y, j - 1) when they exist.
    std::vector<const CubeZone*> collectShadowOccluders(int i, int j) const;
    // The light of the region at that table index.
    Float3 shadowLightOf(const Int3& posIndex) const;
    // Frees the region's batches, then computes the shadows of each of its aggregates in
    // order, writing (and flushing) one "=" before each.
    // It does not know where the region lies: the caller tells the change listener.
    void computeRegionShadows(WorldRegion& region, const std::vector<const CubeZone*>& occluders,
                              const Float3& lightPosition);
    // Every region, with its "Region ixkxj =..." line. Columns are independent: they are
    // computed on nbThreads workers (0: one per core) and their lines printed in column
    // order, so the result and the log are those of a single thread; progress is reported
    // meanwhile.
    void calculateShadowsAllRegions(int nbThreads = 0);
    // The region holding the world position; nothing happens for a position outside the table.
    void calculateShadowsAtPosition(const Float3& worldPosition);

    // Once per frame, between the cube type usage reset and the freeing of unused textures,
    // around the viewer's position.
    void update(const Float3& viewer);
    // Half the edge of the cube of regions walked around the viewer, border included.
    int walkHalfWidth() const;
    // Counts the tables made (construction, growth, refit, reset): regions were replaced or
    // moved, and all of them lost their batches, since a count seen before.
    uint64_t getNbTablesMade() const { return nbTablesMade; }
    void freeAllVBOs();
    // Empties the region that holds the point (aggregates, objects, batches); the region
    // stays. A point outside the table changes nothing.
    void clearRegionAt(const Float3& point);
    // Shrinks the table to the regions that hold an aggregate or an object, keeping at least
    // absolute coordinates -1 to 0 on each axis; the kept regions keep their content and lose
    // their batches.
    void refitRegionTable();
    // Makes the table cover exactly newSize regions from the absolute coordinate newMin (the
    // editor's undo); the regions inside keep their content and lose their batches, and
    // those left outside must be empty. Nothing happens when the bounds are already these.
    void setTableBounds(const Int3& newMin, const Int3& newSize);
    // Frees every region (reporting progress) and makes the initial empty table.
    void reset();

    // Boxes of whole cubes (WorldIndexatorBox.cpp), for the editor's selections: the cubes c
    // with cubeMin <= c < cubeMax on every axis, cube c spanning c x the cube edge to
    // (c + 1) x the cube edge in world units.
    // The cubes of an aggregate: its corners over the cube edge, rounded to the nearest.
    static void cubeRangeOf(const CubeZone& zone, float cubeEdge, Int3& cubeMin, Int3& cubeMax);
    // Whether the table, grown to hold the absolute region coordinates low to high
    // (inclusive), would stay within maxTableCells. Nothing changes.
    bool canGrowToCover(const Int3& absoluteLow, const Int3& absoluteHigh) const;
    // Copies of the aggregates that share at least one cube with the box, of that cube type
    // (anyType: of every type), region by region in table order, each in list order.
    static const int anyType = -1;
    std::vector<CubeZone> cubeZonesCrossing(const Int3& cubeMin, const Int3& cubeMax, int onlyType = anyType) const;
    // The same aggregates taken out of their regions, whose batches are freed.
    std::vector<CubeZone> takeCubeZonesCrossing(const Int3& cubeMin, const Int3& cubeMax, int onlyType = anyType);
    // Copies of the objects whose position over the cube edge lies in the box (those being
    // run included).
    std::vector<CustomObject> objectsInside(const Int3& cubeMin, const Int3& cubeMax) const;
    // Removes those objects (one being run stays readable until its run ends, as with
    // deleteAt); returns how many.
    int removeObjectsInside(const Int3& cubeMin, const Int3& cubeMax);

    // The region part of the world file: table minimum, table size, every region record.
    void write(WorldFileWriter& out) const;
    // Reads it into the table just reset; the table then has the file's minimum and size.
    // A table that is not a valid one for this engine is a fatal report naming the file.
    void read(WorldFileReader& in);
    // The same for a file whose aggregates may use cube types 0 to nbCubeTypes - 1.
    void read(WorldFileReader& in, int nbCubeTypes);

private:
    // Index of a cell in a table of that size (tableRegions: the current size).
    static size_t cellOf(const Int3& posIndex, const Int3& size)
    {
        return (size_t)posIndex.x() + (size_t)size.x() * ((size_t)posIndex.y() + (size_t)size.y() * posIndex.z());
    }
    size_t cellOf(const Int3& posIndex) const { return cellOf(posIndex, tableRegionSize); }
    // Every table index, x outermost.
    RegionWalk tableWalk() const { return RegionWalk(Int3(0, 0, 0), tableRegionSize); }
    void allocateTable();
    // Grows the table to include the absolute coordinate; returns the growth at the low end
    // through lowGrowth. False (nothing changed) when the table would exceed its limit.
    bool growToInclude(const Int3& absolute, Int3& lowGrowth);
    // Makes the table cover newSize cells from the absolute coordinate newMin: the regions
    // inside move to their new cells with their content and lose their batches, new cells
    // get empty regions, and the regions outside, which must be empty, are destroyed.
    void rebuildTable(const Int3& newMin, const Int3& newSize);
    // The region holds an aggregate or an object (counting the objects being run).
    bool holdsContent(const WorldRegion& region) const;
    void freeRegions();
    // The table indexes of the regions that may hold an aggregate or an object sharing a
    // cube with the box, clipped to the table.
    RegionWalk regionsNearCubes(const Int3& cubeMin, const Int3& cubeMax) const;
    bool objectInside(const CustomObject& object, const Int3& cubeMin, const Int3& cubeMax) const;
    bool zoneCrosses(const CubeZone& zone, const Int3& cubeMin, const Int3& cubeMax, int onlyType) const;
    // The aggregate's box, widened by half a cube, meets the region's box.
    bool zoneTouchesRegion(const CubeZone& zone, const Int3& posIndex) const;
    // Reports `done` of `total` once progressPeriod has passed since lastReport (which the
    // caller sets to the clock when the work starts), and then takes the time again.
    void reportProgress(RegionProgress::Kind kind, long long done, long long total, int64_t& lastReport) const;

    // Frame part (WorldIndexatorFrame.cpp).
    void updateRegion(const Int3& posIndex);
    // While a region's objects run, they sit in `running` (so the record being run never
    // moves in memory, and stays there after) and the region's own list collects the
    // objects added meanwhile.
    // Removals from the running list only mark the record. An object whose manage function
    // moved it has left the region's list at once (it joins the region of its new place
    // after the pass): the removals and clearings that later objects' scripts make in this
    // region no longer find it, at its old place or its new one.
    enum RunningState : char {
        RUNNING_IN_REGION = 0,
        RUNNING_REMOVED = 1,
        RUNNING_MOVED = 2,
    };
    WorldRegion* runningRegion = nullptr;
    Int3 runningIndex = Int3(0, 0, 0);
    std::vector<CustomObject> running;
    std::vector<char> runningState;
    // The objects moved during the update, placed in their new regions at its end.
    std::vector<CustomObject> movedObjects;
    // Gives a number to each object of the region that has none yet.
    void giveObjectIds(WorldRegion& region);
    int64_t nextObjectId = 1;
    bool isRunningInRegion(size_t i) const { return runningState[i] == RUNNING_IN_REGION; }
    // Removes the first live object of the region at exactly p, or the nearest (later wins
    // on equal distances), looking in the running list first.
    bool removeObjectAt(const Int3& posIndex, const Float3& p);
    bool removeNearestObject(const Int3& posIndex, const Float3& p);
    // Tells the change listener that the region at that table index is about to change.
    void aboutToChange(const Int3& posIndex)
    {
        if (changeListener)
            changeListener(tableMin + posIndex, *getRegion(posIndex));
    }
    // Tells the listener about every region that holds content (only those with aggregates:
    // the shadows), before a change of all of them.
    void tellContentChanges(bool aggregatesOnly = false);

    CubeTypeList& types;
    float sizeOneCube;
    std::vector<std::unique_ptr<WorldRegion>> tableRegions;
    uint64_t nbTablesMade = 0;
    ObjectRunner* objectRunner = nullptr;
    ProgressListener progressListener;
    ChangeListener changeListener;
};
