// PSK31 Brevio with its output recorded into a wave file, its over cut
// short in ways an operator cuts one, with real keys: Backspace a moment
// before Escape (the backspace goes out in that over, which ends after it),
// Backspace right after Escape, while the over still ends (refused: the
// character going out, a line end with its LF, finishes with its gap and
// tail, and the pane keeps it), and Soundcard > Start (Alt+U S) switching
// the card off during an over. Judged by what a receiver prints of the
// file, a backspace taking back what it printed last: that is exactly what
// the transmit pane strikes as sent, over after over; and no backspace is
// left for the next over, where the program's own receive pane would have
// it take back the line end of that over's heading.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/WaveDecoder.h"

#include <QElapsedTimer>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <thread>

namespace {

// The Super Browser's panel channel on the demonstration's station there.
constexpr int kStation = 1500;
// Long enough for a busy machine to write what the engine reported.
constexpr int kFileEndMs = 5000;

// A pane's text as it goes on air: a line end as CR LF.
QString AsSent(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

using testsupport::Printed;
using testsupport::Visible;

class StruckAsHeard : public testsupport::BrevioPanes<GuiTest> {
protected:
    // The words a refused Backspace is answered with.
    static inline const QString kOverEndingNote =
        QStringLiteral("The over is ending: a backspace would no longer go out with it, so what went out stays");
    static inline const QString kStillToGoNote = QStringLiteral(
        "The over is ending: a backspace would no longer go out with it, so what is still to go out stays");
    static inline const QString kEarlierOverNote =
        QStringLiteral("Sent in an earlier over: a backspace now would take back something else there, so it stays");
    static inline const QString kSentTextNote = QStringLiteral("The text already sent cannot be changed: type after it");
    bool OverUnderWay() { return Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }
    bool OverEnded() { return !Transmitting() && !OverUnderWay(); }
    int OnAirCount(const QString& pane) { return Ask(QStringLiteral("on-air ") + pane).toInt(); }
    bool SoundcardRuns() { return Ask(QStringLiteral("action Start")).endsWith(QLatin1String("checked=1")); }
    // Until the pane marks at least nCount characters sent: asked for often,
    // as a character plays for a fifth of a second or so.
    bool OnAirReaches(const QString& pane, int nCount)
    {
        QElapsedTimer clock;
        clock.start();
        while (OnAirCount(pane) < nCount && clock.elapsed() < WaitMs())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return OnAirCount(pane) >= nCount;
    }
    // The file's decoded text, as a receiver shows it, against what the
    // pane strikes as sent.
    void ExpectHeardAsStruck(const QString& pane)
    {
        // The over ended with the carrier a receiver decides its last bit by.
        // The file holds it by the time the end is reported.
        EXPECT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(m_output) >= 0; }, kFileEndMs))
            << "the file ends in the middle of a character";
        const QString decoded = OnAir(m_output);
        EXPECT_EQ(Visible(Printed(decoded)), Visible(AsSent(MarkedSent(pane)))) << "decoded " << Visible(decoded);
    }

    QString m_output;
};

struct TakeBackRow {
    const char* name;
    bool browser;           // the Super Browser's transmit panel, else channel 1
    const char* first;      // typed, then sent with F1
    bool lineEnd;           // Return after it: the line end is the last character sent
    bool backspaceFirst;    // Backspace, then Escape; else Escape, then Backspace
    int apartMs;            // between the two keys (0: in one go)
};

const TakeBackRow kTakeBackRows[] = {
    // All the text out, the over idling: the pane takes the last letter
    // back, and a receiver takes it back in that over.
    {"ChannelBackspaceThenEscapeAtOnce", false, "c50 abc", false, true, 0},
    {"ChannelBackspaceThenEscapeATenthApart", false, "c50 abc", false, true, 100},
    {"SuperBrowserBackspaceThenEscapeAtOnce", true, "sb50 abc", false, true, 0},
    // The last character still going out as Escape comes: the over ends
    // with it, and Backspace then is refused.
    {"ChannelEscapeThenBackspaceLineEnd", false, "k0 one", true, false, 0},
    {"ChannelEscapeThenBackspaceLetter", false, "w0 alpha", false, false, 0},
    {"SuperBrowserEscapeThenBackspaceLineEnd", true, "sb0 one", true, false, 0},
};

