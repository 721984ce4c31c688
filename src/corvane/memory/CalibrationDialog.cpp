/*
 * Lists the calibration table, reads its byte values from the radio once the window is up, and
 * lets the operator change one byte at a time. The constructor fills each row's name, address and
 * description and records the lowest and highest address. OnInitDialog posts nMsgInitialise; its
 * handler waits while the link is busy and then calls OnReload. OnReload reads that whole address
 * span behind a progress bar and shows any byte not read as "?". OnChange opens
 * CCalibrationValueDialog for a known value, which writes through CSettingWrites, and a written
 * value makes the list read again. Two function-local statics outlive any dialog: the optional
 * runner that shows the value dialog, and the notices, by address, about values sent just before
 * the radio went quiet.
 */
#include "corvane/memory/CalibrationDialog.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/CalibrationTable.h"
#include "corvane/memory/EepromRange.h"
#include "corvane/memory/ToolSupport.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/TextFile.h"
#include "shared/buttons/AnimatedButton.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/ListExport.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/ui/RotBevelLine.h"
#include "shared/ui/WaitCursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

namespace {
// Column indices in the order that SetColumns creates them.
enum Column { COL_ENTRY, COL_ADDRESS, COL_DEC, COL_HEX, COL_DESCRIPTION };
// How soon a reading that found the link taken looks again.
constexpr int kBusyRetryMs = 50;

// Shown above the progress bar in the main window; the value dialog has its own shorter warning.
const char* const kWarning =
    "Warning: changing these values may make your radio unusable, requiring complete recalibration! Before you "
    "make any changes, save the current settings to a file with the 'Save' option below.";

// One runner for the whole program. When it tests true, OnChange hands the value dialog to it
// instead of calling DoModal.
CCalibrationDialog::ValueDialogRunner& valueRunner()
{
    static CCalibrationDialog::ValueDialogRunner runner;
    return runner;
}

// By address: what the status bar was told of a value sent just before the
// radio went quiet. Kept past the dialog: a later one may read the value.
QMap<unsigned, QString>& unknownNotices()
{
    static QMap<unsigned, QString> notices;
    return notices;
}
} // namespace

// Replaces the runner for every later OnChange; a runner that tests false brings back DoModal.
void CCalibrationDialog::SetValueDialogRunner(ValueDialogRunner runner)
{
    valueRunner() = std::move(runner);
}

