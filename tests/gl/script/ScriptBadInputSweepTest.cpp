// Every registered script function, old and new, called with each hostile value (nil, a
// string, a table, a function, 1e300, NaN, -1e9, 2^31) in each argument position, the other
// arguments ordinary (0, 'a', a loaded handle), in a real window with a small world and a
// font: each call returns, or ends the game with a report. Never a crash, a sanitizer's
// finding or a hang. The functions come from ScriptApi::functions(), so a new function is
// swept as soon as it is registered.
//
// A report ends the process, so each call runs in a child of its own (fork). The cases
// run in a fresh process of this binary (the sweep's "cases" test), whose GL driver draws
// on the calling thread (LP_NUM_THREADS=0): a forked child has no driver threads. A child
// ends through _exit, so nothing of the shared window connection is torn down. A call
// that waits for an answer from the X server on that shared connection (draw3DWorld: the
// driver asks for the window's size) cannot run in a child once other children have sent
// requests on it; such a function takes no arguments, so its one call, which returns,
// runs first, in the sweep's own process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <lua.hpp>

#include "AudioFixture.h"
#include "GameWithWorld.h"
#include "TempDir.h"
#include "UniformFontPicture.h"
#include "image/Font.h"
#include "platform/Clock.h"
#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"
#include "script/ScriptApi.h"
#include "script/ScriptLimits.h"
#include "script/ScriptTraceback.h"

extern char** environ;

