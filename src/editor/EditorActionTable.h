// EditorActionTable: every action of the editor in one table (editor/EditorAction), and what
// is made from it: the action a key runs with what is held, the entries of each menu box in
// table order with their "[key]" suffixes, the root menu's rows, the help picture's lines
// and the README's table of editor keys.
//
// Adding an action touches this table, the editor's handler and its test. The help picture
// is painted from helpLines() when the demo's assets are made; a test holds the README's
// table against keyTableMarkdown().
//
// Depends on: editor/EditorAction (the handlers reach into Editor3D, whose friend it is).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorAction.h"

class EditorActionTable {
public:
    static const std::vector<EditorAction>& all();
    // The root menu's rows, in order: each opens the box of that title.
    static const std::vector<std::string>& rootTitles();

    // The action that the key (lower-cased) runs, given which held keys are down; nullptr
    // when the key does nothing.
    static const EditorAction* forKey(unsigned char key, const std::function<bool(EditorHeld)>& isHeld);
    // The actions listed in the box of that title, in entry order.
    static std::vector<const EditorAction*> inBox(const std::string& title);
    // The entry text: the label, then " [key]" when it has a key.
    static std::string entryText(const EditorAction& action);
    // (key, help) of every action that has a key, in table order, then the mouse's lines.
    static std::vector<std::pair<std::string, std::string>> helpLines();
    // The README's table of editor keys: a header row, then one row per help line.
    static std::string keyTableMarkdown();

private:
    // Shared parts of the handlers.
    static bool deleteAction(Editor3D& editor, EditorActionContext& context, int what);
};
