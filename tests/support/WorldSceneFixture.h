// WorldSceneFixture: the base of GL test suites that build a World in a folder of their own.
//
// The suite shares one sound manager on OpenAL Soft's null output (the tests hear nothing
// and need no sound card); each test makes its own folder the working folder with
// TempDir::enter.
#pragma once

#include <gtest/gtest.h>

class SoundManager;

class WorldSceneFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static SoundManager* soundManager;
};
