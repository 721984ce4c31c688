// The operator's first keys in PSK31 Brevio: started with nothing stored, no
// click anywhere, an over typed and sent with F1 goes on air as typed, from
// channel 1 at start, from channel 3 brought up with Alt+3 and from channel 2
// back in front after F7 F7 (channels that have not transmitted yet, their
// transmit panes still hidden). What went on air is read back from the
// output wave file, decoded by the DSP engine.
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
};

} // namespace

TEST_F(BrevioFirstKeys, TypingWithoutAClickGoesOnAirFromTheChannelInFront)
{
    // Nothing stored but where what goes on air is written.
    ProgramProcess& brevio = NewBrevio();
    const QString onAir = BrevioDataFolder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(brevio, onAir);
    ASSERT_TRUE(StartBrevio());
    // Up as the operator sees it: channel 1 shows the frequency it listens on.
    ASSERT_TRUE(WaitFor([&] { return Shown(1); })) << Ask(QStringLiteral("geometry")).toStdString();

    const QString first = QStringLiteral("cq cq de hb9tst ");
    const int hz1 = SendOver(1, first);
    // Neither a letter nor the space reached the Tx/Rx toolbar's mode list.
    EXPECT_EQ(Ask(QStringLiteral("text 115")), QStringLiteral("BPSK"));

    ASSERT_TRUE(Input().KeyDigit(3, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown(3); }))
        << "Alt+3 did not bring up channel 3: " << Ask(QStringLiteral("geometry")).toStdString();
    const QString third = QStringLiteral("qrz de hb9tst k ");
    const int hz3 = SendOver(3, third);
    EXPECT_EQ(Ask(QStringLiteral("text 115")), QStringLiteral("BPSK"));

    // Channel 2 brought up, the Super Browser opened and closed again with
    // F7 F7: channel 2 is back in front and takes the keys.
    ASSERT_TRUE(Input().KeyDigit(2, QStringLiteral("alt"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Shown(2); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F7"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate CSuperView"))).isValid(); }))
        << "F7 did not show the Super Browser: " << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F7"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate CSuperView"))).isValid(); }))
        << "F7 did not close the Super Browser: " << Ask(QStringLiteral("geometry")).toStdString();
    const QString second = QStringLiteral("tu 73 de hb9tst sk ");
    const int hz2 = SendOver(2, second);

    // The output file is complete once the program has ended.
    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    ASSERT_TRUE(brevio.WaitForExit(StartMs())) << brevio.Diagnostics().toStdString();
    ASSERT_GT(hz1, 0);
    ASSERT_GT(hz3, 0);
    ASSERT_GT(hz2, 0);
    QString error;
    const QList<int> frequencies{hz1, hz3, hz2};
    const QStringList heard = testsupport::DecodeWaveFile(onAir, frequencies, &error);
    ASSERT_EQ(heard.size(), 3) << error.toStdString();
    const QString sent[] = {first, third, second};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(heard[i].contains(sent[i].trimmed()))
            << "on air at " << frequencies[i] << " Hz: \"" << heard[i].toStdString() << "\"";
}