CCalibrationDialog::CCalibrationDialog(QWidget* pParent, CCatLink* pLink)
    : CBaseDialog(kTemplateId, pParent), m_pLink(ToolSupport::Link(pLink))
{
    setWindowTitle(QStringLiteral("Calibration"));
    resize(660, 440);

    m_pAnimation = new CAnimatedButton(this);
    m_pAnimation->setGeometry(8, 8, 40, 40);
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(56, 8, 596, 300);

    auto* warning = new QLabel(QString::fromLatin1(kWarning), this);
    SetDlgCtrlID(warning, IDC_WARNING);
    warning->setWordWrap(true);
    warning->setGeometry(8, 314, 644, 36);

    m_pProgress = new CBarMeter(this);
    SetDlgCtrlID(m_pProgress, IDC_PROGRESS);
    m_pProgress->setGeometry(8, 356, 644, 22);

    m_pReload = ToolSupport::BitmapButton(this, IDC_RELOAD, QStringLiteral("&Reload"), 262);
    m_pChange = ToolSupport::BitmapButton(this, IDC_CHANGE, QStringLiteral("&Change"), 260);
    m_pSave = ToolSupport::BitmapButton(this, IDC_SAVE, QStringLiteral("&Save"), 218);
    m_pViewer = ToolSupport::BitmapButton(this, IDC_VIEWER, QStringLiteral("&Viewer"), 258);
    int x = 8;
    // Buttons are 96 wide and 104 apart, so they start at x = 8, 112, 216 and 320 with an 8-pixel
    // gap between them.
    for (COXBitmapButton* button : {m_pReload, m_pChange, m_pSave, m_pViewer}) {
        button->setGeometry(x, 394, 96, 30);
        x += 104;
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    SetDlgCtrlID(close, platform::IDCANCEL);
    close->setGeometry(572, 394, 80, 30);
    close->setAutoDefault(false);

    connect(m_pReload, &QPushButton::clicked, this, &CCalibrationDialog::OnReload);
    connect(m_pChange, &QPushButton::clicked, this, &CCalibrationDialog::OnChange);
    connect(m_pSave, &QPushButton::clicked, this, &CCalibrationDialog::OnSave);
    connect(m_pViewer, &QPushButton::clicked, this, &CCalibrationDialog::OnViewer);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pList, &COwnListCtrl::columnClicked, m_pList, &COwnListCtrl::OnColumnClick);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CCalibrationDialog::UpdateButtons);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnChange(); });

    const DialogGeometry::AnchorRow anchors[] = {
        {int(IDC_LIST), 2, 2, 0, 0},     {int(IDC_RELOAD), 0, 0, 0, 2},  {int(IDC_CHANGE), 0, 0, 0, 2},
        {int(IDC_SAVE), 0, 0, 0, 2},     {int(IDC_VIEWER), 0, 0, 0, 2},  {int(IDC_WARNING), 2, 0, 0, 2},
        {int(platform::IDCANCEL), 0, 0, 2, 2}, {int(IDC_PROGRESS), 2, 0, 0, 2},
    };
    // The anchor rows decide how each control follows a change of the window's size.
    SetAnchors(anchors, int(std::size(anchors)));

    // The table goes in at once; the values come from the radio once the
    // window is up.
    m_pList->SetColumns({{QStringLiteral("Entry"), LVCFMT_LEFT},
                         {QStringLiteral("Address"), LVCFMT_LEFT},
                         {QStringLiteral("Value (dec)"), LVCFMT_RIGHT},
                         {QStringLiteral("Value (hex)"), LVCFMT_RIGHT},
                         {QStringLiteral("Description"), LVCFMT_LEFT}});
    m_pList->SetFullRowSelect();
    for (int i = 0; i < CalibrationTable::kCount; ++i) {
        const CalibrationEntry& row = CalibrationTable::Row(i);
        m_pList->InsertItem(i, CalibrationTable::Name(i));
        m_pList->SetItemText(i, COL_ADDRESS, QString::asprintf("%04X", row.nAddress));
        m_pList->SetItemText(i, COL_DESCRIPTION, CalibrationTable::Description(i));
        // The address is kept as item data, so OnReload and OnChange find it even after a column
        // click has re-sorted the rows.
        m_pList->SetItemData(i, row.nAddress);
        // The loop widens the span from the lowest to the highest table address; OnReload reads
        // that span as one range.
        m_nLowest = std::min<uint16_t>(m_nLowest, row.nAddress);
        m_nHighest = std::max<uint16_t>(m_nHighest, row.nAddress);
    }
    m_pList->AutoSizeColumns();
    UpdateButtons();
}

CCalibrationDialog::~CCalibrationDialog() = default;

bool CCalibrationDialog::OnInitDialog()
{
    ToolSupport::WarningAnimation(m_pAnimation, this);
    CBaseDialog::OnInitDialog();
    // Posted rather than called, so the read starts from the event loop after initialisation has
    // returned.
    PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
    return true;
}

bool CCalibrationDialog::event(QEvent* event)
{
    if (CRegisteredEvent::As(event, RegisteredMessage::nMsgInitialise)) {
        // Handled while another exchange waits for the radio (the front
        // panel's read of a slow radio), every read would be refused and
        // shown as 0: the reading starts once that is over.
        if (m_pLink && !CRadioWait::LinkFree(*m_pLink)) {
            // Closed meanwhile: nothing is read.
            QTimer::singleShot(kBusyRetryMs, this, [this] {
                // A window closed while waiting stops the retries, so nothing is read.
                if (isVisible())
                    PostRegisteredMessage(this, RegisteredMessage::nMsgInitialise);
            });
            return true;
        }
        OnInitialise();
        return true;
    }
    return CBaseDialog::event(event);
}

