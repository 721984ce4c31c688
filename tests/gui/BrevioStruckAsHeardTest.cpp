// PSK31 Brevio with its output recorded into a wave file, its over cut
// short in two ways an operator cuts one, with real keys: Backspace right
// after Escape, while the over still ends (the character going out, a line
// end with its LF, finishes with its gap and tail), and Soundcard > Start
// (Alt+U S) switching the card off during an over. Judged by what a receiver
// prints of the file, a backspace taking back what it printed last: that is
// exactly what the transmit pane strikes as sent, over after over.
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

// What a receiver shows of what it decoded: a backspace takes back the
// character before it, a CR LF whole.
QString Printed(const QString& decoded)
{
    QString shown;
    for (const QChar c : decoded) {
        if (c != QLatin1Char('\b')) {
            shown += c;
            continue;
        }
        if (shown.endsWith(QLatin1String("\r\n")))
            shown.chop(2);
        else if (!shown.isEmpty())
            shown.chop(1);
    }
    return shown;
}

// CR, LF and backspace shown, for messages.
std::string Visible(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1String("<CR>"))
        .replace(QLatin1Char('\n'), QLatin1String("<LF>"))
        .replace(QLatin1Char('\b'), QLatin1String("<BS>"))
        .toStdString();
}

class StruckAsHeard : public testsupport::BrevioPanes<GuiTest> {
protected:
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
};

const TakeBackRow kTakeBackRows[] = {
    {"ChannelLineEnd", false, "k0 one", true},
    {"ChannelLetter", false, "w0 alpha", false},
    {"SuperBrowserLineEnd", true, "sb0 one", true},
};

void PrintTo(const TakeBackRow& row, std::ostream* os)
{
    *os << row.name;
}

class TakenBackWhileTheOverEnds : public StruckAsHeard, public ::testing::WithParamInterface<TakeBackRow> {
protected:
    QString Pane() const { return GetParam().browser ? kBrowserTx : kTx; }
};

} // namespace

// Escape while the last character is the one going out, and Backspace at
// once: the pane takes that character back, and a receiver, which heard it
// whole, is sent a backspace for it with the next over.
TEST_P(TakenBackWhileTheOverEnds, ItsBackspaceGoesOnAirWithTheNextOver)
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
    // All but the last character out: the last one plays.
    ASSERT_TRUE(OnAirReaches(Pane(), int(text.size()) - 1)) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape BackSpace")));
    ASSERT_TRUE(WaitFor([&] { return OverEnded(); })) << Ask(QStringLiteral("state")).toStdString();
    // Taken back while the over ended, not refused after it.
    ASSERT_EQ(Visible(Text(Pane())), Visible(text.chopped(1)));

    // The next over, with Autostop, carries what was typed next.
    ASSERT_TRUE(FocusOn(BrevioProbe(), Pane()));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+End")) && Input().Type(QStringLiteral(" two")));
    const QString whole = text.chopped(1) + QStringLiteral(" two");
    ASSERT_TRUE(WaitFor([&] { return Text(Pane()) == whole; })) << Visible(Text(Pane()));
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return OverEnded(); }, StartMs())) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_EQ(Visible(MarkedSent(Pane())), Visible(whole));
    ExpectHeardAsStruck(Pane());
}

INSTANTIATE_TEST_SUITE_P(Paths, TakenBackWhileTheOverEnds, ::testing::ValuesIn(kTakeBackRows),
                         [](const ::testing::TestParamInfo<TakeBackRow>& info) { return std::string(info.param.name); });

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
