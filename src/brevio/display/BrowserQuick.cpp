/*
 * Offers four channel buttons; pressing one copies every option out of the controls, records the
 * 1-based channel and accepts the dialog. The three options and the macro title are read from the
 * registry in the constructor and put into the controls in OnInitDialog. Each click writes its own
 * value back at once, so a choice survives even if the dialog is then cancelled. The macro list
 * holds only enabled macros, sorted by TitleOrder. UpdateStates enables the list and the "his
 * info" box only while "Load macro" is ticked.
 */
#include "brevio/display/BrowserQuick.h"

#include "brevio/core/MacroStore.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnComboBox.h"

#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace {
// Numbered macros in the order of their numbers ("Macro 2" before "Macro
// 10"), whatever their letter case: runs of digits compare by value, the
// text between them without regard to case.
int TitleOrder(const QString& a, const QString& b)
{
    // i and j walk the two strings separately, because matching runs can differ in length ("07"
    // against "7").
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit(), digitB = b[j].isDigit();
        qsizetype endA = i, endB = j;
        // Each pass cuts one maximal run of digits, or of non-digits, from the front of each
        // string.
        while (endA < a.size() && a[endA].isDigit() == digitA)
            ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitB)
            ++endB;
        QStringView runA = QStringView(a).mid(i, endA - i), runB = QStringView(b).mid(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            // Leading zeros are dropped but one digit is always kept, so "007" equals "7" and "0"
            // stays "0".
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.mid(1);
            // A longer digit run is the bigger number; runs of equal length compare character by
            // character, which for digits is numeric order. For "Macro 10" against "Macro 2", the
            // runs "Macro " are equal, then "10" is longer than "2", so the result is 1.
            order = runA.size() != runB.size() ? (runA.size() < runB.size() ? -1 : 1) : runA.compare(runB);
        } else {
            // Also reached when a digit run meets a text run; their case-insensitive comparison
            // then decides the order.
            order = runA.compare(runB, Qt::CaseInsensitive);
        }
        if (order != 0)
            return order;
        i = endA;
        j = endB;
    }
    // When one string runs out of runs first, it sorts first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Titles that match in every run, such as "macro 07" and "Macro 7", fall back to a plain
    // case-sensitive comparison, so the order stays total.
    return a.compare(b);
}
} // namespace

CBrowserQuick::CBrowserQuick(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    // Saved choices with their defaults, read before the controls exist; OnInitDialog shows them.
    const CRegistry reg;
    m_bErase = reg.GetBool(QStringLiteral("CBrowserQuick::m_bErase"), true);
    m_bMacro = reg.GetBool(QStringLiteral("CBrowserQuick::m_bMacro"), false);
    m_bHisInfo = reg.GetBool(QStringLiteral("CBrowserQuick::m_bHisInfo"), true);
    m_strMacro = reg.GetString(QStringLiteral("CBrowserQuick::m_strMacro"), QString());

    setWindowTitle(QStringLiteral("Select Channel"));
    SetFixedFrame();
    resize(320, 150);
    // Four buttons with IDs from IDC_CHANNEL1 upward, spaced 70 px apart.
    for (int n = 0; n < 4; ++n) {
        auto* button = new COXBitmapButton(this);
        SetDlgCtrlID(button, unsigned(IDC_CHANNEL1 + n));
        button->setGeometry(10 + 70 * n, 10, 60, 40);
        button->SetButtonText(QString::number(n + 1));
        button->SetToolTipText(QStringLiteral("Channel %1").arg(n + 1));
        button->EnableToolTip(true);
        // Return hands the signal over: to the channel whose button has
        // the keyboard, to channel 1 while none has (as the dialog opens).
        button->setAutoDefault(true);
        m_pChannels[n] = button;
        // n is captured by value, so each button reports its own 1-based channel.
        connect(button, &QPushButton::clicked, this, [this, n] { OnChannel(n + 1); });
    }
    m_pChannels[0]->setDefault(true);
    m_pErase = new QCheckBox(QStringLiteral("&Erase Tx"), this);
    SetDlgCtrlID(m_pErase, IDC_ERASE);
    m_pErase->setGeometry(10, 58, 130, 20);
    m_pMacro = new QCheckBox(QStringLiteral("&Load macro"), this);
    SetDlgCtrlID(m_pMacro, IDC_MACRO);
    m_pMacro->setGeometry(150, 58, 160, 20);
    m_pList = new COwnComboBox(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(10, 84, 300, 24);
    m_pHisInfo = new QCheckBox(QStringLiteral("Leave <his info> tags empty"), this);
    SetDlgCtrlID(m_pHisInfo, IDC_HIS_INFO);
    m_pHisInfo->setGeometry(10, 114, 226, 20);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    cancel->setGeometry(240, 112, 70, 26);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pErase, &QCheckBox::clicked, this, &CBrowserQuick::OnErase);
    connect(m_pMacro, &QCheckBox::clicked, this, &CBrowserQuick::OnMacro);
    connect(m_pHisInfo, &QCheckBox::clicked, this, &CBrowserQuick::OnHisInfo);
    // activated fires only on a choice made by the user. The SetCurSel in OnInitDialog therefore
    // writes nothing to the registry.
    connect(m_pList, &QComboBox::activated, this, &CBrowserQuick::OnListSelect);
}

