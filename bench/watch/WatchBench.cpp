#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/winsys/WinSys.h"
#include "tests/support/AllocationCounter.h"
#include "watch/Tallywatch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t WM_ORDINARY = 0x0400;

TEdit* NewEdit(TForm& form, int index, const char* text)
{
    auto* edit = new TEdit(&form);
    edit->SetName("Edit" + std::to_string(index));
    edit->SetText(text);
    edit->SetParent(&form);
    return edit;
}

// state.range(0): 0 for the window alone, 1 with a TTallywatch in front;
// state.range(1): 1 when the window has its system window, shown offscreen.
void BM_OrdinaryMessage(benchmark::State& state)
{
    TForm form(nullptr);
    NewEdit(form, 1, "1");
    if (state.range(0) != 0) {
        auto* watch = new TTallywatch(&form);
        watch->Controls()->Add()->SetControl(static_cast<TWinControl*>(form.Components(0)));
    }
    if (state.range(1) != 0)
        form.Show();
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.Perform(WM_ORDINARY, 0, 0));
    state.counters["allocations/message"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OrdinaryMessage)->ArgNames({"watched", "shown"})->ArgsProduct({{0, 1}, {0, 1}});

// The walk of a list whose entries all bear other names than the control asked about.
void BM_IsWatched(benchmark::State& state)
{
    TForm form(nullptr);
    auto* watch = new TTallywatch(&form);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        watch->Controls()->Add()->SetControl(NewEdit(form, i, "0"));
    TEdit* unwatched = NewEdit(form, count, "0");
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(watch->Controls()->IsWatched(unwatched));
    state.counters["allocations/call"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.SetComplexityN(count);
}
BENCHMARK(BM_IsWatched)->Arg(3)->Arg(100)->Arg(10'000)->Complexity(benchmark::oN);

void BM_Sum(benchmark::State& state)
{
    TForm form(nullptr);
    auto* watch = new TTallywatch(&form);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        watch->Controls()->Add()->SetControl(NewEdit(form, i, i % 10 == 0 ? "abc" : "2.5"));
    for (auto _ : state)
        benchmark::DoNotOptimize(watch->Sum());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Sum)->Arg(10'000);

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitWindowSystem();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to the exit's static destructors, the toolkit's application object went after
    // what it still used, and the program crashed on its way out.
    DoneWindowSystem();
    return 0;
}
