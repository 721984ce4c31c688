/*
 * Carries out an alarm's outside actions through the platform layer and the application's speech.
 * It sits behind a replaceable instance: SetInstance installs one, and nullptr sends Instance back
 * to its static default.
 */
#include "brevio/display/AlarmActions.h"

#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "platform/Prompter.h"
#include "platform/Sound.h"

#include <QStringList>
#include <utility>

namespace {
CAlarmActions* g_pInstance = nullptr;

// The words up on the screen now.
QStringList& OpenBoxes()
{
    static QStringList texts;
    return texts;
}
} // namespace

CAlarmActions& CAlarmActions::Instance()
{
    static CAlarmActions program;
    return g_pInstance ? *g_pInstance : program;
}

void CAlarmActions::SetInstance(CAlarmActions* pActions)
{
    g_pInstance = pActions;
}

void CAlarmActions::Beep()
{
    platform::beep();
}

QString CAlarmActions::PlayWave(const QString& strPath, Failed failed)
{
    return platform::playWave(strPath, std::move(failed));
}

bool CAlarmActions::Speak(const QString& strText, bool bSpell, bool bPhonetic, Failed failed)
{
    return TheApp().Speak(strText, bSpell, bPhonetic, std::move(failed));
}

void CAlarmActions::Tell(const QString& strText, const QString& strCaption)
{
    // A text already on screen opens no second box. The box's close callback removes the text, so
    // the same word can be told again once answered.
    if (OpenBoxes().contains(strText))
        return;
    OpenBoxes() << strText;
    platform::showMessageBox(GetMainFrame(), strText, strCaption, platform::MB_OK | platform::MB_ICONERROR,
                             [strText](int) { OpenBoxes().removeOne(strText); });
}
