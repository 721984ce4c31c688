#pragma once
// Where a Super Browser signal handed to a channel window meets the
// channel's own decoding. The channel's decoder starts afresh on the
// signal and reads nothing, then junk, for a second or two while it locks;
// the browser's decoder, locked on the same signal all along, goes on
// reading it meanwhile. Until the channel's own characters are found in
// what the browser read (the same text, a few characters early or late),
// the window shows the browser's; from there on its own, without the
// characters both read. When the two never meet (the browser's decoder
// moved to another signal or stopped, or the channel's reads something
// else) the channel's own text follows after a gap mark, nothing dropped.
//
// Plain text in and out: characters 0-255, the gap as ReceiveGap::kCode.
#include <QByteArray>
#include <vector>

class CHandOffJoin {
public:
    // Characters of the channel's own decoder looked for in the browser's
    // at a time, and how far apart (in characters) the two may be.
    static constexpr int kMatch = 8;
    static constexpr int kReach = 64;
    // The channel's own characters held back at most before it gives up.
    static constexpr int kGiveUp = 160;
    // Two channels this close (Hz, at PSK31) read the same signal.
    static constexpr int kSameSignalHz = 25;

    // The window has taken over browser DSP channel nDspId (10-49).
    void Begin(int nDspId);
    // The browser's characters are still shown in place of the channel's.
    bool IsJoining() const { return m_nDspId >= 0; }
    int BrowserChannel() const { return m_nDspId; }
    // The window no longer follows the hand-off (it was retuned, erased):
    // what its own decoder read of the old signal is not shown.
    void Forget();

    // A character of the browser's channel, and one of the channel's own
    // decoder: what the window is to show now, in order.
    std::vector<int> OnBrowserChar(int nChar);
    std::vector<int> OnOwnChar(int nChar);
    // The browser's channel no longer reads this signal: the channel's own
    // text follows what was shown, after a gap mark.
    std::vector<int> Part();

private:
    // Where the two texts meet: the channel's own text ends at *pBrowserEnd
    // of the browser's (it is behind), or the browser's ends at *pOwnEnd of
    // the channel's (it is ahead). False while they do not meet.
    bool Meet(int* pOwnEnd, int* pBrowserEnd) const;
    static bool Telling(const QByteArray& window);
    std::vector<int> Joined(int nOwnEnd, int nBrowserEnd);

    int m_nDspId = -1;
    QByteArray m_browser;  // the browser's last characters shown
    QByteArray m_own;      // held back, from the channel's own decoder
    QByteArray m_skip;     // its characters still to come that the browser's showed
};
