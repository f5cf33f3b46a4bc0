// Scripts drawing into the real window: sprites, text, the background and colour, the
// fullscreen pictures, keys, the window size; models loaded and animated by scripts.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <utility>

#include "GLTestWindow.h"
#include "GltfWriter.h"
#include "ScriptTestSupport.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "image/Font.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "model/Animated3DModel.h"
#include "script/LuaFuncs.h"

using ::testing::ExitedWithCode;

namespace {

// An uncompressed 32-bit TGA, top row first, every pixel from the function.
template <typename PixelOf>
std::string makeTga(int width, int height, PixelOf pixelOf)
{
    // The 18-byte header starts all zero, and only the image type, the size, the bit depth and the
    // descriptor are set, so there is no ID field and no colour map, and the pixels follow right
    // after the header.
    std::string bytes(18, '\0');
    bytes[2] = 2;  // true colour
    // Width and height are stored low byte first. For example, 1024 is written as 0 and then 4.
    bytes[12] = (char)(width & 255);
    bytes[13] = (char)(width >> 8);
    bytes[14] = (char)(height & 255);
    bytes[15] = (char)(height >> 8);
    // Four bytes per pixel, matching the four bytes the loop below appends for each pixel.
    bytes[16] = 32;
    bytes[17] = 0x28;  // 8 alpha bits, top-left origin
    // Rows are written top to bottom, which matches the top-left origin set in the descriptor, so
    // pixelOf(x, 0) gives the picture's top row.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            ColorBytes c = pixelOf(x, y);
            // Each pixel goes out as blue, green, red and then alpha, not in the red-first order
            // of ColorBytes.
            bytes += (char)c.b;
            bytes += (char)c.g;
            bytes += (char)c.r;
            bytes += (char)c.a;
        }
    return bytes;
}

// A font picture: each of the 94 glyphs is two opaque white columns between one transparent
// column before and three after, so each glyph's rectangle (one column before its ink to
// two after) is six pixels wide with its ink in the second and third.
std::string makeFontPicture()
{
    // At six columns per glyph, the 94 glyphs take 564 columns, and every column from 564 on is
    // transparent. For example, x = 7 gives 7 % 6 = 1, which is ink of the second glyph.
    return makeTga(1024, 16, [](int x, int) {
        bool glyph = x < 94 * 6 && (x % 6 == 1 || x % 6 == 2);
        return glyph ? ColorBytes{255, 255, 255, 255} : ColorBytes{0, 0, 0, 0};
    });
}

// Only red, green and blue are compared, each within 8 of the expected value. Alpha is never
// checked.
bool near(ColorBytes pixel, int r, int g, int b)
{
    const int tolerance = 8;
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance;
}

::testing::AssertionResult pixelIs(int x, int y, int r, int g, int b)
{
    // On failure, the message gives both the colour read and the colour expected, so a wrong pixel
    // shows what was actually drawn.
    ColorBytes pixel = readBackBufferPixel(x, y);
    if (near(pixel, r, g, b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << (int)pixel.r << ", "
                                         << (int)pixel.g << ", " << (int)pixel.b << "), expected (" << r << ", "
                                         << g << ", " << b << ")";
}

// Each test opens the test window, sets the 2D projection and hands the run a font built from
// makeFontPicture. It also writes red.tga, a 32 x 16 opaque red picture that the scripts load as
// their sprite.
class ScriptDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        // The projection is set before any script draws, so the coordinates given to the draw
        // calls are the same window pixels that pixelIs reads back.
        GLManager::state().scene2D->setupProjection2D();
        font = new Font(run.dir.write("font.tga", makeFontPicture()));
        run.manager.font = font;
        run.dir.write("red.tga", makeTga(32, 16, [](int, int) { return ColorBytes{255, 0, 0, 255}; }));
    }
    void TearDown() override
    {
        // stopScript is called only while a Lua state is still held, because a test may already
        // have stopped the script itself.
        if (run.manager.luaStateCell != nullptr)
            run.manager.stopScript();
        // The font is deleted only after the script has stopped, because the manager keeps a
        // pointer to it while the script runs.
        delete font;
        // Clears the shared script state, so values such as fullscreenPictureDrawn do not carry
        // over into the next test.
        LuaFuncs::state().reset();
    }
    // Runs one frame of the script by calling its lua_loop.
    void loop() { LuaFuncs::callScriptFunction(run.lua(), "lua_loop"); }

    ScriptRun run;
    Font* font = nullptr;
};

}  // namespace

