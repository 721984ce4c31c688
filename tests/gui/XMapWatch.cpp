/*
 * Runs xev on this server's root window and keeps the text of every event it prints in one growing
 * buffer. Start first proves xev is listening by setting a root property until its name comes back
 * in that text. TakenIn then reads whatever xev printed since and counts the ReparentNotify
 * records that move the given window under a parent other than the root. The counts cover
 * everything since Start, because the buffer is never cleared.
 */
#include "XMapWatch.h"

#include "XServer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

XMapWatch::~XMapWatch()
{
    // Kills xev only while it runs, and waits up to 2 s so the QProcess is not destroyed with a
    // live child.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool XMapWatch::Start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_server.Display());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Substructure events on the root report reparenting. Property events let Start see its own
    // _XMAPWATCH change.
    m_process.start(QStringLiteral("xev"), {QStringLiteral("-root"), QStringLiteral("-event"),
                                            QStringLiteral("substructure"), QStringLiteral("-event"),
                                            QStringLiteral("property")});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("xev did not start: ") + m_process.errorString();
        return false;
    }
    // xev listens once it reports a change made after its start.
    const QDeadlineTimer deadline(10000);
    // Each round writes the next number, so every xprop call sets a fresh value.
    int mark = 0;
    while (!deadline.hasExpired()) {
        ++mark;
        m_server.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"),
                                               QStringLiteral("_XMAPWATCH"), QStringLiteral("32c"),
                                               QStringLiteral("-set"), QStringLiteral("_XMAPWATCH"),
                                               QString::number(mark)});
        m_process.waitForReadyRead(200);
        Read();
        // Once the marker's name shows up, xev is known to be listening, and later reparentings
        // will be recorded.
        if (m_events.contains(QLatin1String("_XMAPWATCH")))
            return true;
    }
    m_error = QStringLiteral("xev reported no event: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

void XMapWatch::Read()
{
    m_events += QString::fromLocal8Bit(m_process.readAllStandardOutput());
}

int XMapWatch::TakenIn(qulonglong window)
{
    // Reads until xev has been quiet for 100 ms. The last Read collects anything already buffered.
    while (m_process.waitForReadyRead(100))
        Read();
    Read();
    // ReparentNotify event, serial 18, synthetic NO, window 0x50d,
    //     event 0x50d, window 0x400029, parent 0x2004d4,
    static const QRegularExpression reparent(QStringLiteral(
        "ReparentNotify event[^\\n]*window (0x[0-9a-f]+),\\s*\\n\\s*event 0x[0-9a-f]+, window (0x[0-9a-f]+), "
        "parent (0x[0-9a-f]+)"));
    int count = 0;
    auto it = reparent.globalMatch(m_events);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Base 0 makes the "0x" prefix parse as hexadecimal.
        const qulonglong root = m.captured(1).toULongLong(nullptr, 0);
        const qulonglong child = m.captured(2).toULongLong(nullptr, 0);
        const qulonglong parent = m.captured(3).toULongLong(nullptr, 0);
        // With window 0x400029 and parent 0x2004d4 under root 0x50d, the record counts. A record
        // whose parent equals the first-captured window does not count.
        if (child == window && parent != root)
            ++count;
    }
    return count;
}
