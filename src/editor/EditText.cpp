#include "editor/EditText.h"

#include <algorithm>

#include "core/FatalError.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "image/Font.h"
#include "platform/Clock.h"

namespace {

// The keys that edit rather than type, by the low byte of their code.
struct EditingKey {
    unsigned char code;
    void (*apply)(std::string& text, int& cursor);
};

const EditingKey editingKeys[] = {
    {8, [](std::string& text, int& cursor) {  // Backspace
         if (cursor > 0)
             text.erase(--cursor, 1);
     }},
    {127, [](std::string& text, int& cursor) {  // Delete
         if (cursor < (int)text.size())
             text.erase(cursor, 1);
     }},
    {KEY_LEFT, [](std::string&, int& cursor) {
         if (cursor > 0)
             cursor--;
     }},
    {KEY_RIGHT, [](std::string& text, int& cursor) {
         if (cursor < (int)text.size())
             cursor++;
     }},
    {11, [](std::string&, int& cursor) { cursor = 0; }},  // to the start
};

// Advance of the raster font used without a font, and how far the caret's "|" is drawn
// to the left of the insertion point.
const int rasterAdvance = 8;
const int caretOffset = 3;

}  // namespace

EditText::EditText(int parX, int parY, Font* parFont) : x(parX), y(parY), font(parFont)
{
    ASSERT(deviceManager, "EditText::EditText : the device manager does not exist");
}

void EditText::handleKey(int code)
{
    unsigned char c = (unsigned char)(code & 0xff);
    // The owner may have changed the text; never edit outside it.
    cursorPosition = std::max(0, std::min(cursorPosition, (int)text.size()));
    for (const EditingKey& key : editingKeys) {
        if (key.code == c) {
            key.apply(text, cursorPosition);
            return;
        }
    }
    bool roomLeft = maxLength == -1 || (int)text.size() < maxLength;
    if (font != nullptr && font->isDrawable(c) && roomLeft) {
        text.insert(text.begin() + cursorPosition, (char)c);
        cursorPosition++;
    }
}

void EditText::draw(float scale)
{
    if (font != nullptr)
        font->drawText(scale, scale, text.c_str(), x, y);
    else
        GLManager::state().scene2D->drawRasterText(text, x, y);

    int now = getTimeMs();
    if (now > lastBlinkTime + blinkPeriodMs) {
        lastBlinkTime = now;
        caretVisible = !caretVisible;
    }
    if (!caretVisible)
        return;
    if (font != nullptr) {
        int caretX = x + font->getTextWidth(text.c_str(), cursorPosition, scale) - caretOffset;
        font->drawText(scale, scale, "|", caretX, y);
    } else {
        GLManager::state().scene2D->drawRasterText("|", x + rasterAdvance * cursorPosition - caretOffset, y);
    }
}