void CCalibrationDialog::OnInitialise()
{
    OnReload();
}

void CCalibrationDialog::OnReload()
{
    const CWaitCursor wait;
    ++m_nReloads;
    // One byte per address in the span, for example 32 for addresses 0x10 to 0x2F.
    const int count = m_nHighest - m_nLowest + 1;
    m_pProgress->SetShowText(true);
    m_pProgress->SetRange(0, count);
    m_pProgress->SetPos(0);
    QByteArray buffer(count + 1, '\0');
    std::vector<bool> read(size_t(count + 1), false);
    QString stopped;
    bool cancelled = false;
    // With no link nothing is read: every read flag stays false, so all rows show "?", while
    // stopped stays empty and the bar says "Ready".
    if (m_pLink) {
        // A few dozen pairs: the wait window comes up only for a slow radio.
        CEepromRangeRun run(m_pLink, this, windowTitle(), false);
        buffer = CalibrationTable::ReadArea(
            *m_pLink,
            [this](uint16_t address, int offset) {
                const QString caption = QString::asprintf("Reading %04X", address);
                m_history << caption;
                m_pProgress->SetText(caption);
                m_pProgress->SetPos(offset + 1);
                m_pProgress->Redraw();
            },
            &read, &run);
        // The code below treats an empty stop text as the whole span having been read.
        stopped = run.StopText(m_nLowest, m_nHighest);
        cancelled = run.Cancelled();
    }
    const QString outcome = stopped.isEmpty() ? QStringLiteral("Ready") : QStringLiteral("Not finished");
    m_history << outcome;
    m_pProgress->SetText(outcome);
    if (stopped.isEmpty())
        m_pProgress->SetPos(count);
    m_pProgress->Redraw();

    // A value the radio did not give is shown unknown, never as 0: a change
    // made from a 0 shown would be written over the radio's calibration.
    m_pList->setUpdatesEnabled(false);
    for (int i = 0; i < m_pList->GetItemCount(); ++i) {
        const int offset = int(m_pList->GetItemData(i)) - m_nLowest;
        // Bounds are checked against the buffer that ReadArea returned, and a byte counts only if
        // its read flag is set.
        const bool known = offset >= 0 && offset < buffer.size() && read[size_t(offset)];
        const uint8_t value = known ? uint8_t(buffer[offset]) : 0;
        m_pList->SetItemText(i, COL_DEC, known ? QString::asprintf("%u", value) : QStringLiteral("?"));
        m_pList->SetItemText(i, COL_HEX, known ? QString::asprintf("%02X", value) : QStringLiteral("??"));
    }
    // A value read again is known: the word that it might not be goes.
    for (auto it = unknownNotices().begin(); it != unknownNotices().end();) {
        const int offset = int(it.key()) - m_nLowest;
        if (offset >= 0 && offset < buffer.size() && read[size_t(offset)]) {
            CMainFrame::WithdrawNotice(it.value());
            it = unknownNotices().erase(it);
        } else {
            ++it;
        }
    }
    m_pList->AutoSizeColumns();
    m_pList->setUpdatesEnabled(true);
    m_pList->viewport()->update();
    UpdateButtons();
    // The icon is a warning after a Cancel and an error otherwise.
    if (!stopped.isEmpty())
        platform::messageBox(this, stopped + QStringLiteral("\n \nThe values not read show \"?\"; Reload reads them again."),
                             windowTitle(), cancelled ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
}

void CCalibrationDialog::OnChange()
{
    const int item = m_pList->GetFirstSelectedItem();
    if (item < 0)
        return;
    const QString name = m_pList->GetItemText(item, COL_ENTRY);
    const QString description = m_pList->GetItemText(item, COL_DESCRIPTION);
    const unsigned address = unsigned(m_pList->GetItemData(item));
    bool known = false;
    // A "?" fails to parse, so an unknown value never opens the dialog, even on a double click.
    const uint8_t value = uint8_t(m_pList->GetItemText(item, COL_DEC).toUInt(&known));
    if (!known)
        return;
    CCalibrationValueDialog dialog(this, name, description, address, value, m_pLink);
    if (valueRunner())
        valueRunner()(dialog);
    else
        dialog.DoModal();
    // Only a non-empty notice is stored, replacing any earlier one for that address; OnReload
    // withdraws it once the address is read.
    if (!dialog.GetUnknownNotice().isEmpty())
        unknownNotices()[address] = dialog.GetUnknownNotice();
    // A program that ends reads nothing more: the read would be given up
    // before its first address, and said as if the operator had cancelled it.
    if (dialog.IsWritten() && !CRadioWait::AllGivenUp())
        OnReload();
    UpdateButtons();
}

void CCalibrationDialog::OnSave()
{
    CListExport rows(*m_pList);
    QString path = platform::dataFilePath(CTextFile::FileName(kFileKind));
    // A false return leaves the file untouched.
    if (!ChooseTextFileToSave(this, path))
        return;
    CTextFile file(path, false);
    // The header goes into the rows before they are written.
    CTextFile::AddHeader(rows, kFileKind);
    file.WriteLines(rows, false);
}

void CCalibrationDialog::OnViewer()
{
    CListExport(*m_pList).ShowInNotepad(kFileKind, CTextFile::FileName(kFileKind), this);
}

void CCalibrationDialog::UpdateButtons()
{
    // Only a value read from the radio can be changed.
    const int selected = m_pList->GetFirstSelectedItem();
    bool known = false;
    if (selected >= 0)
        m_pList->GetItemText(selected, COL_DEC).toUInt(&known);
    m_pChange->Enable(known);
    // Save and Viewer depend only on there being rows, not on whether their values are known.
    const bool any = m_pList->GetItemCount() > 0;
    m_pSave->Enable(any);
    m_pViewer->Enable(any);
}

// ------------------------------------------------------------ value dialog

CCalibrationValueDialog::CCalibrationValueDialog(QWidget* pParent, const QString& strName,
                                                 const QString& strDescription, unsigned nAddress, uint8_t nValue,
                                                 CCatLink* pLink)
    : QDialog(pParent), m_pLink(ToolSupport::Link(pLink)), m_strName(strName), m_nAddress(nAddress), m_nValue(nValue)
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Calibration"));

    m_pAnimation = new CAnimatedButton(this);
    ToolSupport::WarningAnimation(m_pAnimation, this);
    m_pAnimation->setFixedSize(40, 40);
    auto* warning = new QLabel(QStringLiteral("Warning: changing this value may make your radio unusable, "
                                              "requiring complete recalibration!"),
                               this);
    warning->setWordWrap(true);
    auto* name = new cdxCRotBevelLine(strName, this);
    SetDlgCtrlID(name, IDC_NAME);
    auto* description = new QLabel(strDescription, this);
    SetDlgCtrlID(description, IDC_DESCRIPTION);
    description->setWordWrap(true);

    m_pValue = new QLineEdit(QString::asprintf("%u", nValue), this);
    SetDlgCtrlID(m_pValue, IDC_VALUE);
    // A byte: nothing but 0 to 255 can reach the radio.
    m_pValue->setValidator(new QIntValidator(0, 255, m_pValue));
    m_pValue->setMaximumWidth(60);
    m_pSpin = new COwnSpinButtonCtrl(this);
    SetDlgCtrlID(m_pSpin, IDC_SPIN);
    // The spin is paired with the value field, and its range matches the validator.
    m_pSpin->SetBuddy(m_pValue);
    m_pSpin->SetRange(0, 255);
    m_pSpin->SetPos(nValue);
    // Up and Down in the field step the value as the arrows do.
    m_pSpin->TakeKeysFromBuddy();
    auto* range = new QLabel(QStringLiteral("<- Values are between 0 and 255."), this);

    m_pApply = new QPushButton(QStringLiteral("&Apply"), this);
    SetDlgCtrlID(m_pApply, IDC_APPLY);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(m_pOk, platform::IDOK);
    m_pOk->setDefault(true);
    // Both stay off until an edit gives acceptable input, so an unchanged value can only be closed
    // with Cancel.
    m_pApply->setEnabled(false);
    m_pOk->setEnabled(false);

    // textEdited fires only for the operator's typing, not for setText, so the revert in OnApply
    // does not come back here.
    connect(m_pValue, &QLineEdit::textEdited, this, [this] {
        bool ok = false;
        const int value = m_pValue->text().toInt(&ok);
        if (ok)
            m_pSpin->SetPos(value);
        OnValueChanged();
    });
    connect(m_pSpin, &COwnSpinButtonCtrl::positionChanged, this, [this](int) { OnValueChanged(); });
    connect(m_pApply, &QPushButton::clicked, this, &CCalibrationValueDialog::OnApply);
    connect(m_pOk, &QPushButton::clicked, this, &CCalibrationValueDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(m_pAnimation);
    top->addWidget(warning, 1);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(m_pValue);
    valueRow->addWidget(m_pSpin);
    valueRow->addWidget(range);
    valueRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pApply);
    buttons->addWidget(cancel);
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(name);
    layout->addWidget(description);
    layout->addLayout(valueRow);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());
}

