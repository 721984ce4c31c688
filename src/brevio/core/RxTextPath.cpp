/*
 * Takes each character on its way into a channel's receive document, either inserting it at once
 * through AddChar or queueing it in m_pending as a 24-bit character with one kind flag.
 * FlushPending, OnQueueTimer and the end of FillStep drain that queue in arrival order. During
 * AddRun, Append gathers text in m_run, and FlushRun writes it in one insertion; CharAt and Length
 * treat that text as already at the document's end. m_kinds keeps one kind byte per document
 * character, kept in step through insertions, backspaces and smiley replacements so RecolourText
 * can reformat. Every inserted byte also goes to m_unsaved, and the last few go to m_recent for
 * smiley matching.
 */
#include "brevio/core/RxTextPath.h"

#include "brevio/core/EmoticonReplacer.h"
#include "brevio/core/Locator.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {
// The separator QTextDocument puts between blocks, so a line end as it reads back from the
// document.
constexpr char16_t kParagraph = 0x2029;

// A line end in any form: '\n' is how it sits in m_run before a flush, 0x2029 once written, and
// 0x2028 is the line separator.
bool IsLineEnd(QChar c)
{
    return c == QChar(kParagraph) || c == QLatin1Char('\n') || c == QChar(0x2028);
}

// The C library's isalnum in the "C" locale: bytes above 127 are no letters.
bool IsAlnumByte(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Twips to pixels at 96 pixels per inch.
int TwipsToPixels(int nTwips) { return nTwips / 15; }
} // namespace

// Room for 64K characters up front, so a day's text grows without repeated reallocation.
CRxTextPath::CRxTextPath(QTextDocument* pDocument, Host* pHost) : m_pDocument(pDocument), m_pHost(pHost)
{
    m_kinds.reserve(65536);
    m_unsaved.reserve(65536);
}

int CRxTextPath::DocumentLength() const
{
    // characterCount includes the paragraph separator that ends every QTextDocument, hence minus
    // one; an empty document gives 0.
    return m_pDocument ? m_pDocument->characterCount() - 1 : 0;
}

int CRxTextPath::Length() const
{
    // Includes m_run, text written only at the next FlushRun, so positions past the document index
    // into the run.
    return DocumentLength() + int(m_run.size());
}

QChar CRxTextPath::CharAt(int nPos) const
{
    const int inDocument = DocumentLength();
    if (nPos < 0)
        return QChar();
    if (nPos < inDocument)
        return m_pDocument->characterAt(nPos);
    nPos -= inDocument;
    return nPos < m_run.size() ? m_run[nPos] : QChar();
}

bool CRxTextPath::EndsWithLineEnd(bool bIgnoreSpaces) const
{
    // With bIgnoreSpaces, trailing spaces are skipped: "abc\n  " counts as ending a line, while an
    // empty text never does.
    int pos = Length() - 1;
    if (bIgnoreSpaces)
        while (pos >= 0 && CharAt(pos) == QLatin1Char(' '))
            --pos;
    return pos >= 0 && IsLineEnd(CharAt(pos));
}

// Flags are tested in this order; an entry carrying only kFlagReceived, or no flag at all, is
// Received.
int CRxTextPath::KindOfEntry(uint32_t nEntry)
{
    if (nEntry & kFlagTransmitted)
        return Transmitted;
    if (nEntry & kFlagSeparator)
        return Separator;
    if (nEntry & kFlagIndent)
        return Indent;
    return Received;
}

void CRxTextPath::OnCharRdy(int nChar, int nKind)
{
    // The character is cut to 24 bits so it can never set one of the flag bits above.
    const uint32_t c = uint32_t(nChar) & 0xFFFFFF;
    uint32_t entry = c;
    if (nKind == Received) {
        // Our own signal comes back through the receiver; the echo shows it.
        if (m_pHost && m_pHost->IsTransmittingHere())
            return;
        entry |= kFlagReceived;
    } else if (nKind == Transmitted) {
        if (!m_pHost || !m_pHost->IsTransmittingHere())
            return;
        entry |= kFlagTransmitted;
    } else if (nKind == Separator) {
        entry |= kFlagSeparator;
    }
    // While the host blocks insertion, the entry waits and the timer restarts; a non-empty queue
    // or a long run still going in also makes it wait, so nothing overtakes what came earlier.
    if (m_pHost && !m_pHost->CanInsertNow() && !IsFilling()) {
        m_pHost->RestartQueueTimer();
        m_pending.push_back(entry);
    } else if (!m_pending.empty() || IsFilling()) {
        m_pending.push_back(entry);
    } else {
        AddChar(int(c), KindOfEntry(entry));
    }
}

