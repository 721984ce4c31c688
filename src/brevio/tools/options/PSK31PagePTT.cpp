/*
 * Edits how transmit is keyed: one of three methods and, for the COM-port method, which lines to
 * use and which port from COM1 to COM8. The method is stored as two settings flags and converted
 * to and from a button index by PskOptions. The line mode goes through DoDataExchange, while the
 * port combo is read and set directly in LoadFromSettings and StoreToSettings. UpdateEnables
 * disables the whole COM-port group unless the first method is chosen.
 */
#include "brevio/tools/options/PSK31PagePTT.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/tools/options/OptionsLogic.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CPSK31PagePTT::CPSK31PagePTT(QWidget* parent) : CPSK31OptionsPage(IDD, QStringLiteral("PTT Control"), parent)
{
    QLabel* intro = MakeLabel(this, QStringLiteral("Select either a COM Port or use the FT-817 Corvane to switch "
                                                   "your rig between RX and TX."));
    intro->setWordWrap(true);

    QGroupBox* option = MakeGroup(this, QStringLiteral("Option"));
    m_pOption = MakeRadioGroup(false);
    // Fires only on user clicks. UpdateEnables then reads the new choice back from the buttons.
    connect(m_pOption, &QButtonGroup::idClicked, this, [this] {
        NotifyOptionChanged();
        UpdateEnables();
    });
    auto* optionLayout = new QVBoxLayout(option);
    const char* const options[] = {"&COM Port", "&FT-817 Corvane", "Ra&velin"};
    // Button ids 0 to 2 follow caption order. UpdateEnables treats 0 as the COM-port method.
    for (int i = 0; i < 3; ++i)
        optionLayout->addWidget(MakeRadio(option, m_pOption, QString::fromLatin1(options[i]), IDC_OPTION_COM + i, i));

    QGroupBox* port = MakeGroup(this, QStringLiteral("COM Port Options"), IDC_PORT_GROUP);
    // Kept so UpdateEnables can disable the group, and every control inside it, at once.
    m_pPortGroup = port;
    m_pMode = MakeRadioGroup();
    auto* portLayout = new QVBoxLayout(port);
    const char* const modes[] = {"&None (port disabled)", "&RTS only", "&DTR only ", "RTS &and DTR (recommended)"};
    // Mode ids 0 to 3 follow caption order and are stored as m_nPTTMode unchanged.
    for (int i = 0; i < 4; ++i)
        portLayout->addWidget(MakeRadio(port, m_pMode, QString::fromLatin1(modes[i]), IDC_MODE_NONE + i, i));
    auto* portRow = new QHBoxLayout;
    QLabel* portLabel = MakeLabel(port, QStringLiteral("&Port:"), IDC_PORT_LABEL);
    m_pPort = new COwnComboBox(port);
    SetDlgCtrlID(m_pPort, IDC_PORT);
    portLabel->setBuddy(m_pPort);
    // Each item's data is its port number, from 1 for COM1 to 8 for COM8, and that number is what
    // StoreToSettings writes.
    for (uint32_t n = 1; n <= 8; ++n)
        m_pPort->AddItem(QStringLiteral("COM%1").arg(n), n);
    m_pPort->SetCurSel(0);
    connect(m_pPort, &QComboBox::activated, this, [this] { NotifyOptionChanged(); });
    portRow->addWidget(portLabel);
    portRow->addWidget(m_pPort);
    portRow->addStretch(1);
    portLayout->addLayout(portRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    auto* groups = new QHBoxLayout;
    groups->addWidget(option, 0, Qt::AlignTop);
    groups->addWidget(port, 1);
    layout->addLayout(groups);
    layout->addStretch(1);

    CheckIndex(m_pOption, 0);
    CheckIndex(m_pMode, 0);
    UpdateEnables();
}

CPSK31PagePTT::~CPSK31PagePTT() = default;

void CPSK31PagePTT::GetTopicLines(QStringList& lines) const
{
    lines << QStringLiteral("COM Port") << QStringLiteral("FT-817 Corvane");
}

void CPSK31PagePTT::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_nOption = CheckedIndex(m_pOption);
        m_nMode = CheckedIndex(m_pMode);
    } else {
        CheckIndex(m_pOption, m_nOption);
        CheckIndex(m_pMode, m_nMode);
    }
}

void CPSK31PagePTT::UpdateEnables()
{
    UpdateData(true);
    const bool com = m_nOption == 0;
    m_pPortGroup->setEnabled(com);
}

void CPSK31PagePTT::LoadFromSettings(CPSK31Settings& settings)
{
    // Two flags become one button index through PttOptionButton. StoreToSettings reverses this
    // with PttOptionValues, which writes both flags.
    m_nOption = PskOptions::PttOptionButton(settings.m_bPTTFT817, settings.m_bPTTRVL);
    m_nMode = settings.m_nPTTMode;
    m_pPort->SelectByData(uint32_t(settings.m_nPTTPort));
    UpdateData(false);
    // Runs after UpdateData(false), so its own read of the buttons sees the loaded option.
    UpdateEnables();
}

void CPSK31PagePTT::StoreToSettings(CPSK31Settings& settings)
{
    UpdateData(true);
    PskOptions::PttOptionValues(m_nOption, settings.m_bPTTFT817, settings.m_bPTTRVL);
    settings.m_nPTTMode = m_nMode;
    // The port comes from the selected item's data; for example, COM3 stores 3.
    settings.m_nPTTPort = int(m_pPort->GetSelectedData());
}
