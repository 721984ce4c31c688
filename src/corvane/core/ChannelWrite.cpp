#include "corvane/core/ChannelWrite.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/EepromImage.h"
#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"

#include <QStringList>
#include <algorithm>
#include <atomic>

namespace {
// A pair that does not read back as written is tried this often.
constexpr int kWriteAttempts = 3;

uint8_t usedBit(int nChannel)
{
    return uint8_t(1u << MemoryGeometry::UsedBit(nChannel));
}

// Where one channel's writing stands.
struct Progress {
    QByteArray current;        // its record as read
    QList<uint32_t> changed;   // pair offsets to write
    bool read = false;         // map bit and record read for certain
    bool excluded = false;     // taking it out of use failed: nothing written
    bool cleared = false;      // taken out of use for the writing
    bool written = false;      // every changed pair holds
    bool rolledBack = false;   // a pair refused; the old record written back
    bool partial = false;      // cut short inside its record
};
} // namespace

// Channel 1 must stay in use (the radio's rule): once it is taken out of
// use for its record, the operator's Cancel (and the program's end) waits
// until it holds a whole record and is back in use. Only a radio gone
// quiet can leave it out of use.
class CChannelWrite::HoldChannelOne {
public:
    explicit HoldChannelOne(CCatLink& link) : m_link(link) {}
    ~HoldChannelOne()
    {
        if (m_bHeld)
            m_link.SetInterruptFlag(m_pInterrupt);
    }
    HoldChannelOne(const HoldChannelOne&) = delete;
    HoldChannelOne& operator=(const HoldChannelOne&) = delete;
    // Between two exchanges only: the link takes no interrupt from now on.
    void Hold()
    {
        if (m_bHeld)
            return;
        m_bHeld = true;
        m_pInterrupt = m_link.GetInterruptFlag();
        m_link.SetInterruptFlag(nullptr);
    }
    bool IsHeld() const { return m_bHeld; }

private:
    CCatLink& m_link;
    const std::atomic<bool>* m_pInterrupt = nullptr;
    bool m_bHeld = false;
};

CChannelWrite::CChannelWrite(CCatLink& link) : m_link(link) {}

