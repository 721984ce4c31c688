/*
 * Edits one memory channel of a CRadioMemoryList at a time, through a working copy held in
 * m_working. Load copies the list's entry into that copy, and Fill writes the copy into the
 * controls with m_bLoading set, so only the operator's own actions mark the dialog dirty. Store
 * checks the frequencies, writes the controls back into the copy, encodes it, shows it again and
 * copies it over the list's entry. The parent learns which entry is shown and which was stored
 * from posted registered messages carrying the index and whether the list is the live one. Next,
 * Previous and OK store pending changes first and stay put if storing fails.
 */
#include "corvane/memory/MemoryChannelEditorDialog.h"

#include "corvane/core/FieldDecoders.h"
#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/RepeaterControls.h"
#include "corvane/memory/ToneTables.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Three digits, a dot, three digits, a dot and two digits: the shown value is the frequency in
// tens of Hz. For example, 145500000 Hz is written as "14550000" and shows as 145.500.00 MHz.
const char* const kFrequencyMask = "###\\.###\\.## MHz";
// Seven digits of an offset in tens of Hz, as Fill writes it and Store keeps it.
const char* const kOffsetMask = "##\\.###\\.## MHz";
const char* const kLabelMask = "&&&&&&&&";
// The prompt of every field. Label spaces are shown as this character and turned back into spaces
// by Store.
constexpr QChar kPrompt = QLatin1Char('_');

// Paints the label in the palette's highlight colours: the channel caption and the note.
void highlight(CColourStatic* label)
{
    const QPalette p = QApplication::palette();
    label->SetColours(fromQColor(p.color(QPalette::Highlight)), fromQColor(p.color(QPalette::HighlightedText)));
}

// Also used for the label field, which takes an eight-place mask. Auto-advance is off in every
// field.
CFrequencyEdit* frequencyField(QWidget* parent, unsigned id, const char* mask)
{
    auto* edit = new CFrequencyEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->SetMask(QString::fromLatin1(mask));
    edit->SetPromptChar(kPrompt);
    edit->SetAutoAdvance(false);
    edit->UseDisplayFont();
    return edit;
}

// The digits of a dotted frequency text, as Hz; an empty text reads 0.
uint32_t textHz(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    return digits.toUInt();
}

// Fills only an empty combo, so Fill can run for every entry without adding the choices again.
// Texts and codes pair up by position.
void fillCodes(COwnComboBox* combo, const QStringList& texts, const QList<uint32_t>& codes)
{
    if (combo->count() == 0)
        combo->AddStringsWithData(texts, codes);
}

// Matches on the item data, not the position. A code the combo does not hold selects the first
// item.
void selectCode(COwnComboBox* combo, uint32_t code)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->GetItemData(i) == code) {
            combo->SetCurSel(i);
            return;
        }
    }
    combo->SetCurSel(0);
}

// Codes 0 to count - 1, for combos whose code is the item's position.
QList<uint32_t> indexes(int count)
{
    QList<uint32_t> list;
    for (int i = 0; i < count; ++i)
        list << uint32_t(i);
    return list;
}
} // namespace

