/*
 * A modeless window for logging one radio contact at a time: callsign, power, signal, mode,
 * frequency, comment and a UTC time. With synchronisation on, a timer calls OnSync, which stamps
 * the current UTC time into m_utc and the date field and copies power, frequency and mode from a
 * radio reading. The reading and the clock come from process-wide hooks that SetRadioSource and
 * SetClock replace; by default they are the front panel's display view and std::time. OnOK builds
 * a CLogbookRequest from the fields and hands it to the logbook view, or straight to the logbook
 * database. It then lists the entry at the top of the window's own list when the request was done
 * or kept.
 */
#include "corvane/organisers/LogbookAdd.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/organisers/LogbookDatabase.h"
#include "corvane/organisers/LogbookRequests.h"
#include "corvane/organisers/LogbookView.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OneLineField.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QTimerEvent>

namespace {
// Registry value that keeps the synchronise checkbox between sessions.
const QString kSyncValue = QStringLiteral("CLogbookAdd::m_bSync");

bool panelReading(CLogbookAdd::RadioReading& reading)
{
    // Without a display view there is no reading, and callers leave the radio fields as they are.
    CDisplayView* view = GetDisplayView();
    if (!view)
        return false;
    // The dotted form the panel shows ("7.012.500"), from the last poll.
    reading.strFrequency = CFrequencyText::Format(view->GetFrequency());
    reading.nMode = view->GetMode();
    reading.nPowerLevel = view->GetPowerLevel();
    reading.nSMeter = view->GetSMeter();
    return true;
}

CLogbookAdd::RadioSource& radioSource()
{
    // Function-local static, so the default hook exists from first use and is shared by every
    // CLogbookAdd window.
    static CLogbookAdd::RadioSource source = panelReading;
    return source;
}

std::function<std::time_t()>& syncClock()
{
    // Empty by default, in which case utcNow falls back to std::time.
    static std::function<std::time_t()> now;
    return now;
}

// An all-zero time is how OnOK tells that m_utc was never set by OnSync.
bool isZero(const std::tm& t)
{
    return t.tm_year == 0 && t.tm_mon == 0 && t.tm_mday == 0 && t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
}

QDateTime fromTm(const std::tm& t)
{
    // std::tm counts years from 1900 and months from 0, hence the +1900 and +1; the result is
    // marked UTC because utcNow fills the tm with gmtime.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     Qt::UTC);
}

std::tm utcNow()
{
    // The hook, when set, replaces the system time.
    const std::time_t now = syncClock() ? syncClock()() : std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    return utc;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    // The label sits 4 pixels below its field's top, so its 20-pixel height lines up with the
    // 26-pixel field beside it.
    l->setGeometry(x, y + 4, w, 20);
    // The buddy makes the label's & mnemonic move focus to the field.
    l->setBuddy(buddy);
    return l;
}
} // namespace

void CLogbookAdd::SetRadioSource(RadioSource source)
{
    // An empty source puts the panel reading back, so radioSource() always holds something
    // callable.
    radioSource() = source ? std::move(source) : RadioSource(panelReading);
}

void CLogbookAdd::SetClock(std::function<std::time_t()> now)
{
    syncClock() = std::move(now);
}

