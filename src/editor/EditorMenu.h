// EditorMenu: one draggable box of the editor's menus: a title bar with a close cross, a
// column of entries with optional 30 x 30 icons after their texts, and an optional picture
// under the box. It is drawn in the 2D overlay (window pixels, y downwards) and reports
// what a mouse event hit; the editor owns the open boxes, tells them apart by title and
// decides what an entry does.
//
// Layout (pixels): title bar 30 high; entry i from y + 30 + 50 i, 50 high; the close cross
// is the 20 x 20 square at the title bar's right end. The width is recomputed from the
// texts at every draw, so a box is hit-tested with the width of its last draw (50 before
// the first). Every hit-test comparison is strict: an edge belongs to neither side.
//
// Depends on: gl/GLManager (mouse events), image/SpriteManager (icons and picture, shared
// and released with the box), image/Font, gl/Scene2D.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gl/GLManager.h"

class Font;
class Sprite;

class EditorMenu {
public:
    // hitTest's results besides an entry index.
    static const int hitNone = -1;
    static const int hitDrag = -2;
    static const int hitClose = -100;

    static const int titleHeight = 30;
    static const int entryHeight = 50;
    static const int closeSize = 20;
    static const int iconSize = 30;
    static const int startWidth = 50;

    // At (100, 50) without a parent, at the parent's corner + (50, 50) with one; the parent
    // serves only this placement.
    EditorMenu(const EditorMenu* parent, const std::string& parTitle);
    ~EditorMenu();
    EditorMenu(const EditorMenu&) = delete;
    EditorMenu& operator=(const EditorMenu&) = delete;

    void addEntry(const std::string& text);
    // An entry with the picture of imageFile after its text, sized 30 x 30.
    void addIconEntry(const std::string& imageFile, const std::string& text);
    // hitNone (not for this box), hitDrag (a drag moved the box), hitClose, or the index
    // of the entry pressed. A release clears the selection and the drag of the box and
    // gives hitNone, so every box sees it.
    int hitTest(const MouseEvent& event);
    // Draws the box with the font at scale 1; recomputes `width`.
    void draw(Font* font);

    int x;
    int y;
    int width = startWidth;
    std::string title;
    std::vector<std::string> entries;
    int selectedEntry = -1;
    int dragOffsetX = 0;
    int dragOffsetY = 0;
    bool dragging = false;
    Sprite* picture = nullptr;           // released with the box
    std::map<int, Sprite*> entryIcons;   // released with the box
};
