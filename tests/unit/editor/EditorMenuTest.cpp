// The editor's menu box without a window: placement, what a mouse event hits, dragging.
#include <gtest/gtest.h>

#include "editor/EditorMenu.h"

namespace {

// A box at its start place (100, 50), 50 wide as before its first draw, with three entries.
struct ThreeEntryBox {
    // With no parent the box starts at (100, 50), as the first test checks.
    ThreeEntryBox() : box(nullptr, "Box")
    {
        for (const char* entry : {"one", "two", "three"})
            box.addEntry(entry);
    }
    EditorMenu box;
};

// Fills MouseEvent in field order: x, y, button, kind.
MouseEvent event(int x, int y, int button, int kind)
{
    return MouseEvent{x, y, button, kind};
}

}  // namespace

TEST(EditorMenu, PlacedAtTheStartOrBelowRightOfItsParent)
{
    EditorMenu root(nullptr, "Menu");
    EXPECT_EQ(root.x, 100);
    EXPECT_EQ(root.y, 50);
    EXPECT_EQ(root.width, 50);
    EXPECT_EQ(root.title, "Menu");
    EXPECT_EQ(root.selectedEntry, -1);
    EXPECT_FALSE(root.dragging);
    root.x = 300;
    root.y = 400;
    EditorMenu child(&root, "Child");
    // A child opens 50 pixels right of and below its parent: (300, 400) gives (350, 450).
    EXPECT_EQ(child.x, 350);
    EXPECT_EQ(child.y, 450);
}

TEST(EditorMenu, PressesHitTitleBarCloseCrossAndEntriesWithStrictEdges)
{
    const int L = MOUSE_BUTTON_LEFT, R = MOUSE_BUTTON_RIGHT, M = MOUSE_BUTTON_MIDDLE;
    const int press = MOUSE_EVENT_PRESSED;
    struct Case {
        const char* what;
        int dx, dy;  // from the box's corner; the box is 50 wide, entries span y + 30 to y + 180
        int button, kind;
        int result;
        bool dragging;
        int selectedEntry;
    };
    // Every edge is excluded. The title bar is 0 < dx < 50 and 0 < dy < 30, and the close cross is
    // its part with dx > 30 and dy < 20. Entry k is (dy - 30) / 50 for 30 < dy < 180, so dy 130
    // gives 2. Only the left and right buttons count.
    const Case cases[] = {
        {"title bar", 10, 10, L, press, -1, true, -1},
        {"title bar, right button", 10, 10, R, press, -1, true, -1},
        {"title bar's left edge", 0, 10, L, press, -1, false, -1},
        {"title bar's top edge", 10, 0, L, press, -1, false, -1},
        {"title bar's lower edge", 10, 30, L, press, -1, false, -1},
        {"close cross (also starts a drag)", 40, 10, L, press, -100, true, -1},
        {"close cross's left edge", 30, 10, L, press, -1, true, -1},
        {"close cross's lower edge", 40, 20, L, press, -1, true, -1},
        {"first entry", 10, 31, L, press, 0, false, 0},
        {"second entry, right button", 49, 100, R, press, 1, false, 1},
        {"third entry", 10, 130, L, press, 2, false, 2},
        {"third entry's last row", 10, 179, L, press, 2, false, 2},
        {"below the entries", 10, 180, L, press, -1, false, -1},
        {"entry's right edge", 50, 100, L, press, -1, false, -1},
        {"entry, middle button", 10, 100, M, press, -1, false, -1},
        {"entry, wheel", 10, 100, MOUSE_BUTTON_WHEEL_UP, press, -1, false, -1},
        {"title bar, wheel", 10, 10, MOUSE_BUTTON_WHEEL_DOWN, press, -1, false, -1},
        {"motion without a button", 10, 100, MOUSE_BUTTON_NONE, MOUSE_EVENT_MOVED, -1, false, -1},
        {"motion with a button, no drag", 10, 10, MOUSE_BUTTON_NONE, MOUSE_EVENT_DRAGGED, -1, false, -1},
        {"left of the box", -5, 100, L, press, -1, false, -1},
    };
    for (const Case& c : cases) {
        // A new box for each case, since a press leaves dragging and selectedEntry set.
        ThreeEntryBox fixture;
        EditorMenu& box = fixture.box;
        EXPECT_EQ(box.hitTest(event(100 + c.dx, 50 + c.dy, c.button, c.kind)), c.result) << c.what;
        EXPECT_EQ(box.dragging, c.dragging) << c.what;
        EXPECT_EQ(box.selectedEntry, c.selectedEntry) << c.what;
        EXPECT_EQ(box.x, 100) << c.what;
        EXPECT_EQ(box.y, 50) << c.what;
    }
}

TEST(EditorMenu, DragFromTheTitleBarUntilTheRelease)
{
    ThreeEntryBox fixture;
    EditorMenu& box = fixture.box;
    EXPECT_EQ(box.hitTest(event(110, 60, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED)), -1);
    // The drag offset is the press point minus the corner: (110 - 100, 60 - 50).
    EXPECT_EQ(box.dragOffsetX, 10);
    EXPECT_EQ(box.dragOffsetY, 10);
    // A drag returns -2 and puts the corner at the pointer minus the offset: (300 - 10, 200 - 10).
    EXPECT_EQ(box.hitTest(event(300, 200, MOUSE_BUTTON_NONE, MOUSE_EVENT_DRAGGED)), -2);
    EXPECT_EQ(box.x, 290);
    EXPECT_EQ(box.y, 190);
    // The box now answers at its new place.
    EXPECT_EQ(box.hitTest(event(300, 320, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED)), 2);

    EXPECT_EQ(box.hitTest(event(0, 0, MOUSE_BUTTON_LEFT, MOUSE_EVENT_RELEASED)), -1) << "a release is for every box";
    EXPECT_FALSE(box.dragging);
    EXPECT_EQ(box.selectedEntry, -1);
    // After the release, drag events neither answer nor move the box.
    EXPECT_EQ(box.hitTest(event(500, 500, MOUSE_BUTTON_NONE, MOUSE_EVENT_DRAGGED)), -1);
    EXPECT_EQ(box.x, 290);
    EXPECT_EQ(box.y, 190);
}

TEST(EditorMenu, AWiderBoxIsHitTestedWithItsWidth)
{
    ThreeEntryBox fixture;
    EditorMenu& box = fixture.box;
    box.width = 200;
    // The close cross follows the right edge: with width 200, dx 190 hits it, while dx 170 is
    // plain title bar.
    EXPECT_EQ(box.hitTest(event(100 + 190, 50 + 10, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED)), -100);
    EXPECT_EQ(box.hitTest(event(100 + 170, 50 + 10, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED)), -1);
    // Entries span the whole width, so dx 199 is still inside, and dy 60 gives (60 - 30) / 50 = 0.
    EXPECT_EQ(box.hitTest(event(100 + 199, 50 + 60, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED)), 0);
}
