// The beacon: the repetition on a fake clock (both repeat options, the
// countdown, "[stop]", Stop), the intervals held to their ranges, and the
// dialog's buttons, remembered values and text files.
#include "ToolsFixture.h"

#include "brevio/tools/BeaconCycle.h"
#include "brevio/tools/BeaconDlg.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OneLineField.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <utility>

namespace {

// The sending window and the transmitter, as the cycle sees them.
struct FakeStation {
    bool transmitting = false;
    QStringList sent;
    QString refusal;  // why a start sends nothing; empty: it goes on the air
    int stops = 0;
    CBeaconCycle::Host Host()
    {
        CBeaconCycle::Host host;
        host.send = [this](const QString& text) {
            sent << text;
            return refusal;
        };
        host.stop = [this] {
            ++stops;
            transmitting = false;
        };
        host.isTransmitting = [this] { return transmitting; };
        return host;
    }
};

// A moment of the steady clock, in milliseconds.
const qint64 kT0 = 86'400'000;

// One step of a script: at a time (seconds after kT0) with the transmitter
// in a state, the tick answers a status and leaves a state.
struct Step {
    double at;
    bool transmitting;
    const char* status;
    CBeaconCycle::State state;
    int sent;  // transmissions started so far
};

void RunScript(CBeaconCycle& cycle, FakeStation& station, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        station.transmitting = s.transmitting;
        EXPECT_EQ(cycle.Tick(kT0 + qint64(s.at * 1000)), QString::fromLatin1(s.status));
        EXPECT_EQ(cycle.GetState(), s.state);
        EXPECT_EQ(station.sent.size(), s.sent);
    }
}

TEST(BeaconCycle, RepeatEveryCountsFromEachStart)
{
    FakeStation station;
    CBeaconCycle cycle(station.Host());
    cycle.SetOption(CBeaconCycle::Every);
    cycle.SetEvery(QStringLiteral("1"));
    cycle.SetText(QStringLiteral("QT9XVK beacon"));
    EXPECT_EQ(cycle.Tick(kT0), QStringLiteral("- Rx -"));
    cycle.Start(kT0);
    ASSERT_EQ(station.sent, QStringList{QStringLiteral("QT9XVK beacon[stop]")});
    using S = CBeaconCycle;
    RunScript(cycle, station,
              {
                  {0.1, false, "Starting...", S::Starting, 1},
                  {0.2, true, "Starting...", S::Sending, 1},
                  {20, true, "Sending...", S::Sending, 1},
                  // Forty seconds of sending, then twenty to wait.
                  {40, false, "Sending...", S::Waiting, 1},
                  {40, false, "Waiting... 00:00:20", S::Waiting, 1},
                  {40.1, false, "Waiting... 00:00:19", S::Waiting, 1},
                  {59.9, false, "Waiting... 00:00:00", S::Waiting, 1},
                  {60, false, "Waiting...", S::Starting, 2},
                  {60.1, true, "Starting...", S::Sending, 2},
              });
    EXPECT_EQ(cycle.GetStartTime(), kT0 + 60000);
    EXPECT_EQ(station.sent[1], QStringLiteral("QT9XVK beacon[stop]"));
    // Stop in any state.
    cycle.Stop();
    EXPECT_EQ(station.stops, 1);
    EXPECT_EQ(cycle.GetState(), S::Idle);
    RunScript(cycle, station, {{200, false, "- Rx -", S::Idle, 2}, {201, true, "- Tx -", S::Idle, 2}});
}

