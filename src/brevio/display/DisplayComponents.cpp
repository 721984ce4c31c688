/*
 * Wires the display module into the program. InstallDisplayComponents registers a services object
 * that answers the canvas's questions from the application object and the main frame. It also
 * fills the component table's factories for the display bar, the Super Browser, the tag-value list
 * and the palette designer. Each service checks for a main frame or view first, so it answers
 * false, 0 or nullptr while none exists. The loadStores hook is chained: the alarms load first,
 * then whatever loader was installed before.
 */
#include "brevio/display/DisplayComponents.h"

#include "brevio/core/Components.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/SettingToolbars.h"
#include "brevio/display/DisplayCanvasBar.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/display/SuperView.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// The main frame's toolbar id under which CentreBar looks up the centre-frequency toolbar.
constexpr int kCentreBarId = 59433;
// Command passed to the main frame by OnPaletteEditor; it has the same value as the canvas's
// ID_PALETTE_EDITOR.
constexpr int kPaletteEditorCommand = 33512;

// The canvas's services answered by the running program.
class CProgramCanvasServices : public CDisplayCanvasServices {
public:
    bool HasMainWindow() const override { return GetMainFrame() != nullptr; }
    QMdiArea* GetMdiArea() const override { return GetMainFrame() ? GetMainFrame()->GetMdiArea() : nullptr; }
    QWidget* GetChannelFrame(int n) const override { return TheApp().GetChannelFrame(n); }
    bool IsChannelVisible(int n) const override
    {
        const QWidget* frame = TheApp().GetChannelFrame(n);
        return frame && frame->isVisible();
    }
    QMdiSubWindow* GetActiveChild() const override { return GetMainFrame() ? GetMainFrame()->GetActiveChild() : nullptr; }
    // Active only when the frame exists and is the main frame's active child, so a missing frame
    // never matches a missing active child.
    bool IsChannelActive(int n) const override
    {
        return TheApp().GetChannelFrame(n) && GetActiveChild() == TheApp().GetChannelFrame(n);
    }
    void ActivateView(int n, int nShowCommand) override
    {
        QMdiSubWindow* frame = TheApp().GetChannelFrame(n);
        // Taken before TheApp().ActivateView runs, because activation can change which child is
        // active and how it is shown; only a frame that was already the active, visible,
        // normal-state child gets minimised afterwards.
        const bool bWasActive = frame && GetActiveChild() == frame && frame->isVisible() &&
                                !frame->isMinimized() && !frame->isMaximized();
        TheApp().ActivateView(n, nShowCommand);
        // The show command applies to the window that already was the active one.
        if (bWasActive && nShowCommand == kShowMinimise)
            frame->showMinimized();
    }
    bool IsCentreBarVisible() const override
    {
        const QToolBar* bar = CentreBar();
        return bar && bar->isVisible();
    }
    int GetCentreValue() const override
    {
        // dynamic_cast gives nullptr when the toolbar under that id is not a CCentreFrequencyBar,
        // and the value then falls back to 0.
        const auto* bar = dynamic_cast<const CCentreFrequencyBar*>(CentreBar());
        return bar ? bar->GetValue() : 0;
    }
    int64_t GetDialFrequency() const override
    {
        const CRadioToolBar* radio = GetMainFrame() ? GetMainFrame()->GetRadioBar() : nullptr;
        // A reading of zero or below is reported as 0, the interface's "unknown".
        return radio && radio->GetFrequency() > 0 ? radio->GetFrequency() : 0;
    }
    void ShowOptionsPage(int nPage) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowOptionsPage(nPage);
    }
    void RewindInput() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RewindInput();
    }
    void OnPaletteEditor() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->OnCommand(kPaletteEditorCommand);
    }
    void ReduceMixerLevels(int nPercent) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ReduceMixerLevels(nPercent);
    }
    QObject* GetSuperView() const override
    {
        ISuperView* view = TheApp().GetSuperView();
        // The canvas gets the view's widget, not the ISuperView interface, as the receiver of its
        // clicks.
        return view ? view->GetWidget() : nullptr;
    }
    bool IsTxPanelShown() const override
    {
        const CSuperView* view = Browser();
        return view && view->IsTxPanelShown();
    }
    bool IsTxLocked() const override
    {
        const CSuperView* view = Browser();
        return view && view->IsTxLocked();
    }
    int GetTxFrequency() const override
    {
        const CSuperView* view = Browser();
        return view ? view->GetTxFrequency() : 0;
    }

private:
    // Downcast of the application's ISuperView; the transmit queries answer false or 0 when there
    // is no view or it is not a CSuperView.
    static const CSuperView* Browser() { return dynamic_cast<const CSuperView*>(TheApp().GetSuperView()); }
    static QToolBar* CentreBar() { return GetMainFrame() ? GetMainFrame()->GetToolBar(kCentreBarId) : nullptr; }
};

// Holds the loader that sat in loadStores before installation; as a function-local static it
// exists from its first use.
std::function<void()>& OtherStores()
{
    static std::function<void()> others;
    return others;
}

// The alarms' defaults load first, then the saved loader runs if there is one.
void LoadStores()
{
    Alarms().LoadDefault();
    if (OtherStores())
        OtherStores()();
}

} // namespace

void InstallDisplayComponents()
{
    // Static, so the object handed to SetInstance lives for the rest of the program.
    static CProgramCanvasServices services;
    CDisplayCanvasServices::SetInstance(&services);
    PskComponents().createDisplayBar = [](QWidget* parent) -> QDockWidget* {
        return CDisplayCanvasBar::CreateForMainFrame(parent);
    };
    PskComponents().createSuperView = [](QWidget* parent) -> ISuperView* {
        auto* view = new CSuperView(parent);
        // OnInitialUpdate runs before the view is returned, so callers always receive an
        // initialised view.
        view->OnInitialUpdate();
        return view;
    };
    PskComponents().createTagValueList = [](QWidget* parent) -> COwnListCtrl* {
        return new CEditableListCtrl(QString(), parent);
    };
    PskComponents().runPaletteDesigner = [](QWidget* parent) {
        CPaletteDesigner designer(parent);
        designer.DoModal();
    };
    // The alarms load with whatever other stores the program loads.
    auto* current = PskComponents().loadStores.target<void (*)()>();
    // target<void (*)()>() is nullptr unless a plain function pointer is stored; the check keeps a
    // second install from saving LoadStores as its own predecessor, which would make it call
    // itself endlessly.
    if (!current || *current != &LoadStores)
        OtherStores() = PskComponents().loadStores;
    PskComponents().loadStores = &LoadStores;
}
