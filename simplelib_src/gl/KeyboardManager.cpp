/*
 * Collects freeglut keyboard input for polling: a held flag per code in keyStates and a list of
 * typed keys in arrival order. Ordinary keys are indexed by their character; special keys go
 * through specialKeyTable, and keys not listed there are dropped. registerCallbacks installs four
 * static callbacks, and each event is forwarded both to GLManager::state().keyboardManager and to
 * NamedKeys::window(). That keyboardManager pointer is dereferenced on every event, so it must be
 * set before events are pumped.
 */
#include "gl/KeyboardManager.h"

#include <cstring>

#include <GL/freeglut.h>

#include "gl/GLManager.h"
#include "gl/NamedKeys.h"

// freeglut special keys and the engine's codes for them; others are ignored.
static const struct {
    int glutKey;
    int code;
} specialKeyTable[] = {
    {GLUT_KEY_F1, KEY_F1},          {GLUT_KEY_F2, KEY_F1 + 1},
    {GLUT_KEY_F3, KEY_F1 + 2},      {GLUT_KEY_F4, KEY_F1 + 3},
    {GLUT_KEY_F5, KEY_F1 + 4},      {GLUT_KEY_F6, KEY_F1 + 5},
    {GLUT_KEY_F7, KEY_F1 + 6},      {GLUT_KEY_F8, KEY_F1 + 7},
    {GLUT_KEY_F9, KEY_F1 + 8},      {GLUT_KEY_F10, KEY_F1 + 9},
    {GLUT_KEY_F11, KEY_F1 + 10},    {GLUT_KEY_F12, KEY_F12},
    {GLUT_KEY_LEFT, KEY_LEFT},      {GLUT_KEY_UP, KEY_UP},
    {GLUT_KEY_RIGHT, KEY_RIGHT},    {GLUT_KEY_DOWN, KEY_DOWN},
    {GLUT_KEY_PAGE_UP, KEY_PAGE_UP}, {GLUT_KEY_PAGE_DOWN, KEY_PAGE_DOWN},
};

// keyStates has no initializer, so every key starts up here.
KeyboardManager::KeyboardManager() { std::memset(keyStates, 0, sizeof(keyStates)); }

int KeyboardManager::translateSpecialKey(int glutKey)
{
    for (const auto& entry : specialKeyTable)
        if (entry.glutKey == glutKey)
            return entry.code;
    // Home, End, Insert and other unlisted keys get -1; callers skip negative codes.
    return -1;
}

void KeyboardManager::keyDown(unsigned char character)
{
    // Auto-repeat calls this again, adding one entry per repeat while the state just stays 1.
    typedKeys.push_back(character);
    keyStates[character] = 1;
}

// A release leaves typedKeys alone.
void KeyboardManager::keyUp(unsigned char character) { keyStates[character] = 0; }

void KeyboardManager::specialKeyDown(int glutKey)
{
    int code = translateSpecialKey(glutKey);
    if (code < 0)
        return;
    typedKeys.push_back(code);
    // code is at most KEY_F12 (267), the last of the 268 slots.
    keyStates[code] = 1;
}

void KeyboardManager::specialKeyUp(int glutKey)
{
    int code = translateSpecialKey(glutKey);
    if (code >= 0)
        keyStates[code] = 0;
}

// The callbacks also record the keys by name (NamedKeys), which keep characters and
// special keys apart.
static bool ctrlHeld()
{
    return (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0;
}
static void onKeyDown(unsigned char character, int, int)
{
    GLManager::state().keyboardManager->keyDown(character);
    // Ctrl matters there because Ctrl+A arrives as character 1.
    NamedKeys::window().characterDown(character, ctrlHeld());
}
static void onKeyUp(unsigned char character, int, int)
{
    GLManager::state().keyboardManager->keyUp(character);
    NamedKeys::window().characterUp(character, ctrlHeld());
}
static void onSpecialDown(int key, int, int)
{
    GLManager::state().keyboardManager->specialKeyDown(key);
    // NamedKeys translates the raw number itself, so Home and End reach it even though
    // translateSpecialKey drops them.
    NamedKeys::window().specialDown(key);
}
static void onSpecialUp(int key, int, int)
{
    GLManager::state().keyboardManager->specialKeyUp(key);
    NamedKeys::window().specialUp(key);
}

void KeyboardManager::registerCallbacks()
{
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
}
