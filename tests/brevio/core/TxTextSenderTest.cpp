// The transmit text's sending steps on the recording engine: send modes,
// inline commands, the sent boundary and what edits it allows.
#include "RecordingDsp.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/TxTextSender.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Host : CTxTextSender::Host {
    QStringList status;
    QList<bool> cwId;
    bool transmitting = true;
    bool ending = false;
    bool autostop = false;
    void SetStatusText(const QString& t) override { status.append(t); }
    void SetCWIdPending(bool b) override { cwId.append(b); }
    bool IsMainTransmitting() const override { return transmitting; }
    bool IsOverEnding() const override { return ending; }
    bool EndsWhenAllSent() const override { return autostop; }
    QDateTime NowUtc() const override { return QDateTime(QDate(2004, 5, 3), QTime(14, 3, 7), QTimeZone::utc()); }
};

class TxTextSenderTest : public ::testing::Test {
protected:
    TxTextSenderTest() : sender(&doc, &host)
    {
        CurrentSettings().SetDefaults();
        // The engine never reports a queue, so every pump empties the text.
        dsp.SetResult("fnGetTXCharsRemaining", 0);
    }
    // The characters handed to the engine, as text.
    QString OnAir() const
    {
        QString s;
        for (const QString& call : dsp.Calls(QStringLiteral("fnSendTXCharacter("))) {
            const int c = call.mid(18, call.indexOf(QLatin1Char(',')) - 18).toInt();
            s += c == 8 ? QStringLiteral("<BS>") : c == '\r' ? QStringLiteral("<CR>") : c == '\n' ? QStringLiteral("<LF>")
                                                                                             : QString(QChar(uint8_t(c)));
        }
        return s;
    }

    // The text typed, sent text shown struck out, and a transmission started
    // with the engine taking two characters at a time.
    void StartSending(const QString& text)
    {
        QTextCharFormat struck;
        struck.setFontStrikeOut(true);
        sender.SetFormats(struck, QTextCharFormat());
        sender.AddText(text, false, false);
        dsp.SetResult("fnGetTXCharsRemaining", 2);
        sender.StartStop(1);
    }

    // The text shown in the sent format, from the start.
    QString Struck() const
    {
        QString struck;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            if (block != doc.begin()) {
                if (block.begin().atEnd() || !block.begin().fragment().charFormat().fontStrikeOut())
                    break;
                struck += QLatin1Char('\n');
            }
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().fontStrikeOut())
                    return struck;
                struck += it.fragment().text();
            }
        }
        return struck;
    }

    testsupport::RecordingDsp dsp;
    QTextDocument doc;
    Host host;
    CTxTextSender sender;
};

TEST_F(TxTextSenderTest, StopIsNeverSentAndEndsTheText)
{
    ASSERT_TRUE(dsp.IsLoaded());
    sender.AddText(QStringLiteral("cq de[STOP]more"), false, false);
    EXPECT_EQ(OnAir(), QString());  // not sending: nothing goes out
    sender.StartStop(1);
    sender.Pump();
    EXPECT_EQ(OnAir(), QStringLiteral("cq de"));
    EXPECT_EQ(host.status.last(), QStringLiteral("Stopping"));
    EXPECT_TRUE(sender.NextIsStop());
    sender.SkipStop();
    EXPECT_EQ(sender.GetSentCount(), 11);
    EXPECT_EQ(sender.GetUnsentCount(), 4);
    // Skipped on air, it ends this transmission: the echoes of what the
    // engine still holds, and edits, hand nothing more over.
    EXPECT_TRUE(sender.IsStopping());
    sender.Pump();
    EXPECT_EQ(sender.SendNext(), 0);
    sender.AddText(QStringLiteral(" typed"), false, false);
    EXPECT_EQ(OnAir(), QStringLiteral("cq de"));
    EXPECT_EQ(host.status.last(), QStringLiteral("Stopping"));
    // The return to receive, then the next start: the rest goes.
    sender.StartStop(0);
    EXPECT_FALSE(sender.IsStopping());
    sender.StartStop(1);
    sender.Pump();
    EXPECT_EQ(OnAir(), QStringLiteral("cq demore typed"));
    EXPECT_EQ(sender.SendNext(), 0);
    EXPECT_EQ(host.status.last(), QStringLiteral("All text sent, press Escape to stop"));
}

