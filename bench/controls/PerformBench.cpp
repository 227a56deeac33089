// Perform of an ordinary message through a shown form's window procedure, with and
// without a procedure chained in front; allocations counted.
#include "bench/controls/ChainedProcedure.h"
#include "platform/controls/Application.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Messages.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void Measure(benchmark::State& state, TForm& form)
{
    // Read before the loop and subtracted after it, so the figure is the average per call and
    // whatever the form allocated while being shown stays out.
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.Perform(WM_USER, 0, 0));
    state.counters["allocations_per_message"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// Set by main before the benchmarks run; both dereference it unchecked.
TForm* Form = nullptr;

void BM_PerformFormOnly(benchmark::State& state)
{
    Measure(state, *Form);
}
BENCHMARK(BM_PerformFormOnly);

void BM_PerformWithChainedProcedure(benchmark::State& state)
{
    TChained chained{Form->WindowProc()};
    // The saved procedure is read before this replaces it, or the chain would call itself. The
    // object is on the stack, so the old procedure goes back before it dies.
    Form->SetWindowProc(Method<&TChained::Proc>(&chained));
    Measure(state, *Form);
    Form->SetWindowProc(chained.Saved);
}
BENCHMARK(BM_PerformWithChainedProcedure);

}

int main(int argc, char** argv)
{
    // The 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int exitCode = 0;
    {
        TRunTime runTime;
        Application->CreateForm(Form);
        Form->Show();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            exitCode = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return exitCode;
}
