/*
 * The "Various" page: checkboxes for single options, two radios choosing what the arrow keys do,
 * and two band-edge sound paths, each with a browse button. DoDataExchange moves the values
 * between the controls and the member fields; ReadFromSettings and WriteToSettings map those
 * members to CSettings. Only user clicks and sound choices mark the page modified. Chosen sounds
 * are played through a replaceable player that falls back to platform::playWave.
 */
#include "corvane/frontpanel/OptionsVarious.h"

#include "corvane/core/Settings.h"
#include "corvane/frontpanel/OptionsPageTools.h"
#include "platform/Prompter.h"
#include "platform/Sound.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/PathEllipsis.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace OptionsPageTools;

namespace {
// OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST
constexpr unsigned kSoundChooserFlags = 0x180C;

// Function-local static holder, empty until SetSoundPlayer installs a player.
COptionsVarious::SoundPlayer& playerSlot()
{
    static COptionsVarious::SoundPlayer player;
    return player;
}
} // namespace

void COptionsVarious::SetSoundPlayer(SoundPlayer player)
{
    // Passing an empty function brings back platform::playWave in PlaySoundFile.
    playerSlot() = std::move(player);
}

void COptionsVarious::PlaySoundFile(const QString& strPath)
{
    if (playerSlot()) {
        playerSlot()(strPath);
        return;
    }
    platform::playWave(strPath);
}

COptionsVarious::COptionsVarious(QWidget* parent) : COptionsPage(IDD, parent)
{
    setWindowTitle(QStringLiteral("Various"));
    m_pTreeSingle = CheckBox(this, QStringLiteral("&Close unused folders in Favourites tree"), IDC_TREE_SINGLE);
    m_pLogWrites = CheckBox(this, QStringLiteral("&Log all memory writes"), IDC_LOG_WRITES);
    m_pNotifyComms =
        CheckBox(this, QStringLiteral("&Display popup if connection problem with FT-817"), IDC_NOTIFY_COMMS);
    m_pClarifierOff =
        CheckBox(this, QStringLiteral("S&witch clarifier off when changing frequency"), IDC_CLARIFIER_OFF);
    m_pPowerDown = CheckBox(this, QStringLiteral("&Prompt to power-down FT-817 when closing"), IDC_POWER_DOWN);
    m_pScreenSaver = CheckBox(this, QStringLiteral("Disable &screensaver"), IDC_SCREENSAVER);

    auto* arrows = Group(this, QStringLiteral("Arrow keys"));
    m_pArrowsStep = Radio(arrows, QStringLiteral("Left + right = step size\nup + down = freq"), IDC_ARROWS_STEP);
    m_pArrowsFreq = Radio(arrows, QStringLiteral("Left + right = freq\nup + down = step size"), IDC_ARROWS_FREQ);
    auto* arrowRow = new QVBoxLayout(arrows);
    arrowRow->addWidget(m_pArrowsStep);
    arrowRow->addWidget(m_pArrowsFreq);

    auto* sounds = Group(this, QStringLiteral("Band edge sounds"));
    auto makePath = [&](unsigned nId) {
        auto* path = new CColourStatic(sounds);
        SetDlgCtrlID(path, nId);
        path->SetCaptionColours();
        path->setMinimumWidth(260);
        // An ignored horizontal policy stops a long path from widening the page; the text is
        // shortened instead.
        path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return path;
    };
    m_pInBand = makePath(IDC_IN_BAND);
    m_pOutOfBand = makePath(IDC_OUT_OF_BAND);
    auto* inBrowse = Button(sounds, QStringLiteral("..."), IDC_IN_BAND_BROWSE);
    auto* outBrowse = Button(sounds, QStringLiteral("..."), IDC_OUT_OF_BAND_BROWSE);
    for (QPushButton* browse : {inBrowse, outBrowse})
        browse->setFixedWidth(32);
    auto* soundGrid = new QGridLayout(sounds);
    soundGrid->addWidget(Label(sounds, QStringLiteral("Entering a band:")), 0, 0);
    soundGrid->addWidget(m_pInBand, 0, 1);
    soundGrid->addWidget(inBrowse, 0, 2);
    soundGrid->addWidget(Label(sounds, QStringLiteral("Leaving the bands:")), 1, 0);
    soundGrid->addWidget(m_pOutOfBand, 1, 1);
    soundGrid->addWidget(outBrowse, 1, 2);
    soundGrid->setColumnStretch(1, 1);

    auto* grid = new QGridLayout(this);
    int row = 0;
    for (QCheckBox* box : {m_pTreeSingle, m_pLogWrites, m_pNotifyComms, m_pClarifierOff, m_pPowerDown, m_pScreenSaver})
        grid->addWidget(box, row++, 0);
    grid->addWidget(arrows, 0, 1, 4, 1, Qt::AlignTop);
    grid->addWidget(sounds, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    // clicked is emitted only by the user, not by setChecked, so refilling the controls never
    // marks the page modified.
    for (QCheckBox* box : {m_pTreeSingle, m_pLogWrites, m_pNotifyComms, m_pClarifierOff, m_pPowerDown, m_pScreenSaver})
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    for (QRadioButton* radio : {m_pArrowsStep, m_pArrowsFreq})
        connect(radio, &QRadioButton::clicked, this, [this] { SetModified(); });
    connect(inBrowse, &QPushButton::clicked, this, [this] { OnChooseSound(true); });
    connect(outBrowse, &QPushButton::clicked, this, [this] { OnChooseSound(false); });
}

COptionsVarious::~COptionsVarious() = default;

bool COptionsVarious::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    // Long paths are shortened in the middle.
    SetPathEllipsis(m_pInBand);
    SetPathEllipsis(m_pOutOfBand);
    return true;
}