void PrintTo(const TakeBackRow& row, std::ostream* os)
{
    *os << row.name;
}

class TakenBackAsTheOverEnds : public StruckAsHeard, public ::testing::WithParamInterface<TakeBackRow> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
};

} // namespace

// Backspace and Escape at the end of an over, one after the other: the
// take-back the pane shows goes on air in that over, or it is refused and the
// pane keeps the character. The next over, with Autostop, carries what was
// typed next and nothing else; channel 1's own receive pane heads it whole.
TEST_P(TakenBackAsTheOverEnds, WhatThePaneTakesBackIsTakenBackOnAirInThatOver)
{
    const TakeBackRow& row = GetParam();
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    if (row.browser) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(kStation));
    }
    const QString first = QLatin1String(row.first);
    const QString text = first + (row.lineEnd ? QStringLiteral("\n") : QString());
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    ASSERT_TRUE(Input().Type(first) && (!row.lineEnd || Input().Key(QStringLiteral("Return"))))
        << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == text; })) << Visible(Text(Pane()));

    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    QString kept;  // what the pane holds once the over has ended
    if (row.backspaceFirst) {
        ASSERT_TRUE(OnAirReaches(Pane(), int(text.size()))) << Ask(QStringLiteral("state")).toStdString();
        if (row.apartMs == 0) {
            ASSERT_TRUE(Input().Key(QStringLiteral("BackSpace Escape")));
        } else {
            ASSERT_TRUE(Input().Key(QStringLiteral("BackSpace")));
            // The moment is what this waits for.
            std::this_thread::sleep_for(std::chrono::milliseconds(row.apartMs));
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        }
        kept = text.chopped(1);
    } else {
        // All but the last character out: the last one plays.
        ASSERT_TRUE(OnAirReaches(Pane(), int(text.size()) - 1)) << Ask(QStringLiteral("state")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape BackSpace")));
        kept = text;
    }
    ASSERT_TRUE(WaitFor([&] { return OverEnded(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_EQ(Visible(Text(Pane())), Visible(kept));
    if (row.backspaceFirst)
        EXPECT_EQ(Visible(MarkedSent(Pane())), Visible(kept));
    else  // refused with a word: the over ending (the character out, or
          // still going), or (on a slow machine) ended
        EXPECT_TRUE(Text(QStringLiteral("CFieldNote")) == kOverEndingNote ||
                    Text(QStringLiteral("CFieldNote")) == kStillToGoNote ||
                    Text(QStringLiteral("CFieldNote")) == kSentTextNote)
            << Text(QStringLiteral("CFieldNote")).toStdString();
    ExpectHeardAsStruck(Pane());
    if (HasFailure())
        return;

    // The next over, with Autostop, carries what was typed next.
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+End")) && Input().Type(QStringLiteral(" two")));
    const QString whole = kept + QStringLiteral(" two");
    ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == whole; })) << Visible(Text(Pane()));
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return OverEnded(); }, StartMs())) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_EQ(Visible(MarkedSent(Pane())), Visible(whole));
    ExpectHeardAsStruck(Pane());
    // Taken back on air once, in the first over; the second begins with its text.
    const QString decoded = OnAir(m_output);
    EXPECT_EQ(decoded.count(QLatin1Char('\b')), row.backspaceFirst ? 1 : 0) << Visible(decoded);
    EXPECT_TRUE(decoded.endsWith(QLatin1String(" two"))) << Visible(decoded);
    if (row.backspaceFirst && !row.browser) {
        // An over with nothing left to send: the letter before is an
        // earlier over's, and taking it back is refused with a word.
        ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("BackSpace")));
        EXPECT_TRUE(WaitFor([&] { return Text(QStringLiteral("CFieldNote")) == kEarlierOverNote; }))
            << Text(QStringLiteral("CFieldNote")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return OverEnded(); })) << Ask(QStringLiteral("state")).toStdString();
        EXPECT_EQ(Visible(Text(Pane())), Visible(whole));
        ExpectHeardAsStruck(Pane());
    }
    if (!row.browser) {
        // Channel 1's receive pane shows each over's heading on a line of its own.
        const QStringList lines = Text(kRx).split(QLatin1Char('\n'));
        int headings = 0;
        for (const QString& line : lines) {
            if (!line.startsWith(QLatin1String("TX> ")))
                continue;
            ++headings;
            EXPECT_TRUE(line.endsWith(QLatin1String("UTC"))) << "a heading with more on its line: " << Visible(line);
        }
        EXPECT_GE(headings, 2) << Visible(Text(kRx));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TakenBackAsTheOverEnds, ::testing::ValuesIn(kTakeBackRows),
                         [](const ::testing::TestParamInfo<TakeBackRow>& info) { return std::string(info.param.name); });