TEST_F(ScriptDrawing, SpriteAndTextLandOnScreen)
{
    // setFogColor followed by clearBackground fills the frame with (0, 0, 64), the colour that
    // every pixel outside the drawings is checked against.
    run.start("function lua_onInitGame() sprite = load2DSprite('" + run.dir.file("red.tga") + "') end\n"
              "function lua_loop()\n"
              "  setFogColor(0, 0, 64)\n"
              "  clearBackground()\n"
              "  setColor(255, 255, 255, 255)\n"
              "  draw2DSprite(sprite, 100.9, 50)\n"
              "  setColor(0, 255, 0, 255)\n"
              "  drawText('!!', 300, 200)\n"
              "  setColor(255, 255, 255, 255)\n"
              "end\n"
              "function lua_onUninitGame() unload2DSprite(sprite) end\n");
    // The count is taken after start, once lua_onInitGame has loaded the sprite, so stopping the
    // script must bring it down by one.
    int spritesBefore = SpriteManager::getNbSprites();
    loop();
    // The sprite's top-left corner at (100, 50) (100.9 truncates), 32 x 16 pixels.
    EXPECT_TRUE(pixelIs(100, 50, 255, 0, 0));
    // 100 + 32 - 1 = 131 and 50 + 16 - 1 = 65 are the sprite's last column and last row, while 132
    // and 66 lie just past them.
    EXPECT_TRUE(pixelIs(131, 65, 255, 0, 0));
    EXPECT_TRUE(pixelIs(99, 50, 0, 0, 64));
    EXPECT_TRUE(pixelIs(132, 58, 0, 0, 64));
    EXPECT_TRUE(pixelIs(110, 66, 0, 0, 64));
    // Two glyphs six pixels wide, tinted by the current colour, top-left at (300, 200): ink
    // in columns 301, 302, 307 and 308.
    for (int x : {301, 302, 307, 308}) {
        // The glyphs are inked on rows 200 to 215, the full 16-pixel height of the font picture,
        // and row 216 is background again.
        EXPECT_TRUE(pixelIs(x, 200, 0, 255, 0)) << x;
        EXPECT_TRUE(pixelIs(x, 215, 0, 255, 0)) << x;
        EXPECT_TRUE(pixelIs(x, 216, 0, 0, 64)) << x;
    }
    // 300, 303, 306 and 309 are transparent columns of the two glyph cells, so nothing of the
    // green colour lands there.
    for (int x : {300, 303, 306, 309})
        EXPECT_TRUE(pixelIs(x, 205, 0, 0, 64)) << x;
    // Stopping the script runs lua_onUninitGame, which unloads the sprite.
    run.manager.stopScript();
    EXPECT_EQ(SpriteManager::getNbSprites(), spritesBefore - 1);
}

