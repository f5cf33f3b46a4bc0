#include "gl/GLManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/glew.h>
#include <GL/freeglut.h>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "gl/BlendQueue.h"
#include "gl/KeyboardManager.h"
#include "gl/NamedKeys.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "platform/Clock.h"
#include "platform/DisplayModes.h"
#include "platform/GLProcAddress.h"

GLManagerState& GLManager::state()
{
    // Never destroyed: input callbacks and late draws may still reach it while the
    // process ends, after the statics of other files are gone.
    static GLManagerState* const current = new GLManagerState();
    return *current;
}

// Where the window goes when it leaves fullscreen.
static const int windowedPositionX = 10;
static const int windowedPositionY = 10;
// The 2D size the scene starts with, before it learns the window's real size.
static const Int2 initial2DSize(640, 480);
// Fragments with this alpha or less are not drawn.
static const float alphaTestThreshold = 0.1f;

// freeglut asks for a redisplay now and then; the engine draws its own frames.
static void onDisplay() {}

static void onWindowClosed()
{
    GLManager::state().windowClosed = true;
}

// Runs the window's pending events. A close among them that nobody else will act on ends
// the process here: nothing has been written half-way at a frame end (files are written
// whole, through temporary files), and the caller cannot go on without a GL context.
static void pumpWindowEvents(WindowCloseHandling closeHandling)
{
    bool closedBefore = GLManager::state().windowClosed;
    glutMainLoopEvent();
    if (closedBefore || !GLManager::state().windowClosed || closeHandling == WINDOW_CLOSE_BY_CALLER)
        return;
    std::printf("The window was closed: the program ends\n");
    std::fflush(stdout);
    DisplayModes::restoreDesktop();
    std::exit(0);
}

static void onMouseButton(int button, int state, int x, int y)
{
    bool down = state == GLUT_DOWN;
    MouseEvent event = {x, y, button, down ? MOUSE_EVENT_PRESSED : MOUSE_EVENT_RELEASED};
    event.shift = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    GLManager::state().mouseEvents.push_back(event);
    if (button >= MOUSE_BUTTON_LEFT && button <= MOUSE_BUTTON_RIGHT)
        GLManager::state().mouseButtons[button] = down ? 1 : 0;
    NamedKeys::window().mouseButton(button, down);
}

static void recordMotion(int x, int y, int kind)
{
    GLManager::state().mousePosition = Int2(x, y);
    GLManager::state().mouseEvents.push_back({x, y, MOUSE_BUTTON_NONE, kind});
    // The 2D size always equals the window size: the scene position is the pointer's.
    Scene2D* scene = GLManager::state().scene2D.get();
    if (scene != nullptr && scene->windowSize.x() != 0 && scene->windowSize.y() != 0)
        GLManager::state().scenePointerPosition = Int2(x * scene->size2D.x() / scene->windowSize.x(),
                                                       y * scene->size2D.y() / scene->windowSize.y());
    else
        GLManager::state().scenePointerPosition = Int2(x, y);
}

static void onMotion(int x, int y) { recordMotion(x, y, MOUSE_EVENT_DRAGGED); }
static void onPassiveMotion(int x, int y) { recordMotion(x, y, MOUSE_EVENT_MOVED); }

