/*
 * Keeps each failed file write under its path in one shared State, holding its writer, the reason
 * it last failed and, when given, how closing words its loss. Write tries the writer at once; Keep
 * records a failure, tells the operator once per path, and starts a timer on the application's
 * thread that calls RetryKept at each interval. Written drops the entry and stops the timer when
 * nothing is left. Keep and Written called from another thread are queued onto the application's
 * thread. The map is guarded by the mutex, while told and the timer are used without it. AtClose
 * tries every kept write once more and gathers what still fails into one text.
 */
#include "shared/PendingWrites.h"

#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {
struct Kept {
    CPendingWrites::Writer writer;
    QString why;
    CPendingWrites::LostText lost;
};

struct State {
    QMap<QString, Kept> kept;
    // Files told since they were last written: told once, not at every try.
    QSet<QString> told;
    QTimer* timer = nullptr;
    int intervalMs = 5000;
    // True while RetryKept walks the list, so a call it causes from inside an event loop returns
    // the count instead of starting a second pass.
    bool retrying = false;
    // Writers on other threads ask what is kept.
    QMutex mutex;
};

State& state()
{
    static State s;
    return s;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString CPendingWrites::KeptText()
{
    return QStringLiteral("What it holds is kept and written as soon as the file can be written, "
                          "and when the program closes.");
}

void CPendingWrites::Tell(const QString& strText)
{
    platform::messageBox(GetMainWindow(), strText, QStringLiteral("Error"),
                         platform::MB_OK | int(platform::MB_ICONERROR));
}

void CPendingWrites::StartTimer()
{
    State& s = state();
    QCoreApplication* app = QCoreApplication::instance();
    // Before the application exists, or on any other thread, no timer is made or started.
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!s.timer) {
        s.timer = new QTimer(app);
        QObject::connect(s.timer, &QTimer::timeout, [] { RetryKept(); });
    }
    s.timer->setInterval(s.intervalMs);
    if (!s.timer->isActive())
        s.timer->start();
}

bool CPendingWrites::Write(const QString& strPath, Writer writer, bool bTell, LostText lost)
{
    QString why;
    // The writer fills why only when it fails; a success also clears any kept entry and told mark
    // for the path.
    if (writer(&why)) {
        Written(strPath);
        return true;
    }
    // The empty first words make Keep build its default sentence.
    Keep(strPath, std::move(writer), why, bTell, QString(), std::move(lost));
    return false;
}

void CPendingWrites::SetLostText(const QString& strPath, LostText lost)
{
    const QMutexLocker lock(&state().mutex);
    auto it = state().kept.find(strPath);
    if (it != state().kept.end())
        it->lost = std::move(lost);
}

namespace {
// The list and its boxes belong to the window's thread: a write that failed
// on another thread is handed over to it.
bool handedToMainThread(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    return true;
}
} // namespace

void CPendingWrites::Keep(const QString& strPath, Writer writer, const QString& strWhy, bool bTell,
                          const QString& strFirst, LostText lost)
{
    // The lambda copies every argument, so the queued call has its own values after this call has
    // returned.
    if (handedToMainThread([=] { Keep(strPath, writer, strWhy, bTell, strFirst, lost); }))
        return;
    State& s = state();
    {
        const QMutexLocker lock(&s.mutex);
        // A writer of the file's own that said how its loss is told keeps
        // saying it.
        if (!lost) {
            // A new failure without its own loss text inherits the one kept for the path before.
            auto before = s.kept.constFind(strPath);
            if (before != s.kept.constEnd())
                lost = before->lost;
        }
        // Insert replaces any earlier entry for the path, so only the latest writer and reason are
        // tried again.
        s.kept.insert(strPath, Kept{std::move(writer), strWhy, std::move(lost)});
    }
    StartTimer();
    // A path already told since its last success is kept again silently: a second failure updates
    // the entry but shows no box.
    if (!bTell || s.told.contains(strPath))
        return;
    s.told.insert(strPath);
    // For a path "a/b.txt" failing with "disk full", this gives the path in native separators,
    // quoted, then " could not be written (disk full).", and the kept sentence on the next line.
    const QString first = strFirst.isEmpty()
                              ? QStringLiteral("\"%1\" could not be written (%2).").arg(native(strPath), strWhy)
                              : strFirst + QLatin1Char(' ') + strWhy;
    Tell(first + QLatin1Char('\n') + KeptText());
}

