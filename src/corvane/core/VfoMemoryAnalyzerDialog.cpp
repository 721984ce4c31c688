/*
 * Shows how one VFO band record or memory channel in the radio's EEPROM decodes, field by field.
 * The user picks VFO-A, VFO-B or Memory with a radio button, or by focusing that group's number
 * box, and then types or spins a number. Each such change calls Refresh. Refresh turns the choice
 * into a record address from the settings, checks that the record lies within the EEPROM, reads
 * and decodes it, and fills the list. Refresh does nothing until OnInitDialog, run on the first
 * show, has set the spin ranges and positions.
 */
#include "corvane/core/VfoMemoryAnalyzerDialog.h"

#include "corvane/core/MemoryRecordText.h"
#include "corvane/core/Settings.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Stores a widget's numeric control id as the dynamic property "controlId".
void setId(QWidget* w, unsigned nId)
{
    w->setProperty("controlId", nId);
}
} // namespace

CVfoMemoryAnalyzerDialog::CVfoMemoryAnalyzerDialog(QWidget* pParent) : QDialog(pParent)
{
    setProperty("dialogId", 187);
    setWindowTitle(QStringLiteral("VFO & Memory Analyzer"));
    resize(720, 480);

    static const char* const names[3] = {"VFO-&A", "VFO-&B", "&Memory"};
    static const unsigned radioIds[3] = {1079, 1080, 1081};
    static const unsigned editIds[3] = {1082, 1084, 1086};
    static const unsigned spinIds[3] = {1083, 1085, 1087};
    static const int widths[3] = {2, 2, 3};
    // Each pass lays out one group (radio, number box, spin) 180 pixels right of the one before.
    // The index i is also the value stored in m_nSelection, and the code relies on it matching
    // SEL_VFO_A, SEL_VFO_B and SEL_MEMORY.
    for (int i = 0; i < 3; ++i) {
        const int x = 12 + i * 180;
        m_pRadios[i] = new QRadioButton(QString::fromLatin1(names[i]), this);
        setId(m_pRadios[i], radioIds[i]);
        m_pRadios[i]->setGeometry(x, 12, 86, 24);
        m_pNumbers[i] = new QLineEdit(this);
        setId(m_pNumbers[i], editIds[i]);
        // Box widths of 2, 2 and 3 characters cap the typed number; a memory number, for example,
        // has at most three digits.
        m_pNumbers[i]->setMaxLength(widths[i]);
        m_pNumbers[i]->setGeometry(x + 88, 12, 44, 24);
        // The filter lets eventFilter switch the selection when this box gains focus.
        m_pNumbers[i]->installEventFilter(this);
        m_pSpins[i] = new COwnSpinButtonCtrl(this);
        setId(m_pSpins[i], spinIds[i]);
        m_pSpins[i]->setGeometry(x + 132, 12, 18, 24);
        m_pSpins[i]->SetBuddy(m_pNumbers[i]);
        // Refresh returns early until OnInitDialog has finished, so text changes made while
        // setting up do nothing.
        connect(m_pNumbers[i], &QLineEdit::textChanged, this, [this] { Refresh(); });
        connect(m_pRadios[i], &QRadioButton::clicked, this, [this, i] {
            m_nSelection = i;
            Refresh();
        });
    }
    m_pStatus = new QLabel(this);
    setId(m_pStatus, 1088);
    m_pStatus->setGeometry(12, 44, 696, 22);
    m_pList = new COwnListCtrl(this);
    setId(m_pList, 1078);
    m_pList->setGeometry(12, 72, 696, 360);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    setId(close, 2);
    close->setGeometry(608, 442, 100, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

CVfoMemoryAnalyzerDialog::~CVfoMemoryAnalyzerDialog() = default;

// OnInitDialog runs only on the first show, before the base class handles the event; later shows
// skip it because OnInitDialog sets m_bInitialised.
void CVfoMemoryAnalyzerDialog::showEvent(QShowEvent* event)
{
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

bool CVfoMemoryAnalyzerDialog::OnInitDialog()
{
    if (!qApp->windowIcon().isNull())
        setWindowIcon(qApp->windowIcon());
    m_pList->SetColumns({{QStringLiteral("Description"), LVCFMT_LEFT},
                         {QStringLiteral("Value"), LVCFMT_LEFT},
                         {QStringLiteral("Offset"), LVCFMT_LEFT},
                         {QStringLiteral("Bits"), LVCFMT_LEFT},
                         {QStringLiteral("Remarks"), LVCFMT_LEFT}});
    const CSettings& settings = GetSettings();
    // Both VFOs number their bands from 1 to the bands-per-VFO count in the settings; memories run
    // from 1 to the channel count.
    m_pSpins[SEL_VFO_A]->SetRange(1, int(settings.GetBandsPerVfo()));
    m_pSpins[SEL_VFO_B]->SetRange(1, int(settings.GetBandsPerVfo()));
    m_pSpins[SEL_MEMORY]->SetRange(1, settings.GetMemoryChannelCount());
    // Every spin starts at position 1, the first record of its kind.
    for (COwnSpinButtonCtrl* spin : m_pSpins) {
        spin->SetPos(1);
        spin->UpdateBuddy(-1, false);
    }
    // The selection made before the first show, by SetSelection or the default, is checked here,
    // and the Refresh below draws it now that m_bInitialised is set.
    m_pRadios[m_nSelection]->setChecked(true);
    m_bInitialised = true;
    Refresh();
    return true;
}

// Selects a group from code; nSelection indexes the radios unchecked, so it must be 0 to 2.
void CVfoMemoryAnalyzerDialog::SetSelection(int nSelection)
{
    m_nSelection = nSelection;
    m_pRadios[nSelection]->setChecked(true);
    Refresh();
}

bool CVfoMemoryAnalyzerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on a group's number box makes that group the selection, as clicking its radio would.
    // Focus on the box already selected changes nothing, and the event is always passed on.
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_pNumbers[i] && m_nSelection != i) {
                m_nSelection = i;
                m_pRadios[i]->setChecked(true);
                Refresh();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString CVfoMemoryAnalyzerDialog::RecordLabel(int nSelection, const QString& strNumber)
{
    switch (nSelection) {
    case SEL_VFO_A: return QStringLiteral("VFO-A #") + strNumber;
    case SEL_VFO_B: return QStringLiteral("VFO-B #") + strNumber;
    default: return QStringLiteral("Memory #") + strNumber;
    }
}

// VFO-A band records lie one after another from the VFO base, VFO-B's follow after all of VFO-A's,
// and memories start at their own base. With a VFO base of 0x100, 0x1A-byte band records and 11
// bands per VFO, VFO-B #2 starts at 0x100 + (11 + 1) × 0x1A = 0x238. The sum is formed in 64 bits
// and then cut to 32, so a result below zero wraps around.
uint32_t CVfoMemoryAnalyzerDialog::RecordAddress(int nSelection, long nNumber)
{
    const CSettings& s = GetSettings();
    // 32-bit arithmetic: number 0 gives the record before the first.
    switch (nSelection) {
    case SEL_VFO_A: return uint32_t(int64_t(s.GetVfoBase()) + (nNumber - 1) * int64_t(s.GetBandRecordSize()));
    case SEL_VFO_B:
        return uint32_t(int64_t(s.GetVfoBase()) +
                        (int64_t(s.GetBandsPerVfo()) + nNumber - 1) * int64_t(s.GetBandRecordSize()));
    default: return uint32_t(int64_t(s.GetMemoryBase()) + (nNumber - 1) * int64_t(s.GetMemoryRecordSize()));
    }
}

// Repeats RecordAddress's sum in 64 bits without cutting it, so a record that would start below
// address 0 fails the first >= 0 test instead of wrapping.
bool CVfoMemoryAnalyzerDialog::IsInEeprom(int nSelection, long nNumber)
{
    const CSettings& s = GetSettings();
    const int64_t size = nSelection == SEL_MEMORY ? s.GetMemoryRecordSize() : s.GetBandRecordSize();
    int64_t first = 0;
    switch (nSelection) {
    case SEL_VFO_A: first = int64_t(s.GetVfoBase()) + (int64_t(nNumber) - 1) * size; break;
    case SEL_VFO_B: first = int64_t(s.GetVfoBase()) + (int64_t(s.GetBandsPerVfo()) + nNumber - 1) * size; break;
    default: first = int64_t(s.GetMemoryBase()) + (int64_t(nNumber) - 1) * size; break;
    }
    // The record is read in pairs; the last pair must start inside.
    const int64_t lastPair = first + ((size - 1) & ~int64_t(1));
    return first >= 0 && lastPair <= int64_t(s.GetEepromLimit());
}

QString CVfoMemoryAnalyzerDialog::GetStatusText() const
{
    return m_pStatus->text();
}

// Lists the record's fields as rows, with the offset printed as two hex digits and the bits and
// remarks as written. Memory-only rows (tag, range, tx frequency, label) are left out for VFO
// records. Every value getter is still called, because the table is built whole first.
QList<CVfoMemoryAnalyzerDialog::FieldRow> CVfoMemoryAnalyzerDialog::Rows(const CMemoryRecordText& r, bool bMemory)
{
    struct Def {
        const char* description;
        int offset;
        const char* bits;
        const char* remarks;
        bool memoryOnly;
        QString value;
    };
    const Def defs[] = {
        {"Mode", 0, "0-2", "000 = LSB, 001 = USB, 010 = CW, 100 = AM, 101 = FM, 110 = DIG, 111 = PKT (WFM shown as FM)",
         false, r.GetModeText()},
        {"Tag on/off", 0, "7", "0 = Memory frequency displayed, 1 = Memory tag (label) displayed", true,
         r.GetTagOnText()},
        {"Frequency range", 1, "0-2", "000 = HF, 001 = 6m, 010 = FM BCB, 011 = Air, 100 = 2m, 101 = 70cm", true,
         r.GetRangeText()},
        {"Narrow on/off (FM, FMN)", 1, "3", "0 = Off, 1 = On", false, r.GetFmNarrowText()},
        {"Narrow on/off (CW, CWR, DIG)", 1, "4", "0 = Off, 1 = On", false, r.GetCwNarrowText()},
        {"Repeater mode", 1, "6-7", "00 = Simplex, 01 = Minus, 10 = Plus, 11 = Nonstandard split", false,
         r.GetShiftText()},
        {"Tone/DCS select", 4, "0-1", "00 = Off, 01 = Tone (tx), 10 = Tone + Tone squelch, 11 = DCS", false,
         r.GetToneModeText()},
        {"Att on/off", 2, "4", "0 = off, 1 = on", false, r.GetAttText()},
        {"IPO on/off", 2, "5", "0 = off, 1 = on", false, r.GetIpoText()},
        {"FM step", 3, "0-2",
         "000 = 5KHz, 001 = 6.25KHz, 010 = 10KHz, 011 = 12.5KHz, 100 = 15KHz, 101 = 20KHz, 111 = 50KHz", false,
         r.GetFmStepText()},
        {"AM step", 3, "3-5", "000 = 2.5KHz, 001 = 5KHz, 010 = 9KHz, 011 = 10KHz, 100 = 12.5KHz, 101 = 25KHz", false,
         r.GetAmStepText()},
        {"SSB step", 3, "6-7", "00 = 1KHz, 01 = 2.5KHz, 10 = 5KHz", false, r.GetSsbStepText()},
        {"CTCSS tone freq", 6, "0-5", "0-49, 0 = 67.0Hz, 49 = 254.1Hz", false, r.GetCtcssText()},
        {"DCS code", int(CMemoryRecordText::kDcsByte), "0-6", "0-67, 0 = DCS code 023, 67 (hex) = DCS code 754", false,
         r.GetDcsText()},
        {"Repeater offset", 15, "0-23",
         "A 24 bit number with each count representing a 10Hz step (10Hz = 1, 10KHz - 1000)", false,
         r.GetOffsetText()},
        {"Rx frequency", 10, "0-31", "MSB in lower byte, LSB in upper byte", false, r.GetRxFrequencyText()},
        {"Tx frequency", 14, "0-31", "MSB in lower byte, LSB in upper byte", true, r.GetTxFrequencyText()},
        {"Label", 18, "0-63", "8 character ASCII label", true, r.GetLabelText()},
    };
    QList<FieldRow> rows;
    for (const Def& d : defs) {
        if (d.memoryOnly && !bMemory)
            continue;
        rows.append({QString::fromLatin1(d.description), d.value, QString::asprintf("%02X", d.offset),
                     QString::fromLatin1(d.bits), QString::fromLatin1(d.remarks)});
    }
    return rows;
}

// Rebuilds the status line and the list from the current selection and its typed number.
void CVfoMemoryAnalyzerDialog::Refresh()
{
    if (!m_bInitialised)
        return;
    // The checked radio wins over m_nSelection, keeping the two in step whichever changed last.
    for (int i = 0; i < 3; ++i)
        if (m_pRadios[i]->isChecked())
            m_nSelection = i;
    const QString typed = m_pNumbers[m_nSelection]->text();
    // The C library's atol: leading digits, 0 when none.
    long number = 0;
    {
        const QByteArray bytes = typed.trimmed().toLatin1();
        // So "12" gives 12, "7x" gives 7 and an empty box gives 0, which IsInEeprom then judges
        // like any other number.
        number = std::atol(bytes.constData());
    }
    // The label shows the text as typed, not the parsed number.
    const QString label = RecordLabel(m_nSelection, typed);
    const uint32_t address = RecordAddress(m_nSelection, number);
    // Only the low 16 bits of the address are shown, as four hex digits.
    const QString addressText = QString::asprintf("%04X", unsigned(address & 0xFFFF));
    if (!IsInEeprom(m_nSelection, number)) {
        // Nothing is read: beyond the EEPROM the radio has no record to show.
        m_pStatus->setText(QStringLiteral("%1: Base address: %2 (hex) lies outside the EEPROM (0000 to %3)")
                               .arg(label, addressText,
                                    QString::asprintf("%04X", unsigned(GetSettings().GetEepromLimit()))));
        m_pList->DeleteAllItems();
        return;
    }
    // The record is built at the address and decoded; a record that is not whole is reported as
    // unanswered below.
    CMemoryRecordText record(address);
    record.Decode();
    if (!record.IsWhole()) {
        // Values the radio did not give would read as the radio's own.
        m_pStatus->setText(QStringLiteral("%1: Base address: %2 (hex): the FT-817 did not answer, so the record "
                                          "was not read")
                               .arg(label, addressText));
        m_pList->DeleteAllItems();
        return;
    }
    m_pStatus->setText(QStringLiteral("%1: Base address: %2 (hex)").arg(label, addressText));
    const QList<FieldRow> rows = Rows(record, m_nSelection == SEL_MEMORY);

    // Keeps the view near where it was. The index of the top row plus the rows a page holds
    // (viewport height over font height, at least 1) gives the last visible row; for example, top
    // 3 with 10 rows per page gives row 12.
    QTreeWidgetItem* top = m_pList->itemAt(0, 0);
    const int topIndex = top ? m_pList->indexOfTopLevelItem(top) : 0;
    const int perPage = std::max(1, m_pList->viewport()->height() / std::max(1, m_pList->fontMetrics().height()));
    const int lastVisible = topIndex + perPage - 1;
    // Updates stay off while rows are replaced, so the list is drawn once, after sorting and
    // sizing.
    m_pList->setUpdatesEnabled(false);
    m_pList->DeleteAllItems();
    for (const FieldRow& row : rows) {
        const int item = m_pList->InsertItem(m_pList->GetItemCount(), row.strDescription);
        m_pList->SetItemText(item, 1, row.strValue);
        m_pList->SetItemText(item, 2, row.strOffset);
        m_pList->SetItemText(item, 3, row.strBits);
        m_pList->SetItemText(item, 4, row.strRemarks);
    }
    // Rows are sorted by description, ascending, so their order on screen is not the table's
    // order.
    m_pList->SortColumn(0, true);
    // Scrolls to the row that was last visible, clamped to the last row; with no rows the item is
    // null and nothing scrolls.
    if (QTreeWidgetItem* item = m_pList->topLevelItem(std::min(lastVisible, m_pList->GetItemCount() - 1)))
        m_pList->scrollToItem(item);
    m_pList->AutoSizeColumns();
    m_pList->setUpdatesEnabled(true);
    m_pList->viewport()->update();
}
