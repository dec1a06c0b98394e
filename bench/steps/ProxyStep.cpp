// A display that answers late: the program behind the delaying proxy (bench/DelayProxy.cpp),
// holding everything delay= ms each way; with refuse=2 the proxy closes the program's second
// connection (the clock's), so that a timer paces the recording. Figures: the seconds from start
// to the window showing; the milliseconds from the click on "Jdi" to the first entry; and, while
// a steady hand takes the pointer along positions= positions one every 10 ms, the entries at the
// path's positions before its last one over the time the path took to get there.
#include "BenchStep.h"

#include <QElapsedTimer>
#include <QFile>

#include <string>

using bench::BenchStep;
using e2e::Snapshot;

namespace {

constexpr int ProxyPathX = 12, ProxyPathY = 600;

bool RecordingHasBegun(const Snapshot& s)
{
    return s.accessibleList.count > 0;
}

int EntriesOnPath(const std::vector<std::string>& entries, int positions)
{
    int count = 0;
    for (const std::string& entry : entries) {
        int x = 0, y = 0;
        if (std::sscanf(entry.c_str(), "%d,%d", &x, &y) == 2 && std::to_string(x) + "," + std::to_string(y) == entry &&
            y == ProxyPathY && x >= ProxyPathX && x < ProxyPathX + positions - 1)
            ++count;
    }
    return count;
}

}  // namespace

TEST_F(BenchStep, Proxy)
{
    const int positions = bench::NumberOption("positions", 500);
    StartServer();
    const int delay = bench::NumberOption("delay", 0), refuse = bench::NumberOption("refuse", 0);
    const QString display = StartDelayProxy(delay, refuse);
    // It says that its recording is paced by a timer.
    if (refuse)
        ExpectOnStandardError("second connection");
    ASSERT_FALSE(HasFailure());
    QElapsedTimer started;
    started.start();
    // Looked at every 5 ms, so that the first entry is timed closely. Qt's start makes many round
    // trips: the window shows late on a display far away.
    StartSubject({"DISPLAY=" + display, "MIVORO_PROBE_PERIOD=5"}, 30000 + 400 * delay);
    ASSERT_FALSE(HasFailure());
    Figure("window_shown_s", started.elapsed() / 1000.0);
    WaitFor([](const Snapshot& s) { return s.controls.at("Button1").enabled; }, "Jdi is enabled", 60000);
    ASSERT_FALSE(HasFailure());
    const QPoint jdi = ControlCentre("Button1");
    Xdotool({"mousemove", QString::number(jdi.x()), QString::number(jdi.y())});
    XTestTap("button", "1");
    QElapsedTimer clicked;
    clicked.start();
    // Finer than the harness's wait: the probe file is read every 2 ms until the first entry shows;
    // the wait after it fails the step when none came.
    while (!RecordingHasBegun(Read()) && clicked.elapsed() < 60000)
        Sleep(2);
    const double firstEntryMs = static_cast<double>(clicked.elapsed());
    WaitFor(RecordingHasBegun, "the first entry after the click on Jdi", 1);
    ASSERT_FALSE(HasFailure());
    Figure("first_entry_ms", firstEntryMs);
    Sleep(500);
    RunPath(ProxyPathX, ProxyPathY, positions, 10);
    Sleep(500);
    StopRecording(120000);
    ASSERT_FALSE(HasFailure());
    ListEntries();
    const Snapshot listed = WaitFor(
        [](const Snapshot& s) { return !s.entries.empty() && static_cast<int>(s.entries.size()) == s.accessibleList.count; },
        "the probe lists every entry", 30000);
    ASSERT_FALSE(HasFailure());
    Figure("entries_per_second", EntriesOnPath(listed.entries, positions) / ((positions - 1) / 100.0));
    // Before the proxy ends: the program's display goes with it.
    EndProgram();
}
