/*
 * Starts a program with posix_spawn, drains its two output pipes until both are closed, then
 * collects its exit status. One deadline, fixed before the start, bounds both the reading and the
 * wait for the end; when it passes, the child is killed and reaped, and the output gathered so far
 * is kept. The parent's copies of the write ends have to be closed right after the start, or the
 * pipes would never report their end.
 */
#include "tests/support/Process.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

// Follows the sign rule RunProcess applies to signals: SIGKILL is 9, so this is -9.
const int KilledExitCode = -SIGKILL;

namespace {

using TClock = std::chrono::steady_clock;

// Reads errno, so it must be called before another call can overwrite it. std::system_error
// derives from std::runtime_error, so a handler for the latter catches it too.
[[noreturn]] void RaiseSystemError(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A pipe from the child to this process. Both ends close on exec: the child gets its end
// only as the standard stream it is duplicated onto, so that no other child started
// meanwhile keeps the pipe open.
class TPipe {
public:
    TPipe()
    {
        if (pipe2(FEnds.data(), O_CLOEXEC) != 0)
            RaiseSystemError("pipe2");
    }
    ~TPipe()
    {
        CloseReadEnd();
        CloseWriteEnd();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    int ReadEnd() const { return FEnds[0]; }
    int WriteEnd() const { return FEnds[1]; }
    void CloseReadEnd() { Close(FEnds[0]); }
    void CloseWriteEnd() { Close(FEnds[1]); }

private:
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        // Marks the end as closed, so that the destructor does not close a number the system has
        // since given to another file.
        end = -1;
    }

    std::array<int, 2> FEnds{-1, -1};
};

// Ties the release of the spawn actions to a scope, so that it also happens when RunProcess
// throws.
class TSpawnActions {
public:
    TSpawnActions() { posix_spawn_file_actions_init(&FActions); }
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

// Entries that extra sets anew are left out of the inherited ones, so no name from extra appears
// with its old value too: with A=1 inherited and A=2 added, only A=2 is passed on.
std::vector<std::string> EnvironmentWith(const TEnvironment& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& variable : extra)
            replaced = replaced || variable.first == name;
        if (!replaced)
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back(name + '=' + value);
    return entries;
}

// The null at the end tells posix_spawn where the list stops. The pointers lead into texts, which
// must neither change nor go away while they are in use.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes as the child fills them, so that it never blocks on a full one while
// this process waits on the other. False when the deadline came first.
bool ReadUntilClosed(TPipe& output, TPipe& error, TProcessResult& result, TClock::time_point deadline)
{
    std::array<pollfd, 2> pipes{{{output.ReadEnd(), POLLIN, 0}, {error.ReadEnd(), POLLIN, 0}}};
    const std::array<std::string*, 2> texts{&result.Output, &result.Error};
    int open = 2;
    std::array<char, 4096> buffer{};
    while (open > 0) {
        // Rounded up, so that a remainder of 0.3 ms waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() <= 0)
            return false;
        if (poll(pipes.data(), pipes.size(), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            RaiseSystemError("poll");
        }
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            // A hang-up sets revents too, and the read below then delivers what is left in the
            // pipe before it returns 0.
            if (pipes[i].fd < 0 || pipes[i].revents == 0)
                continue;
            const ssize_t count = read(pipes[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                texts[i]->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // End of file or a real error. poll passes over a negative descriptor, so this
                // pipe is out of the game; an interrupted read is tried again in the next round.
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

// A child may close its streams and go on running; there is nothing left to block on
// then, so its end is polled for until the deadline.
bool Reaped(pid_t child, int& status, TClock::time_point deadline)
{
    while (waitpid(child, &status, WNOHANG) != child) {
        if (TClock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const TEnvironment& environment, std::chrono::milliseconds timeout)
{
    const TClock::time_point deadline = TClock::now() + timeout;
    TPipe output;
    TPipe error;
    TSpawnActions actions;
    // These actions run in the child, in this order, before the program starts. The copies dup2
    // makes stay open across exec, although the pipe ends themselves close there.
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), output.WriteEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), error.WriteEnd(), STDERR_FILENO);

    std::vector<std::string> commandLine{program};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = EnvironmentWith(environment);
    const std::vector<char*> argv = PointersTo(commandLine);
    const std::vector<char*> envp = PointersTo(variables);

    pid_t child = 0;
    const int failure = posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), envp.data());
    // posix_spawn returns the error number instead of setting errno.
    if (failure != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failure));
    output.CloseWriteEnd();
    error.CloseWriteEnd();

    TProcessResult result;
    int status = 0;
    // Reading comes first: a child blocked on a full pipe could not exit. The wait gets just the
    // time that the reading has left.
    if (!ReadUntilClosed(output, error, result, deadline) || !Reaped(child, status, deadline)) {
        kill(child, SIGKILL);
        // This wait has no deadline and is repeated only when a signal interrupts it; it also
        // keeps the child from staying behind as a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.TimedOut = true;
    }
    // An exit with 7 gives 7, an end by SIGTERM gives -15.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return result;
}