TEST(BeaconCycle, RepeatAfterCountsFromEachEndAndOnceStops)
{
    FakeStation station;
    CBeaconCycle cycle(station.Host());
    cycle.SetOption(CBeaconCycle::After);
    cycle.SetAfter(QStringLiteral("30"));
    // A text that holds the tag already goes as it is.
    cycle.SetText(QStringLiteral("beacon [stop] more"));
    cycle.Start(kT0);
    using S = CBeaconCycle;
    RunScript(cycle, station,
              {
                  {0.1, true, "Starting...", S::Sending, 1},
                  {45, false, "Sending...", S::Waiting, 1},
                  {45.1, false, "Waiting... 00:00:29", S::Waiting, 1},
                  {74.9, false, "Waiting... 00:00:00", S::Waiting, 1},
                  {75, false, "Waiting...", S::Starting, 2},
              });
    EXPECT_EQ(station.sent[0], QStringLiteral("beacon [stop] more"));
    EXPECT_EQ(cycle.GetEndTime(), kT0 + 45000);
    // Unless the text begins with it: a start passes that one over, and
    // nothing would end the over.
    for (const auto& [text, sent] : {std::pair{"[stop]beacon", "[stop]beacon[stop]"},
                                     std::pair{"[STOP]beacon", "[STOP]beacon[stop]"},
                                     std::pair{"[stop]beacon[stop] more", "[stop]beacon[stop] more"},
                                     std::pair{"[stop]", "[stop]"}, std::pair{"b[stop]", "b[stop]"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CBeaconCycle::TextToSend(QString::fromLatin1(text)), QString::fromLatin1(sent));
    }

    // Once: back to idle when the transmission ends.
    FakeStation once;
    CBeaconCycle single(once.Host());
    single.SetText(QStringLiteral("x"));
    single.Start(kT0);
    RunScript(single, once,
              {
                  {0.1, true, "Starting...", S::Sending, 1},
                  {5, false, "Sending...", S::Idle, 1},
                  {500, false, "- Rx -", S::Idle, 1},
              });
    // The option changed to "Once" while waiting ends the repetition.
    FakeStation changed;
    CBeaconCycle later(changed.Host());
    later.SetOption(CBeaconCycle::Every);
    later.SetText(QStringLiteral("x"));
    later.Start(kT0);
    RunScript(later, changed, {{0.1, true, "Starting...", S::Sending, 1}, {5, false, "Sending...", S::Waiting, 1}});
    later.SetOption(CBeaconCycle::Once);
    RunScript(later, changed, {{6, false, "Waiting...", S::Idle, 1}, {100, false, "- Rx -", S::Idle, 1}});
}

// A start the sending window refuses (no sound card): the beacon rests and
// says why until the next start or stop, also when a repeat was refused.
TEST(BeaconCycle, ARefusedStartLeavesTheBeaconIdleSayingWhy)
{
    using S = CBeaconCycle;
    const QString why = QStringLiteral("Not transmitting: the sound card is stopped (Soundcard > Start starts it)");
    FakeStation station;
    station.refusal = why;
    CBeaconCycle cycle(station.Host());
    cycle.SetOption(CBeaconCycle::After);
    cycle.SetAfter(QStringLiteral("30"));
    cycle.SetText(QStringLiteral("x"));
    cycle.Start(kT0);
    EXPECT_EQ(cycle.GetState(), S::Idle);
    RunScript(cycle, station, {{0.1, false, "Not transmitting: the sound card is stopped (Soundcard > Start starts it)", S::Idle, 1},
                               {100, false, "Not transmitting: the sound card is stopped (Soundcard > Start starts it)", S::Idle, 1}});
    cycle.Stop();
    RunScript(cycle, station, {{101, false, "- Rx -", S::Idle, 1}});

    // Refused on a repeat: the repetition rests too.
    station.refusal.clear();
    cycle.Start(kT0 + 200000);
    RunScript(cycle, station, {{200.1, true, "Starting...", S::Sending, 2}, {205, false, "Sending...", S::Waiting, 2}});
    station.refusal = why;
    RunScript(cycle, station, {{235, false, "Waiting...", S::Idle, 3},
                               {236, false, "Not transmitting: the sound card is stopped (Soundcard > Start starts it)", S::Idle, 3}});
}

TEST(BeaconCycle, AnOverRefusedOnItsWayIsTriedAgainAtTheNextRepeatOrRestsWhenSentOnce)
{
    using S = CBeaconCycle;
    const QString why = QStringLiteral("Not transmitting: FT-817 Corvane was busy with the radio");
    const struct {
        const char* name;
        int option;
        std::vector<Step> afterRefusal;  // from the tick that finds the over refused, at 0.5 s
    } cases[] = {
        {"every minute: again a minute after the refused start",
         S::Every,
         {{0.5, false, "Not transmitting: FT-817 Corvane was busy with the radio", S::Waiting, 1},
          {10, false, "Not transmitting: FT-817 Corvane was busy with the radio; Waiting... 00:00:50", S::Waiting, 1},
          {60, false, "Waiting...", S::Starting, 2},
          {60.1, true, "Starting...", S::Sending, 2}}},
        {"30 s after: again 30 s after the refusal",
         S::After,
         {{0.5, false, "Not transmitting: FT-817 Corvane was busy with the radio", S::Waiting, 1},
          {20, false, "Not transmitting: FT-817 Corvane was busy with the radio; Waiting... 00:00:10", S::Waiting, 1},
          {30.5, false, "Waiting...", S::Starting, 2},
          {30.6, true, "Starting...", S::Sending, 2}}},
        {"once: rests, saying why",
         S::Once,
         {{0.5, false, "Not transmitting: FT-817 Corvane was busy with the radio", S::Idle, 1},
          {100, false, "Not transmitting: FT-817 Corvane was busy with the radio", S::Idle, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStation station;
        bool overPending = true;
        CBeaconCycle::Host host = station.Host();
        host.isOverPending = [&] { return overPending; };
        host.whyNotSent = [&] { return why; };
        CBeaconCycle cycle(host);
        cycle.SetOption(c.option);
        cycle.SetEvery(QStringLiteral("1"));
        cycle.SetAfter(QStringLiteral("30"));
        cycle.SetText(QStringLiteral("x"));
        cycle.Start(kT0);
        // The radio program is asked to key the radio: the over waits.
        RunScript(cycle, station, {{0.1, false, "Starting...", S::Starting, 1}, {0.3, false, "Starting...", S::Starting, 1}});
        overPending = false;
        std::vector<Step> steps = c.afterRefusal;
        RunScript(cycle, station, {steps.front()});
        steps.erase(steps.begin());
        // The next start's over is asked for and goes on the air.
        overPending = true;
        RunScript(cycle, station, steps);
        if (c.option != S::Once) {
            // A good over after the refused one says no more of it.
            RunScript(cycle, station, {{steps.back().at + 5, false, "Sending...", S::Waiting, 2}});
            EXPECT_FALSE(cycle.Tick(kT0 + (qint64(steps.back().at) + 6) * 1000).contains(QStringLiteral("busy")));
        }
    }
}

TEST(BeaconCycle, IntervalsAreHeldToTheirRanges)
{
    const struct {
        const char* text;
        int every;
        int after;
    } cases[] = {
        // Nothing or no number: the defaults, never back to back.
        {"", 1, 30},      {"abc", 1, 30}, {" ", 1, 30},
        // 0 and below: the shortest interval.
        {"0", 1, 1},      {"-5", 1, 1},
        {"7", 7, 7},      {" 12 ", 12, 12}, {"999", 999, 999}, {"1000", 999, 999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBeaconCycle::EveryMinutes(QString::fromLatin1(c.text)), c.every) << c.text;
        EXPECT_EQ(CBeaconCycle::AfterSeconds(QString::fromLatin1(c.text)), c.after) << c.text;
    }
    // "Repeat after 0 seconds" still leaves a second to listen.
    FakeStation station;
    CBeaconCycle cycle(station.Host());
    cycle.SetOption(CBeaconCycle::After);
    cycle.SetAfter(QStringLiteral("0"));
    cycle.SetText(QStringLiteral("x"));
    cycle.Start(kT0);
    using S = CBeaconCycle;
    RunScript(cycle, station,
              {
                  {0.1, true, "Starting...", S::Sending, 1},
                  {10, false, "Sending...", S::Waiting, 1},
                  {10.1, false, "Waiting... 00:00:00", S::Waiting, 1},
                  {11, false, "Waiting...", S::Starting, 2},
              });
    // Every 0 minutes means every minute.
    FakeStation every;
    CBeaconCycle blank(every.Host());
    blank.SetOption(CBeaconCycle::Every);
    blank.SetEvery(QString());
    blank.SetText(QStringLiteral("x"));
    blank.Start(kT0);
    RunScript(blank, every,
              {
                  {0.1, true, "Starting...", S::Sending, 1},
                  {10, false, "Sending...", S::Waiting, 1},
                  {10, false, "Waiting... 00:00:50", S::Waiting, 1},
              });
}

TEST(BeaconCycle, CountdownTexts)
{
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "Waiting... 00:00:00"},        {20, "Waiting... 00:00:20"},
        {3599, "Waiting... 00:59:59"},     {3600, "Waiting... 01:00:00"},
        // 999 minutes less 40 seconds of sending; hours are not taken modulo 24.
        {999 * 60 - 40, "Waiting... 16:38:20"}, {100000, "Waiting... 27:46:40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBeaconCycle::WaitingText(c.seconds), QString::fromLatin1(c.text));
    FakeStation station;
    CBeaconCycle cycle(station.Host());
    cycle.SetOption(CBeaconCycle::Every);
    cycle.SetEvery(QStringLiteral("999"));
    cycle.SetText(QStringLiteral("x"));
    cycle.Start(kT0);
    station.transmitting = true;
    cycle.Tick(kT0);
    station.transmitting = false;
    cycle.Tick(kT0 + 40000);
    EXPECT_EQ(cycle.Tick(kT0 + 40000), QStringLiteral("Waiting... 16:38:20"));
}

class BeaconDialog : public testsupport::ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        m_parent.setWindowTitle(QStringLiteral("Channel 2"));
    }
    CBeaconDlg* Open(const QString& txText = QStringLiteral("from the transmit window"))
    {
        m_dialog = std::make_unique<CBeaconDlg>(&m_parent, txText, nullptr);
        m_dialog->SetHost(m_station.Host());
        m_dialog->SetClock([this] {
            ++m_clockReads;
            return m_now;
        });
        m_dialog->show();
        QCoreApplication::processEvents();
        return m_dialog.get();
    }
    bool Enabled(int id) const { return m_dialog->Button(id)->isEnabled(); }
    // Until the dialog's own timer has stepped it twice more (each step
    // reads the clock once): what a step does has been done by then.
    bool TwoSteps()
    {
        const int from = m_clockReads;
        return QTest::qWaitFor([&] { return m_clockReads >= from + 2; }, 5000);
    }
    QWidget m_parent;
    FakeStation m_station;
    qint64 m_now = kT0;
    int m_clockReads = 0;
    std::unique_ptr<CBeaconDlg> m_dialog;
};

TEST_F(BeaconDialog, StartsFromTheTransmitTextAndRemembersOnStartOnly)
{
    CBeaconDlg* dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Beacon: Channel 2"));
    EXPECT_EQ(dialog->TextEdit()->toPlainText(), QStringLiteral("from the transmit window"));
    EXPECT_EQ(dialog->EveryEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->AfterEdit()->text(), QStringLiteral("30"));
    EXPECT_TRUE(dialog->OptionButton(0)->isChecked());
    EXPECT_EQ(dialog->EveryEdit()->maxLength(), 3);
    int lower = 0, upper = 0;
    dialog->EverySpin()->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 999);
    dialog->AfterSpin()->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 999);
    EXPECT_EQ(dialog->GetStatusText(), QStringLiteral("- Rx -"));

    // Typing an interval picks its option.
    QTest::keyClicks(dialog->AfterEdit(), QStringLiteral("5"));
    EXPECT_TRUE(dialog->OptionButton(CBeaconCycle::After)->isChecked());
    dialog->EveryEdit()->selectAll();
    QTest::keyClicks(dialog->EveryEdit(), QStringLiteral("2"));
    EXPECT_TRUE(dialog->OptionButton(CBeaconCycle::Every)->isChecked());
    // So does an arrow of a spin.
    dialog->AfterSpin()->Step(true);
    EXPECT_TRUE(dialog->OptionButton(CBeaconCycle::After)->isChecked());
    EXPECT_EQ(dialog->AfterEdit()->text(), QStringLiteral("306"));

    // Cancel keeps nothing.
    dialog->OnCancel();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CBeaconDlg::m_strCont")), QString());

    // Start keeps all four, the text without the tag it sends.
    dialog = Open();
    dialog->OptionButton(CBeaconCycle::After)->setChecked(true);
    dialog->AfterEdit()->setText(QStringLiteral("45"));
    dialog->TextEdit()->setPlainText(QStringLiteral("CQ de QT9XVK\nbeacon"));
    dialog->OnStart();
    EXPECT_EQ(m_station.sent, QStringList{QStringLiteral("CQ de QT9XVK\nbeacon[stop]")});
    EXPECT_EQ(dialog->GetStatusText(), QStringLiteral("Starting..."));
    const CRegistry registry;
    EXPECT_EQ(registry.GetInt(QStringLiteral("CBeaconDlg::m_nOption"), -1), 2);
    EXPECT_EQ(registry.GetString(QStringLiteral("CBeaconDlg::m_strEvery")), QStringLiteral("1"));
    EXPECT_EQ(registry.GetString(QStringLiteral("CBeaconDlg::m_strCont")), QStringLiteral("45"));
    EXPECT_EQ(registry.GetString(QStringLiteral("CBeaconDlg::m_strText")), QStringLiteral("CQ de QT9XVK\nbeacon"));
    dialog->OnCancel();

    // The next opening takes the remembered values, not the transmit text.
    dialog = Open(QStringLiteral("other"));
    EXPECT_EQ(dialog->TextEdit()->toPlainText(), QStringLiteral("CQ de QT9XVK\nbeacon"));
    EXPECT_TRUE(dialog->OptionButton(CBeaconCycle::After)->isChecked());
    EXPECT_EQ(dialog->AfterEdit()->text(), QStringLiteral("45"));
}

