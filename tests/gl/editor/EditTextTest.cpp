// The editor's text field: keys on their low byte, the length limit, typing without a font,
// and where the caret is drawn.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <string>

#include "GLTestWindow.h"
#include "TempDir.h"
#include "UniformFontPicture.h"
#include "editor/EditText.h"
#include "image/Font.h"
#include "platform/Clock.h"

namespace {

// Each test opens the test window and builds a font from a uniform font picture written into the
// temporary directory; `dir` is declared before `font`, so the font is destroyed first and the
// directory outlives it.
class EditTextEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        font.reset(new Font(writeUniformFontPicture(dir)));
    }

    // Sets the text and cursor straight into the fields, without going through `handleKey`, so a
    // case can start with a cursor outside the text; with `withFont` false the field gets a null
    // font.
    EditText field(const std::string& text, int cursor, bool withFont = true)
    {
        EditText edit(0, 0, withFont ? font.get() : nullptr);
        edit.text = text;
        edit.cursorPosition = cursor;
        return edit;
    }

    TempDir dir;
    std::unique_ptr<Font> font;
};

}  // namespace

TEST_F(EditTextEditing, KeysOnTheirLowByte)
{
    struct Case {
        const char* what;
        const char* text;
        int cursor;
        int code;
        bool withFont;
        const char* expectedText;
        int expectedCursor;
    };
    // Codes from 256 are function keys and act by their low byte: F9 (264) is 8, Backspace; F12
    // (267) is 11, to the start; F11 (266) is 10, a line end; F1, F2, F8 and F10 give 0, 1, 7 and
    // 9, which do nothing. Page up (33) and page down (34) type their byte.
    const Case cases[] = {
        {"typing", "abcd", 2, 'X', true, "abXcd", 3},
        {"typing at the end", "abcd", 4, 'X', true, "abcdX", 5},
        {"blank", "abcd", 0, ' ', true, " abcd", 1},
        {"Backspace", "abcd", 2, 8, true, "acd", 1},
        {"Backspace at 0", "abcd", 0, 8, true, "abcd", 0},
        {"Delete", "abcd", 1, 127, true, "acd", 1},
        {"Delete at the end", "abcd", 4, 127, true, "abcd", 4},
        {"left", "abcd", 2, 29, true, "abcd", 1},
        {"left at 0", "abcd", 0, 29, true, "abcd", 0},
        {"right", "abcd", 2, 28, true, "abcd", 3},
        {"right at the end", "abcd", 4, 28, true, "abcd", 4},
        {"to the start", "abcd", 3, 11, true, "abcd", 0},
        {"F9 is Backspace", "abcd", 2, 264, true, "acd", 1},
        {"F12 goes to the start", "abcd", 3, 267, true, "abcd", 0},
        {"F11 is a line end", "abcd", 2, 266, true, "ab\ncd", 3},
        {"page up is !", "abcd", 2, 33, true, "ab!cd", 3},
        {"page down is \"", "abcd", 2, 34, true, "ab\"cd", 3},
        {"F1", "abcd", 2, 256, true, "abcd", 2},
        {"F2", "abcd", 2, 257, true, "abcd", 2},
        {"F8", "abcd", 2, 263, true, "abcd", 2},
        {"F10", "abcd", 2, 265, true, "abcd", 2},
        {"up arrow", "abcd", 2, 30, true, "abcd", 2},
        {"down arrow", "abcd", 2, 31, true, "abcd", 2},
        {"Tab", "abcd", 2, 9, true, "abcd", 2},
        {"Enter", "abcd", 2, 13, true, "abcd", 2},
        {"no font: nothing typed", "abcd", 2, 'X', false, "abcd", 2},
        {"no font: left", "abcd", 2, 29, false, "abcd", 1},
        {"no font: right", "abcd", 2, 28, false, "abcd", 3},
        {"no font: Backspace", "abcd", 2, 8, false, "acd", 1},
        {"no font: Delete", "abcd", 2, 127, false, "abd", 2},
        {"no font: to the start", "abcd", 2, 11, false, "abcd", 0},
        // The owner shortened the text without moving the cursor.
        {"cursor past the text, typing", "ab", 5, 'X', true, "abX", 3},
        {"cursor past the text, Backspace", "ab", 5, 8, true, "a", 1},
        {"cursor before the text, Delete", "ab", -3, 127, true, "b", 0},
    };
    // Each case gets a fresh field, so no case sees the text or cursor left by another.
    for (const Case& c : cases) {
        EditText edit = field(c.text, c.cursor, c.withFont);
        edit.handleKey(c.code);
        EXPECT_EQ(edit.text, c.expectedText) << c.what;
        EXPECT_EQ(edit.cursorPosition, c.expectedCursor) << c.what;
    }
}

