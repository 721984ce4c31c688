/*
 * Keeps the browser's 40 channel records and drives the ones in use. StartChannels or Start set
 * them going and Stop turns every browser DSP channel off; m_deafSince lets the deaf time in
 * between be taken off the stations' silence. OnChannelChar files characters into slots. Each Tick
 * calls Update, which sorts channels into ticks, boxes or idle ones, places boxes through the row
 * and frequency occupancy shared by ResetOccupancy, ClaimFrequency, KeepBox and FindFreeRows, and
 * sends idle channels searching. Every second tick also checks the alarms.
 */
#include "brevio/display/SuperBrowserEngine.h"

#include "brevio/core/PSK31Settings.h"

#include <algorithm>
#include <cmath>

CSuperBrowserEngine::CSuperBrowserEngine() = default;

void CSuperBrowserEngine::SetChannelCount(int nChannels)
{
    // Only the count changes: channels already spread keep their frequencies until StartChannels
    // runs again.
    m_nChannels = std::clamp(nChannels, kMinChannels, kMaxChannels);
}

void CSuperBrowserEngine::SetSquelchThreshold(int nThreshold)
{
    m_nSquelch = nThreshold;
    // All 40 records take the threshold so that a later count finds it set, but only the channels
    // in use pass it to the DSP.
    for (CSuperChannel& c : m_channels)
        c.SetSquelch(nThreshold);
    for (int i = 0; i < m_nChannels; ++i)
        m_channels[size_t(i)].ApplySquelch();
}

void CSuperBrowserEngine::StartChannels()
{
    const CPSK31Settings& s = CurrentSettings();
    m_bConfigured = true;
    // Every record, in use or not, goes back to its defaults before the first m_nChannels are
    // spread.
    for (CSuperChannel& c : m_channels)
        c.Reset();
    // Each channel gets an equal slice of the display range, and its base is cut to whole hertz
    // from the exact share: 100 .. 3000 Hz over 40 channels gives a span of 72.5, so channel 3
    // starts at 100 + trunc(217.5) = 317 and spans 72 Hz.
    double span = double(s.m_nDisplayMax - s.m_nDisplayMin) / m_nChannels;
    for (int i = 0; i < m_nChannels; ++i) {
        CSuperChannel& c = m_channels[size_t(i)];
        c.SetDspChannel(i + kFirstDspId);
        c.SetBaseFrequency(s.m_nDisplayMin + int(std::trunc(i * span)));
        c.SetCurrentFrequency(c.GetBaseFrequency());
        c.SetAlarmHit(0);
        c.SetSpan(int(std::trunc(span)));
        c.SetSquelch(m_nSquelch);
    }
    // With no last search, the first search of each idle channel starts from its own current
    // frequency.
    m_nLastSearch = -1;
    // The channels are restarted only once all of them are configured, each on its own base
    // frequency and span.
    for (int i = 0; i < m_nChannels; ++i)
        m_channels[size_t(i)].Restart();
}

bool CSuperBrowserEngine::Start()
{
    // Brought to the front while it runs: its channels have heard
    // everything, and nothing they hear now is to be thrown away.
    if (m_bRunning)
        return false;
    m_bRunning = true;
    // Already spread: the DSP channels are switched on again as they stood, and MarkGap marks in
    // each text where listening stopped.
    if (m_bConfigured) {
        for (int i = 0; i < m_nChannels; ++i) {
            CBrowserEnvironment::Instance().EnableRxChannel(i + kFirstDspId, 1);
            m_channels[size_t(i)].ApplySquelch();
            m_channels[size_t(i)].MarkGap();
        }
    } else {
        StartChannels();
    }
    // Deaf on while it starts up: its characters are dropped meanwhile.
    ForgiveDeafness(true);
    m_bInitialising = true;
    return true;
}

void CSuperBrowserEngine::Stop()
{
    // Only the first Stop of a run starts the deaf time; a second Stop while stopped keeps the
    // earlier start.
    if (m_bRunning && m_deafSince.IsZero())
        m_deafSince = CBrowserEnvironment::Instance().Now();
    m_bRunning = false;
    DisableAllDspChannels();
}

void CSuperBrowserEngine::SetInitialising(bool bOn)
{
    m_bInitialising = bOn;
    // When initialising ends, the deaf time up to now is forgiven and m_deafSince goes back to
    // zero, so the channels count silence again.
    if (!bOn)
        ForgiveDeafness(false);
}

