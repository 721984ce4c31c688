/*
 * Draws a transverter's frequency as seven-segment digits, in a small window with an Offsets
 * button, and provides the dialogs that choose, add, edit and remove stored offsets.
 * CTransverterFrequencyStatic builds twelve glyph images (digits 0–9, a dot, a gap) in the
 * settings' frequency colours, lays out the text that Transverter::DisplayText makes in an
 * off-screen buffer, and paints that buffer. CTransverterDisplay keeps the display mode and offset
 * in the registry and passes frequency, offset and mode to the static; the redraw message reloads
 * its colours. CTransverterOffsetsDialog shows the stored string list (first character the mode,
 * the rest the offset in MHz) and saves it after each add, edit or remove, taking in changes that
 * another copy of the program saved meanwhile. CAddOffsetDialog asks for one mode and offset,
 * unless SetOffsetPrompt has put a replacement prompt in its place.
 */
#include "corvane/frontpanel/TransverterDisplay.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/TransverterOffsets.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

namespace {
// Glyph sizes in pixels. The dot and the gap share kDigitHeight, so Redraw can centre every glyph
// vertically using the height of m_digits[0].
constexpr int kDigitWidth = 18;
constexpr int kDigitHeight = 32;
constexpr int kDotWidth = 6;
constexpr int kGapWidth = 3;
constexpr int kStroke = 3;

// Our own seven-segment digits, black on white like the stored pictures the
// window recolours.
QImage DrawDigit(int digit)
{
    // Bit i of each entry lights segment i in the seg order a to g. For example, 1 is 0x06, which
    // is bits 1 and 2, so segments b and c. digit must be 0–9 because the table is indexed without
    // a check.
    static const uint8_t segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    QImage image(kDigitWidth, kDigitHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // w and h are the area inside a one-pixel margin, and the rects below add 1 to stay inside it.
    // With the sizes above, w is 16, h is 30 and mid is 15, so segment a is (4,1,10,3) and segment
    // b is (14,4,3,12).
    const int w = kDigitWidth - 2;
    const int h = kDigitHeight - 2;
    const int mid = h / 2;
    const QRect seg[7] = {
        QRect(kStroke + 1, 1, w - 2 * kStroke, kStroke),                  // a
        QRect(w - kStroke + 1, kStroke + 1, kStroke, mid - kStroke),      // b
        QRect(w - kStroke + 1, mid + 2, kStroke, mid - kStroke),          // c
        QRect(kStroke + 1, h - kStroke + 1, w - 2 * kStroke, kStroke),    // d
        QRect(1, mid + 2, kStroke, mid - kStroke),                        // e
        QRect(1, kStroke + 1, kStroke, mid - kStroke),                    // f
        QRect(kStroke + 1, mid, w - 2 * kStroke, kStroke),                // g
    };
    for (int i = 0; i < 7; ++i)
        if (segments[digit] & (1 << i))
            p.fillRect(seg[i], Qt::black);
    return image;
}

QImage DrawDot()
{
    QImage image(kDotWidth, kDigitHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // A 4×4 square at the lower left. Its top is 32-1-3-1 = 27, so it fills rows 27 to 30, just
    // above the bottom margin.
    p.fillRect(QRect(1, kDigitHeight - 1 - kStroke - 1, kStroke + 1, kStroke + 1), Qt::black);
    return image;
}

QImage DrawGap()
{
    // Left all white, so after Recolour the gap is pure background. It is the spacing Redraw puts
    // between glyphs.
    QImage image(kGapWidth, kDigitHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// White becomes the background, every other pixel the foreground.
QImage Recolour(const QImage& source, COLORREF background, COLORREF foreground)
{
    // Converting to RGB32 lets each scan line be read as one QRgb per pixel. The 0xFFFFFF mask
    // ignores the alpha byte, so only pure white becomes background and any other pixel becomes
    // foreground.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = toQColor(background).rgb();
    const QRgb fg = toQColor(foreground).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? bg : fg;
    }
    return image;
}

// Gives the glyph's index in m_digits: 0–9 for digits, 10 for the dot, and -1 for anything else,
// which callers either skip or draw as the gap at 11.
int DigitIndex(QChar c)
{
    if (c.isDigit())
        return c.digitValue();
    if (c == QLatin1Char('.'))
        return 10;
    return -1;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, unsigned id, const QRect& rect)
{
    auto* b = new QPushButton(text, parent);
    SetDlgCtrlID(b, id);
    b->setGeometry(rect);
    // Turning off auto-default stops a focused button from taking Enter; only the button made
    // default explicitly answers it.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// --- the digits ---

CTransverterFrequencyStatic::CTransverterFrequencyStatic(QWidget* parent) : QWidget(parent)
{
    // paintEvent always covers the whole rect, so Qt need not erase it first. LoadBitmaps runs
    // here so all twelve images exist before any Redraw indexes m_digits.
    setAttribute(Qt::WA_OpaquePaintEvent);
    LoadBitmaps();
}

CTransverterFrequencyStatic::~CTransverterFrequencyStatic() = default;

void CTransverterFrequencyStatic::LoadBitmaps()
{
    const CSettings& s = GetSettings();
    // The order here is what DigitIndex and DigitImage assume: indices 0–9 the digits, 10 the dot,
    // 11 the gap. The images are rebuilt on every call, so changed colours take effect.
    m_digits.clear();
    for (int d = 0; d < 10; ++d)
        m_digits << Recolour(DrawDigit(d), s.m_colFreqBackground, s.m_colFreqForeground);
    m_digits << Recolour(DrawDot(), s.m_colFreqBackground, s.m_colFreqForeground);
    m_digits << Recolour(DrawGap(), s.m_colFreqBackground, s.m_colFreqForeground);
    Redraw();
}

const QImage& CTransverterFrequencyStatic::DigitImage(QChar c) const
{
    const int i = DigitIndex(c);
    // Any character DigitIndex does not know is shown as the gap.
    return m_digits[i < 0 ? 11 : i];
}

void CTransverterFrequencyStatic::SetValue(uint32_t nRadioHz, uint32_t nOffsetKHz, int nMode)
{
    const QString text = Transverter::DisplayText(nRadioHz, nOffsetKHz, nMode);
    // Unchanged text skips the redraw. A colour change therefore goes through LoadBitmaps, which
    // redraws by itself.
    if (text == m_strText)
        return;
    m_strText = text;
    Redraw();
}

void CTransverterFrequencyStatic::resizeEvent(QResizeEvent*)
{
    // The window's anchors size the control: the picture follows.
    m_buffer = QImage();
    Redraw();
}

void CTransverterFrequencyStatic::Redraw()
{
    ++m_nRedraws;
    // The buffer is made only once the widget has a non-empty size and its native window exists.
    // Until then Redraw returns early and paintEvent fills the background.
    if (m_buffer.isNull() && width() > 0 && height() > 0 && testAttribute(Qt::WA_WState_Created))
        m_buffer = QImage(size(), QImage::Format_RGB32);
    if (m_buffer.isNull())
        return;
    m_buffer.fill(toQColor(GetSettings().m_colFreqBackground));
    QList<const QImage*> run;
    // Characters that are neither digits nor a dot are dropped, and a gap goes between each pair
    // of kept glyphs. For example, "14.2" becomes 1, gap, 4, gap, dot, gap, 2, a width of
    // 18+3+18+3+6+3+18 = 69.
    for (QChar c : m_strText) {
        if (DigitIndex(c) < 0)
            continue;
        if (!run.isEmpty())
            run << &m_digits[11];
        run << &m_digits[DigitIndex(c)];
    }
    int total = 0;
    for (const QImage* image : run)
        total += image->width();
    // Centres the run horizontally: in a 230-pixel buffer the 69-pixel example starts at x = 80. A
    // run wider than the buffer gives a negative x, and both ends are clipped.
    int x = (m_buffer.width() - total) / 2;
    const int y = (m_buffer.height() - m_digits[0].height()) / 2;
    QPainter p(&m_buffer);
    for (const QImage* image : run) {
        p.drawImage(x, y, *image);
        x += image->width();
    }
    p.end();
    update();
}

void CTransverterFrequencyStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_buffer.isNull())
        p.fillRect(rect(), toQColor(GetSettings().m_colFreqBackground));
    else
        p.drawImage(0, 0, m_buffer);
}

// --- the window ---

CTransverterDisplay::CTransverterDisplay(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    // Mode and offset (in kHz) persist across runs under these keys, with 0 as the default. The
    // offset is stored as an int and cast back.
    m_nDisplay = GetRegistry().GetInt(QStringLiteral("CTransverterDisplay::m_nDisplay"), 0);
    m_nOffset = uint32_t(GetRegistry().GetInt(QStringLiteral("CTransverterDisplay::m_nOffset"), 0));
    resize(330, 80);
    m_pFrequency = new CTransverterFrequencyStatic(this);
    SetDlgCtrlID(m_pFrequency, IDC_FREQUENCY);
    m_pFrequency->setGeometry(8, 8, 230, 64);
    m_pOffsets = new COXRoundedButton(this);
    SetDlgCtrlID(m_pOffsets, IDC_OFFSETS);
    m_pOffsets->setGeometry(248, 24, 74, 30);
    m_pOffsets->SetButtonText(QStringLiteral("Offsets"));
    connect(m_pOffsets, &QAbstractButton::clicked, this, &CTransverterDisplay::OnOffsets);
    SetNoSizeGrip();
    SetAnchors({{int(IDC_FREQUENCY), 2, 2, 0, 0}, {int(IDC_OFFSETS), 0, 0, 2, 0}});
}

CTransverterDisplay::~CTransverterDisplay() = default;

void CTransverterDisplay::StyleButton(bool bWithTooltip)
{
    const CSettings& s = GetSettings();
    m_pOffsets->SetBackgroundColour(s.m_colDspBackground);
    m_pOffsets->SetSphereColour(s.m_colColButtonFace);
    m_pOffsets->SetTextColour(s.m_colColButtonText);
    m_pOffsets->SetSphereExternalRadius(6);
    m_pOffsets->SetSphereInternalRadius(3);
    if (bWithTooltip)
        PrepareButton(*m_pOffsets, QStringLiteral("Select offset frequency"));
}

void CTransverterDisplay::ApplyColours()
{
    const CSettings& s = GetSettings();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(s.m_colDspBackground));
    pal.setColor(QPalette::WindowText, toQColor(s.m_colDspForeground));
    pal.setColor(QPalette::ButtonText, toQColor(s.m_colDspForeground));
    setPalette(pal);
    setAutoFillBackground(true);
}

bool CTransverterDisplay::OnInitDialog()
{
    // The base initialisation runs first; the palette and digit images then take the current
    // settings, and the title and digits use the mode and offset read in the constructor.
    CBaseDialog::OnInitDialog();
    StyleButton(true);
    ApplyColours();
    m_pFrequency->LoadBitmaps();
    setWindowTitle(Transverter::Caption(m_nOffset));
    m_pFrequency->SetValue(m_nFrequency, m_nOffset, m_nDisplay);
    return true;
}

void CTransverterDisplay::SetFrequency(uint32_t nHz)
{
    // Cheap to call often, because the static ignores text that has not changed.
    m_nFrequency = nHz;
    m_pFrequency->SetValue(m_nFrequency, m_nOffset, m_nDisplay);
}

void CTransverterDisplay::ApplyChoice(int nMode, uint32_t nOffsetKHz)
{
    m_nDisplay = nMode;
    m_nOffset = nOffsetKHz;
    // Each new choice is written at once, so the next window opened starts with it.
    GetRegistry().WriteInt(QStringLiteral("CTransverterDisplay::m_nDisplay"), m_nDisplay);
    GetRegistry().WriteInt(QStringLiteral("CTransverterDisplay::m_nOffset"), int(m_nOffset));
    setWindowTitle(Transverter::Caption(m_nOffset));
    m_pFrequency->SetValue(m_nFrequency, m_nOffset, m_nDisplay);
}

void CTransverterDisplay::OnOffsets()
{
    // The wait cursor covers only the construction of the list dialog. It is restored before
    // DoModal, so the modal loop shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CTransverterOffsetsDialog dialog(this);
    QApplication::restoreOverrideCursor();
    // Cancelling leaves the mode and offset as they were.
    if (dialog.DoModal() == platform::IDOK)
        ApplyChoice(dialog.GetMode(), dialog.GetOffset());
}

bool CTransverterDisplay::event(QEvent* event)
{
    // On the redraw message the palette, digit images and button colours are reloaded from the
    // settings. The event is marked handled with result 0, so the base class never sees it.
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgRedrawNew)) {
        ApplyColours();
        m_pFrequency->LoadBitmaps();
        StyleButton(false);
        update();
        m->SetResult(0);
        return true;
    }
    return CBaseDialog::event(event);
}

