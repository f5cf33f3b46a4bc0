// The region index tells its change listener before a region's content changes: each
// operation that changes aggregates or objects names the absolute region it changes, and
// the listener still sees the region as it was; operations that change nothing, and table
// moves, tell nothing. (Shadows need cube types: the editor's history tests check them.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

#include "world/CubeTypeList.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"

namespace {

// Region r covers r * 10 to r * 10 + 10 on each axis, so -5 falls in region -1 and 15 in region 1.
const float edge = 10.f;  // region edge

// What the listener saw: the region and how many aggregates and objects it held then.
struct Told {
    Int3 region;
    size_t nbZones;
    size_t nbObjects;
    // Orders by region coordinates alone, x first, then y, then z; the counts take no part, so
    // toldSorted gives a fixed order only when each region is told at most once, as in every
    // expected list here.
    bool operator<(const Told& o) const
    {
        return std::make_tuple(region.x(), region.y(), region.z()) <
               std::make_tuple(o.region.x(), o.region.y(), o.region.z());
    }
    // Compares the counts too, so EXPECT_EQ checks what the listener saw in the region, not just
    // which region it was told.
    bool operator==(const Told& o) const
    {
        return region == o.region && nbZones == o.nbZones && nbObjects == o.nbObjects;
    }
};

// Googletest finds this through argument-dependent lookup and uses it to print Told values in
// failure messages.
void PrintTo(const Told& t, std::ostream* out)
{
    *out << "(" << t.region.x() << ", " << t.region.y() << ", " << t.region.z() << ": " << t.nbZones << " zones, "
         << t.nbObjects << " objects)";
}

// Public: the cases' functions take the fixture as an argument.
class RegionChangeListener : public ::testing::Test {
public:
    CubeTypeList types;
    WorldIndexator regions{edge, types, 1.f};
    std::vector<Told> told;

    // The middle of absolute region r, for example (1, 1, 1) gives (15, 15, 15).
    static Float3 centreOf(const Int3& r) { return Float3(r.x() * edge + 5.f, r.y() * edge + 5.f, r.z() * edge + 5.f); }
    // A 2 x 2 x 2 aggregate of type 0 around the region's centre spans 4 to 6 inside it, for
    // example 14 to 16 for region 1, so it never crosses into a neighbour.
    bool addBlock(const Int3& r) { return regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), centreOf(r), 0)); }
    bool addObject(const Float3& p)
    {
        CustomObject o;
        o.position = p;
        return regions.addObject(o);
    }
    // The listener records the region's sizes at the moment it is called; the expected counts are
    // those from before the change, so "an object" expects 1 aggregate and 0 objects.
    void listen()
    {
        regions.setChangeListener([this](const Int3& at, const WorldRegion& region) {
            told.push_back({at, region.cubeZones.size(), region.objects.size()});
        });
    }
    // What was told, in coordinate order.
    std::vector<Told> toldSorted()
    {
        // Sorts a copy, so told keeps the order in which the calls came.
        std::vector<Told> sorted = told;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
};

struct ListenerCase {
    const char* name;
    std::function<void(RegionChangeListener&)> setup;      // done before listening
    std::function<void(RegionChangeListener&)> operation;  // done while listening
    std::vector<Told> expected;                            // in coordinate order
};

}  // namespace

