/*
 * Tests what a POSIX process settles at its start: closed standard descriptors, writes to broken
 * pipes and the session bus address. The first two change state of the whole process, so they run
 * in forked children that report through their exit status. The bus tests run in the test process
 * itself, and their fixture saves and restores the environment variables they change.
 */
#include "platform/os/posix/ProcessStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child found on its standard descriptors after it closed some and had them opened
// again: one bit per failed check, so the parent can say which.
enum : int {
    // The bits add up to at most 15, which keeps them apart from 64 for a failed setup and 128 for
    // a child that did not exit normally. A status of 10, for example, is NotNull together with
    // OpenOneChanged.
    NotOpen = 1,
    NotNull = 2,
    WrongMode = 4,
    OpenOneChanged = 8,
};

// Replaces descriptors 0 to 2 of the calling process, so it may only run in a child.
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
    // Taken while pipeFds[0] is still open; its inode later identifies the descriptors that were
    // left alone.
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
        const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
        if (!wasClosed) {
            // Both ends of a pipe share one inode on Linux, so the same number serves for input
            // and output.
            if (found.st_ino != piped.st_ino)
                failures |= OpenOneChanged;
            continue;
        }
        // The device number identifies /dev/null whatever path it was opened by.
        if (!S_ISCHR(found.st_mode) || found.st_rdev != null.st_rdev)
            failures |= NotNull;
        // The mask drops status flags such as O_APPEND and leaves the access mode alone.
        const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
        if (mode != (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY))
            failures |= WrongMode;
    }
    return failures;
}

int RunInChild(const std::vector<int>& closed)
{
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers inherited from the test program, which
    // would otherwise run or be written twice.
    if (child == 0)
        _exit(CheckInChild(closed));
    int status = 0;
    waitpid(child, &status, 0);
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

namespace {

// Sets the session bus address and the runtime folder for one test and puts back what
// was there.
class SessionBusEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            // Copied, because a later setenv may invalidate the pointer; no value means the
            // variable was unset, which is not the same as empty.
            FSaved.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
        }
        // An array and not a literal, since mkdtemp writes the final name into it.
        char pattern[] = "/tmp/tallycalc-runtime-XXXXXX";
        FRuntime = mkdtemp(pattern);
    }

    void TearDown() override
    {
        for (const auto& [name, value] : FSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(FRuntime);
    }

    // No value removes the variable, while an empty string sets it to empty.
    static void Set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    static std::optional<std::string> Address()
    {
        const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    // A socket bound at bus in the runtime folder, as a user session's bus has one.
    int BindBusSocket() const
    {
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, and the copy below leaves the last byte of sun_path alone, so the path stays
        // terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        (FRuntime + "/bus").copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The socket is bound but never listens, so a test can rely on the socket file only, not
        // on a connection. The caller closes the descriptor.
        return listener;
    }

    std::string FRuntime;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// /dev/null is no directory, so no socket can ever be bound beneath it.
constexpr const char* NoBus = "unix:path=/dev/null/bus";

}

// In a child of its own, since the disposition stays for the whole process.
TEST(IgnoreBrokenPipes, AWriteWithNoReaderFailsWithEpipeAndTheProcessGoesOn)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        IgnoreBrokenPipes();
        int ends[2];
        if (pipe(ends) != 0)
            _exit(2);
        // With the only read end closed, the write would by default raise SIGPIPE and end the
        // child, which the WIFEXITED check would report.
        close(ends[0]);
        const bool failed = write(ends[1], "x", 1) == -1 && errno == EPIPE;
        _exit(failed ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SessionBusEnvironment, AGivenAddressStays)
{
    Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    // The folder holds no bus, so the address survives only because it was given.
    Set("XDG_RUNTIME_DIR", FRuntime);
    LeaveAbsentSessionBusAbsent();
    EXPECT_EQ(Address(), "unix:path=/run/user/1000/bus");
}

TEST_F(SessionBusEnvironment, ABusSocketInTheRuntimeFolderIsLeftToBeFound)
{
    Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    Set("XDG_RUNTIME_DIR", FRuntime);
    const int bus = BindBusSocket();
    LeaveAbsentSessionBusAbsent();
    close(bus);
    EXPECT_EQ(Address(), std::nullopt);
}

TEST_F(SessionBusEnvironment, WithoutABusTheAddressPointsWhereNoneCanListen)
{
    struct TCase {
        const char* Name;
        std::optional<std::string> Address;
        bool Runtime;
        bool BusFile;
    };
    // The row with the file comes last: the file stays in the folder until TearDown, and the rows
    // before it need the folder empty.
    const TCase cases[] = {
        {"no address, empty runtime folder", std::nullopt, true, false},
        {"empty address, empty runtime folder", "", true, false},
        {"no address, no runtime folder", std::nullopt, false, false},
        {"no address, a file that is no socket at bus", std::nullopt, true, true},
    };
    for (const TCase& c : cases) {
        // Set again in each round, because the previous call left its own address in the variable.
        Set("DBUS_SESSION_BUS_ADDRESS", c.Address);
        Set("XDG_RUNTIME_DIR", c.Runtime ? std::optional<std::string>(FRuntime) : std::nullopt);
        if (c.BusFile)
            close(open((FRuntime + "/bus").c_str(), O_CREAT | O_WRONLY, 0600));
        LeaveAbsentSessionBusAbsent();
        EXPECT_EQ(Address(), NoBus) << c.Name;
    }
}