TEST_F(TxTextSenderTest, StopPassedOverBeforeAStartHoldsNothingBack)
{
    // Off the air (the start of a transmission, or the return to receive)
    // skipping a "[stop]" only moves the boundary past it.
    host.transmitting = false;
    sender.AddText(QStringLiteral("[stop]cq"), false, false);
    sender.SkipStop();
    EXPECT_FALSE(sender.IsStopping());
    sender.StartStop(1);
    sender.Pump();
    EXPECT_EQ(OnAir(), QStringLiteral("cq"));
}

// An over started on a few characters and "[stop]": the first steps go to
// the engine before it transmits, and the "[stop]" they reach stays for the
// echoes (the main frame skips it and stops the engine on the echo before
// it). One that nothing of the text goes before, or that the echoes leave
// with nothing to come, tells the engine to stop as soon as it transmits.
// Only a "[stop]" with text after it is passed over as the over starts.
TEST_F(TxTextSenderTest, AStopReachedByTheFirstStepsEndsTheOver)
{
    const struct {
        const char* text;
        const char* handed;
        int stopsAtStatusOne;  // fnStopTX calls once the engine transmits
        int stops;             // in all, the echoes done
    } cases[] = {
        {"[stop]", "", 1, 1},          {"a[stop]", "a", 0, 1},        {"ab[stop]", "ab", 0, 1},
        {"qt9[stop]", "qt", 0, 1},     {"\r\n[stop]", "<CR><LF>", 0, 1}, {"[STOP]cq", "cq", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sender.Clear();
        dsp.Clear();
        host.transmitting = false;
        sender.StartStop(0);
        StartSending(QString::fromLatin1(c.text));
        EXPECT_EQ(OnAir(), QString::fromLatin1(c.handed));
        EXPECT_FALSE(sender.IsStopping());
        EXPECT_TRUE(dsp.Calls(QStringLiteral("fnStopTX")).isEmpty()) << "told before it transmits";
        // The engine reports transmit: the window goes on sending.
        host.transmitting = true;
        sender.StartStop(1);
        EXPECT_EQ(dsp.Calls(QStringLiteral("fnStopTX")).size(), c.stopsAtStatusOne);
        // Each echo pulls the next step, as the main frame has it.
        dsp.SetResult("fnGetTXCharsRemaining", 0);
        for (int i = 0; i < 8 && dsp.Calls(QStringLiteral("fnStopTX")).size() < c.stops; ++i) {
            sender.OnEcho();
            sender.SendNext();
            if (sender.NextIsStop()) {
                sender.SkipStop();
                fnStopTX();
            }
        }
        EXPECT_EQ(dsp.Calls(QStringLiteral("fnStopTX")).size(), c.stops);
        EXPECT_FALSE(sender.HasUnsent());
        EXPECT_EQ(sender.IsStopping(), c.stops > 0);
    }
}

TEST_F(TxTextSenderTest, StartHandsOverTwoStepsAndLineEndsGoAsOnePair)
{
    sender.AddText(QStringLiteral("ab\r\ncd"), false, false);
    dsp.SetResult("fnGetTXCharsRemaining", 2);
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("ab"));
    EXPECT_EQ(sender.SendNext(), 1);
    EXPECT_EQ(OnAir(), QStringLiteral("ab<CR><LF>"));
    EXPECT_EQ(sender.GetSentCount(), 3);
    // Bytes above 127 go as signed 8-bit values.
    sender.AddText(QString(QChar(0xD8)), false, false);
    dsp.Clear();
    sender.SendNext();
    sender.SendNext();
    sender.SendNext();
    EXPECT_EQ(dsp.Calls(QStringLiteral("fnSendTXCharacter")).last(), QStringLiteral("fnSendTXCharacter(-40, 0)"));
}

