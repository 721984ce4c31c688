// PSK31 Brevio in the test program on the real engine, its sound card a
// recording standing in for one, its output recorded into a wave file as the
// Wave Files page sets it. A text of a few characters (none, one, two, three,
// a line end alone) followed by "[stop]" ends its over by itself, however the
// over begins: F1 and F2 in channel 1 (with no transmit delay and with the
// default one), a macro that sends at once, a macro put in during an over
// that has sent all it had, the Super Browser's transmit panel and a macro
// there, and the beacon, which puts "[stop]" after its text itself. A
// receiver of the file shows exactly what the pane marks sent, "[stop]"
// never among it.
#include "OnAirProgramFixture.h"
#include "ToolsFixture.h"

#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MacroStore.h"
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
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#ifdef DSP_LIBRARY_REAL

namespace {

constexpr int kTransmit = 32801;           // F1 in a channel window
constexpr int kTransmitAutostop = 32799;   // F2
constexpr int kBeacon = 33485;             // Tx > Beacon

enum class Path {
    ChannelF1,
    ChannelF2,
    ChannelMacro,           // a macro with "send at once", in receive
    MacroDuringAnOver,      // put in once the over has sent all it had
    ErasingMacroDuringAnOver,
    SuperBrowser,
    SuperBrowserMacro,
    Beacon,
};

struct Row {
    const char* name;
    Path path;
    const char* before;  // the text before "[stop]"
    int txDelayMs;
};

const Row kRows[] = {
    {"ChannelNothing", Path::ChannelF1, "", 0},
    {"ChannelOne", Path::ChannelF1, "a", 0},
    {"ChannelTwo", Path::ChannelF1, "ab", 0},
    {"ChannelTwoDefaultDelay", Path::ChannelF1, "ab", 100},
    {"ChannelOneDefaultDelay", Path::ChannelF1, "a", 100},
    {"ChannelThree", Path::ChannelF1, "qt9", 0},
    {"ChannelLineEnd", Path::ChannelF1, "\n", 0},
    {"ChannelAutostopNothing", Path::ChannelF2, "", 0},
    {"ChannelAutostopTwo", Path::ChannelF2, "ab", 0},
    {"ChannelMacroNothing", Path::ChannelMacro, "", 0},
    {"ChannelMacroTwo", Path::ChannelMacro, "ab", 0},
    {"MacroDuringAnOverTwo", Path::MacroDuringAnOver, "ab", 0},
    {"ErasingMacroDuringAnOverNothing", Path::ErasingMacroDuringAnOver, "", 0},
    {"ErasingMacroDuringAnOverOne", Path::ErasingMacroDuringAnOver, "a", 0},
    {"SuperBrowserNothing", Path::SuperBrowser, "", 0},
    {"SuperBrowserOne", Path::SuperBrowser, "a", 0},
    {"SuperBrowserTwo", Path::SuperBrowser, "ab", 0},
    {"SuperBrowserLineEnd", Path::SuperBrowser, "\n", 0},
    {"SuperBrowserMacroTwo", Path::SuperBrowserMacro, "ab", 0},
    {"BeaconNothing", Path::Beacon, "", 0},
    {"BeaconOne", Path::Beacon, "a", 0},
    {"BeaconTwo", Path::Beacon, "ab", 100},
    // A text that begins with "[stop]": passed over as the over starts.
    {"BeaconStopFirst", Path::Beacon, "[stop]cq", 0},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// A pane's text as it goes on air: a line end as CR LF, "[stop]" not at all.
QString AsSent(QString text)
{
    return text.remove(QStringLiteral("[stop]"), Qt::CaseInsensitive).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

using testsupport::Visible;

class StopInTheProgram : public testsupport::OnAirProgramFixture, public ::testing::WithParamInterface<Row> {
protected:
    bool InBrowser() const
    {
        return GetParam().path == Path::SuperBrowser || GetParam().path == Path::SuperBrowserMacro;
    }
    void SetUp() override { SetUpProgram(InBrowser()); }
    void Start() { StartOnAir(InBrowser(), GetParam().txDelayMs, false); }

    CTxTextWindow* Pane() const { return InBrowser() ? view->GetTxWindow() : channel->GetTxWindow(); }
    QString MarkedSent() const { return OnAirProgramFixture::MarkedSent(Pane()); }

    // Until the engine has reported the over's end by itself and the file
    // holds it; no Escape, no Stop.
    void EndsByItself()
    {
        WaitForTheEnd([this] {
            return "the over did not end by itself; the pane says \"" + Pane()->GetLastStatus().toStdString() +
                   "\", marked sent " + Visible(MarkedSent());
        });
    }
};

} // namespace

TEST_P(StopInTheProgram, TheOverEndsByItselfAtTheStopAndTheFileHoldsWhatThePaneMarksSent)
{
    const Row& row = GetParam();
    Start();
    if (HasFatalFailure())
        return;
    const QString before = QString::fromLatin1(row.before);
    const QString text = before + QStringLiteral("[stop]");
    QString expected;  // what the pane holds once the over has ended
    QString erased;    // what went on air and is no longer in the pane
    switch (row.path) {
    case Path::ChannelF1:
    case Path::ChannelF2:
    case Path::SuperBrowser:
        Pane()->AddText(text, false, false);
        if (row.path == Path::SuperBrowser)
            view->OnCommand(CSuperView::IDC_START);
        else
            channel->OnCommand(row.path == Path::ChannelF1 ? kTransmit : kTransmitAutostop);
        expected = text;
        break;
    case Path::ChannelMacro:
    case Path::SuperBrowserMacro: {
        CMacro macro(QStringLiteral("Stop"), {text}, CMacro::kSendNow);
        SendRegisteredMessage(row.path == Path::ChannelMacro ? static_cast<QObject*>(channel) : view,
                              RegisteredMessage::nMsgMacro, RegisteredMessage::MacroSend,
                              reinterpret_cast<intptr_t>(&macro));
        expected = text;
        break;
    }
    case Path::MacroDuringAnOver:
    case Path::ErasingMacroDuringAnOver: {
        // An over of F1 that has sent all it had, the transmitter idling.
        const QString first = QStringLiteral("cq");
        Pane()->AddText(first, false, false);
        channel->OnCommand(kTransmit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Pane()->Sender().GetOnAirCount() == int(first.size()); },
                                    testsupport::longestWaitMs() / 2))
            << TheApp().GetLogView()->toPlainText().toStdString();
        ASSERT_TRUE(frame->IsTransmitting());
        const bool erase = row.path == Path::ErasingMacroDuringAnOver;
        CMacro macro(QStringLiteral("Stop"), {text}, erase ? CMacro::kEraseFirst : 0);
        SendRegisteredMessage(channel, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroSend,
                              reinterpret_cast<intptr_t>(&macro));
        // A macro starts on a line of its own.
        expected = erase ? text : first + QLatin1Char('\n') + text;
        erased = erase ? first : QString();
        break;
    }
    case Path::Beacon:
        // The beacon puts "[stop]" after its text itself, unless one there
        // ends the over already.
        Next<CBeaconDlg>([&](CBeaconDlg& d) {
            d.TextEdit()->setPlainText(before.isEmpty() ? text : before);
            d.OptionButton(CBeaconCycle::Once)->setChecked(true);
            d.OnStart();
            EndsByItself();
            d.OnCancel();
        });
        channel->OnCommand(kBeacon);
        expected = text;
        break;
    }
    if (HasFatalFailure())
        return;
    if (row.path != Path::Beacon)
        EndsByItself();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(frame->IsTransmitting());
    // All of it marked sent, "[stop]" with it.
    EXPECT_EQ(Visible(Pane()->Sender().Text()), Visible(expected));
    EXPECT_EQ(Visible(MarkedSent()), Visible(expected));
    fnStopSoundCard();
    QString error;
    const QString decoded = testsupport::DecodeWaveFile(output, &error);
    ASSERT_FALSE(decoded.isNull()) << error.toStdString();
    EXPECT_EQ(Visible(decoded), Visible(erased + AsSent(MarkedSent())));
}

INSTANTIATE_TEST_SUITE_P(Paths, StopInTheProgram, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

#endif
