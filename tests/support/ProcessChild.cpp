// The program the tests of RunProcess start; its first argument says what it does.
#include "tests/support/ChildArguments.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = ChildArguments(argc, argv);
    const std::string action = arguments.size() > 1 ? arguments[1] : "";
    if (action == "echo") {
        // Each argument framed, one a line, so that empty ones and white space show.
        for (std::size_t i = 2; i < arguments.size(); ++i)
            std::cout << '[' << arguments[i] << "]\n";
        return 0;
    }
    if (action == "exit" && arguments.size() == 3)
        return std::stoi(arguments[2]);
    if (action == "streams") {
        std::cout << "to output\n";
        std::cerr << "to error\n";
        return 0;
    }
    if (action == "flood" && arguments.size() == 3) {
        // Both streams in turns, each far beyond what a pipe holds.
        const std::string chunk(1024, 'x');
        for (int i = std::stoi(arguments[2]); i > 0; --i) {
            std::fwrite(chunk.data(), 1, chunk.size(), stdout);
            std::fwrite(chunk.data(), 1, chunk.size(), stderr);
        }
        return 0;
    }
    if (action == "env" && arguments.size() == 3) {
        const char* value = std::getenv(arguments[2].c_str());
        std::cout << (value != nullptr ? value : "(unset)") << '\n';
        return 0;
    }
    if (action == "hang") {
        std::cout << "started" << std::endl;
        std::this_thread::sleep_for(std::chrono::minutes(10));
        return 0;
    }
    if (action == "signal") {
        std::raise(SIGTERM);
        return 0;
    }
    std::cerr << "process_child: unknown action\n";
    return 100;
}
