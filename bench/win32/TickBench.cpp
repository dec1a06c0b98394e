// The Windows main window recording into a list that already holds many entries: prints the
// interval between recording ticks and what a tick costs, as bench/TickBench.cpp does on X11.
//   tick-bench ENTRIES SECONDS
// Under Wine it needs an X display (tests/e2e-win32/run-under-wine.sh gives one). Prints
// "key value" lines.
#include "app/IconArt.h"
#include "app/MainForm.h"
#include "app/Picture.h"
#include "input/PlatformDesktop.h"
#include "replay/CursorEntry.h"
#include "vcl/Application.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The value below which the given share of the samples lies (nearest rank).
double Percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = size_t(share * double(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// Dispatches messages for a while, as the program's loop would.
void RunEvents(int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        vcl::Application->ProcessMessages();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tick-bench ENTRIES SECONDS\n");
        return 2;
    }
    const long entries = std::atol(argv[1]);
    const int seconds = std::atoi(argv[2]);

    std::string error;
    input::InstallDesktop(input::OpenPlatformDesktop(error));
    vcl::TApplication application(argc, argv);
    application.SetIcon(app::PictureOf(app::ApplicationIconArt()));
    application.CreateForm(app::Form1);
    app::TForm1& form = *app::Form1;
    vcl::TListBoxItems& items = form.ListBox1->Items();

    form.Show();
    RunEvents(500);
    const auto prefillStart = Clock::now();
    for (long i = 0; i < entries; ++i)
        items.Add(replay::FormatPosition(int32_t(i % 1024), int32_t((i / 1024) % 768)));
    const double prefillSeconds = std::chrono::duration<double>(Clock::now() - prefillStart).count();
    RunEvents(500);

    std::vector<Clock::time_point> ticks;
    std::vector<double> costs;
    auto recorderTick = form.cas->OnTimer;
    form.cas->OnTimer = [&](vcl::TObject* sender) {
        const auto start = Clock::now();
        ticks.push_back(start);
        recorderTick(sender);
        costs.push_back(Milliseconds(Clock::now() - start));
    };
    form.Button1->Click();
    RunEvents(seconds * 1000);
    form.Button2->Click();

    std::vector<double> intervals;
    for (size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(Milliseconds(ticks[i] - ticks[i - 1]));
    double sum = 0;
    for (double interval : intervals)
        sum += interval;
    std::printf("entries %ld\n", entries);
    std::printf("prefill_seconds %.2f\n", prefillSeconds);
    std::printf("ticks %zu\n", ticks.size());
    std::printf("interval_mean_ms %.3f\n", intervals.empty() ? 0.0 : sum / double(intervals.size()));
    std::printf("interval_median_ms %.2f\n", Percentile(intervals, 0.5));
    std::printf("interval_p99_ms %.2f\n", Percentile(intervals, 0.99));
    std::printf("tick_cost_median_ms %.3f\n", Percentile(costs, 0.5));
    std::printf("tick_cost_p99_ms %.3f\n", Percentile(costs, 0.99));
    std::printf("list_count %d\n", items.Count());
    return 0;
}
