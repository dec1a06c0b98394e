// The end-to-end tests' desktop: a private Xvfb, bare or with a window manager (openbox), the real
// program on it (with the probe that reports what its windows show), and the tools a person's
// hands stand in for: xdotool, and xtest-tap for presses quicker than any poll.
#pragma once

#include <gtest/gtest.h>

#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// What the probe last wrote: the program's windows, controls and list entries.
struct Snapshot {
    struct Control {
        bool enabled = false, checked = false, focused = false;
        QRect geometry;  // in the window's client area
        QPoint screen;   // the top-left corner on the screen, in root coordinates
        QString text;
    };
    struct Window {
        bool visible = false, active = false, enabled = false;
        QRect frame;
        QString title;
        std::map<QString, Control> controls;
    };
    std::map<QString, Window> windows;
    // The main window's controls, which most tests read; every window's are in `windows`.
    std::map<QString, Control> controls;
    std::vector<std::string> entries;
    // What the accessibility interface offers of the list.
    struct {
        int count = -1;
        QString first, last;
    } accessibleList;

    bool Has(const QString& window) const { return windows.count(window) > 0; }
    static Snapshot Parse(const QString& text);
};

// What a failure message shows of a snapshot: each window and its controls' states, how many
// entries the list holds and its last ones.
std::string Describe(const Snapshot& snapshot);
// The entries from `from` to `to` (at most `limit` of them, the last ones), numbered, one a line.
std::string EntriesBetween(const std::vector<std::string>& entries, size_t from, size_t to, size_t limit = 24);
// The click entries among entries, in order.
std::vector<std::string> ClickEntries(const std::vector<std::string>& entries);
// Each click entry with the two entries either side of it, for a failure message.
std::string ClickEntriesAround(const std::vector<std::string>& entries);

// Compares two lists (entries, pointer events) for EXPECT_PRED_FORMAT2; when they differ, says
// where, with both lists around that place, rather than printing two long lists whole.
template <class T>
testing::AssertionResult SameList(const char* seenExpression, const char* expectedExpression, const std::vector<T>& seen,
                                  const std::vector<T>& expected)
{
    size_t at = 0;
    while (at < seen.size() && at < expected.size() && seen[at] == expected[at])
        ++at;
    if (at == seen.size() && at == expected.size())
        return testing::AssertionSuccess();
    const size_t from = at > 6 ? at - 6 : 0;
    auto around = [from, at](const std::vector<T>& list) {
        std::string text;
        for (size_t i = from; i < list.size() && i < at + 7; ++i)
            text += (i == at ? "  > #" : "    #") + std::to_string(i) + " " + testing::PrintToString(list[i]) + "\n";
        return text;
    };
    return testing::AssertionFailure() << seenExpression << " (" << seen.size() << ") and " << expectedExpression << " ("
                                       << expected.size() << ") differ first at #" << at << ".\n" << seenExpression
                                       << ":\n" << around(seen) << expectedExpression << ":\n" << around(expected);
}

// What the independent observer saw the pointer and buttons do; button 1 left, 3 right.
struct PointerEvent {
    enum Kind { Move, Press, Release } kind;
    int button;
    int x, y;
    long long ms = 0;
    bool operator==(const PointerEvent& other) const
    {
        return kind == other.kind && button == other.button && x == other.x && y == other.y;
    }
};
void PrintTo(const PointerEvent& event, std::ostream* out);

// What the window manager shows of the desktop (EWMH), as wm-state tells it.
struct DesktopState {
    struct Client {
        unsigned long id = 0;
        long pid = -1;
        bool viewable = false, skipTaskbar = false;
        unsigned long transientFor = 0;  // 0: transient for no window
        QPoint client;                   // the client area's corner on the root window
        QMargins frame;                  // _NET_FRAME_EXTENTS
        QString title;
        QPoint OuterCorner() const { return client - QPoint(frame.left(), frame.top()); }
    };
    unsigned long active = 0;
    std::vector<unsigned long> stacking;  // bottom to top
    std::vector<Client> clients;          // in _NET_CLIENT_LIST order

    static DesktopState Parse(const QString& text);
    // The managed window of that process with that title; null when there is none.
    const Client* Find(long pid, const QString& title) const;
    // How many buttons a taskbar shows for the process: its managed windows that are viewable,
    // transient for no window and not skip-taskbar.
    int TaskbarButtons(long pid) const;
    // The same for a taskbar that lists transient windows too (IceWM's): skip-taskbar alone
    // keeps a window off it.
    int TaskbarButtonsWithTransients(long pid) const;
    // Place in the stacking order, bottom 0; -1 when not stacked.
    int StackingPlace(unsigned long window) const;
};

