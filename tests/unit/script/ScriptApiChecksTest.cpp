// The argument checks of the script functions: registration, wrong argument counts (every
// registered function, from its record), null handles, string arguments without text,
// colour bounds, one-character keys; a wrong call reported as the script's mistake at its
// line. Every check comes before the function touches the engine, so no window is needed.
#include <gtest/gtest.h>

#include <string>

#include "script/LuaFuncs.h"
#include "script/ScriptApi.h"
#include "script/ScriptMistake.h"
#include "ScriptTestSupport.h"

using ::testing::ExitedWithCode;

namespace {

// The count checks whose condition is neither "argc == N" for a function of exactly N
// arguments nor "argc == N || argc == N + 1" for one with an optional last argument;
// null: the function checks no count.
const struct {
    const char* name;
    const char* condition;
} otherCountChecks[] = {
    {"load3DModelAnimated", "argc >= 2"},
    {"getPeriodDuration", nullptr},
    {"getPlayerPosition", "lua_gettop(lua) == 0"},
    {"getPlayerSpeed", "lua_gettop(lua) == 0"},
    {"getCameraAngleAndDistance", "lua_gettop(lua) == 0"},
    {"getCurrentObjectPosition", "lua_gettop(lua) == 0"},
    {"getPlayerMovementType", "lua_gettop(lua) == 0"},
    {"getObjectLocalVariable1", "lua_gettop(lua) == 0"},
    {"getObjectLocalVariable2", "lua_gettop(lua) == 0"},
};

// The condition a function's count check reports; null when it checks none.
const char* countCondition(const ScriptApiEntry& entry, std::string& storage)
{
    for (const auto& other : otherCountChecks)
        if (entry.name == std::string(other.name))
            return other.condition;
    storage = "argc == " + std::to_string(entry.minArgs);
    if (entry.maxArgs == entry.minArgs + 1)
        storage += " || argc == " + std::to_string(entry.maxArgs);
    return storage.c_str();
}

// The 63 functions every game has had, in their registration order.
const char* const originalFunctions[] = {
    "load3DModel", "load3DModelAnimated", "draw3DModel", "unload3DModel", "setModelAnimationSpeed",
    "stopModelAnimation", "startModelAnimation", "load2DSprite", "draw2DSprite", "unload2DSprite",
    "drawSpriteFullscreen", "drawSpriteFullscreenStretched", "loadSound", "playSound", "isPlayingSound",
    "drawText", "drawTextCenter", "setColor", "setFogColor", "clearBackground", "print", "assert", "getKey",
    "getMouseInfos", "getWindowSize", "getTime", "getPeriodDuration", "setGlobalVar", "getGlobalVar",
    "addToGlobalVar", "quitGame", "loadGame", "saveGame", "draw3DWorld", "draw2DWorld", "isEditorMode",
    "setCurrentPosition", "move3DPosition", "rotatePosition", "isCollidingPoint", "getPlayerPosition",
    "setPlayerPosition", "getPlayerSpeed", "setPlayerSpeed", "getCameraAngleAndDistance",
    "setCameraAngleAndDistance", "setPlayerMovementWalk", "setPlayerMovementCar", "setPlayerMovementFly",
    "setPlayerMovementNone", "getPlayerMovementType", "getCurrentObjectPosition", "setCurrentObjectPosition",
    "getDistanceToPlayer", "setObjectLocalVariable1", "setObjectLocalVariable2", "getObjectLocalVariable1",
    "getObjectLocalVariable2", "createObject", "removeElement", "createCube", "startCubeCreation",
    "manageCubeCreation",
};

// "name(1, 1, ...)" with that many arguments.
std::string callWith(const char* name, int nbArgs)
{
    std::string call = std::string(name) + "(";
    for (int i = 0; i < nbArgs; i++)
        call += i == 0 ? "1" : ", 1";
    return call + ")\n";
}

// Runs the code as the script file's top-level code (no world exists then).
void runTopLevel(const std::string& code)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + code);
}

// A call run as top-level code and the condition its fatal report names.
struct FailingCall {
    const char* call;
    const char* condition;
};

