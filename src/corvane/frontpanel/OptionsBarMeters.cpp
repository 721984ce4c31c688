/*
 * Builds the "Tx Meters" options page with three preview meters, a colour group and two peak-hold
 * times. The colour group offers a background, either one bar colour (monochrome) or nine segment
 * colours (multi-colour), and a gradient merge. Colours are held in members and pushed into the
 * previews by RepaintMeters. The mode radios reach m_nMeterMode through DoDataExchange, and
 * OnMeterMode enables the buttons that fit the mode. The mono flag and the segment colours go into
 * the global settings as soon as they change, while the background, bar colour and times wait for
 * WriteToSettings. ReadFromSettings loads everything and ends in OnMeterMode to set the buttons'
 * enabled state.
 */
#include "corvane/frontpanel/OptionsBarMeters.h"

#include "corvane/core/Settings.h"
#include "corvane/frontpanel/MergeColoursDialog.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/OptionsPageTools.h"
#include "platform/Prompter.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ColourGradient.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace OptionsPageTools;

COptionsBarMeters::COptionsBarMeters(QWidget* parent) : COptionsPage(IDD, parent)
{
    setWindowTitle(QStringLiteral("Tx Meters"));

    auto* meters = Group(this, QStringLiteral("Preview"));
    auto* meterGrid = new QGridLayout(meters);
    // Each meter's label goes in column 0 and the meter in column 1 of its row.
    auto makeMeter = [&](unsigned nId, unsigned nLabelId, const char* label, int row) {
        auto* meter = new CMeterStatic(meters);
        SetDlgCtrlID(meter, nId);
        meter->setFixedSize(180, 14);
        meterGrid->addWidget(Label(meters, QString::fromLatin1(label), nLabelId), row, 0);
        meterGrid->addWidget(meter, row, 1);
        return meter;
    };
    m_pAlc = makeMeter(IDC_ALC, IDC_ALC_LABEL, "ALC", 0);
    m_pMod = makeMeter(IDC_MOD, IDC_MOD_LABEL, "MOD", 1);
    m_pSwr = makeMeter(IDC_SWR, IDC_SWR_LABEL, "SWR", 2);

    auto* colours = Group(this, QStringLiteral("Colours"));
    auto* background = Button(colours, QStringLiteral("&Background..."), IDC_BACKGROUND);
    m_pMono = Radio(colours, QStringLiteral("M&onochrome"), IDC_MONO);
    m_pBar = Button(colours, QStringLiteral("B&ar..."), IDC_BAR);
    m_pMulti = Radio(colours, QStringLiteral("M&ulti-colour"), IDC_MULTI);
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->addWidget(background, 0, 0, 1, 3);
    colourGrid->addWidget(m_pMono, 1, 0, 1, 3);
    colourGrid->addWidget(m_pBar, 1, 3, 1, 2);
    colourGrid->addWidget(m_pMulti, 2, 0, 1, 5);
    // The nine buttons sit in rows of five, i = 0–4 in row 3 and 5–8 in row 4, with ids 1359 to
    // 1367. Each click passes its index to OnMeterColour.
    for (int i = 0; i < 9; ++i) {
        m_pColourButtons[i] = Button(colours, QString::number(i + 1), IDC_COLOUR_FIRST + unsigned(i));
        colourGrid->addWidget(m_pColourButtons[i], 3 + i / 5, i % 5);
        connect(m_pColourButtons[i], &QPushButton::clicked, this, [this, i] { OnMeterColour(i); });
    }
    auto* merge = Button(colours, QStringLiteral("&Merge Colours..."), IDC_MERGE);
    colourGrid->addWidget(merge, 5, 2, 1, 3);

    auto* peak = Group(this, QStringLiteral("Peak hold"));
    // The validator only keeps the text to 0–99999. The real limits are the spin ranges set in
    // OnInitDialog and enforced by CheckPeakHold. The edit is handed back through the reference,
    // and the spin is the return value.
    auto makeSpin = [&](unsigned nEditId, unsigned nSpinId, QLineEdit*& edit) {
        edit = new QLineEdit(peak);
        SetDlgCtrlID(edit, nEditId);
        edit->setValidator(new QIntValidator(0, 99999, edit));
        edit->setMaximumWidth(70);
        auto* spin = new COwnSpinButtonCtrl(peak);
        SetDlgCtrlID(spin, nSpinId);
        spin->SetBuddy(edit);
        return spin;
    };
    m_pHangSpin = makeSpin(IDC_HANG_EDIT, IDC_HANG_SPIN, m_pHangEdit);
    m_pDecaySpin = makeSpin(IDC_DECAY_EDIT, IDC_DECAY_SPIN, m_pDecayEdit);
    auto* peakGrid = new QGridLayout(peak);
    auto* hangLabel = Label(peak, QStringLiteral("&Hang time (ms):"));
    hangLabel->setBuddy(m_pHangEdit);
    auto* decayLabel = Label(peak, QStringLiteral("&Decay rate (ms):"));
    decayLabel->setBuddy(m_pDecayEdit);
    peakGrid->addWidget(hangLabel, 0, 0);
    peakGrid->addWidget(m_pHangEdit, 0, 1);
    peakGrid->addWidget(m_pHangSpin, 0, 2);
    peakGrid->addWidget(decayLabel, 1, 0);
    peakGrid->addWidget(m_pDecayEdit, 1, 1);
    peakGrid->addWidget(m_pDecaySpin, 1, 2);
    peakGrid->setColumnStretch(3, 1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(meters, 0, 0);
    grid->addWidget(peak, 1, 0);
    grid->addWidget(colours, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);

    connect(background, &QPushButton::clicked, this, &COptionsBarMeters::OnBackground);
    connect(m_pBar, &QPushButton::clicked, this, &COptionsBarMeters::OnBar);
    connect(m_pMono, &QRadioButton::clicked, this, &COptionsBarMeters::OnMeterMode);
    connect(m_pMulti, &QRadioButton::clicked, this, &COptionsBarMeters::OnMeterMode);
    connect(merge, &QPushButton::clicked, this, &COptionsBarMeters::OnMergeColours);
    // The arrows write the edit's text themselves: a change either way is
    // the operator's.
    for (QLineEdit* edit : {m_pHangEdit, m_pDecayEdit})
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            // Typed text moves the spin to the nearest value in its range. For example, "5000" in
            // the hang field gives position 3000, and an empty or non-numeric entry reads as 0 and
            // gives 1.
            COwnSpinButtonCtrl* spin = edit == m_pHangEdit ? m_pHangSpin : m_pDecaySpin;
            int lower = 0, upper = 0;
            spin->GetRange(lower, upper);
            spin->SetPos(std::clamp(text.toInt(), lower, upper));
            SetModified();
        });
    for (COwnSpinButtonCtrl* spin : {m_pHangSpin, m_pDecaySpin})
        connect(spin, &COwnSpinButtonCtrl::positionChanged, this, [this] { SetModified(); });
}

