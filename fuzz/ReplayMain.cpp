#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Every input also goes in cut short at each length, as a crash most often hides there.
void Replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    for (std::size_t size = 0; size <= bytes.size(); ++size)
        LLVMFuzzerTestOneInput(bytes.data(), size);
    std::cout << "replayed " << file.string() << " (" << bytes.size() << " bytes)\n";
}

}

// Without libFuzzer (GCC builds), the fuzz target runs the given files, and every file in
// the given folders, as a test.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FILE-OR-FOLDER...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                Replay(entry.path());
        } else if (std::filesystem::exists(path)) {
            Replay(path);
        } else {
            std::cerr << "no such input: " << path.string() << "\n";
            return 2;
        }
    }
    return 0;
}
