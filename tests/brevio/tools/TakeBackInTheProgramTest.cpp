// PSK31 Brevio in the test program on the real engine, its sound card a
// recording standing in for one (it plays what it is given a fifth of a
// second late, as a card does from its buffer), its output recorded into a
// wave file as the Wave Files page sets it. Backspace takes a character back
// a moment before the over is ended (at once, 50 and 100 ms before: the card
// has not played the backspace yet): in channel 1 and in the Super
// Browser's transmit panel, once all the text has gone out, the over ended
// by Escape (Tx > Abort), in channel 1 also by the macros bar's Abort and by
// Soundcard > Start switching the card off; on the beacon, while its text
// goes out, ended by its Stop. A receiver of the file shows exactly what the
// pane shows as sent, the character taken back in that over, not in the
// next one or never.
#include "OnAirProgramFixture.h"
#include "ToolsFixture.h"

#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/display/SuperView.h"
#include "brevio/tools/BeaconCycle.h"
#include "brevio/tools/BeaconDlg.h"
#include "platform/Sleeper.h"
#include "shared/RegisteredEvent.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveDecoder.h"
#include "support/WaveFiles.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#ifdef DSP_LIBRARY_REAL

namespace {

constexpr int kTransmit = 32801;   // F1 in a channel window
constexpr int kAbort = 32819;      // Escape, Tx > Abort
constexpr int kSoundcard = 32771;  // Soundcard > Start
constexpr int kBeacon = 33485;     // Tx > Beacon

enum class Path { Channel, SuperBrowser, Beacon };
enum class End { Escape, MacrosBarAbort, SoundcardOff, BeaconStop };

struct Row {
    const char* name;
    Path path;
    End end;
    int delayMs;  // from Backspace to the over's end
};

const Row kRows[] = {
    {"ChannelAtOnce", Path::Channel, End::Escape, 0},
    {"ChannelFiftyMs", Path::Channel, End::Escape, 50},
    {"ChannelATenth", Path::Channel, End::Escape, 100},
    {"ChannelMacrosBarAbortAtOnce", Path::Channel, End::MacrosBarAbort, 0},
    {"ChannelMacrosBarAbortATenth", Path::Channel, End::MacrosBarAbort, 100},
    {"ChannelSoundcardOffAtOnce", Path::Channel, End::SoundcardOff, 0},
    {"ChannelSoundcardOffATenth", Path::Channel, End::SoundcardOff, 100},
    {"SuperBrowserAtOnce", Path::SuperBrowser, End::Escape, 0},
    {"SuperBrowserFiftyMs", Path::SuperBrowser, End::Escape, 50},
    {"SuperBrowserATenth", Path::SuperBrowser, End::Escape, 100},
    {"BeaconAtOnce", Path::Beacon, End::BeaconStop, 0},
    {"BeaconFiftyMs", Path::Beacon, End::BeaconStop, 50},
    {"BeaconATenth", Path::Beacon, End::BeaconStop, 100},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

using testsupport::Printed;
using testsupport::Visible;

// A pane's text as it goes on air: a line end as CR LF.
QString AsSent(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

class TakeBackInTheProgram : public testsupport::OnAirProgramFixture, public ::testing::WithParamInterface<Row> {
protected:
    bool InBrowser() const { return GetParam().path == Path::SuperBrowser; }
    void SetUp() override { SetUpProgram(InBrowser()); }
    // No transmit delay, backspaces sent.
    void Start() { StartOnAir(InBrowser(), 0, true); }

    CTxTextWindow* Pane() const { return InBrowser() ? view->GetTxWindow() : channel->GetTxWindow(); }
    bool OnAirReaches(int nCount)
    {
        return QTest::qWaitFor([&] { return Pane()->Sender().GetOnAirCount() >= nCount; },
                               testsupport::longestWaitMs() / 2);
    }
    void WaitForTheEnd()
    {
        OnAirProgramFixture::WaitForTheEnd([] { return TheApp().GetLogView()->toPlainText().toStdString(); });
    }
    // Backspace into the pane, and the over ended that long after.
    void TakeBackAndEnd(const std::function<void()>& end)
    {
        QTest::keyClick(Pane(), Qt::Key_Backspace);
        if (GetParam().delayMs > 0)
            QTest::qWait(GetParam().delayMs);
        end();
    }
    QString MarkedSent() const { return OnAirProgramFixture::MarkedSent(Pane()); }
};

} // namespace

TEST_P(TakeBackInTheProgram, ABackspaceJustBeforeTheEndGoesOnAirInThatOver)
{
    const Row& row = GetParam();
    Start();
    if (HasFatalFailure())
        return;
    QString expected;  // what the pane keeps once the character is taken back
    if (row.path == Path::Beacon) {
        // The beacon sends its text once, and its window keeps the keyboard
        // meanwhile: here Backspace reaches the pane all the same, while the
        // text goes out, at the end of the sent text (typing where the caret
        // is, not only at the end, as the Tx options allow), as often as it
        // takes to take back a character on air beyond those still in the
        // engine.
        CurrentSettings().m_bTxBasic = 0;
        const QString text = QStringLiteral("c50 abc de qt9xvk");
        Next<CBeaconDlg>([&](CBeaconDlg& d) {
            d.TextEdit()->setPlainText(text);
            d.OptionButton(CBeaconCycle::Once)->setChecked(true);
            d.OnStart();
            ASSERT_TRUE(OnAirReaches(7)) << TheApp().GetLogView()->toPlainText().toStdString();
            const int onAir = Pane()->Sender().GetOnAirCount();
            const int presses = Pane()->Sender().GetSentCount() - onAir + 2;
            QTextCursor caret = Pane()->textCursor();
            caret.setPosition(Pane()->Sender().GetSentCount());
            Pane()->setTextCursor(caret);
            for (int i = 0; i < presses - 1; ++i)
                QTest::keyClick(Pane(), Qt::Key_Backspace);
            TakeBackAndEnd([&] { d.OnStop(); });
            ASSERT_LT(Pane()->Sender().GetSentCount(), onAir) << "nothing on air was taken back";
            expected = Pane()->Sender().Text().left(Pane()->Sender().GetSentCount());
            WaitForTheEnd();
            d.OnCancel();
        });
        channel->OnCommand(kBeacon);
        if (HasFatalFailure())
            return;
        // Nothing taken back is put back; what the beacon did not get out
        // goes from the pane at the over's end.
        EXPECT_TRUE(expected.startsWith(Pane()->Sender().Text()))
            << "kept " << Visible(expected) << ", now " << Visible(Pane()->Sender().Text());
    } else {
        const QString text = QStringLiteral("c50 abc");
        Pane()->setFocus();
        QTest::keyClicks(Pane(), text);
        ASSERT_EQ(Pane()->Sender().Text(), text);
        if (row.path == Path::SuperBrowser)
            view->OnCommand(CSuperView::IDC_START);
        else
            channel->OnCommand(kTransmit);
        ASSERT_TRUE(OnAirReaches(int(text.size()))) << TheApp().GetLogView()->toPlainText().toStdString();
        if (row.path == Path::SuperBrowser)
            EXPECT_EQ(view->GetTxFrequency(), 1500);
        expected = text.chopped(1);
        TakeBackAndEnd([&] {
            switch (row.end) {
            case End::Escape:
                // To the window in front, as the key's command goes.
                frame->OnCommand(kAbort);
                break;
            case End::MacrosBarAbort:
                SendRegisteredMessage(channel, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroAbort, 0);
                break;
            case End::SoundcardOff:
                frame->OnCommand(kSoundcard);
                break;
            case End::BeaconStop:
                break;
            }
        });
        WaitForTheEnd();
        if (HasFatalFailure())
            return;
        // Taken back on air: the pane keeps it taken back, all of it sent.
        EXPECT_EQ(Visible(Pane()->Sender().Text()), Visible(expected));
        EXPECT_EQ(Visible(MarkedSent()), Visible(expected));
    }
    fnStopSoundCard();
    QString error;
    const QString decoded = testsupport::DecodeWaveFile(output, &error);
    ASSERT_FALSE(decoded.isNull()) << error.toStdString();
    EXPECT_EQ(Visible(Printed(decoded)), Visible(AsSent(MarkedSent()))) << "decoded " << Visible(decoded);
    if (row.path != Path::Beacon)
        EXPECT_TRUE(decoded.endsWith(QLatin1Char('\b'))) << "decoded " << Visible(decoded);
}

INSTANTIATE_TEST_SUITE_P(Paths, TakeBackInTheProgram, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

#endif
