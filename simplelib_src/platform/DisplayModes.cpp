/*
 * Changes the default screen's XRandR size and puts the desktop's own size back, keeping one X
 * connection open between the two calls. switchTo saves the desktop's size, rotation and rate only
 * while no switch is in effect, so a second switch still restores the mode from before the first.
 * It then sets the new size with X errors routed to recordXError, and registers restoreAtExit
 * once, both with atexit and as a fatal-report cleanup. restoreDesktop clears the switched flag
 * before it talks to the server, so whichever hook runs second does nothing. The window helpers
 * act on the calling thread's current GLX display and drawable.
 */
#include "platform/DisplayModes.h"

#include <cstdlib>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include "core/FatalError.h"

namespace {
// Our own connection, kept open while a switched mode is in effect so the desktop mode
// can be put back from an exit or fatal-report hook.
Display* connection = nullptr;
// True from a successful switchTo until restoreDesktop; while it is true, the saved desktop mode
// below is not overwritten.
bool switched = false;
bool hooksRegistered = false;
// The desktop mode saved by the first switch: an index into XRandR's size list, the rotation and
// the refresh rate.
SizeID desktopSize = 0;
Rotation desktopRotation = RR_Rotate_0;
short desktopRate = 0;

// X errors raised by a mode change are collected here instead of ending the program.
int lastXError = 0;
// Returning 0 lets Xlib go on. It is installed only around one request and its XSync, then the
// previous handler is put back.
int recordXError(Display*, XErrorEvent* event)
{
    lastXError = event->error_code;
    return 0;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A function with no arguments, the form std::atexit takes.
void restoreAtExit() { DisplayModes::restoreDesktop(); }
}  // namespace

DisplaySwitch DisplayModes::switchTo(int width, int height)
{
    DisplaySwitch result;
    // Opened once and reused by later switches and by restoreDesktop; it is not closed here.
    if (connection == nullptr)
        connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        result.queryError = 1;
        result.reason = "no X display";
        return result;
    }
    int eventBase, errorBase;
    if (!XRRQueryExtension(connection, &eventBase, &errorBase)) {
        result.queryError = 2;
        result.reason = "the X server has no XRandR extension";
        return result;
    }
    Window root = DefaultRootWindow(connection);
    XRRScreenConfiguration* config = XRRGetScreenInfo(connection, root);
    if (config == nullptr) {
        result.queryError = 3;
        result.reason = "the X server gave no screen information";
        return result;
    }
    Rotation rotation;
    SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
    int nbSizes = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &nbSizes);
    // When several entries share the size, the last one is used.
    int wanted = -1;
    for (int i = 0; i < nbSizes; i++)
        if (sizes[i].width == width && sizes[i].height == height)
            wanted = i;
    // Modes were read but this size is missing, so queryError stays 0 and only reason is set.
    if (wanted < 0) {
        XRRFreeScreenConfigInfo(config);
        result.reason = "the screen offers no " + sizeText(width, height) + " mode";
        return result;
    }
    // Switching to 1024x768 and then to 800x600 still restores the mode from before 1024x768.
    if (!switched) {
        desktopSize = current;
        desktopRotation = rotation;
        desktopRate = XRRConfigCurrentRate(config);
    }
    // XSync makes the server answer before the handler is removed, so an error from this request
    // reaches recordXError and not the previous handler.
    lastXError = 0;
    XErrorHandler previous = XSetErrorHandler(recordXError);
    // The current rotation is kept. No rate is given here, unlike in the restore.
    Status status = XRRSetScreenConfig(connection, config, root, wanted, rotation, CurrentTime);
    XSync(connection, False);
    XSetErrorHandler(previous);
    XRRFreeScreenConfigInfo(config);
    if (status != RRSetConfigSuccess || lastXError != 0) {
        result.reason = "the X server refused the " + sizeText(width, height) + " mode";
        return result;
    }
    switched = true;
    result.switched = true;
    // Registered once per process, however many switch and restore cycles follow.
    if (!hooksRegistered) {
        hooksRegistered = true;
        std::atexit(restoreAtExit);
        registerFatalCleanup(restoreAtExit);
    }
    return result;
}

void DisplayModes::restoreDesktop()
{
    if (!switched || connection == nullptr)
        return;
    // Cleared first, so the exit hook and the fatal hook restore only once. When the screen
    // information is missing, nothing is restored and switched is still false.
    switched = false;
    Window root = DefaultRootWindow(connection);
    XRRScreenConfiguration* config = XRRGetScreenInfo(connection, root);
    if (config == nullptr)
        return;
    XErrorHandler previous = XSetErrorHandler(recordXError);
    // The saved rate is passed as well, so the desktop gets back its refresh rate along with its
    // size and rotation.
    XRRSetScreenConfigAndRate(connection, config, root, desktopSize, desktopRotation, desktopRate,
                              CurrentTime);
    XSync(connection, False);
    XSetErrorHandler(previous);
    XRRFreeScreenConfigInfo(config);
}

bool DisplayModes::isSwitched() { return switched; }

void DisplayModes::currentScreenSize(int& width, int& height)
{
    width = height = 0;
    // A separate connection, closed at the end, so this works whether or not a switch is in
    // effect.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
    if (config != nullptr) {
        Rotation rotation;
        SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
        int nbSizes = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &nbSizes);
        // current is an index into the size list; an index past its end leaves 0 x 0.
        if (current < nbSizes) {
            width = sizes[current].width;
            height = sizes[current].height;
        }
        XRRFreeScreenConfigInfo(config);
    } else {
        // Without XRandR screen information, the size comes from the core protocol.
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
    }
    XCloseDisplay(display);
}

void DisplayModes::keepCurrentWindowOnTop()
{
    // With no current context, display or window is empty and nothing is done.
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    XRaiseWindow(display, window);
    // The window manager's "above" state (ignored when there is no window manager).
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = (long)XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    event.xclient.data.l[3] = 1;  // from a normal application
    // Sent to the root window with these masks, where a window manager takes its state requests.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void DisplayModes::hideCurrentWindow()
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    // Unmapping hides the window without destroying it or its GL context.
    XUnmapWindow(display, window);
    XFlush(display);
}

void DisplayModes::setCurrentWindowClass(const char* name)
{
    Display* display = glXGetCurrentDisplay();
    Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    XClassHint hint;
    // The casts fit XClassHint's char* fields; the same name serves as both res_name and
    // res_class.
    hint.res_name = const_cast<char*>(name);
    hint.res_class = const_cast<char*>(name);
    XSetClassHint(display, window, &hint);
    XFlush(display);
}