TEST_F(ScriptDrawing, ScaledSpritesRectanglesAndTextSizes)
{
    run.start("function lua_onInitGame() sprite = load2DSprite('" + run.dir.file("red.tga") + "') end\n"
              "function lua_loop()\n"
              "  setFogColor(0, 0, 64)\n"
              "  clearBackground()\n"
              "  setColor(255, 255, 255, 255)\n"
              "  draw2DSpriteScaled(sprite, 100, 50.9, 64, 8)\n"
              "  draw2DSpriteScaled(sprite, 300, 50, 0, 8)\n"
              "  draw2DSpriteScaled(sprite, 300, 50, 8, -8)\n"
              "  setColor(0, 255, 0, 255)\n"
              "  drawRect(10, 20, 30, 40)\n"
              "  drawRect(300, 100, -5, 5)\n"
              "  setColor(255, 255, 255, 128)\n"
              "  drawRect(200, 200, 10, 10)\n"
              "  setColor(255, 255, 255, 255)\n"
              "end\n"
              "function lua_onUninitGame() unload2DSprite(sprite) end\n");
    // Runs one frame of the script.
    loop();
    // The 32 x 16 sprite stretched over (100, 50) to (163, 57).
    EXPECT_TRUE(pixelIs(100, 50, 255, 0, 0));
    // 100 + 64 - 1 = 163 and 50 + 8 - 1 = 57. The y of 50.9 truncates to 50, just as x did in the
    // test before.
    EXPECT_TRUE(pixelIs(163, 57, 255, 0, 0));
    // (301, 51) and (301, 45) lie where the zero-width draw and the negative-height draw would
    // land, which shows that neither leaves anything on screen.
    for (auto outside : {Int2(99, 54), Int2(164, 54), Int2(130, 49), Int2(130, 58), Int2(301, 51), Int2(301, 45)})
        EXPECT_TRUE(pixelIs(outside.x(), outside.y(), 0, 0, 64)) << outside.x() << ", " << outside.y();
    // The green rectangle covers (10, 20) to (39, 59); one without width draws nothing.
    EXPECT_TRUE(pixelIs(10, 20, 0, 255, 0));
    // drawRect takes x, y, width and height: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59.
    EXPECT_TRUE(pixelIs(39, 59, 0, 255, 0));
    // (297, 102) lies inside where the rectangle of width -5 would be. Below, alpha 128 mixes
    // about half of each colour: 255 / 2 + 0 = 128 for red and green, and 255 / 2 + 64 / 2 = 160
    // for blue.
    for (auto outside : {Int2(9, 30), Int2(40, 30), Int2(20, 19), Int2(20, 60), Int2(297, 102)})
        EXPECT_TRUE(pixelIs(outside.x(), outside.y(), 0, 0, 64)) << outside.x() << ", " << outside.y();
    // Half-transparent white over the background blends.
    EXPECT_TRUE(pixelIs(205, 205, 128, 128, 160));

    // Sizes by the font picture: glyphs 6 wide, 16 high; a blank advances 16.
    const std::pair<const char*, const char*> sizes[] = {
        {"'!'", "6 16"},   {"'!! !'", "34 16"}, {"'!!\\n!'", "12 32"}, {"'!\\n'", "6 32"},
        {"''", "0 0"},     {"'\\200\\255'", "0 16"}, {"12", "12 16"},
    };
    for (const auto& size : sizes) {
        // The two numbers are joined into one global string, so C reads both back with a single
        // lua_tostring. Integral numbers join without a decimal point, which gives text such as
        // '34 16'.
        std::string code = std::string("local w, h = getTextSize(") + size.first + ") result = w .. ' ' .. h";
        ASSERT_EQ(luaL_loadstring(run.lua(), code.c_str()), 0) << size.first;
        lua_call(run.lua(), 0, 0);
        lua_getfield(run.lua(), LUA_GLOBALSINDEX, "result");
        EXPECT_STREQ(lua_tostring(run.lua(), -1), size.second) << size.first;
        lua_pop(run.lua(), 1);
    }

    // Hostile rectangles end cleanly; wrong calls are reported.
    ASSERT_EQ(luaL_loadstring(run.lua(), "local numbers = {1e300, -1e9, 2^31, 0/0}\n"
                                         "for i = 1, #numbers do\n"
                                         "  local v = numbers[i]\n"
                                         "  draw2DSpriteScaled(sprite, v, v, v, v) drawRect(v, v, v, v)\n"
                                         "  draw2DSpriteScaled(sprite, -v, -1, v, 2^31) drawRect(-1e9, -v, 2^31, v)\n"
                                         "end\n"
                                         "draw2DSpriteScaled(sprite, 'x', {}, print, nil) drawRect('x', {}, print, nil)\n"),
              0);
    // This snippet runs in the test's own process, so every call here must return, including those
    // given a string, a table, a function or nil, or the test itself dies.
    lua_call(run.lua(), 0, 0);
    // Each wrong call runs in a death-test child. A report ends that child with exit code 1, and
    // its error output must contain the given text, usually the failed condition. For
    // getTextSize(nil), only the function's name is required.
    const std::pair<const char*, const char*> wrongCalls[] = {
        {"draw2DSpriteScaled(sprite, 1, 2, 3)", "\nCondition: argc == 5\n"},
        {"drawRect(1, 2, 3)", "\nCondition: argc == 4\n"},
        {"getTextSize()", "\nCondition: argc == 1\n"},
        {"getTextSize(nil)", "getTextSize"},
        {"draw2DSpriteScaled(nil, 1, 2, 3, 4)", "\nCondition: spritep != 0\n"},
    };
    for (const auto& wrong : wrongCalls)
        EXPECT_EXIT(
            {
                luaL_loadstring(run.lua(), wrong.first);
                lua_call(run.lua(), 0, 0);
            },
            ExitedWithCode(1), wrong.second)
            << wrong.first;
}