void expectEachFails(const std::vector<FailingCall>& calls)
{
    for (const FailingCall& c : calls)
        EXPECT_EXIT(runTopLevel(std::string(c.call) + "\n"), ExitedWithCode(1), conditionOnly(c.condition))
            << c.call;
}

}  // namespace

TEST(ScriptApi, RegistersEveryRecordedFunctionAsAGlobal)
{
    const std::vector<ScriptApiEntry>& functions = ScriptApi::functions();
    ASSERT_GE(functions.size(), 63u);
    for (size_t i = 0; i < 63; i++)
        EXPECT_STREQ(functions[i].name, originalFunctions[i]) << i;

    ScriptRun run;
    run.start(emptyEntryFunctions);
    for (const ScriptApiEntry& function : functions) {
        lua_getfield(run.lua(), LUA_GLOBALSINDEX, function.name);
        EXPECT_EQ(lua_tocfunction(run.lua(), -1), function.function) << function.name;
        lua_pop(run.lua(), 1);
        // A report finds the function by its C function: each record has its own.
        for (const ScriptApiEntry& other : functions)
            EXPECT_TRUE(&other == &function || other.function != function.function) << function.name;
    }
}

// Each function's count check accepts what its record declares and reports the rest, with
// its condition and "<name> expects ..., got N" at the calling line.
TEST(ScriptApiDeathTest, WrongArgumentCountsReportTheFunctionsCondition)
{
    for (const ScriptApiEntry& function : ScriptApi::functions()) {
        std::string storage;
        const char* condition = countCondition(function, storage);
        if (condition == nullptr)
            continue;
        std::vector<int> wrongCounts;
        if (function.maxArgs != ScriptApi::noLimit)
            wrongCounts.push_back(function.maxArgs + 1);
        if (function.minArgs > 0)
            wrongCounts.push_back(function.minArgs - 1);
        for (int count : wrongCounts)
            EXPECT_EXIT(runTopLevel(callWith(function.name, count)), ExitedWithCode(1),
                        ":5: " + std::string(function.name) + " expects [^\n]*, got " + std::to_string(count) +
                            "\n(.|\n)*" + conditionOnly(condition))
                << function.name << " with " << count << " arguments";
    }
}

TEST(ScriptApi, CountsInTheReportSayWhatTheRecordAccepts)
{
    EXPECT_EQ(ScriptMistake::expectedCount(0, 0), "expects no arguments");
    EXPECT_EQ(ScriptMistake::expectedCount(1, 1), "expects 1 argument");
    EXPECT_EQ(ScriptMistake::expectedCount(3, 3), "expects 3 arguments");
    EXPECT_EQ(ScriptMistake::expectedCount(0, 1), "expects 0 or 1 arguments");
    EXPECT_EQ(ScriptMistake::expectedCount(1, 3), "expects 1 to 3 arguments");
    EXPECT_EQ(ScriptMistake::expectedCount(2, ScriptApi::noLimit), "expects at least 2 arguments");
}

