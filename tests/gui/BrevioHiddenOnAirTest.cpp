// A channel window closed by its close box while its over is on air, on the
// running program with real clicks, the radio keyed by the RTS line of a
// stand-in COM port that writes down every change of its lines: the over
// ends and the radio is unkeyed, as Escape would have it, and the channel
// window left in front says why. With the window at its normal size (the
// close box on its title bar) and maximised (the close box at the right of
// the menu bar).
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QFile>
#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::kTxDelay;

const QString kText = QStringLiteral("cq cq de qt9xvk pse k");
// Channel 2's transmit pane shown, and with it its status bar.
const QString kChannelTwoTxPane = QStringLiteral("00000089 00000420 00000001");

class BrevioHiddenOnAir : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<bool> {
protected:
    ~BrevioHiddenOnAir() override { qunsetenv("PSKMODEM117_PTT_FILE"); }
    bool Maximised() const { return GetParam(); }
    QString State() { return Ask(QStringLiteral("state")); }
    // The stand-in port's last word on its RTS line: keyed or not.
    bool RtsKeyed() { return testsupport::LastRtsKeyed(m_lines); }
    // The message pane of channel 2's status bar.
    QString ChannelTwoStatus()
    {
        return Unescape(Ask(QStringLiteral("text CFrameRx~^Ch 2>QStatusBar"))).section(QLatin1Char('|'), 1, 1);
    }
    bool Shown(int n, const char* state)
    {
        return WaitFor([&] {
            const auto channel = BrevioChannel(n);
            return channel && channel->state == QLatin1String(state);
        });
    }

    QString m_lines;
};

} // namespace

TEST_P(BrevioHiddenOnAir, ClosingTheChannelOnAirEndsItsOverAndUnkeysTheRadio)
{
    // The engine keys COM1's RTS line.
    m_lines = Brevio().Folder() + QStringLiteral("/com1-lines.txt");
    qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(m_lines));
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:"), 1);
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:"), 1);
    Brevio().SetStoredValue(kTxDelay, 0);
    Brevio().SetStoredValue(kChannelTwoTxPane, 1);
    ASSERT_TRUE(StartBrevio());

    // Channel 2 opened, then channel 1 brought forward over it, both
    // maximised as the first one is; restored, both at their normal size.
    ASSERT_TRUE(Input().KeyDigit(2, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Shown(2, "max")) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().KeyDigit(1, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(Shown(1, "max")) << Ask(QStringLiteral("geometry")).toStdString();
    if (!Maximised()) {
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CFrameRx~^Ch 1/restore")));
        ASSERT_TRUE(Shown(1, "normal")) << Ask(QStringLiteral("geometry")).toStdString();
    }
    const QString tx = QStringLiteral("CFrameRx~^Ch 1>CTxTextWindow");
    ASSERT_TRUE(FocusOn(BrevioProbe(), tx));
    ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(tx) == kText; }));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && RtsKeyed(); })) << State().toStdString();

    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CFrameRx~^Ch 1/close")));
    EXPECT_TRUE(WaitFor([&] {
        const auto channel = BrevioChannel(1);
        return channel && channel->state == QLatin1String("hidden");
    })) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return !Transmitting() && !RtsKeyed(); }))
        << "still on air: " << State().toStdString();
    EXPECT_TRUE(Shown(2, Maximised() ? "max" : "normal")) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return ChannelTwoStatus() == QLatin1String("Transmission stopped: the channel 1 window was closed"); }))
        << ChannelTwoStatus().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, BrevioHiddenOnAir, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Maximised" : "Normal");
                         });
