/*
 * Lua-callable functions that draw sprites, rectangles and text in window pixels and set the
 * colours used for drawing and clearing. Sprite handles arrive as argument 1 and pass
 * ScriptHandles::check. The font and the 2D scene come from global state, and a missing one stops
 * the run. setColor sets the OpenGL current colour directly, while setFogColor stores a colour in
 * LuaFuncs state that clearBackground reads later. Full-screen sprite draws also set a LuaFuncs
 * flag for the next frame. The three "Drawing on the screen" functions are also described in a
 * record table that screenTable returns.
 */
#include "script/ScriptApiDrawing.h"

#include <GL/gl.h>
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "gl/Scene2D.h"
#include "image/Font.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "script/LuaFuncs.h"
#include "script/ScriptHandles.h"
#include "script/ScriptMistake.h"

static Sprite* checkSprite(lua_State* lua, const char* functionName)
{
    return static_cast<Sprite*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_SPRITE, functionName));
}

static Font* requireFont(const char* functionName)
{
    // A missing font ends the run through fatalError, the same way the assets file treats a
    // missing sound manager.
    if (LuaFuncs::state().font == nullptr) {
        std::string message = std::string(functionName) + " needs the font, which this run does not have.";
        fatalError(__DATE__, __FILE__, "LuaFuncs::font != NULL", __LINE__, __TIME__, message.c_str());
    }
    return LuaFuncs::state().font;
}

static Int2 screenSize2D()
{
    // Asserts the scene exists before its size is read; drawRect calls this only for the check.
    ASSERT_NAMED(GLManager::state().scene2D != nullptr, "GLManager::scene2D != NULL", "Drawing needs the window.");
    return GLManager::state().scene2D->size2D;
}

static void drawSpriteAt(Sprite* sprite, Int2 position)
{
    // The sprite keeps this position after drawing, so every caller sets it afresh before drawing.
    sprite->position = position;
    sprite->cornersOutdated = true;
    sprite->draw();
}

// Black background, the sprite centred on the screen; the world's 3D pass skips the next frame.
static void drawCentredOnBlack(Sprite* sprite, bool stretched)
{
    GLManager::clearScreen(0, 0, 0, 255);
    Int2 screen = screenSize2D();
    if (stretched) {
        const Image* image = sprite->images[0];
        // The scale is the smaller ratio, so the whole image fits: on a 1280 x 720 screen a 640 x
        // 480 first image gets min(2, 1.5) = 1.5, becomes 960 x 720, and is drawn at (640 - 480,
        // 360 - 360) = (160, 0).
        float factor = std::min((float)screen.x() / image->width, (float)screen.y() / image->height);
        sprite->scale = Float2(factor, factor);
    }
    Int2 size = sprite->getSize();
    drawSpriteAt(sprite, Int2(screen.x() / 2 - size.x() / 2, screen.y() / 2 - size.y() / 2));
    // Resets to 1, 1, not to whatever scale the sprite had before, so later plain draws come out
    // unstretched.
    if (stretched)
        sprite->scale = Float2(1.f, 1.f);
    LuaFuncs::state().fullscreenPictureDrawn = true;
}

int ScriptApiDrawing::draw2DSprite(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Sprite* sprite = checkSprite(lua, "draw2DSprite");
    // Arguments 2 and 3 are the top-left x and y, read as ints.
    drawSpriteAt(sprite, Int2(LuaFuncs::toInt(lua, 2), LuaFuncs::toInt(lua, 3)));
    return 0;
}

int ScriptApiDrawing::drawSpriteFullscreen(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    drawCentredOnBlack(checkSprite(lua, "drawSpriteFullscreen"), false);
    return 0;
}

int ScriptApiDrawing::drawSpriteFullscreenStretched(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    drawCentredOnBlack(checkSprite(lua, "drawSpriteFullscreenStretched"), true);
    return 0;
}

int ScriptApiDrawing::drawText(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    std::string text = LuaFuncs::checkString(lua, 1, "drawText");
    int x = LuaFuncs::toInt(lua, 2);
    int y = LuaFuncs::toInt(lua, 3);
    requireFont("drawText")->drawText(1.f, 1.f, text.c_str(), x, y);
    return 0;
}

int ScriptApiDrawing::drawTextCenter(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string text = LuaFuncs::checkString(lua, 1, "drawTextCenter");
    Font* font = requireFont("drawTextCenter");
    Int2 screen = screenSize2D();
    // Integer centring: an 800-pixel screen and a 200-pixel text give x = (800 - 200) / 2 = 300; y
    // centres one line of font height.
    int x = (screen.x() - font->getTextWidth(text.c_str(), -1, 1.f)) / 2;
    int y = (screen.y() - font->getHeight()) / 2;
    font->drawText(1.f, 1.f, text.c_str(), x, y);
    return 0;
}

// "setColor expects each component from 0 to 255, got 256, 0, 0, 0" (the rounded values).
static std::string colourMistake(const char* functionName, std::initializer_list<int> components)
{
    std::string got;
    for (int component : components)
        got += (got.empty() ? "" : ", ") + std::to_string(component);
    return std::string(functionName) + " expects each component from 0 to 255, got " + got;
}