bool CChannelWrite::Write(QList<Channel>& channels, const std::function<bool()>& goOn)
{
    // Channel 1 goes on its own, so that holding it back in use does not
    // hold the others of its map byte.
    if (channels.size() > 1 && channels.first().nChannel == 0) {
        QList<Channel> one{channels.first()};
        QList<Channel> rest = channels.mid(1);
        const bool went = Write(one, goOn);
        channels.first() = one.first();
        const bool restWent = went && Write(rest, goOn);
        for (qsizetype i = 1; i < channels.size(); ++i) {
            channels[i] = went ? rest[i - 1] : channels[i];
            if (!went) {
                channels[i].result = UNTOUCHED;
                channels[i].bWasInUse = false;
            }
        }
        return went && restWent;
    }
    HoldChannelOne hold(m_link);
    // Once goOn has said no, nothing more is sent; while channel 1 is held
    // out of use it is not asked.
    bool cut = false;
    auto going = [&] {
        if (hold.IsHeld())
            return true;
        cut = cut || (goOn && !goOn());
        return !cut;
    };
    for (Channel& c : channels) {
        c.result = UNTOUCHED;
        c.bWasInUse = false;
    }
    if (channels.isEmpty())
        return true;
    const int first = channels.first().nChannel;
    const uint16_t mapAt = uint16_t(MemoryGeometry::UsedByteAddress(first));
    if (!going())
        return false;
    uint8_t map = 0;
    uint8_t next = 0;
    // Nothing is decided on a map or a record the radio did not answer for.
    if (!m_link.ReadEepromConfirmed(mapAt, map, next))
        return true;

    bool stopped = false;
    QList<Progress> states(channels.size());
    for (qsizetype i = 0; i < channels.size() && !stopped; ++i) {
        Channel& c = channels[i];
        Progress& s = states[i];
        if (MemoryGeometry::UsedByteAddress(c.nChannel) != mapAt)
            continue;
        c.bWasInUse = map & usedBit(c.nChannel);
        if (!going()) {
            stopped = true;
            break;
        }
        const uint32_t base = MemoryGeometry::ChannelAddress(c.nChannel);
        s.current = QByteArray(qsizetype(CMemoryChannel::kRecordSize), char(0));
        s.read = true;
        for (uint32_t p = 0; p + 1 < CMemoryChannel::kRecordSize && s.read; p += 2) {
            uint8_t a = 0;
            uint8_t b = 0;
            s.read = m_link.ReadEepromConfirmed(uint16_t(base + p), a, b);
            s.current[qsizetype(p)] = char(a);
            s.current[qsizetype(p + 1)] = char(b);
        }
        if (!s.read) {
            // A radio gone quiet is not asked about the rest.
            stopped = m_link.GetFailedInARow() > 0;
            continue;
        }
        s.changed = CMemoryWritePlan::ChangedPairs(c.wanted, s.current);
    }

    // Out of use before the first byte of a record changes: the radio must
    // not use a channel while its record is part old, part new.
    uint8_t radioMap = map;
    uint8_t clearMask = 0;
    for (qsizetype i = 0; i < channels.size(); ++i)
        if (states[i].read && !states[i].changed.isEmpty() && channels[i].bWasInUse)
            clearMask |= usedBit(channels[i].nChannel);
    if (clearMask && !stopped && !going())
        stopped = true;
    if (clearMask && !stopped) {
        if (clearMask & usedBit(0) && first == 0)
            hold.Hold();
        const MapWrite cleared = WriteMap(first, clearMask, 0);
        for (qsizetype i = 0; i < channels.size(); ++i) {
            if (!(clearMask & usedBit(channels[i].nChannel)) || !states[i].read)
                continue;
            if (cleared == MapWrite::Taken) {
                states[i].cleared = true;
                continue;
            }
            states[i].excluded = true;
            channels[i].result = cleared == MapWrite::NotSent ? UNTOUCHED : OLD_USE_UNSURE;
        }
        if (cleared == MapWrite::Taken)
            radioMap &= uint8_t(~clearMask);
    }

    for (qsizetype i = 0; i < channels.size() && !stopped; ++i) {
        const Channel& c = channels[i];
        Progress& s = states[i];
        if (!s.read || s.excluded || s.changed.isEmpty())
            continue;
        if (c.bWasInUse && !s.cleared)
            continue;
        const uint32_t base = MemoryGeometry::ChannelAddress(c.nChannel);
        s.written = true;
        for (qsizetype k = 0; k < s.changed.size(); ++k) {
            if (!going()) {
                stopped = true;
                s.written = false;
                s.partial = k > 0;
                break;
            }
            const uint32_t p = s.changed[k];
            ++m_nWritesSent;
            if (WritePair(m_link, uint16_t(base + p), uint8_t(c.wanted[qsizetype(p)]), uint8_t(c.wanted[qsizetype(p + 1)])))
                continue;
            s.written = false;
            s.partial = true;
            // A radio that still answers refused that pair: the channel gets
            // its old record back, and its place in use. One gone quiet, or
            // a Cancel, leaves it out of use, and the rest unwritten.
            const std::atomic<bool>* interrupt = m_link.GetInterruptFlag();
            if (m_link.GetFailedInARow() > 0 || (interrupt && interrupt->load())) {
                stopped = true;
                break;
            }
            // The refused pair too: what it holds now did not read back as written.
            bool back = true;
            for (qsizetype j = k; j >= 0 && back; --j) {
                const uint32_t q = s.changed[j];
                ++m_nWritesSent;
                back = WritePair(m_link, uint16_t(base + q), uint8_t(s.current[qsizetype(q)]),
                                 uint8_t(s.current[qsizetype(q + 1)]));
            }
            s.rolledBack = back;
            s.partial = !back;
            break;
        }
    }

    // In use as asked once a record holds whole (a record written back goes
    // back as it was); cut short, a record written stays out of use.
    uint8_t setMask = 0;
    uint8_t setValue = 0;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        const Progress& s = states[i];
        if (!s.read || s.excluded || !(s.changed.isEmpty() || s.written || s.rolledBack))
            continue;
        const bool want = s.rolledBack ? c.bWasInUse : c.bInUse;
        const uint8_t bit = usedBit(c.nChannel);
        if (want != bool(radioMap & bit)) {
            setMask |= bit;
            if (want)
                setValue |= bit;
        }
    }
    MapWrite set = MapWrite::Taken;
    if (setMask) {
        if (stopped || !going()) {
            stopped = true;
            set = MapWrite::NotSent;
        } else {
            set = WriteMap(first, setMask, setValue);
        }
    }

    for (qsizetype i = 0; i < channels.size(); ++i) {
        Channel& c = channels[i];
        const Progress& s = states[i];
        if (!s.read || s.excluded)
            continue;
        const bool toSet = setMask & usedBit(c.nChannel);
        if (s.changed.isEmpty()) {
            c.result = !toSet || set == MapWrite::Taken ? DONE
                       : set == MapWrite::NotSent        ? UNTOUCHED
                       : c.bInUse                        ? NEW_USE_UNSURE
                                                         : OLD_USE_UNSURE;
        } else if (s.written) {
            c.result = !toSet || set == MapWrite::Taken ? DONE
                       : set == MapWrite::NotSent        ? NEW_OUT_OF_USE
                                                         : NEW_USE_UNSURE;
        } else if (s.rolledBack) {
            c.result = !toSet || set == MapWrite::Taken ? UNTOUCHED
                       : set == MapWrite::NotSent        ? OLD_OUT_OF_USE
                                                         : OLD_USE_UNSURE;
        } else if (s.partial) {
            c.result = OUT_OF_USE;
        } else {
            c.result = s.cleared ? OLD_OUT_OF_USE : UNTOUCHED;
        }
    }
    return !cut;
}

