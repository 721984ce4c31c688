/*
 * Shows the receive ranges as pairs of low and high frequency edits, loads defaults, checks them
 * and moves them to and from the settings. The twelve entries run all low edges first and then all
 * high edges, in range order, so range r uses entry r and entry r + kRanges. The page fills edits
 * with signals blocked, so only typing or Load Defaults marks it modified. CheckRanges is meant to
 * pass before WriteToSettings runs: it stops at the first range whose edges are reversed or not
 * receivable.
 */
#include "corvane/frontpanel/OptionsRanges.h"

#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/OptionsPageTools.h"
#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

using namespace OptionsPageTools;

// Control IDs in entry order: the low edges first, then the high edges.
const unsigned COptionsRanges::kEditIds[12] = {1390, 1391, 1392, 1088, 1090, 1092,
                                               1083, 1085, 1087, 1089, 1091, 1093};
// Default edges in Hz, in entry order: kDefaults[r] is the low edge of range r and kDefaults[r +
// kRanges] its high edge.
const uint32_t COptionsRanges::kDefaults[12] = {100000,   33000000, 76000000,  108000000, 137000000, 420000000,
                                                33000000, 56000000, 108000000, 137000000, 154000000, 470000000};

namespace {
// Range names in range order: they give the row labels, the page's keywords and the range named in
// error messages.
const char* const kRangeNames[COptionsRanges::kRanges] = {"HF", "6 m", "FM broadcast", "Air", "2 m", "70 cms"};
} // namespace

COptionsRanges::COptionsRanges(QWidget* parent) : COptionsPage(IDD, parent)
{
    setWindowTitle(QStringLiteral("Rx Ranges"));
    auto* group = Group(this, QStringLiteral("Receive ranges"));
    auto* rangeGrid = new QGridLayout(group);
    rangeGrid->addWidget(Label(group, QStringLiteral("Low")), 0, 1, Qt::AlignHCenter);
    rangeGrid->addWidget(Label(group, QStringLiteral("High")), 0, 2, Qt::AlignHCenter);
    // Entry i goes to row 1 + i % kRanges and column 1 + i / kRanges, so the low edges fill the
    // "Low" column and the high edges the "High" column, below the headings in row 0.
    for (int i = 0; i < 12; ++i) {
        m_pEdits[i] = new CFrequencyEdit(group);
        SetDlgCtrlID(m_pEdits[i], kEditIds[i]);
        m_pEdits[i]->setMinimumWidth(150);
        rangeGrid->addWidget(m_pEdits[i], 1 + i % kRanges, 1 + i / kRanges);
        // Typing changes the range; a value shown by the page does not.
        connect(m_pEdits[i], &CFrequencyEdit::editChange, this, [this] { SetModified(); });
    }
    for (int r = 0; r < kRanges; ++r)
        rangeGrid->addWidget(Label(group, QString::fromLatin1(kRangeNames[r])), 1 + r, 0);
    auto* defaults = Button(this, QStringLiteral("&Load Defaults"), IDC_LOAD_DEFAULTS);
    auto* grid = new QGridLayout(this);
    // The ranges keep their natural height; the room below stays empty.
    grid->addWidget(group, 0, 0);
    grid->addWidget(defaults, 0, 1, Qt::AlignTop);
    // The spare row and column take all extra space, so the group and button stay at the top left.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
    connect(defaults, &QPushButton::clicked, this, &COptionsRanges::OnLoadDefaults);
}

COptionsRanges::~COptionsRanges() = default;

bool COptionsRanges::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    for (int i = 0; i < 12; ++i) {
        CFrequencyEdit* edit = m_pEdits[i];
        edit->SetPromptChar(QLatin1Char('_'));
        edit->SetAutoAdvance(false);
        edit->UseDisplayFont();
        edit->SetMask(QStringLiteral("###\\.###\\.## MHz"));
        // Each edit shows zero until ReadFromSettings puts in the stored edges.
        ShowValue(i, 0);
    }
    return true;
}

void COptionsRanges::ShowValue(int nEntry, uint32_t nHz)
{
    // editChange is suppressed while the page sets a value, so showing a value never calls
    // SetModified.
    const QSignalBlocker blocker(m_pEdits[nEntry]);
    m_pEdits[nEntry]->SetFrequency(nHz);
    m_pEdits[nEntry]->Validate();
}

void COptionsRanges::GetKeywords(QStringList& keywords)
{
    for (const char* name : kRangeNames)
        keywords << QString::fromLatin1(name);
}

void COptionsRanges::OnLoadDefaults()
{
    for (int i = 0; i < 12; ++i)
        ShowValue(i, kDefaults[i]);
    // ShowValue blocks the edits' signals, so the page must be marked modified here.
    SetModified();
}

// Checks every range in order and stops at the first fault, returning false. A range whose low
// edge equals its high edge passes this test. A reversed range gets an error box, and the low edit
// gets focus with its text selected.
bool COptionsRanges::CheckRanges(QWidget* pOwner)
{
    for (int r = 0; r < kRanges; ++r) {
        CFrequencyEdit* low = m_pEdits[r];
        CFrequencyEdit* high = m_pEdits[r + kRanges];
        low->Validate();
        high->Validate();
        if (low->GetFrequency() <= high->GetFrequency()) {
            // A range is where typed frequencies are taken: all of it must be
            // what the radio receives.
            if (!CFrequencyRangeCheck::CheckRangeReceivable(pOwner, QString::fromLatin1(kRangeNames[r]), *low, *high,
                                                            windowTitle()))
                return false;
            continue;
        }
        platform::messageBox(pOwner,
                             QStringLiteral("The %1 range starts above its end (%2 to %3).\n \n"
                                            "Enter a low edge below the high edge.")
                                 .arg(QString::fromLatin1(kRangeNames[r]), CFrequencyRangeCheck::ValueText(*low),
                                      CFrequencyRangeCheck::ValueText(*high)),
                             windowTitle(), platform::MB_ICONERROR);
        low->setFocus();
        low->selectAll();
        return false;
    }
    return true;
}

void COptionsRanges::WriteToSettings(CSettings& s)
{
    // Stored as int; ReadFromSettings casts back to uint32_t.
    for (int i = 0; i < 12; ++i)
        s.m_nFreqRanges[i] = int(m_pEdits[i]->GetFrequency());
}

void COptionsRanges::ReadFromSettings(CSettings& s)
{
    for (int i = 0; i < 12; ++i)
        ShowValue(i, uint32_t(s.m_nFreqRanges[i]));
}