// --- the list of offsets ---

namespace {
CTransverterOffsetsDialog::OffsetPrompt& offsetPrompt()
{
    // One prompt is shared by every offset dialog, built on first use. While it tests false,
    // AskOffset shows CAddOffsetDialog instead.
    static CTransverterOffsetsDialog::OffsetPrompt prompt;
    return prompt;
}
const QString kListName = QStringLiteral("Transverter Offsets");
} // namespace

void CTransverterOffsetsDialog::SetOffsetPrompt(OffsetPrompt prompt)
{
    // Applies to every later AskOffset. Setting an empty prompt brings the dialog back.
    offsetPrompt() = std::move(prompt);
}

CTransverterOffsetsDialog::CTransverterOffsetsDialog(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Transverter Offsets"));
    resize(360, 260);
    m_pInstruction = new CColourStatic(QStringLiteral("Choose the offset to display, then press 'OK'."), this);
    SetDlgCtrlID(m_pInstruction, IDC_INSTRUCTION);
    m_pInstruction->setGeometry(8, 8, 344, 20);
    m_pList = new COwnListCtrl(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(8, 34, 256, 218);
    m_pOk = MakeButton(this, QStringLiteral("OK"), platform::IDOK, QRect(274, 34, 78, 24));
    m_pCancel = MakeButton(this, QStringLiteral("Cancel"), platform::IDCANCEL, QRect(274, 64, 78, 24));
    m_pAdd = MakeButton(this, QStringLiteral("&Add..."), IDC_ADD, QRect(274, 120, 78, 24));
    m_pEdit = MakeButton(this, QStringLiteral("&Edit..."), IDC_EDIT, QRect(274, 150, 78, 24));
    m_pRemove = MakeButton(this, QStringLiteral("&Remove"), IDC_REMOVE, QRect(274, 180, 78, 24));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CTransverterOffsetsDialog::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CBaseDialog::OnCancel);
    connect(m_pAdd, &QPushButton::clicked, this, &CTransverterOffsetsDialog::OnAdd);
    connect(m_pEdit, &QPushButton::clicked, this, &CTransverterOffsetsDialog::OnEdit);
    connect(m_pRemove, &QPushButton::clicked, this, &CTransverterOffsetsDialog::OnRemove);
    // Keeps OK, Edit and Remove enabled only while exactly one row is selected.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CTransverterOffsetsDialog::UpdateButtons);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_pList->HasSelection())
            OnOK();
    });
    connect(m_pList, &COwnListCtrl::columnClicked, m_pList, &COwnListCtrl::OnColumnClick);
    SetAnchors({{int(IDC_INSTRUCTION), 2, 0, 0, 0},
                {int(IDC_LIST), 2, 2, 0, 0},
                {platform::IDOK, 0, 0, 2, 0},
                {platform::IDCANCEL, 0, 0, 2, 0},
                {int(IDC_ADD), 0, 0, 2, 0},
                {int(IDC_EDIT), 0, 0, 2, 0},
                {int(IDC_REMOVE), 0, 0, 2, 0}});
}

