// MouseEvent: one mouse event of a frame, as the window's input callbacks record it, with
// the names of its kinds and buttons.
//
// Depends on: nothing.
#pragma once

// Position in window pixels, button (0 left, 1 middle, 2 right, 3 wheel up, 4 wheel down;
// -1 for motion) and kind; for a button, whether Shift was down with it.
struct MouseEvent {
    int x;
    int y;
    int button;
    int kind;
    bool shift = false;
};

enum MouseEventKind {
    MOUSE_EVENT_PRESSED = 0,
    MOUSE_EVENT_RELEASED = 1,
    MOUSE_EVENT_DRAGGED = 2,  // motion with a button held
    MOUSE_EVENT_MOVED = 3,    // motion with no button held
};

enum MouseButton {
    MOUSE_BUTTON_NONE = -1,
    MOUSE_BUTTON_LEFT = 0,
    MOUSE_BUTTON_MIDDLE = 1,
    MOUSE_BUTTON_RIGHT = 2,
    MOUSE_BUTTON_WHEEL_UP = 3,
    MOUSE_BUTTON_WHEEL_DOWN = 4,
};
