#include "corvane/memory/RepeaterSheet.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/RepeaterControls.h"
#include "corvane/memory/RepeaterPanel.h"
#include "corvane/memory/ToneTables.h"
#include "corvane/memory/ToolSupport.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using MenuControls::Choice;
using MenuControls::CRadioGroup;

namespace {
uint32_t recordOffset(const CRepeaterPanel& panel)
{
    // Bytes 15-17: the offset, 24-bit big-endian, 10 Hz units.
    return uint32_t(panel.GetRecordByte(15)) << 16 | uint32_t(panel.GetRecordByte(16)) << 8 | panel.GetRecordByte(17);
}

// A slow radio keeps the sheet's writes and polls waiting: once it has for
// a moment, a small window says so and its Cancel gives them up.
QWidget* waitParent(QWidget* pPage)
{
    QWidget* sheet = pPage->window();
    return sheet->isVisible() || !sheet->parentWidget() ? sheet : sheet->parentWidget();
}

CRadioWait writeWait(QWidget* pPage, CCatLink* pLink)
{
    return CRadioWait(pLink, waitParent(pPage), QStringLiteral("Repeater Settings"),
                      QStringLiteral("Writing the change to the FT-817. Waiting for the radio to answer..."));
}

// The words that changes sent may or may not be in the radio, with the
// settings they name: a later read that gives all those settings from the
// radio settles them, and the words go.
struct UnknownNotice {
    QString text;
    QStringList settings;
};

QList<UnknownNotice>& unknownNotices()
{
    static QList<UnknownNotice> notices;
    return notices;
}

void settleUnknown(const QStringList& read)
{
    QList<UnknownNotice>& notices = unknownNotices();
    for (auto it = notices.begin(); it != notices.end();) {
        if (!it->settings.isEmpty() && std::all_of(it->settings.begin(), it->settings.end(),
                                                   [&read](const QString& s) { return read.contains(s); })) {
            CMainFrame::WithdrawNotice(it->text);
            it = notices.erase(it);
        } else {
            ++it;
        }
    }
}

// Only words of nothing but changes not known to be taken can be settled
// by a read: one not taken, or left off, still stands after it.
void noteUnknown(const CSettingWrites& writes)
{
    if (!writes.OnlyUnknown())
        return;
    unknownNotices().append({writes.Text(), writes.Unanswered() + writes.CutSent()});
}

// The operator told of the writes and the page read back (read gives the
// settings it read from the radio, none when the radio did not answer). A
// change sent just before the radio went quiet (unknown) may be in it or
// not: the word that it is not known comes after the read, whose own notice
// of a silent radio would bury it, and goes once a read settles it. Any
// other word comes first, and then what is to be done before the read
// (putBack).
void tellAroundRead(const CSettingWrites& writes, bool bUnknown, const std::function<QStringList()>& read,
                    const std::function<void()>& putBack = {})
{
    if (!bUnknown) {
        writes.Report();
        if (putBack)
            putBack();
    }
    const QStringList settled = read();
    if (bUnknown)
        writes.Report();
    // The read right after the write settles only words from before: this
    // write's own word goes with a later read.
    settleUnknown(settled);
    if (bUnknown)
        noteUnknown(writes);
}

// One change written, the page read back and the operator told. A change
// the radio plainly did not take is put back (putBack) before the read, so
// that a read left unanswered still shows what the radio holds. One whose
// fate is not known stays on show, ready to be sent again.
void writeAndRead(QWidget* pPage, CCatLink* pLink, const QString& strSetting, const std::function<void()>& write,
                  const std::function<void()>& putBack, const std::function<QStringList()>& read)
{
    const CRadioWait wait = writeWait(pPage, pLink);
    CSettingWrites writes(pLink);
    const bool taken = writes.Write(strSetting, write);
    tellAroundRead(writes, !taken && writes.SentUnknown(), read,
                   taken ? std::function<void()>() : putBack);
}
} // namespace

// ------------------------------------------------------------ General page