TEST_F(BeaconDialog, ButtonsFollowTheTextAndTheCycle)
{
    CBeaconDlg* dialog = Open(QString());
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_START));
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_SAVE));
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_STOP));
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_OPEN));
    // At once, not at the timer's next step: Start pressed right after Open
    // (or after typing) was lost.
    dialog->TextEdit()->setPlainText(QStringLiteral("beacon"));
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_START));
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_SAVE));
    dialog->TextEdit()->clear();
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_START));
    dialog->TextEdit()->setPlainText(QStringLiteral("beacon"));
    dialog->OptionButton(CBeaconCycle::Every)->setChecked(true);
    qobject_cast<QAbstractButton*>(dialog->Button(CBeaconDlg::IDC_START))->click();
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_START));
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_STOP));
    // Through a whole cycle the dialog's own timer steps it.
    m_station.transmitting = true;
    ASSERT_TRUE(TwoSteps());
    EXPECT_EQ(dialog->GetStatusText(), QStringLiteral("Sending..."));
    m_now = kT0 + 40000;
    m_station.transmitting = false;
    ASSERT_TRUE(TwoSteps());
    EXPECT_EQ(dialog->GetStatusText(), QStringLiteral("Waiting... 00:00:20"));
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_START));
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_STOP));
    m_now = kT0 + 60000;
    ASSERT_TRUE(TwoSteps());
    EXPECT_EQ(m_station.sent.size(), 2);
    qobject_cast<QAbstractButton*>(dialog->Button(CBeaconDlg::IDC_STOP))->click();
    EXPECT_EQ(m_station.stops, 1);
    EXPECT_TRUE(Enabled(CBeaconDlg::IDC_START));
    EXPECT_FALSE(Enabled(CBeaconDlg::IDC_STOP));
    EXPECT_EQ(dialog->GetStatusText(), QStringLiteral("- Rx -"));
    m_now = kT0 + 600000;
    ASSERT_TRUE(TwoSteps());
    EXPECT_EQ(m_station.sent.size(), 2) << "sent after Stop";
}