COptionsBarMeters::~COptionsBarMeters() = default;

CMeterStatic* COptionsBarMeters::GetMeter(unsigned nId) const
{
    return nId == IDC_SWR ? m_pSwr : nId == IDC_MOD ? m_pMod : nId == IDC_ALC ? m_pAlc : nullptr;
}

bool COptionsBarMeters::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    // The previews show fixed values on a 0–9 scale: ALC at 9, MOD at 6 and SWR at 3. Each meter's
    // buffer is created before its range and value are set.
    const struct {
        CMeterStatic* meter;
        int value;
    } previews[] = {{m_pAlc, 9}, {m_pMod, 6}, {m_pSwr, 3}};
    for (const auto& p : previews) {
        p.meter->CreateBuffer();
        p.meter->SetRange(0, 9);
        p.meter->SetValue(p.value);
    }
    // These ranges are what CheckPeakHold reports and what the typing handler clamps to.
    m_pHangSpin->SetRange(1, 3000);
    m_pDecaySpin->SetRange(1, 500);
    return true;
}

void COptionsBarMeters::DoDataExchange(bool bSaveAndValidate)
{
    // With neither radio checked the mode is -1, and OnMeterMode then disables both the bar button
    // and the nine colour buttons.
    if (bSaveAndValidate)
        m_nMeterMode = m_pMono->isChecked() ? 0 : m_pMulti->isChecked() ? 1 : -1;
    else {
        m_pMono->setChecked(m_nMeterMode == 0);
        m_pMulti->setChecked(m_nMeterMode == 1);
    }
}

void COptionsBarMeters::GetKeywords(QStringList& keywords)
{
    keywords << QStringLiteral("Colours");
}

void COptionsBarMeters::RepaintMeters()
{
    // Only the background and the bar colour are passed to the meters here; update() then repaints
    // all three.
    for (CMeterStatic* meter : {m_pSwr, m_pMod, m_pAlc}) {
        meter->SetBackgroundColour(m_colBackground);
        meter->SetBarColour(m_colBar);
        meter->update();
    }
}

void COptionsBarMeters::ShowSwatches()
{
    for (int i = 0; i < 9; ++i)
        ShowSwatch(m_pColourButtons[i], m_colTxMeter[i]);
}

void COptionsBarMeters::OnBackground()
{
    if (!ChooseColour(this, m_colBackground))
        return;
    RepaintMeters();
    SetModified();
}

void COptionsBarMeters::OnBar()
{
    if (!ChooseColour(this, m_colBar))
        return;
    RepaintMeters();
    SetModified();
}

