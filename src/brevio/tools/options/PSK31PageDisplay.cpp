/*
 * Builds and runs the options page for the waterfall display: mode, spectrum strip, passband
 * limits, colours, font, colour file and two switches. LoadFromSettings copies settings into
 * members and controls. User edits mark the page changed through NotifyOptionChanged, and
 * StoreToSettings writes everything back. Mode, check boxes and the colour-file text go through
 * DoDataExchange. The passband spins and the height combo are read and set directly, while the
 * 256-entry colour table, the back and scale colours and the font live only in members. A colour
 * reset is only flagged when clicked and is applied during the next StoreToSettings.
 */
#include "brevio/tools/options/PSK31PageDisplay.h"

#include "brevio/core/MainFrame.h"
#include "brevio/core/MessageBroadcast.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/display/PaletteFile.h"
#include "brevio/tools/options/OptionsLogic.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "shared/TaggedLines.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/ui/PathEllipsis.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Passband limits in spin positions. StoreToSettings multiplies a position by 100, so 1 and 38
// become 100 and 3800 in settings.
constexpr int kSpinLow = 1;
constexpr int kSpinHigh = 38;
} // namespace

CPSK31PageDisplay::CPSK31PageDisplay(QWidget* parent)
    : CPSK31OptionsPage(IDD, QStringLiteral("Waterfall Display"), parent)
{
    // Mode and what the waterfall shows with it.
    QGroupBox* mode = MakeGroup(this, QStringLiteral("Mode"));
    // Button ids run 0 to 2 in caption order, so UpdateEnables can treat id 0 as waterfall mode.
    m_pMode = MakeRadioGroup(false);
    // idClicked fires only on user clicks, so CheckIndex during a load marks nothing changed.
    // UpdateEnables then reads the new mode back from the buttons before deciding what to enable.
    connect(m_pMode, &QButtonGroup::idClicked, this, [this] {
        NotifyOptionChanged();
        UpdateEnables();
    });
    auto* modeLayout = new QVBoxLayout(mode);
    const char* const modes[] = {"&Waterfall", "&Spectrum", "&Input"};
    for (int i = 0; i < 3; ++i)
        modeLayout->addWidget(MakeRadio(mode, m_pMode, QString::fromLatin1(modes[i]), IDC_MODE_WATERFALL + i, i));

    QGroupBox* waterfall = MakeGroup(this, QStringLiteral("Waterfall Options"));
    m_pSpectrum = MakeCheck(waterfall, QStringLiteral("Spectru&m"), IDC_SPECTRUM, false);
    // Toggling Spectrum also re-runs UpdateEnables, because the grid and height controls depend on
    // it.
    connect(m_pSpectrum, &QCheckBox::clicked, this, [this] {
        NotifyOptionChanged();
        UpdateEnables();
    });
    m_pGrid = MakeCheck(waterfall, QStringLiteral("&Grid"), IDC_GRID);
    m_pHeightLabel = MakeLabel(waterfall, QStringLiteral("Height:"), IDC_HEIGHT_LABEL);
    // Height stays outside DoDataExchange. Its selected item data, a percent, is loaded and stored
    // directly.
    m_pHeight = new COwnComboBox(waterfall);
    SetDlgCtrlID(m_pHeight, IDC_HEIGHT);
    m_pHeightLabel->setBuddy(m_pHeight);
    // activated comes only from the user, not from SelectByData, so loading a height does not mark
    // the page changed.
    connect(m_pHeight, &QComboBox::activated, this, [this] { NotifyOptionChanged(); });
    auto* waterfallLayout = new QGridLayout(waterfall);
    waterfallLayout->addWidget(m_pSpectrum, 0, 0, 1, 2);
    waterfallLayout->addWidget(m_pGrid, 1, 0, 1, 2);
    waterfallLayout->addWidget(m_pHeightLabel, 2, 0);
    waterfallLayout->addWidget(m_pHeight, 2, 1);

    // Passband.
    QGroupBox* passband = MakeGroup(this, QStringLiteral("Passband"));
    // Both passband edits are read-only, so their values change only through their spins. The
    // lambda captures passband by reference and is used only while the constructor runs.
    auto makeSpin = [&](unsigned nEdit, unsigned nSpin, QLineEdit*& edit, COwnSpinButtonCtrl*& spin) {
        edit = new QLineEdit(passband);
        SetDlgCtrlID(edit, nEdit);
        edit->setReadOnly(true);
        edit->setFixedWidth(60);
        spin = new COwnSpinButtonCtrl(passband);
        SetDlgCtrlID(spin, nSpin);
        spin->SetBuddy(edit);
        spin->SetRange(kSpinLow, kSpinHigh);
        spin->SetScale(100);
        spin->TakeStepKeysFromBuddy();
        connect(spin, &COwnSpinButtonCtrl::positionChanged, this, [this] { NotifyOptionChanged(); });
    };
    makeSpin(IDC_MAX, IDC_MAX_SPIN, m_pMax, m_pMaxSpin);
    makeSpin(IDC_MIN, IDC_MIN_SPIN, m_pMin, m_pMinSpin);
    auto* passLayout = new QGridLayout(passband);
    passLayout->addWidget(MakeLabel(passband, QStringLiteral("Max:")), 0, 0);
    passLayout->addWidget(m_pMax, 0, 1);
    passLayout->addWidget(m_pMaxSpin, 0, 2);
    passLayout->addWidget(MakeLabel(passband, QStringLiteral("Min:")), 1, 0);
    passLayout->addWidget(m_pMin, 1, 1);
    passLayout->addWidget(m_pMinSpin, 1, 2);
    passLayout->addWidget(MakeLabel(passband, QStringLiteral("Note: Values in Hertz")), 2, 0, 1, 3);

    // Appearance.
    QGroupBox* appearance = MakeGroup(this, QStringLiteral("Appearance"));
    QPushButton* back = MakeButton(appearance, QStringLiteral("Colour: &Back"), IDC_COLOUR_BACK);
    connect(back, &QPushButton::clicked, this, [this] { OnColourBack(); });
    QPushButton* scale = MakeButton(appearance, QStringLiteral("Colour: S&cale"), IDC_COLOUR_SCALE);
    connect(scale, &QPushButton::clicked, this, [this] { OnColourScale(); });
    QPushButton* fontButton = MakeButton(appearance, QStringLiteral("&Font"), IDC_FONT);
    connect(fontButton, &QPushButton::clicked, this, [this] { OnFont(); });
    // The label's text is what DoDataExchange saves as m_strColourFile, so the label is that
    // member's source when saving.
    m_pColourFile = new CColourStatic(appearance);
    SetDlgCtrlID(m_pColourFile, IDC_COLOUR_FILE);
    m_pColourFile->SetCaptionColours();
    SetPathEllipsis(m_pColourFile);
    m_pColourFile->setMinimumHeight(20);
    QPushButton* browse = MakeButton(appearance, QStringLiteral("..."), IDC_COLOUR_FILE_BROWSE);
    browse->setFixedWidth(30);
    connect(browse, &QPushButton::clicked, this, [this] { OnReadColourFile(); });
    m_pPaletteEditor = MakeButton(appearance, QStringLiteral("&Palette Editor"), IDC_PALETTE_EDITOR);
    connect(m_pPaletteEditor, &QPushButton::clicked, this, [this] { OnPaletteEditor(); });
    QPushButton* reset = MakeButton(appearance, QStringLiteral("&Reset Colours"), IDC_RESET_COLOURS);
    connect(reset, &QPushButton::clicked, this, [this] { OnResetColours(); });
    auto* appearanceLayout = new QGridLayout(appearance);
    appearanceLayout->addWidget(back, 0, 0);
    appearanceLayout->addWidget(scale, 0, 1);
    appearanceLayout->addWidget(fontButton, 0, 2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(MakeLabel(appearance, QStringLiteral("Colour file: ")));
    fileRow->addWidget(m_pColourFile, 1);
    fileRow->addWidget(browse);
    appearanceLayout->addLayout(fileRow, 1, 0, 1, 3);
    appearanceLayout->addWidget(m_pPaletteEditor, 2, 0);
    appearanceLayout->addWidget(reset, 2, 1);

    QGroupBox* radio = MakeGroup(this, QStringLiteral("Radio frequency"));
    m_pRealFrequency = MakeCheck(radio, QStringLiteral("Show radio frequency"), IDC_REAL_FREQUENCY, false);
    connect(m_pRealFrequency, &QCheckBox::clicked, this, [this] { OnRealFrequency(); });
    (new QVBoxLayout(radio))->addWidget(m_pRealFrequency);
    QGroupBox* saver = MakeGroup(this, QStringLiteral("Screensaver"));
    m_pScreenSaver = MakeCheck(saver, QStringLiteral("&Disable screensaver"), IDC_SCREENSAVER);
    (new QVBoxLayout(saver))->addWidget(m_pScreenSaver);

    auto* layout = new QGridLayout(this);
    layout->addWidget(mode, 0, 0);
    layout->addWidget(waterfall, 0, 1);
    layout->addWidget(passband, 0, 2);
    layout->addWidget(appearance, 1, 0, 1, 3);
    layout->addWidget(radio, 2, 0, 1, 2);
    layout->addWidget(saver, 2, 2);
    layout->setRowStretch(3, 1);

    // As created; the first load replaces all of it.
    m_pMaxSpin->SetPos(kSpinHigh);
    m_pMaxSpin->UpdateBuddy(-1, false);
    m_pMinSpin->SetPos(kSpinLow);
    m_pMinSpin->UpdateBuddy(-1, false);
    // Nine heights, 10% to 50% in steps of 5, each item carrying its percent as data. The
    // constructor then selects 50.
    for (uint32_t percent = 10; percent <= 50; percent += 5)
        m_pHeight->AddItem(QStringLiteral("%1%").arg(percent), percent);
    m_pHeight->SelectByData(50);
    // UpdateEnables runs last so the enables match the mode just checked rather than each widget's
    // initial state.
    CheckIndex(m_pMode, 0);
    UpdateEnables();
}

CPSK31PageDisplay::~CPSK31PageDisplay() = default;

void CPSK31PageDisplay::GetTopicLines(QStringList& lines) const
{
    // The three "@" entries repeat the captions of the three mode buttons.
    lines << QStringLiteral("Appearance") << QStringLiteral("Mode") << QStringLiteral("@Waterfall")
          << QStringLiteral("@Spectrum") << QStringLiteral("@Input") << QStringLiteral("Passband range")
          << QStringLiteral("Radio frequency") << QStringLiteral("Screensaver");
}

// Only the mode, the four check boxes and the colour-file text move here. The spins, the height
// combo and the members with no control are handled in LoadFromSettings and StoreToSettings.
void CPSK31PageDisplay::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_nMode = CheckedIndex(m_pMode);
        m_bSpectrum = m_pSpectrum->isChecked();
        m_bGrid = m_pGrid->isChecked();
        m_bScreenSaver = m_pScreenSaver->isChecked();
        m_bRealFrequency = m_pRealFrequency->isChecked();
        m_strColourFile = m_pColourFile->text();
    } else {
        CheckIndex(m_pMode, m_nMode);
        SetChecked(m_pSpectrum, m_bSpectrum);
        SetChecked(m_pGrid, m_bGrid);
        SetChecked(m_pScreenSaver, m_bScreenSaver);
        SetChecked(m_pRealFrequency, m_bRealFrequency);
        m_pColourFile->setText(m_strColourFile);
    }
}