CTransverterOffsetsDialog::~CTransverterOffsetsDialog() = default;

bool CTransverterOffsetsDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // These stay disabled until UpdateButtons sees a single selected row.
    m_pOk->setEnabled(false);
    m_pEdit->setEnabled(false);
    m_pRemove->setEnabled(false);
    QFont courier(QStringLiteral("Courier"), 10);
    courier.setStyleHint(QFont::TypeWriter);
    m_pList->setFont(courier);
    m_pList->SetColumns({{QStringLiteral("Display"), LVCFMT_LEFT}, {QStringLiteral("Offset MHz"), LVCFMT_LEFT}});
    m_pList->SetFullRowSelect();
    LoadList();
    return true;
}

void CTransverterOffsetsDialog::LoadList()
{
    // m_strings keeps the list as it was read. SaveList compares against it to notice changes
    // another copy of the program made. Empty entries are skipped when building rows.
    GetRegistry().GetStringArray(kListName, m_strings);
    Transverter::SortEntries(m_strings);
    m_pList->DeleteAllItems();
    for (const QString& entry : m_strings) {
        if (entry.isEmpty())
            continue;
        const int n = m_pList->InsertItem(m_pList->GetItemCount(), Transverter::ModeNameForChar(entry.at(0)));
        m_pList->SetItemText(n, 1, entry.mid(1));
        // Item data holds the mode number, which SaveList, OnEdit and OnOK read back.
        m_pList->SetItemData(n, uintptr_t(Transverter::ModeFromChar(entry.at(0))));
    }
    m_pList->Resort();
    m_pList->AutoSizeColumns();
}