TEST_F(ScriptDrawing, CentredTextAndFullscreenPictures)
{
    // The helper functions are called one at a time from C, so each check below sees exactly the
    // frame that one of them drew.
    run.start(std::string(emptyEntryFunctions) +
              "function lua_onInitGame() sprite = load2DSprite('" + run.dir.file("red.tga") + "') end\n"
              "function lua_onUninitGame() unload2DSprite(sprite) end\n"
              "function centred() setFogColor(0, 0, 0) clearBackground() drawTextCenter('!') end\n"
              "function fullscreen() setFogColor(0, 0, 255) clearBackground() drawSpriteFullscreen(sprite) end\n"
              "function stretched() drawSpriteFullscreenStretched(sprite) end\n");
    LuaFuncs::callScriptFunction(run.lua(), "centred");
    // One glyph 6 x 16 on 800 x 600: at ((800 - 6) / 2, (600 - 16) / 2) = (397, 292), its
    // ink in columns 398 and 399.
    EXPECT_TRUE(pixelIs(398, 292, 255, 255, 255));
    // The glyph's ink runs from row 292 to row 307. Row 291, row 308 and columns 397 and 400 are
    // just outside it.
    EXPECT_TRUE(pixelIs(399, 307, 255, 255, 255));
    EXPECT_TRUE(pixelIs(397, 300, 0, 0, 0));
    EXPECT_TRUE(pixelIs(400, 300, 0, 0, 0));
    EXPECT_TRUE(pixelIs(398, 308, 0, 0, 0));
    EXPECT_TRUE(pixelIs(398, 291, 0, 0, 0));

    // The flag is cleared before the call, so a true value afterwards can only have been set by
    // drawSpriteFullscreen.
    LuaFuncs::state().fullscreenPictureDrawn = false;
    LuaFuncs::callScriptFunction(run.lua(), "fullscreen");
    EXPECT_TRUE(LuaFuncs::state().fullscreenPictureDrawn);
    // On black (not the background colour), centred: (400 - 16, 300 - 8) to (415, 307).
    EXPECT_TRUE(pixelIs(384, 292, 255, 0, 0));
    // The 32 x 16 sprite runs from 384 to 384 + 31 = 415 and from 292 to 292 + 15 = 307.
    EXPECT_TRUE(pixelIs(415, 307, 255, 0, 0));
    EXPECT_TRUE(pixelIs(383, 292, 0, 0, 0));
    EXPECT_TRUE(pixelIs(10, 10, 0, 0, 0));

    LuaFuncs::callScriptFunction(run.lua(), "stretched");
    // min(800 / 32, 600 / 16) = 25: 800 x 400, centred vertically from y = 100 (the edge
    // rows are left to the rasteriser).
    EXPECT_TRUE(pixelIs(0, 101, 255, 0, 0));
    // The stretched picture covers rows 100 to 499. The checks stay one row inside it at 101 and
    // 498, and two rows outside it at 98 and 502.
    EXPECT_TRUE(pixelIs(799, 498, 255, 0, 0));
    EXPECT_TRUE(pixelIs(400, 98, 0, 0, 0));
    EXPECT_TRUE(pixelIs(400, 502, 0, 0, 0));
    // The Sprite is read back through its global, whose userdata holds the Sprite pointer, to see
    // whether drawing at scale 25 left its scale changed.
    lua_getfield(run.lua(), LUA_GLOBALSINDEX, "sprite");
    Sprite* sprite = static_cast<Sprite*>(lua_touserdata(run.lua(), -1));
    lua_pop(run.lua(), 1);
    EXPECT_EQ(sprite->scale, Float2(1.f, 1.f));  // put back after drawing

    // A sprite is no model.
    EXPECT_EXIT(
        {
            luaL_loadstring(run.lua(), "draw3DModel(sprite)");
            lua_call(run.lua(), 0, 0);
        },
        ExitedWithCode(1), "\nMessage: Argument 1 of draw3DModel is not a loaded model");
}

