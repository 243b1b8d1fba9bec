// What making a counter label again costs: BM_CounterLabel/0 composes it from cached glyphs,
// BM_CounterLabel/1 renders the whole string through the font library (the path every label took
// before, and text with shaping, fallback faces or markup still takes). CPU time and heap
// allocations per value. BM_DigitWarmUp: the first value of a counter at a size it has never
// drawn (all pairs of digits checked once). Headless: build/bench/pages/label_glyph_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/LabelBitmap.h"
#include "platform/ui/LabelRasterizer.h"
#include "tests/support/MallocCounter.h"

namespace {

void BM_CounterLabel(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    auto font = kv::Font::Default();
    if (!font) {
        state.SkipWithError("no default font");
        return;
    }
    kv::LabelRasterizer::Settings settings;
    settings.pixelSize = 40;
    kv::LabelRasterizer rasterizer(*font, settings);
    kv::LabelBitmap bitmap;
    std::string text;
    int value = 1000000;
    for (int i = 0; i < 200; ++i) rasterizer.ComposeSimple(std::to_string(value + i * 37), kv::Color(1.0f), bitmap);
    const uint64_t before = kv::test::MallocCounter::AllThreads();
    long made = 0;
    for (auto _ : state) {
        text = std::to_string(value += 37);
        if (full) {
            benchmark::DoNotOptimize(rasterizer.Rasterize({{text, kv::Color(1.0f)}}));
        } else if (!rasterizer.ComposeSimple(text, kv::Color(1.0f), bitmap)) {
            state.SkipWithError("the counter did not compose");
            return;
        }
        ++made;
    }
    state.counters["allocs"] = made ? static_cast<double>(kv::test::MallocCounter::AllThreads() - before) / made : 0.0;
}
BENCHMARK(BM_CounterLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DigitWarmUp(benchmark::State& state) {
    auto font = kv::Font::Default();
    if (!font) {
        state.SkipWithError("no default font");
        return;
    }
    int size = 60;
    kv::LabelBitmap bitmap;
    for (auto _ : state) {
        kv::LabelRasterizer::Settings settings;
        settings.pixelSize = ++size;  // a size never drawn before: its glyphs and pairs are made
        if (!kv::LabelRasterizer(*font, settings).ComposeSimple("1234567890", kv::Color(1.0f), bitmap)) {
            state.SkipWithError("the counter did not compose");
            return;
        }
    }
}
BENCHMARK(BM_DigitWarmUp)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
