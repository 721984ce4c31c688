#pragma once
// The sending side of a transmit text: how much of the text has gone to the
// engine (the sent boundary), the steps that hand the next characters over
// as the engine asks for them, the inline commands written in the text
// ("[stop]", "[cw-id-on]", "[cw-id-off]", "[date]", "[time]"), the three send
// modes, and which edits the sent part allows.
//
// The sent format marks only what went on air: a character handed over is
// marked once the engine echoes it, which it does as its audio leaves. When
// the transmission ends, what the engine still held (Escape, a lost radio)
// is unsent again and goes with the next one. A character taken back is
// taken back on air in the over that sent it, or the pane keeps it.
//
// Works on the transmit window's document; a line end is one character of
// the document and goes on air as CR LF, whole.
#include <QDateTime>
#include <QString>
#include <QTextCharFormat>

#include <deque>

class QTextDocument;

class CTxTextSender {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void SetStatusText(const QString& strText) { (void)strText; }
        virtual void SetCWIdPending(bool bPending) { (void)bPending; }
        // The main frame is transmitting (from any channel).
        virtual bool IsMainTransmitting() const { return false; }
        // The over waits for the radio program to report the radio keyed:
        // nothing is handed over, nor shown as sent, before that.
        virtual bool IsRadioKeyAwaited() const { return false; }
        // The over ends by itself once the text is out (autostop).
        virtual bool EndsWhenAllSent() const { return false; }
        // Escape or a stop was given and the engine has yet to report the end.
        virtual bool IsOverEnding() const { return false; }
        virtual QDateTime NowUtc() const { return QDateTime::currentDateTimeUtc(); }
    };

    CTxTextSender(QTextDocument* pDocument, Host* pHost);

    void StartStop(int nState);
    // One step: 1 when characters of the text went to the engine, else 0.
    int SendNext();
    // The engine echoed a byte handed over (nByte, -1 unknown): its audio
    // has left.
    void OnEcho(int nByte = -1);
    // The engine is back in receive.
    void OnReceive();
    // The radio was found in receive while the text went out: nothing after
    // the first nOnAir characters reached the air, whatever the engine
    // echoes until it is back in receive. Those go with the next start.
    void NotOnAirAfter(int nOnAir);
    // Tops the engine's queue up to two characters while sending.
    void Pump();
    void AddText(const QString& strText, bool bLineEndAfter, bool bOnNewLine);
    void Clear();
    void MarkAllUnsent();
    // What was not sent goes from the text.
    void DropUnsent();
    bool HasUnsent() const { return m_nSent < Length(); }
    int GetUnsentCount() const { return Length() - m_nSent; }
    int GetSentCount() const { return m_nSent; }
    // Characters at the start marked sent: those on air.
    int GetOnAirCount() const { return m_nShown; }
    bool NextIsStop() const;
    // Marks a "[stop]" at the boundary sent. Reached while sending, it ends
    // what this window hands over: the text after it waits for the next start.
    void SkipStop();
    bool IsStopping() const { return m_bStopping; }
    // Every "<title>" of the unsent part becomes the value; true when any did.
    bool ReplaceTagInUnsent(const QString& strTitle, const QString& strValue);

    // Edits the sent part allows. A backspace at the boundary itself may take
    // the last sent character back (answered TakenBack, already done), when
    // its backspace still goes out in the over that sent it: not once the
    // over is ending (OverEnding; OverEndingBeforeItWent while the character
    // itself has yet to go out), nor for a character of an earlier over
    // (EarlierOver).
    enum EditResult { Allowed, Refused, TakenBack, OverEnding, OverEndingBeforeItWent, EarlierOver };
    EditResult CheckBackspace(int nStart, int nEnd);
    // Delete key: forward deletion at the caret or of the selection.
    bool CanDelete(int nStart, int nEnd) const;
    // Typing, pasting, dropping or cutting over [nStart, nEnd).
    bool CanReplace(int nStart, int nEnd) const { (void)nEnd; return nStart >= m_nSent; }

    void SetFormats(const QTextCharFormat& sent, const QTextCharFormat& unsent);
    const QTextCharFormat& GetSentFormat() const { return m_sentFormat; }
    const QTextCharFormat& GetUnsentFormat() const { return m_unsentFormat; }
    // Sent part in the sent format, the rest unsent.
    void ApplyFormats();
    void FormatUnsentPart();

    bool IsSending() const { return m_bSending; }
    bool IsWaiting() const { return m_bWaiting; }
    int Length() const;
    // The document's text, a line end as '\n'.
    QString Text() const;

    static constexpr int kEngineQueue = 2;

private:
    // Bytes handed to the engine and not yet echoed, and the characters of
    // the text they stand for: a line end is two bytes, a command written in
    // the text none, a backspace takes one character back.
    struct InEngine {
        int nBytes = 0;
        int nCharacters = 0;
        bool bLineEnd = false;  // CR then LF
        long long nSerial = 0;
        // A backspace: the serial of what it takes back, kOnAir when that
        // was on air already; kNoTarget for anything else.
        long long nTakesBack = kNoTarget;
        QString strTaken;  // and the text it took from the pane
        int nFirstByte = -1;  // what its first echo brings
    };
    static constexpr long long kNoTarget = -2;
    static constexpr long long kOnAir = -1;

    bool UnsentStartsWith(const QString& strCommand) const;
    // nCount characters at the boundary go to the engine as nBytes bytes.
    void MarkSent(int nCount, int nBytes = 0, bool bLineEnd = false, int nFirstByte = -1);
    // Bytes gone to the engine; the entry's serial is given here.
    void Handed(InEngine entry);
    // An abort drops what the engine still held together with the
    // backspaces that take it back, and sends the backspaces that take back
    // what went out: their echoes come where characters were due.
    void DropWhatTheAbortTookBack();
    // The engine holds something of this text whose echo pulls the next step.
    bool EchoToCome() const;
    // The over ends by itself before a backspace handed now would go out.
    bool EndsBeforeABackspace() const;
    // What was taken back whose backspace never went out, and whose
    // character did: put back as sent, as the receiver has it.
    void PutBackWhatStayedOnAir();
    void Settle();
    void ShowOnAir();
    void ForgetEngine();
    void Format(int nFrom, int nTo, const QTextCharFormat& format);
    void Status(const QString& strText);

    QTextDocument* m_pDocument;
    Host* m_pHost;
    int m_nSent = 0;
    std::deque<InEngine> m_inEngine;
    int m_nOnAir = 0;  // characters whose bytes were all echoed
    int m_nShown = 0;  // characters shown in the sent format
    int m_nAirLimit = -1;  // no more than this went on air, -1 unknown
    bool m_bSending = false;
    bool m_bWaiting = false;
    bool m_bStopping = false;
    bool m_bLineFeedOwed = false;  // the LF of a line end whose CR alone went out
    int m_nOverFrom = 0;  // the sent boundary as this over began
    long long m_nNextSerial = 0;
    QTextCharFormat m_sentFormat;
    QTextCharFormat m_unsentFormat;
};
