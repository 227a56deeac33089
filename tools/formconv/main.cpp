// formconv: a form between its text and its binary stream, either way.
//   formconv [--text | --binary] [--bare] [--codepage N] IN OUT
// See Usage below and the README's section on formconv.

#include "platform/classes/ObjectText.h"
#include "platform/classes/Stream.h"
#include "platform/os/File.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char UsageText[] =
    "usage: formconv [--text | --binary] [--bare] [--codepage N] IN OUT\n"
    "Converts a form between its text and its binary stream. IN's content picks the\n"
    "direction: a binary form (the \"TPF0\" stream, bare or in the resource header of a\n"
    "binary .dfm file) becomes text; anything else is read as text and becomes binary.\n"
    "IN or OUT \"-\" is the standard input or output.\n"
    "  --text         read IN as a binary form and write text\n"
    "  --binary       read IN as text and write a binary form\n"
    "  --bare         write the bare stream, as a program's RCDATA resource holds it,\n"
    "                 instead of a binary .dfm file in its resource header\n"
    "  --codepage N   the Windows code page of a text that is not UTF-8 (default: the\n"
    "                 system's ANSI code page, 1252 where there is none)\n"
    "  --help         print this and exit\n";

// Goes to standard error, so it never mixes with a form written to standard output. The 2 tells a
// wrong command line from a failed conversion, read or write, which end with 1.
int Usage()
{
    std::cerr << UsageText;
    return 2;
}

struct TOptions {
    // Empty until --text or --binary is given; main then lets the input's content decide.
    std::optional<bool> ToText;
    bool Bare = false;
    // 0 stands for no --codepage; ParseArguments refuses a given 0, so the two cannot be confused.
    unsigned CodePage = 0;
    std::vector<std::string> Files;
};

// The options, or nothing when they are not a command line of formconv.
std::optional<TOptions> ParseArguments(const std::vector<std::string>& args)
{
    TOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--text" || arg == "--binary") {
            // A second direction is refused, even the same one again.
            if (options.ToText)
                return std::nullopt;
            options.ToText = arg == "--text";
        } else if (arg == "--bare") {
            options.Bare = true;
        } else if (arg == "--codepage") {
            // Steps on to the option's value, so the loop does not take it for a file name;
            // --codepage as the last argument has none.
            if (++i == args.size())
                return std::nullopt;
            const std::string& number = args[i];
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), options.CodePage);
            // from_chars stops at the first character that is no digit: "1252x" parses as 1252 but
            // leaves end before the x, and is refused. An empty, negative or too large number sets
            // error.
            if (error != std::errc() || end != number.data() + number.size() || options.CodePage == 0)
                return std::nullopt;
        } else if (arg.size() > 1 && arg.starts_with('-')) {
            return std::nullopt;
        } else {
            // A lone "-" is one character long, so it passes the option check above and lands here
            // as a standard stream.
            options.Files.push_back(arg);
        }
    }
    if (options.Files.size() != 2)
        return std::nullopt;
    return options;
}

// Returns the reason for a failure, or nothing on success, when bytes holds the input.
std::optional<std::string> ReadInput(const std::string& path, std::string& bytes)
{
    return path == "-" ? ReadStandardInput(bytes) : ReadWholeFile(path, bytes);
}

std::optional<std::string> WriteOutput(const std::string& path, std::string_view bytes)
{
    return path == "-" ? WriteStandardOutput(bytes) : WriteWholeFile(path, bytes);
}

}

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before parsing, so --help works without file names and next to arguments that
    // would be refused.
    for (const std::string& arg : args)
        if (arg == "--help") {
            std::cout << UsageText;
            return 0;
        }
    const std::optional<TOptions> options = ParseArguments(args);
    if (!options)
        return Usage();
    const std::string& in = options->Files[0];
    const std::string& out = options->Files[1];
    const std::string inName = in == "-" ? "<stdin>" : in;

    std::string bytes;
    if (std::optional<std::string> failure = ReadInput(in, bytes)) {
        std::cerr << "formconv: cannot read " << in << ": " << *failure << '\n';
        return 1;
    }
    TMemoryStream input({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    TMemoryStream output;
    try {
        // Asked even when the direction is given, because the choice between the two binary
        // readers below needs it too.
        const bool binary = IsBinaryForm(input);
        const bool toText = options->ToText.value_or(binary);
        // A first byte of 0xFF means the resource header; a bare stream starts with the T of
        // "TPF0". With --text on input that is not a binary form, binary is false, the byte is not
        // looked at and ObjectBinaryToText gets the input.
        if (toText && binary && input.Memory()[0] == 0xFF)
            ObjectResourceToText(input, output);
        else if (toText)
            ObjectBinaryToText(input, output);
        else if (options->Bare)
            ObjectTextToBinary(input, output, options->CodePage);
        else
            ObjectTextToResource(input, output, options->CodePage);
    } catch (const EParserError& error) {
        // Gives the place as name:line:column, for example "<stdin>:3:7: error: ...", which an
        // error without a position cannot have.
        std::cerr << inName << ':' << error.Line() << ':' << error.Column() << ": error: " << error.Reason() << '\n';
        return 1;
    } catch (const Exception& error) {
        std::cerr << inName << ": error: " << error.Message() << '\n';
        return 1;
    }
    // OUT is first touched here, after the whole conversion: a form that fails to convert leaves
    // an existing OUT as it was, and IN and OUT may name the same file.
    const std::span<const std::uint8_t> written = output.Memory();
    if (std::optional<std::string> failure =
            WriteOutput(out, {reinterpret_cast<const char*>(written.data()), written.size()})) {
        std::cerr << "formconv: cannot write " << out << ": " << *failure << '\n';
        return 1;
    }
    return 0;
}