CBrowserQuick::~CBrowserQuick() = default;

bool CBrowserQuick::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    const QImage icon = artwork::icon(187);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    const int images[4] = {210, 729, 730, 731};
    for (int n = 0; n < 4; ++n)
        m_pChannels[n]->LoadBitmapResource(images[n], false, RGB(255, 0, 0));
    m_pErase->setChecked(m_bErase);
    m_pMacro->setChecked(m_bMacro);
    m_pHisInfo->setChecked(m_bHisInfo);
    // Only enabled macros are offered.
    QStringList titles;
    for (int i = 0; i < Macros().GetCount(); ++i)
        if (Macros().GetAt(i)->IsEnabled())
            titles.append(Macros().GetAt(i)->GetFullTitle());
    // A stable sort keeps titles that compare equal in their store order; the lambda turns
    // TitleOrder's three-way result into a strict less-than.
    std::stable_sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) { return TitleOrder(a, b) < 0; });
    for (const QString& title : titles)
        m_pList->AddItem(title, 0);
    if (!titles.isEmpty()) {
        // The remembered title is selected if it is still listed; otherwise the first entry is
        // selected.
        const int found = m_pList->findText(m_strMacro, Qt::MatchExactly);
        m_pList->SetCurSel(found >= 0 ? found : 0);
    } else {
        // With no macros, "Load macro" is cleared and disabled, so UpdateStates below also
        // disables the list and the "his info" box.
        m_pMacro->setChecked(false);
        m_pMacro->setEnabled(false);
    }
    // From here m_strMacro matches what the list shows, and it is empty when the list is empty.
    m_strMacro = m_pList->currentText();
    UpdateStates();
    return true;
}

void CBrowserQuick::TakeValues()
{
    // All controls are copied together, so a handler that saves one value still leaves every
    // member current.
    m_bErase = m_pErase->isChecked();
    m_bMacro = m_pMacro->isChecked();
    m_bHisInfo = m_pHisInfo->isChecked();
    m_strMacro = m_pList->currentText();
}

void CBrowserQuick::UpdateStates()
{
    const bool on = m_pMacro->isChecked();
    m_pList->setEnabled(on);
    m_pHisInfo->setEnabled(on);
}

void CBrowserQuick::OnChannel(int n)
{
    // The values are taken before done() closes the dialog, so the caller reads what was on
    // screen.
    TakeValues();
    m_nChannel = n;
    done(Accepted);
}

void CBrowserQuick::OnErase()
{
    TakeValues();
    // Written at every click rather than on close, so Cancel keeps the change.
    CRegistry().WriteBool(QStringLiteral("CBrowserQuick::m_bErase"), m_bErase);
}

void CBrowserQuick::OnMacro()
{
    TakeValues();
    CRegistry().WriteBool(QStringLiteral("CBrowserQuick::m_bMacro"), m_bMacro);
    // The list and the "his info" box follow the new state of the macro box.
    UpdateStates();
}

void CBrowserQuick::OnHisInfo()
{
    TakeValues();
    CRegistry().WriteBool(QStringLiteral("CBrowserQuick::m_bHisInfo"), m_bHisInfo);
}

void CBrowserQuick::OnListSelect()
{
    m_strMacro = m_pList->currentText();
    CRegistry().WriteString(QStringLiteral("CBrowserQuick::m_strMacro"), m_strMacro);
}