void CTransverterOffsetsDialog::SaveList()
{
    QStringList entries;
    // Rebuilds each entry in its stored form, the mode character followed by the offset text.
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        entries << Transverter::ModeChar(int(m_pList->GetItemData(i))) + m_pList->GetItemText(i, 1);
    // Another copy of the program may have saved its list since this one
    // was read: what it added or removed there is taken in, not written over.
    platform::SettingsStore::sync();
    // Both lists are cleared of empty strings and sorted, so order and blanks alone never count as
    // another copy's change.
    QStringList theirs;
    GetRegistry().GetStringArray(kListName, theirs);
    theirs.removeAll(QString());
    QStringList base = m_strings;
    base.removeAll(QString());
    Transverter::SortEntries(theirs);
    Transverter::SortEntries(base);
    bool bTakenIn = false;
    if (theirs != base) {
        const QStringList merged = CDefinitionFileGuard::Merged(base, theirs, entries);
        // bTakenIn is true only when the merge altered this copy's rows. Only then is the list
        // reloaded and the operator told; otherwise the rows already match what was written.
        bTakenIn = merged != entries;
        entries = merged;
    }
    // What was written becomes the new base for the next save's comparison.
    m_strings = entries;
    GetRegistry().WriteStringArray(kListName, entries);
    if (!bTakenIn)
        return;
    // LoadList re-sorts the rows, so the selection is remembered by its entry text and restored on
    // every row that matches it.
    const int n = m_pList->GetFirstSelectedItem();
    const QString selected =
        n < 0 ? QString() : Transverter::ModeChar(int(m_pList->GetItemData(n))) + m_pList->GetItemText(n, 1);
    LoadList();
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        if (Transverter::ModeChar(int(m_pList->GetItemData(i))) + m_pList->GetItemText(i, 1) == selected)
            m_pList->SelectItem(i, true);
    CDefinitionFileGuard::Tell(
        QStringLiteral("The transverter offsets were changed by another copy of the program since they were read "
                       "here: the offsets it added or removed there were taken in with the changes made here."),
        false);
}