void CRxTextPath::AddString(const QString& strText, int nKind)
{
    // Only the low byte of each character goes on, so U+0141 arrives as 0x41.
    for (QChar ch : strText)
        OnCharRdy(ch.unicode() & 0xFF, nKind);
}

void CRxTextPath::OnQueueTimer()
{
    // The long run's own end drains the queue, so this timer does nothing until it finishes.
    if (IsFilling())
        return;  // the end of the long run drains the queue
    if (!m_pHost || m_pHost->CanInsertNow())
        FlushPending();
    else
        m_pHost->RestartQueueTimer();
}

void CRxTextPath::FlushPending()
{
    if (m_pHost)
        m_pHost->StopQueueTimer();
    // What waits came after the long run still going in; its end drains it.
    if (IsFilling())
        return;
    // An insertion may not add to the queue, but take a copy all the same.
    const std::vector<uint32_t> entries = std::move(m_pending);
    // A moved-from vector is only valid, not necessarily empty; this makes it empty.
    m_pending.clear();
    for (uint32_t entry : entries)
        AddChar(int(entry & 0xFFFFFF), KindOfEntry(entry));
}

void CRxTextPath::DiscardPending()
{
    if (m_pHost)
        m_pHost->StopQueueTimer();
    m_pending.clear();
}

void CRxTextPath::SetParagraphIndent(int nTwips)
{
    // Queues exactly as OnCharRdy does, so an indent keeps its place among the characters around
    // it; the twips ride in the low 24 bits with kFlagIndent.
    const bool wait = m_pHost && !m_pHost->CanInsertNow() && !IsFilling();
    if (wait || !m_pending.empty() || IsFilling()) {
        if (wait)
            m_pHost->RestartQueueTimer();
        m_pending.push_back((uint32_t(nTwips) & 0xFFFFFF) | kFlagIndent);
        return;
    }
    AddChar(nTwips, Indent);
}

void CRxTextPath::Clear()
{
    // The queue and m_unsaved are left as they are.
    if (m_pDocument)
        m_pDocument->clear();
    m_run.clear();
    m_kinds.clear();
    m_recent.clear();
    m_fill.clear();
    // With m_fill empty, IsFilling is false, so a FillStep the host already scheduled returns at
    // once.
    m_nFill = 0;
}

void CRxTextPath::AppendKinds(int nCount, int nKind)
{
    for (int i = 0; i < nCount; ++i)
        m_kinds.push_back(uint8_t(nKind));
}

void CRxTextPath::Append(const QString& strText, int nKind)
{
    if (m_bRun) {
        // A change of kind in mid-run, such as a gap mark among received text, first writes the
        // run so far in the old kind's format.
        if (nKind != m_nRunKind)
            FlushRun();
        m_nRunKind = nKind;
        m_run += strText;
    } else {
        QTextCursor cursor(m_pDocument);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(strText, FormatOf(nKind));
    }
    // One kind per QString character; "\r\n" has already become "\n", so each line end takes one
    // kind byte, as it takes one document character.
    AppendKinds(int(strText.size()), nKind);
}

void CRxTextPath::FlushRun()
{
    if (m_run.isEmpty())
        return;
    QTextCursor cursor(m_pDocument);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_run, FormatOf(m_nRunKind));
    m_run.clear();
}

void CRxTextPath::AddRun(const QString& strText, int nKind)
{
    if (!m_pDocument || strText.isEmpty())
        return;
    // The host hears of the whole run once: AddChar and AddGapMark skip BeforeChange and
    // AfterAppend while m_bRun is set.
    if (m_pHost)
        m_pHost->BeforeChange();
    m_bRun = true;
    m_nRunKind = nKind;
    for (QChar ch : strText)
        AddChar(ch.unicode() == ReceiveGap::kCode ? int(ReceiveGap::kCode) : ch.unicode() & 0xFF, nKind);
    FlushRun();
    m_bRun = false;
    if (m_pHost)
        m_pHost->AfterAppend();
}

