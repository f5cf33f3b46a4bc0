/*
 * Starts Xvfb and the program under test as forked children and reaps them. VirtualDisplay learns
 * its display number through a pipe that Xvfb writes with -displayfd. ProgramRun sends the child's
 * stdout and stderr into two files in its folder, which outputSoFar and wait read back. hasEnded
 * and wait share ended and endStatus, so a child that hasEnded has reaped is not waited for again.
 * Both destructors kill a child that still runs.
 */
#include "ProgramRun.h"

// Before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Generous: Xvfb starts in well under a second on an idle machine.
const int serverStartTimeoutMs = 30000;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Returning 0 tells Xlib the error is handled, so the failed request just returns.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void ignoreXErrors() { XSetErrorHandler(ignoreXError); }

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    serverPid = fork();
    if (serverPid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        // -nolisten tcp keeps the server off the network, and -noreset keeps it from resetting
        // when its last client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", (char*)nullptr);
        // Reached only when exec fails. _exit leaves without running exit handlers or flushing
        // buffers copied from the parent.
        _exit(127);
    }
    // The parent closes its write end, so a read reaches end of file when Xvfb ends without
    // writing.
    close(fds[1]);
    // Xvfb writes the display number once it accepts clients; a server that neither writes
    // nor ends within the time (a loaded machine) fails the test instead of hanging it.
    std::string number;
    char c;
    struct pollfd ready = {fds[0], POLLIN, 0};
    // Bytes are read one at a time until a newline, end of file, an error or 30 s with no byte.
    // Each byte gets its own 30 s, so a slow trickle can take longer.
    while (poll(&ready, 1, serverStartTimeoutMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // Xvfb is killed and reaped here because the destructor does not run when a constructor
    // throws.
    if (number.empty()) {
        kill(serverPid, SIGKILL);
        waitpid(serverPid, nullptr, 0);
        serverPid = -1;
        throw std::runtime_error("Xvfb did not start");
    }
    displayName = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
}

unsigned long VirtualDisplay::waitForWindow(int timeoutMs) const
{
    ignoreXErrors();  // a child may be gone between the listing and its attributes
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return 0;
    unsigned long found = 0;
    // The count adds 50 per sleep, not real time, so the queries themselves lengthen the wait.
    for (int waited = 0; waited < timeoutMs && found == 0; waited += 50) {
        Window root, parent, *children = nullptr;
        unsigned int nbChildren = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &nbChildren)) {
            for (unsigned int i = 0; i < nbChildren && found == 0; i++) {
                XWindowAttributes attributes;
                // Only a mapped, viewable child counts, and the first one found ends both loops.
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
            }
            XFree(children);
        }
        if (found == 0)
            sleepMs(50);
    }
    XCloseDisplay(display);
    return found;
}

void VirtualDisplay::closeWindow(unsigned long window) const
{
    ignoreXErrors();
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return;
    // The event is zero-filled, so fields not set below are 0.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // The message asks the program to close, through the WM_DELETE_WINDOW protocol; the window
    // ends only if the program acts on it. XFlush sends the request at once.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

int VirtualDisplay::xdotool(const std::string& arguments) const
{
    // The arguments reach the shell unquoted, so callers pass shell text.
    std::string command = "DISPLAY=" + displayName + " xdotool " + arguments;
    return std::system(command.c_str());
}

ProgramRun::ProgramRun(const std::vector<std::string>& words, const std::string& folder,
                       const std::string& display, const std::string& programPath)
    : outPath(folder + "/.program-stdout"), errPath(folder + "/.program-stderr")
{
    pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // The files are opened after chdir, in the child.
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
            _exit(127);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        std::string program = programPath;
        argv.push_back(&program[0]);
        // execv takes non-const char pointers, so the words are copied. The copies live until
        // execv replaces the process.
        std::vector<std::string> copies(words);
        for (std::string& word : copies)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

ProgramRun::~ProgramRun()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string ProgramRun::outputSoFar() const
{
    return readFile(outPath);
}

ProgramResult ProgramRun::wait(int timeoutMs)
{
    ProgramResult result;
    // Starting from endStatus lets a child already reaped by hasEnded report its status; the loop
    // does not run then.
    int status = endStatus;
    int waited = 0;
    // waitpid with WNOHANG returns 0 while the child still runs, and this loop polls it every 20
    // ms.
    while (!ended && waitpid(pid, &status, WNOHANG) == 0) {
        if (waited >= timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        sleepMs(20);
        waited += 20;
    }
    // Setting pid to -1 means the destructor kills nothing after a wait.
    pid = -1;
    // On a timeout or a death by signal, exitCode keeps its -1.
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

bool ProgramRun::hasEnded()
{
    // Reaping with WNOHANG stores the status that a later wait reports.
    if (!ended && pid > 0 && waitpid(pid, &endStatus, WNOHANG) == pid) {
        ended = true;
        pid = -1;
    }
    return ended;
}

ProgramResult runProgram(const std::vector<std::string>& words, const std::string& folder, int timeoutMs)
{
    // The empty display unsets DISPLAY, so a run that reaches for a window fails there.
    ProgramRun run(words, folder, "");
    return run.wait(timeoutMs);
}

ProgramResult playToTheEnd(const std::string& folder)
{
    VirtualDisplay display;
    ProgramRun run({"--unattended"}, folder, display.name());
    // A timeout marks the test failed, but the partial result is still returned.
    ProgramResult result = run.wait(30000);
    EXPECT_FALSE(result.timedOut);
    return result;
}
