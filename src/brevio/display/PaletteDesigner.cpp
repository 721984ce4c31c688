/*
 * Runs a dialog in which the operator shapes the waterfall colour table as a gradient of pegs,
 * watches it on a flame preview and stores it. Every edit made in the gradient control or with a
 * colour button ends in AfterChange. AfterChange redraws the preview and, when Apply Now is on,
 * writes the 256 colours into the current settings. Positions shown to the operator run opposite
 * to the gradient's own, so shown p is gradient position 255 - p. The table as it stood at
 * construction is kept so Cancel can put it back. OK saves the settings and writes the pegs to the
 * registry, and CPaletteFile does all converting of peg lists to and from text.
 */
#include "brevio/display/PaletteDesigner.h"

#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/ColorButton.h"
#include "brevio/display/GradientCtrl.h"
#include "brevio/display/PalettePreview.h"
#include "platform/Prompter.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The gradient's range, set in OnInitDialog; shown positions run from 0 to this, and 255 - p flips
// between the two scales.
constexpr int kRange = 255;
// Handed to the preview's SetFlameHeight.
constexpr int kPreviewHeightPercent = 200;
} // namespace

CPaletteDesigner::CPaletteDesigner(QWidget* pParent) : QDialog(pParent)
{
    SetDlgCtrlID(this, IDD);
    // Apply Now is on when the registry holds no value for it.
    m_bApplyNow = CRegistry().GetBool(ApplyNowValue(), true);
    // Snapshot of the current 256 colours, taken before any Apply, so OnCancel can restore them
    // whatever was applied in between.
    for (int i = 0; i < 256; ++i)
        m_savedTable[size_t(i)] = CurrentSettings().GetColour(i);
    BuildControls();
}

CPaletteDesigner::~CPaletteDesigner() = default;

