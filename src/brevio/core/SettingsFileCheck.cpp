/*
 * Reports settings-file write failures to the user. A check holds a writer, which returns success
 * and fills in a reason, and a function that gives the file's name. After a change, only the first
 * failure in a run is reported, and a successful write starts a new run. At close, every failure
 * is reported. One program-wide check writes through SettingsStore, and the static entry points
 * show any message in an error box.
 */
#include "brevio/core/SettingsFileCheck.h"

#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "shared/MainWindow.h"

#include <QDir>

#include <utility>

CSettingsFileCheck::CSettingsFileCheck(Writer writer, FileName fileName)
    : m_writer(std::move(writer)), m_fileName(std::move(fileName))
{
}

QString CSettingsFileCheck::Failed(const QString& strWhy, bool bClosing) const
{
    const QString what = QStringLiteral("The settings were not saved: \"%1\" could not be written (%2).")
                             .arg(QDir::toNativeSeparators(m_fileName()), strWhy);
    return what + QLatin1Char('\n') +
           (bClosing ? QStringLiteral("The changes made since they were last saved are lost.")
                     : QStringLiteral("Changes go on working until the program ends; it tries to save them again "
                                      "when it closes."));
}

QString CSettingsFileCheck::AfterChange()
{
    QString why;
    // A success clears m_bTold, so the next failure is reported again; failures after the first
    // return an empty text.
    if (m_writer(&why)) {
        m_bTold = false;
        return {};
    }
    if (m_bTold)
        return {};
    m_bTold = true;
    return Failed(why, false);
}

QString CSettingsFileCheck::AtClose()
{
    QString why;
    return m_writer(&why) ? QString() : Failed(why, true);
}

namespace {
// Function-local static, built on the first check.
CSettingsFileCheck& programCheck()
{
    static CSettingsFileCheck check([](QString* why) { return platform::SettingsStore::syncChecked(why); },
                                    &platform::SettingsStore::fileName);
    return check;
}

void tell(const QString& text)
{
    // An empty text means there is nothing to report, so no box appears.
    if (!text.isEmpty())
        platform::messageBox(GetMainWindow(), text, QStringLiteral("Error"),
                             platform::MB_OK | int(platform::MB_ICONERROR));
}
} // namespace

void CSettingsFileCheck::CheckAfterChange()
{
    tell(programCheck().AfterChange());
}

void CSettingsFileCheck::CheckAtClose()
{
    tell(programCheck().AtClose());
}
