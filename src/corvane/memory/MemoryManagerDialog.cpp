/*
 * Runs the Memory Manager: the radio's memory channels (the live list) and a file archive side by
 * side, with copy buttons between them, and a menu bar and toolbar built from one command table.
 * Every menu item, toolbar button, context menu and double-click goes through OnCommand, which
 * first asks OnUpdateCommand whether the command is enabled, so the enabling rules live in one
 * switch. The first show posts an initialise message that event() delays while another exchange
 * holds the radio link, then OnInitialise reads the live list and the archive. Editor dialogs
 * report back with nMsgSelect and nMsgUpdate messages, whose lParam tells the live list from the
 * archive.
 */
#include "corvane/memory/MemoryManagerDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/MemoryManagerDialogCommon.h"
#include "shared/ImageList.h"
#include "shared/ImageListBuilder.h"
#include "shared/MenuBarKeyboard.h"
#include "shared/RegisteredEvent.h"
#include "shared/WinTypes.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <cstring>

using memorymanager::kUnreceivableImage;

namespace {
// How soon a reading that found the link taken looks again.
constexpr int kBusyRetryMs = 50;
// The colour CreateMasked treats as transparent in the list bitmaps.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The name of the property on each menu action that holds its command id.
const char* const kCommandId = "commandId";

// The prompt holds the status text and the tooltip, split at the newline by BuildMenus.
struct CommandInfo {
    unsigned id;
    const char* prompt;
    const char* glyph;  // drawn on the toolbar button
    QRgb colour;
};

// Live-list commands are blue, archive commands brown, the others grey.
constexpr QRgb kLive = 0xFF2A5D9F;
// Colours are 0xAARRGGBB with full alpha.
constexpr QRgb kArchive = 0xFF8A5A2B;
constexpr QRgb kOther = 0xFF5A5A5A;

// RegisterToolbar uses commandInfo's result without a null check, so every id in its order list
// must have an entry here.
const CommandInfo kCommands[] = {
    {CMemoryManagerDialog::ID_AUTOFIT, "Autofit column widths\nAutofit Column Widths", "<>", kOther},
    {CMemoryManagerDialog::ID_CLOSE, "Close\nClose", "x", kOther},
    {CMemoryManagerDialog::ID_MEMORY_NEW, "Create a new entry\nMemory: New Entry", "+", kLive},
    {CMemoryManagerDialog::ID_MEMORY_COPY, "Copy the selected entry\nMemory: Copy Entry", "C", kLive},
    {CMemoryManagerDialog::ID_MEMORY_EDIT, "Edit the selected entry\nMemory: Edit Entry", "E", kLive},
    {CMemoryManagerDialog::ID_MEMORY_ERASE, "Erase this entry\nMemory: Erase Entry", "X", kLive},
    {CMemoryManagerDialog::ID_MEMORY_DUPLICATES, "Remove duplicate entries\nMemory: Remove Duplicates", "=", kLive},
    {CMemoryManagerDialog::ID_MEMORY_ENABLE, "Enable the selected entry\nMemory: Enable Entry", "on", kLive},
    {CMemoryManagerDialog::ID_MEMORY_DISABLE, "Disable the selected entry\nMemory: Disable Entry", "off", kLive},
    {CMemoryManagerDialog::ID_MEMORY_SAVE_VFO,
     "Save current FT-817 configuration to memory\nSave current VFO  to Memory", "V", kOther},
    {CMemoryManagerDialog::ID_MEMORY_SAVE_FILE, "Save memory definitions to file\nMemory: Save to File", "S", kLive},
    {CMemoryManagerDialog::ID_MEMORY_LOAD_FILE, "Load definitions from file\nMemory: Load from File", "L", kLive},
    {CMemoryManagerDialog::ID_MEMORY_UP, "Move current entry up one place\nMemory: Move Up", "^", kLive},
    {CMemoryManagerDialog::ID_MEMORY_DOWN, "Move current entry down one place\nMemory: Move Down", "v", kLive},
    {CMemoryManagerDialog::ID_MEMORY_SORT, "Sort entries\nMemory: Sort", "az", kLive},
    {CMemoryManagerDialog::ID_MEMORY_AUTOFIT, "Autofit column widths\nAutofit Column Widths", "<>", kLive},
    {CMemoryManagerDialog::ID_MEMORY_RELOAD, "Reload from the FT-817\nMemory: Reload", "R", kLive},
    {CMemoryManagerDialog::ID_ARCHIVE_EDIT, "Edit the selected entry\nArchive: Edit Entry", "E", kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_ERASE, "Erase the selected entry\nArchive: Erase Entry", "X", kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_DUPLICATES, "Remove duplicate entries\nArchive: Remove Duplicates", "=",
     kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_SORT, "Sort entries\nArchive: Sort", "az", kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_LOAD_FILE, "Load archive definitions from file\nArchive: Load from File", "L",
     kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_SAVE_FILE, "Save archive definitions to file\nArchive: Save to File", "S",
     kArchive},
    {CMemoryManagerDialog::ID_ARCHIVE_AUTOFIT, "Autofit column widths\nAutofit Column Widths", "<>", kArchive},
};

const CommandInfo* commandInfo(unsigned id)
{
    for (const CommandInfo& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// An id with no entry gets an empty prompt, so its action has no status tip or tooltip.
QString prompt(unsigned id)
{
    const CommandInfo* c = commandInfo(id);
    return c ? QString::fromLatin1(c->prompt) : QString();
}

// The toolbar picture of a command, by the glyph that stands for it.
QString pictureName(const CommandInfo& c)
{
    static const QHash<QString, const char*> names{
        {QStringLiteral("<>"), "autofit-columns"}, {QStringLiteral("+"), "list-add"},
        {QStringLiteral("C"), "edit-copy"},        {QStringLiteral("E"), "document-properties"},
        {QStringLiteral("X"), "edit-delete"},      {QStringLiteral("="), "memory-duplicates"},
        {QStringLiteral("on"), "memory-enable"},   {QStringLiteral("off"), "memory-disable"},
        {QStringLiteral("V"), "memory-save-vfo"},  {QStringLiteral("S"), "document-save-as"},
        {QStringLiteral("L"), "document-open"},    {QStringLiteral("^"), "go-up"},
        {QStringLiteral("v"), "go-down"},          {QStringLiteral("az"), "view-sort-ascending"},
        {QStringLiteral("R"), "view-refresh"},
    };
    const char* name = names.value(QString::fromLatin1(c.glyph), nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// A 20 x 20 toolbar picture: the command's glyph on its colour.
QImage buttonImage(const CommandInfo& c)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(c.colour).darker(140));
    p.setBrush(QColor(c.colour));
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
    QFont font = QApplication::font();
    font.setPixelSize(strlen(c.glyph) > 2 ? 8 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromLatin1(c.glyph));
    return image;
}

void highlight(CColourStatic* label)
{
    const QPalette p = QApplication::palette();
    label->SetColours(fromQColor(p.color(QPalette::Highlight)), fromQColor(p.color(QPalette::HighlightedText)));
}

// The override cursor is restored when the scope ends, whatever path leaves it.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

void CMemoryManagerDialog::RegisterToolbar()
{
    // Static, so the toolbar resource is registered once per process however many dialogs are
    // opened.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const unsigned order[] = {ID_MEMORY_SAVE_VFO, ID_AUTOFIT,         0,
                              ID_MEMORY_NEW,      ID_MEMORY_COPY,     ID_MEMORY_EDIT,
                              ID_MEMORY_ERASE,    ID_MEMORY_ENABLE,   ID_MEMORY_DISABLE,
                              ID_MEMORY_SORT,     ID_MEMORY_UP,       ID_MEMORY_DOWN,
                              ID_MEMORY_RELOAD,   ID_MEMORY_SAVE_FILE, ID_MEMORY_LOAD_FILE,
                              0,                  ID_ARCHIVE_EDIT,    0,
                              ID_ARCHIVE_ERASE,   ID_ARCHIVE_SORT,    ID_ARCHIVE_SAVE_FILE,
                              ID_ARCHIVE_LOAD_FILE};
    QList<ToolbarButton> buttons;
    for (unsigned id : order) {
        // A 0 in the order list becomes a separator: an empty button with no image or prompt.
        if (id == 0) {
            buttons << ToolbarButton{0, QImage(), QString()};
            continue;
        }
        const CommandInfo* c = commandInfo(id);
        buttons << ToolbarButton{id, buttonImage(*c), QString::fromLatin1(c->prompt), pictureName(*c)};
    }
    RegisterToolbarResource(kMenuId, buttons);
}

// With bSaveToMemory set, OnInitialise offers SaveToMemory as soon as the live list has been read
// in full.
CMemoryManagerDialog::CMemoryManagerDialog(QWidget* pParent, bool bSaveToMemory)
    : CBaseDialog(kTemplateId, pParent), m_bSaveToMemory(bSaveToMemory)
{
    RegisterToolbar();
    setWindowTitle(QStringLiteral("Memory Manager"));
    resize(780, 500);

    BuildMenus();
    m_pToolBar = new CBaseDialogToolBar(this);
    m_pToolBar->setIconSize(QSize(20, 20));
    m_pToolBar->LoadToolBar(kMenuId);
    connect(m_pToolBar, &CBaseDialogToolBar::command, this, [this](unsigned id) { OnCommand(id); });
    const int menuHeight = m_pMenuBar->sizeHint().height();
    const int barHeight = m_pToolBar->sizeHint().height();
    m_pMenuBar->setGeometry(0, 0, width(), menuHeight);
    m_pToolBar->setGeometry(0, menuHeight, width(), barHeight);
    const int top = menuHeight + barHeight + 6;
    // The lists fill the 500 px height less the bars, their 24 px captions and 48 px for the
    // bottom row. For example, with a 22 px menu bar and a 30 px toolbar, top is 58 and each list
    // is 500 - 58 - 24 - 48 = 370 px high.
    const int listHeight = 500 - top - 24 - 48;

    m_pLiveCaption = new CColourStatic(QStringLiteral("FT-817 Memories"), this);
    SetDlgCtrlID(m_pLiveCaption, IDC_LIVE_CAPTION);
    m_pLiveCaption->setGeometry(8, top, 360, 20);
    m_pArchiveCaption = new CColourStatic(QStringLiteral("File Archive"), this);
    SetDlgCtrlID(m_pArchiveCaption, IDC_ARCHIVE_CAPTION);
    m_pArchiveCaption->setGeometry(412, top, 360, 20);
    m_pLive = new COwnListCtrl(this);
    SetDlgCtrlID(m_pLive, IDC_LIVE);
    m_pLive->setGeometry(8, top + 24, 360, listHeight);
    m_pArchive = new COwnListCtrl(this);
    SetDlgCtrlID(m_pArchive, IDC_ARCHIVE);
    m_pArchive->setGeometry(412, top + 24, 360, listHeight);

    auto button = [this](unsigned id, const QString& text, int y) {
        auto* b = new COXBitmapButton(this);
        SetDlgCtrlID(b, id);
        b->SetButtonText(text);
        b->setGeometry(372, y, 36, 28);
        return b;
    };
    // The three buttons are 28 px high and sit 36 px apart, grouped around the lists' vertical
    // middle.
    const int middle = top + 24 + listHeight / 2;
    m_pFromArchive = button(IDC_FROM_ARCHIVE, QStringLiteral("<"), middle - 50);
    m_pToArchive = button(IDC_TO_ARCHIVE, QStringLiteral(">"), middle - 14);
    m_pAllToArchive = button(IDC_ALL_TO_ARCHIVE, QStringLiteral(">>"), middle + 22);

    const int bottom = top + 24 + listHeight + 10;
    m_pSave = new COXBitmapButton(this);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    m_pSave->SetButtonText(QStringLiteral("&Save"));
    m_pSave->setGeometry(8, bottom, 96, 30);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    ok->setGeometry(112, bottom, 80, 30);
    // Neither OK nor Cancel becomes the default button when it has focus.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    cancel->setGeometry(200, bottom, 80, 30);
    cancel->setAutoDefault(false);
    m_pCancel = cancel;
    m_pProgress = new CBarMeter(this);
    SetDlgCtrlID(m_pProgress, IDC_PROGRESS);
    m_pProgress->setGeometry(300, bottom + 3, 472, 24);
    // Hidden at first.
    m_pProgress->hide();

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pSave, &QPushButton::clicked, this, &CMemoryManagerDialog::OnSave);
    connect(m_pFromArchive, &QPushButton::clicked, this, &CMemoryManagerDialog::OnFromArchive);
    connect(m_pToArchive, &QPushButton::clicked, this, [this] { OnToArchive(false); });
    connect(m_pAllToArchive, &QPushButton::clicked, this, [this] { OnToArchive(true); });
    connect(m_pLive, &QTreeWidget::itemSelectionChanged, this, &CMemoryManagerDialog::OnLiveSelectionChanged);
    // The archive selection only changes the copy buttons; the live list has its own handler.
    connect(m_pArchive, &QTreeWidget::itemSelectionChanged, this, &CMemoryManagerDialog::UpdateCopyButtons);
    connect(m_pLive, &QTreeWidget::itemDoubleClicked, this, [this] { OnLiveDoubleClick(); });
    connect(m_pArchive, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The same enabling rule that OnCommand applies to Archive: Edit.
        if (IsCommandEnabled(ID_ARCHIVE_EDIT))
            EditArchive();
    });
    // The right button opens the list's own menu at the cursor.
    for (COwnListCtrl* list : {m_pLive, m_pArchive}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            // Enabling is brought up to date before the popup, so its items match the current
            // selection.
            UpdateMenuCmdUI();
            (list == m_pLive ? m_pMemoryMenu : m_pArchiveMenu)->popup(list->viewport()->mapToGlobal(pos));
        });
    }

    SetListKeys(m_pLive, ID_MEMORY_NEW, ID_MEMORY_ERASE);
    // The archive gets no insert command, only erase.
    SetListKeys(m_pArchive, 0u, ID_ARCHIVE_ERASE);

    // Ids 1 and 2 are OK and Cancel, created above with those ids.
    const DialogGeometry::AnchorRow anchors[] = {
        {IDC_LIVE_CAPTION, 1, 0, 0, 0},   {IDC_ARCHIVE_CAPTION, 1, 0, 1, 0}, {IDC_LIVE, 1, 2, 0, 0},
        {IDC_ARCHIVE, 1, 2, 1, 0},        {IDC_TO_ARCHIVE, 0, 0, 1, 1},      {IDC_ALL_TO_ARCHIVE, 0, 0, 1, 1},
        {IDC_FROM_ARCHIVE, 0, 0, 1, 1},   {2, 0, 0, 0, 2},                   {1, 0, 0, 0, 2},
        {IDC_SAVE, 0, 0, 0, 2},           {IDC_PROGRESS, 2, 0, 0, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CMemoryManagerDialog::~CMemoryManagerDialog() = default;

void CMemoryManagerDialog::BuildMenus()
{
    m_pMenuBar = new QMenuBar(this);
    CMenuBarKeyboard::Watch(m_pMenuBar);
    auto add = [this](QMenu* menu, unsigned id, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setProperty(kCommandId, id);
        const QString p = prompt(id);
        // The first line of the prompt goes to the status bar and the rest to the tooltip.
        action->setStatusTip(p.section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(p.section(QLatin1Char('\n'), 1));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* file = m_pMenuBar->addMenu(QStringLiteral("&File"));
    add(file, ID_AUTOFIT, "AutoFit Columns");
    file->addSeparator();
    add(file, ID_CLOSE, "&Close");
    m_pMemoryMenu = m_pMenuBar->addMenu(QStringLiteral("&Memory"));
    add(m_pMemoryMenu, ID_MEMORY_NEW, "Ne&w");
    add(m_pMemoryMenu, ID_MEMORY_COPY, "&Copy");
    add(m_pMemoryMenu, ID_MEMORY_EDIT, "&Edit");
    add(m_pMemoryMenu, ID_MEMORY_ERASE, "Erase");
    add(m_pMemoryMenu, ID_MEMORY_DUPLICATES, "Remove Duplicates");
    m_pMemoryMenu->addSeparator();
    add(m_pMemoryMenu, ID_MEMORY_ENABLE, "E&nable");
    add(m_pMemoryMenu, ID_MEMORY_DISABLE, "&Disable");
    m_pMemoryMenu->addSeparator();
    // Both items run ID_MEMORY_SAVE_VFO.
    add(m_pMemoryMenu, ID_MEMORY_SAVE_VFO, "&Add to memory");
    add(m_pMemoryMenu, ID_MEMORY_SAVE_VFO, "Save to Memor&y");
    m_pMemoryMenu->addSeparator();
    add(m_pMemoryMenu, ID_MEMORY_SAVE_FILE, "Sa&ve to file");
    add(m_pMemoryMenu, ID_MEMORY_LOAD_FILE, "&Load from file");
    m_pMemoryMenu->addSeparator();
    add(m_pMemoryMenu, ID_MEMORY_UP, "Move &up");
    add(m_pMemoryMenu, ID_MEMORY_DOWN, "&Move down");
    add(m_pMemoryMenu, ID_MEMORY_SORT, "&Sort");
    add(m_pMemoryMenu, ID_MEMORY_AUTOFIT, "AutoFit Columns");
    m_pMemoryMenu->addSeparator();
    add(m_pMemoryMenu, ID_MEMORY_RELOAD, "&Reload");
    m_pArchiveMenu = m_pMenuBar->addMenu(QStringLiteral("&Archive"));
    add(m_pArchiveMenu, ID_ARCHIVE_EDIT, "&Edit");
    add(m_pArchiveMenu, ID_ARCHIVE_ERASE, "E&rase");
    add(m_pArchiveMenu, ID_ARCHIVE_DUPLICATES, "Remove &Duplicates");
    add(m_pArchiveMenu, ID_ARCHIVE_SORT, "&Sort");
    m_pArchiveMenu->addSeparator();
    add(m_pArchiveMenu, ID_ARCHIVE_LOAD_FILE, "&Load from file");
    add(m_pArchiveMenu, ID_ARCHIVE_SAVE_FILE, "Sa&ve to file");
    add(m_pArchiveMenu, ID_ARCHIVE_AUTOFIT, "AutoFit Columns");
}

bool CMemoryManagerDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The title and captions are kept as they start.
    m_strInitialTitle = windowTitle();
    m_strInitialLiveCaption = m_pLiveCaption->text();
    m_strInitialArchiveCaption = m_pArchiveCaption->text();
    highlight(m_pLiveCaption);
    highlight(m_pArchiveCaption);

    m_pLive->SetColumns({{QString(), LVCFMT_LEFT},
                         {QStringLiteral("Channel"), LVCFMT_RIGHT},
                         {QStringLiteral("Label"), LVCFMT_LEFT},
                         {QStringLiteral("Rx Frequency"), LVCFMT_RIGHT},
                         {QStringLiteral("Tx Frequency"), LVCFMT_RIGHT},
                         {QStringLiteral("Mode"), LVCFMT_LEFT}});
    m_pArchive->SetColumns({{QString(), LVCFMT_LEFT},
                            {QStringLiteral("Label"), LVCFMT_LEFT},
                            {QStringLiteral("Rx Frequency"), LVCFMT_RIGHT},
                            {QStringLiteral("Tx Frequency"), LVCFMT_RIGHT},
                            {QStringLiteral("Mode"), LVCFMT_LEFT}});
    m_pLive->SetFullRowSelect();
    m_pArchive->SetFullRowSelect();
    CImageListBuilder images;
    // Three bitmaps by resource id form the images, masked by magenta.
    for (unsigned id : {207u, 208u, 266u})
        images.AddBitmap(id);
    if (images.CreateMasked(kMagenta)) {
        QList<QPixmap> pictures;
        const CImageList* list = images.GetImageList();
        for (int i = 0; i < list->GetImageCount(); ++i)
            pictures << list->GetImage(i);
        // Padded with empty pictures so the unreceivable picture lands at index
        // kUnreceivableImage. For example, were that 4, index 3 would be empty. If CreateMasked
        // fails, neither list gets any pictures.
        while (pictures.size() < kUnreceivableImage)
            pictures << QPixmap();
        pictures << QPixmap::fromImage(artwork::bitmap(QStringLiteral("memory-unreceivable")));
        m_pLive->SetImageList(pictures);
        m_pArchive->SetImageList(pictures);
    }
    PrepareButton(*m_pFromArchive, QStringLiteral("Copy from the archive to live channels."));
    PrepareButton(*m_pToArchive, QStringLiteral("Copy selected live channels to the archive."));
    PrepareButton(*m_pAllToArchive, QStringLiteral("Copy all live channels to the archive."));
    m_pSave->LoadBitmapResource(218, false, RGB(255, 0, 0));
    m_pProgress->SetShowText(true);
    UpdateTitle();
    UpdateCopyButtons();
    return true;
}

void CMemoryManagerDialog::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    // Posted only on the first show, so the dialog is painted before the read blocks.
    if (!m_bInitialised) {
        m_bInitialised = true;
        PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
    }
}

void CMemoryManagerDialog::resizeEvent(QResizeEvent* event)
{
    CBaseDialog::resizeEvent(event);
    if (m_pMenuBar)
        m_pMenuBar->resize(width(), m_pMenuBar->height());
    if (m_pToolBar)
        m_pToolBar->resize(width(), m_pToolBar->height());
}

bool CMemoryManagerDialog::event(QEvent* event)
{
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgInitialise)) {
        // Handled while another exchange waits for the radio (the front
        // panel's read of a slow radio), every read would be refused and the
        // radio taken for silent: the reading starts once that is over.
        if (CRadioApp* app = GetRadioApp(); app && !CRadioWait::LinkFree(app->GetCatLink())) {
            // Closed meanwhile: nothing is read.
            QTimer::singleShot(kBusyRetryMs, this, [this] {
                // Each retry waits kBusyRetryMs and posts the message again; it keeps doing so
                // while the link stays taken.
                if (isVisible())
                    PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
            });
            return true;
        }
        OnInitialise();
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelect)) {
        // The editor moved to another entry: show it here too.
        const int index = int(m->wParam());
        // A non-zero lParam means the live list, as the editor's Post sends it.
        COwnListCtrl* list = m->lParam() ? m_pLive : m_pArchive;
        // An index outside the list is ignored.
        if (index >= 0 && index < list->GetItemCount()) {
            list->DeselectAll();
            list->SelectItem(index, true);
        }
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgUpdate)) {
        // The editor stored an entry.
        const int index = int(m->wParam());
        // Only that list is marked modified, and only its one row is refreshed before the title is
        // updated.
        if (m->lParam()) {
            m_model.SetLiveModified(true);
            RefreshLiveRow(index);
        } else {
            m_model.SetArchiveModified(true);
            RefreshArchiveRow(index);
        }
        UpdateTitle();
        return true;
    }
    return CBaseDialog::event(event);
}

