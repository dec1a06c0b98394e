#include "BenchStep.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

using e2e::Snapshot;

namespace bench {
namespace {

std::map<std::string, QString>& GivenOptions()
{
    static std::map<std::string, QString> options;
    return options;
}

long long NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The parent named in /proc/PID/stat: the fourth field, after the command in parentheses.
pid_t ParentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    return static_cast<pid_t>(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt());
}

}  // namespace

QString Option(const char* name, const QString& fallback)
{
    auto at = GivenOptions().find(name);
    return at == GivenOptions().end() ? fallback : at->second;
}

int NumberOption(const char* name, int fallback)
{
    bool ok = false;
    const int value = Option(name).toInt(&ok);
    return ok ? value : fallback;
}

void SetOptions(const std::vector<std::string>& pairs)
{
    for (const std::string& pair : pairs) {
        const auto equals = pair.find('=');
        GivenOptions()[pair.substr(0, equals)] = QString::fromStdString(equals == std::string::npos ? "" : pair.substr(equals + 1));
    }
}

long long CpuNanoseconds(const std::vector<pid_t>& pids)
{
    long long sum = 0;
    for (pid_t pid : pids) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks + '/' + task + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly))
                sum += schedstat.readAll().split(' ').value(0).toLongLong();
        }
    }
    return sum;
}

std::vector<pid_t> DescendantsOf(pid_t pid)
{
    std::vector<pid_t> found;
    std::vector<pid_t> parents{pid};
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const QString& name : all) {
            bool number = false;
            const pid_t child = static_cast<pid_t>(name.toInt(&number));
            if (number && ParentOf(name) == parent) {
                found.push_back(child);
                parents.push_back(child);
            }
        }
    }
    return found;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString BenchStep::ProgramBinary() const
{
    return Option("program", BuildDir() + QStringLiteral("/mivoro-toy"));
}

void BenchStep::StartSubject(const QStringList& extraEnvironment, int timeoutMs)
{
    LaunchProgram(ProgramBinary(), {}, ProbeEnvironment() + extraEnvironment);
    if (HasFailure())
        return;
    const auto shown = [](const Snapshot& s) { return s.Has("Form1") && s.windows.at("Form1").visible; };
    // A program that ends before its window shows fails the step at once.
    const auto ended = [this] { return Program().state() == QProcess::NotRunning || Program().waitForFinished(0); };
    const Snapshot now = WaitFor([&](const Snapshot& s) { return shown(s) || ended(); }, "the main window shows", timeoutMs);
    if (!shown(now) && Program().state() == QProcess::NotRunning)
        ADD_FAILURE() << ProgramBinary().toStdString() << " ended (exit code " << Program().exitCode()
                      << ") before its main window showed; its standard error:\n" << ProgramErrors().toStdString();
}

QProcess& BenchStep::StartWindowOf(const QString& name, const QStringList& arguments, const QString& title)
{
    QProcess& process = StartOther(BuildDir() + QStringLiteral("/bench/") + name, arguments);
    const std::string what = "the window \"" + title.toStdString() + "\" shows";
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), '^' + title + '$'};
    WaitForStatus(QStringLiteral("xdotool"), search, 0, what.c_str());
    return process;
}

QStringList BenchStep::ProbeEnvironment()
{
    // The probe watches the quiet file's folder, which must be there from the start.
    QDir().mkpath(ScratchPath(QStringLiteral("quiet")));
    return {QStringLiteral("LD_PRELOAD=") + BuildDir() + QStringLiteral("/tests/e2e/libmivoro_probe.so"),
            QStringLiteral("MIVORO_PROBE_OUT=") + ScratchPath(QStringLiteral("probe.txt")),
            QStringLiteral("MIVORO_PROBE_QUIET_WHILE=") + ScratchPath(QStringLiteral("quiet/now")),
            QStringLiteral("MIVORO_PROBE_ENTRIES_WHILE=") + ListingPath()};
}

QString BenchStep::ListingPath() const
{
    return ScratchPath(QStringLiteral("list-entries"));
}

void BenchStep::ListEntries()
{
    EXPECT_TRUE(QFile(ListingPath()).open(QIODevice::WriteOnly)) << "cannot make " << ListingPath().toStdString();
}

void BenchStep::SetQuiet(bool quiet)
{
    QFile gate(ScratchPath(QStringLiteral("quiet/now")));
    if (quiet)
        EXPECT_TRUE(gate.open(QIODevice::WriteOnly)) << "cannot make " << gate.fileName().toStdString();
    else
        gate.remove();
}

