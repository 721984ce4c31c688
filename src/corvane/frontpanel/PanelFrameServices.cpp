/*
 * Holds the hooks the front panel calls into its surroundings, each with a fallback for when no
 * main window has replaced it. Get builds the shared instance once, and InstallDefaults puts the
 * fallbacks back. The fallbacks are a step list made on first use on a new toolbar of the main
 * frame (or unparented when there is none), one frequency-entry dialog reused across calls, and
 * hooks that do nothing. InstallFrontPanel registers the display document template and a
 * chart-settings loader. It also, once only, puts the open display view in front of the
 * application's command handling.
 */
#include "corvane/frontpanel/PanelFrameServices.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/DisplayFrame.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/FrequencyEntryDialog.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/KeyboardHandover.h"
#include "shared/ui/OwnComboBox.h"

#include <QPointer>
#include <QToolBar>

namespace {
// QPointer turns null when the widget is deleted, so the next call builds a new bar and list
// instead of returning a dangling pointer.
QPointer<COwnComboBox> g_stepCombo;
QPointer<CFrequencyEntryDialog> g_entry;

COwnComboBox* defaultStepCombo()
{
    if (g_stepCombo)
        return g_stepCombo;
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        auto* bar = frame->addToolBar(QStringLiteral("Tuning step"));
        bar->setObjectName(QStringLiteral("TuningStepBar"));
        g_stepCombo = new COwnComboBox(bar);
        g_stepCombo->setMinimumContentsLength(8);
        g_stepCombo->setToolTip(QStringLiteral("Tuning step"));
        bar->addWidget(g_stepCombo);
    } else {
        // No main window (a panel on its own): a list nobody sees.
        g_stepCombo = new COwnComboBox;
    }
    return g_stepCombo;
}

void defaultEnterFrequency(int nDigit, int nTarget)
{
    // A single dialog is kept and reshown, and it is made again only after it has been deleted.
    if (!g_entry)
        g_entry = new CFrequencyEntryDialog(GetMainFrame());
    // The target is set before the window is shown and refilled, so Refill starts from the chosen
    // VFO; a negative value keeps the previous one.
    if (nTarget >= 0)
        g_entry->SetTarget(nTarget);
    g_entry->showNormal();
    g_entry->Refill();
    g_entry->raise();
    g_entry->activateWindow();
    CKeyboardHandover::Expect(g_entry);
    // The digit is typed last, after the handover expectation is set, so it goes into the window
    // just shown.
    if (nDigit >= 0)
        g_entry->TypeDigit(nDigit);
}
} // namespace

CPanelFrameServices& CPanelFrameServices::Get()
{
    // A lambda-initialised function-local static, built once on first use.
    static CPanelFrameServices services = [] {
        CPanelFrameServices s;
        s.stepCombo = defaultStepCombo;
        s.transverterFrequency = [](uint32_t) {};
        s.enterFrequency = defaultEnterFrequency;
        s.radioRead = [](bool, bool) {};
        return s;
    }();
    return services;
}

// Restores all four hooks, including radioRead, which a main window may have bound to itself.
void CPanelFrameServices::InstallDefaults()
{
    Get().stepCombo = defaultStepCombo;
    Get().transverterFrequency = [](uint32_t) {};
    Get().enterFrequency = defaultEnterFrequency;
    Get().radioRead = [](bool, bool) {};
}

void InstallFrontPanel()
{
    CRadioApp::Services& services = CRadioApp::GetServices();
    services.templates[CRadioApp::IDR_DISPLAY] = CMultiDocTemplate::Classes{
        [] { return new CDisplayDoc; }, [] { return new CDisplayFrame; }, [] { return new CDisplayView; }};
    // A loader that is already installed is kept.
    if (!services.loadChartSettings)
        services.loadChartSettings = [] { GetSMeterChartSettings().Load(); };
    // Only the command chaining is guarded: a second call still resets the template but must not
    // wrap the handlers again, which would ask the view twice.
    static bool chained = false;
    if (chained)
        return;
    chained = true;
    // Menu commands of the front panel reach the open panel through the application.
    auto previous = services.command;
    services.command = [previous](unsigned nId) {
        // The view gets first refusal; the earlier handler runs only when no view exists or the
        // view reports the command unhandled.
        if (CDisplayView* view = GetDisplayView(); view && view->HandleCommand(int(nId)))
            return true;
        return previous ? previous(nId) : false;
    };
    auto previousUpdate = services.updateCommand;
    // Unlike commands, updates go to both the view and the earlier handler, so either can set the
    // state.
    services.updateCommand = [previousUpdate](CCmdUI& cmdUI) {
        if (CDisplayView* view = GetDisplayView())
            view->OnUpdateCommand(cmdUI);
        if (previousUpdate)
            previousUpdate(cmdUI);
    };
}