TEST_F(BeaconDialog, TextFilesOfferTheBeaconNameAndAFailedSaveKeepsTheOldFile)
{
    CBeaconDlg* dialog = Open(QStringLiteral("line one\nline two"));
    const QString path = testsupport::dataFolder() + QStringLiteral("/beacon.txt");
    testsupport::prompter().m_files.push_back(path);
    qobject_cast<QAbstractButton*>(dialog->Button(CBeaconDlg::IDC_SAVE))->click();
    ASSERT_EQ(testsupport::prompter().m_chooserPaths.size(), 1);
    EXPECT_EQ(QFileInfo(testsupport::prompter().m_chooserPaths[0]).fileName(), QStringLiteral("PSK31 Beacon.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("line one\r\nline two"));
    file.close();

    dialog->TextEdit()->clear();
    testsupport::prompter().m_files.push_back(path);
    qobject_cast<QAbstractButton*>(dialog->Button(CBeaconDlg::IDC_OPEN))->click();
    // The second chooser starts in the folder of the first file chosen.
    EXPECT_EQ(testsupport::prompter().m_chooserPaths.value(1), testsupport::dataFolder() + QStringLiteral("/PSK31 Beacon.txt"));
    EXPECT_EQ(dialog->TextEdit()->toPlainText(), QStringLiteral("line one\nline two"));

    // A text too long for the disk: reported, and the old file stays whole.
    QString big;
    for (int i = 0; i < 4000; ++i)
        big += QString(60, QLatin1Char('a' + i % 26)) + QLatin1Char('\n');
    dialog->TextEdit()->setPlainText(big);
    testsupport::prompter().m_files.push_back(path);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dialog->OnSave();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    // Asked whether to replace the file (Yes), then told of the failure.
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("beacon.txt already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(testsupport::prompter().m_boxes[1].text.startsWith(QStringLiteral("Error writing ")))
        << testsupport::prompter().m_boxes[1].text.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("line one\r\nline two"));
}

TEST_F(BeaconDialog, LettersPsk31CannotSendAreLeftOutOfTheTextAndTheFileAndSaid)
{
    CBeaconDlg* dialog = Open(QString());
    const QString in = QStringLiteral("BCN \u0416\u0443\u043a \U0001F600 \u00e9\nL2 end");
    // Typed, pasted or opened: the box keeps what can go on air.
    dialog->TextEdit()->setPlainText(in);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->TextEdit()->toPlainText(), QStringLiteral("BCN   \u00e9\nL2 end"));
    auto* note = dialog->TextEdit()->findChild<CFieldNote*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Left out: \u0416\u0443\u043a\U0001F600 "
                                           "(PSK31 sends only Western European letters and signs)"));
    delete note;

    // Saved at once, before the box is cleaned: the file leaves them out too, and says so.
    dialog->TextEdit()->setPlainText(in);
    const QString path = testsupport::dataFolder() + QStringLiteral("/bcn.txt");
    testsupport::prompter().m_files.push_back(path);
    dialog->OnSave();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("BCN   \xe9\r\nL2 end"));
    note = dialog->TextEdit()->findChild<CFieldNote*>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Left out: \u0416\u0443\u043a\U0001F600 ("))) << note->text().toStdString();
}

} // namespace

