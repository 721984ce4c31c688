#pragma once
// The memory area of a clone file (the used map, the 202 channel records and
// what lies between them) written back so that no channel is ever in use with
// a record partly old and partly new: the channels go by the byte of the map
// their used bits share, each group taken out of use, written, read back and
// put in use as the file has it (CChannelWrite). The bytes that are no
// channel's are written pair by pair, as the rest of a clone file.
#include "corvane/core/ChannelWrite.h"
#include "corvane/memory/CloneFile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <cstdint>
#include <functional>

class CCatLink;

class CCloneMemoryRestore {
public:
    enum Stop { STOP_NONE, STOP_CANCELLED, STOP_SILENT };
    // Groups or pairs that find the radio silent one after another before the
    // rest is given up.
    static constexpr int kSilentSteps = 3;

    // The memory lines among the lines are taken (a checked file gives each byte once).
    CCloneMemoryRestore(CCatLink& link, const QList<CloneFile::Line>& lines);

    // goOn is asked before every step (the operator's Cancel); FALSE ends
    // the restore there. progress is told the address under way.
    Stop Run(const std::function<bool()>& goOn, const std::function<void(uint32_t nAddress)>& progress);

    // Memory lines of the file.
    int GetLineCount() const { return m_nLines; }
    // Writes sent (pairs and map bytes).
    int GetWritten() const { return m_nWritten; }
    // Of the values that are no channel's (the map behind the last channel,
    // the bytes before the first record): those written and read back as
    // written, those that did not hold or could not be read (addresses), and
    // those not tried.
    int GetStored() const { return m_nStored; }
    const QList<uint16_t>& GetStoredAddresses() const { return m_stored; }
    const QList<uint16_t>& GetFailed() const { return m_failed; }
    int GetUntried() const { return m_nUntried; }
    // The channels restored: each holds the file's record, in use or not as
    // the file has it.
    const QList<int>& GetRestored() const { return m_restored; }
    // The channels not restored whole, and how each was left.
    const QList<QPair<int, CChannelWrite::Result>>& GetLeft() const { return m_left; }
    // The channels the restore did not come to (left as they were).
    const QList<int>& GetUntriedChannels() const { return m_untriedChannels; }

private:
    bool Given(uint32_t nAddress) const;
    // The file's record of a channel (the radio's bytes can stand in for
    // none: a memory section is checked whole before it is restored).
    QByteArray Record(int nChannel) const;
    bool InUse(int nChannel) const;
    // One step done: FALSE when the run is to end here.
    bool Step(const std::function<bool()>& goOn);

    CCatLink& m_link;
    QByteArray m_target;    // the area as the file has it, from the map's first byte
    QByteArray m_given;     // 1 where the file gives the byte
    int m_nLines = 0;
    Stop m_stop = STOP_NONE;
    int m_nSilent = 0;
    int m_nWritten = 0;
    int m_nStored = 0;
    int m_nUntried = 0;
    QList<uint16_t> m_failed;
    QList<uint16_t> m_stored;
    QList<int> m_restored;
    QList<QPair<int, CChannelWrite::Result>> m_left;
    QList<int> m_untriedChannels;
};
