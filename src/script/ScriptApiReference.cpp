#include "script/ScriptApiReference.h"

#include <sstream>
#include <vector>

#include "script/ScriptApi.h"

const ScriptApiReference::Section ScriptApiReference::sections[SECTION_NB] = {
    {"docs/script-api.md", "<!-- all functions: written from the engine's records (tools/scriptapidocs) -->",
     "<!-- end of all functions -->"},
    {"share/cubewright/cubewright.lua",
     "-- Engine functions: written from the engine's records (tools/scriptapidocs), do not edit below.",
     "-- End of the engine functions."},
    {"share/cubewright/luacheckrc", "-- The engine's functions, registered as globals before the script runs.",
     "-- End of the engine's functions."},
};

namespace {

// One parameter or result of a record: "name type description".
struct Item {
    std::string name;
    std::string type;
    std::string description;
    bool optional = false;
};

std::vector<Item> parseItems(const char* list)
{
    std::vector<Item> items;
    std::string text = list != nullptr ? list : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find("; ", start);
        std::string part = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        start = stop == std::string::npos ? text.size() : stop + 2;
        std::istringstream words(part);
        Item item;
        words >> item.name >> item.type;
        std::getline(words >> std::ws, item.description);
        if (!item.name.empty() && item.name.back() == '?') {
            item.name.pop_back();
            item.optional = true;
        }
        if (!item.name.empty())
            items.push_back(item);
    }
    return items;
}

// "a, b, [c], ..." for the reference; "a, b, c, ..." for Lua.
std::string parameterList(const std::vector<Item>& params, bool bracketOptional)
{
    std::string list;
    for (const Item& param : params) {
        if (!list.empty())
            list += ", ";
        bool bracket = bracketOptional && param.optional;
        list += bracket ? "[" + param.name + "]" : param.name;
    }
    return list;
}

std::string withDescription(const std::string& head, const std::string& description)
{
    return description.empty() ? head : head + " " + description;
}

std::string referenceTable()
{
    std::string text = "| function | results | what it does |\n|---|---|---|\n";
    for (const ScriptApiTable& table : ScriptApi::tables()) {
        text += std::string("| **") + table.area + "** | | |\n";
        for (int i = 0; i < table.nbEntries; i++) {
            const ScriptApiEntry& entry = table.entries[i];
            std::string results;
            for (const Item& result : parseItems(entry.results))
                results += (results.empty() ? "" : ", ") + result.name;
            text += std::string("| `") + entry.name + "(" + parameterList(parseItems(entry.params), true) + ")` | " +
                    (results.empty() ? "—" : results) + " | " + entry.help + " |\n";
        }
    }
    return text;
}

std::string definitions()
{
    std::string text;
    for (const ScriptApiTable& table : ScriptApi::tables()) {
        text += std::string("\n-- ") + table.area + "\n";
        for (int i = 0; i < table.nbEntries; i++) {
            const ScriptApiEntry& entry = table.entries[i];
            std::vector<Item> params = parseItems(entry.params);
            text += std::string("\n---") + entry.help + "\n";
            for (const Item& param : params)
                text += withDescription("---@param " + param.name + (param.optional ? "? " : " ") + param.type,
                                        param.description) +
                        "\n";
            for (const Item& result : parseItems(entry.results))
                text += withDescription("---@return " + result.type + " " + result.name, result.description) + "\n";
            text += std::string("function ") + entry.name + "(" + parameterList(params, false) + ") end\n";
        }
    }
    return text + "\n";
}

std::string luacheckGlobals()
{
    std::string text = "read_globals = {\n";
    std::string line = "   ";
    for (const ScriptApiEntry& entry : ScriptApi::functions()) {
        std::string word = std::string(" \"") + entry.name + "\",";
        if (line.size() + word.size() > 92) {
            text += line + "\n";
            line = "   ";
        }
        line += word;
    }
    return text + line + "\n}\n";
}

}  // namespace

std::string ScriptApiReference::generate(SectionId id)
{
    switch (id) {
    case SECTION_REFERENCE:
        return referenceTable();
    case SECTION_DEFINITIONS:
        return definitions();
    case SECTION_LUACHECK:
        return luacheckGlobals();
    default:
        return "";
    }
}

bool ScriptApiReference::replaceSection(const std::string& text, SectionId id, std::string* result)
{
    const Section& section = sections[id];
    std::string begin = std::string(section.begin) + "\n";
    std::string end = std::string(section.end) + "\n";
    size_t first = text.find(begin);
    if (first == std::string::npos)
        return false;
    size_t contentStart = first + begin.size();
    size_t last = text.find(end, contentStart);
    if (last == std::string::npos)
        return false;
    *result = text.substr(0, contentStart) + generate(id) + text.substr(last);
    return true;
}