CRepeaterPageGeneral::CRepeaterPageGeneral(CRepeaterPanel* pPanel, CCatLink* pLink)
    : CPropertyPage(kTemplateId), m_pPanel(pPanel), m_pLink(ToolSupport::Link(pLink))
{
    setWindowTitle(QStringLiteral("General"));
    m_pArs144 = MenuControls::Check(this, QStringLiteral("144 MHz"), IDC_ARS_144);
    m_pArs430 = MenuControls::Check(this, QStringLiteral("430 MHz"), IDC_ARS_430);
    m_pShift = std::make_unique<CRadioGroup>(
        this, QStringLiteral("Offset"),
        QList<Choice>{{QStringLiteral("&Simplex"), 1321}, {QStringLiteral("&Minus"), 1323}, {QStringLiteral("&Plus"), 1322}});
    m_pTone = std::make_unique<CRadioGroup>(this, QStringLiteral("Tone"),
                                            QList<Choice>{{QStringLiteral("&Off"), 1324},
                                                          {QStringLiteral("&T"), 1325},
                                                          {QStringLiteral("T+S&Q"), 1326},
                                                          {QStringLiteral("&DCS"), 1172}});
    auto* shiftBox = new QGroupBox(QStringLiteral("Shift"), this);
    m_pOffset = new CFrequencyEdit(shiftBox);
    SetDlgCtrlID(m_pOffset, IDC_OFFSET);
    RepeaterControls::SetUpOffsetEdit(m_pOffset);
    m_pStandard = MenuControls::List(shiftBox, IDC_STANDARD);
    RepeaterControls::FillStandardOffsets(m_pStandard);
    m_pApply = new QPushButton(QStringLiteral("&Apply"), shiftBox);
    SetDlgCtrlID(m_pApply, IDC_APPLY);
    m_pApply->setAutoDefault(false);
    m_pApply->setEnabled(false);
    m_pNote = new CColourStatic(QStringLiteral("These values may not be correct - a FT-817 limitation"), this);
    SetDlgCtrlID(m_pNote, IDC_NOTE);
    m_pNote->setAlignment(Qt::AlignCenter);
    ToolSupport::Highlight(m_pNote);

    auto* ars = new QHBoxLayout;
    ars->addWidget(new QLabel(QStringLiteral("ARS:"), this));
    ars->addWidget(m_pArs144);
    ars->addWidget(m_pArs430);
    ars->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_pShift->Box());
    groups->addWidget(m_pTone->Box());
    auto* shiftRow = new QHBoxLayout(shiftBox);
    shiftRow->addWidget(m_pOffset);
    shiftRow->addWidget(m_pStandard);
    shiftRow->addWidget(m_pApply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ars);
    layout->addLayout(groups);
    layout->addWidget(shiftBox);
    layout->addWidget(m_pNote);
    layout->addStretch(1);
    // Wide enough for the sheet's note beside its Refresh button.
    setMinimumWidth(440);

    m_pShift->OnClicked([this] { OnShift(); });
    m_pTone->OnClicked([this] { OnToneMode(); });
    connect(m_pArs144, &QCheckBox::clicked, this, [this] { OnArs(true); });
    connect(m_pArs430, &QCheckBox::clicked, this, [this] { OnArs(false); });
    connect(m_pOffset, &COXMaskedEdit::editChange, this, [this] { m_pApply->setEnabled(true); });
    connect(m_pStandard, &QComboBox::activated, this, [this](int) { OnStandardOffset(); });
    connect(m_pApply, &QPushButton::clicked, this, &CRepeaterPageGeneral::OnApplyOffset);
}

CRepeaterPageGeneral::~CRepeaterPageGeneral() = default;

void CRepeaterPageGeneral::TakeControls()
{
    m_bArs144 = m_pArs144->isChecked();
    m_bArs430 = m_pArs430->isChecked();
    m_nShift = m_pShift->Get();
    m_nToneMode = m_pTone->Get();
}

QStringList CRepeaterPageGeneral::Settings(bool bWithOffset)
{
    QStringList settings = {RepeaterOffsetWrite::ShiftSetting(), RepeaterOffsetWrite::ToneModeSetting(),
                            ArsSetting(true), ArsSetting(false)};
    if (bWithOffset)
        settings << CCatLink::RepeaterOffsetSetting();
    return settings;
}

QString CRepeaterPageGeneral::ArsSetting(bool b144)
{
    return b144 ? QStringLiteral("144 MHz ARS") : QStringLiteral("430 MHz ARS");
}