// The program, started while this lives, starts with the signal ignored, as a starter that ignores
// it hands it on (nohup, a shell's background job). Every other signal a session's process starts
// with is at its default and unblocked, whatever the test binary's own starter left it.
class Ignoring {
public:
    explicit Ignoring(int signal);
    ~Ignoring();
    Ignoring(const Ignoring&) = delete;
    Ignoring& operator=(const Ignoring&) = delete;

private:
    int signal_;
};

// The program the sessions test, instead of the one built beside the tests (--program=PATH).
void SetProgramPath(const QString& path);

// Makes the process end with the test binary, however that ends (also by SIGKILL), and gives it
// the signal dispositions described at Ignoring.
void EndWithTests(QProcess& process);

// Every process of a session runs in an environment of the session's own, whatever the caller's
// desktop has set: a private home and runtime folder, a locale chosen here, no session bus, no
// Wayland display, no settings of Qt's or of the caller's XDG folders. Only what running at all
// needs comes from the caller: PATH, LD_LIBRARY_PATH and the sanitizers' options.
//
// When the test ends, the session checks how the program ended: the test or the session closed it
// (SIGTERM), and it ended with exit code 0, or the one the test expects, and wrote nothing on its
// standard error that the test does not expect. A sanitizer's report always fails the test.
class Session : public testing::Test {
protected:
    Session();
    void TearDown() override;

    // Starts a private X server; screen like "1024x768x24"; options such as "-extension RANDR".
    void StartServer(const QString& screen = QStringLiteral("1024x768x24"), const QStringList& options = {});
    // Starts Debian's openbox on the server and waits until it runs and manages the screen.
    void StartWindowManager();
    // Starts the program and waits until its main window shows; extraEnvironment holds
    // "NAME=value" pairs the test wants set beside the session's own environment. On a display
    // far away the toolkit's start-up alone takes many round trips: a longer wait for it.
    void StartProgram(const QStringList& extraEnvironment = {}, int startTimeoutMs = 30000);
    // Starts another executable as the program, without waiting for any window.
    void LaunchProgram(const QString& executable, const QStringList& arguments, const QStringList& extraEnvironment = {});
    QString Display() const { return display_; }
    // A path in the session's own scratch folder.
    QString ScratchPath(const QString& name) const;
    QProcess& Program() { return *program_; }
    // What the program has written to its standard error so far.
    QString ProgramErrors();

    // Waits until the program has set a handler for the signal (its SigCgt in /proc).
    void WaitUntilProgramCatches(int signal, int timeoutMs = 30000);
    // The program is to end with this exit code rather than 0.
    void ExpectExitCode(int code) { expectedExitCode_ = code; }
    // Lines on the program's standard error that hold this text are expected (the test checks
    // them itself); a sanitizer's report is never expected.
    void ExpectOnStandardError(const QString& text) { expectedErrors_ << text; }
    // Closes the program when it still runs and checks how it ended, once; TearDown does this.
    void EndProgram();
    // How long EndProgram gives the program after SIGTERM before it counts it as hung.
    void SetTerminationGrace(int milliseconds) { terminationGraceMs_ = milliseconds; }

    // The session's environment, with DISPLAY once the server runs.
    QProcessEnvironment Environment() const;
    // Gives a process the session's environment and ends it with the test binary.
    void Prepare(QProcess& process) const;
    // Ends the X server under the program's feet.
    void StopServer();
    // The X server's process, to hold it up (SIGSTOP) as a busy machine would.
    pid_t ServerProcessId() const;

