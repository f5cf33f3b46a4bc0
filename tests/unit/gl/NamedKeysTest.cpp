// Keys by name: the name table, which callback gives which key, held and pressed across
// event pumps (auto-repeat does not press again, a tap within one pump does).
#include <gtest/gtest.h>

#include <string>

#include "gl/NamedKeys.h"

namespace {

int key(const char* name)
{
    int index = NamedKeys::find(name);
    EXPECT_GE(index, 0) << name;
    return index;
}

}  // namespace

TEST(NamedKeys, EveryNameOnceAndNothingElse)
{
    const char* const names[] = {
        "a", "m", "z", "0", "9", "space", "enter", "escape", "tab", "backspace", "delete", "insert", "home", "end",
        "pageup", "pagedown", "left", "right", "up", "down", "f1", "f12", "shift", "ctrl", "alt", "mouseleft",
        "mousemiddle", "mouseright", "wheelup", "wheeldown",
    };
    for (const char* name : names)
        EXPECT_STREQ(NamedKeys::name(key(name)), name);
    EXPECT_EQ(NamedKeys::count(), 26 + 10 + 35);
    for (int i = 0; i < NamedKeys::count(); i++)
        EXPECT_EQ(NamedKeys::find(NamedKeys::name(i)), i) << NamedKeys::name(i);
    for (const char* unknown : {"A", "!", "f13", "pgup", "", "shift_l", "mouse"})
        EXPECT_EQ(NamedKeys::find(unknown), -1) << unknown;
}

// The character that shares an engine key code with a special key is not that key.
TEST(NamedKeys, CharactersAndSpecialKeysStayApart)
{
    NamedKeys keys;
    keys.startPump();
    keys.characterDown('!', false);   // code 33, like page up
    keys.characterDown(29, false);    // a control character with the left arrow's code
    keys.characterDown('"', false);   // code 34, like page down
    for (const char* name : {"pageup", "left", "pagedown"}) {
        EXPECT_FALSE(keys.isDown(key(name))) << name;
        EXPECT_FALSE(keys.wasPressed(key(name))) << name;
    }
    const struct {
        int glutKey;
        const char* name;
    } specials[] = {
        {104, "pageup"}, {105, "pagedown"}, {100, "left"}, {101, "up"}, {102, "right"}, {103, "down"},
        {106, "home"},   {107, "end"},      {108, "insert"}, {111, "delete"}, {1, "f1"}, {12, "f12"},
        {112, "shift"},  {113, "shift"},    {114, "ctrl"},  {115, "ctrl"},   {116, "alt"}, {117, "alt"},
    };
    for (const auto& s : specials) {
        NamedKeys one;
        one.startPump();
        one.specialDown(s.glutKey);
        EXPECT_TRUE(one.isDown(key(s.name))) << s.glutKey;
        for (const char* character : {"1", "a", "space"})
            EXPECT_FALSE(one.isDown(key(character))) << s.glutKey;
    }
}

TEST(NamedKeys, CharactersNameTheirKeys)
{
    const struct {
        unsigned char character;
        bool ctrl;
        const char* name;
    } cases[] = {
        {'a', false, "a"}, {'A', false, "a"}, {'z', false, "z"}, {'7', false, "7"}, {' ', false, "space"},
        {13, false, "enter"}, {27, false, "escape"}, {9, false, "tab"}, {8, false, "backspace"},
        {127, false, "delete"},
        // Ctrl makes letters control characters: Ctrl+W is 23, Ctrl+M is 13.
        {23, true, "w"}, {13, true, "m"}, {0, true, "space"},
    };
    for (const auto& c : cases) {
        NamedKeys keys;
        keys.startPump();
        keys.characterDown(c.character, c.ctrl);
        EXPECT_TRUE(keys.isDown(key(c.name))) << (int)c.character;
        keys.characterUp(c.character, c.ctrl);
        EXPECT_FALSE(keys.isDown(key(c.name))) << (int)c.character;
    }
    // A letter pressed with Shift and released without it (or with Ctrl) is released.
    NamedKeys keys;
    keys.characterDown('Q', false);
    keys.characterUp('q', false);
    EXPECT_FALSE(keys.isDown(key("q")));
    keys.characterDown('q', false);
    keys.characterUp(17, true);
    EXPECT_FALSE(keys.isDown(key("q")));
}

TEST(NamedKeys, PressedOncePerPressAcrossPumps)
{
    NamedKeys keys;
    int space = key("space");
    keys.startPump();
    keys.characterDown(' ', false);
    EXPECT_TRUE(keys.wasPressed(space));
    EXPECT_TRUE(keys.isDown(space));
    // Held over the next pump, with X's auto-repeat (a release and a press again): still
    // down, not pressed again.
    keys.startPump();
    EXPECT_FALSE(keys.wasPressed(space));
    keys.characterUp(' ', false);
    keys.characterDown(' ', false);
    EXPECT_FALSE(keys.wasPressed(space));
    EXPECT_TRUE(keys.isDown(space));
    // Released, then pressed in a later pump: pressed again.
    keys.characterUp(' ', false);
    keys.startPump();
    keys.characterDown(' ', false);
    EXPECT_TRUE(keys.wasPressed(space));
    // A tap within one pump: pressed, and up again.
    int e = key("e");
    keys.startPump();
    keys.characterDown('e', false);
    keys.characterUp('e', false);
    EXPECT_TRUE(keys.wasPressed(e));
    EXPECT_FALSE(keys.isDown(e));
}

TEST(NamedKeys, MouseButtonsAndWheel)
{
    NamedKeys keys;
    keys.startPump();
    keys.mouseButton(2, true);
    EXPECT_TRUE(keys.isDown(key("mouseright")));
    EXPECT_TRUE(keys.wasPressed(key("mouseright")));
    EXPECT_FALSE(keys.isDown(key("mouseleft")));
    // A wheel step is a press and a release in one pump.
    keys.mouseButton(4, true);
    keys.mouseButton(4, false);
    EXPECT_TRUE(keys.wasPressed(key("wheeldown")));
    EXPECT_FALSE(keys.isDown(key("wheeldown")));
    EXPECT_FALSE(keys.wasPressed(key("wheelup")));
    // Both Shift keys are "shift": it stays down while either is held.
    keys.specialDown(112);
    keys.specialDown(113);
    keys.specialUp(112);
    EXPECT_TRUE(keys.isDown(key("shift")));
    keys.specialUp(113);
    EXPECT_FALSE(keys.isDown(key("shift")));
    // Buttons the table does not know change nothing.
    keys.mouseButton(7, true);
    for (int i = 0; i < NamedKeys::count(); i++)
        EXPECT_EQ(keys.isDown(i), i == key("mouseright")) << NamedKeys::name(i);
}