void CRxTextPath::AddLongRun(const QString& strText, int nKind)
{
    if (!m_pDocument || strText.isEmpty())
        return;
    // Queued characters get their kind's flag, with anything other than Transmitted or Separator
    // taken as received.
    if (IsFilling() || !m_pending.empty()) {
        // Behind what goes in or waits already: it waits its turn.
        const uint32_t flag = nKind == Transmitted ? kFlagTransmitted
                              : nKind == Separator ? kFlagSeparator
                                                   : kFlagReceived;
        for (QChar ch : strText)
            m_pending.push_back(uint32_t(ch.unicode() == ReceiveGap::kCode ? ReceiveGap::kCode : ch.unicode() & 0xFF) |
                                flag);
        return;
    }
    // Without a host nothing can schedule further slices, so the text goes in whole.
    if (strText.size() <= kFillSlice || !m_pHost) {
        AddRun(strText, nKind);
        return;
    }
    m_fill = strText;
    m_nFill = 0;
    m_nFillKind = nKind;
    m_nSlice = kFillSlice;
    FillStep();
}

void CRxTextPath::FillStep()
{
    if (!IsFilling())
        return;
    // Slices that take the window about as long as a frame, however quick
    // the machine.
    const QString slice = m_fill.mid(m_nFill, m_nSlice);
    // Advanced before the slice goes in, so that during and after the last slice IsFilling is
    // already false.
    m_nFill += slice.size();
    QElapsedTimer took;
    took.start();
    AddRun(slice, m_nFillKind);
    // The floor of 1 µs keeps the division below finite when a slice takes no measurable time.
    const qint64 ns = std::max<qint64>(1000, took.nsecsElapsed());
    // The next slice is scaled to take about kFillStepMs: 2048 characters that took 30 ms give
    // 2048 × 15 / 30 = 1024, and the result is clamped to 512..8192.
    m_nSlice = int(std::clamp<qint64>(qint64(m_nSlice) * kFillStepMs * 1000000 / ns, kFillSlice / 4, kFillSlice * 4));
    // The host's event loop calls FillStep again, so the window repaints and answers input between
    // slices.
    if (IsFilling() && m_pHost && m_pHost->ScheduleFill(0))
        return;
    if (IsFilling()) {
        // No event loop to come back from: the rest at once.
        const QString rest = m_fill.mid(m_nFill);
        m_nFill = m_fill.size();
        AddRun(rest, m_nFillKind);
    }
    // The run is done: what queued meanwhile goes in now, or waits for the timer while the host
    // still blocks.
    m_fill.clear();
    m_nFill = 0;
    if (m_pending.empty())
        return;
    if (!m_pHost || m_pHost->CanInsertNow())
        FlushPending();
    else
        m_pHost->RestartQueueTimer();
}

void CRxTextPath::AddGapMark()
{
    // A word of its own, in the separators' colour.
    const int len = Length();
    // A space is put before the mark unless the text is empty or already ends in a space or a line
    // end, so "abc" becomes "abc " plus the mark plus a space.
    const QChar last = CharAt(len - 1);
    QString mark = ReceiveGap::Mark() + QLatin1Char(' ');
    if (len > 0 && last != QLatin1Char(' ') && !IsLineEnd(last))
        mark.prepend(QLatin1Char(' '));
    if (m_pHost && !m_bRun)
        m_pHost->BeforeChange();
    Append(mark, Separator);
    m_unsaved.append(mark.toLatin1());
    // A locator cannot be spotted across the gap as received text, because the received tail
    // starts again from 0.
    m_nReceivedTail = 0;
    // No smiley runs across it.
    m_recent.clear();
    if (m_pHost && !m_bRun)
        m_pHost->AfterAppend();
}

