// Objects with identity, from a script over a real World: createObject's numbers, the
// current object's number, counts by type, removals (the object being run, one far away,
// hostile numbers), and draw functions that see the object they draw.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <utility>

#include "GameWithWorld.h"
#include "gl/GLManager.h"
#include "gl/Scene3D.h"
#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"
#include "script/ScriptObjectRunner.h"

namespace {

// Type 0: each run stores ten times its own number in its second local variable; the object
// numbered `doomed` removes itself, the one numbered `remover` removes `far`. Each draw
// notes "x:variable2:number" of the object it draws in `drawn`.
const char* const typeZero =
    "drawn = {}\n"
    "function lua_load_0() end\n"
    "function lua_unload_0() end\n"
    "function lua_manage_0()\n"
    "  local me = getCurrentObject()\n"
    "  setObjectLocalVariable2(me * 10)\n"
    "  if me == doomed then\n"
    "    removedSelf = removeObject(me)\n"
    "    removedAgain = removeObject(me)\n"
    "    stillX = getCurrentObjectPosition()\n"
    "  end\n"
    "  if me == remover then\n"
    "    removedFar = removeObject(far)\n"
    "    countSeen = getObjectCount(0)\n"
    "  end\n"
    "end\n"
    "function lua_draw_0()\n"
    "  local x = getCurrentObjectPosition()\n"
    "  drawn[#drawn + 1] = x .. ':' .. getObjectLocalVariable2() .. ':' .. getCurrentObject()\n"
    "end\n";

class ObjectIdentity : public GameWithWorld {
protected:
    void SetUp() override
    {
        GameWithWorld::SetUp();
        world->indexedWorld.worldIndexator.setObjectRunner(&ScriptObjectRunner::instance());
        lua(typeZero);
        // The camera, and so the live regions, around (40, 40, 40): region (0, 0, 0).
        GLManager::state().scene3D->placeCamera(Float3(40.f, 40.f, 40.f), 0.f);
    }
    // The World's update (the objects run), then its 3D drawing (the objects drawn).
    void frame()
    {
        world->update();
        world->draw();
    }
    // The value of a Lua expression, as its text.
    std::string text(const std::string& expression)
    {
        lua("result_ = '' .. (" + expression + ")");
        lua_State* state = manager.luaStateCell->lua;
        lua_getfield(state, LUA_GLOBALSINDEX, "result_");
        std::string value = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "(none)";
        lua_pop(state, 1);
        return value;
    }
};

}  // namespace

TEST_F(ObjectIdentity, NumberedObjectsCountRemoveThemselvesAndOthersAndDrawAsThemselves)
{
    lua("a = createObject(30, 40, 40, 0) b = createObject(50, 40, 40, 0) far = createObject(5000, 40, 40, 0)");
    EXPECT_EQ(text("a .. ' ' .. b .. ' ' .. far"), "1 2 3");
    EXPECT_EQ(text("getObjectCount(0) .. ' ' .. getObjectCount(1)"), "3 0");
    EXPECT_EQ(text("getCurrentObject()"), "0");  // no object ran yet

    // Each draw sees its own object; the current object comes back afterwards.
    frame();
    EXPECT_EQ(text("drawn[1] .. ' ' .. drawn[2] .. ' ' .. #drawn"), "30:10:1 50:20:2 2");
    EXPECT_EQ(text("getCurrentObject()"), "2");  // the one run last

    // a removes itself while it runs (its record stays readable), b removes far.
    lua("doomed = a remover = b drawn = {}");
    frame();
    EXPECT_EQ(text("removedSelf .. removedAgain .. ' ' .. stillX"), "10 30");
    EXPECT_EQ(text("removedFar .. ' ' .. countSeen"), "1 1");
    EXPECT_EQ(text("getObjectCount(0)"), "1");
    EXPECT_EQ(text("drawn[1] .. ' ' .. #drawn"), "50:20:2 1");

    // Numbers that name no object, and hostile values, remove nothing.
    for (const char* number : {"a", "far", "0", "-1e9", "2^31", "1e300", "0/0", "1.5", "nil", "'x'", "{}", "print"})
        EXPECT_EQ(text(std::string("removeObject(") + number + ")"), "0") << number;
    // A type that is no number reads as 0; one out of range has no objects.
    const std::pair<const char*, const char*> counts[] = {{"-1e9", "0"}, {"2^31", "0"}, {"1e300", "0"},
                                                          {"0/0", "1"},  {"nil", "1"},  {"{}", "1"}};
    for (const auto& count : counts)
        EXPECT_EQ(text(std::string("getObjectCount(") + count.first + ")"), count.second) << count.first;
    EXPECT_EQ(text("removeObject(b) .. getObjectCount(0)"), "10");
    EXPECT_EQ(text("createObject(40, 40, 40, 0)"), "4");  // numbers are never given twice
}
