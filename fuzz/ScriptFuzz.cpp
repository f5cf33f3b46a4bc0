// Fuzzes the script loader: the bytes are the script file, which is checked (text only,
// a first '#' line skipped) and compiled as the game loads it, without running it.
#include <lua.hpp>

#include "FuzzInput.h"
#include "script/LuaFuncs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile("world.lua", data, size);
    lua_State* lua = luaL_newstate();
    FUZZ_CHECK(lua != nullptr);
    bool compiled = LuaFuncs::loadTextChunk(lua, path);
    // A compiled chunk is a function; a refusal leaves its message.
    FUZZ_CHECK(compiled ? lua_isfunction(lua, -1) : lua_isstring(lua, -1));
    lua_close(lua);
    return 0;
}
