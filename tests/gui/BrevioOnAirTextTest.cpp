// What PSK31 Brevio puts on air, read back from its output wave file: a
// macro ending in "[cw-id-on]" sends the CW identification after its text
// even with Tx > Add CW Ident off, and the next over follows Add CW Ident
// again; typing or pasting over sent text selected in the transmit pane is
// refused with a note at the caret, and nothing of it goes on air; letters
// PSK31 cannot carry are left out as they are pasted, and said; F1 right
// after Escape starts the next over, with the rest of the text.
#include "ClipboardOwner.h"
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/MacroFiles.h"
#include "support/MorseDecoder.h"
#include "support/WaveDecoder.h"

#include <QLatin1String>
#include <QString>
#include <gtest/gtest.h>

namespace {

const QString kCwString = QStringLiteral("PSK31Options 2.2 PSK31 m_strCWString ...........:");

class BrevioOnAirText : public testsupport::BrevioPanes<GuiTest> {
protected:
    bool OverUnderWay() { return Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }

    // The pane's unsent text sent with F2 (Autostop), until the over, with
    // whatever follows the text, has ended.
    void SendWithAutostop()
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        // The identification takes seconds of Morse after the text.
        ASSERT_TRUE(WaitFor([&] { return !OverUnderWay(); }, StartMs())) << Ask(QStringLiteral("state")).toStdString();
    }

    QString m_output;
};

} // namespace

TEST_F(BrevioOnAirText, CwIdentOnInAMacroSendsTheIdentificationAfterItsText)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    // At the speed the program starts with, 37.5 wpm: 32 ms a dot.
    Brevio().SetStoredValue(kCwString, QStringLiteral("QT9XVK"));
    Brevio().SetStoredValue(QStringLiteral("CMainFrame::m_bSendCWId"), 0);
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, QStringLiteral("cq de qt9xvk%1 k [cw-id-on]")));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().KeyDigit(0, QStringLiteral("ctrl"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx).contains(QLatin1String("[cw-id-on]")); })) << Text(kTx).toStdString();

    SendWithAutostop();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Struck(kTx), Text(kTx)) << "the whole macro marked sent";
    EXPECT_TRUE(OnAir(m_output).startsWith(QLatin1String("cq de qt9xvk0 k"))) << OnAir(m_output).toStdString();
    EXPECT_EQ(testsupport::MorseIn(testsupport::WaveSamples(m_output)), QStringLiteral("QT9XVK"));

    // The next over has no "[cw-id-on]": Add CW Ident, off, holds again.
    const qint64 before = testsupport::WaveLength(m_output);
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(QStringLiteral(" tu")));
    SendWithAutostop();
    if (HasFatalFailure())
        return;
    ASSERT_GT(testsupport::WaveLength(m_output), before);
    EXPECT_EQ(testsupport::MorseIn(testsupport::WaveSamples(m_output)), QString())
        << "no identification after the second over";
}

TEST_F(BrevioOnAirText, TypingOverSelectedSentTextIsRefusedWhereTheOperatorSeesIt)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QString first = QStringLiteral("cq de qt9xvk pse k");
    ASSERT_TRUE(Input().Type(first));
    SendWithAutostop();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Struck(kTx), first);

    const QString refused = QStringLiteral("The text already sent cannot be changed: type after it");
    ClipboardOwner clipboard(X());
    ASSERT_TRUE(clipboard.Hold(QStringLiteral("pasted"), QStringLiteral("pasted"))) << clipboard.ErrorText().toStdString();
    for (const char* keys : {"x y z", "ctrl+v", "shift+Insert"}) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        // The sent line selected.
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+Home shift+End")));
        ASSERT_TRUE(Input().Key(QString::fromLatin1(keys)));
        EXPECT_TRUE(WaitFor([&] { return Text(QStringLiteral("CFieldNote")) == refused; }))
            << Text(QStringLiteral("CFieldNote")).toStdString();
        EXPECT_EQ(Text(kTx), first);
    }

    // Typed after the sent part, the text goes on air once, after the first.
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+End")));
    ASSERT_TRUE(Input().Type(QStringLiteral(" tu")));
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == first + QStringLiteral(" tu"); })) << Text(kTx).toStdString();
    SendWithAutostop();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(OnAir(m_output).simplified(), QStringLiteral("cq de qt9xvk pse k tu"));
}

TEST_F(BrevioOnAirText, LettersPsk31CannotSendArePastedWithoutAndSaid)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ClipboardOwner clipboard(X());
    ASSERT_TRUE(clipboard.Hold(QStringLiteral("cq \u0416\u0443\u043ade \U0001F600qt9xvk k")))
        << clipboard.ErrorText().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v")));
    const QString kept = QStringLiteral("cq de qt9xvk k");
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == kept; })) << Text(kTx).toStdString();
    EXPECT_EQ(Text(QStringLiteral("CFieldNote")),
              QStringLiteral("Left out: \u0416\u0443\u043a\U0001F600 (PSK31 sends only Western European letters and signs)"));
    SendWithAutostop();
    if (HasFatalFailure())
        return;
    // Struck as sent is what went on air: no "?" for each letter left out.
    EXPECT_EQ(Struck(kTx), kept);
    EXPECT_EQ(OnAir(m_output).simplified(), kept);
}

// F1, Escape and F1 again in quick succession: the engine is still ending
// the first over when the second F1 comes, which starts the next over once
// the first has ended, never taken as a stop; the rest of the text goes on
// air with it.
TEST_F(BrevioOnAirText, F1SoonAfterEscapeStartsTheNextOver)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QString text = QStringLiteral("cq cq de qt9xvk qt9xvk pse k");
    ASSERT_TRUE(Input().Type(text));
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Text(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Struck(kTx).size() >= 6; })) << Struck(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape F1")));
    EXPECT_TRUE(WaitFor([&] { return Struck(kTx) == text; }, StartMs()))
        << "the rest was not sent: " << Struck(kTx).toStdString() << " | " << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !OverUnderWay(); })) << Ask(QStringLiteral("state")).toStdString();
    const QString onAir = OnAir(m_output).simplified();
    EXPECT_TRUE(onAir.startsWith(QLatin1String("cq")) && onAir.endsWith(QLatin1String("pse k"))) << onAir.toStdString();
}
