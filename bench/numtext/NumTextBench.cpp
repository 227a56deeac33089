/*
 * Times turning decimal texts into numbers and doubles into text, beside std::from_chars and
 * std::to_chars on the same values. The inputs come from generators with fixed seeds and are built
 * once, on first use, so runs and benchmarks can be compared. Each loop goes round its 1024
 * inputs, starting again after the last. The benchmarks that count allocations fetch their inputs
 * before they read the counter, so building these is not counted.
 */
#include "numtext/NumText.h"
#include "platform/classes/FormatSettings.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t InputCount = 1024;

// Short decimal texts as a user types them: up to six integer and four fraction digits.
const std::vector<std::string>& DecimalTexts()
{
    static const std::vector<std::string> texts = [] {
        std::mt19937 random(7);
        std::vector<std::string> result;
        // Even k gets a fraction and each fifth k a minus sign, so k = 10 has both and k = 1
        // neither. The fraction is not padded, so it may have fewer than four digits.
        for (std::size_t k = 0; k < InputCount; ++k) {
            std::string text = std::to_string(random() % 1000000);
            if (k % 2 == 0)
                text += "." + std::to_string(random() % 10000);
            if (k % 5 == 0)
                text.insert(0, "-");
            result.push_back(text);
        }
        return result;
    }();
    return texts;
}

// The same numbers with their integer digits grouped by the thousands separator of the
// C and en-US locales, and as amounts in their currency: "-1,234.5", "-$1,234.5".
std::vector<std::string> Grouped(const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& plain : DecimalTexts()) {
        const std::size_t sign = plain[0] == '-' ? 1 : 0;
        std::size_t end = plain.find('.');
        if (end == std::string::npos)
            end = plain.size();
        std::string text = plain;
        // Works from the right, so an inserted comma never shifts a position still to come. For
        // "-1234.5" sign is 1 and end is 5: a comma goes in at 2, giving "-1,234.5", and the loop
        // stops as 2 is not above 4. Three digits or fewer get none.
        for (std::size_t at = end; at > sign + 3; at -= 3)
            text.insert(at - 3, ",");
        // Comes after the grouping, whose positions it would shift, and lands between the sign and
        // the digits.
        text.insert(sign, prefix);
        result.push_back(text);
    }
    return result;
}

const std::vector<std::string>& GroupedTexts()
{
    static const std::vector<std::string> texts = Grouped("");
    return texts;
}

const std::vector<std::string>& CurrencyTexts()
{
    static const std::vector<std::string> texts = Grouped("$");
    return texts;
}

const std::vector<double>& RandomDoubles()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(11);
        std::vector<double> result;
        while (result.size() < InputCount) {
            // Random bits rather than a random number in a range, so the values spread over the
            // whole range of exponents. Infinities and NaNs are dropped and drawn again.
            const double value = std::bit_cast<double>(random());
            if (std::isfinite(value))
                result.push_back(value);
        }
        return result;
    }();
    return values;
}

void ReportAllocations(benchmark::State& state, std::size_t before)
{
    // kAvgIterations makes the library divide the difference by the iteration count.
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
}

// Run under LC_ALL=C.UTF-8 (or en_US.UTF-8), whose thousands separator and currency the
// grouped texts have; BM_FromChars reads the same numbers' plain digits.
void TextToNumberOf(benchmark::State& state, const std::vector<std::string>& texts)
{
    // The separator is a global setting and has to match the dot in the texts. It is not put back,
    // so the benchmarks that depend on it each set it themselves.
    FormatSettings.DecimalSeparator = '.';
    std::size_t k = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToNumber(texts[k]));
        k = (k + 1) % texts.size();
    }
    ReportAllocations(state, before);
}

void BM_TextToNumber(benchmark::State& state)
{
    TextToNumberOf(state, DecimalTexts());
}
BENCHMARK(BM_TextToNumber);

void BM_TextToNumberGrouped(benchmark::State& state)
{
    TextToNumberOf(state, GroupedTexts());
}
BENCHMARK(BM_TextToNumberGrouped);

void BM_TextToNumberCurrency(benchmark::State& state)
{
    TextToNumberOf(state, CurrencyTexts());
}
BENCHMARK(BM_TextToNumberCurrency);

void BM_TextToFloat(benchmark::State& state)
{
    FormatSettings.DecimalSeparator = '.';
    const auto& texts = DecimalTexts();
    std::size_t k = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        long double value;
        benchmark::DoNotOptimize(TextToFloat(texts[k], value));
        benchmark::DoNotOptimize(value);
        k = (k + 1) % texts.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TextToFloat);

// The texts have no grouping or currency, which std::from_chars would stop at. It reads a double
// here, where BM_TextToFloat reads a long double.
void BM_FromChars(benchmark::State& state)
{
    const auto& texts = DecimalTexts();
    std::size_t k = 0;
    for (auto _ : state) {
        double value;
        const std::string& text = texts[k];
        benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
        k = (k + 1) % texts.size();
    }
}
BENCHMARK(BM_FromChars);

void BM_FloatToStr(benchmark::State& state)
{
    FormatSettings.DecimalSeparator = '.';
    const auto& values = RandomDoubles();
    std::size_t k = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(values[k]));
        k = (k + 1) % values.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FloatToStr);

void BM_ToChars17(benchmark::State& state)
{
    const auto& values = RandomDoubles();
    std::size_t k = 0;
    for (auto _ : state) {
        // Seventeen digits identify any double. The longest result has a sign, 17 digits, a point
        // and an exponent such as e-308, 24 characters, so 32 is enough.
        char text[32];
        benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, values[k], std::chars_format::general, 17));
        benchmark::DoNotOptimize(text);
        k = (k + 1) % values.size();
    }
}
BENCHMARK(BM_ToChars17);

}

BENCHMARK_MAIN();
