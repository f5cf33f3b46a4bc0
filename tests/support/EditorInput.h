// EditorInput: a user's keys and clicks sent straight into an editor, for the editor's GL
// suites: key presses (with other keys held down in the keyboard states meanwhile), typed
// text, left clicks and the way through the Menu button's boxes.
//
// Depends on: the engine's Editor3D, EditorMenu (box geometry) and KeyboardManager.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class Editor3D;

// Presses each key in turn, the held keys down during the presses and released after.
void press(Editor3D& editor, const std::vector<unsigned char>& keys, std::initializer_list<int> held = {},
           int nbScriptObjectTypes = 0);
// Presses the text's characters in turn.
void type(Editor3D& editor, const std::string& text, int nbScriptObjectTypes = 0);
// A left button press and release at (x, y), window pixels from the top-left corner.
void click(Editor3D& editor, int x, int y, int nbScriptObjectTypes = 0);

// The y of the middle of entry i of a menu box whose top is at boxY.
int entryY(int boxY, int i);
// The Menu button, then root row `row`, then entry `entry` of the box it opens at (150, 100).
void chooseFromMenu(Editor3D& editor, int row, int entry, int nbScriptObjectTypes = 0);
