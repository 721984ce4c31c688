/*
 * Runs the start-up dialog, where the operator picks a start layout, edits the values of the
 * own-station tags in place and chooses how the transmitter is keyed. The constructor builds every
 * control, loads the current values from the registry and the settings, and wires each radio group
 * to UpdateControls, which enables or disables the COM port controls. On OK, accept first commits
 * any open cell editor, then checks each changed tag value, then asks before a new layout replaces
 * a previous session. Only after that does it write the tags, the PTT settings and the
 * started-once flag. SetOnOpen's callback and the autostart accept run once, just after the first
 * show.
 */
#include "brevio/core/CustomiseDialog.h"

#include "platform/Prompter.h"
#include "brevio/core/Components.h"
#include "brevio/core/Locator.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TagStore.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/SupportMail.h"
#include "shared/VersionInfo.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
// Registry flag that accept sets. Until it is set, the constructor hides nothing but disables
// "Resume previous session" and selects "Classic".
const QString kStartedOnce = QStringLiteral("Started at least once");
// Where a tag row keeps the value it was shown with.
constexpr int kShownValue = Qt::UserRole;

// Builds a centred section heading drawn in the palette's highlight colours. The id is kept as the
// object name, as the dialog does for every other control.
QLabel* SectionLabel(const QString& text, int id, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::number(id));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    label->setPalette(p);
    return label;
}

// Gives null when the parent is not a CMainFrame or its tags bar does not implement ITagsBar. In
// either case the tag list stays empty and accept writes no tags.
ITagsBar* TagsBar(QWidget* parent)
{
    auto* frame = qobject_cast<CMainFrame*>(parent);
    return frame ? dynamic_cast<ITagsBar*>(frame->GetTagsBar()) : nullptr;
}
} // namespace

// The ids match the start-mode buttons: 0 Classic, 1 Super Browser. Any other id gives the resume
// text, including -1 when no button is checked.
QString CCustomiseDialog::StartModeDescription(int nMode)
{
    switch (nMode) {
    case 0:
        return QStringLiteral("A default layout with: one PSK channel, tags, macros and a waterfall display");
    case 1:
        return QStringLiteral("A default layout displaying up to 40 channels simultaneously with an optional "
                              "transmit window");
    default:
        return QStringLiteral("Keep the layout customisations from your previous session");
    }
}

