#pragma once

#include <filesystem>
#include <random>
#include <string>

// A new, empty folder of the caller's own in the system's temporary folder, named prefix
// and a random number. Other builds and worktrees run the same tests at the same time, so
// a name made of the test's name alone would be theirs too; the name is claimed by
// creating the folder, which fails where it exists.
inline std::filesystem::path MakeTemporaryFolder(const std::string& prefix)
{
    std::random_device random;
    for (;;) {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}