// bLive is sent back to the parent in every posted message (lParam 1 or 0), so it knows which of
// its lists the index refers to.
CMemoryChannelEditorDialog::CMemoryChannelEditorDialog(QWidget* pParent, CRadioMemoryList* pList, int nIndex,
                                                       bool bLive)
    : QDialog(pParent), m_pList(pList), m_nIndex(nIndex), m_bLive(bLive)
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Memory Channel Editor"));
    if (!qApp->windowIcon().isNull())
        setWindowIcon(qApp->windowIcon());

    m_pChannel = new CColourStatic(this);
    SetDlgCtrlID(m_pChannel, IDC_CHANNEL);
    highlight(m_pChannel);
    m_pChannel->setMinimumHeight(22);
    m_pEnabled = new QCheckBox(QStringLiteral("&Enabled"), this);
    SetDlgCtrlID(m_pEnabled, IDC_ENABLED);
    m_pShowLabel = new QCheckBox(QStringLiteral("Show &label:"), this);
    SetDlgCtrlID(m_pShowLabel, IDC_SHOW_LABEL);
    m_pLabel = frequencyField(this, IDC_LABEL, kLabelMask);
    m_pLabel->SetReformat(false);

    m_pGroup = new QGroupBox(QStringLiteral("Rx / Tx"), this);
    SetDlgCtrlID(m_pGroup, IDC_GROUP);
    m_pRx = frequencyField(m_pGroup, IDC_RX, kFrequencyMask);
    m_pMode = new COwnComboBox(m_pGroup);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    m_pTxButton = new QPushButton(QStringLiteral("Tx"), m_pGroup);
    SetDlgCtrlID(m_pTxButton, IDC_TX_BUTTON);
    m_pTxFreqLabel = new QLabel(QStringLiteral("Freq:"), m_pGroup);
    SetDlgCtrlID(m_pTxFreqLabel, IDC_TX_FREQ_LABEL);
    m_pTxModeLabel = new QLabel(QStringLiteral("Mode:"), m_pGroup);
    SetDlgCtrlID(m_pTxModeLabel, IDC_TX_MODE_LABEL);
    m_pTx = frequencyField(m_pGroup, IDC_TX, kFrequencyMask);
    m_pTxMode = new COwnComboBox(m_pGroup);
    SetDlgCtrlID(m_pTxMode, IDC_TX_MODE);
    auto* groupLayout = new QGridLayout(m_pGroup);
    groupLayout->addWidget(new QLabel(QStringLiteral("Rx"), m_pGroup), 0, 0);
    groupLayout->addWidget(m_pRx, 0, 1);
    groupLayout->addWidget(m_pMode, 0, 2);
    groupLayout->addWidget(m_pTxButton, 1, 0);
    groupLayout->addWidget(m_pTxFreqLabel, 2, 0);
    groupLayout->addWidget(m_pTx, 1, 1);
    groupLayout->addWidget(m_pTxModeLabel, 2, 2);
    groupLayout->addWidget(m_pTxMode, 1, 2);

    auto combo = [this](unsigned id) {
        auto* c = new COwnComboBox(this);
        SetDlgCtrlID(c, id);
        return c;
    };
    m_pShift = combo(IDC_SHIFT);
    m_pOffset = frequencyField(this, IDC_OFFSET, kOffsetMask);
    m_pOffset->SetShowsZero(true);
    m_pToneMode = combo(IDC_TONE_MODE);
    m_pCtcss = combo(IDC_CTCSS);
    m_pDcs = combo(IDC_DCS);
    m_pFmStep = combo(IDC_FM_STEP);
    m_pAmStep = combo(IDC_AM_STEP);
    m_pSsbStep = combo(IDC_SSB_STEP);
    auto check = [this](const char* text, unsigned id) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        SetDlgCtrlID(c, id);
        return c;
    };
    m_pAttenuator = check("Atten&uator", IDC_ATTENUATOR);
    m_pIpo = check("&Intercept Point optimisation", IDC_IPO);
    m_pSkip = check("Skip  &when scanning", IDC_SKIP);
    m_pFmNarrow = check("&Narrow - FM", IDC_FM_NARROW);
    m_pCwNarrow = check("Narr&ow - CW or SSB (if installed)", IDC_CW_NARROW);
    auto* note = new CColourStatic(QStringLiteral("The default repeater values may not be correct - a FT-817 limitation"),
                                   this);
    SetDlgCtrlID(note, IDC_NOTE);
    highlight(note);
    note->setWordWrap(true);

    m_pSave = new COXBitmapButton(this);
    SetDlgCtrlID(m_pSave, IDC_SAVE);
    m_pSave->SetButtonText(QStringLiteral("Sa&ve"));
    m_pNext = new COXBitmapButton(this);
    SetDlgCtrlID(m_pNext, IDC_NEXT);
    m_pPrevious = new COXBitmapButton(this);
    SetDlgCtrlID(m_pPrevious, IDC_PREVIOUS);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);

    auto* form = new QGridLayout;
    int row = 0;
    form->addWidget(m_pChannel, row++, 0, 1, 4);
    form->addWidget(m_pEnabled, row, 0);
    form->addWidget(m_pShowLabel, row, 1);
    form->addWidget(m_pLabel, row++, 2, 1, 2);
    form->addWidget(m_pGroup, row++, 0, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("Shift:"), this), row, 0);
    form->addWidget(m_pShift, row, 1);
    form->addWidget(new QLabel(QStringLiteral("Offset:"), this), row, 2);
    form->addWidget(m_pOffset, row++, 3);
    form->addWidget(new QLabel(QStringLiteral("Tone:"), this), row, 0);
    form->addWidget(m_pToneMode, row, 1);
    form->addWidget(new QLabel(QStringLiteral("CTCSS:"), this), row, 2);
    form->addWidget(m_pCtcss, row++, 3);
    form->addWidget(new QLabel(QStringLiteral("DCS:"), this), row, 2);
    form->addWidget(m_pDcs, row++, 3);
    form->addWidget(new QLabel(QStringLiteral("FM step:"), this), row, 0);
    form->addWidget(m_pFmStep, row, 1);
    form->addWidget(new QLabel(QStringLiteral("AM step:"), this), row, 2);
    form->addWidget(m_pAmStep, row++, 3);
    form->addWidget(new QLabel(QStringLiteral("SSB step:"), this), row, 0);
    form->addWidget(m_pSsbStep, row++, 1);
    form->addWidget(m_pAttenuator, row, 0, 1, 2);
    form->addWidget(m_pIpo, row++, 2, 1, 2);
    form->addWidget(m_pSkip, row, 0, 1, 2);
    form->addWidget(m_pFmNarrow, row++, 2, 1, 2);
    form->addWidget(m_pCwNarrow, row++, 0, 1, 4);
    form->addWidget(note, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pPrevious);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pSave);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Change tracking: the operator's actions only.
    for (QCheckBox* c : {m_pEnabled, m_pShowLabel, m_pAttenuator, m_pIpo, m_pSkip, m_pFmNarrow, m_pCwNarrow})
        connect(c, &QCheckBox::clicked, this, &CMemoryChannelEditorDialog::Changed);
    // activated is emitted only for the operator's choice, never for SetCurSel, so Fill's
    // selections mark nothing dirty.
    for (COwnComboBox* c : {m_pMode, m_pTxMode, m_pToneMode, m_pCtcss, m_pDcs, m_pFmStep, m_pAmStep, m_pSsbStep})
        connect(c, &QComboBox::activated, this, &CMemoryChannelEditorDialog::Changed);
    // A new shift first enables or disables the Tx and offset controls, then marks the dialog
    // dirty.
    connect(m_pShift, &QComboBox::activated, this, [this] {
        if (m_bLoading)
            return;
        UpdateShiftControls();
        Changed();
    });
    // Changed itself ignores whatever these fields emit while Fill runs.
    for (CFrequencyEdit* e : {m_pRx, m_pTx, m_pOffset})
        connect(e, &COXMaskedEdit::editChange, this, &CMemoryChannelEditorDialog::Changed);
    // Typing a label turns Show label on.
    connect(m_pLabel, &COXMaskedEdit::editChange, this, [this] {
        if (m_bLoading)
            return;
        m_pShowLabel->setChecked(true);
        Changed();
    });
    // A failed Store has already put focus on the field at fault or asked its question, so the
    // result is not needed here.
    connect(m_pSave, &QPushButton::clicked, this, [this] { Store(); });
    connect(m_pNext, &QPushButton::clicked, this, &CMemoryChannelEditorDialog::OnNext);
    connect(m_pPrevious, &QPushButton::clicked, this, &CMemoryChannelEditorDialog::OnPrevious);
    connect(ok, &QPushButton::clicked, this, &CMemoryChannelEditorDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CMemoryChannelEditorDialog::OnCancel);

    // Initialisation.
    Load(m_nIndex, false);
    m_pSave->LoadBitmapResource(218, false, RGB(255, 0, 0));
    // After this, SetDirty is the only thing that enables Save.
    m_pSave->setEnabled(false);
    m_pNext->LoadBitmapResource(226, false, RGB(255, 255, 255));
    m_pPrevious->LoadBitmapResource(225, false, RGB(255, 255, 255));
    m_pNext->SetToolTipText(QStringLiteral("Next"));
    m_pPrevious->SetToolTipText(QStringLiteral("Previous"));
    // The title is taken after Load, so the " (save needed)" suffix is always added to this base.
    m_strInitialTitle = windowTitle();
    // Reset here so that the first real change makes SetDirty update the title and Save.
    m_bDirty = false;
}

