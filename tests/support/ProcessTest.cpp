/*
 * Runs a small child program through RunProcess and checks what comes back: the exit code, both
 * output streams, the timeout flag, and the error raised when nothing could be started. The first
 * argument picks the child's action, so a test and the branch of that name in the child have to
 * agree. The environment cases set a variable in this process first, since the child inherits it
 * from here. The last test depends on the platform: malformed arguments on Windows, an end by
 * signal elsewhere.
 */
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

const std::string Child = PROCESS_CHILD;

// A variable of this process for as long as the object lives, which a child inherits.
class TInheritedVariable {
public:
    TInheritedVariable(const char* name, const char* value) : FName(name) { Set(value); }
    ~TInheritedVariable() { Set(nullptr); }
    TInheritedVariable(const TInheritedVariable&) = delete;
    TInheritedVariable& operator=(const TInheritedVariable&) = delete;

private:
    // Null removes the variable, which is how the destructor undoes the constructor.
    void Set(const char* value) const
    {
#ifdef _WIN32
        _putenv_s(FName, value != nullptr ? value : "");
#else
        if (value != nullptr)
            setenv(FName, value, 1);
        else
            unsetenv(FName);
#endif
    }

    // Only the pointer is kept, so the name must outlive the object.
    const char* FName;
};

TEST(RunProcess, ReportsTheExitCode)
{
    // 255 is the highest code a POSIX exit status carries, as only the low eight bits reach the
    // parent.
    for (const int code : {0, 1, 7, 255}) {
        const TProcessResult run = RunProcess(Child, {"exit", std::to_string(code)});
        EXPECT_EQ(run.ExitCode, code);
        EXPECT_FALSE(run.TimedOut) << code;
    }
}

TEST(RunProcess, HandsOnTheArgumentsAsTheyStand)
{
    const TProcessResult run =
        RunProcess(Child, {"echo", "two words", "", "\"quoted\"", "it's", "$HOME", "*", "a;b|c>d", "back\\slash\\",
                           "\\\"", "tab\there", "Fl\u00FCgel"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "[two words]\n[]\n[\"quoted\"]\n[it's]\n[$HOME]\n[*]\n[a;b|c>d]\n[back\\slash\\]\n"
                          "[\\\"]\n[tab\there]\n[Fl\u00FCgel]\n");
    EXPECT_EQ(run.Error, "");
}

TEST(RunProcess, KeepsOutputAndErrorApart)
{
    const TProcessResult run = RunProcess(Child, {"streams"});
    EXPECT_EQ(run.Output, "to output\n");
    EXPECT_EQ(run.Error, "to error\n");
}

TEST(RunProcess, ReadsBothStreamsWhileTheChildFillsThem)
{
    // 1024 chunks of 1024 bytes make 1 MiB on each stream. Reading one stream to its end before
    // the other would leave parent and child waiting for each other.
    const TProcessResult run = RunProcess(Child, {"flood", "1024"});
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, std::string(1024 * 1024, 'x'));
    EXPECT_EQ(run.Error, std::string(1024 * 1024, 'x'));
}

TEST(RunProcess, GivesTheChildThisEnvironmentWithTheVariablesAdded)
{
    // Inherited is set in this process, Added is passed to RunProcess, Seen is what the child
    // prints. In the last row both are given and "added" wins over "from parent".
    struct TCase {
        const char* Inherited;
        std::optional<std::string> Added;
        std::string Seen;
    };
    const TCase cases[] = {
        {nullptr, std::nullopt, "(unset)\n"},
        {"from parent", std::nullopt, "from parent\n"},
        {nullptr, "a b $HOME", "a b $HOME\n"},
        {"from parent", "added", "added\n"},
    };
    const char* name = "TALLYCALC_PROCESS_TEST";
    for (const TCase& c : cases) {
        // Lives for one round of the loop, so the variable is gone before the next case, which may
        // expect it unset.
        std::optional<TInheritedVariable> inherited;
        if (c.Inherited != nullptr)
            inherited.emplace(name, c.Inherited);
        TEnvironment added;
        if (c.Added)
            added.emplace_back(name, *c.Added);
        EXPECT_EQ(RunProcess(Child, {"env", name}, added).Output, c.Seen);
    }
}

TEST(RunProcess, AMissingProgramFileRaisesAnErrorThatNamesIt)
{
    const std::string missing = Child + "-missing";
    try {
        RunProcess(missing, {});
        FAIL() << "started " << missing;
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // A search from position 0 backwards can match only at the start, so 0 means the message
        // begins this way; the size check then demands a reason after it.
        EXPECT_EQ(message.rfind("cannot start " + missing + ": ", 0), 0u) << message;
        EXPECT_GT(message.size(), ("cannot start " + missing + ": ").size()) << message;
    }
}

TEST(RunProcess, KillsAChildThatOutlivesTheTimeoutAndKeepsWhatItWrote)
{
    // Three seconds leave the child time to start and flush its line, yet end long before its
    // sleep of ten minutes.
    const TProcessResult run = RunProcess(Child, {"hang"}, {}, std::chrono::seconds(3));
    EXPECT_TRUE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, KilledExitCode);
    EXPECT_EQ(run.Output, "started\n");
}

#ifdef _WIN32
// Windows takes the command line in UTF-16: a text that is no UTF-8 would reach the child
// changed, so it is refused before anything starts.
TEST(RunProcess, AnArgumentThatIsNoUtf8RaisesAnErrorInsteadOfReachingTheChildChanged)
{
    try {
        RunProcess(Child, {"echo", "caf\xE9"});
        FAIL() << "started with an argument that is no UTF-8";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("cannot read as UTF-8: caf\xE9: ", 0), 0u) << message;
    }
}
#else
TEST(RunProcess, AChildEndedByASignalReportsItsNumberNegated)
{
    const TProcessResult run = RunProcess(Child, {"signal"});
    // With SIGTERM being 15 this is -15, which no ordinary exit (0 to 255) can give.
    EXPECT_EQ(run.ExitCode, -SIGTERM);
    EXPECT_FALSE(run.TimedOut);
}
#endif

}
