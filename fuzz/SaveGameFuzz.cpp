// Fuzzes the reading of a save game: the player's 24-byte record (read whole, as the
// player reads it), then the script's global variables, then what follows them as the
// world part (world/SavedWorld, for a world with no cube type). The variables read must
// save and read back to the same table; the world part is accepted or refused with a
// reason, never read past its end.
#include <algorithm>
#include <cstdio>

#include "FuzzInput.h"
#include "player/Player.h"
#include "script/LuaFuncs.h"
#include "script/LuaManager.h"
#include "world/SavedWorld.h"

namespace {

std::map<std::string, int32_t> readVariables(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    char record[Player::stateRecordSize];
    size_t got = std::fread(record, 1, sizeof record, file);
    (void)got;
    LuaManager::readGlobalVars(file);
    std::fclose(file);
    return LuaFuncs::state().globalVars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile("fuzz.savegame", data, size);
    FuzzInput::rejectingReports([&] {
        std::map<std::string, int32_t> first = readVariables(path);
        for (const auto& variable : first)
            FUZZ_CHECK(variable.first.find('\0') == std::string::npos);

        std::string all((const char*)data, size);
        std::map<std::string, int32_t> variables;
        size_t end = LuaManager::parseGlobalVars(all, std::min(size, (size_t)Player::stateRecordSize), variables);
        FUZZ_CHECK(variables == first);
        if (end < size) {
            SavedWorld saved;
            std::string why;
            if (saved.read(all.substr(end), SavedWorld::Owner{"world.dat", {}, 80.f, 10.f}, &why) !=
                SavedWorld::SAVED_WORLD_OK)
                FUZZ_CHECK(!why.empty());
        }

        std::string bytes(Player::stateRecordSize, '\0');
        LuaManager::writeGlobalVars(bytes);
        FuzzInput::writeFile("again.savegame", bytes);
        FUZZ_CHECK(readVariables(FuzzInput::path("again.savegame")) == first);
    });
    LuaFuncs::state().reset();
    return 0;
}
