// ScriptedKeys: a player's keys played into the running game at given frames, through the
// keyboard manager's own recording functions, as freeglut's events would. The soak and the
// live benchmark drive the game with it.
//
// Depends on: gl/GLManager, gl/KeyboardManager.
#pragma once

#include <GL/glew.h>

#include <GL/freeglut.h>

#include <vector>

#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"

// At frame `at`, a key goes down (typed) or up.
struct KeyEvent {
    int at;
    int key;  // a character, or a freeglut special key when special
    bool special;
    bool down;
};

// Plays the events of the frame given.
inline void playKeys(const KeyEvent* events, size_t nbEvents, int frame)
{
    KeyboardManager* keys = GLManager::state().keyboardManager.get();
    for (size_t i = 0; i < nbEvents; i++) {
        const KeyEvent& e = events[i];
        if (e.at != frame)
            continue;
        if (e.special)
            e.down ? keys->specialKeyDown(e.key) : keys->specialKeyUp(e.key);
        else
            e.down ? keys->keyDown((unsigned char)e.key) : keys->keyUp((unsigned char)e.key);
    }
}

inline void playKeys(const std::vector<KeyEvent>& events, int frame)
{
    playKeys(events.data(), events.size(), frame);
}
