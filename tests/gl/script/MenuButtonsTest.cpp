// The demo's menu pictures against the game manager's clicks: every button painted in
// "menus/main_menu.png" and "menus/options_menu.png" (found in the picture's pixels, as a
// player sees them) is clicked at its centre, and does what its label says.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameWithWorld.h"
#include "image/ImageLoader.h"
#include "player/Player.h"
#include "world/CubeZone.h"

namespace {

struct PaintedButton {
    int left, top, right, bottom;  // inclusive
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

// The buttons of a menu picture (drawn unscaled at the window's top-left corner): the
// opaque, bright regions at least 60 x 30 pixels, mostly filled (lines, letters and the
// logo are smaller or thinner), top to bottom, then left to right within a row.
std::vector<PaintedButton> paintedButtons(const std::string& file)
{
    Picture picture = ImageLoader::loadImage(file, false);
    const int width = picture.width, height = picture.height;
    const bool isAlpha = picture.isAlpha();
    EXPECT_TRUE(isAlpha) << file;
    auto bright = [&](int x, int y) {
        const unsigned char* p = picture.at(x, y);
        return (!isAlpha || p[3] == 255) && std::max({p[0], p[1], p[2]}) > 100;
    };
    std::vector<char> seen(size_t(width) * height, 0);
    std::vector<PaintedButton> buttons;
    for (int y0 = 0; y0 < height; y0++)
        for (int x0 = 0; x0 < width; x0++) {
            if (seen[size_t(y0) * width + x0] || !bright(x0, y0))
                continue;
            PaintedButton box = {x0, y0, x0, y0};
            int area = 0;
            std::vector<std::pair<int, int>> stack = {{x0, y0}};
            seen[size_t(y0) * width + x0] = 1;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                area++;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next)
                    if (n[0] >= 0 && n[0] < width && n[1] >= 0 && n[1] < height &&
                        !seen[size_t(n[1]) * width + n[0]] && bright(n[0], n[1])) {
                        seen[size_t(n[1]) * width + n[0]] = 1;
                        stack.push_back({n[0], n[1]});
                    }
            }
            int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
            if (boxWidth >= 60 && boxHeight >= 30 && area > boxWidth * boxHeight * 7 / 10)
                buttons.push_back(box);
        }
    std::sort(buttons.begin(), buttons.end(), [](const PaintedButton& a, const PaintedButton& b) {
        if (std::abs(a.centreY() - b.centreY()) > 10)
            return a.centreY() < b.centreY();
        return a.centreX() < b.centreX();
    });
    return buttons;
}

std::string demoFile(const std::string& name) { return std::string(CUBEWRIGHT_DEMO_FOLDER) + "/" + name; }