TEST_F(TxTextSenderTest, SendModesHoldTheLastWordBack)
{
    struct Case {
        int mode;
        const char* text;
        const char* onAir;
        const char* status;
    } cases[] = {
        {1, "hello", "", "Waiting for space or linefeed to continue sending"},
        {1, "hello world", "hello ", "Waiting for space or linefeed to continue sending"},
        {2, "hello world", "", "Waiting for linefeed to continue sending"},
        {2, "word[stop]", "word", "Stopping"},
        {2, "line\r\n", "line<CR><LF>", "All text sent, press Escape to stop"},
    };
    for (const Case& c : cases) {
        CurrentSettings().m_nTxSendChars = c.mode;
        sender.Clear();
        dsp.Clear();
        sender.StartStop(1);
        sender.AddText(QString::fromLatin1(c.text), false, false);
        EXPECT_EQ(OnAir(), QString::fromLatin1(c.onAir)) << c.mode << " " << c.text;
        EXPECT_EQ(host.status.last(), QString::fromLatin1(c.status)) << c.mode << " " << c.text;
    }
    // Typing the space releases the waiting word, the space with it.
    CurrentSettings().m_nTxSendChars = 1;
    sender.Clear();
    dsp.Clear();
    sender.AddText(QStringLiteral("hello"), false, false);
    EXPECT_TRUE(sender.IsWaiting());
    sender.AddText(QStringLiteral(" "), false, false);
    EXPECT_EQ(OnAir(), QStringLiteral("hello "));
}

TEST_F(TxTextSenderTest, InlineCommands)
{
    sender.AddText(QStringLiteral("[CW-ID-ON]a[cw-id-off][DATE] [time]"), false, false);
    sender.StartStop(1);
    sender.Pump();
    EXPECT_EQ(host.cwId, (QList<bool>{true, false}));
    EXPECT_EQ(OnAir(), QStringLiteral("a03 May 2004 14:03:07z"));
    // The expansions are shown where the commands stood.
    EXPECT_EQ(sender.Text(), QStringLiteral("[CW-ID-ON]a[cw-id-off]03 May 2004 14:03:07z"));
}

TEST_F(TxTextSenderTest, BackspaceAtTheBoundaryTakesTheLastSentCharacterBack)
{
    CurrentSettings().m_bTxBackspace = 1;
    sender.AddText(QStringLiteral("ab\r\ncd"), false, false);
    dsp.SetResult("fnGetTXCharsRemaining", 2);
    sender.StartStop(1);  // "ab" sent
    EXPECT_EQ(sender.CheckBackspace(1, 1), CTxTextSender::Refused);  // inside the sent part
    EXPECT_EQ(sender.CheckBackspace(2, 3), CTxTextSender::Refused);  // a selection from the boundary
    EXPECT_EQ(sender.CheckBackspace(3, 3), CTxTextSender::Allowed);
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
    EXPECT_EQ(sender.Text(), QStringLiteral("a\ncd"));
    EXPECT_EQ(sender.GetSentCount(), 1);
    EXPECT_EQ(OnAir(), QStringLiteral("ab<BS>"));
    // After a sent line end the pair goes, with one backspace on air.
    sender.SendNext();
    EXPECT_EQ(sender.GetSentCount(), 2);
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
    EXPECT_EQ(sender.Text(), QStringLiteral("acd"));
    EXPECT_EQ(sender.GetSentCount(), 1);
    EXPECT_EQ(OnAir(), QStringLiteral("ab<BS><CR><LF><BS>"));
    // Without the option, or while not transmitting: a refusal.
    CurrentSettings().m_bTxBackspace = 0;
    EXPECT_EQ(sender.CheckBackspace(sender.GetSentCount(), sender.GetSentCount()), CTxTextSender::Refused);
    CurrentSettings().m_bTxBackspace = 1;
    host.transmitting = false;
    EXPECT_EQ(sender.CheckBackspace(sender.GetSentCount(), sender.GetSentCount()), CTxTextSender::Refused);
    EXPECT_FALSE(sender.CanReplace(0, 1));
    EXPECT_FALSE(sender.CanDelete(sender.GetSentCount() - 1, sender.GetSentCount()));
    EXPECT_TRUE(sender.CanDelete(sender.GetSentCount(), sender.GetSentCount()));
}