void CMemoryManagerDialog::OnInitialise()
{
    {
        WaitCursor wait;
        // Forces a paint before the reads block.
        repaint();
        LoadLive(true);
        // The wait cursor ends with this scope, before any question SaveToMemory asks.
        RefreshArchive(true);
    }
    // A channel not read looks free and may be in use: nothing is offered
    // over a memory read in part.
    if (m_bSaveToMemory && LiveCommandsAllowed() && !m_bLeaveWhenRead)
        SaveToMemory();
}

COXBitmapButton* CMemoryManagerDialog::GetButton(unsigned nId) const
{
    // Maps a control id to its button, or nullptr for any other id.
    switch (nId) {
    case IDC_FROM_ARCHIVE: return m_pFromArchive;
    case IDC_TO_ARCHIVE: return m_pToArchive;
    case IDC_ALL_TO_ARCHIVE: return m_pAllToArchive;
    case IDC_SAVE: return m_pSave;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- commands

bool CMemoryManagerDialog::IsCommandEnabled(unsigned nId)
{
    CCmdUI ui;
    ui.m_nID = nId;
    OnUpdateCommand(ui);
    // A command whose update leaves the enable state unset counts as enabled; this is what happens
    // to any id the switch does not know.
    return !ui.m_bEnableSet || ui.m_bEnabled;
}

void CMemoryManagerDialog::OnUpdateCommand(CCmdUI& cmdUI)
{
    const QList<int> live = LiveSelection();
    const int liveCount = m_pLive->GetItemCount();
    const bool single = live.size() == 1;
    const bool read = LiveCommandsAllowed();
    const int archiveCount = m_model.Archive().GetCount();
    bool enabled = true;
    // While a run is going, every command is disabled, Close included.
    if (m_pRun) {
        cmdUI.Enable(false);
        return;
    }
    switch (cmdUI.m_nID) {
    case ID_AUTOFIT: enabled = liveCount > 0; break;
    case ID_CLOSE:
    case ID_MEMORY_AUTOFIT:
    case ID_ARCHIVE_AUTOFIT: enabled = true; break;
    case ID_MEMORY_RELOAD: enabled = liveCount > 0; break;
    case ID_MEMORY_NEW:
    case ID_MEMORY_SAVE_VFO:
    case ID_MEMORY_SAVE_FILE:
    case ID_MEMORY_LOAD_FILE:
    case ID_MEMORY_SORT: enabled = read && liveCount > 0; break;
    case ID_MEMORY_COPY:
    // live.first() is reached only when exactly one row is selected.
    case ID_MEMORY_EDIT: enabled = read && single && m_model.HoldsData(live.first()); break;
    case ID_MEMORY_ERASE: enabled = read && !live.isEmpty(); break;
    case ID_MEMORY_DUPLICATES: enabled = read && liveCount > 1; break;
    case ID_MEMORY_ENABLE: enabled = read && m_bEnableAllowed; break;
    case ID_MEMORY_DISABLE: enabled = read && m_bDisableAllowed; break;
    case ID_MEMORY_UP: enabled = read && m_model.CanMoveUp(live); break;
    case ID_MEMORY_DOWN: enabled = read && m_model.CanMoveDown(live); break;
    case ID_ARCHIVE_EDIT: enabled = ArchiveSelection().size() == 1; break;
    case ID_ARCHIVE_ERASE: enabled = m_pArchive->HasSelection(); break;
    case ID_ARCHIVE_DUPLICATES:
    // Sorting or removing duplicates needs at least two archive entries.
    case ID_ARCHIVE_SORT: enabled = archiveCount > 1; break;
    case ID_ARCHIVE_LOAD_FILE: enabled = liveCount > 0; break;
    case ID_ARCHIVE_SAVE_FILE: enabled = archiveCount > 0; break;
    // An unknown id leaves the enable state unset.
    default: return;
    }
    cmdUI.Enable(enabled);
}

bool CMemoryManagerDialog::OnCommand(unsigned nId)
{
    // A disabled command is dropped but still reported as handled.
    if (!IsCommandEnabled(nId))
        return true;
    switch (nId) {
    case ID_AUTOFIT:
        m_pLive->AutoSizeColumns();
        m_pArchive->AutoSizeColumns();
        break;
    case ID_CLOSE: OnCancel(); break;
    case ID_MEMORY_AUTOFIT: m_pLive->AutoSizeColumns(); break;
    case ID_ARCHIVE_AUTOFIT: m_pArchive->AutoSizeColumns(); break;
    case ID_MEMORY_NEW: NewLive(); break;
    case ID_MEMORY_COPY: CopyLive(); break;
    case ID_MEMORY_EDIT: EditLive(); break;
    case ID_MEMORY_ERASE: EraseLive(); break;
    case ID_MEMORY_DUPLICATES: RemoveLiveDuplicates(); break;
    case ID_MEMORY_ENABLE: EnableLive(); break;
    case ID_MEMORY_DISABLE: DisableLive(); break;
    case ID_MEMORY_SAVE_VFO: SaveToMemory(); break;
    case ID_MEMORY_SAVE_FILE: SaveLiveToFile(); break;
    case ID_MEMORY_LOAD_FILE: LoadLiveFromFile(); break;
    case ID_MEMORY_UP: MoveLive(true); break;
    case ID_MEMORY_DOWN: MoveLive(false); break;
    case ID_MEMORY_SORT: SortLive(); break;
    case ID_MEMORY_RELOAD: ReloadLive(); break;
    case ID_ARCHIVE_EDIT: EditArchive(); break;
    case ID_ARCHIVE_ERASE: EraseArchive(); break;
    case ID_ARCHIVE_DUPLICATES: RemoveArchiveDuplicates(); break;
    case ID_ARCHIVE_SORT: SortArchive(); break;
    case ID_ARCHIVE_LOAD_FILE: LoadArchiveFromFile(); break;
    case ID_ARCHIVE_SAVE_FILE: SaveArchiveToFile(); break;
    // Ids outside the table are reported as not handled.
    default: return false;
    }
    return true;
}
