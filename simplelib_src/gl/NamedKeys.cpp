#include "gl/NamedKeys.h"

#include <cstring>

namespace {

enum SourceKind { FROM_CHARACTER, FROM_SPECIAL, FROM_MOUSE };

// Each named key and where it comes from: the character, freeglut's special-key number or
// mouse button, and which bit of the key it holds (a second source of the same key).
struct KeySource {
    const char* name;
    SourceKind kind;
    int code;
    int bit;
};

// The letters and digits are added by index (below); these are the others. freeglut's
// special keys: F1..F12 are 1..12, left 100, up 101, right 102, down 103, page up 104,
// page down 105, home 106, end 107, insert 108, keypad delete 111, left and right shift
// 112 and 113, ctrl 114 and 115, alt 116 and 117.
const KeySource otherSources[] = {
    {"space", FROM_CHARACTER, ' ', 0},
    {"enter", FROM_CHARACTER, '\r', 0},
    {"escape", FROM_CHARACTER, 27, 0},
    {"tab", FROM_CHARACTER, '\t', 0},
    {"backspace", FROM_CHARACTER, 8, 0},
    {"delete", FROM_CHARACTER, 127, 0},
    {"delete", FROM_SPECIAL, 111, 1},
    {"left", FROM_SPECIAL, 100, 0},
    {"up", FROM_SPECIAL, 101, 0},
    {"right", FROM_SPECIAL, 102, 0},
    {"down", FROM_SPECIAL, 103, 0},
    {"pageup", FROM_SPECIAL, 104, 0},
    {"pagedown", FROM_SPECIAL, 105, 0},
    {"home", FROM_SPECIAL, 106, 0},
    {"end", FROM_SPECIAL, 107, 0},
    {"insert", FROM_SPECIAL, 108, 0},
    {"f1", FROM_SPECIAL, 1, 0},
    {"f2", FROM_SPECIAL, 2, 0},
    {"f3", FROM_SPECIAL, 3, 0},
    {"f4", FROM_SPECIAL, 4, 0},
    {"f5", FROM_SPECIAL, 5, 0},
    {"f6", FROM_SPECIAL, 6, 0},
    {"f7", FROM_SPECIAL, 7, 0},
    {"f8", FROM_SPECIAL, 8, 0},
    {"f9", FROM_SPECIAL, 9, 0},
    {"f10", FROM_SPECIAL, 10, 0},
    {"f11", FROM_SPECIAL, 11, 0},
    {"f12", FROM_SPECIAL, 12, 0},
    {"shift", FROM_SPECIAL, 112, 0},
    {"shift", FROM_SPECIAL, 113, 1},
    {"ctrl", FROM_SPECIAL, 114, 0},
    {"ctrl", FROM_SPECIAL, 115, 1},
    {"alt", FROM_SPECIAL, 116, 0},
    {"alt", FROM_SPECIAL, 117, 1},
    {"mouseleft", FROM_MOUSE, 0, 0},
    {"mousemiddle", FROM_MOUSE, 1, 0},
    {"mouseright", FROM_MOUSE, 2, 0},
    {"wheelup", FROM_MOUSE, 3, 0},
    {"wheeldown", FROM_MOUSE, 4, 0},
};

const char* const letterNames[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                     "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
const char* const digitNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Keys 0..25 are the letters, 26..35 the digits, then the other names in table order.
const int firstDigit = 26;
const int firstOther = 36;

// The names after the digits, each once, in table order.
struct OtherNames {
    const char* names[64];
    int count = 0;
    OtherNames()
    {
        for (const KeySource& source : otherSources) {
            bool seen = false;
            for (int i = 0; i < count; i++)
                seen = seen || std::strcmp(names[i], source.name) == 0;
            if (!seen)
                names[count++] = source.name;
        }
    }
};

const OtherNames& otherNames()
{
    static const OtherNames names;
    return names;
}

int otherKey(const char* name)
{
    const OtherNames& others = otherNames();
    for (int i = 0; i < others.count; i++)
        if (std::strcmp(others.names[i], name) == 0)
            return firstOther + i;
    return -1;
}

// The source (key index * 8 + bit) of a special key or mouse button, -1 for none.
int sourceOf(SourceKind kind, int code)
{
    for (const KeySource& source : otherSources)
        if (source.kind == kind && source.code == code)
            return otherKey(source.name) * 8 + source.bit;
    return -1;
}

}  // namespace

int NamedKeys::count()
{
    return firstOther + otherNames().count;
}

int NamedKeys::find(const char* name)
{
    for (int i = 0; i < count(); i++)
        if (std::strcmp(NamedKeys::name(i), name) == 0)
            return i;
    return -1;
}

const char* NamedKeys::name(int index)
{
    if (index < 0 || index >= count())
        return "";
    if (index < firstDigit)
        return letterNames[index];
    if (index < firstOther)
        return digitNames[index - firstDigit];
    return otherNames().names[index - firstOther];
}

int NamedKeys::characterKey(unsigned char character, bool ctrlHeld)
{
    // Ctrl turns a letter into a control character (Ctrl+A is 1); with Ctrl, 8, 9 and 13
    // are Ctrl+H, I and M as much as backspace, tab and enter: they read as the letters,
    // and Ctrl+Space (0) reads as space.
    if (ctrlHeld && character >= 1 && character <= 26)
        return character - 1;
    if (ctrlHeld && character == 0)
        return otherKey("space");
    if (character >= 'a' && character <= 'z')
        return character - 'a';
    if (character >= 'A' && character <= 'Z')
        return character - 'A';
    if (character >= '0' && character <= '9')
        return firstDigit + (character - '0');
    for (const KeySource& source : otherSources)
        if (source.kind == FROM_CHARACTER && source.code == character)
            return otherKey(source.name);
    return -1;
}

void NamedKeys::press(int source)
{
    if (source < 0)
        return;
    int key = source / 8;
    if (!heldAtPumpStart[key])
        pressed[key] = true;
    heldSources[key] |= (uint8_t)(1 << (source % 8));
}

void NamedKeys::release(int source)
{
    if (source >= 0)
        heldSources[source / 8] &= (uint8_t) ~(1 << (source % 8));
}

void NamedKeys::characterDown(unsigned char character, bool ctrlHeld)
{
    int key = characterKey(character, ctrlHeld);
    press(key < 0 ? -1 : key * 8);
}

void NamedKeys::characterUp(unsigned char character, bool ctrlHeld)
{
    int key = characterKey(character, ctrlHeld);
    release(key < 0 ? -1 : key * 8);
}

void NamedKeys::specialDown(int glutKey)
{
    press(sourceOf(FROM_SPECIAL, glutKey));
}

void NamedKeys::specialUp(int glutKey)
{
    release(sourceOf(FROM_SPECIAL, glutKey));
}

void NamedKeys::mouseButton(int button, bool down)
{
    int source = sourceOf(FROM_MOUSE, button);
    if (down)
        press(source);
    else
        release(source);
}

void NamedKeys::startPump()
{
    for (int i = 0; i < maxKeys; i++) {
        heldAtPumpStart[i] = heldSources[i] != 0;
        pressed[i] = false;
    }
}

bool NamedKeys::isDown(int index) const
{
    return index >= 0 && index < count() && heldSources[index] != 0;
}

bool NamedKeys::wasPressed(int index) const
{
    return index >= 0 && index < count() && pressed[index];
}

NamedKeys& NamedKeys::window()
{
    static NamedKeys keys;
    return keys;
}
