#include "brevio/core/TxTextSender.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/PSK31Settings.h"

#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <set>
#include <utility>

namespace {
const QString kStop = QStringLiteral("[stop]");
const QString kCWIdOn = QStringLiteral("[cw-id-on]");
const QString kCWIdOff = QStringLiteral("[cw-id-off]");
const QString kDate = QStringLiteral("[date]");
const QString kTime = QStringLiteral("[time]");

bool IsLineEnd(QChar c)
{
    return c == QChar(0x2029) || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QLatin1Char('\r');
}
} // namespace

CTxTextSender::CTxTextSender(QTextDocument* pDocument, Host* pHost) : m_pDocument(pDocument), m_pHost(pHost) {}

int CTxTextSender::Length() const
{
    return m_pDocument ? m_pDocument->characterCount() - 1 : 0;
}

QString CTxTextSender::Text() const
{
    QString text;
    const int len = Length();
    text.reserve(len);
    for (int i = 0; i < len; ++i) {
        const QChar c = m_pDocument->characterAt(i);
        text.append(IsLineEnd(c) ? QChar(QLatin1Char('\n')) : c);
    }
    return text;
}

void CTxTextSender::Status(const QString& strText)
{
    if (m_pHost)
        m_pHost->SetStatusText(strText);
}

bool CTxTextSender::UnsentStartsWith(const QString& strCommand) const
{
    if (GetUnsentCount() < strCommand.size())
        return false;
    for (int i = 0; i < strCommand.size(); ++i)
        if (m_pDocument->characterAt(m_nSent + i).toLower() != strCommand[i])
            return false;
    return true;
}

bool CTxTextSender::NextIsStop() const
{
    return UnsentStartsWith(kStop);
}