void COptionsVarious::DoDataExchange(bool bSaveAndValidate)
{
    const struct {
        QCheckBox* box;
        int* value;
    } checks[] = {{m_pTreeSingle, &m_bTreeSingle},   {m_pLogWrites, &m_bLogWrites},
                  {m_pNotifyComms, &m_bNotifyComms}, {m_pClarifierOff, &m_bClarifierOff},
                  {m_pPowerDown, &m_bPowerDown},     {m_pScreenSaver, &m_bScreenSaver}};
    if (bSaveAndValidate) {
        for (const auto& c : checks)
            *c.value = c.box->isChecked() ? 1 : 0;
        // 0 means the step layout, 1 the frequency layout, and -1 that neither radio is checked.
        m_nArrows = m_pArrowsStep->isChecked() ? 0 : m_pArrowsFreq->isChecked() ? 1 : -1;
        m_strInBand = m_pInBand->text();
        m_strOutOfBand = m_pOutOfBand->text();
        return;
    }
    for (const auto& c : checks)
        c.box->setChecked(*c.value != 0);
    // A value other than 0 or 1 leaves both radios unchecked.
    m_pArrowsStep->setChecked(m_nArrows == 0);
    m_pArrowsFreq->setChecked(m_nArrows == 1);
    m_pInBand->setText(m_strInBand);
    m_pOutOfBand->setText(m_strOutOfBand);
}

void COptionsVarious::GetKeywords(QStringList& keywords)
{
    keywords << QStringLiteral("Arrow keys") << QStringLiteral("Clarifier") << QStringLiteral("Connection popups")
             << QStringLiteral("Disable screensaver") << QStringLiteral("Fade windows")
             << QStringLiteral("Favourites tree") << QStringLiteral("Log memory writes")
             << QStringLiteral("Power-down on close");
}

void COptionsVarious::OnChooseSound(bool bInBand)
{
    // The controls are read into the members first, so UpdateData(false) below puts back any
    // unapplied checkbox and radio states along with the new path.
    UpdateData(true);
    QString& path = bInBand ? m_strInBand : m_strOutOfBand;
    COwnFileDialog dialog(true, QStringLiteral("*.WAV"), path, kSoundChooserFlags,
                          QStringLiteral("Wave files (*.WAV)|*.WAV|"), this);
    if (dialog.DoModal() != platform::IDOK)
        return;
    path = dialog.GetPathName();
    UpdateData(false);
    // The chosen file is played at once so the user hears it.
    PlaySoundFile(path);
    SetModified();
}

void COptionsVarious::WriteToSettings(CSettings& s)
{
    // Reads the controls first, so values shown but not yet exchanged are written.
    UpdateData(true);
    s.m_strWhiteStickInBand = m_strInBand;
    s.m_strWhiteStickOutOfBand = m_strOutOfBand;
    s.m_bClarifierOff = m_bClarifierOff;
    s.m_bTreeSingleExpand = m_bTreeSingle;
    s.m_bLogMemWrite = m_bLogWrites;
    s.m_bNotifyCommsLost = m_bNotifyComms;
    s.m_bPowerDown = m_bPowerDown;
    // Only the step layout (0) stores 1; the frequency layout and the case with no radio checked
    // both store 0.
    s.m_bArrowKeys = m_nArrows == 0 ? 1 : 0;
    s.m_bDisableScreenSaver = m_bScreenSaver;
}

void COptionsVarious::ReadFromSettings(CSettings& s)
{
    m_strInBand = s.m_strWhiteStickInBand;
    m_strOutOfBand = s.m_strWhiteStickOutOfBand;
    m_bClarifierOff = s.m_bClarifierOff;
    m_bTreeSingle = s.m_bTreeSingleExpand;
    m_bLogWrites = s.m_bLogMemWrite;
    m_bNotifyComms = s.m_bNotifyCommsLost;
    m_bPowerDown = s.m_bPowerDown;
    m_bScreenSaver = s.m_bDisableScreenSaver;
    // Nonzero selects the step layout; zero selects the frequency layout, so reading never leaves
    // both radios unchecked.
    m_nArrows = s.m_bArrowKeys ? 0 : 1;
    UpdateData(false);
}
