// formconv's outputs and inputs as files: what it writes where, what it refuses and why,
// and that it leaves nothing behind. A refusal that only a user without the right can meet
// runs formconv as the user nobody when these tests run with the rights to everything.

#include "tests/classes/FormconvFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The caption repeats the form's name, so the search for the caption's value further down includes
// its type and length bytes to tell the two apart.
const char FormText[] = "object Form1: TForm1\n  Caption = 'Form1'\nend\n";
const char SetprivPath[] = "/usr/bin/setpriv";

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller goes on.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives the cases a folder that can be put back to a known state, and knows whether the process
// has the rights to everything. The order is SetUp, then Unprivileged where a case needs it, then
// Reset before each table row, then TearDown, which also removes the copied tool.
class FormconvFiles : public FormconvFolder {
protected:
    void SetUp() override
    {
        // The base class makes FDir, which Reset and the probe below need.
        FormconvFolder::SetUp();
        Reset();
        // A read-only file that this process can still write shows the rights to everything.
        const fs::path probe = FDir / "probe";
        WriteBytes(probe, "");
        fs::permissions(probe, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Append mode leaves the content alone; what counts is whether the open succeeds. The mode
        // bits deny writing to the owner too, so success means that they do not bind this process.
        FPrivileged = std::ofstream(probe, std::ios::app).is_open();
        fs::permissions(probe, fs::perms::owner_all);
        Reset();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Rights come back before the removal, since an ordinary user cannot empty a folder that
        // is closed to writing. Errors of the removal are ignored, so cleaning up does not fail a
        // test that has passed.
        RestoreRights(FDir);
        fs::remove_all(FDir, ignored);
        // Still empty unless Unprivileged got as far as making the folder.
        if (!FToolDir.empty())
            fs::remove_all(FToolDir, ignored);
    }

    // The command line that runs formconv as the user nobody: a copy of it where that user
    // may run it (the build's folder may be closed to others) under setpriv. Empty, with
    // the reason in FNoUnprivileged, where that cannot be.
    std::vector<std::string> Unprivileged()
    {
        if (!fs::exists(SetprivPath)) {
            FNoUnprivileged = std::string(SetprivPath) + ", which would run formconv as a user who may not, is missing";
            return {};
        }
        // The copy lives outside FDir: Reset empties that folder between cases, and the check of
        // its entries would count the tool.
        FToolDir = MakeTemporaryFolder("formconv-files-tool");
        const fs::path tool = FToolDir / "formconv";
        fs::copy_file(FORMCONV_PATH, tool);
        const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
        // The folder needs its execute bit for others as well, or the user nobody could not reach
        // the file inside it.
        fs::permissions(FToolDir, open);
        fs::permissions(tool, open);
        // The first element is the program and the rest are its arguments, so callers split the
        // vector there. Clearing the supplementary groups keeps group rights of the calling user
        // from carrying over, and "--" ends setpriv's own options.
        const std::vector<std::string> command = {SetprivPath, "--reuid=65534", "--regid=65534", "--clear-groups",
                                                  "--", tool.string()};
        // That user must reach this test's folder as well: the form it reads is there.
        std::vector<std::string> probe(command.begin() + 1, command.end());
        // The trial run writes to standard output, so it needs no right to write in the folder and
        // leaves no file there.
        probe.insert(probe.end(), {PathOf("in.dfm"), "-"});
        const TProcessResult run = RunProcess(SetprivPath, probe);
        if (run.ExitCode != 0) {
            // Keeps the first line of the error. Without a line break find returns npos, and
            // substr then takes the whole text.
            FNoUnprivileged = "the user nobody cannot run formconv on this test's files: " +
                              run.Error.substr(0, run.Error.find('\n'));
            return {};
        }
        return command;
    }

    // Afterwards FDir holds in.dfm and nothing else, which is why the expected entries of a case
    // start from that name.
    void Reset()
    {
        std::error_code ignored;
        if (fs::exists(FDir, ignored))
            RestoreRights(FDir);
        // Called without an error code, so a folder that cannot be emptied throws here instead of
        // letting a case start on the remains of the one before.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        WriteBytes(FDir / "in.dfm", FormText);
    }
    // Adds the owner's rights to what lies below dir, not to dir itself. The iterator enters a
    // folder when it is advanced, after the loop body has opened that folder, so closed folders
    // are walked too. Links are left out because fs::permissions follows them and would change the
    // target, or fail where there is none.
    static void RestoreRights(const fs::path& dir)
    {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir, ignored))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Lists one level, without descending. A link whose target is missing still counts as an
    // entry.
    std::set<std::string> Entries(const fs::path& dir) const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path FToolDir;
    bool FPrivileged = false;
    // Set together with an empty result of Unprivileged, and printed when a case is passed over.
    std::string FNoUnprivileged;
};