namespace {

const char* const casesVariable = "CUBEWRIGHT_BAD_INPUT_CASES";

// Functions whose call runs in the sweep's own process (above).
const char* const inProcessFunctions[] = {"draw3DWorld"};

bool runsInProcess(const std::string& function)
{
    for (const char* name : inProcessFunctions)
        if (function == name)
            return true;
    return false;
}

const char* const hostileValues[] = {"nil", "'x'", "{}", "function() end", "1e300", "0/0", "-1e9", "2^31"};

// The types of a record's parameters, in order ("..." repeats the type before it).
std::vector<std::string> parameterTypes(const ScriptApiEntry& entry)
{
    std::vector<std::string> types;
    std::stringstream params(entry.params);
    std::string param;
    while (std::getline(params, param, ';')) {
        std::stringstream words(param);
        std::string name, type;
        words >> name >> type;
        if (!type.empty())
            types.push_back(type);
    }
    return types;
}

// An ordinary value of that type: a number, a key name, a loaded handle.
std::string ordinaryValue(const std::string& type)
{
    if (type == "integer" || type == "number" || type == "any")
        return "0";
    if (type == "string")
        return "'a'";
    if (type == "Sprite")
        return "sprite";
    if (type == "Model")
        return "model";
    if (type == "Sound")
        return "sound";
    return "nil";
}

struct SweepCase {
    std::string function;
    std::string call;
};

std::vector<SweepCase> sweepCases()
{
    std::vector<SweepCase> cases;
    for (const ScriptApiEntry& entry : ScriptApi::functions()) {
        std::vector<std::string> types = parameterTypes(entry);
        int positions = entry.maxArgs == ScriptApi::noLimit ? entry.minArgs + 1 : entry.maxArgs;
        std::vector<std::string> arguments;
        for (int i = 0; i < positions; i++)
            arguments.push_back(ordinaryValue(types.empty() ? "" : types[std::min<size_t>(i, types.size() - 1)]));
        if (positions == 0)
            cases.push_back({entry.name, std::string(entry.name) + "()"});
        for (int position = 0; position < positions; position++)
            for (const char* value : hostileValues) {
                std::string call = std::string(entry.name) + "(";
                for (int i = 0; i < positions; i++)
                    call += (i == 0 ? "" : ", ") + (i == position ? std::string(value) : arguments[i]);
                cases.push_back({entry.name, call + ")"});
            }
    }
    return cases;
}

// How a child ended; "" when cleanly: a return, a report (exit code 1) or a Lua error the
// function raised (exit code 3, the game's report of a script error).
std::string judge(int status, const std::string& err)
{
    for (const char* finding : {"runtime error", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
        if (err.find(finding) != std::string::npos)
            return err;
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + "\n" + err;
    if (!WIFEXITED(status))
        return "did not exit\n" + err;
    if (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)
        return "";
    if (WEXITSTATUS(status) == 1 && err.rfind("ERROR : ", 0) == 0)
        return "";
    return "exit code " + std::to_string(WEXITSTATUS(status)) + "\n" + err;
}

// OpenAL mixes on a thread of its own: a child forked while that thread held one of the
// library's locks would wait for it for ever (seen as a rare hang of a sound call). The
// device is paused, which stops that thread, before the first child is forked: the calls
// still go through the library, nothing is mixed.
void pauseAudioMixing()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return;
    auto pause = (LPALCDEVICEPAUSESOFT)alcGetProcAddress(device, "alcDevicePauseSOFT");
    if (pause != nullptr)
        pause(device);
}

// The world, the font and one loaded handle of each kind, as a game has them in its loop.
class ScriptBadInputSweep : public GameWithWorld {
protected:
    void SetUp() override
    {
        if (std::getenv(casesVariable) == nullptr)
            GTEST_SKIP() << "runs in the process the sweep starts";
        GameWithWorld::SetUp();
        fontPath = writeUniformFontPicture(fontDir);
        font = new Font(fontPath);
        LuaFuncs::state().font = font;
        LuaFuncs::state().soundManager = soundManager;
        folder.write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        folder.write("beep.wav", makeSquareWav(22050, 2205, 8000));
        lua("sprite = load2DSprite('" + fontPath + "')\n"
            "model = load3DModel('tri.obj')\n"
            "sound = loadSound('beep.wav')\n");
        pauseAudioMixing();
    }
    void TearDown() override
    {
        if (font == nullptr)
            return;
        lua("unload2DSprite(sprite)\nunload3DModel(model)\n");
        GameWithWorld::TearDown();
        delete font;
    }

    // Runs the call in a child; "" when it ended cleanly, else what happened.
    std::string runInChild(const std::string& call)
    {
        std::string errPath = folder.file("child.err");
        pid_t child = fork();
        if (child == 0) {
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            int out = open("/dev/null", O_WRONLY);
            dup2(out, 1);
            // A report ends the process with exit(1): skip what the parent's libraries
            // registered to run at exit (the GL driver joins threads this child lacks).
            std::atexit([] { _exit(1); });
            lua_State* state = manager.luaStateCell->lua;
            ScriptCall scriptCall("lua_loop", false);
            int status = luaL_loadstring(state, call.c_str());
            if (status == 0)
                status = ScriptTraceback::call(state, 0, 0, "lua_loop");
            _exit(status == 0 ? 0 : 3);
        }
        int status = 0;
        int64_t start = Clock::microseconds();
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::microseconds() - start > 60 * 1000000LL) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return "hung (killed after 60 s)";
            }
            Clock::sleepMs(1);
        }
        std::ifstream in(errPath);
        std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return judge(status, err);
    }

    TempDir fontDir;
    std::string fontPath;
    Font* font = nullptr;
};

}  // namespace

TEST_F(ScriptBadInputSweep, Cases)
{
    std::vector<SweepCase> cases = sweepCases();
    for (const SweepCase& c : cases)
        if (runsInProcess(c.function))
            lua(c.call);
    int nbFunctions = 0;
    std::string last;
    for (const SweepCase& c : cases) {
        nbFunctions += c.function != last;
        last = c.function;
        if (!runsInProcess(c.function)) {
            EXPECT_EQ(runInChild(c.call), "") << c.call;
        }
    }
    EXPECT_EQ(nbFunctions, (int)ScriptApi::functions().size());
    std::printf("swept %d calls of %d functions\n", (int)cases.size(), nbFunctions);
}

// Starts the cases in a fresh process of this binary (see above) and waits for it.
TEST(ScriptBadInput, EveryFunctionTakesEveryHostileValue)
{
    TempDir dir;
    std::string outPath = dir.file("sweep.out");
    std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_filter=ScriptBadInputSweep.Cases",
                                          "--gtest_brief=1"};
    std::vector<std::string> environment = {std::string(casesVariable) + "=1", "LP_NUM_THREADS=0"};
    for (char** variable = environ; *variable != nullptr; variable++)
        if (std::string(*variable).rfind("LP_NUM_THREADS=", 0) != 0)
            environment.push_back(*variable);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::string output = dir.read("sweep.out");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("swept "), std::string::npos) << output;
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}
