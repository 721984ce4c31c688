#pragma once
// The rules by which the Super Browser's transmit panel shows the received
// characters of its channel: blanks and blank lines compressed as the
// options say, backspace, line ends, the slashed zero, and the gaps where
// the channel's decoder stood still. Plain text: the window applies a step
// to its end, and a whole raw text is replayed in one piece.
#include <QString>
#include <QStringView>

class CPanelRxText {
public:
    // How much of a text's end a step looks at.
    static constexpr int kTail = 256;

    // One character against the end of a text of nLength characters whose
    // last ones are strTail (line ends as '\n'): how many characters come
    // off the end and what is appended; false when it changes nothing.
    static bool Step(int nChar, QStringView strTail, int nLength, int& nRemove, QString& strAdd);
    // A whole raw text as an empty window shows it.
    static QString Replay(const QString& strRaw);
};
