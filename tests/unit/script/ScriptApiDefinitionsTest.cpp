// The script API's three descriptions kept in step: the registration table in the code,
// the reference (docs/script-api.md) and the language server definitions
// (share/cubewright/cubewright.lua), plus the luacheck configuration's list of engine
// globals. A function registered but missing from one of them, one described but not
// registered, or one whose arguments differ fails here, naming it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/ScriptApi.h"
#include "script/ScriptApiReference.h"

namespace {

// The registry's marker for no upper bound, so a description ending in "..." compares equal to a
// record declaring no limit; describe() prints it as "any".
const int anyNumber = ScriptApi::noLimit;

// A function's accepted argument counts, compared as a pair; fromReference stores {-1, -1} for a
// function whose descriptions disagree, so the comparison reports it as misdescribed.
struct Arguments {
    int minArgs = 0;
    int maxArgs = 0;  // anyNumber: no upper bound
    bool operator==(const Arguments& other) const { return minArgs == other.minArgs && maxArgs == other.maxArgs; }
};

using Signatures = std::map<std::string, Arguments>;

// Reads a file under CUBEWRIGHT_SOURCE_DIR whole; a file that cannot be opened gives an empty
// string, which the tests that need the text assert against.
std::string sourceFile(const std::string& name)
{
    std::ifstream in(std::string(CUBEWRIGHT_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Strips only spaces and tabs, so "  [x]\t" becomes "[x]"; an all-blank word becomes empty and is
// skipped by countParameters.
std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The parameters of "a, [b], ..." or "a, b, ...": a bracketed name or one in the
// optional set is optional, "..." any number more.
Arguments countParameters(const std::string& list, const std::set<std::string>& optional = {})
{
    Arguments arguments;
    std::stringstream words(list);
    std::string word;
    // Each comma-separated word is one parameter: "ms, f, ..." gives minArgs 2, then "..."
    // replaces maxArgs 2 with anyNumber, i.e. {2, any}. An empty list "" has only an empty word,
    // so it counts as {0, 0}.
    while (std::getline(words, word, ',')) {
        word = trim(word);
        if (word.empty())
            continue;
        if (word == "...") {
            arguments.maxArgs = anyNumber;
            continue;
        }
        arguments.maxArgs++;
        // Every named parameter raises the maximum, but only a required one raises the minimum:
        // "[file]" or a name in the optional set gives {0, 1}.
        if (word[0] != '[' && optional.count(word) == 0)
            arguments.minArgs++;
    }
    return arguments;
}

// Keyed by name, in the same form as the parsed descriptions, so differences() can compare them
// directly.
Signatures registered()
{
    Signatures signatures;
    for (const ScriptApiEntry& entry : ScriptApi::functions())
        signatures[entry.name] = {entry.minArgs, entry.maxArgs};
    return signatures;
}

// Every `name(arguments)` in the first cell of the reference's table rows.
Signatures fromReference(const std::string& text)
{
    Signatures signatures;
    std::stringstream lines(text);
    std::string line;
    // Captures the name and the text between the parentheses of a backquoted call; a parameter
    // list containing ')' would not match.
    const std::regex call("`(\\w+)\\(([^)]*)\\)`");
    while (std::getline(lines, line)) {
        // Only lines opening with "| " are table rows; backquoted calls in prose elsewhere are
        // ignored.
        if (line.rfind("| ", 0) != 0)
            continue;
        // The text between the row's opening '|' and the next one; a row with no second '|' keeps
        // the rest of the line.
        std::string firstCell = line.substr(1, line.find('|', 1) - 1);
        for (std::sregex_iterator it(firstCell.begin(), firstCell.end(), call), end; it != end; ++it) {
            // A function described twice (in its area and in the table of all functions)
            // must be described alike: two descriptions that differ read as no count.
            Arguments arguments = countParameters((*it)[2]);
            auto seen = signatures.find((*it)[1]);
            // Once marked {-1, -1}, a function stays so: any later description differs from that
            // pair and is overwritten with it again.
            if (seen != signatures.end() && !(seen->second == arguments))
                arguments = {-1, -1};
            signatures[(*it)[1]] = arguments;
        }
    }
    return signatures;
}

// Every "function name(parameters) end" of the definitions, its optional parameters
// being those its "---@param name?" lines mark.
Signatures fromDefinitions(const std::string& text)
{
    Signatures signatures;
    std::stringstream lines(text);
    std::string line;
    // Collects the optional names from "---@param name?" lines until the next function line, then
    // is cleared, so the marks apply only to the function that follows them.
    std::set<std::string> optional;
    const std::regex function("^function (\\w+)\\(([^)]*)\\) end$");
    // The '?' must be followed by a space, as in "---@param file? string".
    const std::regex optionalParam("^---@param (\\w+)\\?[ ].*");
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, optionalParam))
            optional.insert(match[1]);
        else if (std::regex_match(line, match, function)) {
            signatures[match[1]] = countParameters(match[2], optional);
            optional.clear();
        }
    }
    return signatures;
}

// The quoted names of the luacheck configuration's read_globals list.
std::set<std::string> luacheckGlobals(const std::string& text)
{
    std::set<std::string> names;
    // If "read_globals = {" is absent, start is npos and so is end, and an empty set is returned,
    // which then fails the comparison with the registered names.
    size_t start = text.find("read_globals = {");
    size_t end = text.find('}', start);
    if (start == std::string::npos || end == std::string::npos)
        return names;
    // Only double-quoted word names inside the braces are collected; single-quoted names are not
    // counted.
    std::string list = text.substr(start, end - start);
    const std::regex quoted("\"(\\w+)\"");
    for (std::sregex_iterator it(list.begin(), list.end(), quoted), last; it != last; ++it)
        names.insert((*it)[1]);
    return names;
}

// E.g. {0, 1} gives "0 to 1" and {2, anyNumber} gives "2 to any".
std::string describe(const Arguments& arguments)
{
    return std::to_string(arguments.minArgs) + " to " +
           (arguments.maxArgs == anyNumber ? std::string("any") : std::to_string(arguments.maxArgs));
}

// Empty when both name the same functions with the same arguments; else one line a difference.
std::string differences(const Signatures& expected, const Signatures& actual, const std::string& where)
{
    std::string text;
    // The maps iterate in name order, so missing and misdescribed functions come first,
    // alphabetically, followed by the unregistered ones, which is the order the expected strings
    // in the first test rely on.
    for (const auto& function : expected) {
        auto found = actual.find(function.first);
        if (found == actual.end())
            text += function.first + " is missing from " + where + "\n";
        else if (!(found->second == function.second))
            text += function.first + " takes " + describe(function.second) + " arguments, " + where + " says " +
                    describe(found->second) + "\n";
    }
    for (const auto& function : actual)
        if (expected.count(function.first) == 0)
            text += function.first + " is in " + where + " but not registered\n";
    return text;
}

// The names of the definitions that are entry points the script defines.
Signatures withoutEntryPoints(Signatures signatures, std::set<std::string>* entryPoints)
{
    // Names beginning "lua_" are functions the script defines for the engine to call, not
    // registered ones; they are moved into the set so the rest can be compared with the
    // registrations. erase returns the next iterator, which keeps the loop valid.
    for (auto it = signatures.begin(); it != signatures.end();) {
        if (it->first.rfind("lua_", 0) == 0) {
            entryPoints->insert(it->first);
            it = signatures.erase(it);
        } else
            ++it;
    }
    return signatures;
}

}  // namespace