void BenchStep::RunPath(int x, int y, int positions, int periodMs)
{
    Run(BuildDir() + QStringLiteral("/bench/pointer-path"),
        {QString::number(x), QString::number(y), QString::number(positions), QString::number(periodMs)},
        positions * periodMs * 3 + 10000);
}

double CpuDuring(const std::vector<pid_t>& pids, const std::function<void()>& during)
{
    const long long before = CpuNanoseconds(pids), start = NowNanoseconds();
    during();
    const long long finish = NowNanoseconds(), after = CpuNanoseconds(pids);
    return static_cast<double>(after - before) / 1e6 / (static_cast<double>(finish - start) / 1e9);
}

void BenchStep::StartRecordingFromKeyboard()
{
    Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Mivoro toy$"),
             QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    XTestTap(QStringLiteral("key"), QStringLiteral("Tab"));
    WaitFor([](const Snapshot& s) { return s.controls.count("Button1") && s.controls.at("Button1").focused; }, "Jdi has the focus");
    XTestTap(QStringLiteral("key"), QStringLiteral("space"));
    WaitFor([](const Snapshot& s) { return s.controls.count("Button1") && !s.controls.at("Button1").enabled; },
            "the recording starts (Jdi disabled)");
}

void BenchStep::StopRecording(int timeoutMs)
{
    XTestTap(QStringLiteral("key"), QStringLiteral("k"));
    WaitFor([](const Snapshot& s) { return s.controls.count("Button3") && s.controls.at("Button3").enabled; },
            "K stops the recording (Pusť to enabled)", timeoutMs);
}

void BenchStep::StartLoopingPlayback()
{
    ClickControl(QStringLiteral("CheckBox2"));
    WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox2").checked; }, "Pouštět dokola is ticked");
    ClickControl(QStringLiteral("Button3"));
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button3").enabled; }, "the playback starts (Pusť to disabled)");
}

void BenchStep::ExpectPointerMovingAlongRow(int y)
{
    // A recording holds still at its start and end, under a second each: look for up to 5 s.
    std::set<int> xs;
    QString off;
    QElapsedTimer clock;
    clock.start();
    while (xs.size() < 2 && off.isEmpty() && clock.elapsed() < 5000) {
        const QString at = Run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
        static const QRegularExpression where(QStringLiteral("x:(-?\\d+) y:(-?\\d+)"));
        const auto match = where.match(at);
        if (match.captured(2).toInt() != y)
            off = at.trimmed();
        xs.insert(match.captured(1).toInt());
        Sleep(100);
    }
    EXPECT_TRUE(off.isEmpty()) << "the pointer left the recorded row during playback: " << off.toStdString();
    EXPECT_GE(xs.size(), 2u) << "the pointer did not move along the row within 5 s of playback";
}

int BenchStep::PathPositions()
{
    return NumberOption("positions", 1000);
}

int BenchStep::PlaySeconds()
{
    return NumberOption("play-seconds", 10);
}

void BenchStep::Settle()
{
    Xdotool({QStringLiteral("mousemove"), QString::number(PathX), QString::number(PathY)});
    Sleep(1000);
}

void BenchStep::RecordPath(const Measurement& measure)
{
    Settle();
    StartRecordingFromKeyboard();
    if (HasFailure())
        return;
    SetQuiet(true);
    measure([this] { RunPath(PathX, PathY, PathPositions(), 10); });
    SetQuiet(false);
    StopRecording();
}

void BenchStep::PlayInLoop(const Measurement& measure)
{
    StartLoopingPlayback();
    if (HasFailure())
        return;
    SetQuiet(true);
    Sleep(1000);
    measure([this] { Sleep(PlaySeconds() * 1000); });
    ExpectPointerMovingAlongRow(PathY);
    SetQuiet(false);
}

void BenchStep::Figure(const std::string& name, const std::string& value)
{
    const QString path = Option("out");
    if (path.isEmpty()) {
        std::printf("%s %s\n", name.c_str(), value.c_str());
        return;
    }
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::Append)) << "cannot write the figures to " << path.toStdString();
    out.write((name + ' ' + value + '\n').c_str());
}

void BenchStep::Figure(const std::string& name, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    Figure(name, std::string(text));
}

}  // namespace bench