// One row of the table below. The rows are initialised by position, so the order of these members
// is the order of the values there.
struct TFileCase {
    std::string Name;
    // Needs what only a POSIX system has: links, devices, pipes, mode bits.
    bool PosixOnly;
    // The refusal shows only to a user without the rights to everything.
    bool Unprivileged;
    // May be empty, as may Check; the loop tests both before calling them.
    std::function<void(FormconvFiles&)> Prepare;
    std::vector<std::string> Arguments;
    int ExitCode;
    // What formconv says, up to the system's reason, then the reason (as POSIX words it).
    std::string Refusal;
    // A reason that ends in a line break is formconv's own wording and is compared on every
    // system. Others come from the system and are compared where posix is true.
    std::string Reason;
    // What must hold afterwards, with the folder's entries.
    std::function<void()> Check;
    // Compared for equality, so a temporary file left behind fails the case just as a missing
    // output does.
    std::set<std::string> Left;
};

// Makes a reference output first, then the table that refers to it, then runs the rows one after
// another. A row goes through Reset, Prepare, the run, the comparison of exit code and error text,
// Check and the list of entries.
TEST_F(FormconvFiles, WhatItWritesWhereAndWhatItRefuses)
{
#ifndef _WIN32
    const bool posix = true;
#else
    const bool posix = false;
#endif
    // The table stores finished path strings. They stay valid across Reset because it makes the
    // folder again under the same name.
    auto path = [this](const std::string& name) { return PathOf(name); };
    // The reference comes from formconv itself, so the rows test where the bytes go and not what
    // they mean. EXPECT is used because ASSERT returns without a value, which a lambda that
    // returns a string cannot do.
    const std::string expected = [&] {
        EXPECT_EQ(RunProcess(FORMCONV_PATH, {path("in.dfm"), path("expected.dfm")}).ExitCode, 0);
        std::string bytes = ReadBytes(path("expected.dfm"));
        fs::remove(path("expected.dfm"));
        return bytes;
    }();
    ASSERT_TRUE(expected.starts_with("\xFF\x0A")) << expected;
    // Drops the resource header. For FormText the bare stream has 34 bytes, and the caption's
    // value starts at byte 25. The last case cuts three bytes, the two closing zeros and the "1",
    // so the stream ends at byte 31 inside that value.
    const std::string bare = expected.substr(expected.find("TPF0"));
    // What the user's mask leaves of a new file's rights.
    WriteBytes(FDir / "masked", "");
    // Measured on a real file, as asking for the mask would mean setting it. The child process
    // inherits the same mask.
    const fs::perms newFile = fs::status(FDir / "masked").permissions();
    fs::remove(FDir / "masked");

    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Mode 0640 differs from the 0644 that a new file gets under the common mask 022, so a file
    // that was made afresh instead of keeping its bits would show.
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const std::vector<TFileCase> cases = {
        {"a new file gets the rights the user's mask leaves", false, false, {}, {path("in.dfm"), path("out.dfm")}, 0,
         "", "",
         [&] {
             EXPECT_EQ(ReadBytes(path("out.dfm")), expected);
             if (posix) {
                 EXPECT_EQ(fs::status(path("out.dfm")).permissions(), newFile);
             }
         },
         {"in.dfm", "out.dfm"}},
        {"a replaced file keeps its permission bits", true, false,
         [&](FormconvFiles&) {
             WriteBytes(path("out.dfm"), "old");
             fs::permissions(path("out.dfm"), ownerOnly);
         },
         {path("in.dfm"), path("out.dfm")}, 0, "", "",
         [&] {
             EXPECT_EQ(ReadBytes(path("out.dfm")), expected);
             EXPECT_EQ(fs::status(path("out.dfm")).permissions(), ownerOnly);
         },
         {"in.dfm", "out.dfm"}},
        {"a read-only file is refused and kept", false, true,
         [&](FormconvFiles&) {
             WriteBytes(path("out.dfm"), "old");
             fs::permissions(path("out.dfm"), readOnly);
         },
         {path("in.dfm"), path("out.dfm")}, 1, "formconv: cannot write " + path("out.dfm") + ": ", "Permission denied",
         [&] {
             // The old content shows that the refusal came before the file was truncated or
             // replaced.
             EXPECT_EQ(ReadBytes(path("out.dfm")), "old");
             EXPECT_EQ(fs::status(path("out.dfm")).permissions(), readOnly);
         },
         {"in.dfm", "out.dfm"}},
        {"a symbolic link is followed and its target written", true, false,
         [&](FormconvFiles&) {
             WriteBytes(path("target.dfm"), "old");
             fs::permissions(path("target.dfm"), ownerOnly);
             // The target is relative and resolves against the link's own folder, not against the
             // directory formconv runs in.
             fs::create_symlink("target.dfm", path("link.dfm"));
         },
         {path("in.dfm"), path("link.dfm")}, 0, "", "",
         [&] {
             // Renaming a new file over the link's path would have replaced the link itself.
             EXPECT_TRUE(fs::is_symlink(path("link.dfm")));
             EXPECT_EQ(ReadBytes(path("target.dfm")), expected);
             EXPECT_EQ(fs::status(path("target.dfm")).permissions(), ownerOnly);
         },
         {"in.dfm", "link.dfm", "target.dfm"}},
        {"a link to nothing makes the file it names", true, false,
         [&](FormconvFiles&) { fs::create_symlink("made.dfm", path("link.dfm")); }, {path("in.dfm"), path("link.dfm")},
         0, "", "",
         [&] {
             EXPECT_TRUE(fs::is_symlink(path("link.dfm")));
             // symlink_status does not follow links, so made.dfm has to be a file in its own
             // right.
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path("made.dfm"))));
             EXPECT_EQ(ReadBytes(path("made.dfm")), expected);
         },
         {"in.dfm", "link.dfm", "made.dfm"}},
        {"a device is written in place", true, false, {}, {path("in.dfm"), "/dev/null"}, 0, "", "",
         [&] { EXPECT_TRUE(fs::is_character_file("/dev/null")); }, {"in.dfm"}},
        {"a full device says so and stays a device", true, false, {}, {path("in.dfm"), "/dev/full"}, 1,
         "formconv: cannot write /dev/full: ", "No space left on device",
         [&] { EXPECT_TRUE(fs::is_character_file("/dev/full")); }, {"in.dfm"}},
        {"a directory is no output", false, false, [&](FormconvFiles&) { fs::create_directory(path("out")); },
         {path("in.dfm"), path("out")}, 1, "formconv: cannot write " + path("out") + ": ", "Is a directory",
         [&] { EXPECT_TRUE(fs::is_empty(path("out"))); }, {"in.dfm", "out"}},
        {"a folder that does not exist", false, false, {}, {path("in.dfm"), path("nofolder/out.dfm")}, 1,
         "formconv: cannot write " + path("nofolder/out.dfm") + ": ", "No such file or directory", {}, {"in.dfm"}},
        {"a folder the user may not write in", true, true,
         [&](FormconvFiles&) {
             fs::create_directory(path("locked"));
             // Mode 0555: the folder can be entered and listed but takes no new entries.
             fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
         },
         {path("in.dfm"), path("locked/out.dfm")}, 1, "formconv: cannot write " + path("locked/out.dfm") + ": ",
         "Permission denied", [&] { EXPECT_TRUE(fs::is_empty(path("locked"))); }, {"in.dfm", "locked"}},
        {"an input that is a directory", false, false, [&](FormconvFiles&) { fs::create_directory(path("dir.dfm")); },
         {path("dir.dfm"), path("out.dfm")}, 1, "formconv: cannot read " + path("dir.dfm") + ": ", "Is a directory", {},
         {"in.dfm", "dir.dfm"}},
        {"an input that does not exist", false, false, {}, {path("missing.dfm"), path("out.dfm")}, 1,
         "formconv: cannot read " + path("missing.dfm") + ": ", "No such file or directory", {}, {"in.dfm"}},
        {"an input the user may not read", true, true,
         [&](FormconvFiles&) { fs::permissions(path("in.dfm"), fs::perms::none); }, {path("in.dfm"), path("out.dfm")},
         1, "formconv: cannot read " + path("in.dfm") + ": ", "Permission denied", {}, {"in.dfm"}},
        // The bare stream cut inside the caption's value, which starts with its type and length.
        {"a stream that ends early says at which byte", false, false,
         [&](FormconvFiles&) { WriteBytes(path("cut.dfm"), bare.substr(0, bare.size() - 3)); },
         {path("cut.dfm"), path("out.txt")}, 1, path("cut.dfm") + ": error: ",
         "The stream ends early, at byte " + std::to_string(bare.size() - 3) + ", in the part that starts at byte " +
             std::to_string(bare.find("\x06\x05" "Form1")) + "\n",
         {}, {"in.dfm", "cut.dfm"}},
    };
    // Worked out once, while in.dfm still stands from SetUp, because the trial run reads it. For
    // an ordinary user the vector stays empty, and the loop then runs formconv directly.
    const std::vector<std::string> unprivileged = FPrivileged && posix ? Unprivileged() : std::vector<std::string>();
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.PosixOnly && !posix)
            continue;
        Reset();
        if (c.Prepare)
            c.Prepare(*this);
        std::string program = FORMCONV_PATH;
        std::vector<std::string> arguments = c.Arguments;
        if (c.Unprivileged && FPrivileged && posix) {
            if (unprivileged.empty()) {
                // Leaves out this one row. GTEST_SKIP would return from the test and drop the rows
                // after it.
                std::cout << "[ SKIPPED  ] " << c.Name << ": these tests may do anything, and " << FNoUnprivileged
                          << "\n";
                continue;
            }
            // Puts setpriv's options and the copied tool's path in front of the case's arguments;
            // setpriv itself becomes the program.
            arguments.insert(arguments.begin(), unprivileged.begin() + 1, unprivileged.end());
            program = unprivileged[0];
        }
        const TProcessResult run = RunProcess(program, arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Error;
        // Success must leave the error output empty. A refusal is compared whole where the wording
        // is known, with a line break added to a system reason. Elsewhere it must start as
        // expected and say more than a single character after that.
        if (c.Refusal.empty())
            EXPECT_EQ(run.Error, "");
        else if (posix || c.Reason.ends_with('\n'))
            EXPECT_EQ(run.Error, c.Refusal + c.Reason + (c.Reason.ends_with('\n') ? "" : "\n"));
        else
            EXPECT_TRUE(run.Error.starts_with(c.Refusal) && run.Error.size() > c.Refusal.size() + 1) << run.Error;
        if (c.Check)
            c.Check();
        EXPECT_EQ(Entries(FDir), c.Left);
    }
}