TEST(ScriptApiDefinitions, TheComparisonFindsMissingExtraAndMiscountedFunctions)
{
    // One fixed, exact, optional and open-ended signature exercise every rule of both parsers and
    // of the comparison without the real files.
    const Signatures table = {{"drawText", {3, 3}}, {"saveGame", {0, 1}}, {"load3DModelAnimated", {2, anyNumber}}};
    const struct {
        const char* text;
        bool isReference;
        const char* expected;
    } cases[] = {
        {"| `drawText(text, x, y)` | a |\n| `saveGame([file])` | b |\n| `load3DModelAnimated(ms, f, ...)` | c |\n",
         true, ""},
        {"| `drawText(text, x)`, `saveGame([file])` | a |\n| `load3DModelAnimated(ms, f, ...)` | c |\n", true,
         "drawText takes 3 to 3 arguments, here says 2 to 2\n"},
        {"| `drawText(text, x, y)` | a |\n| `saveGame([file])` | b |\n| `quitGame()` | c |\n", true,
         "load3DModelAnimated is missing from here\nquitGame is in here but not registered\n"},
        // Outside a table's first cell a call is prose, not a description.
        {"`drawText(a, b, c)`\n| x | `saveGame([file])` |\n", true,
         "drawText is missing from here\nload3DModelAnimated is missing from here\nsaveGame is missing from here\n"},
        {"function drawText(text, x, y) end\n---@param file? string\nfunction saveGame(file) end\n"
         "function load3DModelAnimated(ms, f, ...) end\n",
         false, ""},
        {"function drawText(text, x, y) end\nfunction saveGame(file) end\n"
         "function load3DModelAnimated(ms, f, ...) end\n",
         false, "saveGame takes 0 to 1 arguments, here says 1 to 1\n"},
        {"---@param file? string\nfunction saveGame(file) end\nfunction load3DModelAnimated(ms, f) end\n", false,
         "drawText is missing from here\nload3DModelAnimated takes 2 to any arguments, here says 2 to 2\n"},
    };
    for (const auto& c : cases) {
        Signatures parsed = c.isReference ? fromReference(c.text) : fromDefinitions(c.text);
        EXPECT_EQ(differences(table, parsed, "here"), c.expected) << c.text;
    }
}