void CPSK31PageDisplay::UpdateEnables()
{
    // Pulls the current buttons and boxes into members first, so the decision uses what is on
    // screen rather than what was last loaded.
    UpdateData(true);
    const bool waterfall = m_nMode == 0;
    // Example: Waterfall with Spectrum checked enables grid and height. Spectrum mode (id 1)
    // disables the Spectrum box and, with it, grid and height, whatever the boxes show.
    const bool strip = waterfall && m_bSpectrum;
    m_pSpectrum->setEnabled(waterfall);
    m_pGrid->setEnabled(strip);
    m_pHeightLabel->setEnabled(strip);
    m_pHeight->setEnabled(strip);
}

// Members are set before UpdateData(false) pushes them to the controls. UpdateEnables must come
// after that, because its own UpdateData(true) would otherwise overwrite the loaded members with
// the controls' old state.
void CPSK31PageDisplay::LoadFromSettings(CPSK31Settings& settings)
{
    m_colBack = COLORREF(settings.m_colDisplayBack);
    m_colText = COLORREF(settings.m_colDisplayText);
    m_bGrid = settings.m_bDisplayGrid;
    m_bSpectrum = settings.m_bDisplaySpectrum;
    m_nMode = settings.m_nDisplayMode;
    m_bScreenSaver = settings.m_bDisableScreenSaver;
    m_bRealFrequency = settings.m_bDisplayRealFrequency;
    m_strFont = settings.m_strDisplayFont;
    m_strColourFile = settings.m_strDisplayColourFile;
    m_pHeight->SelectByData(uint32_t(settings.m_nDisplaySpectrumHeight));
    // Settings hold hertz and the spins hold positions. StoreToSettings multiplies by 100 on the
    // way back, so position 25 is stored as 2500.
    m_pMaxSpin->SetPos(PskOptions::HundredsPosition(settings.m_nDisplayMax));
    m_pMaxSpin->UpdateBuddy(-1, false);
    m_pMinSpin->SetPos(PskOptions::HundredsPosition(settings.m_nDisplayMin));
    m_pMinSpin->UpdateBuddy(-1, false);
    // Keeps a private copy of the 256 colours, so reading a colour file replaces them here without
    // touching settings until the page is stored.
    for (int i = 0; i < 256; ++i)
        m_colours[i] = settings.GetColour(i);
    UpdateData(false);
    UpdateEnables();
}