TEST_F(ScriptDrawing, FullscreenPicturesFitByThePicturesOwnSize)
{
    // 100 x 60: neither side a power of two, and an aspect no power-of-two size has.
    std::string picture = run.dir.write("odd.tga", makeTga(100, 60, [](int, int) { return ColorBytes{255, 0, 0, 255}; }));
    run.start(std::string(emptyEntryFunctions) +
              "function lua_onInitGame() sprite = load2DSprite('" + picture + "') end\n"
              "function lua_onUninitGame() unload2DSprite(sprite) end\n"
              "function fullscreen() drawSpriteFullscreen(sprite) end\n"
              "function stretched() drawSpriteFullscreenStretched(sprite) end\n"
              "function placed() setFogColor(0, 0, 0) clearBackground() draw2DSprite(sprite, 20, 30) end\n");
    // placed clears to black, which is the colour expected around the pictures in this call and in
    // the two calls after it.
    LuaFuncs::callScriptFunction(run.lua(), "placed");
    // Its own 100 x 60 pixels from (20, 30): x 20..119, y 30..89.
    EXPECT_TRUE(pixelIs(20, 30, 255, 0, 0));
    // 20 + 100 - 1 = 119 and 30 + 60 - 1 = 89.
    EXPECT_TRUE(pixelIs(119, 89, 255, 0, 0));
    for (auto outside : {Int2(19, 60), Int2(120, 60), Int2(70, 29), Int2(70, 90)})
        EXPECT_TRUE(pixelIs(outside.x(), outside.y(), 0, 0, 0)) << outside.x() << ", " << outside.y();

    LuaFuncs::callScriptFunction(run.lua(), "fullscreen");
    // Centred at its own size: (400 - 50, 300 - 30) to (449, 329).
    EXPECT_TRUE(pixelIs(350, 270, 255, 0, 0));
    // 350 + 99 = 449 and 270 + 59 = 329: the picture keeps its own 100 x 60 size.
    EXPECT_TRUE(pixelIs(449, 329, 255, 0, 0));
    for (auto outside : {Int2(349, 300), Int2(450, 300), Int2(400, 269), Int2(400, 330)})
        EXPECT_TRUE(pixelIs(outside.x(), outside.y(), 0, 0, 0)) << outside.x() << ", " << outside.y();

    // 800 x 480 leaves (600 - 480) / 2 = 60 rows above and below the picture.
    LuaFuncs::callScriptFunction(run.lua(), "stretched");
    // min(800 / 100, 600 / 60) = 8: 800 x 480, from y = 60 to 539 (the edge rows are left to
    // the rasteriser).
    for (auto inside : {Int2(0, 300), Int2(799, 300), Int2(400, 61), Int2(400, 538)})
        EXPECT_TRUE(pixelIs(inside.x(), inside.y(), 255, 0, 0)) << inside.x() << ", " << inside.y();
    // Two rows outside the stretched picture, one above and one below it.
    EXPECT_TRUE(pixelIs(400, 58, 0, 0, 0));
    EXPECT_TRUE(pixelIs(400, 541, 0, 0, 0));
}

TEST_F(ScriptDrawing, KeysWindowSizeAndPeriod)
{
    run.start(std::string(emptyEntryFunctions) +
              "function lua_loop()\n"
              "  setGlobalVar('A', getKey('A'))\n"
              "  setGlobalVar('a', getKey('a'))\n"
              "  local w, h = getWindowSize()\n"
              "  setGlobalVar('w', w) setGlobalVar('h', h)\n"
              "  setGlobalVar('period', getPeriodDuration(1, 2))\n"
              "  local left, middle, right, x, y = getMouseInfos()\n"
              "  setGlobalVar('right', right) setGlobalVar('x', x) setGlobalVar('y', y)\n"
              "end\n");
    // The inputs are written straight into the shared state before the frame and reset after it,
    // so later tests see no key or button held and the usual period.
    GLManager::state().keyboardManager->keyStates['A'] = 1;
    GLManager::state().keyboardManager->keyStates['a'] = 0;
    GLManager::state().mouseButtons[2] = 1;
    GLManager::state().scenePointerPosition = Int2(12, 34);
    // Saved here so the real period duration can be restored after the frame.
    const int64_t periodBefore = GLManager::state().periodDuration;
    GLManager::state().periodDuration = 23456;  // no frame of the test window lasts that exactly
    loop();
    GLManager::state().periodDuration = periodBefore;
    GLManager::state().keyboardManager->keyStates['A'] = 0;
    GLManager::state().mouseButtons[2] = 0;
    // 'A' and 'a' are separate entries in keyStates, so getKey tells upper case from lower case.
    EXPECT_EQ(LuaFuncs::getGlobalVar("A"), 1);
    EXPECT_EQ(LuaFuncs::getGlobalVar("a"), 0);
    EXPECT_EQ(LuaFuncs::getGlobalVar("w"), 800);
    EXPECT_EQ(LuaFuncs::getGlobalVar("h"), 600);
    EXPECT_EQ(LuaFuncs::getGlobalVar("period"), 23456);
    // getMouseInfos' third result is read from mouseButtons[2], and its x and y come from
    // scenePointerPosition.
    EXPECT_EQ(LuaFuncs::getGlobalVar("right"), 1);
    EXPECT_EQ(LuaFuncs::getGlobalVar("x"), 12);
    EXPECT_EQ(LuaFuncs::getGlobalVar("y"), 34);
}