TEST_F(TxTextSenderTest, OnlyWhatTheEngineEchoedIsMarkedSentAndTheRestGoesNextTime)
{
    StartSending(QStringLiteral("ab\r\ncd[stop]ef gh"));
    EXPECT_EQ(OnAir(), QStringLiteral("ab"));
    EXPECT_EQ(Struck(), QString());
    // Each echo marks its character; a line end once both its bytes came
    // back; the "[stop]" never goes, and is marked with what went before it.
    const struct {
        const char* step;
        int sentBefore;  // SendNext calls before the echo
        int onAir;
        const char* struck;
    } echoes[] = {{"a", 0, 1, "a"}, {"b", 1, 2, "ab"}, {"CR", 0, 2, "ab"},
                  {"LF", 2, 3, "ab"}, {"c", 0, 4, "ab\nc"}, {"d", 0, 11, "ab\ncd[stop]"}};
    for (const auto& e : echoes) {
        SCOPED_TRACE(e.step);
        for (int i = 0; i < e.sentBefore; ++i)
            sender.SendNext();
        if (sender.NextIsStop())
            sender.SkipStop();
        sender.OnEcho();
        EXPECT_EQ(sender.GetOnAirCount(), e.onAir);
        EXPECT_EQ(Struck(), QString::fromLatin1(e.struck));
    }
    EXPECT_EQ(OnAir(), QStringLiteral("ab<CR><LF>cd"));
    EXPECT_EQ(sender.GetSentCount(), 11);

    // The next transmission, stopped at once (Escape) with 'f' on air and
    // "ef" in the engine: 'f' is unsent again, the engine drops it as
    // well, and it leads the transmission after.
    sender.StartStop(1);
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ab\ncd[stop]e"));
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(dsp.Calls(QStringLiteral("fnClearTXBuffer")).size(), 1);
    EXPECT_EQ(sender.GetSentCount(), 12);
    EXPECT_EQ(Struck(), QStringLiteral("ab\ncd[stop]e"));
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("f "));
    // Nothing left in the engine at the end: it is told nothing.
    sender.OnEcho();
    sender.OnEcho();
    dsp.Clear();
    sender.OnReceive();
    EXPECT_TRUE(dsp.Calls(QStringLiteral("fnClearTXBuffer")).isEmpty());
    EXPECT_EQ(sender.GetSentCount(), 14);
    EXPECT_EQ(Struck(), QStringLiteral("ab\ncd[stop]ef "));
}

TEST_F(TxTextSenderTest, ALineEndWhoseLfNeverWentOutSendsItFirstNextTime)
{
    // The engine finishes a line end whose CR went out, but a sound card
    // stopped in between leaves its LF behind: back in receive with only the
    // CR echoed. A receiver ended the line at the CR; one that starts its
    // lines at the LF has not: the LF leads the next transmission, and the
    // line end counts as sent (its CR never goes again).
    StartSending(QStringLiteral("ab\r\ncd"));
    sender.OnEcho();   // 'a'
    sender.SendNext(); // CR LF
    sender.OnEcho();   // 'b'
    sender.OnEcho();   // CR
    EXPECT_EQ(sender.GetOnAirCount(), 2);
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(sender.GetOnAirCount(), 3);
    EXPECT_EQ(sender.GetSentCount(), 3);
    EXPECT_EQ(dsp.Calls(QStringLiteral("fnClearTXBuffer")).size(), 1) << "what the engine held stays out of the next one";
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("<LF>cd"));
    // Its echo marks nothing; the text's own echoes go on from there.
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ab"));
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ab\nc"));
    dsp.Clear();
    sender.OnReceive();
    sender.StartStop(0);
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("d")) << "the LF went once";

    // Stopped before its CR went, a line end is unsent again, CR and LF.
    sender.OnEcho();
    sender.AddText(QStringLiteral("\r\nef"), false, false);
    sender.SendNext();
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(sender.GetSentCount(), 5);
    EXPECT_EQ(Struck(), QStringLiteral("ab\ncd"));
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("<CR><LF>e"));
}

