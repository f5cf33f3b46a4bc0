// GameWithWorld: the base of GL test suites that drive the game manager with a real World
// and a script: a GameFolder with an idle script, the World built from it and the
// manager's script started, in the folder of the test (WorldSceneFixture).
#pragma once

#include <string>

#include "GameFolder.h"
#include "WorldSceneFixture.h"
#include "scene/World.h"
#include "script/LuaManager.h"

class GameWithWorld : public WorldSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs script code as the script's frame would.
    void lua(const std::string& code);
    // The frame's load and save step; returns its log.
    std::string requests();
    Float3 playerPosition() const;

    GameFolder folder{"function lua_onInitGame() end\nfunction lua_loop() end\n"
                      "function lua_onUninitGame() end\nfunction lua_getNbObjects() return 0 end\n"};
    World* world = nullptr;
    LuaManager manager;
};