void CSuperBrowserEngine::ForgiveDeafness(bool bStillDeaf)
{
    if (m_deafSince.IsZero())
        return;
    // A window closed for a minute would otherwise find every station
    // silent for longer than it may be, and throw away every text.
    const CTimeStamp now = CBrowserEnvironment::Instance().Now();
    // Example: a channel's last character at 10 s and deafness from 12 s to 70 s give deafMs
    // 58000, so its last character moves to 68 s. The move never goes past now.
    const int64_t deafMs = now.InMs() - m_deafSince.InMs();
    // Still deaf, the count restarts from now, so the same span is never forgiven twice.
    m_deafSince = bStillDeaf ? now : CTimeStamp();
    if (deafMs <= 0)
        return;
    for (CSuperChannel& c : m_channels) {
        const CTimeStamp last = c.GetLastCharTime();
        // A channel that never heard anything stays at zero and so stays inactive.
        if (last.IsZero())
            continue;
        c.SetLastCharTime(CTimeStamp::FromMs(std::min(last.InMs() + deafMs, now.InMs())));
    }
}

void CSuperBrowserEngine::DisableAllDspChannels()
{
    // All 40 ids, 10 .. 49, whatever the count in use.
    for (int id = kFirstDspId; id < kFirstDspId + kSlots; ++id)
        CBrowserEnvironment::Instance().EnableRxChannel(id, 0);
}

int CSuperBrowserEngine::OnChannelChar(int nChar, int nDspId)
{
    if (m_bInitialising)
        return -1;
    const int index = nDspId - kFirstDspId;
    // The id is checked against all 40 slots, not against the count in use.
    if (index < 0 || index >= kSlots)
        return -1;
    m_channels[size_t(index)].AddChar(nChar);
    return index;
}

void CSuperBrowserEngine::ClearAllBoxes()
{
    for (CSuperChannel& c : m_channels)
        c.ClearBox();
}

double CSuperBrowserEngine::RowOf(int nFrequency, const CBrowserGeometry& g)
{
    // A canvas range with no width puts every frequency on the top row.
    if (g.nCanvasMax <= g.nCanvasMin)
        return g.nPlotTop;
    // Higher frequencies lie higher: with a canvas of 0 .. 4000 Hz and plot rows 0 .. 399, 1000 Hz
    // lands on row 3000 / 4000 × 400 = 300.
    return double(g.nCanvasMax - nFrequency) / double(g.nCanvasMax - g.nCanvasMin) *
               double(g.nPlotBottom - g.nPlotTop + 1) +
           g.nPlotTop;
}

int CSuperBrowserEngine::BoxHeight(int nFontHeight, bool bTransmit)
{
    // The font height is made odd so the box has a middle row, then 4 is added: 14 gives 19, and
    // 76 for the transmit channel's four-line box.
    int h = nFontHeight;
    if (h % 2 == 0)
        ++h;
    h += 4;
    return bTransmit ? 4 * h : h;
}

void CSuperBrowserEngine::ResetOccupancy(int nRows, int nFrequencies)
{
    // Negative sizes give empty maps, in which ClaimFrequency grants everything and no box fits.
    m_rows.assign(size_t(std::max(0, nRows)), 0);
    m_frequencies.assign(size_t(std::max(0, nFrequencies)), 0);
}

bool CSuperBrowserEngine::ClaimFrequency(int f)
{
    const int size = int(m_frequencies.size());
    // A frequency outside the map is not tracked and is always granted.
    if (f < 0 || f >= size)
        return true;
    if (m_frequencies[size_t(f)])
        return false;
    // A claim marks 25 Hz either side, so a later channel within 25 Hz is refused: after 1000 Hz,
    // 1020 fails and 1026 goes through.
    for (int k = std::max(0, f - kClaimGuard); k <= std::min(size - 1, f + kClaimGuard); ++k)
        m_frequencies[size_t(k)] = 1;
    return true;
}

bool CSuperBrowserEngine::RowsFree(const RECT& box) const
{
    // Every row, not only the edges: boxes are of two heights (the transmit
    // channel's is four lines), and a short box inside a tall one's rows was
    // drawn over, its text hidden for as long as its station was silent.
    if (box.top < 0 || box.bottom >= int(m_rows.size()))
        return false;
    for (int r = box.top; r <= box.bottom; ++r)
        if (m_rows[size_t(r)])
            return false;
    return true;
}