// Escape and Backspace at once while the last two characters are still
// queued: the over ends without the last one, and the refusal says it is
// still to go out. It said "what went out stays" of a character that never
// went out.
TEST_F(StruckAsHeard, ACharacterRefusedBeforeItWentOutIsSaidToBeStillToGo)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    const QString text = QStringLiteral("hello world foo");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(text)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Visible(Text(kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(OnAirReaches(kTx, int(text.size()) - 2)) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape BackSpace")));
    ASSERT_TRUE(WaitFor([&] { return OverEnded(); })) << Ask(QStringLiteral("state")).toStdString();
    const QString note = Text(QStringLiteral("CFieldNote"));
    const bool lastOut = MarkedSent(kTx) == text;
    if (Text(kTx) == text) {
        // Refused as the over ended: said of what went out only when the
        // character did go out.
        if (lastOut)
            EXPECT_TRUE(note == kOverEndingNote || note == kStillToGoNote) << note.toStdString();
        else
            EXPECT_EQ(note, kStillToGoNote);
    } else {
        // On a slow machine the over had ended, and Backspace took the
        // unsent character out of the pane.
        EXPECT_EQ(Visible(Text(kTx)), Visible(text.chopped(1)));
        EXPECT_FALSE(lastOut);
        EXPECT_NE(note, kOverEndingNote);
    }
    ExpectHeardAsStruck(kTx);
}

// Soundcard > Start (Alt+U S) as a character, or a line end, has just gone
// out and the next plays: the over ends first, that character finished with
// its gap and tail, and then the card stops. What the card did not play is
// not struck and goes first when the card runs again.
TEST_F(StruckAsHeard, TheCardSwitchedOffDuringAnOverStopsOnceTheOverHasEnded)
{
    m_output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), m_output);
    // Each start of the card adds to the file.
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_bOutputAppend .........:"), 1);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    const QString text = QStringLiteral("g0 one two\nthree four\nfive six seven\neight nine");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(Input().Type(lines[i]) && (i + 1 == lines.size() || Input().Key(QStringLiteral("Return"))))
            << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Visible(Text(kTx));

    constexpr int kOvers = 4;
    std::mt19937 random(80);
    std::uniform_int_distribution<int> characters(2, 4);
    for (int over = 0; over < kOvers; ++over) {
        SCOPED_TRACE("over " + std::to_string(over + 1));
        const int before = OnAirCount(kTx);
        ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        // Switched off as soon as a character has gone out.
        ASSERT_TRUE(OnAirReaches(kTx, before + characters(random)));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+u s")));
        ASSERT_TRUE(WaitFor([&] { return OverEnded() && !SoundcardRuns(); })) << Ask(QStringLiteral("state")).toStdString();
        ExpectHeardAsStruck(kTx);
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+u s")));
        ASSERT_TRUE(WaitFor([&] { return SoundcardRuns(); }));
    }
    EXPECT_LT(MarkedSent(kTx).size(), text.size()) << "the stops came too late to leave anything unsent";
}
