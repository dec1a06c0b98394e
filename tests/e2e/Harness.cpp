#include "Harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>

#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {
namespace {

bool FlagOf(const QString& line, const QString& key)
{
    return line.contains(QStringLiteral(" ") + key + QStringLiteral("=1"));
}

int NumberOf(const QString& line, const QString& key)
{
    QRegularExpression pattern(QStringLiteral(" ") + key + QStringLiteral("=(-?\\d+)"));
    return pattern.match(line).captured(1).toInt();
}

QString TextAfter(const QString& line, const QString& key)
{
    int at = line.indexOf(QStringLiteral(" ") + key + QStringLiteral("="));
    return at < 0 ? QString() : line.mid(at + key.size() + 2);
}

// Reads until the condition holds; fails the test after timeoutMs, with what `describe` says of
// the last state read.
template <class State>
State WaitUntil(const std::function<State()>& read, const std::function<bool(const State&)>& condition, const char* what,
                int timeoutMs, const std::function<std::string(const State&)>& describe = {})
{
    QElapsedTimer clock;
    clock.start();
    State now = read();
    while (!condition(now) && clock.elapsed() < timeoutMs) {
        QThread::msleep(20);
        now = read();
    }
    if (!condition(now))
        ADD_FAILURE() << "timed out after " << timeoutMs << " ms waiting until " << what
                      << (describe ? "; last seen:\n" + describe(now) : std::string());
    return now;
}

// A folder only its owner may enter, as a home and a runtime folder are.
QString PrivateFolder(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// What a sanitizer writes when it finds a fault.
bool IsSanitizerReport(const QString& line)
{
    static const QRegularExpression report(
        QStringLiteral("AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|ThreadSanitizer|MemorySanitizer|runtime error:"));
    return report.match(line).hasMatch();
}

}  // namespace

namespace {

// The signals the program is to start with ignored (Ignoring).
sigset_t& SignalsIgnoredByTheStarter()
{
    static sigset_t ignored = [] {
        sigset_t none;
        sigemptyset(&none);
        return none;
    }();
    return ignored;
}

QString& ProgramUnderTest()
{
    static QString path;
    return path;
}

}  // namespace

Ignoring::Ignoring(int signal)
    : signal_(signal)
{
    if (signal_)
        sigaddset(&SignalsIgnoredByTheStarter(), signal_);
}

Ignoring::~Ignoring()
{
    if (signal_)
        sigdelset(&SignalsIgnoredByTheStarter(), signal_);
}

void EndWithTests(QProcess& process)
{
    // The kernel sends SIGKILL when the thread that started the process ends: here the tests'
    // one thread, which ends only with the test binary.
    const pid_t tests = ::getpid();
    const sigset_t ignored = SignalsIgnoredByTheStarter();
    process.setChildProcessModifier([tests, ignored] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The tests may have ended between the fork and the line above.
        if (::getppid() != tests)
            ::_exit(127);
        // An ignored signal and the blocked ones are handed on across exec: a test binary started
        // from a script in the background (`... & wait`) would hand on an ignored SIGINT.
        struct sigaction action = {};
        for (int signal = 1; signal < NSIG; ++signal) {
            action.sa_handler = sigismember(&ignored, signal) == 1 ? SIG_IGN : SIG_DFL;
            ::sigaction(signal, &action, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    });
}

Snapshot Snapshot::Parse(const QString& text)
{
    Snapshot snapshot;
    QString window;  // the probe lists each window's controls after it
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        QString kind = line.section(' ', 0, 0);
        QString name = line.section(' ', 1, 1);
        QRect rect(NumberOf(line, "x"), NumberOf(line, "y"), NumberOf(line, "w"), NumberOf(line, "h"));
        if (kind == "window") {
            window = name;
            snapshot.windows[name] = {FlagOf(line, "visible"), FlagOf(line, "active"), FlagOf(line, "enabled"), rect,
                                      TextAfter(line, "title"), {}};
        } else if (kind == "control") {
            Snapshot::Control control{FlagOf(line, "enabled"), FlagOf(line, "checked"), FlagOf(line, "focused"), rect,
                                      QPoint(NumberOf(line, "sx"), NumberOf(line, "sy")), TextAfter(line, "text")};
            snapshot.windows[window].controls[name] = control;
            if (window == "Form1")
                snapshot.controls[name] = control;
        } else if (kind == "accessible-entries") {
            snapshot.accessibleList.count = line.section(' ', 2, 2).toInt();
            QRegularExpression texts(QStringLiteral(" first=(.*) last=(.*)$"));
            auto match = texts.match(line);
            snapshot.accessibleList.first = match.captured(1);
            snapshot.accessibleList.last = match.captured(2);
        } else if (kind == "entry") {
            snapshot.entries.push_back(line.mid(6).toStdString());
        }
    }
    return snapshot;
}

std::string EntriesBetween(const std::vector<std::string>& entries, size_t from, size_t to, size_t limit)
{
    to = std::min(to, entries.size());
    from = std::min(std::max(from, to > limit ? to - limit : 0), to);
    std::string text;
    if (from > 0)
        text += "    ...\n";
    for (size_t i = from; i < to; ++i)
        text += "    #" + std::to_string(i) + " " + entries[i] + "\n";
    return text;
}

std::vector<std::string> ClickEntries(const std::vector<std::string>& entries)
{
    std::vector<std::string> clicks;
    for (const std::string& entry : entries) {
        if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, "klik") == 0)
            clicks.push_back(entry);
    }
    return clicks;
}