int ScriptApiDrawing::setColor(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 4);
    int r = LuaFuncs::toRoundedInt(lua, 1);
    int g = LuaFuncs::toRoundedInt(lua, 2);
    int b = LuaFuncs::toRoundedInt(lua, 3);
    int a = LuaFuncs::toRoundedInt(lua, 4);
    // Components are rounded before the checks, so 255.6 becomes 256 and fails here; both checks
    // build the same message listing every component.
    SCRIPT_CHECK(lua, r < 256 && g < 256 && b < 256 && a < 256, colourMistake("setColor", {r, g, b, a}), nullptr);
    SCRIPT_CHECK(lua, r >= 0 && g >= 0 && b >= 0 && a >= 0, colourMistake("setColor", {r, g, b, a}), nullptr);
    // Stays the OpenGL current colour until changed, so it tints later draws.
    glColor4ub((GLubyte)r, (GLubyte)g, (GLubyte)b, (GLubyte)a);
    return 0;
}

int ScriptApiDrawing::setFogColor(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    int r = LuaFuncs::toRoundedInt(lua, 1);
    int g = LuaFuncs::toRoundedInt(lua, 2);
    int b = LuaFuncs::toRoundedInt(lua, 3);
    SCRIPT_CHECK(lua, r < 256 && g < 256 && b < 256, colourMistake("setFogColor", {r, g, b}), nullptr);
    SCRIPT_CHECK(lua, r >= 0 && g >= 0 && b >= 0, colourMistake("setFogColor", {r, g, b}), nullptr);
    LuaFuncs::state().fogColor[0] = (unsigned char)r;
    LuaFuncs::state().fogColor[1] = (unsigned char)g;
    LuaFuncs::state().fogColor[2] = (unsigned char)b;
    // The stored alpha is always 255, so clearBackground clears opaque.
    LuaFuncs::state().fogColor[3] = 255;
    return 0;
}

int ScriptApiDrawing::clearBackground(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // Clears with whatever setFogColor stored last.
    const unsigned char* c = LuaFuncs::state().fogColor;
    GLManager::clearScreen(c[0], c[1], c[2], c[3]);
    return 0;
}

// Drawing on the screen

// Arguments first to first + 3 as a rectangle x, y, width, height in window pixels: false
// when it has no area; else its corners, the far one cut at the int range.
static bool readRectangle(lua_State* lua, int first, Int2& topLeft, Int2& bottomRight)
{
    // The sums are taken in long long so x + width cannot overflow an int: x = INT_MAX - 10 with
    // width 100 gives a right edge cut to INT_MAX.
    int x = LuaFuncs::toInt(lua, first), y = LuaFuncs::toInt(lua, first + 1);
    int width = LuaFuncs::toInt(lua, first + 2), height = LuaFuncs::toInt(lua, first + 3);
    if (width <= 0 || height <= 0)
        return false;
    topLeft = Int2(x, y);
    bottomRight = Int2((int)std::min((long long)x + width, (long long)INT_MAX),
                       (int)std::min((long long)y + height, (long long)INT_MAX));
    return true;
}

int ScriptApiDrawing::draw2DSpriteScaled(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 5);
    Sprite* sprite = checkSprite(lua, "draw2DSpriteScaled");
    Int2 topLeft, bottomRight;
    // Arguments 2 to 5 form the rectangle; when it has no area nothing is drawn and the call still
    // returns normally.
    if (readRectangle(lua, 2, topLeft, bottomRight))
        sprite->drawStretched(topLeft, bottomRight);
    return 0;
}

int ScriptApiDrawing::drawRect(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 4);
    Int2 topLeft, bottomRight;
    if (readRectangle(lua, 1, topLeft, bottomRight)) {
        // Called only for its assertion, so scene2D is known to exist before it is used on the
        // next line.
        screenSize2D();
        GLManager::state().scene2D->drawRectangle2D(topLeft, bottomRight, true);
    }
    return 0;
}

int ScriptApiDrawing::getTextSize(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string text = LuaFuncs::checkString(lua, 1, "getTextSize");
    Int2 size = requireFont("getTextSize")->getTextSize(text.c_str());
    lua_pushnumber(lua, size.x());
    // Two results, width then height, in that order on the Lua stack.
    lua_pushnumber(lua, size.y());
    return 2;
}

// Each record gives the Lua name, the function, the lowest and highest argument counts, then texts
// for the arguments, the results and the effect.
static const ScriptApiEntry areaDrawingOnTheScreen[] = {
    {"draw2DSpriteScaled", ScriptApiDrawing::draw2DSpriteScaled, 5, 5,
     "sprite Sprite; x integer left edge, in pixels; y integer top edge, in pixels; width integer in pixels; "
     "height integer in pixels",
     "",
     "Draws the sprite stretched over that rectangle, tinted by the current colour; nothing when width or height is 0 or less."},
    {"drawRect", ScriptApiDrawing::drawRect, 4, 4,
     "x integer left edge, in pixels; y integer top edge, in pixels; width integer in pixels; height integer in pixels",
     "",
     "Fills the rectangle with the current colour (setColor; its alpha blends); nothing when width or height is 0 or less."},
    {"getTextSize", ScriptApiDrawing::getTextSize, 1, 1,
     "text string",
     "width integer in pixels; height integer in pixels",
     "The size drawText gives the text: the widest line's width and the font's height per line (\"\\n\" starts one); 0, 0 for \"\"."},
};

// Wraps this area's records under the area title "Drawing on the screen".
ScriptApiTable ScriptApiDrawing::screenTable()
{
    return scriptApiTable("Drawing on the screen", areaDrawingOnTheScreen);
}
