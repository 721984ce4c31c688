/*
 * Reports trouble with the program's settings file in a box. A single CSettingsFileCheck, built in
 * programCheck() around SettingsStore's write, file name and read-failure reason, decides what to
 * tell. m_pTold is shared with the retry that a failed write hands to CPendingWrites, so a failure
 * is told once until a write succeeds. CheckAtStart and CheckSoon queue their checks on the
 * application's event loop, and CheckSoon merges checks asked for before the queued one runs.
 * CheckAtClose sets g_closed first, so later checks do nothing, and then tries one last write.
 */
#include "shared/SettingsFileCheck.h"

#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "shared/MainWindow.h"
#include "shared/PendingWrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <atomic>
#include <utility>

CSettingsFileCheck::CSettingsFileCheck(Writer writer, FileName fileName, Unreadable unreadable)
    : m_writer(std::move(writer)), m_fileName(std::move(fileName)), m_unreadable(std::move(unreadable))
{
}

QString CSettingsFileCheck::UnreadableText() const
{
    // With no reason callable, or an empty reason, there is nothing to tell.
    const QString why = m_unreadable ? m_unreadable() : QString();
    if (why.isEmpty())
        return {};
    return QStringLiteral("The settings file \"%1\" cannot be read (%2).\nThe program starts with its default "
                          "settings and leaves the file as it is: changes made while it runs are not saved in it.")
        .arg(QDir::toNativeSeparators(m_fileName()), why);
}

QString CSettingsFileCheck::AtStart()
{
    if (*m_pTold)
        return {};
    const QString text = UnreadableText();
    *m_pTold = !text.isEmpty();
    return text;
}

QString CSettingsFileCheck::Failed(const QString& strWhy, bool bClosing) const
{
    return FailedText(m_fileName(), strWhy, bClosing);
}

// Static so that the closing text given to CPendingWrites can be built from the file name alone.
QString CSettingsFileCheck::FailedText(const QString& strFile, const QString& strWhy, bool bClosing)
{
    const QString what = QStringLiteral("The settings were not saved: \"%1\" could not be written (%2).")
                             .arg(QDir::toNativeSeparators(strFile), strWhy);
    return what + QLatin1Char('\n') +
           (bClosing ? QStringLiteral("The changes made since they were last saved are lost.")
                     : QStringLiteral("Changes go on working until the program ends; it tries to save them again "
                                      "when it closes."));
}

void CSettingsFileCheck::Keep(const QString& strWhy) const
{
    // Tried again with every other file the program could not write, and
    // told with them at closing when still not written.
    const QString file = m_fileName();
    CPendingWrites::Keep(
        file,
        [writer = m_writer, told = m_pTold](QString* pstrWhy) {
            if (!writer(pstrWhy))
                return false;
            *told = false;
            return true;
        },
        strWhy, false, QString(), [file](const QString& why) { return FailedText(file, why, true); });
}

bool CSettingsFileCheck::Write(QString* pstrWhy)
{
    if (m_writer(pstrWhy)) {
        // A successful write also drops any retry kept for the same file.
        CPendingWrites::Written(m_fileName());
        *m_pTold = false;
        return true;
    }
    Keep(*pstrWhy);
    return false;
}

QString CSettingsFileCheck::AfterChange()
{
    QString why;
    // The write is tried even when a failure was already told, so the retry stays kept with the
    // latest reason.
    if (Write(&why) || *m_pTold)
        return {};
    *m_pTold = true;
    // A file that could not be read is why it is not written: that is said.
    if (const QString unreadable = UnreadableText(); !unreadable.isEmpty())
        return unreadable;
    return Failed(why, false);
}

QString CSettingsFileCheck::AtClose()
{
    QString why;
    if (Write(&why))
        return {};
    return Failed(why, true);
}

namespace {
CSettingsFileCheck& programCheck()
{
    // Built on the first check and used for the rest of the run.
    static CSettingsFileCheck check([](QString* why) { return platform::SettingsStore::syncChecked(why); },
                                    &platform::SettingsStore::fileName, &platform::SettingsStore::unreadableWhy);
    return check;
}

void tell(const QString& text)
{
    if (!text.isEmpty())
        platform::messageBox(GetMainWindow(), text, QStringLiteral("Error"),
                             platform::MB_OK | int(platform::MB_ICONERROR));
}
} // namespace

void CSettingsFileCheck::CheckAfterChange()
{
    tell(programCheck().AfterChange());
}

namespace {
std::atomic<bool> g_checkQueued{false};
std::atomic<bool> g_closed{false};
} // namespace

void CSettingsFileCheck::CheckSoon()
{
    QCoreApplication* app = QCoreApplication::instance();
    // exchange returns the previous value, so only the first of several writes queues a check. For
    // example, three writes in a row lead to one check.
    if (!app || g_closed || g_checkQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            // Cleared before the check runs, so a write made while its box is open queues a new
            // check.
            g_checkQueued = false;
            if (!g_closed)
                CheckAfterChange();
        },
        Qt::QueuedConnection);
}

void CSettingsFileCheck::CheckAtStart()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Queued, so the box appears only once the event loop runs.
    QMetaObject::invokeMethod(
        app,
        [] {
            if (!g_closed)
                tell(programCheck().AtStart());
        },
        Qt::QueuedConnection);
}

void CSettingsFileCheck::CheckAtClose()
{
    // Set before the last write, so checks already queued, and later calls to CheckSoon, do
    // nothing.
    g_closed = true;
    // Kept when it fails: the closing box of every file tells it.
    programCheck().AtClose();
}
