#include "brevio/core/HandOffJoin.h"

#include "brevio/core/ReceiveGap.h"

#include <algorithm>

namespace {
std::vector<int> Characters(const QByteArray& bytes)
{
    std::vector<int> out;
    out.reserve(size_t(bytes.size()));
    for (char c : bytes)
        out.push_back(uint8_t(c));
    return out;
}

bool IsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

void CHandOffJoin::Begin(int nDspId)
{
    Forget();
    m_nDspId = nDspId;
}

void CHandOffJoin::Forget()
{
    m_nDspId = -1;
    m_browser.clear();
    m_own.clear();
    m_skip.clear();
}

bool CHandOffJoin::Telling(const QByteArray& window)
{
    // Blanks, or a decoder's junk of one or two letters over and over, meet
    // anywhere: a place found by them is no place.
    QByteArray distinct;
    bool word = false;
    for (char c : window) {
        if (!distinct.contains(c))
            distinct.append(c);
        word = word || IsAlnum(c);
    }
    return word && distinct.size() >= 3;
}

bool CHandOffJoin::Meet(int* pOwnEnd, int* pBrowserEnd) const
{
    const int own = int(m_own.size());
    const int browser = int(m_browser.size());
    if (own < kMatch || browser < kMatch)
        return false;
    // Nearest first: the two read the same audio, so they are close.
    const QByteArray ownTail = m_own.right(kMatch);
    if (Telling(ownTail)) {
        for (int end = browser; end >= std::max(kMatch, browser - kReach); --end) {
            if (m_browser.mid(end - kMatch, kMatch) == ownTail) {
                *pOwnEnd = own;
                *pBrowserEnd = end;
                return true;
            }
        }
    }
    const QByteArray browserTail = m_browser.right(kMatch);
    if (Telling(browserTail)) {
        for (int end = own - 1; end >= std::max(kMatch, own - kReach); --end) {
            if (m_own.mid(end - kMatch, kMatch) == browserTail) {
                *pOwnEnd = end;
                *pBrowserEnd = browser;
                return true;
            }
        }
    }
    return false;
}

std::vector<int> CHandOffJoin::Joined(int nOwnEnd, int nBrowserEnd)
{
    // Behind: what the browser's showed beyond the meeting point comes
    // again from the channel's own decoder and is passed over. Ahead: what
    // the channel's own decoder read beyond it is shown now.
    const QByteArray skip = m_browser.mid(nBrowserEnd);
    const std::vector<int> out = Characters(m_own.mid(nOwnEnd));
    Forget();
    m_skip = skip;
    return out;
}

std::vector<int> CHandOffJoin::OnBrowserChar(int nChar)
{
    if (!IsJoining())
        return {};
    m_browser.append(char(nChar & 0xFF));
    if (m_browser.size() > 4 * kReach)
        m_browser.remove(0, m_browser.size() - 2 * kReach);
    std::vector<int> out{nChar & 0xFF};
    int ownEnd = 0, browserEnd = 0;
    if (Meet(&ownEnd, &browserEnd)) {
        const std::vector<int> ahead = Joined(ownEnd, browserEnd);
        out.insert(out.end(), ahead.begin(), ahead.end());
    }
    return out;
}

std::vector<int> CHandOffJoin::OnOwnChar(int nChar)
{
    const char c = char(nChar & 0xFF);
    if (!IsJoining()) {
        if (!m_skip.isEmpty()) {
            if (m_skip.front() == c) {
                m_skip.remove(0, 1);
                return {};
            }
            // The two read differently after all: from here the channel's own.
            m_skip.clear();
        }
        return {nChar & 0xFF};
    }
    m_own.append(c);
    int ownEnd = 0, browserEnd = 0;
    if (Meet(&ownEnd, &browserEnd))
        return Joined(ownEnd, browserEnd);
    if (m_own.size() > kGiveUp)
        return Part();
    return {};
}

std::vector<int> CHandOffJoin::Part()
{
    if (!IsJoining())
        return {};
    std::vector<int> out{int(ReceiveGap::kCode)};
    const std::vector<int> own = Characters(m_own);
    out.insert(out.end(), own.begin(), own.end());
    Forget();
    return out;
}