CLogbookAdd::CLogbookAdd(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Logbook: Add Entry"));
    setModal(false);
    // Synchronisation is on when the registry holds no value, since 1 is the default.
    m_bSync = GetRegistry().GetInt(kSyncValue, 1) != 0 ? 1 : 0;

    // Created in the tab order of the window.
    m_pCallsign = new QLineEdit(this);
    m_pPower = new QLineEdit(this);
    m_pSignal = new QLineEdit(this);
    m_pComment = new QLineEdit(this);
    m_pDate = new QLineEdit(this);
    m_pFrequency = new QLineEdit(this);
    m_pMode = new COwnComboBox(this);
    m_pList = new COwnListCtrl(this);
    auto* frame = new QFrame(this);
    m_pAdd = new QPushButton(QStringLiteral("&Add"), this);
    m_pSync = new QPushButton(QStringLiteral("Sy&nc"), this);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pSyncCheck = new QCheckBox(QStringLiteral("S&ynchronise with FT-817"), this);
    m_pSignalButton = new COXBitmapButton(this);

    label(this, QStringLiteral("&Callsign:"), m_pCallsign, 10, 10, 80);
    m_pCallsign->setGeometry(92, 10, 120, 26);
    label(this, QStringLiteral("&Power:"), m_pPower, 222, 10, 50);
    m_pPower->setGeometry(274, 10, 70, 26);
    label(this, QStringLiteral("&Signal:"), m_pSignal, 354, 10, 50);
    m_pSignal->setGeometry(406, 10, 80, 26);
    m_pSignalButton->setGeometry(490, 8, 30, 30);
    label(this, QStringLiteral("&Mode:"), m_pMode, 10, 44, 80);
    m_pMode->setGeometry(92, 44, 80, 26);
    label(this, QStringLiteral("&Frequency:"), m_pFrequency, 182, 44, 80);
    m_pFrequency->setGeometry(264, 44, 256, 26);
    label(this, QStringLiteral("Date + time:"), m_pDate, 10, 78, 80);
    m_pDate->setGeometry(92, 78, 428, 26);
    label(this, QStringLiteral("C&omment:"), m_pComment, 10, 112, 80);
    m_pComment->setGeometry(92, 112, 428, 26);
    m_pList->setGeometry(10, 148, 510, 150);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(10, 306, 510, 4);
    m_pAdd->setGeometry(10, 318, 76, 26);
    m_pSync->setGeometry(92, 318, 76, 26);
    m_pCancel->setGeometry(174, 318, 76, 26);
    m_pSyncCheck->setGeometry(262, 320, 258, 22);
    m_pAdd->setDefault(true);
    // The date is written only by OnSync, never typed.
    m_pDate->setReadOnly(true);
    for (QLineEdit* edit : {m_pCallsign, m_pPower, m_pSignal, m_pComment, m_pFrequency}) {
        edit->setMaxLength(CLogbookDatabase::kTextSize);
        OneLine::Keep(edit, edit == m_pCallsign ? OneLine::NoBlanks : 0);
    }
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off so that each new entry, inserted at row 0 by OnOK, keeps the newest
    // contact first.
    m_pList->setSortingEnabled(false);
    m_pSyncCheck->setChecked(m_bSync != 0);

    SetDlgCtrlID(m_pCallsign, IDC_CALLSIGN);
    SetDlgCtrlID(m_pPower, IDC_POWER);
    SetDlgCtrlID(m_pSignal, IDC_SIGNAL);
    SetDlgCtrlID(m_pComment, IDC_COMMENT);
    SetDlgCtrlID(m_pDate, IDC_DATE);
    SetDlgCtrlID(m_pFrequency, IDC_FREQUENCY);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    SetDlgCtrlID(m_pList, IDC_LIST);
    SetDlgCtrlID(frame, IDC_FRAME);
    SetDlgCtrlID(m_pAdd, platform::IDOK);
    SetDlgCtrlID(m_pSync, IDC_SYNC);
    SetDlgCtrlID(m_pCancel, platform::IDCANCEL);
    SetDlgCtrlID(m_pSyncCheck, IDC_SYNC_CHECK);
    SetDlgCtrlID(m_pSignalButton, IDC_SIGNAL_BUTTON);

    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pSync, &QPushButton::clicked, this, [this] { OnSync(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pSyncCheck, &QCheckBox::clicked, this, [this] { OnSyncCheck(); });
    connect(m_pSignalButton, &QPushButton::clicked, this, [this] { OnSignalButton(); });

    resize(530, 354);
    static const DialogGeometry::AnchorRow anchors[] = {
        {IDC_DATE, 2, 0, 0, 0},      {IDC_FREQUENCY, 2, 0, 0, 0},      {IDC_COMMENT, 2, 0, 0, 0},
        {IDC_LIST, 2, 2, 0, 0},      {IDC_FRAME, 2, 0, 0, 2},          {platform::IDOK, 0, 0, 0, 2},
        {platform::IDCANCEL, 0, 0, 0, 2}, {IDC_SYNC, 0, 0, 0, 2},      {IDC_SYNC_CHECK, 0, 0, 0, 2},
    };
    SetAnchors(anchors, int(std::size(anchors)));
}

CLogbookAdd::~CLogbookAdd() = default;

bool CLogbookAdd::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    QList<ListColumn> columns;
    for (const QString& caption : CLogbookDatabase::ColumnCaptions())
        columns.append({caption, LVCFMT_LEFT});
    m_pList->SetColumns(columns);
    m_pList->SetFullRowSelect();
    m_pList->AutoSizeColumns();

    struct ModeItem {
        const char* pText;
        uint32_t nCode;
    };
    static const ModeItem modes[] = {{"LSB", 0}, {"USB", 1}, {"CW", 2},   {"CWR", 3}, {"AM", 4},
                                     {"FM", 8},  {"WFM", 6}, {"DIG", 10}, {"PKT", 12}};
    for (const ModeItem& m : modes)
        m_pMode->AddItem(QString::fromLatin1(m.pText), m.nCode);
    // The box is sorted by text after filling, and each mode keeps its code as item data, so
    // SelectByData still finds it.
    m_pMode->model()->sort(0);

    m_pSignalButton->LoadBitmapResource(238, false, RGB(255, 0, 255));
    m_pSignalButton->SetHotTrack(true);
    m_pSignalButton->setToolTip(QStringLiteral("Signal report from the S-meter"));
    // Applies the stored synchronise state to the fields before the first timer tick.
    OnSyncCheck();
    m_timer.start(kSyncTimerMs, this);
    return true;
}

