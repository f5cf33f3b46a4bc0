// ScriptApiDrawing: 2D drawing, text and colours for scripts.
//
// "draw2DSprite", "drawSpriteFullscreen", "drawSpriteFullscreenStretched", "drawText",
// "drawTextCenter", "setColor", "setFogColor", "clearBackground". 2D positions are window
// pixels from the top-left corner (Scene2D). The current colour set by "setColor" tints
// every following sprite, text and model; "setFogColor" sets the colour that
// "clearBackground" clears with and that the game manager hands to the world each frame.
//
// Drawing on the screen: "draw2DSpriteScaled" stretches a sprite over a rectangle,
// "drawRect" fills one in the current colour, "getTextSize" measures a text as "drawText"
// draws it. A rectangle with no width or no height draws nothing; rectangles reaching past
// the 32-bit pixel range are cut at it.
//
// Depends on: script/LuaFuncs, script/ScriptHandles, script/ScriptApi (the area's table),
// image/Sprite, image/Font, gl/GLManager, gl/Scene2D, OpenGL.
#pragma once

#include "script/ScriptApi.h"

struct lua_State;
class Sprite;

class ScriptApiDrawing {
public:
    // The records of "Drawing on the screen".
    static ScriptApiTable screenTable();

    static int draw2DSpriteScaled(lua_State* lua);
    static int drawRect(lua_State* lua);
    static int getTextSize(lua_State* lua);

    static int draw2DSprite(lua_State* lua);
    static int drawSpriteFullscreen(lua_State* lua);
    static int drawSpriteFullscreenStretched(lua_State* lua);
    static int drawText(lua_State* lua);
    static int drawTextCenter(lua_State* lua);
    static int setColor(lua_State* lua);
    static int setFogColor(lua_State* lua);
    static int clearBackground(lua_State* lua);
};