// The same output written through a pipe: the writer is formconv, the reader the shell's cat.
#ifndef _WIN32
TEST_F(FormconvFiles, APipeIsWrittenInPlace)
{
    ASSERT_EQ(RunProcess("/usr/bin/mkfifo", {PathOf("pipe")}).ExitCode, 0);
    // Opening a pipe waits for the other end, so cat has to run in the background while formconv
    // writes. The status is saved before wait, which lets cat finish its file without replacing
    // formconv's exit code. The paths are passed as positional arguments, so the shell does not
    // split or expand them.
    const TProcessResult run = RunProcess(
        "/bin/sh", {"-c", "cat \"$1\" > \"$2\" & \"$3\" \"$4\" \"$1\"; status=$?; wait; exit $status", "sh",
                    PathOf("pipe"), PathOf("got"), FORMCONV_PATH, PathOf("in.dfm")});
    ASSERT_EQ(run.ExitCode, 0) << run.Error;
    // The path still names the pipe, so the output went through it and did not replace it.
    EXPECT_TRUE(fs::is_fifo(PathOf("pipe")));
    EXPECT_TRUE(ReadBytes(PathOf("got")).starts_with("\xFF\x0A"));
    EXPECT_EQ(Entries(FDir), (std::set<std::string>{"in.dfm", "pipe", "got"}));
}