void CLogbookAdd::OnSyncCheck()
{
    // Each click stores the choice at once. While synchronising, frequency and power are read-only
    // and the mode box and Sync button are disabled, since the timer refreshes them.
    m_bSync = m_pSyncCheck->isChecked() ? 1 : 0;
    GetRegistry().WriteInt(kSyncValue, m_bSync);
    m_pFrequency->setReadOnly(m_bSync != 0);
    m_pPower->setReadOnly(m_bSync != 0);
    m_pMode->setEnabled(m_bSync == 0);
    m_pSync->setEnabled(m_bSync == 0);
}

void CLogbookAdd::OnTimer()
{
    // A hidden window is not refreshed.
    if (m_bSync && isVisible())
        OnSync();
}

void CLogbookAdd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        OnTimer();
        return;
    }
    // Timers other than m_timer go to the base dialog.
    CBaseDialog::timerEvent(event);
}

QString CLogbookAdd::PowerText(int nLevel)
{
    // Levels 0 to 3 give the texts below; any other level gives an empty string, which OnSync puts
    // into the power field as it is.
    switch (nLevel) {
    case 0: return QStringLiteral("5.0 W");
    case 1: return QStringLiteral("2.5 W");
    case 2: return QStringLiteral("1.0 W");
    case 3: return QStringLiteral("0.5 W");
    default: return {};
    }
}

QString CLogbookAdd::SignalText(int nSMeter)
{
    // Readings up to 9 are plain S-units and each step above adds 10 dB, e.g. 5 gives "S5" and 12
    // gives "S9+30db".
    if (nSMeter <= 9)
        return QStringLiteral("S%1").arg(nSMeter);
    return QStringLiteral("S9+%1db").arg((nSMeter - 9) * 10);
}

void CLogbookAdd::OnSync()
{
    // m_utc keeps the time of the last synchronisation, and OnOK logs that time rather than the
    // moment Add is pressed.
    m_utc = utcNow();
    const QString date = CLogbookDatabase::DateText(fromTm(m_utc)) + QStringLiteral(" UTC");
    // Only a changed text is put in, so a field is not rewritten ten times a second.
    auto put = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    put(m_pDate, date);
    RadioReading reading;
    // The date is updated even when no reading is to be had; the radio fields are then left as
    // they were.
    if (!radioSource()(reading))
        return;
    put(m_pPower, PowerText(reading.nPowerLevel));
    put(m_pFrequency, reading.strFrequency);
    // Only the low seven bits of the mode are matched against the box's codes.
    m_pMode->SelectByData(reading.nMode & 0x7F);
}

void CLogbookAdd::OnSignalButton()
{
    RadioReading reading;
    // The signal report is taken only on request, never by the timer.
    if (radioSource()(reading))
        m_pSignal->setText(SignalText(reading.nSMeter));
}

void CLogbookAdd::Deliver(CLogbookRequest& request)
{
    // With the logbook view open, the request's address travels with the message, so the view
    // works on the same object OnOK reads afterwards; otherwise the database adds it directly.
    if (CLogbookView* view = GetLogbookView())
        SendRegisteredMessage(view, RegisteredMessage::nMsgLogbookAdd, 0, reinterpret_cast<intptr_t>(&request));
    else
        GetLogbookDatabase().Add(request);
}

void CLogbookAdd::OnOK()
{
    OrganiserCursor wait;
    CLogbookRequest request;
    request.strCallsign = m_pCallsign->text();
    request.strComment = m_pComment->text();
    request.strFrequency = m_pFrequency->text();
    request.strPower = m_pPower->text();
    request.strSignal = m_pSignal->text();
    request.strMode = m_pMode->currentText();
    request.strDateTime = m_pDate->text();
    request.utc = m_utc;
    // Never synchronised: the contact is logged now rather than at no date.
    if (isZero(request.utc)) {
        request.utc = utcNow();
        request.strDateTime = CLogbookDatabase::DateText(fromTm(request.utc));
    }
    {
        // What the logbook says of this entry is said over this window, and
        // the keyboard comes back here, to the next contact.
        CLogbookDatabase& store = GetLogbookDatabase();
        QWidget* const owner = store.GetOwner();
        // The previous owner is put back afterwards, so the shared database reports over whatever
        // window it used before.
        store.SetOwner(this);
        Deliver(request);
        store.SetOwner(owner);
    }
    // A kept entry is listed too: the program has it, and adding it again
    // would log the contact twice.
    if (!request.nDone && !request.nKept)
        return;
    QString date = request.strDateTime;
    // The list shows the date without the " UTC" suffix that OnSync adds.
    date.remove(QStringLiteral(" UTC"));
    // Inserting at row 0 puts the newest contact first.
    m_pList->InsertItem(0, date);
    const QString cells[] = {request.strCallsign, request.strFrequency, request.strMode, request.strPower, QString(),
                             request.strComment};
    // The six texts fill columns 1 to 6, to the right of the date in column 0.
    for (int c = 0; c < 6; ++c)
        m_pList->SetItemText(0, c + 1, cells[c]);
    m_pList->AutoSizeColumns(false, 20);
    // The window stays for the next contact, its fields kept: the next call
    // typed at once replaces this one, as when the window opens.
    m_pCallsign->setFocus(Qt::OtherFocusReason);
    m_pCallsign->selectAll();
}