CChannelWrite::MapWrite CChannelWrite::WriteMap(int nFirstChannel, uint8_t nMask, uint8_t nValue)
{
    const int byteStart = nFirstChannel - MemoryGeometry::UsedBit(nFirstChannel);
    QStringList in;
    QStringList out;
    for (int bit = 0; bit < 8; ++bit)
        if (nMask & (1u << bit))
            ((nValue & (1u << bit)) ? in : out) << CRadioMemoryList::ChannelName(byteStart + bit);
    QStringList text;
    if (!in.isEmpty())
        text << in.join(QStringLiteral(", ")) + QStringLiteral(" in use");
    if (!out.isEmpty())
        text << out.join(QStringLiteral(", ")) + QStringLiteral(" out of use");
    const uint16_t mapAt = uint16_t(MemoryGeometry::UsedByteAddress(nFirstChannel));
    const int unreadBefore = m_link.GetUnreadWrites();
    if (m_link.WriteEepromBits(mapAt, nMask, nValue, text.join(QStringLiteral("; ")))) {
        ++m_nWritesSent;
        return MapWrite::Taken;
    }
    // Given up before the write went out: the radio's reads could not be trusted.
    if (m_link.GetUnreadWrites() > unreadBefore)
        return MapWrite::NotSent;
    ++m_nWritesSent;
    // Sent, and not confirmed: a radio that still answers says whether it
    // took it (one frame: all of the mask or none).
    uint8_t map = 0;
    uint8_t next = 0;
    if (!m_link.ReadEepromConfirmed(mapAt, map, next))
        return MapWrite::Unsure;
    return (map & nMask) == (nValue & nMask) ? MapWrite::Taken : MapWrite::NotSent;
}

