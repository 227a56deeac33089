/*
 * Checks that OpenClosedStandardStreams puts /dev/null on each standard descriptor that is closed
 * and leaves the open ones alone. Each case runs in a forked child, since closing descriptors 0 to
 * 2 in the test process would cut off its own output. The child reports through its exit status,
 * which the parent expects to be 0.
 */
#include "platform/winsys/PosixProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child found on its standard descriptors after it closed some and had them opened
// again: one bit per failed check, so the parent can say which.
enum : int {
    NotOpen = 1,
    NotNull = 2,
    WrongMode = 4,
    OpenOneChanged = 8,
};

// Returns the failed checks as bits, at most 15 together, so the 64 of a failed setup cannot be
// mistaken for them.
int CheckInChild(const std::vector<int>& closed)
{
    struct stat null {};
    if (stat("/dev/null", &null) != 0)
        return 64;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 64;
    // The descriptors left open lead to a pipe, which they must still do afterwards.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        dup2(pipeFds[fd == STDIN_FILENO ? 0 : 1], fd);
    struct stat piped {};
    fstat(pipeFds[0], &piped);
    close(pipeFds[0]);
    close(pipeFds[1]);
    for (int fd : closed)
        close(fd);

    OpenClosedStandardStreams();

    int failures = 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        struct stat found {};
        if (fstat(fd, &found) != 0) {
            failures |= NotOpen;
            continue;
        }
        // With 0 and 2 closed, 0 must be read-only and 2 write-only on the null device, while 1
        // must still have the pipe's inode.
        const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
        if (!wasClosed) {
            if (found.st_ino != piped.st_ino)
                failures |= OpenOneChanged;
            continue;
        }
        if (!S_ISCHR(found.st_mode) || found.st_rdev != null.st_rdev)
            failures |= NotNull;
        const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
        if (mode != (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY))
            failures |= WrongMode;
    }
    return failures;
}

int RunInChild(const std::vector<int>& closed)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(CheckInChild(closed));
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status; 128 keeps it from counting as a pass.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}

TEST(OpenClosedStandardStreams, OpensTheClosedOnesOnDevNullAndLeavesTheOthers)
{
    const std::vector<std::vector<int>> cases = {
        {},
        {STDERR_FILENO},
        {STDIN_FILENO},
        {STDOUT_FILENO, STDERR_FILENO},
        {STDIN_FILENO, STDERR_FILENO},
        {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO},
    };
    for (const auto& closed : cases) {
        std::string name;
        for (int fd : closed)
            name += std::to_string(fd) + " ";
        EXPECT_EQ(RunInChild(closed), 0) << "closed: " << name;
    }
}
