/*
 * Once per suite, opens the GL window and points ALSOFT_CONF at a null-output configuration before
 * making the shared SoundManager. The static TempDir keeps that file until the program ends.
 */
#include "WorldSceneFixture.h"

#include <cstdlib>

#include "AudioFixture.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "sound/SoundManager.h"

SoundManager* WorldSceneFixture::soundManager = nullptr;

void WorldSceneFixture::SetUpTestSuite()
{
    openGLTestWindow();
    static TempDir audio;
    setenv("ALSOFT_CONF", audio.write("alsoft.conf", openalConfig("null")).c_str(), 1);
    soundManager = new SoundManager("gl_tests");
}

void WorldSceneFixture::TearDownTestSuite()
{
    delete soundManager;
    soundManager = nullptr;
}
