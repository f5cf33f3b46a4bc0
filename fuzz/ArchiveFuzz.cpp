// Fuzzes the file layer with game archives: the bytes are checked as a game archive;
// one that passes is mounted and every entry is read, listed and tested through the
// layer, the way a game's start reads its files. An archive the layer accepted must
// never let a read or a write path leave the game or its data folder.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/GameFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes((const char*)data, size);
    if (!GameFiles::checkArchive(bytes).empty())
        return 0;
    std::string path = FuzzInput::writeFile("game.cwg", bytes);
    std::string dataHome = FuzzInput::path("data");
    GameFiles& files = GameFiles::state();
    if (!files.mount(path, "world.xml", dataHome).empty()) {
        files.reset();
        return 0;
    }
    if (files.gameId().empty() || files.gameId().find('/') != std::string::npos || files.gameId()[0] == '.')
        FuzzInput::invariantBroken("the game id could leave the data folder");
    for (const std::string& name : GameFiles::archiveNames(path)) {
        if (!GameFiles::isSafeName(name.empty() || name.back() != '/' ? name : name.substr(0, name.size() - 1)))
            FuzzInput::invariantBroken("an accepted archive holds an entry that leaves the game");
        std::string content;
        files.readFile(name, content);
        files.exists(name);
        FILE* stream = files.openRead(name);
        if (stream != nullptr)
            std::fclose(stream);
    }
    files.listFiles(".");
    std::string written = files.writePath("../escaped");
    if (!written.empty())
        FuzzInput::invariantBroken("a write path left the data folder");
    files.reset();
    return 0;
}
