/*
 * Runs the ft817-sim program as a child process for a test and reads back what it did. start
 * builds the command line from Options, launches the program with its journal, image and link in a
 * fresh temporary folder, and waits for the device path on its first output line. Most queries
 * re-read the journal file: journalLines splits it, exchanges parses the frame lines, and frames
 * and the frame counters build on those. Control calls send the process a signal and poll the
 * journal until a confirming line appears. stop, also run by the destructor, ends the process.
 */
#include "support/Simulator.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include <csignal>
#include <sys/types.h>

namespace testsupport {

Simulator::Simulator() : Simulator(Options{}) {}

Simulator::Simulator(const Options& options)
{
    start(options);
}

Simulator::~Simulator()
{
    stop();
}

QString Simulator::programPath()
{
    return buildDir() + QStringLiteral("/bin/ft817-sim");
}

QString Simulator::journalPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("journal.txt")) : QString();
}

void Simulator::start(const Options& o)
{
    // The folder must exist first, because journalPath, the default image and the default link all
    // lie in it; on failure m_process stays null, so isRunning is false.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ft817-sim-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder: %1").arg(m_dir->errorString());
        return;
    }
    QStringList args{QStringLiteral("--print-path"), QStringLiteral("--exit-with-parent"),
                     QStringLiteral("--baud"), QString::number(o.baud),
                     QStringLiteral("--journal"), journalPath()};
    if (o.realtime)
        args << QStringLiteral("--realtime");
    for (const QString& f : o.faults)
        args << QStringLiteral("--fault") << f;
    for (const QString& p : o.pokes)
        args << QStringLiteral("--poke") << p;
    m_imagePath = o.eepromFile.isEmpty() ? m_dir->filePath(QStringLiteral("eeprom.bin")) : o.eepromFile;
    args << QStringLiteral("--eeprom") << m_imagePath;
    if (o.sMeter >= 0)
        args << QStringLiteral("--s-meter") << QString::number(o.sMeter);
    // Programs open the radio by a name of its own, as udev names an adapter:
    // once the simulator has gone, nothing answers at that name, and a
    // pseudo-terminal number the system hands out again cannot be mistaken
    // for this radio by a program that reopens its lost port.
    m_linkPath = o.linkPath.isEmpty() ? m_dir->filePath(QStringLiteral("ft817")) : o.linkPath;
    args << QStringLiteral("--link") << m_linkPath;
    if (o.faultsDisarmed)
        args << QStringLiteral("--faults-disarmed");
    // Mirrors the state the program starts in, so setFaultsArmed can skip the signal when nothing
    // would change.
    m_faultsArmed = !o.faultsDisarmed;
    args << o.extraArguments;

    m_process = std::make_unique<QProcess>();
    // Kept apart so that error text on standard error cannot end up in the line read as the device
    // path.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(programPath(), args);
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(programPath(), m_process->errorString());
        m_process.reset();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    // Reads in 100 ms slices until one full line has arrived, for at most about 5 s, and stops
    // early if the process has already ended.
    while (!out.contains('\n') && timer.elapsed() < 5000) {
        if (m_process->state() != QProcess::Running)
            break;
        m_process->waitForReadyRead(100);
        out += m_process->readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        // Gives a dying process a moment, so its error text is complete when quoted.
        m_process->waitForFinished(500);
        m_error = QStringLiteral("ft817-sim gave no device path: %1")
                      .arg(QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed());
        stop();
        return;
    }
    m_devicePath = QString::fromLocal8Bit(out.left(out.indexOf('\n'))).trimmed();
    // Set only after the device path has arrived, so isRunning stays false until then; portPath
    // gives the link, not the device.
    m_path = m_linkPath;
}

bool Simulator::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running && !m_path.isEmpty();
}

void Simulator::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // A polite end first (SIGTERM), which lets the program save its image file; it is killed
        // only if it is still running after 3 s.
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    m_process.reset();
    // With the path cleared, isRunning is false and every signalling call returns at once.
    m_path.clear();
    m_devicePath.clear();
}