TEST_F(ScriptDrawing, ModelsLoadAnimateAndUnload)
{
    // One triangle in OBJ form, reused as a frame of every model below.
    const char* triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::string a = run.dir.write("a.obj", triangle);
    GltfMeshData gltfTriangle;  // a frame may be a glTF file as well
    gltfTriangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::string b = run.dir.write("b.glb", GltfWriter::glb(gltfTriangle));
    // These lines run at start, outside any entry function, so all three models are loaded as soon
    // as start returns.
    run.start(std::string(emptyEntryFunctions) +
              "single = load3DModel('" + a + "')\n"
              "animated = load3DModelAnimated(250.9, '" + a + "', '" + b + "')\n"
              "fast = load3DModelAnimated(100, '" + a + "', '" + b + "')\n"
              "setModelAnimationSpeed(fast, 300)\n"
              "stopModelAnimation(single)\n"
              "draw3DModel(animated)\n");
    // Reads a global's userdata as an Animated3DModel pointer, so the checks below can look at the
    // model's frames and timing.
    auto model = [&](const char* name) {
        lua_getfield(run.lua(), LUA_GLOBALSINDEX, name);
        Animated3DModel* m = static_cast<Animated3DModel*>(lua_touserdata(run.lua(), -1));
        lua_pop(run.lua(), 1);
        return m;
    };
    EXPECT_EQ(model("single")->frames.size(), 1u);
    EXPECT_FALSE(model("single")->isPlaying);
    // A model loaded as a single frame gets a frame duration of 500, and stopModelAnimation has
    // cleared its isPlaying.
    EXPECT_EQ(model("single")->frameDuration, 500);
    EXPECT_EQ(model("animated")->frames.size(), 2u);
    // The duration of 250.9 truncates to 250, and the two files give two frames.
    EXPECT_EQ(model("animated")->frameDuration, 250);
    EXPECT_TRUE(model("animated")->isPlaying);
    EXPECT_EQ(model("fast")->frameDuration, 333);  // trunc(100000 / 300)

    // An unloaded model, or a sprite given as a model, is reported, never touched.
    EXPECT_EXIT(
        {
            luaL_loadstring(run.lua(), "unload3DModel(single) draw3DModel(single)");
            lua_call(run.lua(), 0, 0);
        },
        ExitedWithCode(1), "\nCondition: ScriptHandles::isLive\\(kind, handle\\)\nMessage: Argument 1 of draw3DModel "
                           "is not a loaded model");
    // The unload in the check above ran only in its death-test child. This check runs in a fresh
    // child where single is still loaded, so only the speed of 0 is refused.
    EXPECT_EXIT(
        {
            luaL_loadstring(run.lua(), "setModelAnimationSpeed(single, 0)");
            lua_call(run.lua(), 0, 0);
        },
        ExitedWithCode(1), "\nCondition: speed != 0\n");
    // In this process single was never unloaded, so each of the three models is unloaded here
    // exactly once.
    luaL_loadstring(run.lua(), "unload3DModel(single) unload3DModel(animated) unload3DModel(fast)");
    lua_call(run.lua(), 0, 0);
}
