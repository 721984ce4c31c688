// The link to the radio-control program: probing it, the poll and what the
// radio toolbar shows of it, the commands it carries, and the other programs
// this one tells of a locator or a contact.
#include "FrameFixture.h"
#include "RadioLinkFixture.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/TxMeterStatic.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using radiolink::Commands;
using radiolink::RadioProgram;
using radiolink::Request;
using testsupport::FrameFixture;

namespace {

TEST(RadioLink, NoRadioProgramLeavesTheLinkDown)
{
    FrameFixture f;
    radiolink::Probe(f);
    EXPECT_FALSE(f.frame->IsRadioLinked());
    f.frame->PttOn();  // sends nothing, fails nothing
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("Radio"));
    EXPECT_FALSE(f.frame->IsCommandEnabled(113));
    EXPECT_TRUE(f.frame->IsCommandEnabled(112));
}

// The radio toolbar offers its radio buttons only while a radio program is
// linked, and shows the switches the radio reports as pressed.
TEST(RadioLink, RadioToolBarButtonsFollowTheLink)
{
    FrameFixture f;
    CRadioToolBar* bar = f.frame->GetRadioBar();
    auto offered = [bar](int id) { return bar->GetCommandAction(id)->isEnabled(); };
    const int needLink[] = {32818, 32814, 32813, 32817, 114, 113, 116, 118, 130};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offered(113); }, 1000));
    for (int id : needLink)
        EXPECT_FALSE(offered(id)) << id;
    EXPECT_TRUE(offered(112));  // starts the radio program

    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_status = 0x2;  // ATT on, IPO clear (preamplifier on), DIG off
    radiolink::Probe(f);
    f.frame->RadioCommand(9, 0);
    radiolink::Settled(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered(113); }, 1000));
    for (int id : needLink)
        EXPECT_TRUE(offered(id)) << id;
    // The pressed switches come with the status word's answer, which may follow the enabling.
    auto checked = [bar](int id) { return bar->GetCommandAction(id)->isChecked(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return checked(113) && checked(114) && !checked(116); }, 1000));
    EXPECT_TRUE(bar->GetCommandAction(113)->isChecked());
    EXPECT_TRUE(bar->GetCommandAction(114)->isChecked());
    EXPECT_FALSE(bar->GetCommandAction(116)->isChecked());
}

TEST(RadioLink, ProbeLinksAndThePollDecodesTheStatusWord)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_EQ(f.frame->GetRadioProgram(), 1);
    f.frame->OnTimer(104);
    radiolink::Settled(f);
    EXPECT_EQ(Commands(radio.Requests()), (QList<uint32_t>{2, 2, 9}));
    EXPECT_EQ(radio.Requests()[0].message, CMainFrame::WM_REMOTE_COMMAND);
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("14.070.150"));
    EXPECT_TRUE(f.frame->IsRadioAtt());
    EXPECT_TRUE(f.frame->IsRadioPreamp());  // the IPO bit is clear: preamplifier on
    EXPECT_FALSE(f.frame->IsRadioNarrow());
    EXPECT_TRUE(f.frame->IsRadioDig());
    EXPECT_EQ(f.frame->GetRadioBar()->GetAgcCombo()->currentText(), QStringLiteral("Slow"));
    EXPECT_TRUE(f.frame->GetRadioBar()->GetAgcCombo()->isEnabled());
    EXPECT_EQ(f.frame->GetRadioBar()->GetMeterValue(), 5);
    EXPECT_FALSE(f.frame->IsCommandEnabled(130));  // already DIG
    EXPECT_TRUE(f.frame->IsCommandChecked(113));

    // While transmitting the meter shows ALC low, PWR high.
    f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
    radiolink::Settled(f);
    radio.m_status = 0x39000001;
    f.frame->RadioCommand(9, 0);
    radiolink::Settled(f);
    EXPECT_EQ(f.frame->GetRadioBar()->GetMeterValue(), 0x93);
    EXPECT_TRUE(f.frame->GetRadioBar()->IsMeterTransmit());
}

