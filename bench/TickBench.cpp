// The main window on the real desktop, recording into a list that already holds many entries:
// prints the interval between recording ticks, what a tick costs, the CPU the process used
// while recording, and how much resident memory each prefilled entry took.
//   tick-bench ENTRIES SECONDS
// The ticks come as in the program: on X11 the main window wires "cas" to the X server's clock
// itself (app/RecorderClock.cpp), or to its timer where the server has none; on Windows to the
// component layer's periodic tick.
// Needs a desktop (on Linux an X display: run it under Xvfb; on Windows, or under Wine); prints
// "key value" lines for bench/run.sh.
#include "app/HandlerScopes.h"
#include "app/IconArt.h"
#include "app/MainForm.h"
#include "bench/ProcessStats.h"
#include "input/PlatformDesktop.h"
#include "replay/CursorEntry.h"
#include "vcl/Application.h"
#include "vcl/Timer.h"

#include "Profiling.h"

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
    size_t rank = size_t(share * double(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// Runs the event loop for a while, as the program would between two user actions: a timer of
// the layer's own ends the wait. (A local loop: quitting the application's own would close its
// windows.)
void RunEvents(vcl::TForm& owner, int milliseconds)
{
    bool over = false;
    vcl::TTimer deadline(owner);
    deadline.SetInterval(milliseconds);
    deadline.OnTimer = [&](vcl::TObject*) {
        over = true;
        deadline.SetEnabled(false);
    };
    deadline.SetEnabled(true);
    while (!over)
        vcl::Application->HandleMessage();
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
    auto desktop = input::OpenPlatformDesktop(error);
    if (!desktop) {
        std::fprintf(stderr, "tick-bench: %s\n", error.c_str());
        return 1;
    }
    input::InstallDesktop(std::move(desktop));
    // As in the program: each handler asks the desktop through one reading.
    app::OpenHandlerScopes();
    vcl::TApplication application(argc, argv);
    application.SetIcon(app::ApplicationIconArt());
    application.CreateForm(app::Form1);
    app::TForm1& form = *app::Form1;
    vcl::TListBoxItems& items = form.ListBox1->Items();

    // The window shows once first, so that what it takes to show is not counted per entry. The
    // list is filled while the window is hidden (as fast as the list can take entries, rather
    // than one a tick) with positions as a recording over a 1024x768 screen writes them.
    form.Show();
    RunEvents(form, 500);
    form.Hide();
    RunEvents(form, 200);
    const double residentBefore = bench::ResidentBytes();
    const auto prefillStart = Clock::now();
    for (long i = 0; i < entries; ++i)
        items.Add(replay::FormatPosition(int32_t(i % 1024), int32_t((i / 1024) % 768)));
    const double prefillSeconds = std::chrono::duration<double>(Clock::now() - prefillStart).count();
    form.Show();
    RunEvents(form, 1000);
    const double residentAfter = bench::ResidentBytes();
    const double storeBytes = double(items.Store().BytesUsed());

    std::vector<Clock::time_point> ticks;
    std::vector<double> costs;
    std::vector<double> cpuCosts;
    ticks.reserve(size_t(seconds) * 200 + 16);
    costs.reserve(ticks.capacity());
    cpuCosts.reserve(ticks.capacity());
    auto recorderTick = form.cas->OnTimer;
    form.cas->OnTimer = [&](vcl::TObject* sender) {
        const auto start = Clock::now();
        const double cpuStart = bench::ThreadCpuSeconds();
        ticks.push_back(start);
        recorderTick(sender);
        cpuCosts.push_back((bench::ThreadCpuSeconds() - cpuStart) * 1e6);
        costs.push_back(Milliseconds(Clock::now() - start));
    };

    const double cpuBefore = bench::ProcessCpuSeconds();
    const auto recordStart = Clock::now();
    // Under callgrind (bench/run.sh's breakdown step) only the recording is counted.
    bench::ZeroCounts();
    form.Button1->Click();
    RunEvents(form, seconds * 1000);
    form.Button2->Click();
    bench::DumpCounts("recording");
    const double wall = std::chrono::duration<double>(Clock::now() - recordStart).count();
    const double cpu = bench::ProcessCpuSeconds() - cpuBefore;

    std::vector<double> intervals;
    for (size_t i = 1; i < ticks.size(); ++i)
        intervals.push_back(Milliseconds(ticks[i] - ticks[i - 1]));
    std::printf("entries %ld\n", entries);
    std::printf("prefill_seconds %.2f\n", prefillSeconds);
    std::printf("rss_bytes_per_entry %.1f\n", entries > 0 ? (residentAfter - residentBefore) / double(entries) : 0.0);
    std::printf("store_bytes_per_entry %.1f\n", entries > 0 ? storeBytes / double(entries) : 0.0);
    std::printf("ticks %zu\n", ticks.size());
    std::printf("interval_median_ms %.2f\n", Percentile(intervals, 0.5));
    std::printf("interval_p99_ms %.2f\n", Percentile(intervals, 0.99));
    double sum = 0;
    for (double interval : intervals)
        sum += interval;
    std::printf("interval_mean_ms %.3f\n", intervals.empty() ? 0.0 : sum / double(intervals.size()));
    std::printf("interval_max_ms %.2f\n", intervals.empty() ? 0.0 : *std::max_element(intervals.begin(), intervals.end()));
    std::printf("tick_cost_median_ms %.3f\n", Percentile(costs, 0.5));
    std::printf("tick_cost_p99_ms %.3f\n", Percentile(costs, 0.99));
    std::printf("tick_cpu_median_us %.1f\n", Percentile(cpuCosts, 0.5));
    std::printf("cpu_percent %.2f\n", 100.0 * cpu / wall);
    std::printf("cpu_per_tick_us %.1f\n", ticks.empty() ? 0.0 : cpu * 1e6 / double(ticks.size()));
    std::printf("list_count %d\n", items.Count());
    std::printf("list_visible %d\n", int(form.ListBox1->Visible()));
    return 0;
}
