#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

// A desktop of its own on which a screen reader can read a program: an X server (Xvfb), the user's
// message bus and the accessibility bus on it, for as long as the object lives. Every process
// started, and every one those started in turn, ends with it.
class ScreenReaderDesktop
{
public:
    ScreenReaderDesktop()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString bus = QStandardPaths::findExecutable("dbus-launch");
        const QString send = QStandardPaths::findExecutable("dbus-send");
        const QString launcher = busLauncher();
        const QString client = QStandardPaths::findExecutable("xdotool");
        if (xvfb.isEmpty() || bus.isEmpty() || send.isEmpty() || launcher.isEmpty() || client.isEmpty() || !hasPyatspi()) {
            m_reason = "Xvfb, xdotool, dbus-launch, dbus-send, at-spi-bus-launcher and python3-pyatspi are needed "
                       "(scripts/deps --test installs them)";
            return;
        }
        // The server says its display once it accepts clients. Without -noreset it starts itself
        // over each time its last client leaves, as the probes below do, and a client that comes
        // in meanwhile may find no server.
        const QByteArray display = startAndRead(m_server, xvfb, {"-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24",
                                                                 "-nolisten", "tcp"});
        if (display.isEmpty()) {
            m_reason = "Xvfb did not start";
            return;
        }
        m_display = ":" + QString::fromLatin1(display);
        const QString socket = "/tmp/.X11-unix/X" + QString::fromLatin1(display);
        if (!waitFor([&socket] { return accepts(socket); })) {
            m_reason = "Xvfb takes no clients";
            return;
        }
        // An X client's own greeting too, as the program will make it: a socket that takes a
        // connection is not yet a server that answers one.
        if (!waitFor([this, &client] { return displayAnswers(client); })) {
            m_reason = "Xvfb answers no X client";
            return;
        }
        if (!startBus(bus)) {
            m_reason = "no message bus could start";
            return;
        }
        if (!m_runtime.isValid()) {
            m_reason = "no folder for the buses' sockets";
            return;
        }
        m_launcher.setProcessEnvironment(environment());
        m_launcher.start(launcher, {"--launch-immediately"});
        if (!m_launcher.waitForStarted(5000) || !waitFor([this, send] { return accessibilityBusAnswers(send); })) {
            m_reason = "the accessibility bus did not start";
            return;
        }
        m_ready = true;
    }

    ~ScreenReaderDesktop()
    {
        end(m_launcher);
        if (m_busPid > 0)
            end(m_busPid);
        end(m_server);
    }

    ScreenReaderDesktop(const ScreenReaderDesktop &) = delete;
    ScreenReaderDesktop &operator=(const ScreenReaderDesktop &) = delete;

    bool ready() const { return m_ready; }
    QString reason() const { return m_reason; }

    // The variables a program needs to run on this desktop with its accessibility bridge on.
    QProcessEnvironment additions() const
    {
        QProcessEnvironment env = m_busVariables;
        env.insert("DISPLAY", m_display);
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path()); // where the accessibility bus puts its socket
        return env;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(additions());
        env.remove("AT_SPI_BUS_ADDRESS");
        return env;
    }

private:
    static QString busLauncher()
    {
        for (const char *path : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"}) {
            if (QFileInfo(QString::fromLatin1(path)).isExecutable())
                return QString::fromLatin1(path);
        }
        return QString();
    }

    static bool hasPyatspi()
    {
        return QFileInfo("/usr/bin/python3").isExecutable()
               && QProcess::execute("/usr/bin/python3", {"-c", "import pyatspi"}) == 0;
    }

    bool displayAnswers(const QString &client) const
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        probe.setProcessEnvironment(env);
        probe.start(client, {"getdisplaygeometry"});
        return probe.waitForFinished(2000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    static bool accepts(const QString &socket)
    {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(500);
    }

    static bool waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 10000)
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    // Starts a process and returns the first line it writes, empty if none comes.
    static QByteArray startAndRead(QProcess &process, const QString &program, const QStringList &arguments)
    {
        process.start(program, arguments);
        if (!process.waitForStarted(5000))
            return QByteArray();
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && process.state() == QProcess::Running && t.elapsed() < 10000)
            process.waitForReadyRead(200);
        return process.readLine().trimmed();
    }

    // The bus's launcher tells the variables that lead to it, and the process id of the bus.
    bool startBus(const QString &launch)
    {
        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY"); // a bus of its own, not one found through an X server
        launcher.setProcessEnvironment(env);
        launcher.start(launch, {});
        if (!launcher.waitForFinished(10000) || launcher.exitCode() != 0)
            return false;
        for (const QByteArray &line : launcher.readAllStandardOutput().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals <= 0)
                continue;
            const QString name = QString::fromLatin1(line.left(equals));
            const QString value = QString::fromLatin1(line.mid(equals + 1).trimmed());
            if (name.endsWith("_PID"))
                m_busPid = pid_t(value.toLongLong());
            else
                m_busVariables.insert(name, value);
        }
        return m_busPid > 0 && !m_busVariables.isEmpty();
    }

    bool accessibilityBusAnswers(const QString &send) const
    {
        QProcess ask;
        ask.setProcessEnvironment(environment());
        ask.start(send, {"--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
        return ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
    }

    // The processes a process started, and theirs, as the system lists them.
    static std::vector<pid_t> descendants(pid_t pid)
    {
        std::vector<pid_t> found;
        const QDir tasks(QString("/proc/%1/task").arg(pid));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + "/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &child : children.readAll().split(' ')) {
                bool ok = false;
                const pid_t c = pid_t(child.trimmed().toLongLong(&ok));
                if (!ok)
                    continue;
                const std::vector<pid_t> below = descendants(c);
                found.insert(found.end(), below.begin(), below.end());
                found.push_back(c);
            }
        }
        return found;
    }

    static bool running(pid_t pid)
    {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // A process that ended but was not yet collected by its parent is no longer running.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close < 0 || line.mid(close + 2, 1) != "Z";
    }

    // A process that is not this one's child: ended by its id, waited for until it is gone.
    static void end(pid_t pid)
    {
        std::vector<pid_t> all = descendants(pid);
        all.push_back(pid);
        for (pid_t p : all)
            ::kill(p, SIGTERM);
        for (pid_t p : all) {
            if (!waitFor([p] { return !running(p); }))
                ::kill(p, SIGKILL);
        }
    }

    static void end(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        const std::vector<pid_t> below = descendants(pid_t(process.processId()));
        for (pid_t pid : below)
            ::kill(pid, SIGTERM);
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
        for (pid_t pid : below) {
            if (!waitFor([pid] { return !running(pid); }))
                ::kill(pid, SIGKILL);
        }
    }

    QTemporaryDir m_runtime;
    QProcess m_server;
    QProcess m_launcher;
    QString m_display;
    QProcessEnvironment m_busVariables;
    pid_t m_busPid = 0;
    QString m_reason;
    bool m_ready = false;
};