TEST_F(TxTextSenderTest, AnOwedLfGoesEvenWithNothingElseToSend)
{
    // All the text went but the LF: the next start sends the LF alone. No
    // step of the text went, so with autostop the over ends behind it.
    StartSending(QStringLiteral("a\r\n"));
    sender.OnEcho(); // 'a'
    sender.OnEcho(); // CR
    sender.OnReceive();
    EXPECT_EQ(sender.GetSentCount(), 2);
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("<LF>"));
    EXPECT_EQ(sender.SendNext(), 0) << "no text was left to send";
    EXPECT_EQ(OnAir(), QStringLiteral("<LF>"));
}

TEST_F(TxTextSenderTest, WhatWentOutAfterTheRadioWasFoundInReceiveIsUnsentAgain)
{
    StartSending(QStringLiteral("cq de sw51 k"));
    // Echo by echo "cq de s" goes out; the radio was found in receive
    // after "cq d".
    for (int i = 0; i < 7; ++i) {
        sender.OnEcho();
        sender.SendNext();
    }
    EXPECT_EQ(Struck(), QStringLiteral("cq de s"));
    sender.NotOnAirAfter(4);
    EXPECT_EQ(Struck(), QStringLiteral("cq d"));
    // Echoes of what the engine still held count for nothing either.
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("cq d"));
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(sender.GetSentCount(), 4);
    EXPECT_EQ(Struck(), QStringLiteral("cq d"));
    sender.StartStop(0);
    // The next over starts where the air stopped, and its echoes count again.
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("e "));
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("cq de"));
}

TEST_F(TxTextSenderTest, ATakenBackCharacterIsMarkedOnlyWhileOnAir)
{
    CurrentSettings().m_bTxBackspace = 1;
    StartSending(QStringLiteral("abcd"));  // "ab" handed over
    sender.OnEcho();      // 'a' on air
    // 'b' taken back while still in the engine: its echo and that of the
    // backspace mark nothing.
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("a"));
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("a"));
    EXPECT_EQ(sender.GetOnAirCount(), 1);
    // 'c' taken back once on air: unmarked at once.
    sender.SendNext();
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ac"));
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
    EXPECT_EQ(Struck(), QStringLiteral("a"));
    sender.OnEcho();
    sender.SendNext();
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ad"));
    EXPECT_EQ(OnAir(), QStringLiteral("ab<BS>c<BS>d"));
}

TEST_F(TxTextSenderTest, ATakenBackCharacterWhoseBackspaceNeverWentOutIsPutBackAsSent)
{
    // The engine ends an over after the backspaces that follow what went
    // out; a card stopped first sends none. A receiver then keeps what the
    // backspaces were to take back, and so does the pane, as sent: no
    // backspace is left over for the next over, where it would take back
    // something else.
    CurrentSettings().m_bTxBackspace = 1;
    StartSending(QStringLiteral("ab\r\ncd"));  // "ab" handed over
    sender.OnEcho();  // 'a'
    sender.SendNext();  // the line end
    sender.OnEcho();  // 'b'
    EXPECT_EQ(sender.CheckBackspace(3, 3), CTxTextSender::TakenBack);  // the line end, in the engine
    sender.OnEcho();  // CR
    sender.OnEcho();  // LF: it went whole, its backspace did not
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);  // 'b', on air
    EXPECT_EQ(sender.Text(), QStringLiteral("acd"));
    sender.AddText(QStringLiteral("x"), false, false);
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(sender.Text(), QStringLiteral("ab\ncdx"));
    EXPECT_EQ(Struck(), QStringLiteral("ab"));  // the line end's strike shows with the line after it
    EXPECT_EQ(sender.GetSentCount(), 3);
    EXPECT_EQ(sender.GetOnAirCount(), 3);
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("cd"));
    sender.OnEcho();
    EXPECT_EQ(Struck(), QStringLiteral("ab\nc"));

    // Taken back while still waiting in the engine, which dropped both:
    // nothing of it reached the air, nothing is put back.
    EXPECT_EQ(sender.CheckBackspace(5, 5), CTxTextSender::TakenBack);
    dsp.Clear();
    sender.OnReceive();
    EXPECT_EQ(sender.Text(), QStringLiteral("ab\ncx"));
    EXPECT_EQ(sender.GetSentCount(), 4);
    sender.StartStop(0);
    dsp.Clear();
    sender.StartStop(1);
    EXPECT_EQ(OnAir(), QStringLiteral("x"));
}

