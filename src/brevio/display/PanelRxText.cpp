/*
 * Turns received characters into the transmit panel's text one step at a time: Step decides, from
 * the last kTail characters and the length of the whole text, what comes off the end and what goes
 * on. Replay runs each character of a raw text through Step against the text built so far, so a
 * replayed window and a live one end up alike.
 */
#include "brevio/display/PanelRxText.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"

bool CPanelRxText::Step(int nChar, QStringView strTail, int nLength, int& nRemove, QString& strAdd)
{
    const CPSK31Settings& s = CurrentSettings();
    nRemove = 0;
    strAdd.clear();
    const bool endsApart = strTail.endsWith(QLatin1Char(' ')) || strTail.endsWith(QLatin1Char('\n'));
    if (nChar == ReceiveGap::kCode) {
        strAdd = (nLength > 0 && !endsApart ? QStringLiteral(" ") : QString()) + ReceiveGap::Mark() + QLatin1Char(' ');
        return true;
    }
    if (nChar == ' ' && s.m_bCompressSpaces && nLength > 0 && endsApart)
        return false;
    if (nChar == '\r') {
        // A line end after a text already ending in one (blanks aside) is dropped, unless the text
        // is no more than that line end: "ab\r\r" replays as "ab\n".
        QStringView trimmed = strTail;
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        // The whole text is longer than one character when the tail is.
        if ((trimmed.size() > 1 || (nLength > strTail.size() && !trimmed.isEmpty())) &&
            trimmed.endsWith(QLatin1Char('\n')))
            return false;
    }
    if (nChar == 8) {
        if (nLength <= 1)
            return false;
        nRemove = 1;
        return true;
    }
    if (nChar == '\r') {
        strAdd = QStringLiteral("\n");
        return true;
    }
    if (nChar < 32 || nChar > 255)
        return false;
    strAdd = QChar(nChar == '0' && s.m_bRxSlashZero ? 0xD8 : nChar);
    return true;
}

QString CPanelRxText::Replay(const QString& strRaw)
{
    QString text;
    text.reserve(strRaw.size());
    int remove = 0;
    QString add;
    for (QChar ch : strRaw) {
        // Only the gap code keeps its value; every other character is cut to its low byte.
        const int c = ch.unicode() == ReceiveGap::kCode ? int(ReceiveGap::kCode) : (ch.unicode() & 0xFF);
        if (!Step(c, QStringView(text).right(kTail), int(text.size()), remove, add))
            continue;
        text.chop(remove);
        text += add;
    }
    return text;
}