// Tuning asked of a radio program busy with the radio is answered with the
// frequency as it stands: said here, where the operator asked, and only
// then. A step is answered with the frequency read after it; a frequency
// set (a favourite) with the one read before it, as FT-817 Corvane answers
// it: whether the radio was tuned shows in the polls that follow.
TEST(RadioLink, ATuningRequestNotCarriedOutIsSaidWhereItWasAsked)
{
    const struct {
        const char* name;
        std::function<void(CMainFrame&)> ask;
        uint32_t tunedTo;
    } cases[] = {
        {"Frequency Up", [](CMainFrame& frame) { frame.OnCommand(32813); }, 14070350},
        {"Frequency Down", [](CMainFrame& frame) { frame.OnCommand(32814); }, 14069950},
        {"a frequency set", [](CMainFrame& frame) { frame.RadioCommand(10, 7035000); }, 7035000},
        {"Favourite Up", [](CMainFrame& frame) { frame.OnCommand(32817); }, 18100150},
        {"Favourite Down", [](CMainFrame& frame) { frame.OnCommand(32818); }, 10142150},
    };
    for (const auto& c : cases) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", refused" : ", carried out"));
            FrameFixture f;
            RadioProgram radio(CMainFrame::RadioProgramClass());
            QList<uint32_t> favourites;
            QStringList titles;
            CMainFrame::BuiltInFavourites(favourites, titles);
            f.frame->SetFavourites(favourites, titles);
            radiolink::Probe(f);
            f.frame->RadioCommand(2, 0);
            radiolink::Settled(f);
            ASSERT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("14.070.150"));
            f.frame->statusBar()->clearMessage();
            QStringList said;
            QObject::connect(f.frame->statusBar(), &QStatusBar::messageChanged,
                             [&said](const QString& text) { said << text; });
            radio.m_carryOutTuning = !refused;
            c.ask(*f.frame);
            radiolink::Settled(f);
            // The polls go on until what they show settles it.
            QElapsedTimer clock;
            clock.start();
            while (f.frame->IsTuningUnconfirmed() && clock.elapsed() < CMainFrame::kTuneShowsMs + 5000) {
                f.frame->OnTimer(104);
                radiolink::Settled(f);
                QTest::qWait(50);
            }
            ASSERT_FALSE(f.frame->IsTuningUnconfirmed());
            const QString notTuned = CMainFrame::NotTunedText(1, 14070150);
            if (refused) {
                EXPECT_EQ(f.frame->statusBar()->currentMessage(), notTuned);
                EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("14.070.150"));
            } else {
                EXPECT_FALSE(said.contains(notTuned)) << said.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(f.frame->statusBar()->currentMessage().isEmpty())
                    << f.frame->statusBar()->currentMessage().toStdString();
                EXPECT_EQ(f.frame->GetRadioBar()->GetFrequency(), int(c.tunedTo));
            }
            EXPECT_TRUE(f.frame->IsRadioLinked());
            // Asked again once the radio program serves it: the word that
            // it was not tuned goes.
            if (refused) {
                radio.m_carryOutTuning = true;
                c.ask(*f.frame);
                radiolink::Settled(f);
                f.frame->OnTimer(104);
                radiolink::Settled(f);
                EXPECT_FALSE(f.frame->IsTuningUnconfirmed());
                EXPECT_TRUE(f.frame->statusBar()->currentMessage().isEmpty())
                    << f.frame->statusBar()->currentMessage().toStdString();
            }
        }
    }
}

