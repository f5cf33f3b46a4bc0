#include "script/ScriptObjectRunner.h"

#include <GL/gl.h>

#include <lua.hpp>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "core/FatalError.h"
#include "draw/BoxGeometry.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"
#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"
#include "script/ScriptLimits.h"
#include "script/ScriptTraceback.h"

namespace {

const char* const baseNames[ScriptObjectRunner::nbTypeFunctions] = {"lua_load", "lua_manage", "lua_draw",
                                                                     "lua_unload"};

// The "%s_%d" names, made once for each type: formatting one for every call took a fifth of
// the host's time with a thousand objects. Deques: a name stays where it is while a nested
// call adds others.
std::deque<std::string> typeFunctionNames[ScriptObjectRunner::nbTypeFunctions];

const char* typeFunctionName(int32_t type, ScriptObjectRunner::TypeFunction function)
{
    std::deque<std::string>& names = typeFunctionNames[function];
    while ((int32_t)names.size() <= type)
        names.push_back(std::string(baseNames[function]) + "_" + std::to_string(names.size()));
    return names[(size_t)type].c_str();
}

// The same names as Lua strings, kept in the script state's registry (luaL_ref): a call
// finds its function among the globals without making the name's string again. Looked up
// at every call, so a script that defines a type function anew is heard at once. The
// calls' message handler is kept there the same way.
struct NameKeys {
    lua_State* lua = nullptr;
    int handlerRef = LUA_NOREF;
    std::vector<int> refs[ScriptObjectRunner::nbTypeFunctions];
};
NameKeys nameKeys;

// Runs when the state the keys belong to is closed: another state may come at its address.
int forgetNameKeys(lua_State* lua)
{
    if (nameKeys.lua == lua)
        nameKeys = NameKeys();
    return 0;
}

// Pushes the message handler, then the type function (nil when the script defines none).
void pushHandlerAndFunction(lua_State* lua, int32_t type, ScriptObjectRunner::TypeFunction function)
{
    if (nameKeys.lua != lua) {
        nameKeys = NameKeys();
        nameKeys.lua = lua;
        // The guard: a userdata of the registry whose collection forgets the keys.
        lua_newuserdata(lua, 1);
        lua_createtable(lua, 0, 1);
        lua_pushcfunction(lua, forgetNameKeys);
        lua_setfield(lua, -2, "__gc");
        lua_setmetatable(lua, -2);
        luaL_ref(lua, LUA_REGISTRYINDEX);
        ScriptTraceback::pushMessageHandler(lua);
        nameKeys.handlerRef = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, nameKeys.handlerRef);
    std::vector<int>& refs = nameKeys.refs[function];
    if ((size_t)type >= refs.size())
        refs.resize((size_t)type + 1, LUA_NOREF);
    if (refs[(size_t)type] == LUA_NOREF) {
        lua_pushstring(lua, typeFunctionName(type, function));
        refs[(size_t)type] = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, refs[(size_t)type]);
    lua_gettable(lua, LUA_GLOBALSINDEX);
}

// The script's current object (LuaFuncs::state().currentObject) points at the record being
// run while its manage function runs. Afterwards it points at this copy of the record as
// its manage function left it: the region lists move their records around (growth,
// objects moved between regions), so a pointer into them would not stay valid until the
// next object runs.
CustomObject lastManaged;

float distanceBetween(const Float3& a, const Float3& b)
{
    float dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The object types' usage table, one CustomObjectTypeState per type number.
std::vector<int32_t>& typeUsage()
{
    return LuaFuncs::state().customObjectIsUsed;
}

// Runs "lua_load_N" when the type is not loaded yet (the table already holds the type).
void loadTypeOnce(int32_t type)
{
    if (typeUsage()[type] != CUSTOM_OBJECT_NOT_LOADED)
        return;
    ScriptObjectRunner::callTypeFunction(type, ScriptObjectRunner::LOAD_FUNCTION);
    typeUsage()[type] = CUSTOM_OBJECT_LOADED;
}

}  // namespace

ScriptObjectRunner& ScriptObjectRunner::instance()
{
    static ScriptObjectRunner runner;
    return runner;
}

void ScriptObjectRunner::ensureType(int32_t type)
{
    std::vector<int32_t>& customObjectIsUsed = typeUsage();
    ASSERT(type >= 0 && type <= CustomObject::maxType, "CustomObject::ensureType : the object type is out of range");
    int32_t id = type;
    if ((size_t)id < customObjectIsUsed.size())
        return;
    customObjectIsUsed.resize((size_t)id + 1, CUSTOM_OBJECT_NOT_LOADED);
    ASSERT(customObjectIsUsed[id] == 0, nullptr);
}

void ScriptObjectRunner::callTypeFunction(int32_t type, TypeFunction function)
{
    ASSERT_NAMED(LuaFuncs::state().luaStateCell != nullptr, "LuaFuncs::luaStateCell != NULL",
                 "CustomObject::callTypeFunction : no script runs");
    lua_State* lua = LuaFuncs::state().luaStateCell->lua;
    const char* functionName = typeFunctionName(type, function);
    // As LuaFuncs::callScriptFunction, with the message handler pushed before the function
    // instead of moved below it, both found by registry reference.
    int top = lua_gettop(lua);
    ScriptCall call(functionName, false);
    pushHandlerAndFunction(lua, type, function);
    if (ScriptTraceback::callWithHandler(lua, top + 1, 0, 1, functionName) != 0)
        LuaFuncs::reportScriptError(lua, functionName, false);
    ScriptLimits::checkMemory(lua);
    lua_settop(lua, top);
}

void ScriptObjectRunner::manage(CustomObject& object)
{
    ensureType(object.type);
    ScriptHostState& host = LuaFuncs::state();
    host.currentObject = &object;
    host.distanceToPlayer = distanceBetween(object.position, host.playerPosition);
    loadTypeOnce(object.type);
    typeUsage()[object.type] = CUSTOM_OBJECT_RUN;
    callTypeFunction(object.type, MANAGE_FUNCTION);
    lastManaged = object;
    host.currentObject = &lastManaged;
}

namespace {

// While a draw function runs, the object it draws is the current object (a copy: drawing
// never changes an object); the current object and its distance come back afterwards.
class DrawnObjectScope {
public:
    explicit DrawnObjectScope(const CustomObject& object) : drawn(object)
    {
        ScriptHostState& host = LuaFuncs::state();
        previousObject = host.currentObject;
        previousDistance = host.distanceToPlayer;
        host.currentObject = &drawn;
        host.distanceToPlayer = distanceBetween(drawn.position, host.playerPosition);
    }
    ~DrawnObjectScope()
    {
        LuaFuncs::state().currentObject = previousObject;
        LuaFuncs::state().distanceToPlayer = previousDistance;
    }
    DrawnObjectScope(const DrawnObjectScope&) = delete;
    DrawnObjectScope& operator=(const DrawnObjectScope&) = delete;

private:
    CustomObject drawn;
    CustomObject* previousObject;
    float previousDistance;
};

}  // namespace

void ScriptObjectRunner::draw(const CustomObject& object)
{
    ensureType(object.type);
    DrawnObjectScope current(object);
    RenderStateScope state;
    state.pushModelView().loadView(*GLManager::state().scene3D.get());
    glTranslatef(object.position.x(), object.position.y(), object.position.z());
    if (LuaFuncs::state().showEditorMarker)
        drawBox(nullptr,
                Float3(CustomObject::editorMarkerSize, CustomObject::editorMarkerSize, CustomObject::editorMarkerSize),
                Float3(1.f, 1.f, 1.f), false);
    loadTypeOnce(object.type);
    callTypeFunction(object.type, DRAW_FUNCTION);
}

void ScriptObjectRunner::startFrame(const Float3& playerPosition)
{
    LuaFuncs::state().playerPosition = playerPosition;
    for (int32_t& state : typeUsage())
        if (state == CUSTOM_OBJECT_RUN)
            state = CUSTOM_OBJECT_LOADED;
}

void ScriptObjectRunner::showMarkers(bool show)
{
    LuaFuncs::state().showEditorMarker = show;
}

void ScriptObjectRunner::unloadAll()
{
    startFrame(LuaFuncs::state().playerPosition);
    endFrame();
}

void ScriptObjectRunner::endFrame()
{
    // Without a script no type can be loaded: entries left by a script that is gone (its
    // state freed without its stop) are simply forgotten.
    std::vector<int32_t>& customObjectIsUsed = typeUsage();
    if (LuaFuncs::state().luaStateCell == nullptr) {
        for (int32_t& state : customObjectIsUsed)
            state = CUSTOM_OBJECT_NOT_LOADED;
        return;
    }
    for (size_t type = 0; type < customObjectIsUsed.size(); type++)
        if (customObjectIsUsed[type] == CUSTOM_OBJECT_LOADED) {
            int64_t start = Clock::microseconds();
            callTypeFunction((int32_t)type, UNLOAD_FUNCTION);
            FrameStats::current().scriptMicros += Clock::microseconds() - start;
            customObjectIsUsed[type] = CUSTOM_OBJECT_NOT_LOADED;
        }
}