CCalibrationValueDialog::~CCalibrationValueDialog() = default;

int CCalibrationValueDialog::DoModal()
{
    // Maps QDialog's result to the platform's IDOK or IDCANCEL.
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CCalibrationValueDialog::OnValueChanged()
{
    // Only a complete number from 0 to 255 can be applied.
    const bool valid = m_pValue->hasAcceptableInput();
    m_pApply->setEnabled(valid);
    m_pOk->setEnabled(valid);
}

void CCalibrationValueDialog::OnApply()
{
    if (!m_pValue->hasAcceptableInput())
        return;
    // Set before the write, so IsWritten is true even for a refused value.
    m_bWritten = 1;
    const uint8_t value = uint8_t(m_pValue->text().toUInt());
    bool taken = true;
    bool unknown = false;
    // With no link, taken stays true: the typed value is adopted and nothing is sent.
    if (m_pLink) {
        const CWaitCursor wait;
        CSettingWrites writes(m_pLink);
        taken = writes.Write(m_strName, [this, value] { m_pLink->WriteEepromByte(uint16_t(m_nAddress), value); });
        unknown = writes.SentUnknown();
        // The notice text is kept only for a value sent and then left unanswered; any other
        // outcome clears it.
        m_strUnknownNotice = unknown ? writes.Text() : QString();
        writes.Report();
    }
    // A taken value becomes the one to revert to, and Apply and OK turn off until the next edit.
    if (taken) {
        m_nValue = value;
    } else if (unknown) {
        // Sent, and then the radio went quiet: it may hold either value.
        // The old one shown would read as the radio's; the one typed stays,
        // ready to be sent again, and the status bar says it is not known.
        m_pApply->setEnabled(true);
        m_pOk->setEnabled(true);
        return;
    } else {
        // A value the radio did not take is not left showing as if it had.
        m_pValue->setText(QString::asprintf("%u", m_nValue));
        m_pSpin->SetPos(m_nValue);
    }
    m_pApply->setEnabled(false);
    m_pOk->setEnabled(false);
}

void CCalibrationValueDialog::OnOK()
{
    // The dialog closes as accepted whatever the write's outcome.
    OnApply();
    done(Accepted);
}