// At the 255-character limit a typed key is dropped. Backspace frees one place, which the next key
// fills. A `maxLength` of -1 lifts the limit.
TEST_F(EditTextEditing, TypingStopsAtTheLengthLimit)
{
    EditText edit = field(std::string(255, 'a'), 255);
    EXPECT_EQ(edit.maxLength, 255);
    edit.handleKey('X');
    EXPECT_EQ(edit.text, std::string(255, 'a'));
    EXPECT_EQ(edit.cursorPosition, 255);
    edit.handleKey(8);
    EXPECT_EQ(edit.text, std::string(254, 'a'));
    EXPECT_EQ(edit.cursorPosition, 254);
    edit.handleKey('X');
    EXPECT_EQ(edit.text, std::string(254, 'a') + "X");

    edit.maxLength = -1;
    edit.handleKey('Y');
    EXPECT_EQ(edit.text, std::string(254, 'a') + "XY") << "no limit";
}

TEST_F(EditTextEditing, CaretAfterTheCursorsCharactersWhileShown)
{
    // The field is drawn in the 2D pass in white. With the black clear, ink reads above 240 in
    // green and background below 16.
    GLManager::begin2DPass();
    glColor4ub(255, 255, 255, 255);
    EditText edit = field("abc", 3);
    edit.x = 200;
    edit.y = 100;

    // Each glyph inks the 6 columns after its first: "abc" covers 201..226, the caret drawn
    // at 200 + 30 - 3 inks 228..233.
    const int caretInk[] = {228, 233}, textInk = 222, rowY = 108;
    struct Case {
        const char* what;
        bool visibleBefore;
        int sinceLastToggleMs;
        bool caretShown;
    };
    const Case cases[] = {
        {"a half period passed: the caret appears", false, 1000, true},
        {"a half period passed: the caret goes", true, 1000, false},
        {"within the half period: it stays hidden", false, -100000, false},
    };
    for (const Case& c : cases) {
        GLManager::clearScreen(0, 0, 0, 255);
        edit.caretVisible = c.visibleBefore;
        // `lastBlinkTime` is set from the current time. A negative offset of 100000 puts it 100
        // seconds in the future, so no half period has passed and the caret keeps its state.
        edit.lastBlinkTime = getTimeMs() - c.sinceLastToggleMs;
        // `draw` flips `caretVisible` once a half period has passed since the last toggle, then
        // draws the caret only if it is visible.
        edit.draw(1.f);
        EXPECT_EQ(edit.caretVisible, c.caretShown) << c.what;
        // Pixel 222 lies inside the ink of "abc", so the text is checked as drawn in every case,
        // caret or not.
        EXPECT_GT(readBackBufferPixel(textInk, rowY).g, 240) << c.what;
        for (int x : caretInk) {
            if (c.caretShown)
                EXPECT_GT(readBackBufferPixel(x, rowY).g, 240) << c.what << ": " << x;
            else
                EXPECT_LT(readBackBufferPixel(x, rowY).g, 16) << c.what << ": " << x;
        }
        // Columns 227 and 234 fall in the gaps on either side of the caret, so a caret drawn one
        // column off would fail here.
        EXPECT_LT(readBackBufferPixel(227, rowY).g, 16) << c.what << ": between text and caret";
        EXPECT_LT(readBackBufferPixel(234, rowY).g, 16) << c.what << ": after the caret";
    }
}

// The `EditText` constructor checks for a device manager. The test never opens a window, so the
// child exits with code 1 and prints the failed condition.
TEST(EditTextDeathTest, NeedsTheDeviceManager)
{
    // The child process runs only this test: no window, so no device manager.
    EXPECT_EXIT(EditText(0, 0, nullptr), ::testing::ExitedWithCode(1), "Condition: deviceManager\n");
}
