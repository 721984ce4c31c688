#include "corvane/frontpanel/RadioMainFrame.h"

#include "corvane/core/DisplaySize.h"
#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/DisplayFrame.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/FullScreenDialog.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioMainFrameCommon.h"
#include "corvane/frontpanel/SelectionBar.h"
#include "corvane/frontpanel/StressTestDialog.h"
#include "corvane/frontpanel/TransverterDisplay.h"
#include "platform/DesktopLauncher.h"
#include "platform/KeyboardOwner.h"
#include "platform/LocalMessaging.h"
#include "platform/Prompter.h"
#include "shared/VersionInfo.h"
#include "shared/artwork/ToolbarIcons.h"
#include "shared/ui/KeyboardHandover.h"
#include "shared/ui/MdiCaption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

using mainframe::registered;
using mainframe::selectionBarFactory;

namespace {
QSize g_screenForTesting;

const QString kDigitalModeIdentifier = QStringLiteral("PSK31-Brevio-QT9XVK-Application");
} // namespace

void CRadioMainFrame::CreateSelectionBar()
{
    if (!m_pSelectionBar && selectionBarFactory()) {
        m_pSelectionBar = selectionBarFactory()(this);
        // Shift+F6 takes the keyboard between the front panel and the navigator's
        // open list, which Tab never leaves the panel for.
        auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
        connect(key, &QShortcut::activated, this, &CRadioMainFrame::OnSwitchPane);
    }
    CMainFrame::CreateSelectionBar();
}

void CRadioMainFrame::OnSwitchPane()
{
    QDockWidget* dock = m_pSelectionBar ? m_pSelectionBar->GetBarWindow() : nullptr;
    if (!dock)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && dock->isAncestorOf(focus)) {
        if (CDisplayView* view = GetDisplayView()) {
            ActivateChild(GetDisplayFrame());
            view->setFocus(Qt::OtherFocusReason);
            // From a floating bar: the keyboard comes back to this window.
            if (!isActiveWindow()) {
                raise();
                activateWindow();
            }
        }
        return;
    }
    dock->show();
    m_pSelectionBar->FocusOpenGroup();
}

void CRadioMainFrame::SaveBarState()
{
    if (m_pSelectionBar)
        m_pSelectionBar->SaveState();
    CMainFrame::SaveBarState();
}

void CRadioMainFrame::SetScreenSizeForTesting(QSize size)
{
    g_screenForTesting = size;
}

void CRadioMainFrame::ToggleToolWindow(unsigned nId)
{
    QWidget* w = m_toolWindows.value(nId);
    const auto spec = registered().windows.find(nId);
    const bool bCloseByPost = spec != registered().windows.end() && spec->second.bCloseByPost;
    const bool bNeverHide = spec != registered().windows.end() && spec->second.bNeverHide;
    if (w && w->isVisible() && !bNeverHide) {
        if (bCloseByPost)
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
        else
            w->hide();
        return;
    }
    // The two scan windows exclude each other.
    const unsigned other = nId == ID_SCAN_BAND ? ID_SCAN_MEMORY : nId == ID_SCAN_MEMORY ? ID_SCAN_BAND : 0;
    if (QWidget* o = other ? m_toolWindows.value(other).data() : nullptr)
        QMetaObject::invokeMethod(o, "close", Qt::QueuedConnection);
    // The windows are plain dialogs owned by the frame, not tool windows:
    // Qt passes a window's keys on to its tool windows, where the frame's
    // keys and menu titles would meet the dialog's own underlined letters
    // (the Bands window's "&Custom Bands" is Alt+C, as Calibration is) and
    // take turns with them.
    bool created = false;
    if (!w) {
        if (nId == ID_TRANSVERTER) {
            auto* display = new CTransverterDisplay(this);
            if (CDisplayView* view = GetDisplayView())
                display->SetFrequency(view->GetFrequency());
            w = display;
        } else if (spec != registered().windows.end() && spec->second.create) {
            w = spec->second.create(this);
        }
        if (!w)
            return;
        m_toolWindows.insert(nId, w);
        created = true;
    } else if (!w->isVisible() && spec != registered().windows.end() && spec->second.beforeShow) {
        spec->second.beforeShow(w);
    }
    w->showNormal();
    // (its controls are all there once it has been shown)
    if (created)
        GiveToggleKeys(w, nId);
    // Shown, the window may have read the radio for a while: an operator who
    // went over to another program meanwhile keeps the keyboard there, and
    // finds the window waiting when he comes back.
    if (!platform::activateUnlessAway(w)) {
        QApplication::alert(w);
        return;
    }
    CKeyboardHandover::Expect(w);
}