bool CChannelWrite::WritePair(CCatLink& link, uint16_t nAddress, uint8_t nFirst, uint8_t nSecond)
{
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        link.WriteEepromWord(nAddress, nFirst, nSecond);
        uint8_t first = 0;
        uint8_t second = 0;
        if (link.ReadEepromConfirmed(nAddress, first, second) && first == nFirst && second == nSecond)
            return true;
    }
    return false;
}

bool CChannelWrite::InUseAfter(Result result, bool bWasInUse, bool bWanted)
{
    switch (result) {
    case DONE: return bWanted;
    case UNTOUCHED: return bWasInUse;
    case NEW_USE_UNSURE:
    case OLD_USE_UNSURE:
    case OLD_OUT_OF_USE:
    case OUT_OF_USE:
    case NEW_OUT_OF_USE: return false;
    }
    return false;
}

bool CChannelWrite::HoldsNewRecord(Result result)
{
    return result == DONE || result == NEW_OUT_OF_USE || result == NEW_USE_UNSURE;
}

void CChannelWrite::ShowOnProgramList(const Channel& channel)
{
    // Nothing changed on the radio: what was read of it stands.
    if (channel.result == UNTOUCHED)
        return;
    const bool inUse = InUseAfter(channel.result, channel.bWasInUse, channel.bInUse);
    GetEepromImage().SetChannelUsed(channel.nChannel, inUse);
    CRadioApp* app = GetRadioApp();
    CMemoryChannel* entry = app ? app->GetMemoryList().GetChannel(channel.nChannel) : nullptr;
    if (!entry)
        return;
    // A channel left as it was in use keeps what was read of it.
    if (!inUse)
        entry->TakeWritten(channel.nChannel, {}, false);
    else if (HoldsNewRecord(channel.result))
        entry->TakeWritten(channel.nChannel, channel.wanted, true);
}

QString CChannelWrite::ResultText(Result result, bool bSeveral)
{
    switch (result) {
    case DONE: return QStringLiteral("written");
    case UNTOUCHED: return bSeveral ? QStringLiteral("left as they were") : QStringLiteral("left as it was");
    case OLD_USE_UNSURE:
        return bSeveral ? QStringLiteral("left with their old records; the FT-817 did not confirm whether they are in "
                                         "use")
                        : QStringLiteral("left with its old record; the FT-817 did not confirm whether it is in use");
    case OLD_OUT_OF_USE:
        return bSeveral ? QStringLiteral("left with their old records, but not in use")
                        : QStringLiteral("left with its old record, but not in use");
    case OUT_OF_USE:
        return bSeveral ? QStringLiteral("left not in use, their records perhaps only partly written")
                        : QStringLiteral("left not in use, its record perhaps only partly written");
    case NEW_OUT_OF_USE: return QStringLiteral("written, but left not in use");
    case NEW_USE_UNSURE:
        return bSeveral ? QStringLiteral("new records written, but the FT-817 did not confirm that they are in use")
                        : QStringLiteral("new record written, but the FT-817 did not confirm that it is in use");
    }
    return {};
}

QString CChannelWrite::ResultLines(const QList<QPair<int, Result>>& results)
{
    // What needs the operator most comes first.
    static const Result order[] = {OUT_OF_USE,     NEW_OUT_OF_USE, OLD_OUT_OF_USE,
                                   NEW_USE_UNSURE, OLD_USE_UNSURE, UNTOUCHED};
    QStringList lines;
    for (Result r : order) {
        QList<int> channels;
        for (const auto& [channel, result] : results)
            if (result == r)
                channels << channel;
        if (channels.isEmpty())
            continue;
        std::sort(channels.begin(), channels.end());
        lines << QStringLiteral("%1: %2").arg(CRadioMemoryList::ChannelRanges(channels),
                                              ResultText(r, channels.size() > 1));
    }
    return lines.join(QLatin1Char('\n'));
}