std::string ClickEntriesAround(const std::vector<std::string>& entries)
{
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find("klik") != std::string::npos)
            text += "\n" + EntriesBetween(entries, i > 2 ? i - 2 : 0, i + 3);
    }
    return text;
}

std::string Describe(const Snapshot& snapshot)
{
    if (snapshot.windows.empty())
        return "  no window (the probe has written nothing yet)\n";
    std::string text;
    for (const auto& [name, window] : snapshot.windows) {
        text += "  window " + name.toStdString() + (window.visible ? " visible" : " hidden") +
                (window.enabled ? "" : " disabled") + ":";
        for (const auto& [controlName, control] : window.controls) {
            text += " " + controlName.toStdString() + (control.enabled ? "" : "(disabled)") +
                    (control.checked ? "(checked)" : "");
        }
        text += "\n";
    }
    text += "  " + std::to_string(snapshot.entries.size()) + " entries\n" +
            EntriesBetween(snapshot.entries, 0, snapshot.entries.size(), 12);
    return text;
}

DesktopState DesktopState::Parse(const QString& text)
{
    auto window = [](const QString& word) { return word.toULong(nullptr, 0); };
    DesktopState state;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "active") {
            state.active = window(words.value(1));
        } else if (words.value(0) == "stacking") {
            for (int i = 1; i < words.size(); ++i)
                state.stacking.push_back(window(words[i]));
        } else if (words.value(0) == "client") {
            Client client;
            client.id = window(words.value(1));
            client.pid = NumberOf(line, "pid");
            client.viewable = FlagOf(line, "viewable");
            client.transientFor = window(line.section(" transient-for=", 1).section(' ', 0, 0));
            client.skipTaskbar = FlagOf(line, "skip-taskbar");
            client.client = QPoint(NumberOf(line, "x"), NumberOf(line, "y"));
            client.frame = QMargins(NumberOf(line, "left"), NumberOf(line, "top"), NumberOf(line, "right"), NumberOf(line, "bottom"));
            client.title = TextAfter(line, "title");
            state.clients.push_back(client);
        }
    }
    return state;
}

const DesktopState::Client* DesktopState::Find(long pid, const QString& title) const
{
    for (const Client& client : clients) {
        if (client.pid == pid && client.title == title)
            return &client;
    }
    return nullptr;
}

int DesktopState::TaskbarButtons(long pid) const
{
    return static_cast<int>(std::count_if(clients.begin(), clients.end(), [pid](const Client& client) {
        return client.pid == pid && client.viewable && client.transientFor == 0 && !client.skipTaskbar;
    }));
}