CMemoryChannelEditorDialog::~CMemoryChannelEditorDialog() = default;

int CMemoryChannelEditorDialog::DoModal()
{
    // Maps the QDialog result onto the platform's IDOK and IDCANCEL.
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

QWidget* CMemoryChannelEditorDialog::Control(unsigned nId) const
{
    // A linear search of every descendant widget by its control id. It returns the first match, or
    // nullptr when there is none.
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        if (GetDlgCtrlID(child) == nId)
            return child;
    return nullptr;
}

void CMemoryChannelEditorDialog::Post(uint32_t nMessage)
{
    // Without a parent nothing is posted. wParam is the entry's index, lParam 1 for the live list
    // and 0 otherwise.
    if (parentWidget())
        PostRegisteredMessage(parentWidget(), nMessage, uintptr_t(m_nIndex), m_bLive ? 1 : 0);
}

void CMemoryChannelEditorDialog::Load(int nIndex, bool bNotify)
{
    m_nIndex = nIndex;
    // With no list, or no entry at nIndex, the copy is left as it was and Fill shows it under the
    // new index.
    if (const CMemoryChannel* entry = m_pList ? m_pList->GetChannel(nIndex) : nullptr)
        m_working.CopyFrom(*entry);
    if (bNotify)
        Post(RegisteredMessage::nMsgSelect);
    Fill(nIndex);
}

void CMemoryChannelEditorDialog::Fill(int nIndex)
{
    // While this is set, Changed and the shift and label handlers do nothing.
    m_bLoading = true;
    const CMemoryChannel& c = m_working;
    m_pEnabled->setChecked(c.IsUsed());
    m_pAttenuator->setChecked(c.IsAttenuatorOn());
    m_pIpo->setChecked(c.IsIpoOn());
    m_pFmNarrow->setChecked(c.IsFmNarrow());
    m_pCwNarrow->setChecked(c.IsCwNarrow());
    m_pShowLabel->setChecked(c.IsTagOn());
    m_pSkip->setChecked(c.GetSkip());
    // Store passes -1 to show the encoded copy again without changing the channel caption.
    if (nIndex != -1)
        m_pChannel->setText(QStringLiteral("Channel: %1").arg(nIndex + 1));
    QString label = c.GetTag();
    label.replace(QLatin1Char(' '), kPrompt);
    m_pLabel->SetInputText(label, 0, true);
    // A split record has no offset, so the field is emptied. Otherwise seven digits are written;
    // for example, 60000 shows as 00.600.00 MHz.
    if (c.GetShift() == CMemoryChannel::kShiftSplit)
        m_pOffset->ClearInput();
    else
        m_pOffset->SetInputText(QString::asprintf("%7.7u", c.GetOffset()), 0, true);
    // Eight digits of the frequency in tens of Hz. Any last unit digit is dropped by the division.
    m_pRx->SetInputText(QString::asprintf("%8.8u", textHz(c.GetRxFrequencyText()) / 10), 0, true);
    m_pTx->SetInputText(QString::asprintf("%8.8u", textHz(c.GetTxFrequencyText()) / 10), 0, true);
    // Shown as the fields leave them once passed through, so that passing
    // through changes nothing.
    for (CFrequencyEdit* e : {m_pOffset, m_pRx, m_pTx})
        e->Validate();

    QStringList modes;
    // Mode codes 0 to 7, each with the text EepromModeText gives it. The Rx and Tx mode combos
    // share them.
    for (uint8_t code = 0; code < 8; ++code)
        modes << EepromModeText(code).GetText();
    fillCodes(m_pMode, modes, indexes(8));
    fillCodes(m_pTxMode, modes, indexes(8));
    fillCodes(m_pShift, {QStringLiteral("Simplex"), QStringLiteral("Minus"), QStringLiteral("Plus"), QStringLiteral("Custom")},
              indexes(4));
    fillCodes(m_pToneMode,
              {QStringLiteral("Off"), QStringLiteral("Tone (tx)"), QStringLiteral("Tone + squelch"), QStringLiteral("DCS")},
              indexes(4));
    fillCodes(m_pCtcss, ToneTables::CtcssTexts(), indexes(ToneTables::kCtcssCount));
    fillCodes(m_pDcs, ToneTables::DcsTexts(), indexes(ToneTables::kDcsCount));
    QStringList texts;
    QList<uint32_t> codes;
    FillFmSteps(texts, codes);
    fillCodes(m_pFmStep, texts, codes);
    FillAmSteps(texts, codes);
    fillCodes(m_pAmStep, texts, codes);
    FillSsbSteps(texts, codes);
    fillCodes(m_pSsbStep, texts, codes);

    selectCode(m_pMode, c.GetMode());
    selectCode(m_pTxMode, c.GetTxMode());
    selectCode(m_pShift, c.GetShift());
    selectCode(m_pToneMode, c.GetToneMode());
    selectCode(m_pFmStep, c.GetFmStep());
    selectCode(m_pAmStep, c.GetAmStep());
    selectCode(m_pSsbStep, c.GetSsbStep());
    // An index the tables do not have shows the first choice.
    m_pCtcss->SetCurSel(c.GetCtcssIndex() < ToneTables::kCtcssCount ? c.GetCtcssIndex() : 0);
    m_pDcs->SetCurSel(c.GetDcsIndex() < ToneTables::kDcsCount ? c.GetDcsIndex() : 0);
    // Runs after the shift is selected, so the Tx controls match the shown shift.
    UpdateShiftControls();
    m_bLoading = false;
}

void CMemoryChannelEditorDialog::UpdateShiftControls()
{
    // Reads the combo, not m_working, so the controls follow the operator's choice before anything
    // is stored.
    const bool split = m_pShift->GetSelectedData() == CMemoryChannel::kShiftSplit;
    m_pOffset->setEnabled(!split);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pTx, m_pTxMode, m_pTxButton, m_pTxFreqLabel, m_pTxModeLabel})
        w->setEnabled(split);
    m_pGroup->setTitle(split ? QStringLiteral("Rx") : QStringLiteral("Tx / Rx"));
}

