// formconv: the form text to the binary component stream and back.
//   formconv IN.dfm OUT.bin
//   formconv --text IN.bin OUT.dfm

#include "platform/classes/ObjectText.h"
#include "platform/classes/Stream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: formconv IN.dfm OUT.bin\n"
                 "       formconv --text IN.bin OUT.dfm\n";
    return 2;
}

bool ReadFile(const std::string& path, TMemoryStream& stream)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
    return true;
}

// Writes beside the target and renames, so that a failed run leaves no half-written output.
bool WriteFile(const std::string& path, const void* bytes, std::size_t size)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size)) || !file.flush())
            return false;
    }
    // std::rename keeps an existing file on Windows, which a rebuild finds there.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool toText = !args.empty() && args[0] == "--text";
    if (toText)
        args.erase(args.begin());
    if (args.size() != 2)
        return Usage();
    const std::string& in = args[0];
    const std::string& out = args[1];

    TMemoryStream input;
    if (!ReadFile(in, input)) {
        std::cerr << "formconv: cannot read " << in << '\n';
        return 1;
    }
    TMemoryStream output;
    try {
        if (toText)
            ObjectBinaryToText(input, output);
        else
            ObjectTextToBinary(input, output);
    } catch (const EParserError& error) {
        std::cerr << in << ':' << error.Line() << ':' << error.Column() << ": error: " << error.Reason() << '\n';
        return 1;
    } catch (const Exception& error) {
        std::cerr << in << ": error: " << error.Message() << '\n';
        return 1;
    }
    if (!WriteFile(out, output.Memory().data(), output.Memory().size())) {
        std::cerr << "formconv: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}