void CTransverterOffsetsDialog::UpdateButtons()
{
    const bool bOne = m_pList->HasSingleSelection();
    m_pOk->setEnabled(bOne);
    m_pEdit->setEnabled(bOne);
    m_pRemove->setEnabled(bOne);
}

bool CTransverterOffsetsDialog::AskOffset(int& nMode, QString& strOffset, bool bEdit)
{
    // A set prompt replaces the dialog entirely, and bEdit then has no effect.
    if (offsetPrompt())
        return offsetPrompt()(this, nMode, strOffset);
    CAddOffsetDialog dialog(this, nMode, strOffset);
    if (bEdit)
        dialog.setWindowTitle(QStringLiteral("Edit Offset"));
    if (dialog.DoModal() != platform::IDOK)
        return false;
    nMode = dialog.GetMode();
    // The dialog's offset is in kHz and is turned into the list's MHz text here.
    strOffset = Transverter::OffsetMHzText(dialog.GetOffset());
    return true;
}

void CTransverterOffsetsDialog::OnAdd()
{
    // A new entry defaults to mode 0. The empty offset makes CAddOffsetDialog start with an empty
    // field.
    int nMode = 0;
    QString strOffset;
    if (!AskOffset(nMode, strOffset, false))
        return;
    const int n = m_pList->InsertItem(m_pList->GetItemCount(), Transverter::ModeName(nMode));
    m_pList->SetItemText(n, 1, strOffset);
    m_pList->SetItemData(n, uintptr_t(nMode));
    // Leaves the new row as the only selection, which enables OK, Edit and Remove through the
    // selection signal.
    m_pList->DeselectAll();
    m_pList->SelectItem(n, true);
    // A first row, or a longer name, needs more than the headings did.
    m_pList->AutoSizeColumns();
    // Every change is saved at once, so cancelling the list dialog does not undo it.
    SaveList();
}

void CTransverterOffsetsDialog::OnEdit()
{
    const int n = m_pList->GetFirstSelectedItem();
    if (n < 0)
        return;
    // The row's current mode and offset are shown in the prompt as its starting values.
    int nMode = int(m_pList->GetItemData(n));
    QString strOffset = m_pList->GetItemText(n, 1);
    if (!AskOffset(nMode, strOffset, true))
        return;
    m_pList->SetItemText(n, 0, Transverter::ModeName(nMode));
    m_pList->SetItemText(n, 1, strOffset);
    m_pList->SetItemData(n, uintptr_t(nMode));
    m_pList->AutoSizeColumns();
    SaveList();
}