TEST(RadioLink, ToggleCommandsSendTheInvertedBits)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radio.m_status = 0x1;  // everything off, IPO clear: preamplifier on
    radiolink::Probe(f);
    f.frame->RadioCommand(9, 0);
    radiolink::Settled(f);
    f.frame->OnCommand(113);
    radiolink::Settled(f);
    f.frame->OnCommand(114);
    radiolink::Settled(f);
    f.frame->OnCommand(116);
    radiolink::Settled(f);
    f.frame->OnCommand(118);
    radiolink::Settled(f);
    f.frame->OnCommand(130);
    radiolink::Settled(f);
    f.frame->OnCommand(32813);
    radiolink::Settled(f);
    f.frame->OnCommand(32814);
    radiolink::Settled(f);
    const QList<Request> r = radio.Requests().mid(2);
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ((std::pair{r[0].command, r[0].argument}), (std::pair{6u, 2}));
    EXPECT_EQ((std::pair{r[1].command, r[1].argument}), (std::pair{7u, 4}));  // preamp on: send IPO on
    EXPECT_EQ((std::pair{r[2].command, r[2].argument}), (std::pair{8u, 8}));
    EXPECT_EQ((std::pair{r[3].command, r[3].argument}), (std::pair{12u, 16}));
    EXPECT_EQ((std::pair{r[4].command, r[4].argument}), (std::pair{15u, 32}));
    EXPECT_EQ((std::pair{r[5].command, r[5].argument}), (std::pair{0u, 200}));
    EXPECT_EQ((std::pair{r[6].command, r[6].argument}), (std::pair{1u, -200}));
}

TEST(RadioLink, AZeroReplyOrASilentProgramLosesTheLink)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radiolink::Probe(f);
    f.frame->RadioCommand(9, 0);
    radiolink::Settled(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    radio.m_frequency = 0;  // closing: answers 0
    f.frame->OnTimer(104);
    radiolink::Settled(f);
    EXPECT_FALSE(f.frame->IsRadioLinked());
    EXPECT_EQ(Commands(radio.Requests()).mid(2), (QList<uint32_t>{2}));  // the status poll is skipped
    EXPECT_EQ(f.frame->GetRadioBar()->GetFrequencyText(), QStringLiteral("Radio"));
    EXPECT_FALSE(f.frame->GetRadioBar()->GetAgcCombo()->isEnabled());
    EXPECT_FALSE(f.frame->IsRadioAtt());

    radio.m_frequency = 7035150;
    CMainFrame::SetRadioAnswerTimeout(1000);
    f.frame->OnTimer(102);  // probes again
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.frame->IsRadioLinked(); }, 5000));
    // A program that stops answering reads as gone, within the bounded wait.
    radio.m_hang = true;
    QElapsedTimer clock;
    clock.start();
    f.frame->RadioCommand(2, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.frame->IsRadioLinked(); }, 5000));
    EXPECT_LT(clock.elapsed(), 1000 + 1500);
    CMainFrame::SetRadioAnswerTimeout(0);
}

TEST(RadioLink, FavouriteUpAndDownWithNoFavouritesSaySoAndTuneNothing)
{
    FrameFixture f;
    RadioProgram radio(CMainFrame::RadioProgramClass());
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    f.frame->SetFavourites({}, {});
    for (int command : {32817, 32818}) {
        SCOPED_TRACE(command);
        f.frame->statusBar()->clearMessage();
        const qsizetype asked = radio.Requests().size();
        f.frame->OnCommand(command);
        EXPECT_EQ(radio.Requests().size(), asked);
        EXPECT_EQ(f.frame->statusBar()->currentMessage().toStdString(),
                  "No favourites to step through: Favourites > Manager makes them");
    }
}

// The radio toolbar's meter shows the transmit meters only while the radio
// transmits: an over with nothing to key the radio (PTT: None) leaves it
// receiving, its S-meter on the bar.
TEST(RadioLink, TheMeterFollowsTheRadioNotTheOver)
{
    const struct {
        const char* name;
        bool keyedThroughTheLink;
        uint32_t status;
        bool transmitLayout;
        int value;
    } rows[] = {
        {"PTT: None, S5", false, 0x00000501, false, 5},
        {"PTT: FT-817 Corvane, PWR 9 ALC 3", true, 0x39000001, true, 0x93},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FrameFixture f;
        RadioProgram radio(CMainFrame::RadioProgramClass());
        radio.m_status = row.status;
        CurrentSettings().m_bPTTFT817 = row.keyedThroughTheLink ? 1 : 0;
        CurrentSettings().m_nPTTMode = 0;
        CurrentSettings().m_nTxDelay = 0;
        radiolink::Probe(f);
        ASSERT_TRUE(f.frame->IsRadioLinked());
        f.frame->StartTransmit(true);
        radiolink::Settled(f);
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        radiolink::Settled(f);
        ASSERT_TRUE(f.frame->IsTransmitting());
        f.frame->RadioCommand(9, 0);
        radiolink::Settled(f);
        CRadioToolBar* bar = f.frame->GetRadioBar();
        EXPECT_EQ(bar->GetMeter()->IsTransmitLayout(), row.transmitLayout);
        EXPECT_EQ(bar->GetMeterValue(), row.value);
    }
}

