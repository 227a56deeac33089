#pragma once

#include "tests/support/Process.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A file's bytes as they stand on disk.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A test that runs formconv on files in a folder of its own, named after the test.
class FormconvFolder : public testing::Test {
protected:
    void SetUp() override
    {
        FDir = MakeTemporaryFolder("formconv-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    std::string PathOf(const std::string& name) const { return (FDir / name).string(); }
    std::string ReadOut(const std::string& name) const { return ReadBytes(FDir / name); }
    // Runs formconv and keeps what it wrote to its outputs in FOutput and FError.
    int Run(const std::vector<std::string>& arguments)
    {
        const TProcessResult run = RunProcess(FORMCONV_PATH, arguments);
        FOutput = run.Output;
        FError = run.Error;
        return run.ExitCode;
    }

    std::filesystem::path FDir;
    std::string FOutput;
    std::string FError;
};
