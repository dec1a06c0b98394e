// A display handed on through a proxy between two unix sockets (socat, as a container is given
// its host's display): the program's socket is a unix one, the server sees a local client, and
// the file descriptors the server hands out for shared memory are lost on the way. The program
// finds that out, opens and paints its window, records, and ends on SIGTERM with exit code 0.
#include "Harness.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

using e2e::Snapshot;

class UnixProxy : public e2e::Session {
protected:
    // Starts socat in front of the server's socket, on a display number of its own; gives the
    // display name that reaches the server through it.
    QString StartSocat()
    {
        for (int number = 700; number < 1000; ++number) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            QProcess& socat = StartOther("socat", {"UNIX-LISTEN:" + socket + ",fork",
                                                   "UNIX-CONNECT:/tmp/.X11-unix/X" + Display().mid(1)});
            for (int waited = 0; waited < 5000 && !QFileInfo::exists(socket) && socat.state() == QProcess::Running;
                 waited += 20)
                Sleep(20);
            if (QFileInfo::exists(socket))
                return QStringLiteral(":%1").arg(number);
        }
        ADD_FAILURE() << "socat listens on no display number from 700 to 999";
        return QString();
    }
};

TEST_F(UnixProxy, PaintsRecordsAndEndsCleanly)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat is not installed";
    StartServer();
    const QString display = StartSocat();
    ASSERT_FALSE(display.isEmpty());
    StartProgram({"DISPLAY=" + display});
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return s.entries.size() >= 20; }, "recording runs through the proxy");
    XTestTap("key", "k");
    WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; }, "K stops the recording");
    // A window whose first paint waits forever lets no signal end the program cleanly.
    ::kill(static_cast<pid_t>(Program().processId()), SIGTERM);
    ASSERT_TRUE(Program().waitForFinished(5000)) << "still running after SIGTERM";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0) << ProgramErrors().toStdString();
}
