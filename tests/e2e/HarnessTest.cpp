// The session's own mechanics, run on a stand-in for the program: how the program ended is
// checked when the test ends, and the program runs in an environment of the session's own.
#include "Harness.h"

#include <gtest/gtest-spi.h>

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

struct StandInEnding {
    const char* name;
    const char* onTerm;                  // what the stand-in does on SIGTERM
    std::vector<const char*> errors;     // what it writes on standard error
    int expectedCode;                    // what the test says it ends with
    std::vector<const char*> expected;   // what the test says it writes
    std::vector<const char*> complaints; // what the failure says; none: the end passes
};

void PrintTo(const StandInEnding& ending, std::ostream* out)
{
    *out << ending.name;
}

const char* const LeakReport[] = {
    "=================================================================",
    "==4242==ERROR: LeakSanitizer: detected memory leaks",
    "Direct leak of 64 byte(s) in 1 object(s) allocated from:",
    "    #0 0x7f0000001234 in operator new(unsigned long)",
    "SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).",
};

std::vector<const char*> WithLeakReport(std::vector<const char*> lines)
{
    lines.insert(lines.end(), std::begin(LeakReport), std::end(LeakReport));
    return lines;
}

}  // namespace

// A session whose program is the stand-in.
class StandInSession : public e2e::Session {
protected:
    // Starts the stand-in and waits until it is ready; gives its environment, one "NAME=value" a line.
    QStringList Launch(const char* onTerm, const std::vector<const char*>& errors, const QStringList& extra = {})
    {
        const QString ready = ScratchPath("ready");
        QStringList arguments{ready, onTerm};
        for (const char* line : errors)
            arguments << line;
        LaunchProgram(BuildDir() + "/tests/e2e/stand-in", arguments, extra);
        for (int wait = 0; wait < 250 && !QFile::exists(ready); ++wait)
            Sleep(20);
        QFile file(ready);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the stand-in does not get ready";
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

class ProgramEnd : public StandInSession, public testing::WithParamInterface<StandInEnding> {};

TEST_P(ProgramEnd, FailsTheTestUnlessTheProgramEndsAsExpected)
{
    const StandInEnding& row = GetParam();
    Launch(row.onTerm, row.errors);
    ASSERT_FALSE(HasFailure());
    ExpectExitCode(row.expectedCode);
    for (const char* text : row.expected)
        ExpectOnStandardError(text);

    // Long enough for a stand-in that ends to have ended on a busy machine.
    SetTerminationGrace(2000);
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter spy(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                      &results);
        EndProgram();
    }
    std::string said;
    for (int i = 0; i < results.size(); ++i)
        said += results.GetTestPartResult(i).message() + std::string("\n");
    if (row.complaints.empty()) {
        EXPECT_EQ(results.size(), 0) << said;
        return;
    }
    ASSERT_EQ(results.size(), 1) << said;
    EXPECT_TRUE(results.GetTestPartResult(0).nonfatally_failed()) << "the test goes on to end the session";
    for (const char* complaint : row.complaints)
        EXPECT_NE(said.find(complaint), std::string::npos) << "missing \"" << complaint << "\" in:\n" << said;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramEnd,
    testing::Values(
        StandInEnding{"SilentAndZero", "exit:0", {}, 0, {}, {}},
        StandInEnding{"LeakReportAndCode23", "exit:23", WithLeakReport({}), 0, {},
               {"exit code 23, not 0", "a sanitizer reported a fault", "Direct leak of 64 byte(s)"}},
        StandInEnding{"LeakReportAndZero", "exit:0", WithLeakReport({}), 0, {}, {"a sanitizer reported a fault", "detected memory leaks"}},
        StandInEnding{"UndefinedBehaviourEvenWhenTheLineIsExpected", "exit:0",
               {"replay/Player.cpp:40:17: runtime error: signed integer overflow"}, 0, {"replay/Player.cpp"},
               {"a sanitizer reported a fault", "signed integer overflow"}},
        StandInEnding{"UnexpectedLine", "exit:0", {"QWidget: something went wrong"}, 0, {},
               {"unexpected on standard error: QWidget: something went wrong"}},
        StandInEnding{"ExpectedLine", "exit:0", {"mivoro-toy: said on purpose"}, 0, {"said on purpose"}, {}},
        StandInEnding{"ExpectedLineBesideAnUnexpectedOne", "exit:0", {"mivoro-toy: said on purpose", "and this too"}, 0,
               {"said on purpose"}, {"unexpected on standard error: and this too"}},
        StandInEnding{"OtherCode", "exit:3", {}, 0, {}, {"exit code 3, not 0"}},
        StandInEnding{"ExpectedCode", "exit:1", {}, 1, {}, {}},
        StandInEnding{"ZeroWhereOneIsExpected", "exit:0", {}, 1, {}, {"exit code 0, not 1"}},
        StandInEnding{"Crash", "crash", {}, 0, {}, {"it was ended by signal 11"}},
        StandInEnding{"IgnoresTheSignal", "ignore", {}, 0, {}, {"still running 2 s after SIGTERM"}}),
    [](const auto& info) { return std::string(info.param.name); });

class SignalDispositions : public StandInSession {
protected:
    // A mask from the program's /proc status: SigIgn, SigBlk.
    unsigned long long Mask(const char* field)
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(Program().processId()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        return text.section(QString::fromLatin1(field) + ':', 1).section('\n', 0, 0).trimmed().toULongLong(nullptr, 16);
    }
};

// The tests may be started by a script in the background, which ignores SIGINT and SIGQUIT, or
// by a program that blocks signals: the program must not inherit that. What a test asks for
// (Ignoring) it gets, and nothing else.
TEST_F(SignalDispositions, AreTheDefaultsWhateverTheTestsWereStartedWith)
{
    const auto bit = [](int signal) { return 1ULL << (signal - 1); };
    const auto previousInt = std::signal(SIGINT, SIG_IGN);
    const auto previousQuit = std::signal(SIGQUIT, SIG_IGN);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    {
        e2e::Ignoring ignoring(SIGHUP);
        Launch("exit:0", {});
    }
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    std::signal(SIGQUIT, previousQuit);
    std::signal(SIGINT, previousInt);
    ASSERT_FALSE(HasFailure());

    const unsigned long long ignored = Mask("SigIgn");
    EXPECT_EQ(ignored & (bit(SIGINT) | bit(SIGQUIT)), 0u) << "SigIgn " << std::hex << ignored;
    EXPECT_NE(ignored & bit(SIGHUP), 0u) << "SigIgn " << std::hex << ignored << ": the test asked for SIGHUP ignored";
    EXPECT_EQ(Mask("SigBlk"), 0u) << "signals blocked in the program";
}

class SessionEnvironment : public StandInSession {};

// The caller's desktop session must not reach the program; what running needs must.
TEST_F(SessionEnvironment, IsTheSessionsOwnWhateverTheCallerHasSet)
{
    const std::pair<const char*, const char*> caller[] = {
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
        {"QT_SCALE_FACTOR", "2"},
        {"QT_QPA_PLATFORMTHEME", "gtk3"},
        {"QT_QPA_PLATFORM", "wayland"},
        {"QT_STYLE_OVERRIDE", "kvantum"},
        {"QT_IM_MODULE", "ibus"},
        {"QT_FONT_DPI", "144"},
        {"WAYLAND_DISPLAY", "wayland-0"},
        {"XDG_CONFIG_HOME", "/home/someone/.config"},
        {"XDG_SESSION_TYPE", "x11"},
        {"XDG_CURRENT_DESKTOP", "XFCE"},
        {"LC_ALL", "cs_CZ.ISO-8859-2"},
        {"LD_PRELOAD", "/usr/lib/libsomething.so"},
        {"ASAN_OPTIONS", "detect_leaks=1"},
        {"DISPLAY", ":0"},
    };
    std::map<QByteArray, QByteArray> saved;
    for (const auto& [name, value] : caller) {
        if (qEnvironmentVariableIsSet(name))
            saved[name] = qgetenv(name);
        qputenv(name, value);
    }
    const QStringList environment = Launch("exit:0", {}, {"MIVORO_WANTED=by the test"});
    for (const auto& [name, value] : caller) {
        if (saved.count(name))
            qputenv(name, saved[name]);
        else
            qunsetenv(name);
    }

    std::map<QString, QString> got;
    for (const QString& line : environment)
        got[line.section('=', 0, 0)] = line.section('=', 1);
    for (const auto& [name, value] : caller) {
        if (QByteArray(name) == "ASAN_OPTIONS")
            EXPECT_EQ(got[name], value) << "the sanitizers' options pass";
        else
            EXPECT_EQ(got.count(name), 0u) << name << "=" << got[name].toStdString();
    }
    EXPECT_EQ(got["MIVORO_WANTED"], "by the test");
    EXPECT_EQ(got["PATH"], qEnvironmentVariable("PATH"));
    EXPECT_EQ(got["LANG"], "C.UTF-8");
    for (const char* folder : {"HOME", "XDG_RUNTIME_DIR"}) {
        const QFileInfo info(got[folder]);
        EXPECT_TRUE(info.isDir()) << folder;
        EXPECT_TRUE(got[folder].startsWith(ScratchPath(""))) << folder << " is the session's own";
        EXPECT_TRUE(info.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            << folder;
        EXPECT_FALSE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther))
            << folder << " is open to its owner only";
    }
}