void CPSK31PageDisplay::StoreToSettings(CPSK31Settings& settings)
{
    UpdateData(true);
    // A pending reset loads the default table into settings, then copies it into m_colours. The
    // loop at the end therefore writes the defaults back, not the colours held before the reset.
    // Clearing the flag keeps later stores from resetting again.
    if (m_bResetPending) {
        settings.SetDefaultColourTable();
        for (int i = 0; i < 256; ++i)
            m_colours[i] = settings.GetColour(i);
        m_bResetPending = false;
    }
    settings.m_colDisplayBack = int(m_colBack);
    settings.m_colDisplayText = int(m_colText);
    settings.m_strDisplayColourFile = m_strColourFile;
    settings.m_strDisplayFont = m_strFont;
    // The position is narrowed to int16_t before scaling. Position 38 gives 3800 and position 1
    // gives 100.
    settings.m_nDisplayMax = int(int16_t(m_pMaxSpin->GetPos())) * 100;
    settings.m_nDisplayMin = int(int16_t(m_pMinSpin->GetPos())) * 100;
    settings.m_nDisplayMode = m_nMode;
    settings.m_bDisplayGrid = m_bGrid;
    settings.m_bDisplaySpectrum = m_bSpectrum;
    settings.m_bDisableScreenSaver = m_bScreenSaver;
    settings.m_nDisplaySpectrumHeight = int(m_pHeight->GetSelectedData());
    settings.m_bDisplayRealFrequency = m_bRealFrequency;
    for (int i = 0; i < 256; ++i)
        settings.SetColour(i, m_colours[i]);
}

