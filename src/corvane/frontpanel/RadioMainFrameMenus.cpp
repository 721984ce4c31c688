/*
 * Builds the main frame's menus and toolbars and connects them to OnCommand and
 * UpdateFrameCommands. LoadFrame runs after the base frame has made its own menus. CreateMenus
 * adds items through Command, which drops every id IsAvailable rejects. CreateToolBars then reuses
 * those menu actions where they exist, so it must come after CreateMenus. Toolbar actions without
 * a menu item go into m_viewActions or m_logbookButtons so the refresh can reach them. The step
 * label and combo are created lazily by GetStepCombo and placed at hidden placeholders left in the
 * main toolbar.
 */
#include "corvane/frontpanel/RadioMainFrame.h"

#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioMainFrameCommon.h"
#include "shared/MenuBarKeyboard.h"
#include "shared/VersionInfo.h"
#include "shared/artwork/ToolbarIcons.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

using mainframe::registered;
using mainframe::selectionBarFactory;

namespace {
// The logbook view's Reload (its commands live with the logbook).
constexpr unsigned kLogbookReload = 33028;

// The toolbar pictures: the desktop's for standard actions, our own for the radio's.
QIcon ToolbarIcon(const QString& name)
{
    return artwork::toolbarIcon(name);
}
} // namespace

bool CRadioMainFrame::LoadFrame(unsigned nIDResource)
{
    // If the base frame fails, nothing here is built and the failure is passed on.
    if (!CMainFrame::LoadFrame(nIDResource))
        return false;
    // The area scrolls when child windows lie outside it.
    GetMdiClient()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GetMdiClient()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Menus come before toolbars because CreateToolBars looks up the menu actions through
    // GetCommandAction.
    CreateMenus();
    CreateToolBars();
    ApplyPrompts();

    // These hooks let other parts ask for the step combo and push transverter frequencies. The
    // lambdas capture this frame.
    CPanelFrameServices& services = CPanelFrameServices::Get();
    services.stepCombo = [this] { return GetStepCombo(); };
    services.transverterFrequency = [this](uint32_t nHz) { UpdateTransverterDisplay(nHz); };

    // The timer is parented to the frame and refreshes command states every 250 ms. Menus also
    // refresh when they open.
    auto* updates = new QTimer(this);
    connect(updates, &QTimer::timeout, this, &CRadioMainFrame::UpdateFrameCommands);
    updates->start(250);
    return true;
}

bool CRadioMainFrame::IsAvailable(unsigned nId) const
{
    // These ids are always offered because the frame handles them itself.
    switch (nId) {
    case ID_VIEW_SMETER_HISTORY: case ID_VIEW_QUICK_SAVE: case ID_SIZE_SMALL: case ID_SIZE_MEDIUM:
    case ID_SIZE_LARGE: case ID_FULL_SCREEN: case ID_FAVOURITES_MARKERS: case ID_SCAN_STOP: case ID_DESKTOP_ICON:
    case ID_ENTER_FREQUENCY: case ID_FST: case ID_LOCK: case ID_PSK31: case ID_TRANSMIT: case ID_TRANSVERTER:
    case ID_SPEECH_READER: case ID_SPEECH_TTS: case ID_RADIO_DISPLAY: case ID_IOLOG_DISPLAY: case ID_UNDO:
    case ID_REDO: case ID_FINE_TUNING: case CRadioApp::ID_STRESS_TEST: case ID_VIEW_LOGBOOK_TOOLBAR:
    case ID_SPEECH_FREQUENCY: case ID_SPEECH_FREQUENCY_MODE: case ID_SPEECH_AUTO: case ID_SPEECH_FULL:
    case ID_SPEECH_OUT_OF_BAND:
        return true;
    case ID_VIEW_SELECTION: case ID_FAVOURITES_DISPLAY: case ID_BANDS_DISPLAY: case ID_MEMORY_DISPLAY:
        // The selection ids need the navigator's factory unless a registered modal command takes
        // the id.
        return bool(selectionBarFactory()) || registered().modal.count(nId);
    default:
        // Any other id is offered only when some part registered a window or a modal command for
        // it.
        return registered().windows.count(nId) || registered().modal.count(nId);
    }
}

