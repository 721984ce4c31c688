#include "corvane/frontpanel/ScanStop.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/frontpanel/RadioPanel.h"

#include <QPointer>
#include <utility>

CScanStop::CScanStop(Panel panel, QObject* pParent) : QObject(pParent), m_panel(std::move(panel))
{
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, &CScanStop::Look);
}

CScanStop::~CScanStop() = default;

CScanStop& CScanStop::Get()
{
    // One per main window, gone with it: a stop still to be carried out is
    // never sent to the radio of a later run.
    static QPointer<CScanStop> stop;
    QObject* frame = GetMainFrame();
    if (!stop || stop->parent() != frame) {
        stop = new CScanStop({[]() -> CCatLink* {
                                  CRadioApp* app = GetRadioApp();
                                  return app ? &app->GetCatLink() : nullptr;
                              },
                              [] {
                                  const CDisplayView* view = GetDisplayView();
                                  return view && view->IsScanning();
                              },
                              [] {
                                  const CDisplayView* view = GetDisplayView();
                                  return view ? view->GetRenderedPolls() : 0;
                              }},
                             frame);
    }
    return *stop;
}

QString CScanStop::PmsSetting()
{
    return QStringLiteral("PMS");
}

QString CScanStop::StillScanningText()
{
    return QStringLiteral("The FT-817 still scans: it has not taken the Stop. The Stop is sent again until it does.");
}

QString CScanStop::PendingCaptionSuffix()
{
    return QStringLiteral(" (Still scanning: Stop not taken yet)");
}

QString CScanStop::StoppedText()
{
    return QStringLiteral("The FT-817 has stopped scanning.");
}

bool CScanStop::Stop(bool bPmsOff)
{
    m_bStartSent = false;
    m_bPmsOff = m_bPmsOff || bPmsOff;
    if (Try()) {
        SetPending(false);
        return true;
    }
    SetPending(true);
    return false;
}

bool CScanStop::PanelOlderThanStop() const
{
    return m_bTaken && m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtTaken;
}

void CScanStop::OnStartSent()
{
    m_bStartSent = true;
    m_nPollsAtStart = m_panel.renderedPolls ? m_panel.renderedPolls() : 0;
    // The toolbar's Stop comes up now, not at its next look a moment later:
    // a click held while the start was sent is taken as soon as it ends.
    if (auto* frame = qobject_cast<CRadioMainFrame*>(GetMainFrame()); frame && parent() == frame)
        frame->UpdateFrameCommands();
}

bool CScanStop::IsStartUnread() const
{
    return m_bStartSent && m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtStart;
}

void CScanStop::Forget()
{
    m_bPmsOff = false;
    m_bTaken = false;
    if (m_bPending)
        CMainFrame::WithdrawNotice(StillScanningText());
    SetPending(false);
}

bool CScanStop::Try()
{
    m_nPollsAtTry = m_panel.renderedPolls ? m_panel.renderedPolls() : 0;
    CCatLink* link = m_panel.link ? m_panel.link() : nullptr;
    if (!link)
        return true;
    CSettingWrites writes(link);
    if (!writes.Write(CRadioPanel::ScanSetting(), [link] { link->StopScanning(); })) {
        CMainFrame::ShowNotice(StillScanningText());
        return false;
    }
    m_bTaken = true;
    m_nPollsAtTaken = m_nPollsAtTry;
    emit StopTaken();
    if (std::exchange(m_bPmsOff, false))
        writes.Write(PmsSetting(), [link] { link->DisablePms(); });
    writes.Report();
    if (m_bPending)
        CMainFrame::ShowNotice(StoppedText());
    return true;
}

void CScanStop::Look()
{
    if (!m_bPending)
        return;
    // Tried again only on a fresh reading of the radio: one unplugged, or
    // silent, is not asked while its polls fail; it is once it answers again.
    if (m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtTry)
        return;
    if (m_panel.isScanning && !m_panel.isScanning()) {
        // The last try went in after all (its read-back was lost).
        CMainFrame::ShowNotice(StoppedText());
        if (std::exchange(m_bPmsOff, false)) {
            if (CCatLink* link = m_panel.link ? m_panel.link() : nullptr)
                CSettingWrites::WriteOne(link, PmsSetting(), [link] { link->DisablePms(); });
        }
        SetPending(false);
        return;
    }
    CCatLink* link = m_panel.link ? m_panel.link() : nullptr;
    if (link && !CRadioWait::LinkFree(*link))
        return;
    if (Try())
        SetPending(false);
}

void CScanStop::SetPending(bool bPending)
{
    if (bPending)
        m_look.start();
    else
        m_look.stop();
    if (bPending == m_bPending)
        return;
    m_bPending = bPending;
    emit PendingChanged(bPending);
}
