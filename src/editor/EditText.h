// EditText: a one-line text entry field of the 2D overlay. It takes key codes, keeps a
// text with an insertion cursor and draws it with a caret that blinks every half second.
// Its owner decides which keys reach it and where it is drawn, and may change `text` and
// `cursorPosition` itself; a cursor left outside the text is brought back to its nearest
// end before the next key is applied.
//
// Only the low byte of a key code counts: 8 Backspace, 127 Delete, 29 left, 28 right,
// 11 to the start; any other code is typed when the font can draw it and the text is
// shorter than maxLength (-1: no limit). Without a font nothing can be typed.
//
// Depends on: image/Font (drawing, measuring, which characters can be typed),
// gl/Scene2D (raster text without a font), gl/DeviceManager, gl/KeyboardManager (key codes),
// platform/Clock (the blink), core/FatalError.
#pragma once

#include <string>

class Font;

class EditText {
public:
    static const int blinkPeriodMs = 500;

    // The device manager must exist.
    EditText(int parX, int parY, Font* parFont);

    void handleKey(int code);
    // Text and caret at (x, y), the font at this scale on both axes.
    void draw(float scale);

    std::string text;
    int cursorPosition = 0;
    int x;
    int y;
    int maxLength = 255;
    int lastBlinkTime = 0;
    bool caretVisible = false;
    Font* font;
};