QStringList CRepeaterPageGeneral::ReadPage(bool bWithOffset)
{
    QStringList read;
    if (m_pPanel && m_pPanel->PollRadio(true)) {
        read = Settings(bWithOffset);
        const uint8_t ars = m_pPanel->GetEepromByte(0x5F);
        m_bArs144 = (ars >> 6) & 1;
        m_bArs430 = (ars >> 5) & 1;
        m_nShift = (m_pPanel->GetRecordByte(1) >> 6) & 3;
        m_nToneMode = m_pPanel->GetRecordByte(4) & 3;
        m_pArs144->setChecked(m_bArs144);
        m_pArs430->setChecked(m_bArs430);
        m_pShift->Set(m_nShift);
        m_pTone->Set(m_nToneMode);
        if (bWithOffset)
            RepeaterControls::ShowOffset(m_pOffset, recordOffset(*m_pPanel));
    }
    m_pApply->setEnabled(false);
    return read;
}

void CRepeaterPageGeneral::WriteChoice(CRadioGroup& group, int& nMember, const QString& strSetting, int nOffset,
                                       uint8_t nMask, int nShift, const QString& strDescription)
{
    const CWaitCursor wait;
    const int shown = nMember;
    TakeControls();
    if (!m_pLink || nMember < 0) {
        ReadPage(false);
        return;
    }
    writeAndRead(
        this, m_pLink, strSetting,
        [&] { m_pLink->WriteBandRecordBits(nOffset, nMask, uint8_t(nMember << nShift), strDescription); },
        [&group, &nMember, shown] {
            nMember = shown;
            group.Set(shown);
        },
        [this] { return ReadPage(false); });
}

void CRepeaterPageGeneral::OnShift()
{
    WriteChoice(*m_pShift, m_nShift, RepeaterOffsetWrite::ShiftSetting(), 1, 0xC0, 6,
                QStringLiteral("Setting repeater offset"));
}

void CRepeaterPageGeneral::OnToneMode()
{
    WriteChoice(*m_pTone, m_nToneMode, RepeaterOffsetWrite::ToneModeSetting(), 4, 0x03, 0,
                QStringLiteral("Setting repeater tone"));
}

void CRepeaterPageGeneral::OnArs(bool b144)
{
    const CWaitCursor wait;
    int& ars = b144 ? m_bArs144 : m_bArs430;
    const int shown = ars;
    TakeControls();
    if (!m_pLink) {
        ReadPage(false);
        return;
    }
    const QString name = ArsSetting(b144);
    writeAndRead(
        this, m_pLink, name, [this, b144, &ars, name] { m_pLink->SetEepromBit(0x5F, b144 ? 6 : 5, ars, name); },
        [this, b144, &ars, shown] {
            ars = shown;
            (b144 ? m_pArs144 : m_pArs430)->setChecked(shown);
        },
        [this] { return ReadPage(false); });
}

void CRepeaterPageGeneral::OnStandardOffset()
{
    RepeaterControls::ChooseStandardOffset(m_pStandard, m_pOffset);
}

void CRepeaterPageGeneral::OnApplyOffset()
{
    if (!RepeaterControls::CheckOffsetEntered(this, m_pOffset))
        return;
    const bool dualWatch = m_pPanel && m_pPanel->IsDualWatch();
    const CRadioWait wait = writeWait(this, m_pLink);
    if (!m_pLink) {
        ReadPage(true);
        return;
    }
    CSettingWrites writes(m_pLink);
    RepeaterOffsetWrite::Write(*m_pLink, writes, dualWatch, m_pOffset->GetFrequency());
    tellAroundRead(writes, writes.SentUnknown(), [this] { return ReadPage(true); });
}

// ------------------------------------------------------ CTCSS and DCS pages

CRepeaterPageTones::CRepeaterPageTones(bool bDcs, CRepeaterPanel* pPanel, CCatLink* pLink)
    : CPropertyPage(bDcs ? 322 : 323), m_bDcs(bDcs), m_pPanel(pPanel), m_pLink(ToolSupport::Link(pLink))
{
    setWindowTitle(bDcs ? QStringLiteral("DCS") : QStringLiteral("CTCSS"));
    m_pList = new QListWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    RepeaterControls::FillToneList(m_pList, bDcs ? ToneTables::DcsTexts() : ToneTables::CtcssTexts());
    RepeaterControls::SelectIndex(m_pList, 0);
    m_pList->setGeometry(8, 8, 300, 180);
    setMinimumSize(316, 196);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
}

CRepeaterPageTones::~CRepeaterPageTones() = default;

QString CRepeaterPageTones::Setting() const
{
    return m_bDcs ? RepeaterOffsetWrite::DcsSetting() : RepeaterOffsetWrite::CtcssSetting();
}

