// Writing and reading one entry: what every recording tick and every playback tick does with text.
#include "input/scripted/ScriptedDesktop.h"
#include "replay/CursorEntry.h"

#include <benchmark/benchmark.h>

namespace {

// The pointer's position as a position entry, read from the scripted desktop.
void BM_PositionText(benchmark::State& state)
{
    auto scripted = std::make_unique<input::ScriptedDesktop>();
    scripted->PlaceCursor(1023, -767);
    auto previous = input::InstallDesktop(std::move(scripted));
    for (auto _ : state)
        benchmark::DoNotOptimize(replay::PositionText());
    input::InstallDesktop(std::move(previous));
}
BENCHMARK(BM_PositionText);

void BM_FormatPosition(benchmark::State& state)
{
    int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(replay::FormatPosition(x, 767));
        x = (x + 1) & 1023;
    }
}
BENCHMARK(BM_FormatPosition);

// Both coordinates of an entry, as one playback tick reads them.
void BM_EntryCoordinate(benchmark::State& state, const char* entry)
{
    const std::string text = entry;
    for (auto _ : state) {
        benchmark::DoNotOptimize(replay::EntryCoordinate('y', text));
        benchmark::DoNotOptimize(replay::EntryCoordinate('x', text));
    }
}
BENCHMARK_CAPTURE(BM_EntryCoordinate, position, "1023,767");
BENCHMARK_CAPTURE(BM_EntryCoordinate, click, "-1023,767lklik");

}  // namespace
