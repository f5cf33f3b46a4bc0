// ScriptApiReference: the texts that describe the script functions to a game maker, written
// from the functions' records (script/ScriptApi): the table of every function in the
// reference (docs/script-api.md), the function stubs of the language-server definitions
// (share/cubewright/cubewright.lua) and the engine's globals of the luacheck configuration
// (share/cubewright/luacheckrc).
//
// Each text is the generated part of its file, between two marker lines that stay in the
// file; the rest of the file is written by hand. The tool scriptapi_docs rewrites the three
// files, and a test fails when a committed file differs from what the records say.
//
// Depends on: script/ScriptApi.
#pragma once

#include <string>

class ScriptApiReference {
public:
    struct Section {
        const char* file;   // relative to the source tree
        const char* begin;  // the line before the generated part
        const char* end;    // the line after it
    };
    enum SectionId { SECTION_REFERENCE, SECTION_DEFINITIONS, SECTION_LUACHECK, SECTION_NB };
    static const Section sections[SECTION_NB];

    // The generated part of one file, each line ended by '\n'.
    static std::string generate(SectionId id);
    // The file's text with its generated part replaced; false when a marker is missing.
    static bool replaceSection(const std::string& text, SectionId id, std::string* result);
};
