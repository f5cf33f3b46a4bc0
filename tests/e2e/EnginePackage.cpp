/*
 * Makes the engine's .deb at most once per test program: the first SetUpTestSuite runs cpack in
 * the build folder, picks the .deb it wrote and unpacks it with dpkg-deb under root(), keeping the
 * file name or the failure text in one function-local Built that all the accessors read.
 */
#include "EnginePackage.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#if defined(CUBEWRIGHT_CPACK) && defined(CUBEWRIGHT_BUILD_DIR)

namespace {

struct Built {
    bool tried = false;
    std::string file;
    std::string problem;
};

Built& built()
{
    static Built state;
    return state;
}

}  // namespace

bool runCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    // pclose gives the command's exit status, and only status 0 counts as success, even when
    // output was read.
    return pclose(pipe) == 0;
}

TempDir& EnginePackage::work()
{
    static TempDir folder;
    return folder;
}

const std::string& EnginePackage::file()
{
    return built().file;
}

const std::string& EnginePackage::problem()
{
    return built().problem;
}

std::string EnginePackage::root()
{
    return work().file("root");
}

std::string EnginePackage::unpacked(const std::string& name)
{
    return root() + "/" + name;
}

void EnginePackage::SetUpTestSuite()
{
    Built& state = built();
    // tried is set before any step, so a failed build is never retried and every later SetUp fails
    // on the same problem.
    if (state.tried)
        return;
    state.tried = true;
    // Another user runs the unpacked program in some tests: the way there must be open.
    chmod(work().path().c_str(), 0755);
    std::string output;
    if (!runCommand("cd " CUBEWRIGHT_BUILD_DIR " && " CUBEWRIGHT_CPACK " -G DEB -B '" + work().file("cpack") +
                        "' 2>&1",
                    output)) {
        state.problem = "cpack failed:\n" + output;
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(work().file("cpack")))
        if (entry.path().extension() == ".deb")
            state.file = entry.path().string();
    if (state.file.empty())
        state.problem = "cpack made no .deb:\n" + output;
    else if (!runCommand("dpkg-deb -x '" + state.file + "' '" + root() + "' 2>&1", output))
        state.problem = "dpkg-deb -x failed:\n" + output;
    // Opened to other users whether or not the unpack succeeded.
    chmod(root().c_str(), 0755);
}

#endif