void CMemoryChannelEditorDialog::Changed()
{
    if (!m_bLoading)
        SetDirty(true);
}

void CMemoryChannelEditorDialog::SetDirty(bool bDirty)
{
    // The title and Save change only when the state does.
    if (bDirty != m_bDirty) {
        setWindowTitle(bDirty ? m_strInitialTitle + QStringLiteral(" (save needed)") : m_strInitialTitle);
        m_pSave->setEnabled(bDirty);
    }
    m_bDirty = bDirty;
}

// Returns false when there is no list entry or a check fails. In that case the copy and the list
// entry are left unchanged, although the offset and Tx fields may have been validated.
bool CMemoryChannelEditorDialog::Store()
{
    CMemoryChannel* entry = m_pList ? m_pList->GetChannel(m_nIndex) : nullptr;
    if (!entry)
        return false;
    // A repeater shift emptied is no zero shift (a zero shown is kept): it is
    // asked for before anything is stored.
    const uint32_t shift = m_pShift->GetSelectedData();
    if ((shift == CMemoryChannel::kShiftMinus || shift == CMemoryChannel::kShiftPlus) &&
        !RepeaterControls::CheckOffsetEntered(this, m_pOffset, m_strInitialTitle))
        return false;
    // A number typed into a field counts as the field shows it once left.
    m_pOffset->Validate();
    m_pTx->Validate();
    CFrequencyRangeCheck check;
    // CheckRx also gives the range code, which is read just after and stored with SetRange.
    if (!check.CheckRx(this, *m_pRx)) {
        m_pRx->setFocus();
        return false;
    }
    const int range = check.GetRange();
    const bool split = m_pShift->GetSelectedData() == CMemoryChannel::kShiftSplit;
    // The Tx frequency is checked only for a split record, but SetTxFrequencyHz below writes it in
    // every case.
    if (split && !check.CheckTx(this, *m_pTx)) {
        m_pTx->setFocus();
        return false;
    }
    CMemoryChannel& c = m_working;
    c.SetEmpty(m_pEnabled->isChecked());
    c.SetAttenuator(m_pAttenuator->isChecked());
    c.SetIpo(m_pIpo->isChecked());
    c.SetSkipFlag(m_pSkip->isChecked());
    c.SetFmNarrow(m_pFmNarrow->isChecked());
    c.SetCwNarrow(m_pCwNarrow->isChecked());
    c.SetTagOn(m_pShowLabel->isChecked());
    c.SetAmStep(uint8_t(m_pAmStep->GetSelectedData()));
    c.SetCtcssIndex(uint8_t(m_pCtcss->GetSelectedData()));
    c.SetDcsIndex(uint8_t(m_pDcs->GetSelectedData()));
    c.SetFmStep(uint8_t(m_pFmStep->GetSelectedData()));
    c.SetMode(uint8_t(m_pMode->GetSelectedData()));
    c.SetTxMode(uint8_t(m_pTxMode->GetSelectedData()));
    c.SetRange(uint8_t(range));
    c.SetShift(uint8_t(m_pShift->GetSelectedData()));
    c.SetSsbStep(uint8_t(m_pSsbStep->GetSelectedData()));
    c.SetToneMode(uint8_t(m_pToneMode->GetSelectedData()));
    c.SetRxFrequencyHz(m_pRx->GetFrequency());
    c.SetTxFrequencyHz(m_pTx->GetFrequency());
    // Kept in tens of Hz, the unit Fill shows it in.
    c.SetOffset(m_pOffset->GetFrequency() / 10);
    QString label = m_pLabel->GetInputText();
    label.replace(kPrompt, QLatin1Char(' '));
    c.SetTag(label);
    // The copy is encoded and then shown again, so the controls show what was stored. This runs
    // under m_bLoading, so it marks nothing dirty.
    c.Encode();
    Fill(-1);
    // Only now does the list's entry change. It is marked modified, and the parent is told below
    // so it can refresh the row.
    entry->CopyFrom(c);
    entry->SetModified(true);
    // Stays true once any store has succeeded; nothing here resets it.
    m_bStored = true;
    SetDirty(false);
    Post(RegisteredMessage::nMsgUpdate);
    return true;
}

