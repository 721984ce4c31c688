#pragma once
// Whether the records of a memory list file are memory channels as the radio
// stores them, and whole, before any of them reaches the Memory Manager's
// lists: a file of something else, or a file cut short, must not end up in
// the radio's memory (the channels it no longer holds would be erased).
#include "corvane/core/ReceiverCoverage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class CMemoryArchiveCheck {
public:
    // Empty when every record of the file's lines is one and the file is
    // whole; otherwise why not, as a sentence without its full stop: "The
    // file holds something other than memory channels (record 2: its
    // receive frequency 0 Hz is outside what the FT-817 receives, 0.1-56,
    // 76-154 and 420-470 MHz)", "The file is cut short: record 88 holds 40
    // of the 78 digits of its bytes", "The file cannot be read whole: it
    // ends in the middle of a memory channel, ..." (CMemoryChannelList::Damage).
    // *pCut tells whether it is the file that was cut short or lost a
    // record's end line (the last two), as opposed to its records.
    static QString Check(const QStringList& lines, bool* pCut = nullptr);
    // The same for a file (read quietly: a file that cannot be read has
    // already been reported by the list's own load). A file cut short is
    // left as it is by every save from then on (RefuseChosen).
    static QString CheckFile(const QString& strPath, bool* pCut = nullptr);

    // One record's raw-form values (code 119 and code 120): why they are no
    // memory channel, or empty. Bytes of fewer digits than a record has are
    // a record cut short.
    static QString CheckRecord(const QString& strRaw, const QString& strUsed, bool* pCutShort = nullptr);
    // The 26 bytes of a record: why they are no memory channel, or empty. A
    // record without data (receive frequency FF FF FF FF) has no fields to
    // check. Codes the program has no name for are the radio's to hold (they
    // show as "? n"), and so is a frequency it cannot receive: such a record
    // loads, marked, and is never written into the radio. A frequency of
    // 0 Hz, or one beyond the radio's eight digits, or a label it cannot
    // show, no memory channel holds.
    static QString CheckBytes(const QByteArray& raw);
    // Of the same bytes only the frequencies: the receive frequency, and the
    // transmit frequency of a split record; empty when the radio receives
    // both.
    static QString CheckFrequencies(const QByteArray& raw);
    // The first of those frequencies (Hz) the radio cannot receive; FALSE
    // when there is none or the record holds no data.
    static bool FindUnreceivable(const QByteArray& raw, uint64_t& nHz);
};