int DesktopState::TaskbarButtonsWithTransients(long pid) const
{
    return static_cast<int>(std::count_if(clients.begin(), clients.end(), [pid](const Client& client) {
        return client.pid == pid && client.viewable && !client.skipTaskbar;
    }));
}

int DesktopState::StackingPlace(unsigned long window) const
{
    auto at = std::find(stacking.begin(), stacking.end(), window);
    return at == stacking.end() ? -1 : static_cast<int>(at - stacking.begin());
}

QString Session::BuildDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
}

QString Session::ProgramPath()
{
    return ProgramUnderTest().isEmpty() ? BuildDir() + QStringLiteral("/mivoro-toy") : ProgramUnderTest();
}

void SetProgramPath(const QString& path)
{
    ProgramUnderTest() = path;
}

Session::Session()
    : dir_(std::make_unique<QTemporaryDir>())
{
}

QProcessEnvironment Session::Environment() const
{
    const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const char* name : {"PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (caller.contains(QLatin1String(name)))
            environment.insert(QLatin1String(name), caller.value(QLatin1String(name)));
    }
    // The program's texts are Czech: a UTF-8 locale that every machine has.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), PrivateFolder(*dir_, QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), PrivateFolder(*dir_, QStringLiteral("runtime")));
    if (!display_.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

void Session::Prepare(QProcess& process) const
{
    process.setProcessEnvironment(Environment());
    EndWithTests(process);
}

void Session::StartServer(const QString& screen, const QStringList& options)
{
    server_ = std::make_unique<QProcess>();
    Prepare(*server_);
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1: the server picks a free display and tells its number on standard output.
    server_->start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                       QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                                       QStringLiteral("tcp"), QStringLiteral("-noreset")} +
                                               options);
    ASSERT_TRUE(server_->waitForStarted(5000)) << "Xvfb does not start";
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    // It asks every display number below the one it takes whether a server answers there: with
    // many servers on a busy machine (other test runs beside) that took up to 12 s.
    while (!number.contains('\n') && clock.elapsed() < 30000) {
        server_->waitForReadyRead(200);
        number += server_->readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb tells no display number: " << server_->readAllStandardError().toStdString();
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

void Session::StartWindowManager()
{
    windowManager_ = std::make_unique<QProcess>();
    Prepare(*windowManager_);
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    // Windows that show while openbox starts are managed as already there, and never get the
    // focus: it runs the startup command once it is running.
    const QString running = dir_->filePath(QStringLiteral("openbox-running"));
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--config-file"), BuildDir() + QStringLiteral("/tests/e2e/openbox-rc.xml"),
                                                      QStringLiteral("--startup"), QStringLiteral("touch ") + running});
    ASSERT_TRUE(windowManager_->waitForStarted(5000)) << "openbox does not start";
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(running) && clock.elapsed() < 10000) {
        ASSERT_EQ(windowManager_->state(), QProcess::Running)
            << "openbox ends: " << windowManager_->readAllStandardError().toStdString();
        Sleep(50);
    }
    ASSERT_TRUE(QFile::exists(running)) << "openbox does not finish starting";
    // It manages the screen: its check window is named on the root window (EWMH).
    ASSERT_EQ(RunStatus(BuildDir() + QStringLiteral("/tests/e2e/wm-state"), {}), 0) << "openbox does not manage the screen";
}

void Session::StartProgram(const QStringList& extraEnvironment, int startTimeoutMs)
{
    LaunchProgram(ProgramPath(), {},
                  QStringList{QStringLiteral("LD_PRELOAD=") + BuildDir() + QStringLiteral("/tests/e2e/libmivoro_probe.so"),
                              QStringLiteral("MIVORO_PROBE_OUT=") + dir_->filePath(QStringLiteral("probe.txt"))} +
                      extraEnvironment);
    if (HasFatalFailure())
        return;
    WaitFor([](const Snapshot& s) { return s.Has("Form1") && s.windows.at("Form1").visible; }, "the main window shows",
            startTimeoutMs);
}