TEST(RadioLink, RavelinIsUsedWhenTheRadioProgramIsAbsent)
{
    FrameFixture f;
    RadioProgram ravelin(CMainFrame::RavelinClass());
    ravelin.m_status = 0x5;  // bit 2: preamplifier on for this program
    radiolink::Probe(f);
    ASSERT_TRUE(f.frame->IsRadioLinked());
    EXPECT_EQ(f.frame->GetRadioProgram(), 2);
    // Its own command follows the probe on the same connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Commands(ravelin.Requests()).size() >= 2; }, 5000));
    EXPECT_EQ(Commands(ravelin.Requests()), (QList<uint32_t>{2, 99}));
    f.frame->RadioCommand(9, 0);
    radiolink::Settled(f);
    EXPECT_TRUE(f.frame->IsRadioPreamp());
    f.frame->OnCommand(114);
    radiolink::Settled(f);
    EXPECT_EQ(ravelin.Requests().last().argument, 0);
}

TEST(RadioLink, OwnHandlerAnswersOnlyTheActivationRequest)
{
    FrameFixture f;
    EXPECT_EQ(f.frame->OnRadioLink(14, 0), 1u);
    EXPECT_EQ(f.frame->OnRadioLink(2, 0), 0u);
    f.frame->close();
    EXPECT_TRUE(f.frame->IsClosing());
    EXPECT_EQ(f.frame->OnRadioLink(14, 0), 0u);
}

TEST(RadioLink, LocatorGoesToTheMapProgramAsTwoWords)
{
    uint32_t w = 0;
    int32_t l = 0;
    CMainFrame::LocatorParams(QStringLiteral("AB12CD"), w, l);
    EXPECT_EQ(w, 0x32314241u);
    EXPECT_EQ(l, 0x00004443);

    FrameFixture f;
    RadioProgram orbisk(CMainFrame::OrbiskClass());
    f.frame->SendLocatorToOrbisk(QStringLiteral("AB12"));
    f.frame->SendLocatorToOrbisk(QStringLiteral("AB12CD"));
    // Posted: written as the connection is made, the window running on.
    QTest::qWaitFor([&] { return !orbisk.Requests().isEmpty(); }, 3000);
    const QList<Request> r = orbisk.Requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].message, CMainFrame::WM_REMOTE_LOCATOR);
    EXPECT_EQ(r[0].command, 0x32314241u);
    EXPECT_EQ(r[0].argument, 0x00004443);
}

TEST(RadioLink, ExternalLogbookGetsItsConfiguredMessage)
{
    FrameFixture f;
    RadioProgram logbook(QStringLiteral("MyLogbookClass"));
    f.frame->NotifyExternalLogbook();  // not enabled
    CurrentSettings().m_bExtLogbookEnable = 1;
    CurrentSettings().m_strExtLogbookClass = QStringLiteral("MyLogbookClass");
    CurrentSettings().m_nExtLogbookMsgId = 5;
    CurrentSettings().m_nExtLogbookWPARAM = 7;
    CurrentSettings().m_nExtLogbookLPARAM = -3;
    f.frame->NotifyExternalLogbook();
    // Posted: written as the connection is made, the window running on.
    QTest::qWaitFor([&] { return !logbook.Requests().isEmpty(); }, 3000);
    const QList<Request> r = logbook.Requests();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].message, CMainFrame::WM_USER + 5);
    EXPECT_EQ(r[0].command, 7u);
    EXPECT_EQ(r[0].argument, -3);
}

} // namespace
