#include "script/ScriptApi.h"

#include <lua.hpp>

#include "script/ScriptApiAssets.h"
#include "script/ScriptApiDrawing.h"
#include "script/ScriptApiGame.h"
#include "script/ScriptApiInput.h"
#include "script/ScriptApiObjects.h"
#include "script/ScriptApiPlayer.h"
#include "script/ScriptApiWorld.h"

const ScriptApiEntry ScriptApi::functions[ScriptApi::nbFunctions] = {
    {"load3DModel", ScriptApiAssets::load3DModel, 1, 1},
    {"load3DModelAnimated", ScriptApiAssets::load3DModelAnimated, 2, ScriptApi::noLimit},
    {"draw3DModel", ScriptApiAssets::draw3DModel, 1, 1},
    {"unload3DModel", ScriptApiAssets::unload3DModel, 1, 1},
    {"load2DSprite", ScriptApiAssets::load2DSprite, 1, 1},
    {"draw2DSprite", ScriptApiDrawing::draw2DSprite, 3, 3},
    {"unload2DSprite", ScriptApiAssets::unload2DSprite, 1, 1},
    {"drawText", ScriptApiDrawing::drawText, 3, 3},
    {"drawTextCenter", ScriptApiDrawing::drawTextCenter, 1, 1},
    {"print", ScriptApiGame::scriptPrint, 1, 1},
    {"assert", ScriptApiGame::scriptAssert, 1, 1},
    {"isEditorMode", ScriptApiWorld::isEditorMode, 0, 0},
    {"getKey", ScriptApiInput::getKey, 1, 1},
    {"getMouseInfos", ScriptApiInput::getMouseInfos, 0, 0},
    {"getDistanceToPlayer", ScriptApiObjects::getDistanceToPlayer, 0, 0},
    {"move3DPosition", ScriptApiWorld::move3DPosition, 3, 3},
    // Takes no argument and, alone of them all, ignores any it is given.
    {"getPeriodDuration", ScriptApiInput::getPeriodDuration, 0, 0},
    {"setGlobalVar", ScriptApiGame::setGlobalVar, 2, 2},
    {"getGlobalVar", ScriptApiGame::getGlobalVar, 1, 1},
    {"addToGlobalVar", ScriptApiGame::addToGlobalVar, 2, 2},
    {"getTime", ScriptApiInput::getTime, 0, 0},
    {"getWindowSize", ScriptApiInput::getWindowSize, 0, 0},
    {"quitGame", ScriptApiGame::quitGame, 0, 0},
    {"loadGame", ScriptApiGame::loadGame, 0, 1},
    {"saveGame", ScriptApiGame::saveGame, 0, 1},
    {"setPlayerPosition", ScriptApiPlayer::setPlayerPosition, 3, 3},
    {"getPlayerPosition", ScriptApiPlayer::getPlayerPosition, 0, 0},
    {"setPlayerSpeed", ScriptApiPlayer::setPlayerSpeed, 3, 3},
    {"getPlayerSpeed", ScriptApiPlayer::getPlayerSpeed, 0, 0},
    {"setCameraAngleAndDistance", ScriptApiPlayer::setCameraAngleAndDistance, 3, 3},
    {"getCameraAngleAndDistance", ScriptApiPlayer::getCameraAngleAndDistance, 0, 0},
    {"setCurrentPosition", ScriptApiWorld::setCurrentPosition, 3, 3},
    {"rotatePosition", ScriptApiWorld::rotatePosition, 3, 3},
    {"getCurrentObjectPosition", ScriptApiObjects::getCurrentObjectPosition, 0, 0},
    {"setCurrentObjectPosition", ScriptApiObjects::setCurrentObjectPosition, 3, 3},
    {"setModelAnimationSpeed", ScriptApiAssets::setModelAnimationSpeed, 2, 2},
    {"stopModelAnimation", ScriptApiAssets::stopModelAnimation, 1, 1},
    {"startModelAnimation", ScriptApiAssets::startModelAnimation, 1, 1},
    {"setPlayerMovementWalk", ScriptApiPlayer::setPlayerMovementWalk, 0, 0},
    {"setPlayerMovementCar", ScriptApiPlayer::setPlayerMovementCar, 0, 0},
    {"setPlayerMovementFly", ScriptApiPlayer::setPlayerMovementFly, 0, 0},
    {"setPlayerMovementNone", ScriptApiPlayer::setPlayerMovementNone, 0, 0},
    {"getPlayerMovementType", ScriptApiPlayer::getPlayerMovementType, 0, 0},
    {"setObjectLocalVariable1", ScriptApiObjects::setObjectLocalVariable1, 1, 1},
    {"setObjectLocalVariable2", ScriptApiObjects::setObjectLocalVariable2, 1, 1},
    {"getObjectLocalVariable1", ScriptApiObjects::getObjectLocalVariable1, 0, 0},
    {"getObjectLocalVariable2", ScriptApiObjects::getObjectLocalVariable2, 0, 0},
    {"loadSound", ScriptApiAssets::loadSound, 1, 1},
    {"playSound", ScriptApiAssets::playSound, 1, 1},
    {"isPlayingSound", ScriptApiAssets::isPlayingSound, 1, 1},
    {"setColor", ScriptApiDrawing::setColor, 4, 4},
    {"setFogColor", ScriptApiDrawing::setFogColor, 3, 3},
    {"drawSpriteFullscreen", ScriptApiDrawing::drawSpriteFullscreen, 1, 1},
    {"drawSpriteFullscreenStretched", ScriptApiDrawing::drawSpriteFullscreenStretched, 1, 1},
    {"clearBackground", ScriptApiDrawing::clearBackground, 0, 0},
    {"draw2DWorld", ScriptApiWorld::draw2DWorld, 0, 0},
    {"draw3DWorld", ScriptApiWorld::draw3DWorld, 0, 0},
    {"startCubeCreation", ScriptApiWorld::startCubeCreation, 3, 3},
    {"manageCubeCreation", ScriptApiWorld::manageCubeCreation, 0, 0},
    {"createCube", ScriptApiWorld::createCube, 7, 7},
    {"isCollidingPoint", ScriptApiWorld::isCollidingPoint, 3, 3},
    {"createObject", ScriptApiWorld::createObject, 4, 4},
    {"removeElement", ScriptApiWorld::removeElement, 3, 3},
};

void ScriptApi::registerAll(lua_State* lua)
{
    for (const ScriptApiEntry& entry : functions) {
        lua_pushcfunction(lua, entry.function);
        lua_setfield(lua, LUA_GLOBALSINDEX, entry.name);
    }
}
