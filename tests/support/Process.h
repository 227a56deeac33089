#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// How a program that RunProcess started ended, and what it wrote.
struct TProcessResult {
    // The code the program exited with; negative when it did not exit by itself (on POSIX
    // the negated number of the signal that ended it), so that a crash never passes for an
    // exit code a test expects.
    int ExitCode = -1;
    // The program outlived its timeout and was killed; ExitCode is then KilledExitCode.
    bool TimedOut = false;
    std::string Output;
    std::string Error;
};

// The ExitCode of a program killed for outliving its timeout.
extern const int KilledExitCode;

// Variables, by name and value, that a program gets on top of this process's environment.
using TEnvironment = std::vector<std::pair<std::string, std::string>>;

// Starts the program file with the arguments as they stand (no shell reads them), its
// environment this process's with the variables given added or replaced and its standard
// input empty; collects its standard output and error and waits for its end, killing it
// once the timeout has passed. Every text is UTF-8; on Windows the CRLF line ends of the
// program's text-mode streams arrive as LF. Raises std::runtime_error, naming the program
// and the reason, when it cannot be started.
TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const TEnvironment& environment = {},
                          std::chrono::milliseconds timeout = std::chrono::minutes(1));
