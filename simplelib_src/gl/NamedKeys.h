// NamedKeys: keys, mouse buttons and wheel steps by name ("a", "space", "pageup", "f1",
// "mouseleft", "wheelup"...), for polling, told apart from each other.
//
// The key codes of KeyboardManager share one table: page up is 33 like '!', the arrows
// 28 to 31 like control characters. Here each named key is recorded from the callback
// that reports it, so no character can pass for a special key: the character callback
// gives the letters (either case, and the control characters that Ctrl turns them into),
// the digits, "space", "enter", "escape", "tab", "backspace" and "delete"; the special-key
// callback gives the arrows, the page keys, "home", "end", "insert", "f1".."f12" and the
// modifiers "shift", "ctrl", "alt" (left or right); the mouse callback the three buttons
// and the wheel's two directions.
//
// Two readings per key, both about the input of the last event pump (the frame's input):
// - down: the key is held now (a wheel step is pressed and released at once: it is never
//   down after the pump);
// - pressed: the key went down during the pump while it was up when the pump began, so
//   holding a key (the system's auto-repeat) does not press it again; a tap shorter than
//   a frame still counts.
// A character that no key name stands for ('!', '#') is ignored. Letters fold case, so
// a letter pressed with Shift and released without it is released; a digit or another
// character whose release reports a different character (Shift changed in between) stays
// down until that key is pressed and released again.
//
// The window's callbacks (KeyboardManager, GLManager) record into window(); GLManager's
// frame end calls startPump before pumping the events.
//
// Depends on: nothing (freeglut's special-key numbers are written out in the table).
#pragma once

#include <cstdint>

class NamedKeys {
public:
    // The number of names, and a name's index (-1 for a name that is no key).
    static int count();
    static int find(const char* name);
    static const char* name(int index);

    // What the window's callbacks record. ctrlHeld: Ctrl was down with the character (it
    // makes a letter a control character). glutKey: freeglut's special-key number. button:
    // freeglut's mouse button (0 left, 1 middle, 2 right, 3 wheel up, 4 wheel down).
    void characterDown(unsigned char character, bool ctrlHeld);
    void characterUp(unsigned char character, bool ctrlHeld);
    void specialDown(int glutKey);
    void specialUp(int glutKey);
    void mouseButton(int button, bool down);

    // A new pump begins: what was pressed is forgotten, what is held is remembered.
    void startPump();

    bool isDown(int index) const;
    bool wasPressed(int index) const;

    // The window's keys.
    static NamedKeys& window();

private:
    // The key of each source; -1 for none.
    static int characterKey(unsigned char character, bool ctrlHeld);
    void press(int source);
    void release(int source);

    static const int maxKeys = 96;
    // One bit per source of a key (left and right Shift are two sources of "shift").
    uint8_t heldSources[maxKeys] = {};
    bool heldAtPumpStart[maxKeys] = {};
    bool pressed[maxKeys] = {};
};