void CRxTextPath::AddChar(int nChar, int nKind)
{
    if (!m_pDocument)
        return;
    if (nKind == Indent) {
        // The run is written first so that the margin lands on the block that holds the text so
        // far; an indent adds no kind byte and no saved bytes.
        FlushRun();
        QTextCursor cursor(m_pDocument);
        cursor.movePosition(QTextCursor::End);
        QTextBlockFormat block = cursor.blockFormat();
        block.setLeftMargin(TwipsToPixels(nChar));
        cursor.setBlockFormat(block);
        return;
    }
    if (nChar == ReceiveGap::kCode) {
        AddGapMark();
        return;
    }
    if (m_pHost && !m_bRun)
        m_pHost->BeforeChange();
    const CPSK31Settings& s = CurrentSettings();
    int c = nChar & 0xFF;
    const int len = Length();
    // Compression drops a received space that follows a space or a line end, but never the first
    // character of an empty text.
    if (nKind == Received && c == ' ' && s.m_bCompressSpaces && len > 0) {
        const QChar last = CharAt(len - 1);
        if (last == QLatin1Char(' ') || IsLineEnd(last))
            return;
    }
    // A received CR after a line end, even with spaces between, is dropped, so blank lines
    // collapse into one.
    if (nKind == Received && c == '\r' && s.m_bCompressBlankLines && EndsWithLineEnd(true))
        return;

    QByteArray buffer(1, char(c));
    bool insert = true;
    if (c == 8) {
        insert = false;
        // A backspace erases the last character from the run or from the document only when the
        // text has at least two characters, and drops the last kind to keep m_kinds in step.
        if (len >= 2) {
            if (!m_run.isEmpty()) {
                m_run.chop(1);
            } else {
                QTextCursor cursor(m_pDocument);
                cursor.setPosition(len - 1);
                cursor.setPosition(len, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            if (!m_kinds.empty())
                m_kinds.pop_back();
        }
    } else if (c < 32 && c != '\r') {
        insert = false;
    } else {
        if (c == '\r')
            buffer = QByteArrayLiteral("\r\n");
        else if (c == '0' && s.m_bRxSlashZero)
            buffer[0] = char(0xD8);
        // A byte that is not a letter or digit can end a locator, so the bearing and distance text
        // from SpotLocator goes in before it: "JO62QM" followed by a space gets " [...]" inserted
        // ahead of that space.
        if (!IsAlnumByte(uint8_t(buffer[0])))
            buffer.prepend(SpotLocator().toLatin1());
    }

    if (insert) {
        QString text = QString::fromLatin1(buffer);
        // The document takes a single '\n' per line end, while m_unsaved below keeps "\r\n".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Append(text, nKind);
        m_unsaved.append(buffer);
        // Counts consecutive received bytes at the end of m_unsaved, including any locator
        // insertion; any other kind resets the count to 0.
        m_nReceivedTail = nKind == Received ? m_nReceivedTail + int(buffer.size()) : 0;
        if (m_pHost && !m_bRun)
            m_pHost->AfterAppend();
    }

    m_recent.append(buffer[0]);
    if (buffer.size() > 1)
        m_recent.append(buffer[1]);
    // Within a run the window is written before a smiley is looked for in it.
    if (s.m_bRxEmoticons && m_pHost && (!m_bRun || CEmoticonReplacer::Match(QString::fromLatin1(m_recent)) >= 0)) {
        FlushRun();
        const int n = m_pHost->ReplaceEmoticon(QString::fromLatin1(m_recent));
        // n is the change of length: a shrink drops that many kinds, and growth repeats the last
        // character's kind.
        if (n < 0) {
            for (int i = 0; i < -n && !m_kinds.empty(); ++i)
                m_kinds.pop_back();
        } else if (n > 0) {
            AppendKinds(n, m_kinds.empty() ? nKind : m_kinds.back());
        }
    }
    // Only the last kRecentMax (10) bytes are kept.
    if (m_recent.size() > kRecentMax)
        m_recent = m_recent.right(kRecentMax);
}

QString CRxTextPath::SpotLocator()
{
    const CPSK31Settings& s = CurrentSettings();
    const int n = int(m_unsaved.size());
    // At least seven bytes are needed: six for the locator and one before it.
    if (n < 7 || s.m_strLocator.isEmpty() || !(s.m_bLocChannelDistance || s.m_bLocChannelHeading))
        return QString();
    // The six bytes must start a word, so "xJO62QM" is not spotted.
    if (IsAlnumByte(uint8_t(m_unsaved[n - 7])))
        return QString();
    QByteArray bytes = m_unsaved.right(6);
    for (char& b : bytes)
        if (b >= 'a' && b <= 'z')
            b = char(b - 'a' + 'A');
    const QString candidate = QString::fromLatin1(bytes);
    const bool valid = IsValidLocator(candidate);
    // Every valid locator goes to Orbisk, one's own included.
    if (s.m_bLocOrbisk && valid && m_pHost)
        m_pHost->SendLocatorToOrbisk(candidate);
    // One's own locator, also when the slashed zero shows its digit 0.
    if (!valid || !IsValidLocator(s.m_strLocator) || PlainLocator(candidate) == PlainLocator(s.m_strLocator))
        return QString();
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0, heading = 0, km = 0, miles = 0;
    LocatorToLatLong(s.m_strLocator, lon1, lat1);
    LocatorToLatLong(candidate, lon2, lat2);
    GetDistanceAndBearing(lon1, lat1, lon2, lat2, heading, km, miles);
    // m_bLocUnits 1 means kilometres; any other value means miles.
    const bool bKm = s.m_bLocUnits == 1;
    const QString distance = DistanceText(bKm ? km : miles, bKm);
    const QString headingText = HeadingText(heading);
    const QString insertion =
        LocatorInsertion(headingText, distance, s.m_bLocChannelHeading != 0, s.m_bLocChannelDistance != 0);
    if (m_pHost)
        m_pHost->LogLocator(candidate, distance, headingText, m_pHost->LocatorFrequencyText());
    // A locator the operator sent is spotted as one heard is, but the echo
    // of an over shows only what went on air: bearing and distance after
    // it would read as sent too.
    if (std::min(m_nReceivedTail, n) < 6)
        return QString();
    return insertion;
}

QString CRxTextPath::DistanceText(double dDistance, bool bKm)
{
    // The suffix "m" stands for miles here.
    return GroupedFigureText(dDistance) + (bKm ? QStringLiteral("km") : QStringLiteral("m"));
}

QString CRxTextPath::HeadingText(double dHeading)
{
    return FigureText(dHeading) + QChar(0xB0);
}

QString CRxTextPath::LocatorInsertion(const QString& strHeading, const QString& strDistance, bool bHeading,
                                      bool bDistance)
{
    // With "H" as the heading and "D" as the distance: both give " [H D]", only the heading gives
    // " [H]", and neither gives " []".
    return QStringLiteral(" [") + (bHeading ? strHeading : QString()) +
           (bHeading && bDistance ? QStringLiteral(" ") : QString()) + (bDistance ? strDistance : QString()) +
           QStringLiteral("]");
}

QString CRxTextPath::TimeText(const QDateTime& utc, bool bDate, bool bUTC)
{
    const QDateTime t = bUTC ? utc.toUTC() : utc.toLocalTime();
    // The C locale keeps month names and AM/PM in English whatever the system's language.
    const QLocale c = QLocale::c();
    if (bDate)
        return bUTC ? c.toString(t, QStringLiteral("d MMM yyyy HH:mm:ss 'UTC'"))
                    : c.toString(t, QStringLiteral("d MMM yyyy h:mm:ss AP"));
    return bUTC ? c.toString(t, QStringLiteral("HH:mm:ss 'UTC'")) : c.toString(t, QStringLiteral("h:mm:ss AP"));
}

QString CRxTextPath::SeparatorText(bool bTransmit, const QString& strTime, const QString& strFrequency, bool bCWId,
                                   const QString& strCWString, bool bWelcome)
{
    // The leading and trailing CRs put the separator on a line of its own, and AddChar turns each
    // CR into a line end; the frequency, when given, comes before " - " and the time.
    const QString head = bTransmit ? QStringLiteral("\rTX> ") : QStringLiteral("\rRX> ");
    QString text = strFrequency.isEmpty() ? head + strTime + QStringLiteral("\r")
                                          : head + strFrequency + QStringLiteral(" - ") + strTime + QStringLiteral("\r");
    if (bTransmit && bCWId)
        text += QStringLiteral("Sending CW identification: %1\r").arg(strCWString);
    if (!bTransmit && bWelcome)
        text.prepend(QStringLiteral("\rPress F8 to configure PSK31 Brevio\r"));
    return text;
}

void CRxTextPath::SetFormats(const QTextCharFormat& received, const QTextCharFormat& transmitted,
                             const QTextCharFormat& separator)
{
    m_formats[Received] = received;
    m_formats[Transmitted] = transmitted;
    m_formats[Separator] = separator;
}

const QTextCharFormat& CRxTextPath::FormatOf(int nKind) const
{
    // Indent and any unknown kind take the received format.
    if (nKind == Transmitted || nKind == Separator)
        return m_formats[nKind];
    return m_formats[Received];
}

void CRxTextPath::RecolourText()
{
    if (!m_pDocument)
        return;
    const int len = Length();
    QTextCursor cursor(m_pDocument);
    cursor.beginEditBlock();
    int start = 0;
    while (start < len) {
        // Positions beyond m_kinds count as Received.
        const int kind = start < int(m_kinds.size()) ? int(m_kinds[size_t(start)]) : int(Received);
        int end = start + 1;
        // Each stretch of equal kind is formatted in one merge, and the whole pass is one edit
        // block, so the layout is redone once.
        while (end < len && (end < int(m_kinds.size()) ? int(m_kinds[size_t(end)]) : int(Received)) == kind)
            ++end;
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Pictures keep their image; only their character format changes.
        cursor.mergeCharFormat(FormatOf(kind));
        start = end;
    }
    cursor.endEditBlock();
}