// Only a user with the rights to everything can replace another's file.
TEST_F(FormconvFiles, AFileReplacedForAnotherUserStaysTheirs)
{
    if (!FPrivileged)
        GTEST_SKIP() << "only a user with the rights to everything can write another user's file";
    WriteBytes(PathOf("out.dfm"), "old");
    // The numeric ids are the ones setpriv uses above, so no account name has to exist.
    ASSERT_EQ(RunProcess("/bin/chown", {"65534:65534", PathOf("out.dfm")}).ExitCode, 0);
    ASSERT_EQ(RunProcess(FORMCONV_PATH, {PathOf("in.dfm"), PathOf("out.dfm")}).ExitCode, 0);
    EXPECT_TRUE(ReadBytes(PathOf("out.dfm")).starts_with("\xFF\x0A"));
    EXPECT_EQ(RunProcess("/usr/bin/stat", {"-c", "%u:%g", PathOf("out.dfm")}).Output, "65534:65534\n");
}

TEST_F(FormconvFiles, ADashReadsTheStandardInput)
{
    // A shell is used for its input redirection. The first dash reads standard input, the second
    // writes standard output, and --bare leaves out the resource header, so the output starts with
    // TPF0.
    const TProcessResult run =
        RunProcess("/bin/sh", {"-c", "\"$1\" --bare - - < \"$2\"", "sh", FORMCONV_PATH, PathOf("in.dfm")});
    ASSERT_EQ(run.ExitCode, 0) << run.Error;
    EXPECT_TRUE(run.Output.starts_with("TPF0")) << run.Output;
}
#endif

}