// A wait that runs out says what the program showed last and what it wrote on standard error, so
// that a failure is understood from its log alone.
TEST_F(StandInSession, AWaitThatRunsOutSaysWhatTheProgramShowedAndWrote)
{
    ExpectOnStandardError("a line of its own");
    Launch("exit:0", {"mivoro-toy: a line of its own"});
    // What the probe would write of the program.
    QFile probe(ScratchPath("probe.txt"));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("window Form1 visible=1 active=1 enabled=1 x=0 y=0 w=440 h=193 title=Mivoro toy\n"
                "control Button1 role=43 enabled=0 checked=0 focused=0 x=128 y=8 w=75 h=25 sx=0 sy=0 text=Jdi\n"
                "control CheckBox2 role=44 enabled=1 checked=1 focused=0 x=0 y=0 w=1 h=1 sx=0 sy=0 text=Pouštět dokola\n");
    for (int i = 0; i < 30; ++i)
        probe.write("entry " + QByteArray::number(i) + ",7\n");
    probe.close();

    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter spy(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                      &results);
        WaitFor([](const e2e::Snapshot&) { return false; }, "what never comes", 100);
    }
    ASSERT_EQ(results.size(), 1);
    const std::string said = results.GetTestPartResult(0).message();
    for (const char* shown : {"timed out after 100 ms waiting until what never comes", "window Form1 visible",
                              "Button1(disabled)", "CheckBox2(checked)", "30 entries", "#29 29,7", "a line of its own"})
        EXPECT_NE(said.find(shown), std::string::npos) << "missing \"" << shown << "\" in:\n" << said;
    EXPECT_EQ(said.find("#3 3,7"), std::string::npos) << "only the last entries:\n" << said;
}

// Two long lists that differ are shown where they differ, not whole.
TEST(SameList, SaysWhereTwoListsFirstDifferAndShowsBothAroundThere)
{
    std::vector<std::string> seen, expected;
    for (int i = 0; i < 40; ++i) {
        seen.push_back(std::to_string(i) + ",0");
        expected.push_back(std::to_string(i) + ",0");
    }
    expected[20] = "20,0lklik";
    EXPECT_TRUE(e2e::SameList("seen", "expected", seen, seen));
    const testing::AssertionResult result = e2e::SameList("seen", "expected", seen, expected);
    ASSERT_FALSE(result);
    const std::string said = result.message();
    for (const char* shown : {"seen (40) and expected (40) differ first at #20", "> #20 \"20,0\"", "> #20 \"20,0lklik\"",
                              "#14 \"14,0\"", "#26 \"26,0\""})
        EXPECT_NE(said.find(shown), std::string::npos) << "missing \"" << shown << "\" in:\n" << said;
    for (const char* left : {"#13 ", "#27 "})
        EXPECT_EQ(said.find(left), std::string::npos) << "\"" << left << "\" is far from the difference:\n" << said;
}
