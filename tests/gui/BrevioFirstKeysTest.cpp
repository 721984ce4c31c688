// The operator's first keys in PSK31 Brevio: started with nothing stored, no
// click anywhere, an over typed and sent with F1 goes on air as typed, from
// channel 1 at start, from channel 3 brought up with Alt+3 and from channel 2
// back in front after F7 F7 (channels that have not transmitted yet, their
// transmit panes still hidden). What went on air is read back from the
// output wave file, decoded by the DSP engine. Each over takes its time on
// the air, so each channel is a case of its own.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/WaveDecoder.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

namespace {

class BrevioFirstKeys : public testsupport::BrevioPanes<GuiTest> {
protected:
    // While channel n transmits its title reads "Ch n: 1003Hz [Tx]": the
    // audio frequency it transmits on; 0 while it does not.
    int TxFrequency(int n)
    {
        const std::optional<Window> w = BrevioChannel(n);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Ch %1: (\\d+)Hz \\[Tx").arg(n)).match(w ? w->title : QString());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    // Channel n shown, with the frequency it listens on in its title.
    bool Shown(int n)
    {
        const std::optional<Window> w = BrevioChannel(n);
        return w && w->state != QLatin1String("hidden") && w->title.startsWith(QStringLiteral("Ch %1:").arg(n));
    }

    // An over as the operator sends it in the channel in front: the text
    // typed, F1, and once all of it went out, F1 again, which ends the
    // transmission after the last character. The audio frequency it went
    // out on, 0 when it did not go out.
    int SendOver(int n, const QString& text)
    {
        EXPECT_TRUE(Input().Type(text) && Input().Key(QStringLiteral("F1"))) << Input().ErrorText().toStdString();
        int hz = 0;
        if (!WaitFor([&] { return (hz = TxFrequency(n)) > 0; })) {
            ADD_FAILURE() << "channel " << n << " does not transmit after F1; the windows: "
                          << Ask(QStringLiteral("geometry")).toStdString() << "; the keyboard is in "
                          << Ask(QStringLiteral("focus")).toStdString();
            return 0;
        }
        const QString status = QStringLiteral("text CFrameRx~^Ch %1:.*$>QStatusBar").arg(n);
        EXPECT_TRUE(WaitFor([&] { return Ask(status).contains(QLatin1String("All text sent")); }))
            << "channel " << n << "'s status: " << Ask(status).toStdString();
        EXPECT_TRUE(Input().Key(QStringLiteral("F1"))) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        return hz;
    }

    // Started with nothing stored but where what goes on air is written, up
    // as the operator sees it: channel 1 shows the frequency it listens on.
    void StartNew()
    {
        ProgramProcess& brevio = NewBrevio();
        testsupport::RecordOutput(brevio, OnAirFile());
        ASSERT_TRUE(StartBrevio());
        ASSERT_TRUE(WaitFor([&] { return Shown(1); })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    QString OnAirFile() { return BrevioDataFolder() + QStringLiteral("/on-air.wav"); }

    // The over sent from channel n, and neither a letter nor the space
    // reached the Tx/Rx toolbar's mode list; then, the output file complete
    // once the program has ended, the over is on air at its frequency.
    void SendOverAndHearIt(int n, const QString& text)
    {
        const int hz = SendOver(n, text);
        EXPECT_EQ(Ask(QStringLiteral("text 115")), QStringLiteral("BPSK"));
        ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
        ASSERT_TRUE(Brevio().WaitForExit(StartMs())) << Brevio().Diagnostics().toStdString();
        ASSERT_GT(hz, 0);
        QString error;
        const QStringList heard = testsupport::DecodeWaveFile(OnAirFile(), QList<int>{hz}, &error);
        ASSERT_EQ(heard.size(), 1) << error.toStdString();
        EXPECT_TRUE(heard[0].contains(text.trimmed())) << "on air at " << hz << " Hz: \"" << heard[0].toStdString() << "\"";
    }
};

} // namespace

TEST_F(BrevioFirstKeys, TypingWithoutAClickGoesOnAirFromChannelOneAtStart)
{
    StartNew();
    if (HasFatalFailure())
        return;
    SendOverAndHearIt(1, QStringLiteral("cq cq de hb9tst "));
}

TEST_F(BrevioFirstKeys, TypingWithoutAClickGoesOnAirFromChannelThreeBroughtUpWithAlt3)
{
    StartNew();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().KeyDigit(3, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown(3); }))
        << "Alt+3 did not bring up channel 3: " << Ask(QStringLiteral("geometry")).toStdString();
    SendOverAndHearIt(3, QStringLiteral("qrz de hb9tst k "));
}

// Channel 2 brought up, the Super Browser opened and closed again with F7
// F7: channel 2 is back in front and takes the keys.
TEST_F(BrevioFirstKeys, TypingWithoutAClickGoesOnAirFromChannelTwoBackInFrontAfterF7F7)
{
    StartNew();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().KeyDigit(2, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown(2); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F7"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate CSuperView"))).isValid(); }))
        << "F7 did not show the Super Browser: " << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F7"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate CSuperView"))).isValid(); }))
        << "F7 did not close the Super Browser: " << Ask(QStringLiteral("geometry")).toStdString();
    SendOverAndHearIt(2, QStringLiteral("tu 73 de hb9tst sk "));
}