void Session::LaunchProgram(const QString& executable, const QStringList& arguments, const QStringList& extraEnvironment)
{
    program_ = std::make_unique<QProcess>();
    Prepare(*program_);
    QProcessEnvironment environment = program_->processEnvironment();
    for (const QString& pair : extraEnvironment)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    program_->setProcessEnvironment(environment);
    program_->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    programErrors_.clear();
    programEnded_ = false;
    program_->start(executable, arguments);
    ASSERT_TRUE(program_->waitForStarted(5000)) << executable.toStdString() << " does not start";
}

QString Session::ScratchPath(const QString& name) const
{
    return dir_->filePath(name);
}

QString Session::ProgramErrors()
{
    program_->setReadChannel(QProcess::StandardError);
    program_->waitForReadyRead(100);
    programErrors_ += QString::fromLocal8Bit(program_->readAllStandardError());
    return programErrors_;
}

void Session::WaitUntilProgramCatches(int signal, int timeoutMs)
{
    const QString status = QStringLiteral("/proc/%1/status").arg(program_->processId());
    const auto caught = [&status] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return 0ULL;
        const QString text = QString::fromLatin1(file.readAll());
        return text.section(QStringLiteral("SigCgt:"), 1).section('\n', 0, 0).trimmed().toULongLong(nullptr, 16);
    };
    const unsigned long long bit = 1ULL << (signal - 1);
    WaitUntil<unsigned long long>(caught, [bit](const unsigned long long& mask) { return (mask & bit) != 0; },
                                  "the program catches the signal", timeoutMs, [this](const unsigned long long& mask) {
                                      return "  SigCgt " + QString::number(mask, 16).toStdString() + "; standard error:\n" +
                                             ProgramErrors().toStdString();
                                  });
}

void Session::StopServer()
{
    server_->terminate();
    server_->waitForFinished(5000);
}

pid_t Session::ServerProcessId() const
{
    return static_cast<pid_t>(server_->processId());
}

void Session::EndProgram()
{
    if (std::exchange(programEnded_, true))
        return;
    QStringList faults;
    if (program_->state() != QProcess::NotRunning) {
        program_->terminate();
        if (!program_->waitForFinished(terminationGraceMs_)) {
            faults << QStringLiteral("it was still running %1 s after SIGTERM").arg(terminationGraceMs_ / 1000.0);
            program_->kill();
            program_->waitForFinished(3000);
        }
    }
    const QString errors = ProgramErrors();
    if (faults.isEmpty() && program_->exitStatus() == QProcess::CrashExit)
        faults << QStringLiteral("it was ended by signal %1").arg(program_->exitCode());
    else if (faults.isEmpty() && program_->exitCode() != expectedExitCode_)
        faults << QStringLiteral("exit code %1, not %2").arg(program_->exitCode()).arg(expectedExitCode_);
    QStringList unexpected;
    bool sanitizer = false;
    for (const QString& line : errors.split('\n', Qt::SkipEmptyParts)) {
        if (IsSanitizerReport(line))
            sanitizer = true;
        else if (std::none_of(expectedErrors_.begin(), expectedErrors_.end(), [&line](const QString& text) { return line.contains(text); }))
            unexpected << line;
    }
    // The report is shown whole below.
    if (sanitizer)
        faults << QStringLiteral("a sanitizer reported a fault");
    else if (!unexpected.isEmpty())
        faults << QStringLiteral("unexpected on standard error: ") + unexpected.join(QStringLiteral(" / "));
    if (!faults.isEmpty())
        ADD_FAILURE() << "the program ended badly: " << faults.join(QStringLiteral("; ")).toStdString()
                      << "\nits standard error:\n" << errors.toStdString();
    else if (HasFailure())
        std::fprintf(stderr, "program's standard error:\n%s\n", qPrintable(errors));
}

void Session::TearDown()
{
    if (observer_) {
        observer_->kill();
        observer_->waitForFinished(3000);
    }
    for (auto& other : others_) {
        other->kill();
        other->waitForFinished(3000);
    }
    if (program_)
        EndProgram();
    if (windowManager_) {
        windowManager_->terminate();
        windowManager_->waitForFinished(3000);
    }
    if (server_) {
        server_->terminate();
        server_->waitForFinished(3000);
    }
}

bool Session::RunOnDisplay(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    Prepare(process);
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
}

