// PSK31 Brevio's own COM port as a way to key the radio, on the running
// program with real keys, the port a stand-in that writes down every change
// of its lines. Once FT-817 Corvane keys the radio instead, the port is
// neither opened nor keyed (it may be the very line FT-817 Corvane reaches
// the radio by): across a restart and during an over through FT-817
// Corvane. A port that cannot be opened keys nothing and sends nothing: F1
// says why in the channel and in the status bar, as a stopped sound card is
// said.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

using testsupport::kPttOff;
using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;

const QString kPttMode = QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:");
const QString kPttPort = QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:");
const QString kText = QStringLiteral("cq cq de qt9xvk");

class ComPortPtt : public testsupport::BrevioPanes<GuiTest> {
protected:
    ~ComPortPtt() override { qunsetenv("PSKMODEM117_PTT_FILE"); }
    QString State() { return Ask(QStringLiteral("state")); }
    QString ChannelStatus() { return State().section(QStringLiteral(" status="), 1); }
    QString StatusMessage() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    // What the stand-in port wrote down: nothing when it was never opened.
    QString PortLines()
    {
        QFile file(m_lines);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    void UsePort(const QString& lines, int port)
    {
        m_lines = lines;
        qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(m_lines));
        Brevio().SetStoredValue(kPttMode, 3);
        Brevio().SetStoredValue(kPttPort, port);
        Brevio().SetStoredValue(kTxDelay, 0);
    }
    void TypeText()
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Type(kText)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kText; }));
    }

    QString m_lines;
};

} // namespace

// RTS and DTR on COM1 chosen once, then "FT-817 Corvane" (as the options
// store it, the COM choice kept): the program started anew opens no port,
// and its over through FT-817 Corvane raises no line.
TEST_F(ComPortPtt, APortNoLongerChosenIsNeitherOpenedNorKeyed)
{
    ASSERT_TRUE(StartCorvane());
    UsePort(Brevio().Folder() + QStringLiteral("/com1-lines.txt"), 1);
    Brevio().SetStoredValue(kPttThroughCorvane, 1);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return ProbeClient::Field(State(), QStringLiteral("radio")) == QLatin1String("14.070.000"); }))
        << State().toStdString();
    TypeText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting() && testsupport::LastPttKeyed(Radio().frames()); }))
        << State().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !testsupport::LastPttKeyed(Radio().frames()); }))
        << State().toStdString();
    EXPECT_TRUE(PortLines().isEmpty()) << "the port was used:\n" << PortLines().toStdString();
}

// COM3 chosen, and it cannot be opened: F1 keys nothing and sends nothing,
// and the channel and the status bar say why.
TEST_F(ComPortPtt, APortThatCannotBeOpenedRefusesTheOverAndSaysWhy)
{
    // The stand-in port cannot write where no folder is: it cannot be opened.
    UsePort(Brevio().Folder() + QStringLiteral("/no such folder/com3-lines.txt"), 3);
    ASSERT_TRUE(StartBrevio());
    TypeText();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    const QString why = QStringLiteral("Not transmitting: the PTT port COM3 cannot be opened: ");
    EXPECT_TRUE(WaitFor([&] { return StatusMessage().startsWith(why); })) << StatusMessage().toStdString();
    EXPECT_TRUE(ChannelStatus().startsWith(why)) << State().toStdString();
    EXPECT_FALSE(Transmitting()) << State().toStdString();
    EXPECT_TRUE(Struck(kTx).isEmpty()) << "marked sent: " << Struck(kTx).toStdString();
    EXPECT_EQ(Text(kTx), kText);
}
