// Reading and writing a form of a few hundred components: components per second.
//   build-<you>/bin/forms_bench

#include "tests/classes/StreamedComponents.h"

#include "platform/classes/ObjectText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ControlCount = 300;

std::string LargeFormText()
{
    std::string text = "object Form1: TStreamedForm\n  Caption = 'Large'\n  Font.Name = 'MS Sans Serif'\n";
    for (int i = 0; i < ControlCount; ++i) {
        std::string n = std::to_string(i);
        text += "  object Edit" + n + ": TTestControl\n    Left = " + n + "\n    Top = " + std::to_string(i * 24) +
                "\n    Caption = 'Field " + n + "'\n    Font.Style = [fsBold]\n    Buddy = Edit" +
                std::to_string((i + 1) % ControlCount) + "\n    OnClick = ButtonClick\n  end\n";
    }
    text += "  object Watch1: TTestWatch\n    Items = <\n";
    for (int i = 0; i < ControlCount; ++i)
        text += "      item\n        Control = Edit" + std::to_string(i) + "\n      end\n";
    text += "    >\n    Left = 8\n  end\nend\n";
    return text;
}

void ReadLargeForm(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TextToBinary(LargeFormText());
    for (auto _ : state) {
        TStreamedForm form(nullptr);
        ReadInto(form, bytes);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    state.SetItemsProcessed(state.iterations() * (ControlCount + 1));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ReadLargeForm)->Unit(benchmark::kMicrosecond);

void WriteLargeForm(benchmark::State& state)
{
    TStreamedForm form(nullptr);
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

}

BENCHMARK_MAIN();