void GLManager::initialize(const std::string& programPath, const std::string& title, int width,
                           int height, bool fullscreen)
{
    for (unsigned char& button : state().mouseButtons)
        button = 0;

    // freeglut keeps pointers into argv: give it storage that lives as long as the process.
    static std::string programPathCopy;
    static char* argv[2];
    static int argc = 1;
    programPathCopy = programPath;
    argv[0] = &programPathCopy[0];
    argv[1] = nullptr;
    glutInit(&argc, argv);
    // Closing the window must not end the process behind the engine's back: the frame
    // loop sees windowClosed and shuts down normally (see pumpWindowEvents for a close
    // outside it).
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);

    createWindow(title, width, height);
    // The window's X class is the program's name, by which tools find it
    // (xdotool search --class cubewright).
    std::string programName = FileManager::getFileName(programPath);
    if (!programName.empty())
        DisplayModes::setCurrentWindowClass(programName.c_str());
    // A fatal report's dialog must not sit behind a fullscreen game window.
    registerFatalCleanup(DisplayModes::hideCurrentWindow);

    state().keyboardManager = std::make_unique<KeyboardManager>();
    KeyboardManager::registerCallbacks();

    state().scene2D = std::make_unique<Scene2D>(initial2DSize, initial2DSize);
    state().scene2D->setupProjection2D();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
    glCullFace(GL_FRONT);

    state().scene3D = std::make_unique<Scene3D>();

    state().scene2D->setSize(state().windowSize);
    state().scene2D->setupProjection2D();

    if (fullscreen) {
        // freeglut applies the window's pending size after a fullscreen request made
        // before the window is shown: let it show the window first.
        pumpWindowEvents(WINDOW_CLOSE_ENDS_PROCESS);
        glutFullScreen();
        state().isFullscreen = true;
    }

    GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK)
        FATAL((const char*)glewGetErrorString(glewResult));

    state().whiteTexturePath = "whiteTexture.png";
}

void GLManager::createWindow(const std::string& title, int width, int height)
{
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH | GLUT_MULTISAMPLE);
    glutInitWindowSize(width, height);
    state().windowSize = Int2(width, height);
    glutCreateWindow(title.c_str());
    glutDisplayFunc(onDisplay);
    glutCloseFunc(onWindowClosed);

    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_FOG);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, alphaTestThreshold);
    glPolygonMode(GL_BACK, GL_POINT);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_CULL_FACE);

    // The driver's extension list, for bug reports. A folder we cannot write to only
    // loses this list.
    std::string extensionsPath = GameFiles::state().writePath("extensions.txt");
    FILE* extensions = extensionsPath.empty() ? nullptr : std::fopen(extensionsPath.c_str(), "w");
    if (extensions != nullptr) {
        const GLubyte* list = glGetString(GL_EXTENSIONS);
        std::fprintf(extensions, "supported:%s :", list != nullptr ? (const char*)list : "");
        std::fclose(extensions);
    } else {
        std::printf("Could not create extensions.txt, extension list not written\n");
    }

    glEnable(GL_MULTISAMPLE);

    // Choosing a multisampled pixel format needs the frame-buffer configuration chooser.
    if (GLProcAddress::find("glXChooseFBConfig") == nullptr)
        reportProblem("extension not available");

    initVBOSupport();

    glutReshapeWindow(width, height);
}

namespace {

const int maxCloseChecks = 4;
void (*closeChecks[maxCloseChecks])() = {};
int nbCloseChecks = 0;

}  // namespace

void GLManager::atClose(void (*check)())
{
    for (int i = 0; i < nbCloseChecks; i++)
        if (closeChecks[i] == check)
            return;
    ASSERT(nbCloseChecks < maxCloseChecks, "GLManager::atClose : too many checks");
    closeChecks[nbCloseChecks++] = check;
}

GLManager::~GLManager()
{
    for (int i = 0; i < nbCloseChecks; i++)
        closeChecks[i]();

    state().reset();
    DisplayModes::restoreDesktop();
}

void GLManager::reshape(int width, int height)
{
    std::printf("Rescaling to (%d,%d)\n", width, height);
    state().windowSize = Int2(width, height);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glutPostRedisplay();
    state().scene2D->setSize(state().windowSize);
    state().scene2D->setupProjection2D();
    state().scene3D->aspectRatio = (float)width / (float)height;
}

