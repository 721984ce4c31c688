/*
 * Shows a dialog that sends a text once or repeatedly through a CBeaconCycle, which the dialog
 * drives and reports on. The constructor restores the option, both intervals and the text from the
 * registry, builds the cycle's Host from callbacks into the receive form and the main frame, and
 * lays out the controls. OnInitDialog then fills the controls and starts a 100 ms timer. Each tick
 * goes through OnTimer, which refreshes the buttons, copies the controls into the cycle while it
 * sends or waits, advances it with the current millisecond time and shows its status. Start and
 * Stop copy the controls and save them to the registry before they act on the cycle.
 */
#include "brevio/tools/BeaconDlg.h"

#include "brevio/core/FormRx.h"
#include "brevio/core/MainFrame.h"
#include "brevio/tools/EditText.h"
#include "shared/FontFactory.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OneLineField.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QButtonGroup>
#include <QPointer>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimerEvent>
#include <chrono>

namespace {
const QString kOption = QStringLiteral("CBeaconDlg::m_nOption");
const QString kEvery = QStringLiteral("CBeaconDlg::m_strEvery");
const QString kCont = QStringLiteral("CBeaconDlg::m_strCont");
const QString kText = QStringLiteral("CBeaconDlg::m_strText");
} // namespace

CBeaconDlg::CBeaconDlg(QWidget* pParent, const QString& strTxText, CFormRx* pForm) : CBaseDialog(IDD, pParent)
{
    const CRegistry registry;
    // The option indexes the three radio buttons in OnInitDialog, so a stored value outside 0..2
    // is pulled in: 5 becomes 2 and -1 becomes 0.
    m_nOption = std::clamp(registry.GetInt(kOption, 0), 0, 2);
    m_strEvery = registry.GetString(kEvery, QStringLiteral("1"));
    m_strCont = registry.GetString(kCont, QStringLiteral("30"));
    // The transmit text passed in is used only when no beacon text has been saved.
    m_strText = registry.GetString(kText, strTxText);
    if (pParent)
        m_strFrameCaption = pParent->windowTitle();

    // With no form, send and stop stay unset; the four state queries below are set either way.
    CBeaconCycle::Host host;
    if (pForm) {
        // The QPointer goes null if the form is destroyed while the dialog is open, so send then
        // returns an empty string and stop does nothing.
        QPointer<CFormRx> form(pForm);
        host.send = [form](const QString& strText) {
            return form ? form->BeaconSend(true, strText) : QString();
        };
        host.stop = [form] {
            if (form)
                form->BeaconSend(false, QString());
        };
    }
    // Each query looks the main frame up at call time; with no frame it answers false, or an empty
    // note.
    host.isTransmitting = [] {
        const CMainFrame* frame = GetMainFrame();
        return frame && frame->IsTransmitting();
    };
    host.isHeld = [] {
        const CMainFrame* frame = GetMainFrame();
        return frame && frame->IsWarningRadioMayTransmit();
    };
    host.isOverPending = [] {
        const CMainFrame* frame = GetMainFrame();
        return frame && (frame->IsOverUnderWay() || frame->IsStartPending());
    };
    host.whyNotSent = [] {
        const CMainFrame* frame = GetMainFrame();
        return frame ? frame->TxStopNote() : QString();
    };
    m_cycle = std::make_unique<CBeaconCycle>(std::move(host));

    setWindowTitle(QStringLiteral("Beacon"));
    resize(470, 330);
    m_pOption[0] = new QRadioButton(QStringLiteral("&Once"), this);
    m_pOption[1] = new QRadioButton(QStringLiteral("Repeat ever&y:"), this);
    m_pOption[2] = new QRadioButton(QStringLiteral("Repeat &after:"), this);
    auto* group = new QButtonGroup(this);
    // The button group ids 0..2 are the option indices that ReadControls stores; the dialog
    // control ids are separate.
    const int optionIds[] = {IDC_ONCE, IDC_EVERY, IDC_AFTER};
    for (int i = 0; i < 3; ++i) {
        SetDlgCtrlID(m_pOption[i], unsigned(optionIds[i]));
        group->addButton(m_pOption[i], i);
        m_pOption[i]->setGeometry(8, 8 + 26 * i, 120, 22);
    }
    m_pEvery = new QLineEdit(this);
    SetDlgCtrlID(m_pEvery, IDC_EVERY_EDIT);
    m_pEvery->setMaxLength(3);
    m_pEvery->setGeometry(132, 34, 44, 22);
    m_pEverySpin = new COwnSpinButtonCtrl(this);
    SetDlgCtrlID(m_pEverySpin, IDC_EVERY_SPIN);
    m_pEverySpin->setGeometry(176, 34, 16, 22);
    auto* minutes = new QLabel(QStringLiteral("minutes (counted from each start)"), this);
    minutes->setGeometry(198, 34, 260, 22);
    m_pAfter = new QLineEdit(this);
    SetDlgCtrlID(m_pAfter, IDC_AFTER_EDIT);
    m_pAfter->setMaxLength(3);
    m_pAfter->setGeometry(132, 60, 44, 22);
    m_pAfterSpin = new COwnSpinButtonCtrl(this);
    SetDlgCtrlID(m_pAfterSpin, IDC_AFTER_SPIN);
    m_pAfterSpin->setGeometry(176, 60, 16, 22);
    auto* seconds = new QLabel(QStringLiteral("seconds (after each end)"), this);
    seconds->setGeometry(198, 60, 260, 22);
    auto* textLabel = new QLabel(QStringLiteral("Text to send:"), this);
    textLabel->setGeometry(8, 90, 200, 18);
    m_pText = new QPlainTextEdit(this);
    SetDlgCtrlID(m_pText, IDC_TEXT);
    // A tab would go on air; Tab moves on to the next field, as in a dialog.
    m_pText->setTabChangesFocus(true);
    // The text goes on air and into the beacon file, both one byte a character.
    OneLine::KeepFileText(m_pText, true);
    m_pText->setGeometry(8, 110, 454, 120);
    m_pStatus = new CColourStatic(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    m_pStatus->setGeometry(8, 238, 454, 20);
    auto* line = new QFrame(this);
    SetDlgCtrlID(line, IDC_LINE);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(8, 262, 454, 4);
    struct ButtonRow {
        int id;
        const char* text;
    };
    const ButtonRow buttons[] = {{IDC_START, "&Start"}, {IDC_STOP, "S&top"}, {IDC_OPEN, "Op&en"},
                                 {IDC_SAVE, "Sa&ve"},   {2, "Cancel"}};
    int x = 8;
    for (const ButtonRow& row : buttons) {
        auto* b = new COXBitmapButton(this);
        SetDlgCtrlID(b, unsigned(row.id));
        b->SetButtonText(QString::fromLatin1(row.text));
        b->setGeometry(x, 272, 84, 30);
        // Cancel stands apart, at the right edge.
        x += row.id == IDC_SAVE ? 100 : 90;
    }
    // Start is there as soon as the text is, not a tick later: a key or click
    // right after Open or typing was lost.
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(Button(IDC_START), &QPushButton::clicked, this, [this] { OnStart(); });
    connect(Button(IDC_STOP), &QPushButton::clicked, this, [this] { OnStop(); });
    connect(Button(IDC_OPEN), &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(Button(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(Button(2), &QPushButton::clicked, this, [this] { OnCancel(); });
    // Typing an interval chooses its option (only the operator's typing).
    connect(m_pEvery, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The spin follows the typed text as the cycle parses it, so the spin and the edit agree.
        m_pEverySpin->SetPos(CBeaconCycle::EveryMinutes(text));
        // m_bReady keeps the option restored from the registry until OnInitDialog has finished
        // filling the controls.
        if (m_bReady)
            m_pOption[CBeaconCycle::Every]->setChecked(true);
    });
    connect(m_pAfter, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pAfterSpin->SetPos(CBeaconCycle::AfterSeconds(text));
        if (m_bReady)
            m_pOption[CBeaconCycle::After]->setChecked(true);
    });
    // SetPos in OnInitDialog can move the spins before m_bReady is set; only later moves choose
    // the matching option.
    for (COwnSpinButtonCtrl* spin : {m_pEverySpin, m_pAfterSpin}) {
        connect(spin, &COwnSpinButtonCtrl::positionChanged, this, [this, spin] {
            if (m_bReady)
                m_pOption[spin == m_pEverySpin ? CBeaconCycle::Every : CBeaconCycle::After]->setChecked(true);
        });
    }

    // Only the text, the status, the rule and the button row are given anchors for resizing.
    static const DialogGeometry::AnchorRow anchors[] = {
        {IDC_TEXT, 2, 2, 0, 0},  {IDC_STATUS, 2, 0, 0, 2}, {IDC_LINE, 2, 0, 0, 2}, {IDC_START, 0, 0, 0, 2},
        {IDC_STOP, 0, 0, 0, 2},  {IDC_OPEN, 0, 0, 0, 2},   {IDC_SAVE, 0, 0, 0, 2}, {2, 0, 0, 0, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CBeaconDlg::~CBeaconDlg() = default;

// Replaces the whole cycle, so whatever state the previous cycle held is dropped.
void CBeaconDlg::SetHost(CBeaconCycle::Host host)
{
    m_cycle = std::make_unique<CBeaconCycle>(std::move(host));
}

COXBitmapButton* CBeaconDlg::Button(int nId) const
{
    return qobject_cast<COXBitmapButton*>(GetDlgItem(unsigned(nId)));
}

qint64 CBeaconDlg::Now() const
{
    using namespace std::chrono;
    // The steady clock only moves forward, so a change to the wall clock cannot stretch or shorten
    // an interval.
    return m_clock ? m_clock() : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool CBeaconDlg::OnInitDialog()
{
    // The base initialisation runs first, before any control is filled.
    CBaseDialog::OnInitDialog();
    const CFontFactory fonts(this);
    m_pText->setFont(fonts.CreateCourier10());
    m_pStatus->SetLogFont(fonts.CreateSansSerif(8, true));
    m_pStatus->SetColours(RGB(0, 0, 0), RGB(0, 255, 0));
    // The title becomes "Beacon: " followed by the parent's caption taken in the constructor.
    setWindowTitle(windowTitle() + QStringLiteral(": ") + m_strFrameCaption);
    m_pEverySpin->SetBuddy(m_pEvery);
    // The ranges are set before the positions below, so each spin has its limits when its position
    // is given.
    m_pEverySpin->SetRange(CBeaconCycle::kEveryMin, CBeaconCycle::kEveryMax);
    m_pAfterSpin->SetBuddy(m_pAfter);
    m_pAfterSpin->SetRange(CBeaconCycle::kAfterMin, CBeaconCycle::kAfterMax);
    // The edits get the stored strings as they were saved; the spins get the values parsed from
    // those strings.
    m_pEvery->setText(m_strEvery);
    m_pAfter->setText(m_strCont);
    m_pEverySpin->SetPos(CBeaconCycle::EveryMinutes(m_strEvery));
    m_pAfterSpin->SetPos(CBeaconCycle::AfterSeconds(m_strCont));
    // m_nOption is within 0..2 because of the clamp in the constructor.
    m_pOption[m_nOption]->setChecked(true);
    m_pText->setPlainText(m_strText);
    struct Picture {
        int id, bitmap;
        COLORREF transparent;
        bool disabledLook;
    };
    // Start, Stop, Open and Save get the disabled look flag; Cancel does not.
    const Picture pictures[] = {{IDC_START, 212, RGB(255, 255, 255), true},
                                {IDC_STOP, 737, RGB(255, 255, 255), true},
                                {IDC_OPEN, 388, RGB(255, 0, 0), true},
                                {IDC_SAVE, 218, RGB(255, 0, 0), true},
                                {2, 314, RGB(0, 0, 255), false}};
    for (const Picture& p : pictures) {
        COXBitmapButton* b = Button(p.id);
        b->LoadBitmapResource(p.bitmap, false, p.transparent);
        b->SetLookFlag(p.disabledLook);
    }
    const QImage icon = artwork::icon(139);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // From here on, changes to the spins and the interval edits choose their option.
    m_bReady = true;
    // One pass now sets the buttons and status at once instead of 100 ms later.
    OnTimer();
    m_timer.start(kTimerMs, this);
    return true;
}

void CBeaconDlg::ReadControls()
{
    // If no option is checked, m_nOption keeps its previous value.
    for (int i = 0; i < 3; ++i)
        if (m_pOption[i]->isChecked())
            m_nOption = i;
    m_strEvery = m_pEvery->text();
    m_strCont = m_pAfter->text();
    m_strText = m_pText->toPlainText();
    // The cycle receives the interval strings as typed; parsing them is left to the cycle.
    m_cycle->SetOption(m_nOption);
    m_cycle->SetEvery(m_strEvery);
    m_cycle->SetAfter(m_strCont);
    m_cycle->SetText(m_strText);
}

void CBeaconDlg::WriteRegistry() const
{
    const CRegistry registry;
    registry.WriteInt(kOption, m_nOption);
    registry.WriteString(kEvery, m_strEvery);
    registry.WriteString(kCont, m_strCont);
    registry.WriteString(kText, m_strText);
}

void CBeaconDlg::OnStart()
{
    // The time is read before the controls and registry are handled, so the start is stamped at
    // the click.
    const qint64 now = Now();
    ReadControls();
    WriteRegistry();
    m_cycle->Start(now);
    // Refreshes buttons and status at once, without waiting for the next tick.
    OnTimer();
}

void CBeaconDlg::OnStop()
{
    // Stopping also saves, so the values in force when the beacon stopped are remembered.
    ReadControls();
    WriteRegistry();
    m_cycle->Stop();
    OnTimer();
}

void CBeaconDlg::OnOpen()
{
    // The text changes only when a file is chosen and read; textChanged then updates the buttons.
    LoadEditTextFromFile(this, m_pText, DefaultFileName());
}

void CBeaconDlg::OnSave()
{
    SaveEditTextToFile(this, m_pText, DefaultFileName());
}

void CBeaconDlg::OnCancel()
{
    // The timer stops before the dialog closes, so no tick reaches the cycle afterwards.
    m_timer.stop();
    CBaseDialog::OnCancel();
}

QString CBeaconDlg::GetStatusText() const
{
    return m_pStatus->text();
}

void CBeaconDlg::UpdateButtons()
{
    // Any character, whitespace included, counts as text.
    const bool hasText = !m_pText->toPlainText().isEmpty();
    const CBeaconCycle::State state = m_cycle->GetState();
    Button(IDC_SAVE)->Enable(hasText);
    // Start needs an idle cycle and some text; Stop is available in every state except Idle.
    Button(IDC_START)->Enable(state == CBeaconCycle::Idle && hasText);
    Button(IDC_STOP)->Enable(state != CBeaconCycle::Idle);
}

void CBeaconDlg::OnTimer()
{
    UpdateButtons();
    // The state is taken before Tick so the repeat check below can compare it with the state
    // after.
    const CBeaconCycle::State state = m_cycle->GetState();
    // The waiting state reads the intervals as they stand now.
    if (state == CBeaconCycle::Sending || state == CBeaconCycle::Waiting)
        ReadControls();
    // Tick advances the cycle to the given time and returns the status line to show.
    const QString status = m_cycle->Tick(Now());
    // A repeat starts as the Start button does, remembering the values.
    if (state == CBeaconCycle::Waiting && m_cycle->GetState() == CBeaconCycle::Starting)
        WriteRegistry();
    // Setting the label only on a change avoids rewriting it on every 100 ms tick.
    if (status != m_pStatus->text())
        m_pStatus->setText(status);
}

void CBeaconDlg::timerEvent(QTimerEvent* event)
{
    // Any other timer goes to the base class.
    if (event->timerId() == m_timer.timerId()) {
        OnTimer();
        return;
    }
    CBaseDialog::timerEvent(event);
}