class MenuButtons : public GameWithWorld {
protected:
    // The click's log.
    std::string clickOptions(const PaintedButton& button)
    {
        testing::internal::CaptureStdout();
        manager.clickOptionsMenu(button.centreX(), button.centreY());
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // Runs frames until the window has the size, and a few more: a display mode change
    // is carried out by the window's events.
    static void settle(Int2 size)
    {
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 200 && GLManager::state().windowSize != size; frame++)
            GLManager::nextFrame();
        for (int frame = 0; frame < 5; frame++)
            GLManager::nextFrame();
        testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(MenuButtons, EachMainMenuButtonDoesWhatItsLabelSays)
{
    std::vector<PaintedButton> buttons = paintedButtons(demoFile("menus/main_menu.png"));
    ASSERT_EQ(buttons.size(), 3u) << "Resume, Options, Quit";
    // Anywhere on a button: its centre and two pixels in from its corners.
    for (const PaintedButton& b : buttons) {
        const int points[3][2] = {{b.centreX(), b.centreY()}, {b.left + 2, b.top + 2}, {b.right - 2, b.bottom - 2}};
        const size_t index = &b - buttons.data();
        for (const auto& point : points) {
            SCOPED_TRACE("button " + std::to_string(index + 1) + " at " + std::to_string(point[0]) + "," +
                         std::to_string(point[1]));
            manager.inMainMenu = true;
            manager.inOptionsMenu = false;
            manager.isRunning = true;
            manager.clickMainMenu(point[0], point[1]);
            EXPECT_EQ(manager.inMainMenu, index == 2) << "Resume and Options leave the main menu";
            EXPECT_EQ(manager.inOptionsMenu, index == 1) << "Options opens the options";
            EXPECT_EQ(manager.isRunning, index != 2) << "Quit ends the game";
        }
    }
    manager.inMainMenu = false;
    manager.inOptionsMenu = false;
    manager.isRunning = true;
}

TEST_F(MenuButtons, EachOptionsMenuButtonDoesWhatItsLabelSays)
{
    std::vector<PaintedButton> buttons = paintedButtons(demoFile("menus/options_menu.png"));
    ASSERT_EQ(buttons.size(), 17u) << "Back, 8 display modes, 8 settings";
    manager.inOptionsMenu = true;

    // Back.
    EXPECT_EQ(clickOptions(buttons[0]), "");
    EXPECT_TRUE(manager.inMainMenu);
    EXPECT_FALSE(manager.inOptionsMenu);
    manager.inMainMenu = false;
    manager.inOptionsMenu = true;

    // The display modes, left to right in two rows: what each asks the window for. The
    // window button only acts in fullscreen, so every click starts from "fullscreen".
    const char* const modeLogs[8] = {
        "Set to windowed mode 800x600\n",       "",  // the desktop's own size: no mode asked for
        "Set to fullscreen mode 640x480\n",     "Set to fullscreen mode 800x600\n",
        "Set to fullscreen mode 1024x768\n",    "Set to fullscreen mode 1280x1024\n",
        "Set to fullscreen mode 1280x800\n",    "Set to fullscreen mode 1920x1200\n",
    };
    // Every fullscreen size but the screen's own falls back to the screen's size.
    const Int2 screen(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE("display mode button " + std::to_string(i + 1));
        GLManager::state().isFullscreen = true;
        std::string log = clickOptions(buttons[1 + i]);
        EXPECT_EQ(log.substr(0, std::string(modeLogs[i]).size()), modeLogs[i]) << log;
        EXPECT_EQ(GLManager::state().isFullscreen, i != 0);
        EXPECT_TRUE(manager.inOptionsMenu);
        settle(i == 0 ? Int2(800, 600) : screen);
        EXPECT_EQ(GLManager::state().windowSize, i == 0 ? Int2(800, 600) : screen);
        testing::internal::CaptureStdout();
        GLManager::setWindowedMode(800, 600);
        testing::internal::GetCapturedStdout();
        GLManager::state().isFullscreen = false;
        settle(Int2(800, 600));
        ASSERT_EQ(GLManager::state().windowSize, Int2(800, 600));
    }

    // The settings, two buttons a row: nearer and farther, then off and on.
    const float viewDistance = world->viewDistance;
    clickOptions(buttons[9]);
    EXPECT_LT(world->viewDistance, viewDistance) << "Nearer";
    clickOptions(buttons[10]);
    clickOptions(buttons[10]);
    EXPECT_GT(world->viewDistance, viewDistance) << "Farther";
    CubeZone::displayShadows = true;
    clickOptions(buttons[11]);
    EXPECT_FALSE(CubeZone::displayShadows) << "Shadows off";
    clickOptions(buttons[12]);
    EXPECT_TRUE(CubeZone::displayShadows) << "Shadows on";
    EXPECT_EQ(clickOptions(buttons[14]), "isReverseMouseYCamera: 1\n");
    EXPECT_TRUE(world->player->isReverseMouseYCamera);
    EXPECT_EQ(clickOptions(buttons[13]), "isReverseMouseYCamera: 0\n");
    EXPECT_EQ(clickOptions(buttons[15]), "Set optimizsation world load progressive: 0\n");
    EXPECT_EQ(clickOptions(buttons[16]), "Set optimizsation world load progressive: 1\n");
}
