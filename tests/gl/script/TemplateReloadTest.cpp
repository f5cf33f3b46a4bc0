// The new-game template reloaded into a running game: its state and the handles it loaded
// survive the new run of its top-level code, and its lua_onReload tells the player.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "AudioFixture.h"
#include "GameWithWorld.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "script/LuaStateCell.h"

namespace {

std::string templateScript()
{
    std::ifstream in(std::string(CUBEWRIGHT_SOURCE_DIR) + "/share/cubewright/newgame/world.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TemplateReload : public GameWithWorld {
protected:
    void SetUp() override
    {
        folder.write("world.lua", templateScript());
        for (const char* name : {"sound/save.wav", "sound/load.wav"})
            folder.write(name, makeSquareWav(22050, 2000, 1000));
        manager.soundManager = soundManager;  // the template loads its sounds at the start
        GameWithWorld::SetUp();
    }
    // Whether the Lua expression is true.
    bool holds(const std::string& condition)
    {
        lua("holds_ = (" + condition + ")");
        lua_State* state = manager.luaStateCell->lua;
        lua_getfield(state, LUA_GLOBALSINDEX, "holds_");
        bool result = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return result;
    }
};

}  // namespace

TEST_F(TemplateReload, F5KeepsTheGamesStateAndItsSoundHandles)
{
    ASSERT_TRUE(holds("game ~= nil and game.sounds.save ~= nil and game.sounds.load ~= nil"));
    lua("before = game game.keyWasDown.k = 1 saveSound = game.sounds.save playSound(game.sounds.save)");

    testing::internal::CaptureStdout();
    bool reloaded = manager.reloadScript("F5");
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reloaded) << log;

    // The same table, what it held, the same handles; lua_onReload ran.
    EXPECT_TRUE(holds("game == before and game.keyWasDown.k == 1 and game.sounds.save == saveSound"));
    EXPECT_TRUE(holds("game.message == 'Script reloaded'"));
    // The handles still work: this ended the game when they lived in a top-level local.
    lua("playSound(game.sounds.load) loadPlaying = isPlayingSound(game.sounds.load) "
        "savePlaying = isPlayingSound(game.sounds.save)");
    EXPECT_TRUE(holds("loadPlaying == 1 and (savePlaying == 0 or savePlaying == 1)"));
    // The key seen down before the reload, still held, does not count as pressed again.
    GLManager::state().keyboardManager->keyStates['k'] = 1;
    EXPECT_TRUE(holds("keyPressed('k') == false"));
    GLManager::state().keyboardManager->keyStates['k'] = 0;
}
