// ScriptApiKeys: keys, mouse buttons and the wheel by name for scripts.
//
// "isKeyDown" and "isKeyPressed" read gl/NamedKeys, which keeps characters and special
// keys apart (page up is not '!', an arrow is not a control character); "getKey" keeps
// its codes. A name that is no key is a mistake in the script, reported with the name.
//
// Depends on: gl/NamedKeys, script/ScriptApi, script/ScriptMistake, script/LuaFuncs.
#pragma once

struct lua_State;
struct ScriptApiTable;

class ScriptApiKeys {
public:
    static int isKeyDown(lua_State* lua);
    static int isKeyPressed(lua_State* lua);

    // The area's records ("Keys by name").
    static const ScriptApiTable& table();
};
