// scriptapidocs: writes the generated parts of the script reference, the language-server
// definitions and the luacheck configuration from the script functions' records.
//
//   scriptapidocs SOURCE_DIR          rewrites the three files in the source tree
//   scriptapidocs --check SOURCE_DIR  only tells which of them are out of date (exit 1)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "script/ScriptApiReference.h"

int main(int argc, char** argv)
{
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: scriptapidocs [--check] SOURCE_DIR\n");
        return 2;
    }
    std::string root = argv[argc - 1];
    int status = 0;
    for (int id = 0; id < ScriptApiReference::SECTION_NB; id++) {
        std::string path = root + "/" + ScriptApiReference::sections[id].file;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string updated;
        if (!in || !ScriptApiReference::replaceSection(text.str(), (ScriptApiReference::SectionId)id, &updated)) {
            std::fprintf(stderr, "%s: cannot read it, or its marker lines are missing\n", path.c_str());
            status = 1;
            continue;
        }
        if (updated == text.str())
            continue;
        if (check) {
            std::printf("%s is out of date\n", path.c_str());
            status = 1;
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << updated;
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write it\n", path.c_str());
            status = 1;
        } else {
            std::printf("%s written\n", path.c_str());
        }
    }
    return status;
}