QStringList CRepeaterPageTones::ReadPage()
{
    if (!m_pPanel || !m_pPanel->PollRadio(false))
        return {};
    const int value = m_bDcs ? (m_pPanel->GetRecordByte(7) & 0x7F) : (m_pPanel->GetRecordByte(6) & 0x3F);
    m_nShown = value % m_pList->count();
    RepeaterControls::SelectIndex(m_pList, m_nShown);
    return {Setting()};
}

void CRepeaterPageTones::OnSelChange()
{
    const CWaitCursor wait;
    const int index = m_pList->currentRow();
    if (m_pLink && index >= 0)
        writeAndRead(
            this, m_pLink, Setting(),
            [this, index] {
                if (m_bDcs)
                    m_pLink->WriteDcsCodeIndex(index);
                else
                    m_pLink->WriteCtcssToneIndex(index);
            },
            [this] { RepeaterControls::SelectIndex(m_pList, m_nShown); }, [this] { return ReadPage(); });
    else
        ReadPage();
    // A click selects the row clicked only after this handler: once it is
    // over, the row the list stands on is the one selected again.
    QTimer::singleShot(0, m_pList, [list = m_pList] { RepeaterControls::SelectIndex(list, list->currentRow()); });
}

void CRepeaterPageTones::resizeEvent(QResizeEvent* event)
{
    CPropertyPage::resizeEvent(event);
    // Equal margins on both sides; height and position stay.
    if (m_pList)
        m_pList->setGeometry(m_pList->x(), m_pList->y(), width() - 2 * m_pList->x(), m_pList->height());
}

// ------------------------------------------------------------------- sheet

CRepeaterSheet::CRepeaterSheet(CRepeaterPanel* pPanel, QWidget* pParent, CCatLink* pLink)
    : CPropertySheet(QStringLiteral("Repeater Settings"), pParent, 0),
      m_pGeneral(new CRepeaterPageGeneral(pPanel, pLink)),
      m_pCtcss(new CRepeaterPageTones(false, pPanel, pLink)),
      m_pDcs(new CRepeaterPageTones(true, pPanel, pLink)), m_pLink(ToolSupport::Link(pLink))
{
    SetNoButtons();
    AddPage(m_pGeneral);
    AddPage(m_pCtcss);
    AddPage(m_pDcs);
}

CRepeaterSheet::~CRepeaterSheet()
{
    delete m_pRefresh;
    delete m_pNote;
}

bool CRepeaterSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);

    const QSize button = m_pGeneral->GetApplyButton()->sizeHint();
    const QRect tab = GetTabControl()->geometry();
    const int margin = (width() - tab.width()) / 2;
    const QRect refresh(tab.right() - button.width() + 1, tab.bottom() + 1 + margin - kEdge, button.width(),
                        button.height());
    const QRect note(QPoint(tab.left(), refresh.top()), QPoint(refresh.left() - 2, refresh.bottom()));
    resize(width(), height() + margin + button.height());

    m_pRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    SetDlgCtrlID(m_pRefresh, ID_REFRESH);
    m_pRefresh->setAutoDefault(false);
    m_pRefresh->setGeometry(refresh);
    m_pRefresh->setFont(font());
    m_pRefresh->show();
    connect(m_pRefresh, &QPushButton::clicked, this, &CRepeaterSheet::Refresh);
    m_pNote = new QLabel(QStringLiteral("Updates are applied immediately (except shift)"), this);
    m_pNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pNote->setGeometry(note);
    m_pNote->setFont(font());
    m_pNote->show();

    Refresh();
    return result;
}

void CRepeaterSheet::Refresh()
{
    const CWaitCursor cursor;
    const CRadioWait wait(m_pLink, waitParent(this), windowTitle(),
                          QStringLiteral("Reading the repeater settings. Waiting for the radio to answer..."));
    QStringList read = m_pGeneral->ReadPage(true);
    // Given up: the pages not read keep what they show.
    if (!wait.Cancelled())
        read << m_pCtcss->ReadPage();
    if (!wait.Cancelled())
        read << m_pDcs->ReadPage();
    // What the radio gave settles what changes sent before left unknown.
    settleUnknown(read);
}

void CRepeaterSheet::closeEvent(QCloseEvent* event)
{
    // Closing only hides the sheet: its pages live on for the next time.
    event->ignore();
    hide();
}

void CRepeaterSheet::OnCancel()
{
    hide();
}