bool CSuperBrowserEngine::KeepBox(const RECT& box)
{
    if (!RowsFree(box))
        return false;
    // The box's rows, top to bottom inclusive, are marked as taken for the boxes placed after it.
    for (int r = std::max(box.top, 0); r <= box.bottom; ++r)
        m_rows[size_t(r)] = 1;
    return true;
}

bool CSuperBrowserEngine::FindFreeRows(RECT& box)
{
    const int rows = int(m_rows.size());
    // The wanted rows are tried first, then ever further off, each distance downwards (+) before
    // upwards: 0, +1, -1, +2, -2 and so on.
    for (int d = 0; d <= rows; ++d) {
        for (int sign : {1, -1}) {
            RECT moved = box;
            moved.top += sign * d;
            moved.bottom += sign * d;
            if (RowsFree(moved)) {
                box = moved;
                for (int r = std::max(box.top, 0); r <= box.bottom; ++r)
                    m_rows[size_t(r)] = 1;
                return true;
            }
            // At distance 0 both signs give the same box, so it is tried only once.
            if (d == 0)
                break;
        }
    }
    // When no rows fit, the box is left as it came and nothing is marked.
    return false;
}

bool CSuperBrowserEngine::ComesBefore(int a, int b) const
{
    const CSuperChannel& x = m_channels[size_t(a)];
    const CSuperChannel& y = m_channels[size_t(b)];
    // Channels with a box go before those without, so boxes kept from the last placement claim
    // their rows first.
    if (x.HasBox() != y.HasBox())
        return x.HasBox();
    if (x.GetStartTime().nSeconds != y.GetStartTime().nSeconds)
        return x.GetStartTime().nSeconds < y.GetStartTime().nSeconds;
    if (x.GetStartTime().nMilliseconds != y.GetStartTime().nMilliseconds)
        return x.GetStartTime().nMilliseconds < y.GetStartTime().nMilliseconds;
    if (x.GetDisplayText().size() != y.GetDisplayText().size())
        return x.GetDisplayText().size() > y.GetDisplayText().size();
    return x.GetCurrentFrequency() > y.GetCurrentFrequency();
}

void CSuperBrowserEngine::SortForPlacement(std::vector<int>& list) const
{
    // A bubble sort: equal channels keep their order.
    for (size_t n = list.size(); n > 1; --n)
        for (size_t j = 1; j < n; ++j)
            if (ComesBefore(list[j], list[j - 1]))
                std::swap(list[j], list[j - 1]);
}

