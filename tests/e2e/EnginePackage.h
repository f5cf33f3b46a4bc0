// EnginePackage: the engine's Debian package, made once per test program with cpack in
// the build folder and unpacked, for the tests of the package and of games packaged to
// run on it. Also the shell helpers those tests share.
//
// Only where the build knows cpack (the normal build with dpkg-deb present).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"

#if defined(CUBEWRIGHT_CPACK) && defined(CUBEWRIGHT_BUILD_DIR)

// Runs the shell command; its standard output, and whether it ended with status 0.
bool runCommand(const std::string& command, std::string& output);

// A fixture whose suite shares the package: built by the first suite that asks.
class EnginePackage : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override { ASSERT_EQ(problem(), ""); }

    // The .deb file.
    static const std::string& file();
    // A file of the package, unpacked (name relative to the root, "usr/games/cubewright").
    static std::string unpacked(const std::string& name);
    // The folder the package is unpacked in (its own root, "usr/" inside), readable by all.
    static std::string root();
    // A folder for the suite's own files, readable by all.
    static TempDir& work();
    // "" when the package was made and unpacked, else what went wrong.
    static const std::string& problem();
};

#endif
