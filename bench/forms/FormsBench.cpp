// Reading and writing a form of a few hundred components: components per second. And the
// form text <-> binary conversions of a 2 MB form, in MB/s beside reading the same bytes
// from a file with std::ifstream.
//   build-<you>/bin/forms_bench

#include "tests/classes/StreamedComponents.h"

#include "platform/classes/ObjectText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

constexpr int ControlCount = 300;

// The Buddy references form a ring: Edit0 names Edit1, which the reader has not met yet, and
// Edit299 wraps round to Edit0. Reading therefore has to settle 299 forward references and one
// backward one.
std::string LargeFormText()
{
    std::string text = "object Form1: TStreamedForm\n  Caption = 'Large'\n  Font.Name = 'MS Sans Serif'\n";
    for (int i = 0; i < ControlCount; ++i) {
        std::string n = std::to_string(i);
        text += "  object Edit" + n + ": TTestControl\n    Left = " + n + "\n    Top = " + std::to_string(i * 24) +
                "\n    Caption = 'Field " + n + "'\n    Font.Style = [fsBold]\n    Buddy = Edit" +
                std::to_string((i + 1) % ControlCount) + "\n    OnClick = ButtonClick\n  end\n";
    }
    // The watch comes after the edits, so its 300 items refer only to components already declared.
    text += "  object Watch1: TTestWatch\n    Items = <\n";
    for (int i = 0; i < ControlCount; ++i)
        text += "      item\n        Control = Edit" + std::to_string(i) + "\n      end\n";
    text += "    >\n    Left = 8\n  end\nend\n";
    return text;
}

void ReadLargeForm(benchmark::State& state)
{
    // Converted once outside the loop, so the time is the reader's alone.
    const std::vector<std::uint8_t> bytes = TextToBinary(LargeFormText());
    for (auto _ : state) {
        // A new form each time, since reading adds components to it; making and destroying the
        // form and its components is part of the measured time.
        TStreamedForm form(nullptr);
        ReadInto(form, bytes);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    // The 300 edits and Watch1 make 301 components; the form itself is not counted.
    state.SetItemsProcessed(state.iterations() * (ControlCount + 1));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ReadLargeForm)->Unit(benchmark::kMicrosecond);

void WriteLargeForm(benchmark::State& state)
{
    TStreamedForm form(nullptr);
    // The form is filled once and only writing it is timed.
    ReadInto(form, TextToBinary(LargeFormText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRoot(form));
    state.SetItemsProcessed(state.iterations() * (ControlCount + 1));
}
BENCHMARK(WriteLargeForm)->Unit(benchmark::kMicrosecond);

void ConvertLargeFormText(benchmark::State& state)
{
    const std::string text = LargeFormText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToBinary(text));
    state.SetItemsProcessed(state.iterations() * (ControlCount + 1));
}
BENCHMARK(ConvertLargeFormText)->Unit(benchmark::kMicrosecond);

// A form text of about 2 MB as the IDE writes one: panels nested four deep, each component
// with long strings (coded characters among them), a list of lines, a collection, binary
// data and extended values.
std::string TwoMegabyteFormText()
{
    std::string text = "object Form1: TForm1\n  Caption = 'Large'\n";
    int serial = 0;
    // A lambda cannot name itself, so it is handed itself as self. Each call writes one panel and,
    // while depth is above 0, four children inside it: depth 3 gives 1 + 4 + 16 + 64 = 85 panels.
    auto component = [&](auto& self, int level, int depth) -> void {
        const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
        const std::string deeper = indent + "  ";
        // The name takes the number before the increment, while the lines below use serial after
        // it: the first panel is Panel0 with Left = 0 and Top = 7.
        const std::string n = std::to_string(serial++);
        text += indent + "object Panel" + n + ": TPanel\n";
        text += deeper + "Left = " + n + "\n" + deeper + "Top = " + std::to_string(serial * 7 % 1000) + "\n";
        text += deeper + "Hint = \n" + deeper + "  'A hint that is longer than sixty-four characters, so that it is ' +\n" +
                deeper + "  'cut into pieces: Operaci'#243'n '#8212' n'#250'mero " + n + "'\n";
        text += deeper + "Ratio = 0.547337048607005300\n";
        text += deeper + "Font.Style = [fsBold, fsItalic]\n";
        text += deeper + "Lines.Strings = (\n";
        for (int i = 0; i < 6; ++i)
            text += deeper + "  'Line " + std::to_string(i) + " of panel " + n + "'\n";
        text.insert(text.size() - 1, ")");
        text += deeper + "Columns = <\n";
        // The last item gets no line break after its end, so that the closing > follows on the
        // same line.
        for (int i = 0; i < 3; ++i)
            text += deeper + "  item\n" + deeper + "    Caption = 'Column " + std::to_string(i) + "'\n" + deeper +
                    "    Width = " + std::to_string(64 + i) + "\n" + deeper + "  end" + (i < 2 ? "\n" : "");
        text += ">\n";
        text += deeper + "Picture.Data = {\n";
        for (int line = 0; line < 4; ++line) {
            text += deeper + "  ";
            for (int i = 0; i < 32; ++i)
                text += "0123456789ABCDEF"[(serial + line + i) % 16], text += "0123456789ABCDEF"[i % 16];
            text += line == 3 ? "}\n" : "\n";
        }
        text += deeper + "OnClick = PanelClick\n";
        // The children follow the panel's own properties and precede its end, the order the form
        // text requires.
        if (depth > 0)
            for (int i = 0; i < 4; ++i)
                self(self, level + 1, depth - 1);
        text += indent + "end\n";
    };
    // The size is tested only between whole trees of 85 panels, so the text ends somewhat over
    // 2,000,000 bytes but with each object closed.
    while (text.size() < 2'000'000)
        component(component, 1, 3);
    text += "end\n";
    return text;
}

const std::string& LargeText()
{
    // Built on the first call and kept, so the benchmarks that use it work on identical bytes.
    // Each calls it before its loop, which keeps the building out of the time.
    static const std::string text = TwoMegabyteFormText();
    return text;
}

void ConvertTwoMegabytesToBinary(benchmark::State& state)
{
    const std::string& text = LargeText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToBinary(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ConvertTwoMegabytesToBinary)->Unit(benchmark::kMillisecond);

void ConvertTwoMegabytesToText(benchmark::State& state)
{
    const std::vector<std::uint8_t> binary = TextToBinary(LargeText());
    // The comparison is byte for byte, so the generator has to match the converter's layout
    // exactly, down to brackets, indents and the split of long strings. After SkipWithError the
    // loop below runs no iterations and the benchmark is reported as failed.
    if (BinaryToText(binary) != LargeText())
        state.SkipWithError("the form does not come back as its text");
    for (auto _ : state)
        benchmark::DoNotOptimize(BinaryToText(binary));
    // Counted in the text's bytes, as the other direction and the file read are.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeText().size()));
    state.counters["binary_bytes"] = static_cast<double>(binary.size());
}
BENCHMARK(ConvertTwoMegabytesToText)->Unit(benchmark::kMillisecond);

// The yardstick: the same text read from a file into a string.
void ReadTwoMegabytesWithIfstream(benchmark::State& state)
{
    // The random number keeps runs going on at the same time from sharing, or removing, each
    // other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("forms-bench-" + std::to_string(std::random_device()()) + ".dfm");
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before the first read.
    std::ofstream(path, std::ios::binary) << LargeText();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        // The parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeText().size()));
}
BENCHMARK(ReadTwoMegabytesWithIfstream)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
