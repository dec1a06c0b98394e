// A long run, bounded in time: recording while a looping playback runs, with another process
// keeping a core busy. MIVORO_SOAK_SECONDS sets its length (default 120).
#include "Harness.h"

#include "replay/CursorEntry.h"

#include <QFile>

#include <cstdio>

using e2e::Snapshot;

namespace {

long ResidentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Exactly what the recorder writes: "x,y", optionally followed by "lklik" or "rklik".
bool WellFormed(const std::string& entry)
{
    try {
        std::string position = replay::FormatPosition(replay::EntryCoordinate('x', entry), replay::EntryCoordinate('y', entry));
        return entry == position || entry == position + replay::LeftClickSuffix || entry == position + replay::RightClickSuffix;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

class Soak : public e2e::Session {};

TEST_F(Soak, RecordingAndLoopingPlaybackUnderLoadKeepEveryEntryAndMemoryInBounds)
{
    bool set = false;
    int seconds = qEnvironmentVariableIntValue("MIVORO_SOAK_SECONDS", &set);
    if (!set || seconds <= 0)
        seconds = 120;
    StartServer();
    // The probe lists the entries only while this file exists, so that its own work does not
    // weigh on the program during the run.
    QFile listEntries(ScratchPath("list-entries"));
    ASSERT_TRUE(listEntries.open(QIODevice::WriteOnly));
    listEntries.close();
    StartProgram({"MIVORO_PROBE_PERIOD=200", "MIVORO_PROBE_ENTRIES_WHILE=" + listEntries.fileName()});

    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
    for (int step = 0; step < 10; ++step) {
        Xdotool({"mousemove", QString::number(300 + 20 * step), QString::number(400 + 10 * step)});
        Sleep(50);
    }
    XTestTap("key", "k");
    std::vector<std::string> first = WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; },
                                             "the first recording stops").entries;
    Sleep(600);
    first = Read().entries;
    listEntries.remove();

    QProcess load;
    Prepare(load);
    load.start("sh", {"-c", "while :; do :; done"});
    ASSERT_TRUE(load.waitForStarted());

    QuickClick(ControlCentre("CheckBox2"));
    QuickClick(ControlCentre("Button3"));
    QuickClick(ControlCentre("Button1"));
    WaitFor([](const Snapshot& s) { return s.controls.at("Button4").enabled && s.controls.at("Button2").enabled; },
            "playing and recording");
    Sleep(1000);
    long startKb = ResidentKilobytes(Program().processId());
    size_t startCount = static_cast<size_t>(Read().accessibleList.count);

    long peakKb = startKb;
    for (int elapsed = 0; elapsed < seconds; elapsed += 5) {
        Sleep(5000);
        peakKb = std::max(peakKb, ResidentKilobytes(Program().processId()));
    }
    XTestTap("key", "k");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button2").enabled; }, "K stops the recording");
    QuickClick(ControlCentre("Button4"));
    int count = WaitFor([](const Snapshot& s) { return !s.controls.at("Button4").enabled; }, "playback stops")
                    .accessibleList.count;
    ASSERT_TRUE(listEntries.open(QIODevice::WriteOnly));
    listEntries.close();
    Snapshot end = WaitFor([count](const Snapshot& s) { return static_cast<int>(s.entries.size()) == count; },
                           "the probe lists the entries", 10000);
    load.kill();
    load.waitForFinished();

    ASSERT_GE(end.entries.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), end.entries.begin())) << "the first recording is untouched";
    size_t malformed = std::count_if(end.entries.begin(), end.entries.end(), [](auto& e) { return !WellFormed(e); });
    EXPECT_EQ(malformed, 0u);
    size_t appended = end.entries.size() - startCount;
    EXPECT_GT(appended, 0u);
    long grownKb = peakKb - startKb;
    std::printf("[ figures  ] %d s: %zu entries appended (%.1f a second), resident memory %ld kB -> peak %ld kB (%+.1f bytes an entry)\n",
                seconds, appended, static_cast<double>(appended) / seconds, startKb, peakKb,
                appended ? 1024.0 * static_cast<double>(grownKb) / static_cast<double>(appended) : 0.0);
    // Memory follows the entries: an entry costs about 15 bytes; allow the allocator and the
    // toolkit's caches a fixed 4 MB and 64 bytes an entry.
    EXPECT_LE(grownKb, 4 * 1024 + static_cast<long>(appended / 16)) << "memory grows beyond the entries";
}