void COptionsBarMeters::OnMeterMode()
{
    // UpdateData(true) reads the radios into m_nMeterMode before the enables are set. The bar
    // button serves only monochrome, and the nine buttons serve only multi-colour.
    SetModified();
    UpdateData(true);
    m_pBar->setEnabled(m_nMeterMode == 0);
    for (QPushButton* button : m_pColourButtons)
        button->setEnabled(m_nMeterMode == 1);
    // The mono flag goes to the global settings at once, ahead of WriteToSettings.
    GetSettings().m_bTxMeterMono = m_nMeterMode == 0 ? 1 : 0;
    RepaintMeters();
}

void COptionsBarMeters::OnMeterColour(int nIndex)
{
    // An index outside 0–8 is ignored, and a cancelled chooser leaves the colour unchanged.
    if (nIndex < 0 || nIndex >= 9)
        return;
    COLORREF colour = m_colTxMeter[nIndex];
    if (!ChooseColour(this, colour))
        return;
    m_colTxMeter[nIndex] = colour;
    GetSettings().m_colTxMeter[nIndex] = colour;
    ShowSwatches();
    RepaintMeters();
    SetModified();
}

void COptionsBarMeters::OnMergeColours()
{
    QStringList points;
    // The merge dialog lists the nine points as "P1" to "P9".
    for (int i = 0; i < 9; ++i)
        points << QStringLiteral("P%1").arg(i + 1);
    CMergeColoursDialog dialog(this, points);
    // A cancelled dialog, or a start equal to the end, leaves the colours as they were.
    if (dialog.DoModal() != platform::IDOK || dialog.GetStart() == dialog.GetEnd())
        return;
    CColourGradient(dialog.GetStart(), dialog.GetEnd(), m_colTxMeter, 9).Fill();
    SetModified();
    for (int i = 0; i < 9; ++i)
        GetSettings().m_colTxMeter[i] = m_colTxMeter[i];
    ShowSwatches();
    RepaintMeters();
}

// Hang is checked before decay, and the first bad field stops the check. A non-number, an empty
// field or a value outside the spin range fails. For example, "5000" for hang reads "must be from
// 1 to 3000 ms, not 5000", and an empty field reads "; none was entered".
bool COptionsBarMeters::CheckPeakHold(QWidget* pOwner)
{
    const struct {
        QLineEdit* edit;
        COwnSpinButtonCtrl* spin;
        const char* name;
    } fields[] = {{m_pHangEdit, m_pHangSpin, "hang time"}, {m_pDecayEdit, m_pDecaySpin, "decay rate"}};
    for (const auto& f : fields) {
        int lower = 0, upper = 0;
        f.spin->GetRange(lower, upper);
        bool number = false;
        const int value = f.edit->text().trimmed().toInt(&number);
        if (number && value >= lower && value <= upper)
            continue;
        const QString typed = f.edit->text().trimmed();
        platform::messageBox(pOwner,
                             QStringLiteral("The %1 must be from %2 to %3 ms%4.\n \nEnter a time in that range.")
                                 .arg(QString::fromLatin1(f.name))
                                 .arg(lower)
                                 .arg(upper)
                                 .arg(typed.isEmpty() ? QStringLiteral("; none was entered")
                                                      : QStringLiteral(", not %1").arg(typed)),
                             windowTitle(), platform::MB_ICONERROR);
        f.edit->setFocus();
        f.edit->selectAll();
        return false;
    }
    return true;
}

void COptionsBarMeters::WriteToSettings(CSettings& s)
{
    UpdateData(true);
    s.m_colTxBarMeterBackground = m_colBackground;
    s.m_colTxBarMeterForeground = m_colBar;
    s.m_bTxMeterMono = m_nMeterMode == 0 ? 1 : 0;
    for (int i = 0; i < 9; ++i)
        s.m_colTxMeter[i] = m_colTxMeter[i];
    // Only the low 16 bits of each spin position are stored.
    s.m_nTxMeterDecayHang = m_pHangSpin->GetPos() & 0xFFFF;
    s.m_nTxMeterDecayRate = m_pDecaySpin->GetPos() & 0xFFFF;
}

void COptionsBarMeters::ReadFromSettings(CSettings& s)
{
    // The controls are read first, then the members are overwritten from s.
    UpdateData(true);
    m_colBackground = s.m_colTxBarMeterBackground;
    m_colBar = s.m_colTxBarMeterForeground;
    RepaintMeters();
    m_nMeterMode = s.m_bTxMeterMono ? 0 : 1;
    for (int i = 0; i < 9; ++i)
        m_colTxMeter[i] = s.m_colTxMeter[i];
    m_pHangSpin->SetPos(s.m_nTxMeterDecayHang);
    // UpdateBuddy shows the new position in the buddy edit.
    m_pHangSpin->UpdateBuddy(-1, false);
    m_pDecaySpin->SetPos(s.m_nTxMeterDecayRate);
    m_pDecaySpin->UpdateBuddy(-1, false);
    // UpdateData(false) sets the radios from m_nMeterMode, so OnMeterMode reads that mode back
    // when it calls UpdateData(true).
    UpdateData(false);
    ShowSwatches();
    OnMeterMode();
}