TEST(ScriptApiDefinitions, TheReferenceDescribesEveryRegisteredFunctionWithItsArguments)
{
    std::string reference = sourceFile("docs/script-api.md");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(differences(registered(), fromReference(reference), "docs/script-api.md"), "");
}

TEST(ScriptApiDefinitions, TheEditorDefinitionsDescribeEveryFunctionAndEntryPoint)
{
    std::string definitions = sourceFile("share/cubewright/cubewright.lua");
    // rfind from position 0 succeeds only when "---@meta" is the very first text.
    ASSERT_EQ(definitions.rfind("---@meta", 0), 0u) << "the definitions must open with ---@meta";
    std::set<std::string> entryPoints;
    Signatures functions = withoutEntryPoints(fromDefinitions(definitions), &entryPoints);
    EXPECT_EQ(differences(registered(), functions, "share/cubewright/cubewright.lua"), "");
    // The exact set: an entry point added to or dropped from the definitions fails here.
    EXPECT_EQ(entryPoints, (std::set<std::string>{"lua_onInitGame", "lua_loop", "lua_onUninitGame", "lua_onGameLoaded", "lua_onReload", "lua_getNbObjects",
                                                  "lua_load_N", "lua_manage_N", "lua_draw_N", "lua_unload_N"}));
    for (const char* handle : {"---@class Model", "---@class Sprite", "---@class Sound", "---@class Music"})
        EXPECT_NE(definitions.find(handle), std::string::npos) << handle;
}

TEST(ScriptApiDefinitions, TheLuacheckConfigurationNamesEveryRegisteredFunction)
{
    std::set<std::string> expected;
    for (const ScriptApiEntry& entry : ScriptApi::functions())
        expected.insert(entry.name);
    // Set equality ignores order and duplicates, but a missing or extra name fails.
    EXPECT_EQ(luacheckGlobals(sourceFile("share/cubewright/luacheckrc")), expected);
}

TEST(ScriptApiDefinitions, TheGeneratedPartsAreWhatTheRecordsSay)
{
    for (int id = 0; id < ScriptApiReference::SECTION_NB; id++) {
        const char* file = ScriptApiReference::sections[id].file;
        std::string text = sourceFile(file);
        std::string expected;
        // replaceSection writes into expected the file text with its marked section regenerated
        // from the records, and returns false when the markers are missing.
        ASSERT_TRUE(ScriptApiReference::replaceSection(text, (ScriptApiReference::SectionId)id, &expected))
            << file << " lacks its marker lines";
        // EXPECT_TRUE rather than EXPECT_EQ keeps the failure message to the file name and the
        // command, instead of printing both whole texts.
        EXPECT_TRUE(text == expected) << file << " is out of date: run build/tools/scriptapidocs " << CUBEWRIGHT_SOURCE_DIR;
    }
}

TEST(ScriptApiDefinitions, EveryRecordSaysWhatItsFunctionDoes)
{
    for (const ScriptApiEntry& entry : ScriptApi::functions()) {
        // The help text must be non-empty, while params and results only need to be present and
        // may be empty strings.
        EXPECT_TRUE(entry.help != nullptr && entry.help[0] != '\0') << entry.name;
        EXPECT_TRUE(entry.params != nullptr && entry.results != nullptr) << entry.name;
    }
}