QAction* CRadioMainFrame::Command(QMenu* pMenu, unsigned nId, const QString& strText, bool bCheckable)
{
    // An unavailable id gets no menu item and returns nullptr, which every caller here ignores.
    if (!IsAvailable(nId))
        return nullptr;
    return AddCommand(pMenu, nId, strText, bCheckable);
}

void CRadioMainFrame::CreateMenus()
{
    QMenuBar* bar = menuBar();
    CMenuBarKeyboard::Watch(bar);
    // The frame's base made File, Tools and Help; the rest go between them.
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
    // Menus are matched by their exact text, ampersand included. If a title does not match, that
    // pointer stays null, and a null Tools pointer means none of the Tools items are added.
    for (QAction* a : bar->actions()) {
        if (a->text() == QStringLiteral("&Tools"))
            tools = a->menu();
        else if (a->text() == QStringLiteral("&Help"))
            help = a->menu();
    }

    // Tuning changes the front panel made, stepped back and forth.
    QMenu* edit = AddMenu(QStringLiteral("&Edit"));
    Command(edit, ID_UNDO, QStringLiteral("&Undo"));
    Command(edit, ID_REDO, QStringLiteral("&Redo"));

    QMenu* view = AddMenu(QStringLiteral("&View"));
    Command(view, ID_VIEW_SELECTION, QStringLiteral("&Selection Window"), true);
    Command(view, ID_VIEW_SMETER_HISTORY, QStringLiteral("S-Meter &History"), true);
    Command(view, ID_VIEW_QUICK_SAVE, QStringLiteral("&Quick Save Toolbar"), true);
    Command(view, ID_VIEW_LOGBOOK_TOOLBAR, QStringLiteral("&Logbook Toolbar"), true);
    Command(view, ID_FINE_TUNING, QStringLiteral("Fine &Tuning"), true);
    QMenu* size = view->addMenu(QStringLiteral("&Button Size"));
    Command(size, ID_SIZE_SMALL, QStringLiteral("&Small"), true);
    Command(size, ID_SIZE_MEDIUM, QStringLiteral("&Medium"), true);
    Command(size, ID_SIZE_LARGE, QStringLiteral("&Large"), true);
    Command(view, ID_COLOUR_SCHEMES, QStringLiteral("&Colour Schemes..."));
    Command(view, ID_FULL_SCREEN, QStringLiteral("&Full Screen"), true);
    view->addSeparator();
    Command(view, ID_RADIO_DISPLAY, QStringLiteral("&Radio Display"), true);
    Command(view, ID_LOGBOOK_DISPLAY, QStringLiteral("L&ogbook Display"), true);
    Command(view, ID_IOLOG_DISPLAY, QStringLiteral("&I/O Logfile Display"), true);

    QMenu* favourites = AddMenu(QStringLiteral("Favo&urites"));
    Command(favourites, ID_FAVOURITES_ADD, QStringLiteral("&Add"));
    Command(favourites, CRadioApp::ID_FAVOURITES_MANAGER, QStringLiteral("&Manager"));
    Command(favourites, ID_FAVOURITES_MARKERS, QStringLiteral("&Show Markers"), true);
    Command(favourites, ID_FAVOURITES_DISPLAY, QStringLiteral("Displa&y"));
    QMenu* bands = AddMenu(QStringLiteral("&Bands"));
    Command(bands, ID_BANDS_DISPLAY, QStringLiteral("Displa&y"));
    Command(bands, ID_BANDS_MANAGER, QStringLiteral("&Manager..."));
    QMenu* memory = AddMenu(QStringLiteral("&Memory"));
    Command(memory, ID_MEMORY_DISPLAY, QStringLiteral("Displa&y"));
    Command(memory, ID_MEMORY_MANAGER, QStringLiteral("&Manager..."));
    Command(memory, ID_MEMORY_SAVE, QStringLiteral("&Save to Memory..."));
    Command(memory, ID_MEMORY_RELOAD, QStringLiteral("&Reload"));
    Command(memory, ID_MEMORY_ANALYSER, QStringLiteral("Mem&ory Analyser"));
    Command(memory, ID_MEMORY_BROWSER, QStringLiteral("Memory &Browser"));
    QMenu* scanning = AddMenu(QStringLiteral("Scann&ing"));
    Command(scanning, ID_SCAN_BAND, QStringLiteral("&Band"), true);
    Command(scanning, ID_SCAN_MEMORY, QStringLiteral("&Memory"), true);
    Command(scanning, ID_SCAN_STOP, QStringLiteral("&Stop"));

    if (tools) {
        tools->addSeparator();
        Command(tools, ID_DESKTOP_ICON, QStringLiteral("Add Des&ktop Icon"));
        Command(tools, ID_CALIBRATION, QStringLiteral("&Calibration..."));
        Command(tools, CRadioApp::ID_COMMAND_ENTRY, QStringLiteral("Command Entr&y"));
        // The submenu is made only if at least one clone command exists. Command still filters
        // each item on its own.
        if (IsAvailable(ID_CLONE_SAVE) || IsAvailable(ID_CLONE_LOAD)) {
            QMenu* clone = tools->addMenu(QStringLiteral("Clo&ne"));
            Command(clone, ID_CLONE_SAVE, QStringLiteral("&Save to File"));
            Command(clone, ID_CLONE_LOAD, QStringLiteral("&Load from File"));
        }
        Command(tools, ID_CW_SETTINGS, QStringLiteral("C&W Settings"), true);
        Command(tools, ID_CW_SPEED, QStringLiteral("CW Spee&d"), true);
        Command(tools, ID_DX_CLUSTER, QStringLiteral("DX Cl&uster"), true);
        Command(tools, ID_ENTER_FREQUENCY, QStringLiteral("&Enter Frequency"));
        Command(tools, ID_FST, QStringLiteral("&FST Mode"), true);
        Command(tools, ID_LOCK, QStringLiteral("Lock Front &Panel"), true);
        Command(tools, ID_PSK31, QStringLiteral("PSK31 &Brevio"));
        Command(tools, ID_REPEATER, QStringLiteral("&Repeater Settings"));
        Command(tools, ID_TRANSMIT, QStringLiteral("Transm&it..."));
        Command(tools, ID_TRANSVERTER, QStringLiteral("Tr&ansverter Display"), true);
        Command(tools, ID_VOLUME, QStringLiteral("Vo&lume Control"), true);
        Command(tools, ID_MENU_MANAGER, QStringLiteral("FT-817 &Manager"));
        Command(tools, ID_PROGRAM_OPTIONS, QStringLiteral("Program &Options..."));
        Command(tools, CRadioApp::ID_STRESS_TEST, QStringLiteral("&Stress Test"));
    }
    QMenu* speech = AddMenu(QStringLiteral("&Speech"));
    Command(speech, ID_SPEECH_FREQUENCY, QStringLiteral("Frequency"));
    Command(speech, ID_SPEECH_FREQUENCY_MODE, QStringLiteral("Frequency + Mode"));
    speech->addSeparator();
    Command(speech, ID_SPEECH_AUTO, QStringLiteral("Auto-announce"), true);
    Command(speech, ID_SPEECH_FULL, QStringLiteral("Full Frequency"), true);
    Command(speech, ID_SPEECH_OUT_OF_BAND, QStringLiteral("Out of Band"), true);
    speech->addSeparator();
    Command(speech, ID_SPEECH_OPTIONS, QStringLiteral("&Options..."));
    QMenu* vendor = speech->addMenu(QStringLiteral("&Flite Speech Engine"));
    Command(vendor, ID_SPEECH_READER, QStringLiteral("&Reader"));
    Command(vendor, ID_SPEECH_TTS, QStringLiteral("&Text-to-Speech"));

    // Menu order: File, Edit, View, Favourites, Bands, Memory, Scanning, Tools, Speech, Help.
    for (QMenu* m : {tools, speech, help}) {
        if (m) {
            bar->removeAction(m->menuAction());
            bar->addAction(m->menuAction());
        }
    }
    // Only top-level menus are connected. Submenu items are refreshed by the timer, or by the View
    // menu's refresh, since the size ids are in UpdateFrameCommands' list.
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu())
            connect(m, &QMenu::aboutToShow, this, &CRadioMainFrame::UpdateFrameCommands);
}