int Session::RunStatus(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    return RunOnDisplay(process, program, arguments, timeoutMs) ? process.exitCode() : -1;
}

void Session::WaitForStatus(const QString& program, const QStringList& arguments, int status, const char* what, int timeoutMs)
{
    WaitUntil<int>([&] { return RunStatus(program, arguments); }, [status](const int& now) { return now == status; }, what,
                   timeoutMs, [&](const int& now) {
                       return "  " + program.toStdString() + " " + arguments.join(' ').toStdString() + " exits with " +
                              std::to_string(now) + ", not " + std::to_string(status) + "\n" + Describe(Read());
                   });
}

QString Session::Run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    bool finished = RunOnDisplay(process, program, arguments, timeoutMs);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QProcess& Session::StartOther(const QString& program, const QStringList& arguments)
{
    others_.push_back(std::make_unique<QProcess>());
    QProcess& other = *others_.back();
    Prepare(other);
    other.start(program, arguments);
    EXPECT_TRUE(other.waitForStarted(5000)) << program.toStdString() << " does not start";
    return other;
}

QString Session::StartDelayProxy(int delayMs, int refuse)
{
    QStringList arguments{QString::number(delayMs), "/tmp/.X11-unix/X" + Display().mid(1)};
    if (refuse)
        arguments << QString::number(refuse);
    proxy_ = &StartOther(BuildDir() + "/tests/e2e/delay-proxy", arguments);
    EXPECT_TRUE(proxy_->waitForReadyRead(5000)) << "the proxy does not start";
    const QString display = QString::fromLatin1(proxy_->readLine()).trimmed();
    EXPECT_TRUE(display.startsWith("127.0.0.1:")) << "the proxy names no display: " << display.toStdString();
    return display;
}

void Session::PauseProxy()
{
    ASSERT_NE(proxy_, nullptr);
    ::kill(static_cast<pid_t>(proxy_->processId()), SIGSTOP);
}

void Session::ResumeProxy()
{
    ASSERT_NE(proxy_, nullptr);
    ::kill(static_cast<pid_t>(proxy_->processId()), SIGCONT);
}

void Session::XTestTap(const QString& what, const QString& which)
{
    Run(BuildDir() + QStringLiteral("/tests/e2e/xtest-tap"), QStringList{what} + which.split(' '));
}

void PrintTo(const PointerEvent& event, std::ostream* out)
{
    const char* kinds[] = {"move", "press", "release"};
    *out << kinds[event.kind];
    if (event.kind != PointerEvent::Move)
        *out << " " << event.button;
    *out << " " << event.x << "," << event.y;
}

void Session::StartObserver()
{
    observer_ = std::make_unique<QProcess>();
    Prepare(*observer_);
    observer_->start(BuildDir() + QStringLiteral("/tests/e2e/pointer-observer"), {});
    ASSERT_TRUE(observer_->waitForStarted(5000));
    observed_.clear();
    while (!observed_.contains("ready\n") && observer_->waitForReadyRead(5000))
        observed_ += observer_->readAllStandardOutput();
    ASSERT_TRUE(observed_.contains("ready\n")) << "the observer does not start";
}

std::vector<PointerEvent> Session::Observed()
{
    // Until the observer has been quiet for a moment: what it saw last may still be on its way
    // through the pipe, in more than one piece. (A second at most, for a pointer that keeps
    // moving.)
    QElapsedTimer clock;
    clock.start();
    do
        observed_ += observer_->readAllStandardOutput();
    while (observer_->waitForReadyRead(150) && clock.elapsed() < 1000);
    observed_ += observer_->readAllStandardOutput();
    std::vector<PointerEvent> events;
    for (const QByteArray& line : observed_.split('\n')) {
        QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[1] == "move")
            events.push_back({PointerEvent::Move, 0, words[2].toInt(), words[3].toInt(), words[0].toLongLong()});
        else if (words.size() == 5)
            events.push_back({words[1] == "press" ? PointerEvent::Press : PointerEvent::Release, words[2].toInt(),
                              words[3].toInt(), words[4].toInt(), words[0].toLongLong()});
    }
    return events;
}