void CTxTextSender::Format(int nFrom, int nTo, const QTextCharFormat& format)
{
    if (!m_pDocument || nFrom >= nTo)
        return;
    QTextCursor cursor(m_pDocument);
    cursor.setPosition(nFrom);
    cursor.setPosition(nTo, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

void CTxTextSender::MarkSent(int nCount, int nBytes, bool bLineEnd, int nFirstByte)
{
    m_nSent += nCount;
    InEngine entry;
    entry.nBytes = nBytes;
    entry.nCharacters = nCount;
    entry.bLineEnd = bLineEnd;
    entry.nFirstByte = nFirstByte;
    Handed(entry);
}

void CTxTextSender::Handed(InEngine entry)
{
    entry.nSerial = m_nNextSerial++;
    m_inEngine.push_back(std::move(entry));
    Settle();
}

void CTxTextSender::OnEcho(int nByte)
{
    if (m_inEngine.empty())
        return;
    const InEngine& next = m_inEngine.front();
    const int due = next.bLineEnd ? (next.nBytes == 2 ? '\r' : '\n') : next.nFirstByte;
    if (nByte == 8 && next.nTakesBack == kNoTarget && due != 8)
        DropWhatTheAbortTookBack();
    if (m_inEngine.empty())
        return;
    --m_inEngine.front().nBytes;
    Settle();
}

void CTxTextSender::DropWhatTheAbortTookBack()
{
    // Only backspaces follow: every character still held was taken back
    // and stays off the air, with its backspace.
    std::set<long long> dropped;
    for (const InEngine& held : m_inEngine)
        if (held.nTakesBack == kNoTarget)
            dropped.insert(held.nSerial);
    std::deque<InEngine> kept;
    for (const InEngine& held : m_inEngine)
        if (held.nTakesBack != kNoTarget && !dropped.count(held.nTakesBack))
            kept.push_back(held);
    m_inEngine = std::move(kept);
}

void CTxTextSender::Settle()
{
    // What needs no echo follows what was echoed before it at once.
    while (!m_inEngine.empty() && m_inEngine.front().nBytes <= 0) {
        m_nOnAir += m_inEngine.front().nCharacters;
        m_inEngine.pop_front();
    }
    if (m_nAirLimit >= 0)
        m_nOnAir = std::min(m_nOnAir, m_nAirLimit);
    ShowOnAir();
}

void CTxTextSender::ShowOnAir()
{
    const int shown = std::clamp(std::min(m_nOnAir, m_nSent), 0, Length());
    if (shown > m_nShown)
        Format(m_nShown, shown, m_sentFormat);
    else if (shown < m_nShown)
        Format(shown, m_nShown, m_unsentFormat);
    m_nShown = shown;
}

void CTxTextSender::ForgetEngine()
{
    m_inEngine.clear();
    m_nOnAir = m_nSent;
    ShowOnAir();
}

void CTxTextSender::OnReceive()
{
    // The engine lets a line end whose CR went out go out whole, but one
    // whose sound card stopped in between leaves the LF behind. A receiver
    // that starts its lines at the LF would join the two lines: the LF goes
    // first in the next transmission. The line end counts as sent; sent
    // again, its CR would end a line twice.
    const bool lineEndCut = !m_inEngine.empty() && m_inEngine.front().bLineEnd && m_inEngine.front().nBytes == 1;
    if (lineEndCut) {
        m_inEngine.front().nBytes = 0;
        m_bLineFeedOwed = true;
        Settle();
    }
    // What the engine still held when it stopped (Escape, a lost radio)
    // never went on air: it goes with the next transmission. Echoes that
    // came in after the stop handed the engine more: it must not lead the
    // next one.
    if (lineEndCut || !m_inEngine.empty())
        fnClearTXBuffer();
    m_nSent = std::min(m_nSent, m_nOnAir);
    PutBackWhatStayedOnAir();
    m_nAirLimit = -1;
    ForgetEngine();
}

void CTxTextSender::PutBackWhatStayedOnAir()
{
    // The engine ends an over after the backspaces that follow what went
    // out, but one handed to a card that stopped first never goes. Sent in
    // a later over it would take back something else there (in our own
    // receive pane the line end of that over's heading): the receiver
    // keeps the character, and so does the pane. One whose character never
    // went either leaves nothing to put back.
    const long long firstHeld = m_inEngine.empty() ? m_nNextSerial : m_inEngine.front().nSerial;
    QString back;
    for (const InEngine& held : m_inEngine)
        if (held.nTakesBack == kOnAir || (held.nTakesBack >= 0 && held.nTakesBack < firstHeld))
            back.prepend(held.strTaken);
    if (back.isEmpty() || !m_pDocument)
        return;
    QTextCursor cursor(m_pDocument);
    cursor.setPosition(m_nSent);
    cursor.insertText(back, m_sentFormat);
    m_nSent += int(back.size());
}

void CTxTextSender::NotOnAirAfter(int nOnAir)
{
    m_nAirLimit = std::max(0, std::min(nOnAir, m_nOnAir));
    Settle();
}

bool CTxTextSender::EchoToCome() const
{
    // The echo of a line feed pulls nothing.
    return std::any_of(m_inEngine.begin(), m_inEngine.end(), [](const InEngine& held) {
        return held.nBytes > 0 && (held.bLineEnd ? held.nBytes == 2 : held.nFirstByte != '\n');
    });
}

void CTxTextSender::SkipStop()
{
    if (!NextIsStop())
        return;
    MarkSent(int(kStop.size()));
    // Reached on air: the engine still holds a character or two, and their
    // echoes must pull nothing more of this transmission.
    if (m_bSending && m_pHost && m_pHost->IsMainTransmitting())
        m_bStopping = true;
}

void CTxTextSender::StartStop(int nState)
{
    const bool starting = nState != 0 && !m_bSending;
    m_bSending = nState != 0;
    m_bStopping = false;
    if (starting) {
        // A "[stop]" standing first is passed over before anything of this
        // over goes: what follows it goes now. Passed over after the first
        // steps, it would be one they reached, and nothing would end the
        // over. With nothing after it, it ends the over as it is.
        if (NextIsStop() && GetUnsentCount() > kStop.size())
            MarkSent(int(kStop.size()));
        // What is sent from here on is this over's to take back.
        m_nOverFrom = m_nSent;
    }
    if (m_bSending) {
        for (int i = 0; i < 2; ++i)
            if (!SendNext())
                break;
        return;
    }
    if (CurrentSettings().m_bClearTxText && m_nSent > 0) {
        QTextCursor cursor(m_pDocument);
        cursor.setPosition(0);
        cursor.setPosition(std::min(m_nSent, Length()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // What the engine still holds goes on air, but is no longer here.
        m_nSent = 0;
        m_nShown = 0;
        m_nOverFrom = 0;
        ForgetEngine();
    }
}

int CTxTextSender::SendNext()
{
    m_bWaiting = false;
    if (m_pHost && m_pHost->IsRadioKeyAwaited())
        return 0;
    if (!m_pDocument)
        return 0;
    if (m_bStopping) {
        Status(QStringLiteral("Stopping"));
        return 0;
    }
    // Ahead of the first step, in the step's place in the engine's queue:
    // its echo pulls nothing.
    if (std::exchange(m_bLineFeedOwed, false)) {
        InEngine lineFeed;
        lineFeed.nBytes = 1;
        lineFeed.nFirstByte = '\n';
        Handed(lineFeed);
        fnSendTXCharacter('\n', 0);
    }
    if (HasUnsent()) {
        // Commands to the program itself go nowhere on air.
        for (;;) {
            if (UnsentStartsWith(kCWIdOn)) {
                if (m_pHost)
                    m_pHost->SetCWIdPending(true);
                MarkSent(int(kCWIdOn.size()));
            } else if (UnsentStartsWith(kCWIdOff)) {
                if (m_pHost)
                    m_pHost->SetCWIdPending(false);
                MarkSent(int(kCWIdOff.size()));
            } else {
                break;
            }
        }
        if (NextIsStop()) {
            Status(QStringLiteral("Stopping"));
            // The echo of what goes before it ends the over; with none to
            // come (nothing went before it, or all of it has gone), it ends
            // now: the engine sends what it holds, then ends.
            if (m_bSending && m_pHost && m_pHost->IsMainTransmitting() && !EchoToCome()) {
                SkipStop();
                fnStopTX();
            }
            return 0;
        }
    }
    if (HasUnsent()) {
        const QString unsent = Text().mid(m_nSent);
        const int mode = CurrentSettings().m_nTxSendChars;
        const bool stopFollows = unsent.contains(kStop, Qt::CaseInsensitive);
        if (mode == 0) {
            Status(QStringLiteral("Sending, press Escape to stop"));
        } else if (mode == 1) {
            if (unsent.contains(QLatin1Char(' ')) || unsent.contains(QLatin1Char('\n')) || stopFollows) {
                Status(QStringLiteral("Sending, press Escape to stop"));
            } else {
                m_bWaiting = true;
                Status(QStringLiteral("Waiting for space or linefeed to continue sending"));
                return 0;
            }
        } else if (mode == 2) {
            if (unsent.contains(QLatin1Char('\n')) || stopFollows) {
                Status(QStringLiteral("Sending, press Escape to stop"));
            } else {
                m_bWaiting = true;
                Status(QStringLiteral("Waiting for linefeed to continue sending"));
                return 0;
            }
        }

        const QDateTime now = m_pHost ? m_pHost->NowUtc() : QDateTime::currentDateTimeUtc();
        const QLocale c = QLocale::c();
        const QString* command = UnsentStartsWith(kDate) ? &kDate : UnsentStartsWith(kTime) ? &kTime : nullptr;
        if (command) {
            const QString text = command == &kDate ? c.toString(now.toUTC(), QStringLiteral("dd MMM yyyy"))
                                                   : c.toString(now.toUTC(), QStringLiteral("HH:mm:ss'z'"));
            QTextCursor cursor(m_pDocument);
            cursor.setPosition(m_nSent);
            cursor.setPosition(m_nSent + int(command->size()), QTextCursor::KeepAnchor);
            cursor.insertText(text, m_unsentFormat);
        }

        const QChar ch = m_pDocument->characterAt(m_nSent);
        if (IsLineEnd(ch)) {
            MarkSent(1, 2, true, '\r');
            fnSendTXCharacter('\r', 0);
            fnSendTXCharacter('\n', 0);
        } else {
            const char byte = QString(ch).toLatin1().at(0);
            MarkSent(1, 1, false, uint8_t(byte));
            fnSendTXCharacter(int(int8_t(byte)), 0);
        }
        return 1;
    }
    // With autostop the over is ending now: Escape is not awaited.
    if (m_nSent != 0)
        Status(m_pHost && m_pHost->EndsWhenAllSent() ? QStringLiteral("All text sent, stopping")
                                                      : QStringLiteral("All text sent, press Escape to stop"));
    return 0;
}

void CTxTextSender::Pump()
{
    if (!m_bSending)
        return;
    while (fnGetTXCharsRemaining() < kEngineQueue)
        if (!SendNext())
            break;
}

void CTxTextSender::AddText(const QString& strText, bool bLineEndAfter, bool bOnNewLine)
{
    if (!m_pDocument)
        return;
    QString text = strText;
    const int len = Length();
    if (bOnNewLine && len > 0 && !IsLineEnd(m_pDocument->characterAt(len - 1)))
        text.prepend(QStringLiteral("\r\n"));
    if (bLineEndAfter)
        text += QStringLiteral("\r\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(m_pDocument);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, m_unsentFormat);
    Pump();
}

void CTxTextSender::Clear()
{
    // What was owed to the text sent so far goes with it: the text goes
    // from its start now, or not at all.
    m_bLineFeedOwed = false;
    m_nAirLimit = -1;
    m_nSent = 0;
    m_nShown = 0;
    m_nOverFrom = 0;
    ForgetEngine();
    fnClearTXBuffer();
    if (m_pDocument)
        m_pDocument->clear();
}

void CTxTextSender::MarkAllUnsent()
{
    // What was owed to the text sent so far goes with it: the text goes
    // from its start now, or not at all.
    m_bLineFeedOwed = false;
    m_nAirLimit = -1;
    m_nSent = 0;
    m_nShown = 0;
    m_nOverFrom = 0;
    ForgetEngine();
    Format(0, Length(), m_unsentFormat);
    Pump();
}

void CTxTextSender::DropUnsent()
{
    if (!m_pDocument || !HasUnsent())
        return;
    if (!m_inEngine.empty())
        fnClearTXBuffer();
    QTextCursor cursor(m_pDocument);
    cursor.setPosition(m_nSent);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    ForgetEngine();
}

bool CTxTextSender::ReplaceTagInUnsent(const QString& strTitle, const QString& strValue)
{
    if (!m_pDocument)
        return false;
    const QString placeholder = QLatin1Char('<') + strTitle + QLatin1Char('>');
    bool replaced = false;
    int from = m_nSent;
    for (;;) {
        const int at = int(Text().indexOf(placeholder, from));
        if (at < 0)
            break;
        QTextCursor cursor(m_pDocument);
        cursor.setPosition(at);
        cursor.setPosition(at + int(placeholder.size()), QTextCursor::KeepAnchor);
        cursor.insertText(strValue, m_unsentFormat);
        from = at + int(strValue.size());
        replaced = true;
    }
    return replaced;
}

bool CTxTextSender::EndsBeforeABackspace() const
{
    // Escape or a stop given, a "[stop]" reached, or autostop with all the
    // text out: the engine takes nothing more for this over.
    return (m_pHost && m_pHost->IsOverEnding()) || m_bStopping ||
           (m_pHost && m_pHost->EndsWhenAllSent() && !HasUnsent() && m_inEngine.empty());
}

CTxTextSender::EditResult CTxTextSender::CheckBackspace(int nStart, int nEnd)
{
    if (nStart > m_nSent)
        return Allowed;
    const CPSK31Settings& s = CurrentSettings();
    if (nStart == nEnd && nStart == m_nSent && nStart > 0 && m_pHost && m_pHost->IsMainTransmitting() &&
        s.m_bTxBackspace) {
        // A take-back goes on air in the over that sent the character, or
        // not at all: the pane shows what the receiver has.
        if (EndsBeforeABackspace())
            return m_nSent - 1 < m_nOnAir ? OverEnding : OverEndingBeforeItWent;
        if (m_nSent <= m_nOverFrom)
            return EarlierOver;
        // The last character on air is taken back: a backspace follows it.
        const int at = m_nSent - 1;
        const QString taken = Text().mid(at, 1);
        long long takesBack = kOnAir;
        QTextCursor cursor(m_pDocument);
        cursor.setPosition(at);
        cursor.setPosition(m_nSent, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_nSent -= 1;
        if (at < m_nShown)
            --m_nShown;
        if (at < m_nOnAir) {
            --m_nOnAir;
        } else {
            // Still in the engine: its echo now stands for nothing here.
            for (auto it = m_inEngine.rbegin(); it != m_inEngine.rend(); ++it)
                if (it->nCharacters > 0) {
                    --it->nCharacters;
                    takesBack = it->nSerial;
                    break;
                }
        }
        InEngine backspace;
        backspace.nBytes = 1;
        backspace.nTakesBack = takesBack;
        backspace.strTaken = taken;
        backspace.nFirstByte = 8;
        Handed(backspace);
        fnSendTXCharacter(8, 0);
        Pump();
        return TakenBack;
    }
    return Refused;
}

bool CTxTextSender::CanDelete(int nStart, int nEnd) const
{
    (void)nEnd;
    return nStart >= m_nSent;
}

void CTxTextSender::SetFormats(const QTextCharFormat& sent, const QTextCharFormat& unsent)
{
    m_sentFormat = sent;
    m_unsentFormat = unsent;
}

void CTxTextSender::ApplyFormats()
{
    Format(0, std::min(m_nShown, Length()), m_sentFormat);
    FormatUnsentPart();
}

void CTxTextSender::FormatUnsentPart()
{
    Format(m_nShown, Length(), m_unsentFormat);
}