// While the operator is told that the radio may still be transmitting, a
// start that falls due waits, saying why; once the box is answered the
// beacon goes on.
TEST(BeaconCycle, ADueStartWaitsWhileTheRadioMayStillBeTransmitting)
{
    FakeStation station;
    bool held = false;
    CBeaconCycle::Host host = station.Host();
    host.isHeld = [&] { return held; };
    CBeaconCycle cycle(std::move(host));
    cycle.SetOption(CBeaconCycle::After);
    cycle.SetAfter(QStringLiteral("5"));
    cycle.SetText(QStringLiteral("QT9XVK beacon"));
    cycle.Start(kT0);
    using S = CBeaconCycle;
    const char* waits = "Waiting: the radio may still be transmitting";
    RunScript(cycle, station, {{0.1, true, "Starting...", S::Sending, 1}, {1, false, "Sending...", S::Waiting, 1}});
    held = true;
    RunScript(cycle, station,
              {{3, false, "Waiting... 00:00:03", S::Waiting, 1}, {6.1, false, waits, S::Waiting, 1},
               {60, false, waits, S::Waiting, 1}});
    held = false;
    RunScript(cycle, station, {{60.1, false, "Waiting...", S::Starting, 2}});
}

// A beacon text a Windows editor wrote, with control characters in it: Open
// reads its curly quotes and dash as those signs, and leaves them and the
// control characters out of the box as Tx > Open File leaves them out of
// the transmit pane, saying which.
TEST_F(BeaconDialog, OpenLeavesOutWhatPsk31CannotSendAndSaysIt)
{
    CBeaconDlg* dialog = Open(QString());
    const QString path = testsupport::dataFolder() + QStringLiteral("/windows.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    static const char kBytes[] = "N14 \x93quoted\x94 \x96" " dash\r\npage two\f\x1b of the beacon text\r\n";
    ASSERT_EQ(file.write(kBytes, sizeof kBytes - 1), qint64(sizeof kBytes - 1));
    file.close();
    testsupport::prompter().m_files.push_back(path);
    qobject_cast<QAbstractButton*>(dialog->Button(CBeaconDlg::IDC_OPEN))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->TextEdit()->toPlainText(), QStringLiteral("N14 quoted  dash\npage two of the beacon text"));
    const auto* note = dialog->TextEdit()->findChild<CFieldNote*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Left out: \u201c\u201d\u2013, form feed, ESC (PSK31 sends only Western "
                                           "European letters and signs, and no control characters but line ends, "
                                           "tabs and backspaces)"));
}
