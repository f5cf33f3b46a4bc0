// The argument checks of the saves and restarts functions, with no world: wrong counts,
// values that are no file name, and the functions that need the world called before it
// exists. Hostile numbers given as a file name are names like any other.
#include <gtest/gtest.h>

#include <string>

#include "ScriptTestSupport.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApi.h"

using ::testing::ExitedWithCode;

namespace {

void runTopLevel(const std::string& code)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + code + "\n");
}

}  // namespace

TEST(ScriptApiSaves, RecordsSayTheCountsTheFunctionsCheck)
{
    const ScriptApiEntry* exists = ScriptApi::find("savedGameExists");
    const ScriptApiEntry* reload = ScriptApi::find("reloadWorld");
    ASSERT_NE(exists, nullptr);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(exists->minArgs, 0);
    EXPECT_EQ(exists->maxArgs, 1);
    EXPECT_EQ(reload->minArgs, 0);
    EXPECT_EQ(reload->maxArgs, 0);
}

TEST(ScriptApiSaves, HostileNumbersAreFileNamesThatDoNotExist)
{
    ScriptRun run;
    run.start(emptyEntryFunctions);
    for (const char* value : {"1e300", "-1e9", "2^31", "0/0", "1/0", "-1/0"}) {
        std::string code = std::string("setGlobalVar('r', 5) setGlobalVar('r', savedGameExists(") + value + "))";
        ASSERT_EQ(luaL_dostring(run.lua(), code.c_str()), 0) << lua_tostring(run.lua(), -1);
        EXPECT_EQ(LuaFuncs::getGlobalVar("r"), 0) << value;
    }
    // A name that is there: the script file itself, from its folder.
    run.dir.enter();
    ASSERT_EQ(luaL_dostring(run.lua(), "setGlobalVar('r', savedGameExists('world.lua'))"), 0);
    EXPECT_EQ(LuaFuncs::getGlobalVar("r"), 1);
}

TEST(ScriptApiSavesDeathTest, WrongCallsReportTheFunctionsCondition)
{
    // A string argument without text: the condition and the message naming the function.
    auto notAString = [](const char* kind) {
        return "\nCondition: lua_isstring\\(lua, 1\\)\nMessage: Argument 1 of savedGameExists must be a string, not " +
               std::string(kind) + "\\.\n" + anyScriptLines + "\n$";
    };
    const struct {
        const char* call;
        std::string ending;
    } cases[] = {
        {"savedGameExists(1, 2)", conditionOnly("argc == 0 || argc == 1")},
        {"reloadWorld(1)", conditionOnly("argc == 0")},
        {"reloadWorld(nil)", conditionOnly("argc == 0")},
        {"savedGameExists(nil)", notAString("nil")},
        {"savedGameExists({})", notAString("table")},
        {"savedGameExists(print)", notAString("function")},
        {"savedGameExists(1 == 1)", notAString("boolean")},
        // A name that would leave the game's write folder.
        {"savedGameExists('../../escaped')", conditionOnly("file.empty() || GameFiles::isSafeName(file, &why)")},
        {"savedGameExists('/tmp/x')", conditionOnly("file.empty() || GameFiles::isSafeName(file, &why)")},
        {"savedGameExists('saves\\\\x')", conditionOnly("file.empty() || GameFiles::isSafeName(file, &why)")},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(runTopLevel(c.call), ExitedWithCode(1), c.ending) << c.call;
}

TEST(ScriptApiSavesDeathTest, TheDefaultSaveAndTheReloadNeedTheWorld)
{
    for (const char* name : {"savedGameExists", "reloadWorld"})
        EXPECT_EXIT(runTopLevel(std::string(name) + "()"), ExitedWithCode(1),
                    std::string("\nCondition: LuaFuncs::world != NULL\nMessage: ") + name + " acts on the world")
            << name;
}