TEST_F(TxTextSenderTest, BackspacesEchoedWhereCharactersWereDueTookThoseCharactersOffTheAir)
{
    // Escape after several backspaces: the engine drops what it still held
    // together with the backspaces that take it back, and sends those that
    // take back what went out. Their echoes come where the characters
    // held were due; nothing of it is put back, and what stays taken back
    // is exactly what a receiver took back.
    CurrentSettings().m_bTxBackspace = 1;
    const struct {
        const char* name;
        bool bWent;  // 'b', under way, went out whole
        const char* echoes;  // after 'a'
    } rows[] = {{"TheOneUnderWayCutOff", false, "\b"}, {"TheOneUnderWayWentOut", true, "b\b\b"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sender.Clear();
        StartSending(QStringLiteral("abcd"));  // "ab" handed over
        sender.OnEcho('a');
        sender.SendNext();  // 'c'
        for (int at = 3; at > 0; --at)
            EXPECT_EQ(sender.CheckBackspace(at, at), CTxTextSender::TakenBack);
        EXPECT_EQ(sender.Text(), QStringLiteral("d"));
        for (const char c : std::string(row.echoes))
            sender.OnEcho(c);
        dsp.Clear();
        sender.OnReceive();
        EXPECT_EQ(sender.Text(), QStringLiteral("d"));
        EXPECT_EQ(sender.GetSentCount(), 0);
        EXPECT_EQ(sender.GetOnAirCount(), 0);
        sender.StartStop(0);
        dsp.Clear();
        sender.StartStop(1);
        EXPECT_EQ(OnAir(), QStringLiteral("d"));
        sender.StartStop(0);
    }
}

TEST_F(TxTextSenderTest, ATakeBackIsRefusedWhereItsBackspaceWouldNotGoOutInItsOver)
{
    // The pane keeps the character, and the engine is handed nothing.
    CurrentSettings().m_bTxBackspace = 1;
    // The refusal tells whether the character went out or is still to go.
    const struct {
        const char* name;
        CTxTextSender::EditResult result;
    } rows[] = {{"EscapeGiven", CTxTextSender::OverEnding},
                {"EscapeGivenWithTheLastStillToGo", CTxTextSender::OverEndingBeforeItWent},
                {"StopReached", CTxTextSender::OverEnding},
                {"AutostopWithAllOut", CTxTextSender::OverEnding},
                {"SentInAnEarlierOver", CTxTextSender::EarlierOver}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QLatin1String(row.name);
        sender.Clear();
        host.ending = false;
        host.autostop = false;
        StartSending(name == QLatin1String("StopReached") ? QStringLiteral("ab[stop]c") : QStringLiteral("ab"));
        sender.OnEcho();
        if (name != QLatin1String("EscapeGivenWithTheLastStillToGo"))
            sender.OnEcho();
        if (name.startsWith(QLatin1String("EscapeGiven")))
            host.ending = true;
        if (name == QLatin1String("StopReached"))
            sender.SkipStop();
        if (name == QLatin1String("AutostopWithAllOut"))
            host.autostop = true;
        if (name == QLatin1String("SentInAnEarlierOver")) {
            sender.OnReceive();
            sender.StartStop(0);
            sender.StartStop(1);
        }
        const QString text = sender.Text();
        const int sent = sender.GetSentCount();
        dsp.Clear();
        EXPECT_EQ(sender.CheckBackspace(sent, sent), row.result);
        EXPECT_EQ(sender.Text(), text);
        EXPECT_EQ(sender.GetSentCount(), sent);
        EXPECT_EQ(OnAir(), QString());
        sender.StartStop(0);
    }
    // Autostop with text still in the engine: its backspace goes before the end.
    sender.Clear();
    host.ending = false;
    host.autostop = true;
    StartSending(QStringLiteral("ab"));
    sender.OnEcho();
    dsp.Clear();
    EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
    EXPECT_EQ(OnAir(), QStringLiteral("<BS>"));
    host.autostop = false;
}

TEST_F(TxTextSenderTest, EraseAllAndMarkUnsentDropWhatWasOwedToTheTextBefore)
{
    CurrentSettings().m_bTxBackspace = 1;
    const struct {
        const char* name;
        bool erase;  // Erase All, else Mark unsent
        bool backspace;  // the line end taken back, put back as its backspace never went; else its LF owed
        const char* next;  // what the next start hands over
    } rows[] = {{"EraseAllLf", true, false, "ne"}, {"EraseAllBackspace", true, true, "ne"},
                {"MarkUnsentLf", false, false, "a<CR><LF>"}, {"MarkUnsentBackspace", false, true, "a<CR><LF>"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sender.Clear();
        dsp.Clear();
        StartSending(QStringLiteral("a\r\nb"));  // 'a' and the line end handed over
        sender.OnEcho();  // 'a'
        sender.OnEcho();  // CR
        if (row.backspace) {
            sender.OnEcho();  // LF
            EXPECT_EQ(sender.CheckBackspace(2, 2), CTxTextSender::TakenBack);
        }
        sender.OnReceive();
        sender.StartStop(0);
        if (row.erase) {
            sender.Clear();
            sender.AddText(QStringLiteral("new"), false, false);
        } else {
            sender.MarkAllUnsent();
        }
        dsp.Clear();
        sender.StartStop(1);
        EXPECT_EQ(OnAir(), QString::fromLatin1(row.next));
        sender.StartStop(0);
    }
}

TEST_F(TxTextSenderTest, ClearTextOptionRemovesTheSentPartAtTheEnd)
{
    CurrentSettings().m_bClearTxText = 1;
    sender.AddText(QStringLiteral("sent"), false, false);
    sender.StartStop(1);
    sender.Pump();
    sender.AddText(QStringLiteral("rest"), false, true);
    sender.StartStop(0);
    EXPECT_FALSE(sender.IsSending());
    sender.AddText(QStringLiteral("x"), false, false);  // not sending: stays unsent
    EXPECT_EQ(sender.GetSentCount(), 0);
    EXPECT_EQ(sender.Text(), QStringLiteral("x"));
    CurrentSettings().m_bClearTxText = 0;
}

TEST_F(TxTextSenderTest, AppendingStartsOnANewLineAndTagsReplaceOnlyUnsentText)
{
    sender.AddText(QStringLiteral("<Name> hi"), false, false);
    sender.StartStop(1);
    dsp.SetResult("fnGetTXCharsRemaining", 2);
    sender.StartStop(1);
    sender.AddText(QStringLiteral("<Name>"), true, true);
    EXPECT_EQ(sender.Text(), QStringLiteral("<Name> hi\n<Name>\n"));
    EXPECT_TRUE(sender.ReplaceTagInUnsent(QStringLiteral("Name"), QStringLiteral("Ann")));
    EXPECT_EQ(sender.Text(), QStringLiteral("<Name> hi\nAnn\n"));
    EXPECT_FALSE(sender.ReplaceTagInUnsent(QStringLiteral("Call"), QStringLiteral("x")));
    sender.MarkAllUnsent();
    EXPECT_EQ(sender.GetSentCount(), 0);
    sender.Clear();
    EXPECT_EQ(sender.Length(), 0);
    EXPECT_FALSE(dsp.Calls(QStringLiteral("fnClearTXBuffer")).isEmpty());
}

} // namespace
