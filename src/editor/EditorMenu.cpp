/*
 * Draws one editor menu box in the 2D overlay and turns mouse events into what they hit on it.
 * draw recomputes the box's width from the font's text widths, and hitTest then uses that stored
 * width, so hits follow the last drawn layout. A press in the title bar starts a drag that later
 * dragged events apply by keeping the press offset; a release ends it. Entry icons and the picture
 * under the box are placed again at each draw and released in the destructor.
 */
#include "editor/EditorMenu.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/FatalError.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene2D.h"
#include "image/Font.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"

namespace {

// Placement of a box: without a parent, and relative to its parent's corner.
const int startX = 100;
const int startY = 50;
const int childOffset = 50;

// Drawing layout, in pixels.
const int titleSpace = 20;      // kept free after the title for the close cross
const int sideMargin = 20;      // added to the widest text
const int entryInset = 10;      // entry quads stand this far inside the box on both sides
// Entry quads are 40 high inside 50-pixel entry slots, which leaves a 10-pixel gap between them.
const int entryQuadHeight = 40;
// The selected entry's quad is drawn 5 pixels to the right.
const int selectedShift = 5;
const int titleTextOffset = 5;
const int entryTextX = 15;
const int entryTextY = 35;
// The box and its entry quads in translucent black, the close cross in white.
const ColorBytes shade = {0, 0, 0, 128};
const ColorBytes white = {255, 255, 255, 255};

// Open interval: an edge belongs to neither side.
bool strictlyInside(int value, int low, int high)
{
    return value > low && value < high;
}

}  // namespace

// Nested boxes cascade by 50 pixels each: a root box at (100, 50) places its child at (150, 100)
// and that child's child at (200, 150).
EditorMenu::EditorMenu(const EditorMenu* parent, const std::string& parTitle)
    : x(parent != nullptr ? parent->x + childOffset : startX),
      y(parent != nullptr ? parent->y + childOffset : startY),
      title(parTitle)
{
}

EditorMenu::~EditorMenu()
{
    // Every sprite obtained from SpriteManager for this box is given back here, one removeSprite
    // for each.
    if (picture != nullptr)
        SpriteManager::removeSprite(picture);
    for (auto& icon : entryIcons)
        SpriteManager::removeSprite(icon.second);
}

void EditorMenu::addEntry(const std::string& text)
{
    entries.push_back(text);
}

void EditorMenu::addIconEntry(const std::string& imageFile, const std::string& text)
{
    Sprite* icon = SpriteManager::getSprite(imageFile, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    // Scales the first image to 30 x 30 pixels; for example, a 60 x 120 image gets a scale of
    // (0.5, 0.25).
    icon->scale = Float2((float)iconSize / icon->images[0]->width, (float)iconSize / icon->images[0]->height);
    icon->cornersOutdated = true;
    // The icon is keyed by the index the entry is about to get, because addEntry has not yet
    // pushed it.
    entryIcons[(int)entries.size()] = icon;
    addEntry(text);
}

int EditorMenu::hitTest(const MouseEvent& event)
{
    // A release is handled before any position test, so each box drops its selection and drag
    // wherever the pointer is.
    if (event.kind == MOUSE_EVENT_RELEASED) {
        selectedEntry = -1;
        dragging = false;
        return hitNone;
    }
    if (event.kind == MOUSE_EVENT_DRAGGED) {
        if (!dragging)
            return hitNone;
        // The box moves with the pointer, keeping the offset recorded at the press.
        x = event.x - dragOffsetX;
        y = event.y - dragOffsetY;
        return hitDrag;
    }
    bool pressed = event.kind == MOUSE_EVENT_PRESSED &&
                   (event.button == MOUSE_BUTTON_LEFT || event.button == MOUSE_BUTTON_RIGHT);
    if (!pressed)
        return hitNone;

    bool insideWidth = strictlyInside(event.x, x, x + width);
    // The close cross lies inside the title bar: its press starts a drag and closes the box.
    if (insideWidth && strictlyInside(event.y, y, y + titleHeight)) {
        dragOffsetX = event.x - x;
        dragOffsetY = event.y - y;
        dragging = true;
    }
    // The close square lies between x + width - 20 and x + width, and between y and y + 20;
    // dragging was already set above if the press was also in the title bar.
    if (strictlyInside(event.x, x + width - closeSize, x + width) && strictlyInside(event.y, y, y + closeSize))
        return hitClose;
    int entriesTop = y + titleHeight;
    if (insideWidth && strictlyInside(event.y, entriesTop, entriesTop + entryHeight * (int)entries.size())) {
        // For example, with y = 50 the entries start at 80, and a press at y = 130 gives (130 -
        // 80) / 50 = 1, the second entry; a press exactly at 80 hits nothing because the test is
        // strict.
        selectedEntry = (event.y - entriesTop) / entryHeight;
        return selectedEntry;
    }
    return hitNone;
}

void EditorMenu::draw(Font* font)
{
    ASSERT(font != nullptr, "EditorMenu::draw : no font");
    // The title is given 20 extra pixels for the cross, then 20 more are added on the widest text.
    // For example, a 100-pixel title and a 150-pixel entry give a width of 170.
    int widest = font->getTextWidth(title.c_str(), -1, 1.f) + titleSpace;
    for (const std::string& entry : entries)
        widest = std::max(widest, font->getTextWidth(entry.c_str(), -1, 1.f));
    width = widest + sideMargin;
    int nbEntries = (int)entries.size();
    int height = titleHeight + entryHeight * nbEntries;

    RenderStateScope state;
    Scene2D* scene = GLManager::state().scene2D.get();
    state.colour(shade);
    // The whole box, then each entry's quad, in translucent black.
    scene->drawRectangle2D(Int2(x, y), Int2(x + width, y + height), true);
    for (int i = 0; i < nbEntries; i++) {
        int shift = i == selectedEntry ? selectedShift : 0;
        int top = y + titleHeight + entryHeight * i;
        scene->drawRectangle2D(Int2(x + entryInset + shift, top),
                               Int2(x + width - entryInset + shift, top + entryQuadHeight), true);
    }

    state.colour(white);
    // The close cross is drawn as the two diagonals of the 20 x 20 square at the title bar's right
    // end.
    glBegin(GL_LINES);
    glVertex2i(x + width - closeSize, y);
    glVertex2i(x + width, y + closeSize);
    glVertex2i(x + width, y);
    glVertex2i(x + width - closeSize, y + closeSize);
    glEnd();

    font->drawText(1.f, 1.f, title.c_str(), x + titleTextOffset, y + titleTextOffset);
    for (int i = 0; i < nbEntries; i++)
        font->drawText(1.f, 1.f, entries[i].c_str(), x + entryTextX, y + entryTextY + entryHeight * i);
    for (auto& icon : entryIcons) {
        // Icons whose index is beyond the current entries are skipped rather than drawn.
        if (icon.first >= nbEntries)
            continue;  // the owner took the entry away
        int textWidth = font->getTextWidth(entries[icon.first].c_str(), -1, 1.f);
        // Each icon is drawn just after its entry's text, at that entry's text row.
        icon.second->position = Int2(x + textWidth + entryTextX, y + entryTextY + entryHeight * icon.first);
        icon.second->cornersOutdated = true;
        icon.second->draw();
    }
    if (picture != nullptr) {
        // The picture hangs from the box's bottom-left corner, at y + height.
        picture->position = Int2(x, y + height);
        picture->cornersOutdated = true;
        picture->draw();
    }
}
