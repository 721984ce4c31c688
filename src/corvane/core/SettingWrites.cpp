#include "corvane/core/SettingWrites.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"

CSettingWrites::CSettingWrites(const CCatLink* pLink) : m_pLink(pLink) {}

bool CSettingWrites::Write(const QString& strSetting, const std::function<void()>& write)
{
    if (!m_pLink)
        return true;
    const int before = m_pLink->GetUnconfirmedWrites();
    write();
    if (m_pLink->GetUnconfirmedWrites() == before)
        return true;
    if (!m_notTaken.contains(strSetting))
        m_notTaken << strSetting;
    return false;
}

bool CSettingWrites::Report() const
{
    if (m_notTaken.isEmpty()) {
        CMainFrame::ActionSucceeded();
        return true;
    }
    CMainFrame::ShowNotice(NotTakenText(m_notTaken));
    return false;
}

bool CSettingWrites::WriteOne(const CCatLink* pLink, const QString& strSetting, const std::function<void()>& write)
{
    CSettingWrites writes(pLink);
    writes.Write(strSetting, write);
    return writes.Report();
}

QString CSettingWrites::NotTakenText(const QStringList& settings)
{
    if (settings.size() == 1)
        return QStringLiteral("The FT-817 did not take the change to %1; it keeps its setting.").arg(settings.first());
    QStringList first = settings;
    const QString last = first.takeLast();
    return QStringLiteral("The FT-817 did not take the changes to %1 and %2; it keeps its settings.")
        .arg(first.join(QStringLiteral(", ")), last);
}