int GLManager::nextFrame(WindowCloseHandling closeHandling)
{
    // See-through model parts drawn after the world and never followed by a 2D pass.
    BlendQueue::drawAll();
    if (!state().windowClosed) {
        int width = glutGet(GLUT_WINDOW_WIDTH);
        int height = glutGet(GLUT_WINDOW_HEIGHT);
        // A window squeezed to nothing keeps its last usable size.
        bool usable = width > 0 && height > 0;
        if (usable && (width != state().windowSize.x() || height != state().windowSize.y()))
            reshape(width, height);
    }

    state().keyboardManager->clearTypedKeys();
    state().mouseEvents.clear();
    NamedKeys::window().startPump();

    int64_t elapsed = Clock::microseconds() - state().lastFrameTime;
    if (elapsed < minFrameDuration)
        Clock::sleepMs((int)(minFrameDuration / 1000 - elapsed / 1000));

    int64_t swapStart = Clock::microseconds();
    if (!state().windowClosed)
        glutSwapBuffers();
    int64_t swapEnd = Clock::microseconds();

    if (!state().windowClosed)
        pumpWindowEvents(closeHandling);

    int64_t now = Clock::microseconds();
    state().periodDuration = now - state().lastFrameTime;
    if (state().periodDuration > maxPeriodDuration)
        state().periodDuration = maxPeriodDuration;
    state().lastFrameTime = now;

    if (!state().windowClosed) {
        glColor4f(1.f, 1.f, 1.f, 1.f);
        glRasterPos2i(0, state().windowSize.y());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    return (int)(swapEnd - swapStart);
}

unsigned int GLManager::createTexture(const unsigned char* data, int width, int height, bool alpha)
{
    ASSERT(data != NULL, "GLManager::createTexture : no pixels");
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    GLenum format = alpha ? GL_RGBA : GL_RGB;
    int mipmapres = gluBuild2DMipmaps(GL_TEXTURE_2D, format, width, height, format, GL_UNSIGNED_BYTE, data);
    ASSERT(mipmapres == 0, "GLManager::createTexture : mipmap build failed");
    return texture;
}

ColorBytes GLManager::getCurrentColor()
{
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return ColorBytes{(unsigned char)(colour[0] * 255.f), (unsigned char)(colour[1] * 255.f),
                      (unsigned char)(colour[2] * 255.f), (unsigned char)(colour[3] * 255.f)};
}

void GLManager::clearScreen(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    glClearColor(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLManager::begin2DPass()
{
    BlendQueue::drawAll();  // under the 3D pass's projection
    state().scene2D->setupProjection2D();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
}

// Puts the window at (x, y) with the size, shown and above the others.
static void placeWindowOnTop(int x, int y, int width, int height)
{
    if (glutGetWindow() == 0)
        return;
    std::printf("Found window handle\n");
    glutPositionWindow(x, y);
    glutReshapeWindow(width, height);
    glutShowWindow();
    DisplayModes::keepCurrentWindowOnTop();
}

void GLManager::setFullscreenMode(int width, int height)
{
    std::printf("Set to fullscreen mode %dx%d\n", width, height);
    DisplaySwitch result = DisplayModes::switchTo(width, height);
    if (result.queryError != 0)
        std::printf("EnumDisplaySettings failed:%d\n", result.queryError);
    if (result.switched) {
        placeWindowOnTop(0, 0, width, height);
        return;
    }
    int screenWidth, screenHeight;
    DisplayModes::currentScreenSize(screenWidth, screenHeight);
    std::printf("Fullscreen at the current mode %dx%d: %s\n", screenWidth, screenHeight,
                result.reason.c_str());
    if (glutGetWindow() != 0) {
        std::printf("Found window handle\n");
        glutFullScreen();
        DisplayModes::keepCurrentWindowOnTop();
    }
}

void GLManager::setWindowedMode(int width, int height)
{
    std::printf("Set to windowed mode %dx%d\n", width, height);
    DisplayModes::restoreDesktop();
    if (glutGetWindow() != 0)
        glutLeaveFullScreen();
    placeWindowOnTop(windowedPositionX, windowedPositionY, width, height);
}