// A wrong call reads as the script's mistake: its heading names the script's file and line,
// the function and what was wrong; the version is the engine's; the condition stays below.
TEST(ScriptApiDeathTest, AWrongCallIsReportedAsTheScriptsMistakeAtItsLine)
{
    const struct {
        const char* code;
        const char* heading;
        const char* condition;
    } cases[] = {
        {"local score = 10\ndrawText('Score', score)\n", "world.lua:6: drawText expects 3 arguments, got 2", "argc == 3"},
        {"setColor(0, 300, 0, 0)\n", "world.lua:5: setColor expects each component from 0 to 255, got 0, 300, 0, 0",
         "r < 256 && g < 256 && b < 256 && a < 256"},
        {"draw2DSprite(nil, 0, 0)\n", "world.lua:5: draw2DSprite expects a sprite as argument 1, got nil", "spritep != 0"},
        {"getKey('ab')\n", "world.lua:5: getKey expects one character, got 'ab'", "chars.size() == 1"},
        {"setGlobalVar('a', {})\n", "world.lua:5: setGlobalVar expects a number as argument 2, got table",
         "lua_isnumber(lua, 2)"},
        {"getCurrentObjectPosition()\n",
         "world.lua:5: getCurrentObjectPosition needs a current object, and no script object has run yet",
         "currentObject != NULL"},
        {"isKeyPressed('pgup')\n",
         "world.lua:5: isKeyPressed knows no key named 'pgup' (names: \"a\".. \"z\", \"0\".. \"9\", \"space\", "
         "\"enter\", \"left\", \"pageup\", \"f1\", \"shift\", \"mouseleft\", \"wheelup\"...)",
         "key >= 0"},
        // Called through pcall, the mistake still ends the game, at the script's line.
        {"local ok = pcall(drawText, 'Score', 10)\nprint('carried on')\n",
         "world.lua:5: drawText expects 3 arguments, got 2", "argc == 3"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(runTopLevel(c.code), ExitedWithCode(1),
                    "^ERROR : A mistake in the game's script stopped the game:\n\n/tmp/[^\n]*/" +
                        regexQuote(c.heading) + "\n\n\n__DATE__ [^\n]*\n__FILE__ [^\n]*\n__LINE__ [0-9]+\n"
                        "__TIME__ [^\n]*\nProgram version: 0\\.27" + conditionOnly(c.condition))
            << c.code;
}

TEST(ScriptApiDeathTest, NullHandlesReportTheirCondition)
{
    expectEachFails({
        {"draw3DModel(nil)", "modelp != 0"},
        {"unload3DModel(nil)", "modelp != 0"},
        {"setModelAnimationSpeed(nil, 100)", "modelp != 0"},
        {"stopModelAnimation(nil)", "modelp != 0"},
        {"startModelAnimation(nil)", "modelp != 0"},
        {"draw2DSprite(nil, 0, 0)", "spritep != 0"},
        {"unload2DSprite(nil)", "spritep != 0"},
        {"drawSpriteFullscreen(nil)", "spritep != 0"},
        {"drawSpriteFullscreenStretched(nil)", "spritep != 0"},
        {"playSound(nil)", "soundp != 0"},
        {"isPlayingSound(nil)", "soundp != 0"},
        // A number is no handle either.
        {"draw3DModel(5)", "modelp != 0"},
    });
}

TEST(ScriptApiDeathTest, StringArgumentsWithoutTextNameTheFunction)
{
    const struct {
        const char* call;
        const char* condition;
        const char* message;
    } cases[] = {
        {"load3DModel(nil)", "lua_isstring(lua, 1)", "Argument 1 of load3DModel must be a string, not nil\\."},
        {"load3DModelAnimated(100, 'a.obj', {})", "lua_isstring(lua, 3)",
         "Argument 3 of load3DModelAnimated must be a string, not table\\."},
        {"load2DSprite(1 == 1)", "lua_isstring(lua, 1)", "Argument 1 of load2DSprite must be a string, not boolean\\."},
        {"loadSound({})", "lua_isstring(lua, 1)", "Argument 1 of loadSound must be a string, not table\\."},
        {"drawText(nil, 0, 0)", "lua_isstring(lua, 1)", "Argument 1 of drawText must be a string, not nil\\."},
        {"drawTextCenter(nil)", "lua_isstring(lua, 1)", "Argument 1 of drawTextCenter must be a string, not nil\\."},
        {"getKey(nil)", "lua_isstring(lua, 1)", "Argument 1 of getKey must be a string, not nil\\."},
        {"setGlobalVar(nil, 1)", "lua_isstring(lua, 1)", "Argument 1 of setGlobalVar must be a string, not nil\\."},
        {"getGlobalVar({})", "lua_isstring(lua, 1)", "Argument 1 of getGlobalVar must be a string, not table\\."},
        {"addToGlobalVar(nil, 1)", "lua_isstring(lua, 1)", "Argument 1 of addToGlobalVar must be a string, not nil\\."},
        {"saveGame(nil)", "lua_isstring(lua, 1)", "Argument 1 of saveGame must be a string, not nil\\."},
        {"loadGame(1 == 2)", "lua_isstring(lua, 1)", "Argument 1 of loadGame must be a string, not boolean\\."},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(runTopLevel(std::string(c.call) + "\n"), ExitedWithCode(1),
                    "\nCondition: " + regexQuote(c.condition) + "\nMessage: " + c.message + "\n" + anyScriptLines + "\n$")
            << c.call;
}

TEST(ScriptApiDeathTest, ValueChecks)
{
    expectEachFails({
        {"setColor(256, 0, 0, 0)", "r < 256 && g < 256 && b < 256 && a < 256"},
        {"setColor(0, 0, 0, 255.5)", "r < 256 && g < 256 && b < 256 && a < 256"},
        {"setColor(0, -1, 0, 0)", "r >= 0 && g >= 0 && b >= 0 && a >= 0"},
        // The upper bound is checked first.
        {"setColor(-1, 300, 0, 0)", "r < 256 && g < 256 && b < 256 && a < 256"},
        {"setFogColor(0, 0, 256)", "r < 256 && g < 256 && b < 256"},
        {"setFogColor(0, -0.6, 0)", "r >= 0 && g >= 0 && b >= 0"},
        {"getKey('ab')", "chars.size() == 1"},
        {"getKey('')", "chars.size() == 1"},
        {"setGlobalVar('a', 'x')", "lua_isnumber(lua, 2)"},
        {"addToGlobalVar('a', nil)", "lua_isnumber(lua, 2)"},
        {"getCurrentObjectPosition()", "currentObject != NULL"},
        {"setObjectLocalVariable1(1)", "currentObject != NULL"},
        {"setObjectLocalVariable2(1)", "currentObject != NULL"},
        {"getObjectLocalVariable1()", "currentObject != NULL"},
        {"getObjectLocalVariable2()", "currentObject != NULL"},
    });
    // An object type the usage table cannot hold is reported at the call.
    for (const char* call : {"createObject(0, 0, 0, -1)\n", "createObject(0, 0, 0, 1048577)\n"})
        EXPECT_EXIT(runTopLevel(call), ExitedWithCode(1),
                    "\nCondition: objectType >= 0 && objectType <= CustomObject::maxType\n"
                    "Message: createObject: the object type must be from 0 to 1048576\\.\n" + std::string(anyScriptLines) + "\n$")
            << call;
    // The largest type passes the check (and then needs the world, which the top-level
    // code does not have yet).
    EXPECT_EXIT(runTopLevel("createObject(0, 0, 0, 1048576)\n"), ExitedWithCode(1),
                "\nCondition: LuaFuncs::world != NULL\nMessage: createObject acts on the world");
}

TEST(ScriptApi, KeysByNameWithoutAWindowAreUp)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) +
              "setGlobalVar('keys', isKeyDown('a') + isKeyDown('pageup') + isKeyPressed('wheelup') + "
              "isKeyPressed('f12') + 10)\n");
    EXPECT_EQ(LuaFuncs::getGlobalVar("keys"), 10);
}