// The page is marked changed only when ChooseColour returns true. The scale colour and the font
// buttons follow the same rule.
void CPSK31PageDisplay::OnColourBack()
{
    if (ChooseColour(m_colBack))
        NotifyOptionChanged();
}

void CPSK31PageDisplay::OnColourScale()
{
    if (ChooseColour(m_colText))
        NotifyOptionChanged();
}

void CPSK31PageDisplay::OnFont()
{
    if (ChooseFont(m_strFont))
        NotifyOptionChanged();
}

void CPSK31PageDisplay::OnReadColourFile()
{
    // Saves the controls first, so the file dialog starts from the path the label shows.
    UpdateData(true);
    QString path = m_strColourFile;
    if (!ChoosePaletteFileToOpen(this, path, QStringLiteral("Colour File")))
        return;
    QFile file(path);
    if (platform::openRegularFile(file)) {
        // Enough for the 256 lines the reader takes; only a colour table
        // may become the waterfall's colours.
        QByteArray head = file.read(256 * 258);
        // On failure, bad receives the number of the offending line, which the message reports.
        int bad = 0;
        if (!CPaletteFile::IsColourTable(TaggedLines::FromBytes(head), &bad)) {
            platform::messageBox(this,
                                 QStringLiteral("\"%1\" is not a valid palette (PAL) file: line %2 is not red, green and "
                                                "blue values from 0 to 255.\nNothing was changed.")
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(bad),
                                 QStringLiteral("Error"), platform::MB_OK | platform::MB_ICONERROR);
            return;
        }
        // The bytes already read are parsed again from memory. The table taken is therefore
        // exactly the one that passed the check, and the file is read only once.
        QBuffer table(&head);
        table.open(QIODevice::ReadOnly);
        PskOptions::ReadColourFile(table, m_colours);
    }
    m_strColourFile = path;
    UpdateData(false);
    NotifyOptionChanged();
}

void CPSK31PageDisplay::OnResetColours()
{
    // The reset is only flagged here. m_colours keeps the old colours until StoreToSettings
    // applies the defaults, and the colour-file path is cleared from the member and the label.
    m_bResetPending = true;
    m_strColourFile.clear();
    UpdateData(false);
    NotifyOptionChanged();
}

void CPSK31PageDisplay::OnPaletteEditor()
{
    // The designer saves and announces its own changes, which reloads the pages.
    CPaletteDesigner designer(this);
    designer.DoModal();
}

void CPSK31PageDisplay::OnRealFrequency()
{
    // The page is marked changed and the message is sent on the click itself, before the options
    // are stored.
    NotifyOptionChanged();
    // The scales rebuild even where nothing compared different.
    SendMessageToDescendants(GetMainFrame(), RegisteredMessage::nMsgOptions, 0, 1, false);
}