// Builds the dialog. The order here matters: the controls exist before their initial values are
// set, and those are set before UpdateControls first runs.
CCustomiseDialog::CCustomiseDialog(QWidget* pParent) : QDialog(pParent)
{
    const bool startedOnce = CRegistry().GetBool(kStartedOnce, false);
    const CVersionInfo version;
    const QString special = version.GetSpecialBuild();
    // The space before the special build is added only when there is one. For example, with an
    // empty special build the title reads "Name v1.0 build 7" with no double space.
    setWindowTitle(QStringLiteral("%1 v%2%3%4 build %5")
                       .arg(version.GetProductName(), version.GetProductVersion(),
                            special.isEmpty() ? QString() : QStringLiteral(" "), special)
                       .arg(version.GetBuild()));

    auto* layout = new QGridLayout(this);
    auto* startBox = new QGroupBox(this);
    auto* startLayout = new QVBoxLayout(startBox);
    m_pStartMode = new QButtonGroup(this);
    const char* const startTexts[] = {"New: Classic", "New: Super Browser", "Resume previous session"};
    // The button ids 0..2 are the modes that StartModeDescription and accept's layout mapping
    // expect.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(startTexts[i]), startBox);
        b->setObjectName(QString::number(1472 + i));
        m_pStartMode->addButton(b, i);
        startLayout->addWidget(b);
    }
    m_pDescription = new QLabel(startBox);
    m_pDescription->setObjectName(QStringLiteral("1077"));
    m_pDescription->setWordWrap(true);
    startLayout->addWidget(m_pDescription);
    layout->addWidget(startBox, 0, 0, 1, 2);

    layout->addWidget(SectionLabel(QStringLiteral("-  My Station  -"), 1059, this), 1, 0, 1, 2);
    // The values are typed in place as in every other list of tags.
    if (PskComponents().createTagValueList)
        m_pTagList = PskComponents().createTagValueList(this);
    // Falls back to a plain list when no factory is registered or the factory returns null.
    // AllEditTriggers lets a value be typed straight into its cell.
    if (!m_pTagList) {
        m_pTagList = new COwnListCtrl(this);
        m_pTagList->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
    m_pTagList->setObjectName(QStringLiteral("110"));
    m_pTagList->SetColumns({{QStringLiteral("Tag"), LVCFMT_LEFT}, {QStringLiteral("Value"), LVCFMT_LEFT}});
    m_pTagList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTagList->EnableGridLines();
    m_pTagList->header()->setStretchLastSection(true);
    layout->addWidget(m_pTagList, 2, 0, 1, 2);
    // The list is filled before column 0 is sized, so the column fits the longest tag name.
    FillTagList();
    m_pTagList->resizeColumnToContents(0);

    layout->addWidget(SectionLabel(QStringLiteral("-  PTT  -"), 1060, this), 3, 0, 1, 2);
    auto* pttBox = new QGroupBox(this);
    auto* pttLayout = new QVBoxLayout(pttBox);
    m_pPtt = new QButtonGroup(this);
    const char* const pttTexts[] = {"COM &Port", "&FT-817 Corvane", "Ra&velin"};
    // PTT ids are 0 for COM port, 1 and 2 for the other two keyers. Only id 0 enables the COM
    // group in UpdateControls.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(pttTexts[i]), pttBox);
        b->setObjectName(QString::number(1084 + i));
        m_pPtt->addButton(b, i);
        pttLayout->addWidget(b);
    }
    layout->addWidget(pttBox, 4, 0);
    auto* comBox = new QGroupBox(this);
    comBox->setObjectName(QStringLiteral("1134"));
    auto* comLayout = new QVBoxLayout(comBox);
    m_pComMode = new QButtonGroup(this);
    const char* const comTexts[] = {"&None (port disabled)", "&RTS only", "&DTR only ", "RTS &and DTR (recommended)"};
    // COM mode ids 0..3 are stored as m_nPTTMode. Id 0, "None", also disables the port combo. The
    // four buttons and then their box make up m_comGroup.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(comTexts[i]), comBox);
        b->setObjectName(QString::number(1079 + i));
        m_pComMode->addButton(b, i);
        comLayout->addWidget(b);
        m_comGroup.append(b);
    }
    m_pPortCombo = new QComboBox(comBox);
    m_pPortCombo->setObjectName(QStringLiteral("1050"));
    // Each item's data is the port number, so COM3 carries 3. The constructor looks up m_nPTTPort
    // by this data, and accept stores it back from the same data.
    for (int n = 1; n <= 8; ++n)
        m_pPortCombo->addItem(QStringLiteral("COM%1").arg(n), n);
    comLayout->addWidget(m_pPortCombo);
    m_comGroup.append(comBox);
    layout->addWidget(comBox, 4, 1);

    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("&Start"), this);
    start->setDefault(true);
    auto* macros = new QPushButton(QStringLiteral("&Macros"), this);
    auto* tagsButton = new QPushButton(QStringLiteral("&Tags"), this);
    auto* soundcard = new QPushButton(QStringLiteral("Soundcard Interface"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {start, macros, tagsButton, soundcard, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons, 5, 0, 1, 2);
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This captures only the parent. It does nothing when the parent is not a main frame or has no
    // macros bar.
    connect(macros, &QPushButton::clicked, this, [pParent] {
        if (auto* frame = qobject_cast<CMainFrame*>(pParent))
            if (auto* bar = dynamic_cast<IMacrosBar*>(frame->GetMacrosBar()))
                bar->OpenMacroManager();
    });
    connect(tagsButton, &QPushButton::clicked, this, [this, pParent] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (auto* frame = qobject_cast<CMainFrame*>(pParent))
            if (auto* bar = dynamic_cast<IMacrosBar*>(frame->GetMacrosBar()))
                bar->OpenTagManager();
        // The list is refilled from the tags bar after the manager closes. Any value typed into
        // the list but not yet accepted is replaced by what the bar now holds.
        FillTagList();
        QApplication::restoreOverrideCursor();
    });
    connect(soundcard, &QPushButton::clicked, this,
            [] { TheApp().ShellOpen(support::SoundcardInterfaceAddress()); });

    // Construction and initial values.
    m_pStartMode->button(startedOnce ? 2 : 0)->setChecked(true);
    // Resume is offered only after one accepted start, since before that there is no previous
    // session to resume.
    m_pStartMode->button(2)->setEnabled(startedOnce);
    const CPSK31Settings& s = CurrentSettings();
    // A stored mode outside 0..3 has no button, so None is checked instead.
    if (QAbstractButton* b = m_pComMode->button(s.m_nPTTMode))
        b->setChecked(true);
    else
        m_pComMode->button(0)->setChecked(true);
    // When both keyer flags are set, the first keyer wins over the second.
    m_pPtt->button(s.m_bPTTFT817 ? 1 : s.m_bPTTRVL ? 2 : 0)->setChecked(true);
    // COM1 stays selected when the stored port is not one of COM1..COM8.
    m_pPortCombo->setCurrentIndex(0);
    const int port = m_pPortCombo->findData(s.m_nPTTPort);
    if (port >= 0)
        m_pPortCombo->setCurrentIndex(port);
    // Each click on a group re-runs UpdateControls, so the enabled state and the description
    // always follow the checked buttons.
    connect(m_pPtt, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    connect(m_pComMode, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    connect(m_pStartMode, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    UpdateControls();
    // An unattended start (a launcher script) takes the choices as they stand.
    m_bAutostart = qEnvironmentVariableIntValue("BREVIO_AUTOSTART") != 0;
}

// Only the first show acts. Hiding and showing the dialog again runs neither the callback nor the
// autostart a second time.
void CCustomiseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_bOpened)
        return;
    m_bOpened = true;
    // The zero-delay timer waits until the show has finished, so a box the callback opens sits
    // over the visible dialog. std::exchange clears m_onOpen before calling it, so it can run only
    // once.
    QTimer::singleShot(0, this, [this] {
        if (auto onOpen = std::exchange(m_onOpen, {}))
            onOpen(this);
        if (m_bAutostart)
            accept();
    });
}

CCustomiseDialog::~CCustomiseDialog() = default;

// These return null for an id outside the group's range.
QRadioButton* CCustomiseDialog::PttButton(int n) const
{
    return qobject_cast<QRadioButton*>(m_pPtt->button(n));
}
QRadioButton* CCustomiseDialog::ComModeButton(int n) const
{
    return qobject_cast<QRadioButton*>(m_pComMode->button(n));
}
QRadioButton* CCustomiseDialog::StartModeButton(int n) const
{
    return qobject_cast<QRadioButton*>(m_pStartMode->button(n));
}

bool CCustomiseDialog::IsComGroupEnabled() const
{
    // This reads the first COM mode button. The constructor always puts five widgets in m_comGroup
    // and UpdateControls enables all of them together, so one stands for all.
    return m_comGroup.first()->isEnabled();
}

void CCustomiseDialog::FillTagList()
{
    // Rebuilds the list from scratch each time, so rows never pile up when the Tags button refills
    // it.
    m_pTagList->clear();
    QStringList names, values;
    if (ITagsBar* tags = TagsBar(parentWidget()))
        tags->GetOwnTags(names, values);
    for (int i = 0; i < names.size(); ++i) {
        const int row = m_pTagList->InsertItem(i, names[i]);
        // A name with no matching value gets an empty value.
        m_pTagList->SetItemText(row, 1, values.value(i));
        QTreeWidgetItem* item = m_pTagList->topLevelItem(row);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Keeps the value the row was filled with. TakeTagEntries compares against it, so
        // untouched rows are never checked.
        item->setData(1, kShownValue, values.value(i));
    }
}

QTreeWidget* CCustomiseDialog::TagList() const
{
    return m_pTagList;
}

void CCustomiseDialog::EndTagEdit()
{
    // An editor still open gives up the keyboard, which ends its edit with
    // what was typed in the cell.
    const QWidget* focus = QApplication::focusWidget();
    // Acts only when the focus is inside the list but not on the list itself, which means a cell
    // editor is open. Moving focus to the list makes the editor commit its text.
    if (focus && focus != m_pTagList && m_pTagList->isAncestorOf(focus))
        m_pTagList->setFocus();
}

// Walks the rows in order and stops at the first value its tag refuses. Rows before that one keep
// any rewrite already applied to them.
bool CCustomiseDialog::TakeTagEntries()
{
    for (int i = 0; i < m_pTagList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pTagList->topLevelItem(i);
        // A value as the tag held it is not the operator's entry.
        const QString typed = item->text(1);
        if (typed == item->data(1, kShownValue).toString())
            continue;
        QString value = typed;
        // CheckValueFor may rewrite value in place. For example, it can hand back the stored form
        // of what was typed.
        if (!Tags().CheckValueFor(item->text(0), value)) {
            platform::messageBox(this, LocatorRefusal(typed), QStringLiteral("Tags"),
                                 platform::MB_OK | int(platform::MB_ICONWARNING));
            // Puts the operator back into the refused cell so the value can be corrected.
            m_pTagList->setCurrentItem(item, 1);
            m_pTagList->editItem(item, 1);
            return false;
        }
        // The stored form goes back into the cell, so accept saves exactly what the tag takes.
        if (value != typed)
            item->setText(1, value);
    }
    return true;
}

void CCustomiseDialog::UpdateControls()
{
    const bool com = m_pPtt->checkedId() == 0;
    for (QWidget* w : m_comGroup)
        w->setEnabled(com);
    // The port combo needs both COM keying and a line mode other than None.
    m_pPortCombo->setEnabled(com && m_pComMode->checkedId() != 0);
    m_pDescription->setText(StartModeDescription(m_pStartMode->checkedId()));
}

void CCustomiseDialog::accept()
{
    // Any cell still in edit is committed first. Otherwise the text being typed would not be in
    // the item when TakeTagEntries reads it.
    EndTagEdit();
    // Nothing is taken while an own-station value cannot be.
    if (!TakeTagEntries())
        return;
    const int mode = m_pStartMode->checkedId();
    // Maps the buttons to GetLayout's numbering: Classic (0) becomes 1, Super Browser (1) becomes
    // 0, and Resume (2) or no choice (-1) becomes 2.
    const int layout = mode == 0 ? 1 : mode == 1 ? 0 : 2;
    CRegistry registry;
    // The warning appears only when a previous session exists and a new layout is chosen. The
    // default answer is No, and refusing leaves the dialog open with nothing saved.
    if (registry.GetBool(kStartedOnce, false) && layout != 2) {
        const QString text = QStringLiteral("You have selected '") + m_pStartMode->checkedButton()->text() +
                             QStringLiteral("'.\n") + QStringLiteral("\n") +
                             QStringLiteral("Any layout customisations made in the previous\n") +
                             QStringLiteral("session will be lost.\n\nContinue?");
        if (platform::messageBox(this, text, QStringLiteral("Start"),
                                 platform::MB_YESNO | int(platform::MB_ICONWARNING) | platform::MB_DEFBUTTON2) !=
            platform::IDYES)
            return;
    }
    m_nLayout = layout;
    QStringList names, values;
    for (int i = 0; i < m_pTagList->topLevelItemCount(); ++i) {
        names.append(m_pTagList->topLevelItem(i)->text(0));
        values.append(m_pTagList->topLevelItem(i)->text(1));
    }
    // frame is non-null inside the branch below, because TagsBar returns a bar only from a
    // CMainFrame parent.
    auto* frame = qobject_cast<CMainFrame*>(parentWidget());
    if (ITagsBar* tags = TagsBar(parentWidget())) {
        // Only values the operator changed here are saved: a start with a
        // tags file that could not be read must not be told it was not saved.
        QStringList ownNames, ownValues;
        tags->GetOwnTags(ownNames, ownValues);
        // The tags are written only when some name or value differs from what the bar holds. Only
        // then is the save-needed message posted to the tags bar.
        if (ownNames != names || ownValues != values) {
            tags->SetOwnTags(names, values);
            PostRegisteredMessage(frame->GetTagsBar(), RegisteredMessage::nMsgSaveNeeded, 0, 0);
        }
    }
    CPSK31Settings& s = CurrentSettings();
    s.m_nPTTMode = m_pComMode->checkedId();
    // The two keyer flags are stored as 1/0, and COM keying leaves both at 0.
    s.m_bPTTFT817 = m_pPtt->checkedId() == 1 ? 1 : 0;
    s.m_bPTTRVL = m_pPtt->checkedId() == 2 ? 1 : 0;
    s.m_nPTTPort = m_pPortCombo->currentData().toInt();
    SaveAndBroadcastSettings();
    // From this point on, the next start offers Resume and shows the layout warning.
    registry.WriteBool(kStartedOnce, 1);
    QDialog::accept();
}

// The dialog closes only when the operator answers Yes. No is the default, so pressing Enter on
// the question keeps the dialog open.
void CCustomiseDialog::reject()
{
    if (platform::messageBox(this, QStringLiteral("Really Cancel ?"), QStringLiteral("Startup"),
                             platform::MB_YESNO | int(platform::MB_ICONQUESTION) | platform::MB_DEFBUTTON2) ==
        platform::IDYES)
        QDialog::reject();
}
