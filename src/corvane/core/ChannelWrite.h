#pragma once
// Memory channels written so that the radio never holds one in use with a
// record partly old and partly new. A record is 13 pair writes; anything may
// cut them short (the line unplugged, Cancel, the program ended, the radio
// gone quiet), so a channel whose record changes is taken out of use first,
// its record written and read back, and only then put in use. Cut short at
// any step, a channel holds its old record as before, or is out of use.
//
// Channels whose used bits share one byte of the map are written together:
// one write takes them all out of use, one puts them back.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>

class CCatLink;

class CChannelWrite {
public:
    // How a channel was left on the radio.
    enum Result {
        DONE,            // holds the record, in use or not as asked
        UNTOUCHED,       // nothing of it changed: its old record, in use or not as before
        OLD_USE_UNSURE,  // its old record; taken out of use, or back in, unconfirmed
        OLD_OUT_OF_USE,  // its old record, but out of use
        OUT_OF_USE,      // out of use, its record only partly written
        NEW_OUT_OF_USE,  // holds the new record, but is out of use
        NEW_USE_UNSURE,  // holds the new record; put in use, but the radio did not confirm it
    };

    struct Channel {
        int nChannel = 0;
        QByteArray wanted;    // the 26 bytes it is to hold
        bool bInUse = false;  // whether it is to be in use
        // Filled by Write.
        Result result = UNTOUCHED;
        bool bWasInUse = false;  // as read before anything was written
    };

    explicit CChannelWrite(CCatLink& link);

    // Writes channels whose used bits lie in one byte of the map, in order.
    // goOn (empty: always) is asked before each step; FALSE stops the
    // writing there, and the channels are left as their results say. A
    // radio gone quiet stops it too. FALSE when goOn stopped it.
    bool Write(QList<Channel>& channels, const std::function<bool()>& goOn = {});
    // Pair writes and map writes sent by the writes of this object.
    int GetWritesSent() const { return m_nWritesSent; }

    // A pair written and read back until it holds (a few tries): the radio
    // does not confirm a pair write itself. TRUE once it holds.
    static bool WritePair(CCatLink& link, uint16_t nAddress, uint8_t nFirst, uint8_t nSecond);

    // Whether the radio has the channel in use after a write with this
    // result, for what the program lists of the radio: one the radio did not
    // confirm in use counts as out of use.
    static bool InUseAfter(Result result, bool bWasInUse, bool bWanted);
    // Whether the radio holds the wanted record whole after it.
    static bool HoldsNewRecord(Result result);
    // The program's own list of the radio's channels and its used map take
    // what a write did, so that they show what the radio holds even when it
    // cannot be read again afterwards.
    static void ShowOnProgramList(const Channel& channel);
    // What the operator reads of a result, for one channel or for several
    // ("left as it was" / "left as they were").
    static QString ResultText(Result result, bool bSeveral = false);
    // A line per result other than DONE, the channels of each as ranges
    // ("A-009, A-010: left as they were"), worst first; empty when every
    // channel given was DONE.
    static QString ResultLines(const QList<QPair<int, Result>>& results);

private:
    class HoldChannelOne;
    // Taken; not taken (the map as it was); sent, and whether it took unknown.
    enum class MapWrite { Taken, NotSent, Unsure };
    // The used bits of the mask set as the value has them, the map's other bits kept.
    MapWrite WriteMap(int nFirstChannel, uint8_t nMask, uint8_t nValue);

    CCatLink& m_link;
    int m_nWritesSent = 0;
};