    // Runs a command on the private display; fails the test when it fails.
    QString Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    // Runs a command on the private display and gives its exit code.
    int RunStatus(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    // Runs the command again until it exits with that code (what the X server shows has caught up
    // with what the program did); fails the test after timeoutMs.
    void WaitForStatus(const QString& program, const QStringList& arguments, int status, const char* what,
                       int timeoutMs = 30000);
    void Xdotool(const QStringList& arguments) { Run(QStringLiteral("xdotool"), arguments); }
    // Starts another program on the private display, which runs until the test ends it or ends.
    QProcess& StartOther(const QString& program, const QStringList& arguments);
    void XTestTap(const QString& what, const QString& which);
    // Starts a TCP proxy in front of the server (bench/DelayProxy.cpp), as ssh's X11 forwarding or
    // a remote display is: it holds everything delayMs each way and closes its connection number
    // `refuse` at once (0: none). Gives the display name that reaches the server through it. The
    // proxy ends before the program does: a test that runs the program through it ends the program
    // itself.
    QString StartDelayProxy(int delayMs, int refuse = 0);
    // The proxy stops passing anything on, as a display that no longer answers; and goes on again.
    void PauseProxy();
    void ResumeProxy();
    // Moves the pointer to a control's centre and clicks it, as a person would.
    void ClickControl(const QString& name, int button = 1, const QString& window = QStringLiteral("Form1"));
    QPoint ControlCentre(const QString& name, const QString& window = QStringLiteral("Form1"));

    // Moves there and clicks a button (physical; the left one unless given) in one batch: nothing
    // can move the pointer between.
    void QuickClick(QPoint at, int button = 1)
    {
        XTestTap(QStringLiteral("click"), QString::number(at.x()) + ' ' + QString::number(at.y()) + ' ' + QString::number(button));
    }

    // Starts the independent observer of the pointer; Observed() is what it has seen so far.
    void StartObserver();
    std::vector<PointerEvent> Observed();
    // What it has seen, read until the condition holds: the program may show a playback over
    // before the observer has passed on all it saw. Fails the test after timeoutMs.
    std::vector<PointerEvent> ObservedUntil(const std::function<bool(const std::vector<PointerEvent>&)>& condition,
                                            const char* what, int timeoutMs = 20000);

    // What the window manager shows now; WaitForDesktop reads until the condition holds.
    DesktopState ReadDesktop();
    DesktopState WaitForDesktop(const std::function<bool(const DesktopState&)>& condition, const char* what,
                                int timeoutMs = 30000);

    Snapshot Read();
    // Reads until the condition holds; fails the test after timeoutMs, saying what the program
    // showed last and what it wrote on standard error. The deadlines are generous: on a machine
    // busy with other work a tick can come many times later than 10 ms, and a deadline is only
    // reached when something is wrong.
    Snapshot WaitFor(const std::function<bool(const Snapshot&)>& condition, const char* what, int timeoutMs = 30000);

    // Input that the program must have seen before the next comes. xdotool and XTest act within a
    // few milliseconds, faster than the recorder's 10 ms tick: a release and the next press that
    // no tick falls between are one held press, and a press belongs to the first tick after it,
    // wherever the pointer is by then. These wait until the list shows the input.
    //
    // Moves the pointer (elsewhere than it is) and waits until a tick has recorded it there: an
    // entry "x,y" at the end of the list, appended after the move. Every press and release before
    // the move has then been seen by a tick too.
    // `entry` is the entry expected when it is not "x,y" (the primary monitor's corner elsewhere
    // than the screen's).
    Snapshot MoveAndWaitForEntry(QPoint to, const std::string& entry = {}, int timeoutMs = 30000);
    // A quick click at `at` while recording, the pointer on to `to` twenty ticks later, as a
    // person's hand moves on, a tick there, and K: the list once K has stopped the recording.
    Snapshot ClickMoveOnAndStop(QPoint at, QPoint to);
    // Waits until the list holds `entry` at index `from` or later.
    Snapshot WaitForEntry(const std::string& entry, size_t from = 0, int timeoutMs = 30000);
    // Presses a button (physical) while recording: held until the list shows `entry` (when
    // given) and ten more entries, then released; or, not held, pressed and released in one
    // batch, between two ticks, and waits until the list shows `entry` (when given).
    void PressButton(int button, bool held, const std::string& entry = {});
    void Sleep(int milliseconds);

    // The build tree of the harness and its tools.
    static QString BuildDir();
    // The program under test: the harness's own tree's unless SetProgramPath gave another.
    static QString ProgramPath();

private:
    bool RunOnDisplay(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> program_;
    std::unique_ptr<QProcess> observer_;
    std::unique_ptr<QProcess> windowManager_;
    std::vector<std::unique_ptr<QProcess>> others_;
    QProcess* proxy_ = nullptr;
    QByteArray observed_;
    QString programErrors_;
    QString display_;
    int expectedExitCode_ = 0;
    int terminationGraceMs_ = 10000;
    bool programEnded_ = false;
    QStringList expectedErrors_;
};

}  // namespace e2e
