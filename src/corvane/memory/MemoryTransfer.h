#pragma once
// Whole channel lists between the program and the radio: reading every
// channel (with the used bitmap first) and writing the changed ones, each
// step reported to a progress view. Plain classes over the CAT link.
#include "corvane/core/ChannelWrite.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class CRadioMemoryList;

// What a transfer shows while it runs.
class CMemoryProgress {
public:
    virtual ~CMemoryProgress() = default;
    virtual void SetRange(int nLower, int nUpper) = 0;
    virtual void SetText(const QString& strText) = 0;
    virtual void SetPos(int nPos) = 0;
    // Paint now: the transfer blocks the event loop between steps.
    virtual void Repaint() = 0;
};

class CMemoryTransfer {
public:
    // Why the last LoadAll or WriteChanged ended before its last channel.
    enum Stop { STOP_NONE, STOP_CANCELLED, STOP_SILENT };
    // A radio that answers nothing for this many channels in a row is not
    // asked about the rest.
    static constexpr int kSilentChannels = 3;

    // "Initialising...", then "Loading memory... %u / %u" per channel; every
    // channel read (forced) or only those in use. FALSE when the used
    // bitmap could not be read (then no channel was touched) or a channel's
    // read failed (listed in the failed channels).
    static bool LoadAll(CRadioMemoryList& list, bool bForce, CMemoryProgress* pProgress);

    // Channel 1 put right first (in use, holding a frequency), then every
    // modified channel written: "Saving memory... %u / %u". An erased
    // channel goes out as FF with its used bit cleared; one holding a
    // frequency the radio cannot receive does not go out at all. FALSE when
    // some channel did not take or was refused (listed in the failed
    // channels, the refused ones also on their own).
    static bool WriteChanged(CRadioMemoryList& list, CMemoryProgress* pProgress);

    // Both run inside a CRadioWait when the operator may give up: its Cancel
    // ends them before the next channel (STOP_CANCELLED), and so does a radio
    // that stays silent (STOP_SILENT); the channels left are not tried.

    // The channels of the last LoadAll or WriteChanged that failed (with
    // those not tried).
    static const QList<int>& GetFailedChannels();
    // Of those, the channels not tried once the run stopped (modified ones
    // for WriteChanged).
    static const QList<int>& GetUntriedChannels();
    // The modified channels the last WriteChanged wrote.
    static const QList<int>& GetWrittenChannels();
    // How the last WriteChanged left each channel it tried, in order. The
    // application's channel list and used map take what each write did to
    // the radio as it goes.
    static const QList<QPair<int, CChannelWrite::Result>>& GetWriteResults();
    static Stop GetStop();
    // What a stopped run did and did not do, for the operator ("" when it
    // ran to its end); strDone is "written" or "read". bCutTold: a Cancel
    // during the last channel, which the caller names with how it was left;
    // then only the channels done are listed.
    static QString StopText(const QString& strDone, bool bCutTold = false);
    // What the operator is told after a LoadAll that failed ("" after one
    // that read every channel).
    static QString LoadFailureText();
    // "A-003 - A-010, B-021": runs of channels one after another shortened.
    // Those the last WriteChanged did not write for their frequencies.
    static const QList<int>& GetRefusedChannels();
    static QString ChannelRanges(const QList<int>& channels);
    // "A-003, B-021" of the failed channels, and of any channels.
    static QString FailedChannelNames();
    static QString ChannelNames(const QList<int>& channels);
    // Whether the last LoadAll could read the used bitmap.
    static bool BitmapRead();
};