void CTransverterOffsetsDialog::OnRemove()
{
    const int n = m_pList->GetFirstSelectedItem();
    if (n < 0)
        return;
    if (platform::messageBox(this, QStringLiteral("Really remove this entry ?"), QStringLiteral("Remove"),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    m_pList->DeleteItem(n);
    SaveList();
    // Deleting the row can drop the selection, so the buttons are brought back in step.
    UpdateButtons();
}

void CTransverterOffsetsDialog::OnOK()
{
    const int n = m_pList->GetFirstSelectedItem();
    if (n < 0)
        return;
    // The chosen mode and its offset in kHz are kept for GetMode and GetOffset before the dialog
    // closes with OK.
    m_nMode = int(m_pList->GetItemData(n));
    m_nOffset = Transverter::OffsetKHzFromText(m_pList->GetItemText(n, 1));
    CBaseDialog::OnOK();
}

// --- one offset ---

CAddOffsetDialog::CAddOffsetDialog(QWidget* pParent, int nMode, const QString& strOffset)
    : CBaseDialog(IDD, pParent), m_nMode(nMode), m_nOffset(Transverter::OffsetKHzFromText(strOffset)),
      m_bOffsetGiven(!strOffset.trimmed().isEmpty())
{
    setWindowTitle(QStringLiteral("Add Offset"));
    resize(300, 110);
    m_pMode = new COwnComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    m_pMode->setGeometry(8, 8, 196, 24);
    m_pOffset = new CFrequencyEdit(this);
    SetDlgCtrlID(m_pOffset, IDC_OFFSET);
    m_pOffset->setGeometry(8, 44, 196, 24);
    auto* ok = MakeButton(this, QStringLiteral("OK"), platform::IDOK, QRect(214, 8, 78, 24));
    auto* cancel = MakeButton(this, QStringLiteral("Cancel"), platform::IDCANCEL, QRect(214, 38, 78, 24));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAddOffsetDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CBaseDialog::OnCancel);
    SetNoSizeGrip();
    SetFixedFrame();
}

CAddOffsetDialog::~CAddOffsetDialog() = default;

bool CAddOffsetDialog::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The mask holds eight digits, five before the dot and three after, filled from m_nOffset in
    // kHz. For example, 116000 becomes "00116000", shown as 00116.000 MHz, and the modulo keeps
    // larger values to eight digits. m_bOffsetGiven is false when the text passed in was blank.
    m_pOffset->SetMask(QStringLiteral("#####\\.### MHz"));
    m_pOffset->SetPromptChar(QLatin1Char('_'));
    m_pOffset->SetAutoAdvance(false);
    m_pOffset->UseDisplayFont();
    m_pOffset->SetMultiplier(1);
    // A new entry starts empty: the operator types its offset.
    m_pOffset->SetInputText(m_bOffsetGiven ? QString::asprintf("%08u", m_nOffset % 100000000u) : QString(), 0, true);
    // As the field leaves it once passed through.
    m_pOffset->Validate();
    // Only modes 0–2 are offered, and a stored mode outside that range selects 0.
    for (int mode = 0; mode < 3; ++mode)
        m_pMode->AddItem(Transverter::ModeName(mode), uint32_t(mode));
    m_pMode->SetCurSel(m_nMode >= 0 && m_nMode < 3 ? m_nMode : 0);
    return true;
}

void CAddOffsetDialog::OnOK()
{
    // Without an offset the entry would convert nothing ("+0.000"): the
    // dialog stays open for one.
    m_pOffset->Validate();
    // A zero frequency, including an empty field, keeps the dialog open. BeginNewEntry lets the
    // operator start typing afresh.
    if (m_pOffset->GetFrequency() == 0) {
        platform::messageBox(this, QStringLiteral("Please enter the transverter's offset."), windowTitle(),
                             platform::MB_OK | platform::MB_ICONERROR);
        m_pOffset->setFocus();
        m_pOffset->BeginNewEntry();
        return;
    }
    // GetCurSel returns a negative value when nothing is selected, and std::max turns that into
    // mode 0.
    m_nMode = std::max(0, m_pMode->GetCurSel());
    m_nOffset = m_pOffset->GetFrequency();
    CBaseDialog::OnOK();
}
