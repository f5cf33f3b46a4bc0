/*
 * Feeds input straight into an Editor3D without a window system. press marks the held keys as down
 * in the keyboard manager's states around the keyPressed calls. click sends a left-button press
 * and release. chooseFromMenu chains three clicks: the Menu button, then a root row, then an
 * entry, each placed with entryY.
 */
#include "EditorInput.h"

#include "editor/Editor3D.h"
#include "editor/EditorMenu.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"

void press(Editor3D& editor, const std::vector<unsigned char>& keys, std::initializer_list<int> held,
           int nbScriptObjectTypes)
{
    // Held keys are set to 1 and afterwards to 0, whatever their state was before.
    for (int key : held)
        GLManager::state().keyboardManager->keyStates[key] = 1;
    for (unsigned char key : keys)
        editor.keyPressed(key, nbScriptObjectTypes);
    for (int key : held)
        GLManager::state().keyboardManager->keyStates[key] = 0;
}

void type(Editor3D& editor, const std::string& text, int nbScriptObjectTypes)
{
    press(editor, std::vector<unsigned char>(text.begin(), text.end()), {}, nbScriptObjectTypes);
}

void click(Editor3D& editor, int x, int y, int nbScriptObjectTypes)
{
    editor.mouseEvent({x, y, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED}, nbScriptObjectTypes);
    editor.mouseEvent({x, y, MOUSE_BUTTON_LEFT, MOUSE_EVENT_RELEASED}, nbScriptObjectTypes);
}

int entryY(int boxY, int i)
{
    // The title bar comes first, then i whole entries, and then half an entry to reach the middle
    // of entry i.
    return boxY + EditorMenu::titleHeight + i * EditorMenu::entryHeight + EditorMenu::entryHeight / 2;
}

void chooseFromMenu(Editor3D& editor, int row, int entry, int nbScriptObjectTypes)
{
    // The Menu button is 10 pixels in from the window's top-right corner.
    click(editor, GLManager::state().windowSize.x() - 10, 10, nbScriptObjectTypes);
    click(editor, 120, entryY(50, row), nbScriptObjectTypes);
    click(editor, 175, entryY(100, entry), nbScriptObjectTypes);
}
