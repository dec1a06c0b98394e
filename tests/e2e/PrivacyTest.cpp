// What the program does to the machine, seen by strace over a recording and a playback: it writes
// no file and opens no socket but the X server's.
#include "Harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>

class Privacy : public e2e::Session {};

TEST_F(Privacy, WritesNoFileAndTalksOnlyToTheXServer)
{
    QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    StartServer();
    QString log = ScratchPath("strace.log");

    // As on a desktop without a session bus: no screen reader listening. The program, which is
    // strace's child, ends with the tests too: setpriv asks for it before it becomes the program.
    QProcess traced;
    Prepare(traced);
    // LeakSanitizer cannot look for leaks under ptrace, in a sanitizer build; the other tests do.
    QProcessEnvironment environment = traced.processEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    traced.setProcessEnvironment(environment);
    traced.start(strace, {"-f", "-qq", "-o", log, "-e",
                          "trace=open,openat,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,"
                          "symlink,link,socket,connect,bind",
                          "setpriv", "--pdeathsig", "KILL", ProgramPath()});
    ASSERT_TRUE(traced.waitForStarted());
    QString window = Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Mivoro toy"}).trimmed();
    ASSERT_FALSE(window.isEmpty());

    // The main window sits at its designed place: "Jdi" and "Pusť to" are where they were drawn.
    const QPoint jdi(192 + 128 + 37, 107 + 8 + 12);
    const QPoint pustTo(192 + 304 + 37, 107 + 8 + 12);
    Xdotool({"mousemove", QString::number(jdi.x()), QString::number(jdi.y()), "click", "1"});
    Sleep(100);
    Xdotool({"mousemove", "600", "500"});
    XTestTap("button", "3");
    Sleep(100);
    XTestTap("key", "k");
    Sleep(100);
    Xdotool({"mousemove", QString::number(pustTo.x()), QString::number(pustTo.y()), "click", "1"});
    Sleep(1000);
    QString pid = Run("xdotool", {"getwindowpid", window.section('\n', 0, 0)}).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    ::kill(pid.toInt(), SIGTERM);
    ASSERT_TRUE(traced.waitForFinished(10000)) << "something the program started outlives it";
    // strace ends as the program did.
    EXPECT_EQ(traced.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(traced.exitCode(), 0);
    EXPECT_EQ(traced.readAllStandardError().toStdString(), "");

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList writes;
    QStringList sockets;
    bool sawXServer = false;
    const QRegularExpression writing(R"(\b(open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC))");
    const QRegularExpression changing(R"(\b(creat|truncate|rename|renameat|renameat2|unlink|unlinkat|mkdir|mkdirat|symlink|link)\()");
    const QRegularExpression xServer(R"(connect\(.*sun_path=@?"/tmp/\.X11-unix/X\d+")");
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        // A call that failed changed nothing (Qt makes sure the runtime folder exists, say).
        if (line.contains(" = -1 "))
            continue;
        if ((writing.match(line).hasMatch() && !line.contains("\"/dev/null\"")) || changing.match(line).hasMatch())
            writes << line;
        if (line.contains("socket(") && !line.contains("socket(AF_UNIX"))
            sockets << line;
        if (line.contains("connect(") && !xServer.match(line).hasMatch())
            sockets << line;
        sawXServer = sawXServer || xServer.match(line).hasMatch();
    }
    EXPECT_TRUE(sawXServer) << "the trace holds the program's connection to the X server";
    EXPECT_TRUE(writes.isEmpty()) << writes.join('\n').toStdString();
    EXPECT_TRUE(sockets.isEmpty()) << sockets.join('\n').toStdString();
}

// Outside a recording the program hears nothing typed or clicked in other windows: the X server
// sends its input connection nothing. strace, attached while it idles, sees its main thread, which
// reads that connection, read nothing from the X server while keys are typed and buttons clicked
// elsewhere. (The toolkit's own connection is read by a thread of its own, and hears the
// keyboard's state change at every click, as every XKB-aware X client does.)
TEST_F(Privacy, IdleItHearsNothingTypedOrClickedElsewhere)
{
    QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    StartServer();
    StartProgram();
    // A recording come and gone: listening stops with it.
    ClickControl("Button1");
    WaitFor([](const e2e::Snapshot& s) { return !s.controls.at("Button1").enabled && !s.entries.empty(); }, "recording runs");
    XTestTap("key", "k");
    WaitFor([](const e2e::Snapshot& s) { return s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled; },
            "K stops the recording");
    // Another program has the focus; the pointer rests off both windows.
    StartOther("xmessage", {"-geometry", "+700+500", "another program"});
    QString other;
    for (int attempt = 0; attempt < 100 && other.isEmpty(); ++attempt) {
        Sleep(50);
        QProcess search;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", Display());
        search.setProcessEnvironment(environment);
        search.start("xdotool", {"search", "--onlyvisible", "--class", "Xmessage"});
        search.waitForFinished();
        other = QString::fromLatin1(search.readAllStandardOutput()).trimmed().section('\n', 0, 0);
    }
    ASSERT_FALSE(other.isEmpty()) << "xmessage shows no window";
    Xdotool({"windowfocus", "--sync", other});
    Xdotool({"mousemove", "50", "700"});
    Sleep(300);

    QTemporaryDir dir;
    const QString log = dir.filePath("strace.log");
    QProcess traced;
    const QString main = QString::number(Program().processId());
    traced.start(strace, {"-f", "-qq", "-o", log, "-e", "trace=recvmsg", "-p", main});
    ASSERT_TRUE(traced.waitForStarted());
    // Until strace has attached to every thread: each names its tracer in /proc.
    const auto attached = [&main] {
        const QStringList threads = QDir(QStringLiteral("/proc/%1/task").arg(main)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !threads.isEmpty() && std::all_of(threads.begin(), threads.end(), [&main](const QString& thread) {
            QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(main, thread));
            return status.open(QIODevice::ReadOnly) &&
                   !QString::fromLatin1(status.readAll()).contains(QRegularExpression(QStringLiteral("TracerPid:\\s+0\\n")));
        });
    };
    QElapsedTimer clock;
    clock.start();
    while (!attached() && clock.elapsed() < 10000)
        Sleep(20);
    ASSERT_TRUE(attached()) << "strace has not attached to every thread of the program";
    for (int round = 0; round < 5; ++round) {
        for (const char* key : {"a", "k", "space"})
            XTestTap("key", key);
        XTestTap("button", "1");
        XTestTap("button", "3");
    }
    Sleep(300);
    traced.terminate();
    ASSERT_TRUE(traced.waitForFinished(5000));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList reads;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        // A read that found nothing waiting is no wake.
        if (line.startsWith(main + ' ') && !line.contains(" = -1 EAGAIN"))
            reads << line;
    }
    EXPECT_TRUE(reads.isEmpty()) << reads.join('\n').toStdString();
    EXPECT_EQ(Program().state(), QProcess::Running);
}
