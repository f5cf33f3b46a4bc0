// Script objects by their number on the region index: numbers from 1, never given twice,
// given again in table order to a world read from its file, kept by an object that moves
// to another region; removal and counts by type wherever the object is: in a region that
// is not live, being run, moved in this frame and waiting for its new region.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "world/CubeTypeList.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"

namespace {

const float edge = 10.f;  // region edge

CustomObject objectAt(const Float3& position, int32_t type)
{
    CustomObject object;
    object.position = position;
    object.type = type;
    return object;
}

// Runs, for each object, what the test gives for its number.
class ScriptedRunner : public ObjectRunner {
public:
    std::map<int64_t, std::function<void(CustomObject&)>> byId;
    void manage(CustomObject& object) override
    {
        auto found = byId.find(object.id);
        if (found != byId.end())
            found->second(object);
    }
    void draw(const CustomObject&) override {}
};

class ObjectNumbers : public ::testing::Test {
protected:
    int64_t add(const Float3& position, int32_t type)
    {
        int64_t id = 0;
        EXPECT_TRUE(regions.addObject(objectAt(position, type), &id));
        return id;
    }
    std::vector<CustomObject>& objectsOf(WorldIndexator& index, const Int3& absolute)
    {
        return index.getRegion(absolute - index.tableMin)->objects;
    }

    CubeTypeList types;
    WorldIndexator regions{edge, types, 1.f};
};

}  // namespace

TEST_F(ObjectNumbers, NumbersStartAtOneAreNeverGivenTwiceAndComeAgainInTableOrderFromAFile)
{
    EXPECT_EQ(add(Float3(15.f, 5.f, 5.f), 1), 1);
    EXPECT_EQ(add(Float3(5.f, 5.f, 5.f), 0), 2);
    EXPECT_EQ(add(Float3(6.f, 5.f, 5.f), 0), 3);
    EXPECT_EQ(regions.countObjectsOfType(0), 2);
    EXPECT_EQ(regions.countObjectsOfType(1), 1);
    for (int32_t type : {2, -1, 1 << 30})
        EXPECT_EQ(regions.countObjectsOfType(type), 0) << type;

    EXPECT_TRUE(regions.removeObject(2));
    for (int64_t id : {int64_t(2), int64_t(0), int64_t(-1), int64_t(4), int64_t(1) << 53})
        EXPECT_FALSE(regions.removeObject(id)) << id;
    EXPECT_EQ(add(Float3(5.f, 5.f, 5.f), 0), 4);  // 2 is not given again

    // Read from the file, the objects are numbered afresh, region by region in table order
    // (x outermost), each region's in list order.
    WorldFileWriter out;
    regions.write(out);
    WorldIndexator read{edge, types, 1.f};
    WorldFileReader in(out.bytes(), "world.dat");
    read.read(in, 0);
    std::vector<CustomObject>& first = objectsOf(read, Int3(0, 0, 0));
    std::vector<CustomObject>& second = objectsOf(read, Int3(1, 0, 0));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].id, 1);
    EXPECT_EQ(first[0].position, Float3(6.f, 5.f, 5.f));
    EXPECT_EQ(first[1].id, 2);
    EXPECT_EQ(second[0].id, 3);
    int64_t next = 0;
    ASSERT_TRUE(read.addObject(objectAt(Float3(1.f, 1.f, 1.f), 0), &next));
    EXPECT_EQ(next, 4);
}

TEST_F(ObjectNumbers, RunningObjectsRemoveThemselvesAndOthersWhereverTheyAre)
{
    // Region (0, 0, 0) runs a, b, e in this order; region (1, 0, 0), c, after it; d's region
    // lies beyond the live ones. a and e move into region (0, 0, 1) (joined at the update's
    // end); b counts, removes itself and d; c counts and removes e on its way.
    int64_t a = add(Float3(5.f, 5.f, 5.f), 0);
    int64_t b = add(Float3(6.f, 5.f, 5.f), 0);
    int64_t c = add(Float3(15.f, 5.f, 5.f), 1);
    int64_t d = add(Float3(45.f, 5.f, 5.f), 0);
    int64_t e = add(Float3(7.f, 5.f, 5.f), 0);
    std::vector<long long> counts;
    std::vector<bool> removals;
    ScriptedRunner runner;
    runner.byId[a] = [](CustomObject& o) { o.position = Float3(5.f, 5.f, 15.f); };
    runner.byId[b] = [&](CustomObject& o) {
        counts.push_back(regions.countObjectsOfType(0));  // a (moved), b, e (yet to run), d
        removals.push_back(regions.removeObject(b));
        removals.push_back(regions.removeObject(d));
        EXPECT_EQ(o.position, Float3(6.f, 5.f, 5.f));  // its record stays readable
    };
    runner.byId[e] = [](CustomObject& o) { o.position = Float3(7.f, 5.f, 15.f); };
    runner.byId[c] = [&](CustomObject&) {
        counts.push_back(regions.countObjectsOfType(0));  // a and e, between two regions
        removals.push_back(regions.removeObject(e));
        removals.push_back(regions.removeObject(b));
    };
    regions.setObjectRunner(&runner);
    regions.viewDistance = 5.f;  // regions -1 to 1 on each axis are live
    regions.update(Float3(5.f, 5.f, 5.f));
    regions.setObjectRunner(nullptr);

    EXPECT_EQ(counts, (std::vector<long long>{4, 2}));
    EXPECT_EQ(removals, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(objectsOf(regions, Int3(0, 0, 0)).empty());
    EXPECT_TRUE(objectsOf(regions, Int3(4, 0, 0)).empty());
    // a kept its number in its new region.
    ASSERT_EQ(objectsOf(regions, Int3(0, 0, 1)).size(), 1u);
    EXPECT_EQ(objectsOf(regions, Int3(0, 0, 1))[0].id, a);
    EXPECT_EQ(objectsOf(regions, Int3(0, 0, 1))[0].position, Float3(5.f, 5.f, 15.f));
    EXPECT_EQ(regions.countObjectsOfType(0), 1);
    EXPECT_EQ(regions.countObjectsOfType(1), 1);
    EXPECT_TRUE(regions.removeObject(c));
    EXPECT_EQ(regions.countObjectsOfType(1), 0);
}
