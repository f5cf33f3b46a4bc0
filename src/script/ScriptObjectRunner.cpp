#include "script/ScriptObjectRunner.h"

#include <GL/gl.h>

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

namespace {

// The "%s_%d" names, made once for each base name and type: formatting one for every call
// took a fifth of the host's time with a thousand objects. Deques: a name stays where it is
// while a nested call adds others.
struct TypeFunctionNames {
    std::string baseName;
    std::deque<std::string> byType;
};
std::deque<TypeFunctionNames> typeFunctionNames;

const char* typeFunctionName(int32_t type, const char* baseName)
{
    TypeFunctionNames* names = nullptr;
    for (TypeFunctionNames& entry : typeFunctionNames)
        if (entry.baseName == baseName)
            names = &entry;
    if (names == nullptr) {
        typeFunctionNames.push_back(TypeFunctionNames{baseName, {}});
        names = &typeFunctionNames.back();
    }
    while ((int32_t)names->byType.size() <= type)
        names->byType.push_back(std::string(baseName) + "_" + std::to_string(names->byType.size()));
    return names->byType[(size_t)type].c_str();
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
    ScriptObjectRunner::callTypeFunction(type, "lua_load");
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

void ScriptObjectRunner::callTypeFunction(int32_t type, const char* baseName)
{
    const char* functionName = typeFunctionName(type, baseName);
    ASSERT_NAMED(LuaFuncs::state().luaStateCell != nullptr, "LuaFuncs::luaStateCell != NULL",
                 "CustomObject::callTypeFunction : no script runs");
    int64_t start = Clock::microseconds();
    LuaFuncs::callScriptFunction(LuaFuncs::state().luaStateCell->lua, functionName);
    FrameStats::current().scriptMicros += Clock::microseconds() - start;
}

void ScriptObjectRunner::manage(CustomObject& object)
{
    ensureType(object.type);
    ScriptHostState& host = LuaFuncs::state();
    host.currentObject = &object;
    host.distanceToPlayer = distanceBetween(object.position, host.playerPosition);
    loadTypeOnce(object.type);
    typeUsage()[object.type] = CUSTOM_OBJECT_RUN;
    callTypeFunction(object.type, "lua_manage");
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
    callTypeFunction(object.type, "lua_draw");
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
            callTypeFunction((int32_t)type, "lua_unload");
            customObjectIsUsed[type] = CUSTOM_OBJECT_NOT_LOADED;
        }
}
