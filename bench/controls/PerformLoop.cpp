// Perform of an ordinary message through a shown form's window procedure, with and
// without a procedure chained in front, timed by a plain loop: the Windows build has no
// Google Benchmark. Prints nanoseconds and allocations per message, the best of a few runs.
#include "bench/controls/ChainedProcedure.h"
#include "platform/controls/Application.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Messages.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int Messages = 10'000'000;
constexpr int Runs = 5;

void Measure(const char* name, TForm& form)
{
    double best = 0;
    const std::size_t before = AllocationCount();
    for (int run = 0; run < Runs; ++run) {
        // The results are summed into a volatile so that no call can be left out.
        volatile LRESULT sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Messages; ++i)
            sink = sink + form.Perform(WM_USER, 0, 0);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        const double perMessage = took.count() / Messages;
        best = run == 0 ? perMessage : std::min(best, perMessage);
    }
    const double allocations = static_cast<double>(AllocationCount() - before) / (double(Messages) * Runs);
    std::printf("%-32s %8.2f ns per Perform, %.3f allocations per message\n", name, best, allocations);
}

}

int main()
{
    TRunTime runTime;
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Measure("Perform, form only", *form);
    TChained chained{form->WindowProc()};
    form->SetWindowProc(Method<&TChained::Proc>(&chained));
    Measure("Perform, chained procedure", *form);
    form->SetWindowProc(chained.Saved);
    return 0;
}
