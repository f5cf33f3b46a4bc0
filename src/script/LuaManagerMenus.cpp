// The game manager's input routing and its two menus: the button tables, what each
// button does, and the drawing of the menus and the pointer.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cctype>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "image/Font.h"
#include "image/Sprite.h"
#include "player/Player.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/LuaManager.h"
#include "script/LuaStateCell.h"
#include "world/CubeZone.h"

namespace {

// A button's rectangle in 2D window pixels; a point on its border is outside.
struct ButtonRect {
    int left, top, right, bottom;
    // Borders are excluded on every side: with left 50, a click at x = 50 misses and x = 51 hits.
    bool contains(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

enum MainMenuAction { MAIN_MENU_RESUME, MAIN_MENU_OPTIONS, MAIN_MENU_QUIT };

struct MainMenuButton {
    ButtonRect rect;
    MainMenuAction action;
};

// Each button is 100 by 65 pixels in one column at x 50 to 150; a click in the 35-pixel gaps
// between them hits none.
const MainMenuButton mainMenuButtons[] = {
    {{50, 150, 150, 215}, MAIN_MENU_RESUME},
    {{50, 250, 150, 315}, MAIN_MENU_OPTIONS},
    {{50, 350, 150, 415}, MAIN_MENU_QUIT},
};

// Options menu: the back button, a grid of display modes (2 rows of 4 buttons, 100 pixels
// wide) and a grid of settings (4 rows of 2 buttons, 100 x 50 pixels).
const ButtonRect optionsBackButton = {200, 10, 270, 50};
// The rows share the edge y = 150, which belongs to neither. The column is (x - 50) / 100, so x
// from 51 to 449 gives 0 to 3; for example, x = 260 gives column 2.
const ButtonRect displayModeRows[] = {{50, 100, 450, 150}, {50, 150, 450, 200}};
const int displayModeLeft = 50, displayModeColumnWidth = 100;
// A click strictly inside gives row (y - 250) / 50, from 0 to 3, and column (x - 250) / 100, 0 or
// 1. For example, (370, 330) gives row 1, column 1: shadows on.
const ButtonRect settingsArea = {250, 250, 450, 450};
const int settingsColumnWidth = 100, settingsRowHeight = 50;

// A display mode button: a fullscreen size, or one of the two special buttons.
enum DisplayModeKind { DISPLAY_WINDOWED, DISPLAY_DESKTOP_FULLSCREEN, DISPLAY_FULLSCREEN };

struct DisplayModeChoice {
    DisplayModeKind kind;
    int width, height;
};

// Indexed [row][column] as clickOptionsMenu computes them; the windowed entry's size is the size
// the window returns to, and the desktop entry's zeros are unused.
const DisplayModeChoice displayModes[2][4] = {
    {{DISPLAY_WINDOWED, 800, 600}, {DISPLAY_DESKTOP_FULLSCREEN, 0, 0}, {DISPLAY_FULLSCREEN, 640, 480},
     {DISPLAY_FULLSCREEN, 800, 600}},
    {{DISPLAY_FULLSCREEN, 1024, 768}, {DISPLAY_FULLSCREEN, 1280, 1024}, {DISPLAY_FULLSCREEN, 1280, 800},
     {DISPLAY_FULLSCREEN, 1920, 1200}},
};

void changeViewDistance(World& world, bool increase)
{
    world.viewDistance = LuaManager::nextViewDistance(world.viewDistance, increase);
    std::cout << "View distance: " << world.viewDistance << "\n";
}

// The flag is static, so it is shared by every cube zone; the indexator's vertex buffers are freed
// after each change.
void switchShadows(World& world, bool on)
{
    CubeZone::displayShadows = on;
    world.indexedWorld.worldIndexator.freeAllVBOs();
}

void switchReversedMouse(World& world, bool on) { world.setReverseMouseYCamera(on); }

void switchProgressiveLoading(World& world, bool on) { world.setProgressiveLoading(on); }

// The settings rows, top to bottom: the left button gives false, the right one true.
void (*const settingRows[])(World&, bool) = {changeViewDistance, switchShadows, switchReversedMouse,
                                             switchProgressiveLoading};

// The 2D pass's render state, whatever the script's frame left behind.
void setup2D()
{
    GLManager::begin2DPass();
    GLManager::state().scene3D->setLighting(false);
}

}  // namespace

// The distance beyond the base grows or shrinks by the factor. For example, 1000 gives 400 + 600 ×
// 1.2 = 1120 up, and 1120 comes back to 1000 down. At 405 the margin of 5 is within 10, so a
// decrease leaves it.
float LuaManager::nextViewDistance(float viewDistance, bool increase)
{
    float margin = viewDistance - viewDistanceBase;
    if (increase)
        return viewDistanceBase + margin * viewDistanceFactor;
    if (margin > viewDistanceMinimumMargin)
        return viewDistanceBase + margin / viewDistanceFactor;
    return viewDistance;
}

std::string LuaManager::fpsText(int64_t periodDuration)
{
    std::ostringstream text;
    // A 16667-microsecond period gives 59.9999, written "FPS: 60.0".
    text << "FPS: " << std::fixed << std::setprecision(1) << 1000000.f / (float)periodDuration << "\n";
    return text.str();
}

bool LuaManager::editorDialogueOpen() const
{
    return world != nullptr && world->takesKeys();
}

// Zero when no script state exists, as in the script-only manager before a script starts.
static int objectTypeCount(LuaStateCell* cell)
{
    return cell != nullptr ? LuaFuncs::getNbObjects(cell->lua) : 0;
}

void LuaManager::keyTyped(int code)
{
    // Byte-range codes are lowercased, so 'Q' also quits from the main menu; special key codes
    // pass unchanged.
    int k = (code >= 0 && code <= 255) ? std::tolower(code) : code;
    if (inMainMenu) {
        if (k == KEY_ESCAPE && !editorDialogueOpen())
            inMainMenu = inOptionsMenu = false;
        if (k == 'q')
            isRunning = false;
        return;
    }
    // Any key in the options menu just returns to the main menu and goes no further.
    if (inOptionsMenu) {
        inOptionsMenu = false;
        inMainMenu = true;
        return;
    }
    // Escape opens the main menu, and the same key is still handed to the world below. Only its
    // low byte reaches the world.
    if (k == KEY_ESCAPE && !editorDialogueOpen()) {
        inMainMenu = true;
        inOptionsMenu = false;
    }
    if (world != nullptr)
        world->keyPressed((unsigned char)(code & 0xff), objectTypeCount(luaStateCell.get()));
}

void LuaManager::mouseEvent(const MouseEvent& event)
{
    // While a menu is shown, only presses are acted on; every other mouse event is dropped and the
    // world sees none of them.
    if (inMainMenu) {
        if (event.kind == MOUSE_EVENT_PRESSED)
            clickMainMenu(event.x, event.y);
        return;
    }
    if (inOptionsMenu) {
        if (event.kind == MOUSE_EVENT_PRESSED)
            clickOptionsMenu(event.x, event.y);
        return;
    }
    if (world != nullptr)
        world->mouseEvent(event, objectTypeCount(luaStateCell.get()));
}

void LuaManager::clickMainMenu(int x, int y)
{
    // The loop does not stop at a hit, but the buttons do not overlap, so at most one acts.
    for (const MainMenuButton& button : mainMenuButtons) {
        if (!button.rect.contains(x, y))
            continue;
        switch (button.action) {
        case MAIN_MENU_RESUME:
            inMainMenu = false;
            break;
        case MAIN_MENU_OPTIONS:
            inMainMenu = false;
            inOptionsMenu = true;
            break;
        case MAIN_MENU_QUIT:
            isRunning = false;
            break;
        }
    }
}

void LuaManager::clickOptionsMenu(int x, int y)
{
    // Back is tested first and returns at once, so the grids below never see its click.
    if (optionsBackButton.contains(x, y)) {
        inOptionsMenu = false;
        inMainMenu = true;
        return;
    }
    for (int row = 0; row < 2; row++)
        if (displayModeRows[row].contains(x, y))
            chooseDisplayMode(row, (x - displayModeLeft) / displayModeColumnWidth);
    if (settingsArea.contains(x, y))
        changeSetting((y - settingsArea.top) / settingsRowHeight,
                      (x - settingsArea.left) / settingsColumnWidth == 1);
}

void LuaManager::chooseDisplayMode(int row, int column)
{
    const DisplayModeChoice& choice = displayModes[row][column];
    switch (choice.kind) {
    case DISPLAY_WINDOWED:
        // Windowed mode is set only when leaving fullscreen, so a windowed game keeps its current
        // size.
        if (GLManager::state().isFullscreen) {
            GLManager::setWindowedMode(choice.width, choice.height);
            GLManager::state().isFullscreen = false;
        }
        break;
    case DISPLAY_DESKTOP_FULLSCREEN:
        glutFullScreen();
        GLManager::state().isFullscreen = true;
        break;
    case DISPLAY_FULLSCREEN:
        GLManager::setFullscreenMode(choice.width, choice.height);
        GLManager::state().isFullscreen = true;
        break;
    }
}

void LuaManager::changeSetting(int row, bool rightButton)
{
    if (world != nullptr)
        settingRows[row](*world, rightButton);
}

void LuaManager::drawMenus()
{
    bool menuShown = inMainMenu || inOptionsMenu;
    // Drawing goes ahead only when a menu is shown or the world is in editor mode; in editor mode
    // without a menu, only the pointer is drawn.
    if (!menuShown && !(world != nullptr && world->editorMode))
        return;
    setup2D();
    if (menuShown) {
        Int2 size = GLManager::state().scene2D->size2D;
        // A half-transparent black quad over the whole window darkens the game, which keeps
        // running underneath.
        glColor4ub(0, 0, 0, 128);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_MODELVIEW);
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(size.x(), 0);
        glVertex2i(size.x(), size.y());
        glVertex2i(0, size.y());
        glEnd();
        glColor4ub(255, 255, 255, 255);
    }
    if (inMainMenu) {
        mainMenuSprite->draw();
        // The current colour is saved and put back after the banner and the FPS line, which sits
        // one font height below the banner.
        ColorBytes colour = GLManager::getCurrentColor();
        glColor4ub(255, 255, 255, 255);
        font->drawText(1.f, 1.f, engineBanner.c_str(), 155, 100);
        font->drawText(1.f, 1.f, fpsText(GLManager::state().periodDuration).c_str(), 155, 100 + font->getHeight());
        glColor4ub(colour.r, colour.g, colour.b, colour.a);
    }
    if (inOptionsMenu)
        optionsMenuSprite->draw();
    // The pointer is drawn last, so it is on top of the menus, at the scene's pointer position of
    // this frame.
    menuCursorSprite->position = GLManager::state().scenePointerPosition;
    menuCursorSprite->cornersOutdated = true;
    menuCursorSprite->draw();
}
