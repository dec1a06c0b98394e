// A display handed on through a proxy between two unix sockets (socat, as a container is given
// its host's display): the program's socket is a unix one, the server sees a local client, and
// the file descriptors the server hands out for shared memory are lost on the way. The program
// finds that out, opens and paints its window, records, and ends on SIGTERM with exit code 0.
#include "Harness.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

using e2e::Snapshot;

class UnixProxy : public e2e::Session {
protected:
    // Starts socat in front of the server's socket, on a display number of its own; gives the
    // display name that reaches the server through it. The number is reserved as X servers
    // reserve theirs, by creating its lock file exclusively, so a test running beside this one
    // (or a server starting meanwhile) cannot take the same number.
    QString StartSocat()
    {
        for (int number = 700; number < 1000; ++number) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            const QByteArray lock = QStringLiteral("/tmp/.X%1-lock").arg(number).toLocal8Bit();
            const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0)
                continue;
            // The lock's content as an X server writes it: its owner's pid in 10 columns.
            const QByteArray pid = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
            [[maybe_unused]] ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
            ::close(fd);
            lock_ = lock;
            if (QFileInfo::exists(socket)) {
                // A socket without a lock is someone else's, or left over; not ours to remove.
                ReleaseLock();
                continue;
            }
            socat_ = &StartOther("socat", {"UNIX-LISTEN:" + socket + ",fork",
                                           "UNIX-CONNECT:/tmp/.X11-unix/X" + Display().mid(1)});
            for (int waited = 0; waited < 5000 && !QFileInfo::exists(socket) && socat_->state() == QProcess::Running;
                 waited += 20)
                Sleep(20);
            if (QFileInfo::exists(socket) && socat_->state() == QProcess::Running)
                return QStringLiteral(":%1").arg(number);
            ADD_FAILURE() << "socat does not listen on " << socket.toStdString() << ": "
                          << socat_->readAllStandardError().toStdString();
            return QString();
        }
        ADD_FAILURE() << "no display number from 700 to 999 is free for socat";
        return QString();
    }

    void TearDown() override
    {
        e2e::Session::TearDown();
        ReleaseLock();
    }

    // Still the socat this test started, not one that failed to bind while another's socket answered.
    bool SocatRuns() const { return socat_ && socat_->state() == QProcess::Running; }

private:
    void ReleaseLock()
    {
        if (!lock_.isEmpty())
            ::unlink(lock_.constData());
        lock_.clear();
    }

    QByteArray lock_;
    QProcess* socat_ = nullptr;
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
    EXPECT_TRUE(SocatRuns()) << "socat ended while the program used the display";
    XTestTap("key", "k");
    WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; }, "K stops the recording");
    // A window whose first paint waits forever lets no signal end the program cleanly.
    ::kill(static_cast<pid_t>(Program().processId()), SIGTERM);
    ASSERT_TRUE(Program().waitForFinished(5000)) << "still running after SIGTERM";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0) << ProgramErrors().toStdString();
}
