// F1, F2 and Escape pressed during the CW identification at the end of an
// over, in PSK31 Brevio on the running program with real keys, its radio
// keyed by its own COM port (a stand-in that writes down every change of its
// lines) and its output recorded. The identification shows as the
// transmission it is: "[Tx]" in the channel's title, and the channel's
// status says that it ends the transmission and that Escape stops it now.
// Escape does; F1 and F2 leave it to end the transmission, say so again,
// and start nothing after it: the radio ends unkeyed.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/MorseDecoder.h"
#include "support/WaveDecoder.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const QString kCwString = QStringLiteral("PSK31Options 2.2 PSK31 m_strCWString ...........:");
const QString kCwSpeed = QStringLiteral("PSK31Options 2.2 PSK31 m_nCWSpeed ..............:");
const QString kPttMode = QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:");
const QString kPttPort = QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:");
const QString kIdentification = QStringLiteral("QT9XVK");
const QString kCwWord =
    QStringLiteral("Sending the CW identification: the transmission ends with it (Escape stops it now)");

struct Row {
    const char* name;
    const char* key;
    bool stops;  // the identification is cut short, else it goes out whole
};

const Row kRows[] = {{"F1", "F1", false}, {"F2", "F2", false}, {"Escape", "Escape", true}};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class BrevioCwIdKeys : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    ~BrevioCwIdKeys() override { qunsetenv("PSKMODEM117_PTT_FILE"); }
    QString State() { return Ask(QStringLiteral("state")); }
    QString ChannelStatus() { return State().section(QStringLiteral(" status="), 1); }
    int Logged(const QString& text) { return Ask(QStringLiteral("logged ") + text).toInt(); }
    // The stand-in port's last word on its RTS line: keyed or not.
    bool PortKeyed() { return testsupport::LastRtsKeyed(m_lines); }
    QString ChannelTitle()
    {
        const std::optional<Window> w = BrevioChannel(1);
        return w ? w->title : QString();
    }

    QString m_lines;
};

} // namespace

TEST_P(BrevioCwIdKeys, DuringTheIdentificationTheKeyActsAsDuringAnyOverAndTheRadioEndsUnkeyed)
{
    const Row& row = GetParam();
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    m_lines = Brevio().Folder() + QStringLiteral("/com1-lines.txt");
    qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(m_lines));
    Brevio().SetStoredValue(kPttMode, 3);
    Brevio().SetStoredValue(kPttPort, 1);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    Brevio().SetStoredValue(kCwString, kIdentification);
    // 64 ms a dot: some five seconds of Morse.
    Brevio().SetStoredValue(kCwSpeed, 2);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QString text = QStringLiteral("cq de qt9xvk k");
    ASSERT_TRUE(Input().Type(text)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Text(kTx).toStdString();

    // F1, and F1 again once the text is out: the identification follows it.
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Struck(kTx) == text; }, StartMs())) << "marked sent: " << Struck(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("In Transmit mode")) == 2; }, StartMs()))
        << "no identification after the text: " << State().toStdString();
    ASSERT_EQ(Logged(QStringLiteral("In Receive mode")), 0) << "the identification has ended already";
    EXPECT_TRUE(WaitFor([&] { return ChannelTitle().endsWith(QLatin1String(" [Tx]")); })) << ChannelTitle().toStdString();
    EXPECT_EQ(ChannelStatus(), kCwWord) << State().toStdString();
    EXPECT_TRUE(PortKeyed());

    ASSERT_TRUE(Input().Key(QLatin1String(row.key)));
    if (!row.stops) {
        // Said where the operator looks, while the identification goes on.
        EXPECT_TRUE(WaitFor([&] { return ChannelStatus() == kCwWord; })) << State().toStdString();
        EXPECT_EQ(Logged(QStringLiteral("In Receive mode")), 0) << "the identification was cut short";
    }
    // The transmission ends, and nothing is started after it: an over so
    // started would have logged its start before its end is asked about.
    ASSERT_TRUE(WaitFor([&] { return Logged(QStringLiteral("In Receive mode")) == 1; }, StartMs())) << State().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("over")) == QLatin1String("0"); }))
        << State().toStdString();
    EXPECT_EQ(Logged(QStringLiteral("Switching radio to Tx")), 1) << "a transmission was started after the identification";
    EXPECT_EQ(Logged(QStringLiteral("In Transmit mode")), 2);
    EXPECT_FALSE(PortKeyed()) << "the radio stays keyed";
    EXPECT_TRUE(WaitFor([&] { return !ChannelTitle().contains(QLatin1String("[Tx]")); })) << ChannelTitle().toStdString();

    // On air after the text: the identification, whole unless Escape cut it
    // short (where the card had got to: an element cut short reads as a dot).
    const QString morse = testsupport::MorseIn(testsupport::WaveSamples(output));
    if (row.stops)
        EXPECT_LT(morse.size(), kIdentification.size()) << morse.toStdString();
    else
        EXPECT_EQ(morse, kIdentification);
}

INSTANTIATE_TEST_SUITE_P(Keys, BrevioCwIdKeys, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