void CRadioMainFrame::GiveToggleKeys(QWidget* pWindow, unsigned nId)
{
    // The key that opened the window closes it again also while the window
    // has the keyboard, as it does from the main window: the frame's keys
    // do not reach a window of its own.
    // An underlined letter of the window's own keeps its key.
    QList<QKeySequence> own;
    for (const QAbstractButton* button : pWindow->findChildren<QAbstractButton*>())
        own << QKeySequence::mnemonic(button->text());
    for (const QLabel* label : pWindow->findChildren<QLabel*>())
        if (label->buddy())
            own << QKeySequence::mnemonic(label->text());
    for (const ACCEL& accel : GetAccelerators()) {
        const QKeySequence keys(CMenuAccelerators::KeySequenceText(accel.fVirt, accel.key));
        if (accel.cmd != nId || own.contains(keys))
            continue;
        auto* key = new QShortcut(keys, pWindow);
        connect(key, &QShortcut::activated, this, [this, nId] { OnCommand(nId); });
    }
}

CTransverterDisplay* CRadioMainFrame::GetTransverterDisplay() const
{
    return qobject_cast<CTransverterDisplay*>(m_toolWindows.value(ID_TRANSVERTER).data());
}

void CRadioMainFrame::UpdateTransverterDisplay(uint32_t nHz)
{
    if (CTransverterDisplay* display = GetTransverterDisplay())
        display->SetFrequency(nHz);
}

void CRadioMainFrame::EnterFrequency(int nDigit)
{
    CPanelFrameServices::Get().enterFrequency(nDigit, -1);
}

void CRadioMainFrame::ToggleQuickSaveBar()
{
    m_pQuickSaveBar->setVisible(!m_pQuickSaveBar->isVisible());
}

void CRadioMainFrame::SetButtonSize(int nSize)
{
    CRadioApp* app = GetRadioApp();
    if (!app)
        return;
    CDisplaySize& size = app->GetDisplaySize();
    if (nSize == 0)
        size.SetSmall();
    else if (nSize == 1)
        size.SetMedium();
    else
        size.SetLarge();
    // A new front panel in the new size, even when the size did not change.
    CMultiDocTemplate* tpl = app->GetTemplate(CRadioApp::IDR_DISPLAY);
    if (!tpl)
        return;
    tpl->CloseAllDocuments(false);
    app->ShowTemplateDocument(tpl, true);
}

void CRadioMainFrame::ActivateChild(CMDIChildWnd* pFrame)
{
    if (!pFrame)
        return;
    CMdiCaption::SwitchThrough(GetCaption(), pFrame, [&] {
        if (pFrame->isMinimized())
            pFrame->showNormal();
        GetMdiClient()->setActiveSubWindow(pFrame);
    });
}

// ------------------------------------------------------------------ full screen

CFullScreenDialog* CRadioMainFrame::GetFullScreenDialog() const
{
    return m_pFullScreen;
}

bool CRadioMainFrame::IsFullScreen() const
{
    return m_pFullScreen && m_pFullScreen->isVisible();
}