void CRadioMainFrame::CreateToolBars()
{
    const CVersionInfo version;
    // The main toolbar is titled with the product name from the version info.
    m_pToolBar = new QToolBar(version.GetProductName(), this);
    m_pToolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_pToolBar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    struct Button {
        unsigned nId;
        const char* pIcon;
        const char* pTip;
    };
    // An entry with id 0 marks a separator. The two step entries carry no icon and become
    // placeholders.
    static const Button buttons[] = {
        {ID_VIEW_SELECTION, "selection-window", "Selection Window"}, {ID_VIEW_SMETER_HISTORY, "smeter-history", "S-Meter History"},
        {ID_VIEW_QUICK_SAVE, "quick-save-toolbar", "Quick Save Toolbar"}, {ID_FULL_SCREEN, "view-fullscreen", "Full Screen"}, {0, nullptr, nullptr},
        {ID_FAVOURITES_ADD, "bookmark-new", "Add Favourite"}, {ID_MEMORY_SAVE, "memory-save", "Save to Memory"}, {0, nullptr, nullptr},
        {ID_SCAN_BAND, "scan-band", "Scan Band"}, {ID_SCAN_MEMORY, "scan-memory", "Scan Memory"}, {ID_SCAN_STOP, "media-playback-stop", "Stop Scanning"},
        {ID_FINE_TUNING, "fine-tuning", "Fine Tuning"}, {0, nullptr, nullptr},
        {ID_UNDO, "edit-undo", "Undo"}, {ID_REDO, "edit-redo", "Redo"}, {0, nullptr, nullptr},
        {ID_STEP_LABEL, nullptr, nullptr}, {ID_STEP_COMBO, nullptr, nullptr}, {0, nullptr, nullptr},
        {ID_TRANSMIT, "transmit", "Transmit"}, {ID_TRANSVERTER, "transverter", "Transverter Display"},
        {ID_PSK31, "brevio", "PSK31 Brevio"}, {ID_DX_CLUSTER, "dx-cluster", "DX Cluster"}, {ID_LOCK, "changes-prevent", "Lock Front Panel"},
        {ID_FST, "fst-mode", "FST Mode"}, {ID_VOLUME, "multimedia-volume-control", "Volume Control"}, {ID_CW_SETTINGS, "cw-settings", "CW Settings"},
        {0, nullptr, nullptr},
        {ID_REPEATER, "repeater", "Repeater Settings"}, {ID_MENU_MANAGER, "ft817-manager", "FT-817 Manager"},
        {ID_PROGRAM_OPTIONS, "preferences-system", "Program Options"}, {0, nullptr, nullptr},
        {CRadioApp::ID_SUPPORT_EMAIL, "mail-message-new", "Send E-mail"}, {CRadioApp::ID_USERGROUP, "system-users", "Usergroup Homepage"},
        {CRadioApp::ID_MAKER_WEB, "web-browser", "On the Web"},
    };
    // Starting at true stops a leading separator and two separators in a row. For example, if
    // neither ID_FAVOURITES_ADD nor ID_MEMORY_SAVE is available, the separators on both sides of
    // them collapse into one.
    bool lastWasSeparator = true;
    for (const Button& b : buttons) {
        if (b.nId == 0) {
            if (!lastWasSeparator)
                m_pToolBar->addSeparator();
            lastWasSeparator = true;
            continue;
        }
        if (b.nId == ID_STEP_LABEL || b.nId == ID_STEP_COMBO) {
            // Places for the step list, filled by CreateToolBarCombos.
            QAction* place = m_pToolBar->addSeparator();
            place->setProperty("commandId", b.nId);
            place->setVisible(false);
            lastWasSeparator = false;
            continue;
        }
        // Reusing the menu's action means the button and the menu item share one enabled, checked
        // and triggered state.
        QAction* action = GetCommandAction(b.nId);
        // An available command without a menu item gets its own action. It goes into m_viewActions
        // so UpdateFrameCommands refreshes it. An unavailable command with no menu item gets no
        // button.
        if (!action && IsAvailable(b.nId)) {
            // Front-panel commands without a menu item.
            action = new QAction(QString::fromLatin1(b.pTip), this);
            action->setProperty("commandId", b.nId);
            const unsigned id = b.nId;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_viewActions.insert(b.nId, action);
        }
        if (!action)
            continue;
        action->setIcon(ToolbarIcon(QString::fromLatin1(b.pIcon)));
        action->setToolTip(QString::fromLatin1(b.pTip));
        m_pToolBar->addAction(action);
        // Recorded so the refresh loop visits every toolbar button by id.
        m_toolbarButtons.insert(b.nId, action);
        lastWasSeparator = false;
    }

    m_pQuickSaveBar = new QToolBar(QStringLiteral("Quick Save"), this);
    m_pQuickSaveBar->setObjectName(QStringLiteral("QuickSaveBar"));
    m_pQuickSaveBar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_pQuickSaveBar);
    // Each button sends its id to OnCommand, which passes ids it does not handle on to the
    // registry and the base frame.
    auto quick = [this](unsigned nId, const QString& icon, const QString& tip) {
        QAction* a = m_pQuickSaveBar->addAction(ToolbarIcon(icon), tip);
        a->setProperty("commandId", nId);
        connect(a, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        m_viewActions.insert(nId, a);
    };
    // The two tables are paired with locations by index: entry i is location i + 1, from 1 to 10.
    const unsigned save[10] = {33009, 33010, 33011, 33012, 33013, 33014, 33015, 33016, 33017, 33023};
    const unsigned load[10] = {32997, 33002, 32996, 33003, 33004, 33005, 33006, 33007, 33008, 33024};
    for (int i = 0; i < 10; ++i)
        quick(save[i], QStringLiteral("quick-save-%1").arg(i + 1), QStringLiteral("Save to Location %1").arg(i + 1));
    quick(33019, QStringLiteral("quick-erase"), QStringLiteral("Erase All Memories"));
    m_pQuickSaveBar->addSeparator();
    for (int i = 0; i < 10; ++i)
        quick(load[i], QStringLiteral("quick-load-%1").arg(i + 1), QStringLiteral("Load from Location %1").arg(i + 1));
    quick(33043, QStringLiteral("quick-definitions"), QStringLiteral("Quick Save Definitions"));
    // The bar starts hidden. ID_VIEW_QUICK_SAVE shows it.
    m_pQuickSaveBar->hide();

    // The logbook's toolbar: the buttons of the commands that exist.
    m_pLogbookBar = new QToolBar(QStringLiteral("Logbook"), this);
    m_pLogbookBar->setObjectName(QStringLiteral("LogbookToolBar"));
    m_pLogbookBar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_pLogbookBar);
    static const Button logbook[] = {
        {ID_LOGBOOK_ADD, "logbook-add", "Toggle Add"},     {33037, "edit-delete", "Delete"},
        {kLogbookReload, "view-refresh", "Reload"},                  {0, nullptr, nullptr},
        {33033, "view-sort-ascending", "Sort"},                    {33034, "filter-apply", "Apply Filter"},
        {33036, "filter-remove", "Remove Filter"},           {0, nullptr, nullptr},
        {ID_RADIO_DISPLAY, "radio-display", "Radio Display"}, {ID_LOGBOOK_DISPLAY, "logbook-display", "Logbook Display"},
        {ID_IOLOG_DISPLAY, "io-log", "I/O Logfile Display"},
    };
    // Reset so the logbook bar also gets no leading or doubled separator.
    lastWasSeparator = true;
    for (const Button& b : logbook) {
        if (b.nId == 0) {
            if (!lastWasSeparator)
                m_pLogbookBar->addSeparator();
            lastWasSeparator = true;
            continue;
        }
        // Every unavailable command, including any logbook command that is not registered, is left
        // off the bar.
        if (!IsAvailable(b.nId))
            continue;
        // A command with a menu item shares its action; the others get their own.
        QAction* action = nullptr;
        if (QAction* menuAction = GetCommandAction(b.nId)) {
            // A new action copies the menu item's text and checkability. Its state is kept through
            // m_logbookButtons in UpdateFrameCommands.
            action = new QAction(menuAction->text(), this);
            action->setCheckable(menuAction->isCheckable());
        } else {
            action = new QAction(QString::fromLatin1(b.pTip), this);
        }
        action->setProperty("commandId", b.nId);
        const unsigned id = b.nId;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        action->setIcon(ToolbarIcon(QString::fromLatin1(b.pIcon)));
        action->setToolTip(QString::fromLatin1(b.pTip));
        // A toolbar is out of the keyboard's reach; a contact is logged and
        // the list read again from the keyboard too, while the logbook's bar
        // shows (F5 is the Selection Window's).
        if (b.nId == ID_LOGBOOK_ADD)
            action->setShortcut(QKeySequence(Qt::Key_Insert));
        else if (b.nId == kLogbookReload)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
        m_pLogbookBar->addAction(action);
        m_logbookButtons.insert(b.nId, action);
        lastWasSeparator = false;
    }
    // The bar starts hidden. ID_VIEW_LOGBOOK_TOOLBAR shows it.
    m_pLogbookBar->hide();
}