// Maps exec's result onto the platform's IDOK or IDCANCEL.
int CPaletteDesigner::DoModal()
{
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Searches every descendant widget, not only direct children, and returns the first one with the
// id; nullptr when none has it.
QWidget* CPaletteDesigner::GetDlgItem(unsigned nId) const
{
    for (QWidget* child : findChildren<QWidget*>())
        if (GetDlgCtrlID(child) == nId)
            return child;
    return nullptr;
}

void CPaletteDesigner::BuildControls()
{
    setWindowTitle(QStringLiteral("Palette Editor"));
    const QImage icon = artwork::icon(190);
    if (!icon.isNull())
        setWindowIcon(QPixmap::fromImage(icon));

    // Each bitmap button gets its control id, its text and a 26-pixel minimum height, with the
    // dialog as its parent and owner.
    auto bitmapButton = [this](unsigned nId, const QString& text) {
        auto* button = new COXBitmapButton(this);
        SetDlgCtrlID(button, nId);
        button->SetButtonText(text);
        button->setMinimumHeight(26);
        return button;
    };

    m_pGradient = new CGradientCtrl(this);
    SetDlgCtrlID(m_pGradient, IDC_GRADIENT);
    m_pGradient->setToolTip(QStringLiteral("Gradient"));
    m_pGradient->setFixedWidth(110);
    m_pGradient->setMinimumHeight(330);

    m_pPreview = new CPalettePreview(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setFixedWidth(140);
    m_pPreview->setMinimumHeight(330);

    // New peg.
    auto* newPeg = new QGroupBox(QStringLiteral("New Peg"), this);
    m_pNewPosition = new QSpinBox(newPeg);
    SetDlgCtrlID(m_pNewPosition, IDC_NEW_POSITION);
    // Values are in the shown scale; OnAdd flips them with 255 - value.
    m_pNewPosition->setRange(0, 255);
    m_pNewColour = new CColorButton(newPeg);
    SetDlgCtrlID(m_pNewColour, IDC_NEW_COLOUR);
    m_pNewColour->setText(QStringLiteral("Colour..."));
    m_pNewColour->setMinimumSize(70, 24);
    m_pAdd = bitmapButton(IDC_ADD, QStringLiteral("Add"));
    auto* newLayout = new QGridLayout(newPeg);
    newLayout->addWidget(new QLabel(QStringLiteral("Position:"), newPeg), 0, 0);
    newLayout->addWidget(m_pNewPosition, 0, 1);
    newLayout->addWidget(new QLabel(QStringLiteral("Colour:"), newPeg), 1, 0);
    newLayout->addWidget(m_pNewColour, 1, 1);
    newLayout->addWidget(m_pAdd, 2, 1);

    // Selection.
    m_pSelection = new QGroupBox(QStringLiteral("Selection"), this);
    SetDlgCtrlID(m_pSelection, IDC_SELECTION);
    m_pSelectionLabel = new QLabel(QStringLiteral("Position:"), m_pSelection);
    SetDlgCtrlID(m_pSelectionLabel, IDC_SELECTION_LABEL);
    m_pSelPosition = new QLineEdit(m_pSelection);
    SetDlgCtrlID(m_pSelPosition, IDC_SELECTION_POSITION);
    // Filled only from the gradient's notifications, never typed into.
    m_pSelPosition->setReadOnly(true);
    m_pSelColour = new CColorButton(m_pSelection);
    SetDlgCtrlID(m_pSelColour, IDC_SELECTION_COLOUR);
    m_pSelColour->setText(QStringLiteral("Colour..."));
    m_pSelColour->setMinimumSize(70, 24);
    m_pDelete = bitmapButton(IDC_DELETE, QStringLiteral("Delete"));
    auto* selLayout = new QGridLayout(m_pSelection);
    selLayout->addWidget(m_pSelectionLabel, 0, 0);
    selLayout->addWidget(m_pSelPosition, 0, 1);
    selLayout->addWidget(new QLabel(QStringLiteral("Colour:"), m_pSelection), 1, 0);
    selLayout->addWidget(m_pSelColour, 1, 1);
    selLayout->addWidget(m_pDelete, 2, 1);

    COXBitmapButton* load = bitmapButton(IDC_LOAD, QStringLiteral("&Load"));
    COXBitmapButton* save = bitmapButton(IDC_SAVE, QStringLiteral("&Save"));
    COXBitmapButton* pal = bitmapButton(IDC_CREATE_PAL, QStringLiteral("Create PAL File"));
    COXBitmapButton* restore = bitmapButton(IDC_RESTORE_DEFAULT, QStringLiteral("Restore &Default"));
    auto* files = new QGridLayout;
    files->addWidget(load, 0, 0);
    files->addWidget(save, 0, 1);
    files->addWidget(pal, 1, 0);
    files->addWidget(restore, 1, 1);

    m_pApplyNow = new QCheckBox(
        QStringLiteral("Apply changes &immediately (to see changes make sure you have a visible Waterfall display)"),
        this);
    SetDlgCtrlID(m_pApplyNow, IDC_APPLY_NOW);
    m_pApply = new QPushButton(QStringLiteral("&Apply"), this);
    SetDlgCtrlID(m_pApply, IDC_APPLY);
    COXBitmapButton* ok = bitmapButton(IDC_OK, QStringLiteral("&OK"));
    COXBitmapButton* cancel = bitmapButton(IDC_CANCEL, QStringLiteral("&Cancel"));
    ok->setDefault(true);

    // Pictures, each with its transparent colour.
    const struct {
        COXBitmapButton* button;
        int resource;
        COLORREF mask;
    } pictures[] = {{restore, 260, RGB(255, 0, 0)}, {pal, 154, RGB(255, 0, 0)},   {m_pAdd, 190, RGB(0, 0, 255)},
                    {m_pDelete, 314, RGB(0, 0, 255)}, {ok, 313, RGB(0, 0, 255)}, {cancel, 314, RGB(0, 0, 255)},
                    {save, 218, RGB(255, 0, 0)},    {load, 388, RGB(255, 0, 0)}};
    for (const auto& picture : pictures)
        picture.button->LoadBitmapResource(picture.resource, false, picture.mask);
    m_pDelete->SetLookFlag(true);

    auto* right = new QVBoxLayout;
    right->addWidget(newPeg);
    right->addWidget(m_pSelection);
    right->addLayout(files);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pGradient);
    top->addWidget(m_pPreview);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pApply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(m_pApplyNow);
    main->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Selection, drag, removal and creation all arrive through this one signal and are sorted out
    // in OnGradientNotify.
    connect(m_pGradient, &CGradientCtrl::notify, this,
            [this](unsigned nMessage, intptr_t wParam, intptr_t lParam) { OnGradientNotify(nMessage, wParam, lParam); });
    // OnColourNotify reads the selection button whichever button sent the notification; the
    // new-peg colour is read only when a peg is added.
    for (CColorButton* button : {m_pNewColour, m_pSelColour})
        connect(button, &CColorButton::notify, this, [this](unsigned nMessage, COLORREF, int) { OnColourNotify(nMessage); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(pal, &QPushButton::clicked, this, [this] { OnCreatePalFile(); });
    connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefault(); });
    connect(m_pApplyNow, &QCheckBox::clicked, this, [this] { OnApplyNowChanged(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CPaletteDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_bInitialised keeps later shows from reloading the pegs and restarting the timer.
    if (!m_bInitialised)
        OnInitDialog();
}

void CPaletteDesigner::OnInitDialog()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    // The range is set before the pegs are loaded, and the new-peg default is its middle: 255 / 2
    // gives 127.
    m_pGradient->GetGradient().SetRange(kRange);
    LoadArrays(ReadRegistryArrays());
    SetNewPegPosition(m_pGradient->GetGradient().GetRange() / 2);
    m_pPreview->InitFire();
    m_pPreview->SetFlameHeight(kPreviewHeightPercent);
    UpdatePreview();
    EnableSelectionControls(false, false);
    // setChecked emits no clicked signal, so OnApplyNowChanged is called directly to enable Apply
    // and store the flag.
    m_pApplyNow->setChecked(m_bApplyNow);
    OnApplyNowChanged();
    // With Apply Now on, the table is rewritten from the loaded pegs at once.
    ApplyIfNow();
    // The blink timer drives OnTimer through timerEvent until OnOK or OnCancel stops it.
    m_blinkTimer.start(kBlinkPeriod, this);
}

int CPaletteDesigner::GetNewPegPosition() const
{
    return m_pNewPosition->value();
}

void CPaletteDesigner::SetNewPegPosition(int nPosition)
{
    m_pNewPosition->setValue(nPosition);
}

QString CPaletteDesigner::GetSelectionPositionText() const
{
    return m_pSelPosition->text();
}

COLORREF CPaletteDesigner::ChosenColour(const CColorButton* pButton)
{
    // The colour shown on the button, which is what the operator last picked there.
    return pButton->GetShownColor();
}

CPaletteFile::Entries CPaletteDesigner::ReadRegistryArrays()
{
    // A setting that is no gradient of ours is set aside for the default,
    // as other damaged settings are: taken as it is it could turn the
    // waterfall one colour.
    CPaletteFile::Entries entries;
    // An empty setting splits into one empty item, which is refused, so a first run also gets the
    // defaults.
    if (!CPaletteFile::ParseStored(CRegistry().GetString(PegColoursValue()), CRegistry().GetString(PegPositionsValue()),
                                   entries))
        return CPaletteFile::DefaultEntries();
    return entries;
}

void CPaletteDesigner::WriteRegistryArrays() const
{
    // FromGradient puts the start and end colours last, under kStart and kEnd, so
    // ReadRegistryArrays gets the same gradient back.
    const CPaletteFile::Entries entries = CPaletteFile::FromGradient(m_pGradient->GetGradient());
    QList<uint32_t> positions;
    for (int p : entries.positions)
        positions.append(uint32_t(p));
    CRegistry().WriteIntArray(PegColoursValue(), entries.colours);
    CRegistry().WriteIntArray(PegPositionsValue(), positions);
}

void CPaletteDesigner::LoadArrays(const CPaletteFile::Entries& entries)
{
    // Each peg goes as the operator's Delete would take it.
    while (m_pGradient->GetGradient().GetPegCount() > 0) {
        m_pGradient->SetSelIndex(0, false);
        m_pGradient->RemoveSelected(false);
    }
    // ToGradient clears the pegs again and sets start and end defaults before the entries, so
    // entries lacking kStart or kEnd still give a full gradient.
    CPaletteFile::ToGradient(entries, m_pGradient->GetGradient());
    // No peg stays selected, so the selection controls are disabled to match.
    m_pGradient->SetSelIndex(CGradient::kNone, true);
    EnableSelectionControls(false, false);
}

void CPaletteDesigner::UpdatePreview()
{
    std::vector<COLORREF> entries = m_pGradient->GetGradient().MakeEntries(256);
    // The flame's cold parts stay black whatever the top of the strip is.
    entries[0] = RGB(0, 0, 0);
    m_pPreview->SetColours(entries);
}

void CPaletteDesigner::Apply()
{
    // The settings' table is the strip upside down: value 0 takes the bottom colour.
    const std::vector<COLORREF> entries = m_pGradient->GetGradient().MakeEntries(256);
    // For i = 0 the setting takes entries[255], and for i = 255 it takes entries[0].
    for (int i = 0; i < 256; ++i)
        CurrentSettings().SetColour(i, entries[size_t(255 - i)]);
}

void CPaletteDesigner::ApplyIfNow()
{
    if (m_bApplyNow)
        Apply();
}

void CPaletteDesigner::AfterChange()
{
    UpdatePreview();
    ApplyIfNow();
}

void CPaletteDesigner::OnApplyNowChanged()
{
    m_bApplyNow = m_pApplyNow->isChecked();
    // Apply is needed only while changes are not applied at once; the choice is stored for the
    // next opening.
    m_pApply->setEnabled(!m_bApplyNow);
    CRegistry().WriteBool(ApplyNowValue(), m_bApplyNow ? 1 : 0);
}

void CPaletteDesigner::OnAdd()
{
    // interpretText commits a number still being typed in the spin box, so it counts even if the
    // operator never left the box.
    m_pNewPosition->interpretText();
    // Shown position 0 becomes gradient position 255; shown 200 becomes 55.
    m_pGradient->GetGradient().AddPeg(ChosenColour(m_pNewColour), 255 - GetNewPegPosition());
    // Repainted by hand because the peg went straight into the control's gradient.
    m_pGradient->update();
    AfterChange();
}

// bAny means something is selected; bPeg means it is an ordinary peg, which alone can show a
// position and be deleted.
void CPaletteDesigner::EnableSelectionControls(bool bAny, bool bPeg)
{
    m_pSelection->setEnabled(bAny);
    m_pSelectionLabel->setEnabled(bAny);
    m_pSelColour->setEnabled(bAny);
    m_pSelPosition->setEnabled(bAny && bPeg);
    m_pDelete->Enable(bAny && bPeg);
}

void CPaletteDesigner::OnSelectionChanged()
{
    const int selected = m_pGradient->GetSelIndex();
    // With nothing selected, a click in the strip inside 0..255 becomes the new peg's position,
    // flipped to the shown scale; a click outside that range leaves the spin box alone.
    if (selected == CGradient::kNone) {
        EnableSelectionControls(false, false);
        const int position = m_pGradient->GetClickPosition();
        if (position >= 0 && position <= 255)
            SetNewPegPosition(255 - position);
        return;
    }
    const CPeg peg = m_pGradient->GetSelPeg();
    m_pSelColour->SetColor(peg.colour);
    // A negative index other than kNone has no position to show, so -1 is written and only its
    // colour can be changed.
    m_pSelPosition->setText(QString::number(selected >= 0 ? 255 - peg.position : -1));
    EnableSelectionControls(true, selected >= 0);
}

void CPaletteDesigner::OnGradientNotify(unsigned nMessage, intptr_t wParam, intptr_t)
{
    switch (nMessage) {
    case CGradientCtrl::GradientSelChange:
        OnSelectionChanged();
        break;
    case CGradientCtrl::GradientPegMove:
        // While dragging, wParam is the gradient position, shown flipped (30 shows as 225), and
        // the colour table follows the drag live.
        m_pSelPosition->setText(QString::number(255 - int(wParam)));
        AfterChange();
        break;
    case CGradientCtrl::GradientPegMoved:
    case CGradientCtrl::GradientPegRemoved:
        AfterChange();
        break;
    case CGradientCtrl::GradientCreatePeg:
        // wParam is already a gradient position here, so it is not flipped as OnAdd's spin value
        // is; the peg takes the new-peg colour.
        m_pGradient->GetGradient().AddPeg(ChosenColour(m_pNewColour), int(wParam));
        m_pGradient->update();
        AfterChange();
        break;
    default:
        break;
    }
}

void CPaletteDesigner::OnColourNotify(unsigned nMessage)
{
    // Only a finished colour choice counts.
    if (nMessage != CColorButton::ColourSelEndOk)
        return;
    const int selected = m_pGradient->GetSelIndex();
    if (selected == CGradient::kNone)
        return;
    const COLORREF colour = ChosenColour(m_pSelColour);
    // An ordinary peg changes through the control; a negative index goes straight to the
    // gradient's SetPeg under that index.
    if (selected >= 0)
        m_pGradient->SetSelPegColour(colour, true);
    else
        m_pGradient->GetGradient().SetPeg(selected, colour, 0);
    m_pGradient->update();
    AfterChange();
}

void CPaletteDesigner::OnDelete()
{
    m_pGradient->RemoveSelected(true);
    AfterChange();
}

void CPaletteDesigner::OnTimer()
{
    // The phase flips on every tick, but nothing is blinked while a mouse button is held in the
    // gradient.
    m_nBlinkPhase = m_nBlinkPhase ? 0 : 1;
    if (m_pGradient->IsButtonDown())
        return;
    m_pGradient->SetBlinkPhase(m_nBlinkPhase);
    if (m_pGradient->GetSelIndex() != CGradient::kNone)
        m_pGradient->BlinkSelection();
}

void CPaletteDesigner::OnRestoreDefault()
{
    // The same defaults a missing or damaged registry setting gives; the registry itself is
    // written only on OK.
    LoadArrays(CPaletteFile::DefaultEntries());
    AfterChange();
}

void CPaletteDesigner::OnOK()
{
    // The pegs are written beside the settings so the next opening rebuilds this gradient.
    SaveAndBroadcastSettings();
    WriteRegistryArrays();
    m_blinkTimer.stop();
    QDialog::accept();
}

void CPaletteDesigner::OnCancel()
{
    // Puts back the table saved at construction, undoing whatever Apply or Apply Now wrote.
    for (int i = 0; i < 256; ++i)
        CurrentSettings().SetColour(i, m_savedTable[size_t(i)]);
    m_blinkTimer.stop();
    QDialog::reject();
}

void CPaletteDesigner::OnSave()
{
    QString path;
    if (!ChooseColourFileToSave(this, path, QStringLiteral("Save Palette Editor Definition")))
        return;
    CWaitCursor wait;
    QStringList lines = CPaletteFile::DefinitionLines(CPaletteFile::FromGradient(m_pGradient->GetGradient()));
    // The header for kFileKind is written into the same list before it goes to the file.
    CDefinitionFileHeader().Write(CPaletteFile::kFileKind, lines);
    // A failed write is reported by the file and leaves any old file whole.
    CTextFile(path, false).WriteLines(lines, false);
}

namespace {
// What a palette file holds, told as the other definition files are when a
// colour in it cannot be read whole.
const CDefinitionFileGuard& paletteGuard()
{
    // The palette reader takes no line it cannot read: one cut short is
    // named as the cuts of the other files are.
    static const CDefinitionFileGuard guard(
        CPaletteFile::kFileKind, QStringLiteral("colour"), {100, 101}, &CDefinitionFileHeader::ContentsText,
        {.recordEnd = QStringLiteral("@"), .fileNoun = QStringLiteral("palette"), .cutLine = [](const QString& strLine) {
             // An empty text means the line is whole; any other text says why it is cut.
             return CPaletteFile::IsWholeLine(strLine)
                        ? QString()
                        : QStringLiteral("holds \"%1\", which is no whole line of a colour").arg(strLine);
         }});
    return guard;
}
} // namespace

void CPaletteDesigner::OnLoad()
{
    QString path;
    if (!ChooseColourFileToOpen(this, path, QStringLiteral("Open Palette Editor Definition")))
        return;
    CPaletteFile::Entries entries;
    QString damage;
    {
        // The wait cursor and the file last only for this block, so both are gone before any
        // message box appears.
        CWaitCursor wait;
        CTextFile file(path, false);
        // A missing file returns with no message from here.
        if (!file.Exists())
            return;
        QStringList lines;
        file.ReadLines(lines);
        if (!file.IsOk())
            return;  // the file has said why
        // A colour that cannot be read whole is not taken half, nor left out.
        if (paletteGuard().Recognises(lines))
            damage = paletteGuard().Damage(lines);
        // Damage or a failed parse leaves entries empty, so nothing half-read is loaded.
        if (!damage.isEmpty() || !CPaletteFile::ParseDefinition(lines, entries))
            entries = CPaletteFile::Entries();
    }
    // Damage is reported in the guard's wording; an unrecognised file that fails to parse falls to
    // the message below.
    if (!damage.isEmpty()) {
        paletteGuard().TellDamaged(path, damage, this);
        return;
    }
    // Fewer than two entries means parsing failed: ParseDefinition hands out only lists that
    // IsGradient passes, which need at least two entries.
    if (entries.size() < 2) {
        platform::messageBox(this, QStringLiteral("This is not a valid PSK31 Brevio palette file."),
                             QStringLiteral("Error"), platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    LoadArrays(entries);
    AfterChange();
}

void CPaletteDesigner::OnCreatePalFile()
{
    QString path;
    if (!ChoosePaletteFileToSave(this, path, QStringLiteral("Save as Palette (PAL) File")))
        return;
    CWaitCursor wait;
    // The 256 colours are written in MakeEntries order, not flipped as Apply's table is.
    CTextFile(path, false).WriteLines(CPaletteFile::PalLines(m_pGradient->GetGradient()), false);
}

void CPaletteDesigner::timerEvent(QTimerEvent* event)
{
    // Any other timer goes to the base class.
    if (event->timerId() == m_blinkTimer.timerId())
        OnTimer();
    else
        QDialog::timerEvent(event);
}