void CRadioMainFrame::FullScreenOn()
{
    QSize screenSize = g_screenForTesting;
    if (screenSize.isEmpty()) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        screenSize = s ? s->size() : QSize(1024, 768);
    }
    // The window grows past the screen by what it adds around its MDI area.
    QMdiArea* area = GetMdiClient();
    const QRect areaRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_placement.Enter(this, CFullScreenPlacement::EnlargedRect(geometry(), areaRect, screenSize));

    if (!m_pFullScreen)
        m_pFullScreen = new CFullScreenDialog(this);
    CFullScreenPlacement::KeepAbove(m_pFullScreen, this);
    m_pFullScreen->showNormal();
    m_pFullScreen->raise();
    if (CDisplayView* view = GetDisplayView()) {
        view->setFocus();
        view->update();
    }
}

void CRadioMainFrame::OnExitFullScreen()
{
    m_placement.Leave(this);
    if (CDisplayView* view = GetDisplayView())
        view->update();
}

// ------------------------------------------------------------------ other programs

void CRadioMainFrame::StartDigitalModeProgram()
{
    if (platform::LocalClient::isServed(kDigitalModeIdentifier)) {
        // The running copy comes forward on an activation request.
        platform::LocalClient::postTo(kDigitalModeIdentifier, CBaseApp::WM_ACTIVATE, CBaseApp::WA_ACTIVE, 0);
        return;
    }
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/PSK31 Brevio");
    if (QFileInfo(path).isExecutable() && QProcess::startDetached(path, {}))
        return;
    if (CRadioApp* app = GetRadioApp())
        app->OpenDocumentOrUrl(path);
}

bool CRadioMainFrame::AddDesktopIcon(const QString& strDesktopFolder)
{
    if (!platform::writeDesktopLauncher(strDesktopFolder, CVersionInfo().GetProductName(),
                                        QCoreApplication::applicationFilePath(), artwork::applicationIconFile()))
        return false;
    platform::messageBox(this, QStringLiteral("An icon has been added to your Desktop."), QStringLiteral("Add Icon"),
                         platform::MB_ICONINFORMATION);
    return true;
}

void RunStressTest(QWidget* pParent)
{
    CStressTestDialog::Hooks hooks;
    hooks.view = []() -> QWidget* { return GetDisplayView(); };
    hooks.showFrequencyBytes = [](const uint8_t b[4]) {
        CDisplayView* view = GetDisplayView();
        if (!view || !view->GetRadioState())
            return;
        // The four bytes as the radio sends them, first byte lowest in the word.
        view->GetRadioState()->SetFrequency(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                            uint32_t(b[3]) << 24);
        view->GetRadioState()->Update();
    };
    hooks.setSMeterBar = [](int nValue) {
        CDisplayView* view = GetDisplayView();
        if (view && view->GetRadioState()) {
            view->GetRadioState()->SetSMeter(uint8_t(nValue));
            view->GetRadioState()->Update();
        }
    };
    hooks.setMeters = [](int alc, int mod, int swr) {
        CDisplayView* view = GetDisplayView();
        if (!view)
            return;
        const int values[3] = {alc, mod, swr};
        for (int i = 0; i < 3; ++i)
            if (CMeterStatic* meter = view->Meter(i))
                meter->SetValue(values[i]);
    };
    auto navigator = []() -> CSelectionBar* {
        auto* frame = qobject_cast<CRadioMainFrame*>(GetMainFrame());
        return frame ? frame->GetNavigatorBar() : nullptr;
    };
    hooks.navigatorGroupCount = [navigator] { return navigator() ? navigator()->GetGroupCount() : 0; };
    hooks.expandNavigatorGroup = [navigator](int order) {
        if (CSelectionBar* bar = navigator())
            bar->ExpandGroupByOrder(order);
    };
    hooks.reapplyNavigator = [navigator] {
        if (CSelectionBar* bar = navigator())
            bar->ApplyTreeStyle();
    };
    hooks.restorePanel = [] {
        if (CDisplayView* view = GetDisplayView())
            view->ShowRadioState();
    };
    CStressTestDialog dialog(pParent, hooks);
    dialog.DoModal();
}