// Steps forward with wrap-around and returns the first entry that has a frequency; the starting
// entry is tried last. For example, with 100 entries and nIndex 99, it tries 0, 1, ... 99. It
// returns -1 when no entry qualifies, and also when the list is empty, since the loop then never
// runs.
int CMemoryChannelEditorDialog::FindNext(const CRadioMemoryList& list, int nIndex)
{
    const int count = list.GetCount();
    for (int step = 1; step <= count; ++step) {
        const int i = ((nIndex + step) % count + count) % count;
        if (list.GetChannel(i)->HasFrequency())
            return i;
    }
    return -1;
}

int CMemoryChannelEditorDialog::FindPrevious(const CRadioMemoryList& list, int nIndex)
{
    const int count = list.GetCount();
    for (int step = 1; step <= count; ++step) {
        // The extra + count keeps the index non-negative. For example, with nIndex 0, step 1 and
        // count 100: (-1 % 100 + 100) % 100 = 99.
        const int i = ((nIndex - step) % count + count) % count;
        if (list.GetChannel(i)->HasFrequency())
            return i;
    }
    return -1;
}

void CMemoryChannelEditorDialog::OnNext()
{
    // A failed store leaves the dialog on the current entry. When no other entry has a frequency,
    // nothing moves.
    if (m_bDirty && !Store())
        return;
    const int next = m_pList ? FindNext(*m_pList, m_nIndex) : -1;
    if (next >= 0)
        Load(next, true);
}

void CMemoryChannelEditorDialog::OnPrevious()
{
    if (m_bDirty && !Store())
        return;
    const int previous = m_pList ? FindPrevious(*m_pList, m_nIndex) : -1;
    if (previous >= 0)
        Load(previous, true);
}

void CMemoryChannelEditorDialog::OnOK()
{
    if (m_bDirty && !Store())
        return;
    // Accepted only once any pending change is stored.
    QDialog::done(Accepted);
}

void CMemoryChannelEditorDialog::OnCancel()
{
    // Asks only when there are pending changes. No discards them; Yes followed by a failed store
    // keeps the dialog open. Entries stored earlier stay in the list either way.
    if (m_bDirty &&
        platform::messageBox(this, QStringLiteral("You have outstanding changes - save them?"), QStringLiteral("Cancel"),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES &&
        !Store())
        return;
    QDialog::done(Rejected);
}