void CPendingWrites::Written(const QString& strPath)
{
    if (handedToMainThread([=] { Written(strPath); }))
        return;
    State& s = state();
    bool none = false;
    {
        const QMutexLocker lock(&s.mutex);
        s.kept.remove(strPath);
        none = s.kept.isEmpty();
    }
    s.told.remove(strPath);
    // The timer stops only when no entry at all is left.
    if (none && s.timer)
        s.timer->stop();
}

bool CPendingWrites::IsKept(const QString& strPath)
{
    const QMutexLocker lock(&state().mutex);
    return state().kept.contains(strPath);
}

QStringList CPendingWrites::KeptPaths()
{
    const QMutexLocker lock(&state().mutex);
    return state().kept.keys();
}

int CPendingWrites::RetryKept()
{
    State& s = state();
    // A box of a write told meanwhile runs the event loop, and the timer
    // with it.
    if (s.retrying)
        return int(KeptPaths().size());
    s.retrying = true;
    // KeptPaths returns a copy of the keys, so entries removed by Written during the loop do not
    // disturb it.
    for (const QString& path : KeptPaths()) {
        Writer writer;
        {
            const QMutexLocker lock(&s.mutex);
            auto it = s.kept.constFind(path);
            if (it == s.kept.constEnd())
                continue;
            // A copy: the writer may replace what is kept for its file.
            writer = it->writer;
        }
        // The program's own folder, gone meanwhile, is made again as the
        // first save made it.
        platform::remakeDataFolderFor(path);
        QString why;
        // The writer runs outside the lock, so it may itself call Keep or Written for its file.
        if (writer(&why)) {
            Written(path);
        } else if (!why.isEmpty()) {
            const QMutexLocker lock(&s.mutex);
            auto again = s.kept.find(path);
            if (again != s.kept.end())
                again->why = why;
        }
    }
    s.retrying = false;
    return int(KeptPaths().size());
}

QString CPendingWrites::AtClose(bool bBox)
{
    // Zero kept means no box, no output and an empty return.
    if (RetryKept() == 0)
        return {};
    State& s = state();
    QStringList lines, own;
    QMutexLocker lock(&s.mutex);
    for (auto it = s.kept.constBegin(); it != s.kept.constEnd(); ++it) {
        // Entries with their own loss text each become a paragraph; the rest are listed together,
        // with "These files" when two or more are left.
        if (it->lost)
            own << it->lost(it->why);
        else
            lines << QStringLiteral("\"%1\" (%2)").arg(native(it.key()), it->why);
    }
    if (!lines.isEmpty())
        own << (lines.size() == 1 ? QStringLiteral("This file could not be written:")
                                  : QStringLiteral("These files could not be written:")) +
                   QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                   QStringLiteral("What was not written is lost when the program ends.");
    // Unlocked before the box, whose event loop can fire the timer, and RetryKept takes this same
    // mutex.
    lock.unlock();
    const QString text = own.join(QStringLiteral("\n\n"));
    if (bBox)
        Tell(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return text;
}

void CPendingWrites::SetRetryInterval(int nMs)
{
    State& s = state();
    // Stored so a timer made later starts with this interval.
    s.intervalMs = nMs;
    if (s.timer)
        s.timer->setInterval(nMs);
}

void CPendingWrites::Reset()
{
    State& s = state();
    {
        const QMutexLocker lock(&s.mutex);
        s.kept.clear();
    }
    s.told.clear();
    if (s.timer)
        s.timer->stop();
}

// The test programs' main forgets what one test kept before the next starts.
void forgetKnownFilesForTesting();
void forgetKeptWritesForTesting()
{
    CPendingWrites::Reset();
    forgetKnownFilesForTesting();
}