void CRadioMainFrame::CreateToolBarCombos()
{
    // Runs once. Later calls return as soon as the combo exists.
    if (m_pStepCombo)
        return;
    m_toolbarFont = QFont(QStringLiteral("Microsoft Sans Serif"), 8);
    QAction* labelPlace = nullptr;
    QAction* comboPlace = nullptr;
    // Finds the hidden placeholders that CreateToolBars tagged with the two step ids.
    for (QAction* a : m_pToolBar->actions()) {
        if (a->property("commandId").toUInt() == ID_STEP_LABEL)
            labelPlace = a;
        else if (a->property("commandId").toUInt() == ID_STEP_COMBO)
            comboPlace = a;
    }
    m_pStepLabel = new QLabel(QStringLiteral(" Step:"), m_pToolBar);
    m_pStepLabel->setFont(m_toolbarFont);
    m_pStepLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    SetDlgCtrlID(m_pStepLabel, ID_STEP_LABEL);
    // The label is exactly as wide as its text in the toolbar font, plus 2 pixels.
    m_pStepLabel->setFixedWidth(QFontMetrics(m_toolbarFont).horizontalAdvance(m_pStepLabel->text()) + 2);
    m_pStepCombo = new COwnComboBox(m_pToolBar);
    m_pStepCombo->setFont(m_toolbarFont);
    SetDlgCtrlID(m_pStepCombo, ID_STEP_COMBO);
    m_pStepCombo->setFixedWidth(100);
    m_pStepCombo->setMaxVisibleItems(12);
    // The combo starts with one empty entry, selected.
    m_pStepCombo->addItem(QString());
    m_pStepCombo->SetCurSel(0);
    // The widget goes in front of its placeholder. Without a placeholder it is appended at the end
    // of the toolbar.
    if (labelPlace)
        m_pToolBar->insertWidget(labelPlace, m_pStepLabel);
    else
        m_pToolBar->addWidget(m_pStepLabel);
    if (comboPlace)
        m_pToolBar->insertWidget(comboPlace, m_pStepCombo);
    else
        m_pToolBar->addWidget(m_pStepCombo);
}

COwnComboBox* CRadioMainFrame::GetStepCombo()
{
    // The first caller, e.g. through the services hook set in LoadFrame, creates the label and
    // combo.
    if (!m_pStepCombo)
        CreateToolBarCombos();
    return m_pStepCombo;
}