std::vector<PointerEvent> Session::ObservedUntil(const std::function<bool(const std::vector<PointerEvent>&)>& condition,
                                                 const char* what, int timeoutMs)
{
    const auto describe = [](const std::vector<PointerEvent>& seen) {
        std::string text = "  the observer saw " + std::to_string(seen.size()) + " events, the last ones:\n";
        for (size_t i = seen.size() > 16 ? seen.size() - 16 : 0; i < seen.size(); ++i)
            text += "    " + testing::PrintToString(seen[i]) + "\n";
        return text;
    };
    return WaitUntil<std::vector<PointerEvent>>([this] { return Observed(); }, condition, what, timeoutMs, describe);
}

QPoint Session::ControlCentre(const QString& name, const QString& window)
{
    const Snapshot now = Read();
    const Snapshot::Control& control = now.windows.at(window).controls.at(name);
    return QRect(control.screen, control.geometry.size()).center();
}

void Session::ClickControl(const QString& name, int button, const QString& window)
{
    QPoint centre = ControlCentre(name, window);
    Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"),
             QString::number(button)});
}

DesktopState Session::ReadDesktop()
{
    return DesktopState::Parse(Run(BuildDir() + QStringLiteral("/tests/e2e/wm-state"), {}));
}

DesktopState Session::WaitForDesktop(const std::function<bool(const DesktopState&)>& condition, const char* what, int timeoutMs)
{
    return WaitUntil<DesktopState>([this] { return ReadDesktop(); }, condition, what, timeoutMs);
}

Snapshot Session::Read()
{
    QFile file(dir_->filePath(QStringLiteral("probe.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Snapshot::Parse(QString::fromUtf8(file.readAll()));
}

Snapshot Session::WaitFor(const std::function<bool(const Snapshot&)>& condition, const char* what, int timeoutMs)
{
    return WaitUntil<Snapshot>([this] { return Read(); }, condition, what, timeoutMs, [this](const Snapshot& last) {
        std::string text = Describe(last);
        if (program_)
            text += "  the program's standard error so far:\n" + ProgramErrors().toStdString();
        return text;
    });
}

Snapshot Session::MoveAndWaitForEntry(QPoint to, const std::string& recordedAs, int timeoutMs)
{
    const size_t before = Read().entries.size();
    Xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    const std::string entry = recordedAs.empty() ? std::to_string(to.x()) + "," + std::to_string(to.y()) : recordedAs;
    const std::string what = "a tick records the pointer at " + entry;
    return WaitFor([&](const Snapshot& s) { return s.entries.size() > before && s.entries.back() == entry; }, what.c_str(),
                   timeoutMs);
}

Snapshot Session::ClickMoveOnAndStop(QPoint at, QPoint to)
{
    QuickClick(at);
    Sleep(200);
    MoveAndWaitForEntry(to);
    XTestTap(QStringLiteral("key"), QStringLiteral("k"));
    return WaitFor([](const Snapshot& s) { return s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled; },
                   "K stops the recording");
}

Snapshot Session::WaitForEntry(const std::string& entry, size_t from, int timeoutMs)
{
    const std::string what = "the list holds " + entry + " at #" + std::to_string(from) + " or later";
    return WaitFor(
        [&](const Snapshot& s) {
            return s.entries.size() > from && std::find(s.entries.begin() + static_cast<long>(from), s.entries.end(), entry) != s.entries.end();
        },
        what.c_str(), timeoutMs);
}

void Session::PressButton(int button, bool held, const std::string& entry)
{
    const size_t from = Read().entries.size();
    if (!held) {
        XTestTap(QStringLiteral("button"), QString::number(button));
        if (!entry.empty())
            WaitForEntry(entry, from);
        return;
    }
    Xdotool({QStringLiteral("mousedown"), QString::number(button)});
    // Seen while it is down, then held across many more ticks.
    const size_t down = entry.empty() ? Read().entries.size() : WaitForEntry(entry, from).entries.size();
    WaitFor([down](const Snapshot& s) { return s.entries.size() >= down + 10; }, "ticks while the button is held");
    Xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void Session::Sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace e2e