TEST(ScriptApi, ColoursInRangeAndRequests)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) +
              "setFogColor(10, 254.5, '255')\n"
              "quitGame()\n"
              "saveGame('slot.savegame')\n"
              "saveGame('second.savegame')\n"
              "loadGame(7)\n");
    EXPECT_EQ(LuaFuncs::state().fogColor[0], 10);
    EXPECT_EQ(LuaFuncs::state().fogColor[1], 254);  // a half goes to the even neighbour
    EXPECT_EQ(LuaFuncs::state().fogColor[2], 255);
    EXPECT_EQ(LuaFuncs::state().fogColor[3], 255);
    EXPECT_TRUE(LuaFuncs::state().quitRequested);
    EXPECT_EQ(LuaFuncs::state().pendingSaveFile, "second.savegame");  // the later request wins
    EXPECT_EQ(LuaFuncs::state().pendingLoadFile, "7");
    run.start(emptyEntryFunctions);
    EXPECT_FALSE(LuaFuncs::state().quitRequested);
}

TEST(ScriptApiDeathTest, WorldFunctionsNeedTheWorld)
{
    // The file's top-level code runs before the world is handed over.
    EXPECT_EXIT(runTopLevel("saveGame()\n"), ExitedWithCode(1),
                "\nCondition: LuaFuncs::world != NULL\nMessage: saveGame acts on the world");
}