TEST_F(RegionChangeListener, EachChangeNamesItsRegionAsItWasBefore)
{
    using F = RegionChangeListener;
    // -5 falls in region -1 on x, so this point sits in region (-1, 0, 0).
    const Float3 object(-5.f, 5.f, 5.f);  // region (-1, 0, 0)
    const ListenerCase cases[] = {
        {"an aggregate that grows the table",
         [](F&) {},
         [](F& f) { EXPECT_TRUE(f.addBlock(Int3(3, 0, -2))); },
         {{Int3(3, 0, -2), 0, 0}}},
        {"an object",
         [](F& f) { EXPECT_TRUE(f.addBlock(Int3(0, 0, 0))); },
         [](F& f) { EXPECT_TRUE(f.addObject(Float3(1.f, 1.f, 1.f))); },
         {{Int3(0, 0, 0), 1, 0}}},
        {"deleteAt an aggregate",
         [](F& f) { EXPECT_TRUE(f.addBlock(Int3(1, 1, 1))); },
         [](F& f) { EXPECT_TRUE(f.regions.deleteAt(centreOf(Int3(1, 1, 1)))); },
         {{Int3(1, 1, 1), 1, 0}}},
        {"deleteAt an object",
         [&](F& f) { EXPECT_TRUE(f.addObject(object)); },
         [&](F& f) { EXPECT_TRUE(f.regions.deleteAt(object)); },
         {{Int3(-1, 0, 0), 0, 1}}},
        {"deleteAt where nothing is",
         [](F& f) { EXPECT_TRUE(f.addBlock(Int3(0, 0, 0))); },
         [](F& f) { EXPECT_FALSE(f.regions.deleteAt(Float3(1.f, 2.f, 3.f))); },
         {}},
        {"deleteNearest an aggregate",
         [](F& f) { EXPECT_TRUE(f.addBlock(Int3(0, -1, 0))); },
         [](F& f) { EXPECT_TRUE(f.regions.deleteNearest(Float3(1.f, -9.f, 1.f))); },
         {{Int3(0, -1, 0), 1, 0}}},
        {"deleteNearest an object",
         [&](F& f) { EXPECT_TRUE(f.addObject(object)); },
         [](F& f) { EXPECT_TRUE(f.regions.deleteNearest(Float3(-9.f, 1.f, 1.f))); },
         {{Int3(-1, 0, 0), 0, 1}}},
        {"clearRegionAt",
         [&](F& f) {
             EXPECT_TRUE(f.addBlock(Int3(-1, 0, 0)));
             EXPECT_TRUE(f.addObject(object));
         },
         [&](F& f) { f.regions.clearRegionAt(object); },
         {{Int3(-1, 0, 0), 1, 1}}},
        {"reset: every region with content",
         [&](F& f) {
             // The point at -25 lies in region (-3, 0, 0), so the table grows to hold both this
             // region and (2, 0, 0); reset then tells only these two.
             EXPECT_TRUE(f.addBlock(Int3(2, 0, 0)));
             EXPECT_TRUE(f.addObject(Float3(-25.f, 5.f, 5.f)));
         },
         [](F& f) { f.regions.reset(); },
         {{Int3(-3, 0, 0), 0, 1}, {Int3(2, 0, 0), 1, 0}}},
        {"refit and setTableBounds move regions only",
         [](F& f) {
             // The table is stretched to region (4, 0, 0), which is empty again afterwards, so
             // only (0, 0, 0) holds content when the table moves.
             EXPECT_TRUE(f.addBlock(Int3(4, 0, 0)));
             EXPECT_TRUE(f.regions.deleteAt(centreOf(Int3(4, 0, 0))));
             EXPECT_TRUE(f.addBlock(Int3(0, 0, 0)));
         },
         [](F& f) {
             f.regions.refitRegionTable();
             f.regions.setTableBounds(Int3(-2, -1, -1), Int3(3, 2, 2));
         },
         {}},
    };
    for (const ListenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is detached before reset, so emptying the previous case's regions is not
        // recorded for this case.
        regions.setChangeListener(nullptr);
        regions.reset();
        told.clear();
        // The setup runs while nothing listens, so only the operation's calls reach told.
        c.setup(*this);
        listen();
        c.operation(*this);
        EXPECT_EQ(toldSorted(), c.expected);
    }
    regions.setChangeListener(nullptr);
}

TEST_F(RegionChangeListener, ReadingTellsEveryRegionOfTheFileWhileStillEmpty)
{
    ASSERT_TRUE(addObject(Float3(15.f, 5.f, 5.f)));  // the table: (-1, -1, -1), 3 x 2 x 2
    WorldFileWriter out;
    regions.write(out);
    regions.reset();
    listen();
    WorldFileReader in(out.bytes(), "regions.dat");
    // The table read back is 3 x 2 x 2, which gives the 12 calls; each region is told before its
    // content is read in.
    regions.read(in);
    ASSERT_EQ(told.size(), 12u);
    for (const Told& t : told) {
        EXPECT_EQ(t.nbZones, 0u);
        EXPECT_EQ(t.nbObjects, 0u);
    }
    // From minimum x -1 and a width of 3, the highest x is 1, so (1, 0, 0) sorts last.
    EXPECT_EQ(toldSorted().back().region, Int3(1, 0, 0));
    regions.setChangeListener(nullptr);
}

TEST_F(RegionChangeListener, ObjectsThatRunOrMoveTellTheirRegions)
{
    // Each run moves an object 10 along +z: into the next region.
    class Mover : public ObjectRunner {
    public:
        // z goes from 5 to 15, so the object leaves region (0, 0, 0) for region (0, 0, 1).
        void manage(CustomObject& o) override { o.position.z() += 10.f; }
        void draw(const CustomObject&) override {}
    } mover;
    regions.setObjectRunner(&mover);
    regions.viewDistance = 5.f;
    ASSERT_TRUE(addObject(Float3(5.f, 5.f, 5.f)));
    listen();
    regions.update(Float3(5.f, 5.f, 5.f));
    // The old region is told while it still holds the object, and the new one while it is still
    // empty, before the object joins it.
    EXPECT_EQ(toldSorted(), (std::vector<Told>{{Int3(0, 0, 0), 0, 1}, {Int3(0, 0, 1), 0, 0}}));
    regions.setChangeListener(nullptr);
    regions.setObjectRunner(nullptr);
}
