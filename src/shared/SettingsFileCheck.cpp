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

CSettingsFileCheck::CSettingsFileCheck(Writer writer, FileName fileName)
    : m_writer(std::move(writer)), m_fileName(std::move(fileName))
{
}

QString CSettingsFileCheck::Failed(const QString& strWhy, bool bClosing) const
{
    return FailedText(m_fileName(), strWhy, bClosing);
}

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
    CPendingWrites::Keep(file, m_writer, strWhy, false, QString(),
                         [file](const QString& why) { return FailedText(file, why, true); });
}

bool CSettingsFileCheck::Write(QString* pstrWhy)
{
    if (m_writer(pstrWhy)) {
        CPendingWrites::Written(m_fileName());
        m_bTold = false;
        return true;
    }
    Keep(*pstrWhy);
    return false;
}

QString CSettingsFileCheck::AfterChange()
{
    QString why;
    if (Write(&why) || m_bTold)
        return {};
    m_bTold = true;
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
    static CSettingsFileCheck check([](QString* why) { return platform::SettingsStore::syncChecked(why); },
                                    &platform::SettingsStore::fileName);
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
    if (!app || g_closed || g_checkQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            g_checkQueued = false;
            if (!g_closed)
                CheckAfterChange();
        },
        Qt::QueuedConnection);
}

void CSettingsFileCheck::CheckAtClose()
{
    g_closed = true;
    // Kept when it fails: the closing box of every file tells it.
    programCheck().AtClose();
}