QByteArray Simulator::eeprom() const
{
    if (!isRunning())
        return {};
    // SIGUSR1 makes the program save its image; the save is confirmed by one more "# eeprom saved"
    // journal line, polled every 2 ms for up to 3 s, so a stale file is never returned.
    const auto saves = [this] {
        return journalLines().filter(QStringLiteral("# eeprom saved")).size();
    };
    const int before = saves();
    ::kill(pid_t(m_process->processId()), SIGUSR1);
    QElapsedTimer timer;
    timer.start();
    while (saves() == before) {
        if (timer.elapsed() > 3000)
            return {};
        QThread::msleep(2);
    }
    QFile f(m_imagePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Simulator::signalAndWait(int signal, const QString& journalText)
{
    if (!isRunning())
        return false;
    // Counts the lines that contain the text anywhere, so a line with more after the text also
    // confirms the signal.
    const auto seen = [&] { return journalLines().filter(journalText).size(); };
    const qsizetype before = seen();
    ::kill(pid_t(m_process->processId()), signal);
    QElapsedTimer timer;
    timer.start();
    while (seen() == before) {
        if (timer.elapsed() > 3000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool Simulator::setFaultsArmed(bool armed)
{
    // Nothing to change: no signal is sent, and the result only reports whether the simulator
    // runs.
    if (armed == m_faultsArmed)
        return isRunning();
    if (!signalAndWait(SIGUSR2, armed ? QStringLiteral("# faults armed") : QStringLiteral("# faults disarmed")))
        return false;
    // Updated only after the journal confirmed the change, so a timeout leaves the old state
    // recorded.
    m_faultsArmed = armed;
    return true;
}

bool Simulator::unplug()
{
    return signalAndWait(SIGRTMIN, QStringLiteral("# line unplugged"));
}

bool Simulator::plugBack()
{
    return signalAndWait(SIGRTMIN + 1, QStringLiteral("# line plugged in at"));
}

bool Simulator::keyAtRadio(bool keyed)
{
    return signalAndWait(keyed ? SIGRTMIN + 2 : SIGRTMIN + 3,
                         keyed ? QStringLiteral("# keyed at the radio") : QStringLiteral("# released at the radio"));
}

uint8_t Simulator::eepromByte(int address) const
{
    const QByteArray image = eeprom();
    // Each call takes a fresh snapshot, with one save round trip; an address outside the image,
    // for example 8192 or -1, gives 0.
    return address >= 0 && address < image.size() ? uint8_t(image[address]) : 0;
}

QStringList Simulator::journalLines() const
{
    QFile f(journalPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line still being written has no line end yet.
    if (!text.endsWith(QLatin1Char('\n')) && !lines.isEmpty())
        lines.removeLast();
    else if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<Simulator::Exchange> Simulator::exchanges() const
{
    // "HH:MM:SS.mmm +Nms P1 P2 P3 P4 OP -> REPLY [note]"
    static const QRegularExpression re(QStringLiteral(
        R"(^\S+ \+(\d+)ms ((?:[0-9A-F]{2} ){4}[0-9A-F]{2}) -> (-|(?:[0-9A-F]{2} ?)+?)(?: \[(.*)\])?$)"));
    QList<Exchange> list;
    for (const QString& line : journalLines()) {
        const auto m = re.match(line);
        // Header lines starting with "#" and any other line that does not fit the pattern are
        // skipped.
        if (!m.hasMatch())
            continue;
        Exchange e;
        e.elapsedMs = m.captured(1).toLongLong();
        e.frame = QByteArray::fromHex(m.captured(2).toLatin1());
        // "-" stands for no reply, which leaves reply empty.
        if (m.captured(3) != QStringLiteral("-"))
            e.reply = QByteArray::fromHex(m.captured(3).toLatin1());
        e.note = m.captured(4);
        list << e;
    }
    return list;
}

QList<QByteArray> Simulator::frames() const
{
    QList<QByteArray> list;
    for (const Exchange& e : exchanges())
        list << e.frame;
    return list;
}

QList<QByteArray> Simulator::framesWithOpcode(uint8_t opcode, qsizetype from) const
{
    QList<QByteArray> list;
    // from counts all received frames, not only the matching ones; a from past the end gives an
    // empty list.
    for (const QByteArray& f : frames().mid(from))
        if (f.size() == 5 && uint8_t(f[4]) == opcode)
            list << f.toHex(' ');
    return list;
}

qsizetype Simulator::eepromFrames(uint16_t address, uint8_t opcode, qsizetype from) const
{
    const QList<QByteArray> list = frames().mid(from);
    return std::count_if(list.cbegin(), list.cend(), [&](const QByteArray& f) {
        // The address is big-endian in the first two bytes; for example, 0x0055 needs f[0] == 0x00
        // and f[1] == 0x55.
        return f.size() == 5 && uint8_t(f[0]) == address >> 8 && uint8_t(f[1]) == (address & 0xFF)
            && uint8_t(f[4]) == opcode;
    });
}

bool Simulator::waitForFrames(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Counts parsed exchanges, so journal header lines never count as frames; the journal is
        // polled every 5 ms.
        if (exchanges().size() >= count)
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(5);
    }
}

} // namespace testsupport
