// The editor's action table: which action a key runs with what is held, the menu entries it
// makes, and the README's key table, which must say what the table says.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorActionTable.h"
#include "gl/KeyboardManager.h"

namespace {

// held lists the keys down when the key is pressed. A null expectedKeyLabel means forKey must find
// nothing, and expectedLabel is then ignored.
struct KeyCase {
    unsigned char key;
    std::vector<EditorHeld> held;
    const char* expectedKeyLabel;  // nullptr: the key does nothing
    const char* expectedLabel;
};

const char* keyLabelOf(const EditorAction* action)
{
    return action == nullptr ? nullptr : action->keyLabel;
}

}  // namespace

TEST(EditorActionTable, KeyRunsTheActionOfWhatIsHeld)
{
    // Codes 127, 26 and 25 are the ASCII codes for Delete, Ctrl+Z and Ctrl+Y. Page Up with F2 held
    // still gives the plain arrow action.
    const std::vector<KeyCase> cases = {
        {'g', {}, "g", "One region (32x32 cubes)"},
        {'g', {HELD_DIGIT_3}, "3+g", "One region hillside 3"},
        // F2 wins over a digit, as it always did.
        {'g', {HELD_DIGIT_1, HELD_F2}, "F2+g", "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters)"},
        {KEY_PAGE_UP, {}, "Arrows, PgUp, PgDown", ""},
        {KEY_PAGE_UP, {HELD_F2}, "Arrows, PgUp, PgDown", ""},
        {KEY_PAGE_UP, {HELD_F3}, "F3+PgUp", "Next cube type"},
        {KEY_PAGE_DOWN, {HELD_F3}, "F3+PgDown", "Previous cube type"},
        // t wins over F3.
        {KEY_PAGE_UP, {HELD_F3, HELD_T}, "t+PgUp", "Next script object type"},
        {'r', {}, "r", "Replace the type at the cursor"},
        {'r', {HELD_F3}, "F3+r", "Remove last cube type"},
        {'m', {}, "m", "Mirror the clipboard"},
        {'m', {HELD_F3}, "F3+m", "Modify current cube type"},
        {127, {}, "Del", "Delete cube or object below cursor"},
        {127, {HELD_F2}, "F2+Del", "Clear all cubes and objects in all regions"},
        {'d', {HELD_F3}, "d", "Delete the nearest cube or object in region"},
        {26, {}, "Ctrl+z", "Undo"},
        {25, {}, "Ctrl+y", "Redo"},
        {'b', {}, "b", "Selection corner"},
        {',', {}, ",", "Turn the clipboard left"},
        {'.', {}, ".", "Turn the clipboard right"},
        {'z', {}, nullptr, nullptr},
        {'q', {}, nullptr, nullptr},
        {0, {}, nullptr, nullptr},
    };
    for (const KeyCase& c : cases) {
        // Tells forKey whether a given held key is among this case's keys.
        auto held = [&](EditorHeld h) {
            for (EditorHeld down : c.held)
                if (down == h)
                    return true;
            return false;
        };
        const EditorAction* action = EditorActionTable::forKey(c.key, held);
        SCOPED_TRACE("key " + std::to_string(c.key) + " with " + std::to_string(c.held.size()) + " held");
        if (c.expectedKeyLabel == nullptr) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_STREQ(keyLabelOf(action), c.expectedKeyLabel);
        // label is compared even when empty, as for the arrow action.
        EXPECT_STREQ(action->label, c.expectedLabel);
    }
}

// An action's keys string lists every key code it answers to. Each key and held-key pair may
// belong to one action only, and a duplicate makes set insertion return false.
TEST(EditorActionTable, NoTwoActionsShareAKeyAndHeldKey)
{
    std::set<std::pair<char, int>> seen;
    for (const EditorAction& action : EditorActionTable::all())
        for (const char* k = action.keys; *k != '\0'; k++)
            EXPECT_TRUE(seen.insert({*k, (int)action.held}).second)
                << "key " << (int)(unsigned char)*k << " is bound twice (" << action.keyLabel << ")";
}

// inBox returns a box's actions in entry order. entryText appends the key label in brackets, while
// an action without a key, such as deletion[3], gets no brackets.
TEST(EditorActionTable, EntriesCarryTheirKeysInBrackets)
{
    std::vector<const EditorAction*> deletion = EditorActionTable::inBox("Delete cubes and objects");
    ASSERT_EQ(deletion.size(), 6u);
    EXPECT_EQ(EditorActionTable::entryText(*deletion[0]), "Delete cube or object below cursor [Del]");
    EXPECT_EQ(EditorActionTable::entryText(*deletion[3]), "Clear all cubes and objects in 8x8x8 regions around cursor");
    EXPECT_EQ(EditorActionTable::entryText(*deletion[5]), "Clear all cubes and objects in all regions [F2+Del]");

    std::vector<const EditorAction*> hills = EditorActionTable::inBox("Generate one region");
    ASSERT_EQ(hills.size(), 5u);
    EXPECT_EQ(EditorActionTable::entryText(*hills[1]), "One region hillside 1 [1+g]");

    std::vector<const EditorAction*> saving = EditorActionTable::inBox("Save and load");
    ASSERT_EQ(saving.size(), 4u);
    EXPECT_EQ(EditorActionTable::entryText(*saving[0]), "Save world into world.dat [s]");
    EXPECT_EQ(EditorActionTable::entryText(*saving[2]), "Undo [Ctrl+z]");
}

TEST(EditorActionTable, EveryRootRowButHelpOpensABoxWithEntries)
{
    // Help has no box of entries, so the loop below starts at 1.
    const std::vector<std::string>& roots = EditorActionTable::rootTitles();
    ASSERT_EQ(roots.size(), 10u);
    EXPECT_EQ(roots.front(), "Help");
    EXPECT_EQ(roots[8], "Selection");
    EXPECT_EQ(roots[9], "Clipboard");
    // Every box fits in a window 600 pixels high: the root opens at y = 50 and its boxes at
    // y = 100, with a title bar of 30 and entries of 50 pixels.
    EXPECT_LE(50 + 30 + 50 * (int)roots.size(), 600);
    for (size_t i = 1; i < roots.size(); i++) {
        size_t nbEntries = EditorActionTable::inBox(roots[i]).size();
        EXPECT_GT(nbEntries, 0u) << roots[i];
        // Boxes open 50 pixels lower than the root, so nine entries fit (580) and a tenth would
        // not (630).
        EXPECT_LE(100 + 30 + 50 * (int)nbEntries, 600) << roots[i];
    }
}

TEST(EditorActionTable, ReadmeKeyTableSaysWhatTheTableSays)
{
    // CUBEWRIGHT_SOURCE_DIR must be defined by the build so the test can read the source tree.
    std::ifstream in(std::string(CUBEWRIGHT_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- editor keys: made from the editor's action table -->\n";
    const std::string end = "<!-- end of editor keys -->";
    size_t from = readme.find(begin);
    size_t to = readme.find(end);
    ASSERT_NE(from, std::string::npos) << "README.md lacks the line: " << begin;
    ASSERT_NE(to, std::string::npos) << "README.md lacks the line: " << end;
    // Takes everything after the begin line's newline up to the end marker. It must match
    // keyTableMarkdown exactly, whitespace included, and the failure message prints the text to
    // paste in.
    std::string table = readme.substr(from + begin.size(), to - from - begin.size());
    EXPECT_EQ(table, EditorActionTable::keyTableMarkdown())
        << "The README's editor key table differs from the editor's actions; put this between the two lines:\n"
        << EditorActionTable::keyTableMarkdown();
}
