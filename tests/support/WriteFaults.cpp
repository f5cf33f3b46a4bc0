/*
 * Forks children that either crash during a save or run without privileges. Each child of
 * saveKilledAtEveryStep sets stepsLeft and installs killWhenDue as the atomic-write step hook,
 * which kills the process when the count reaches zero. The parent reads each result with statusOf
 * and stops after the first child that was not killed. Output is flushed before every fork so
 * buffered text is not written twice.
 */
#include "WriteFaults.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "core/AtomicFile.h"

namespace {

int stepsLeft = 0;

void killWhenDue(const char*)
{
    // With step 3, the third hooked step kills the child.
    if (--stepsLeft == 0)
        kill(getpid(), SIGKILL);
}

// The child's status: its exit code, or -(signal) when a signal ended it.
int statusOf(pid_t child)
{
    int status = 0;
    // -1000 matches no exit code and no negated signal.
    if (waitpid(child, &status, 0) != child)
        return -1000;
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

void saveKilledAtEveryStep(const std::function<void()>& save, const std::function<void(int, bool)>& check)
{
    const int maxSteps = 1000;  // far more steps than any test's save takes
    for (int step = 1; step <= maxSteps; step++) {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            stepsLeft = step;
            setAtomicWriteStepHook(killWhenDue);
            save();
            _exit(0);
        }
        int status = statusOf(child);
        bool killed = status == -SIGKILL;
        check(step, killed);
        // A child that ends any other way, including by another signal, also stops the loop.
        if (!killed)
            return;
    }
}

int runUnprivileged(const std::function<int()>& action)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The group is changed before the user, because once the user id is dropped the group can
        // no longer be changed. Exit code 100 marks a failed drop.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        _exit(action());
    }
    int status = statusOf(child);
    // A signal and a failed wait both become -1.
    return status >= 0 ? status : -1;
}
