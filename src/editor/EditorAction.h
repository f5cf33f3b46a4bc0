// EditorAction: one thing the editor does, defined once: the keys that run it (with the key
// that must be held), the menu box and entry text that offer it, its line in the help
// picture and the README, and its handler. The table of all of them is EditorActionTable;
// the key bindings, the menus, the help picture and the README's key table all come from it.
//
// Depends on: nothing (the editor and its menu box are only named).
#pragma once

class Editor3D;
class EditorMenu;

// The key that must be held for an action's key to run it. When several actions of a key
// match what is held, the one whose held key comes last in this list wins (t before F3,
// F3 before F2, F2 before the digits, any of them before none).
enum EditorHeld { HELD_NONE, HELD_DIGIT_1, HELD_DIGIT_2, HELD_DIGIT_3, HELD_DIGIT_4, HELD_F2, HELD_F3, HELD_T };

// What an action is run with.
struct EditorActionContext {
    int nbScriptObjectTypes = 0;
    // The box whose entry was chosen and the entry's index; nullptr and -1 for a key.
    EditorMenu* box = nullptr;
    int entry = -1;
    // The key that ran it (lower-cased), 0 from a menu entry.
    unsigned char key = 0;
};

struct EditorAction {
    // True when the box of the entry that ran it must close (ignored for keys).
    using Handler = bool (*)(Editor3D& editor, EditorActionContext& context);

    // The key codes that run it, as the editor receives them, lower-cased (special keys as
    // their low byte: arrows 28 to 31, PgUp 33, PgDown 34, Delete 127, Ctrl+letter 1 to 26);
    // "" when only a menu entry runs it.
    const char* keys;
    EditorHeld held;
    // The key as people read it: shown in brackets after the entry text, in the help
    // picture and in the README ("F3+PgUp", "Ctrl+z"); "" when there is no key.
    const char* keyLabel;
    // The title of the menu box that lists it; nullptr when only keys run it.
    const char* box;
    // The entry's text, without the key in brackets.
    const char* label;
    // The help picture's and the README's line; nullptr for an entry without a key.
    const char* help;
    Handler run;
};