CBrowserPlacement CSuperBrowserEngine::Update(const CBrowserGeometry& g)
{
    const CPSK31Settings& s = CurrentSettings();
    CBrowserEnvironment& env = CBrowserEnvironment::Instance();
    CBrowserPlacement out;
    const int transmit = TransmitChannel();
    const int threshold = s.m_nBrowserThChars;
    auto tickAt = [&](int f, bool some) { out.ticks.push_back({int(std::trunc(RowOf(f, g))), some}); };

    std::vector<int> idle;
    std::vector<int> show;
    // Channels are taken from the highest slot down. The transmit channel always takes the last
    // branch, whatever its text: its frequency is read from the DSP, and it is put at the front of
    // show afterwards.
    for (int i = m_nChannels - 1; i >= 0; --i) {
        CSuperChannel& c = m_channels[size_t(i)];
        const bool tx = i == transmit;
        if (!tx && !c.IsActive()) {
            idle.push_back(i);
        } else if (!tx && c.GetDisplayText().size() < threshold) {
            tickAt(c.GetCurrentFrequency(), c.GetDisplayText().size() >= threshold / 4);
        } else {
            // Shown channels follow their DSP channel's frequency, which may have moved since the
            // last second.
            c.SetCurrentFrequency(env.GetRxFrequency(c.GetDspChannel()));
            if (!tx)
                show.push_back(i);
        }
    }
    if (transmit >= 0 && transmit < m_nChannels)
        show.insert(show.begin(), transmit);

    std::vector<int> used;
    if (show.empty()) {
        out.bSearching = true;
    } else {
        // The rows of the picture and the frequencies below nCanvasMax are tracked; frequencies at
        // or above nCanvasMax are always granted.
        ResetOccupancy(g.nPictureHeight, g.nCanvasMax);
        SortForPlacement(show);
        // The transmit channel is placed first, where its frequency is: its
        // tall box placed after the others took rows around theirs.
        if (transmit >= 0 && transmit < m_nChannels)
            std::stable_partition(show.begin(), show.end(), [transmit](int i) { return i == transmit; });
        for (int i : show) {
            CSuperChannel& c = m_channels[size_t(i)];
            const int f = c.GetCurrentFrequency();
            // A channel outside the display range, or within the guard of one already placed,
            // loses its text. With searching off, it joins the idle ones and searches anew below.
            if (f < s.m_nDisplayMin || f > s.m_nDisplayMax || !ClaimFrequency(f)) {
                c.ClearText();
                c.SetSearching(0);
                idle.push_back(i);
                continue;
            }
            // Its frequency counts as used for the searches even when no box fits.
            used.push_back(f);
            const double y = RowOf(f, g);
            const int height = BoxHeight(g.nFontHeight, i == transmit);
            RECT box;
            box.left = kBoxLeft;
            // The box is centred on the frequency's row, half its height above it: row 300 and
            // height 19 give rows 291 .. 310.
            box.top = int(std::trunc(y)) - height / 2;
            box.right = g.nPictureWidth - 10;
            box.bottom = box.top + height;
            // With always-optimise on, the old box is given up, so every box is placed afresh each
            // second.
            if (s.m_bBrowserAlwaysOpt)
                c.ClearBox();
            // A box of the other height (selected or no longer) is placed anew.
            const RECT& previous = c.GetBox();
            // The old box stays if it has this height and its rows are still free. Otherwise the
            // nearest free rows are sought, and failing that the channel shows no box this second.
            if (c.HasBox() && previous.bottom - previous.top == height && KeepBox(previous)) {
                box = c.GetBox();
            } else if (FindFreeRows(box)) {
                c.SetBox(box);
            } else {
                c.ClearBox();
                continue;
            }
            out.boxes.push_back({i, box, int(std::trunc(y)), i == transmit});
        }
    }

    // The setting is in seconds.
    const int searchLimit = s.m_nBrowserThSearch * 1000;
    // Idle channels still within their search time keep their frequency, so the searches below
    // steer clear of it.
    for (int i : idle) {
        const CSuperChannel& c = m_channels[size_t(i)];
        if (c.IsSearching() && c.MsSinceSearch() < searchLimit)
            used.push_back(c.GetCurrentFrequency());
    }
    for (int i : idle) {
        CSuperChannel& c = m_channels[size_t(i)];
        if (!(c.IsSearching() && c.MsSinceSearch() < searchLimit)) {
            c.ClearText();
            c.ClearBox();
            c.SetCurrentFrequency(c.GetBaseFrequency());
            // Each search continues from the peak the last one found, spreading the channels over
            // the signals. A fruitless search gives back -1, so the next one starts at its own
            // frequency.
            m_nLastSearch = c.SearchNewFrequency(m_nLastSearch, g.nCanvasMax, g.nCanvasMin, used);
        }
        // Every idle channel's frequency, new or kept, counts as used for the ones after it, and
        // gets a tick in the "none" pen.
        used.push_back(c.GetCurrentFrequency());
        tickAt(c.GetCurrentFrequency(), false);
    }
    return out;
}

CBrowserPlacement CSuperBrowserEngine::Tick(const CBrowserGeometry& geometry, bool bTransmitting)
{
    // While the operator transmits, every channel with text has its last-character time set to
    // now, so none of them runs out of activity.
    if (bTransmitting) {
        const CTimeStamp now = CBrowserEnvironment::Instance().Now();
        for (CSuperChannel& c : m_channels)
            if (!c.GetDisplayText().isEmpty() && !c.GetLastCharTime().IsZero())
                c.SetLastCharTime(now);
    }
    CBrowserPlacement placement = Update(geometry);
    ++m_nTicks;
    // Odd ticks only: the first, the third and so on.
    if (m_nTicks % 2 == 1)
        CheckAlarms();
    return placement;
}

void CSuperBrowserEngine::CheckAlarms()
{
    // Only the channels in use are checked.
    for (int i = 0; i < m_nChannels; ++i)
        m_channels[size_t(i)].CheckAlarms();
}
