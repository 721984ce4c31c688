/*
 * Checks whether an archive file holds memory channel records the radio can take. Check walks the
 * tagged lines and gathers each record's raw bytes and in-use flag up to its end line. CheckRecord
 * turns the three-digit byte text into a record and passes it to CheckBytes for the frequency and
 * label checks. The first problem found ends the check with a message. A record cut short, or
 * damage reported for the list, marks the file as cut, and CheckFile then has the channel list
 * refuse that path.
 */
#include "corvane/memory/MemoryArchiveCheck.h"

#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"

#include <QRegularExpression>

namespace {
constexpr int kRecordSize = int(CMemoryChannel::kRecordSize);
constexpr uint32_t kNoData = 0xFFFFFFFF;

uint32_t word32(const QByteArray& raw, int at)
{
    // Big-endian: the byte at `at` is the highest. Callers check the record size first, so all
    // four bytes exist.
    return uint32_t(uint8_t(raw[at])) << 24 | uint32_t(uint8_t(raw[at + 1])) << 16 |
           uint32_t(uint8_t(raw[at + 2])) << 8 | uint32_t(uint8_t(raw[at + 3]));
}

uint8_t bits(const QByteArray& raw, int at, int shift, int width)
{
    // Example: byte 0xC5, shift 6, width 2 gives 0xC5>>6 = 3.
    return uint8_t((uint8_t(raw[at]) >> shift) & ((1u << width) - 1));
}

// Eight digits of 10 Hz, as the radio's frequencies are written.
constexpr uint32_t kTenHzLimit = 100000000;

bool receivable(uint32_t tenHz)
{
    // The value is widened before multiplying, because a 32-bit tenHz times 10 can exceed 32 bits.
    // It is compared with kHighest before it is narrowed, so the cast cannot wrap.
    const uint64_t hz = uint64_t(tenHz) * 10;
    return hz <= CReceiverCoverage::kHighest && CReceiverCoverage::Contains(uint32_t(hz));
}

QString frequencyProblem(const char* what, uint32_t tenHz)
{
    if (receivable(tenHz))
        return {};
    return QStringLiteral("its %1 frequency %2 Hz is outside what the FT-817 receives, %3")
        .arg(QLatin1String(what))
        .arg(uint64_t(tenHz) * 10)
        .arg(CReceiverCoverage::LimitsText());
}

bool isSplit(const QByteArray& raw)
{
    return bits(raw, 1, 6, 2) == CMemoryChannel::kShiftSplit;
}

// A frequency no memory channel holds at all, as opposed to one the radio
// holds but cannot receive.
QString implausibleFrequency(const char* what, uint32_t tenHz)
{
    // Any nonzero value under eight digits passes here. Only 0, or a value of nine or more digits,
    // goes on to the coverage test, and that test's message is returned (empty when the value is
    // receivable).
    if (tenHz > 0 && tenHz < kTenHzLimit)
        return {};
    return frequencyProblem(what, tenHz);
}
} // namespace

QString CMemoryArchiveCheck::CheckBytes(const QByteArray& raw)
{
    if (raw.size() < kRecordSize)
        return QStringLiteral("it holds %1 bytes, not %2").arg(raw.size()).arg(kRecordSize);
    // All ones in the receive frequency marks a record with no data, so nothing else is checked.
    if (word32(raw, 10) == kNoData)
        return {};
    QString problem = implausibleFrequency("receive", word32(raw, 10));
    // The transmit frequency at byte 14 is checked only when the shift bits of byte 1 say split.
    if (problem.isEmpty() && isSplit(raw))
        problem = implausibleFrequency("transmit", word32(raw, 14));
    if (!problem.isEmpty())
        return problem;
    // A label the radio shows must be one it can show.
    if (bits(raw, 0, 7, 1)) {
        // The label runs from byte 18 to the end of the record and stops at the first 0xFF. Every
        // byte before that must be printable ASCII (0x20 to 0x7E).
        for (int i = 18; i < kRecordSize; ++i) {
            const uint8_t c = uint8_t(raw[i]);
            if (c == 0xFF)
                break;
            if (c < 0x20 || c > 0x7E)
                return QStringLiteral("its label holds the character code %1").arg(c);
        }
    }
    return {};
}

QString CMemoryArchiveCheck::CheckFrequencies(const QByteArray& raw)
{
    // Unlike CheckBytes, this applies the coverage test to every frequency, including ones of
    // eight digits or fewer.
    if (raw.size() < kRecordSize || word32(raw, 10) == kNoData)
        return {};
    QString problem = frequencyProblem("receive", word32(raw, 10));
    if (problem.isEmpty() && isSplit(raw))
        problem = frequencyProblem("transmit", word32(raw, 14));
    return problem;
}

bool CMemoryArchiveCheck::FindUnreceivable(const QByteArray& raw, uint64_t& nHz)
{
    if (raw.size() < kRecordSize || word32(raw, 10) == kNoData)
        return false;
    // Receive comes first, then transmit only for a split record. The first unreceivable frequency
    // is returned in Hz.
    for (int at : {10, 14}) {
        if (at == 14 && !isSplit(raw))
            break;
        if (!receivable(word32(raw, at))) {
            nHz = uint64_t(word32(raw, at)) * 10;
            return true;
        }
    }
    return false;
}

QString CMemoryArchiveCheck::CheckRecord(const QString& strRaw, const QString& strUsed, bool* pCutShort)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    // The pattern also matches an empty string, which is shorter than kDigits and so is reported
    // as cut short rather than as foreign.
    constexpr int kDigits = 3 * kRecordSize;
    if (pCutShort)
        *pCutShort = false;
    if (!digits.match(strRaw).hasMatch() || strRaw.size() > kDigits)
        return QStringLiteral("its bytes are not %1 numbers of three digits").arg(kRecordSize);
    if (strRaw.size() < kDigits) {
        if (pCutShort)
            *pCutShort = true;
        return QStringLiteral("holds %1 of the %2 digits of its bytes").arg(strRaw.size()).arg(kDigits);
    }
    QByteArray raw(kRecordSize, '\0');
    for (int i = 0; i < kRecordSize; ++i) {
        // Every group is exactly three digits, so values from 256 to 999 are the only ones out of
        // range.
        const int value = strRaw.mid(3 * i, 3).toInt();
        if (value > 255)
            return QStringLiteral("its byte %1 is %2, above 255").arg(i).arg(value);
        raw[i] = char(value);
    }
    // The flag must be exactly "0" or "1". Spaces or other digits are rejected.
    if (strUsed != QLatin1String("0") && strUsed != QLatin1String("1"))
        return QStringLiteral("its in-use flag is \"%1\", not 0 or 1").arg(strUsed);
    return CheckBytes(raw);
}

QString CMemoryArchiveCheck::Check(const QStringList& lines, bool* pCut)
{
    if (pCut)
        *pCut = false;
    auto notChannels = [](int record, const QString& problem) {
        return QStringLiteral("The file holds something other than memory channels (record %1: %2)")
            .arg(record)
            .arg(problem);
    };
    CTaggedLineReader reader(lines);
    CTaggedLineReader::Line line;
    QString raw, used;
    bool hasRaw = false, hasUsed = false;
    int record = 0;
    // Raw and used values are gathered until an end line, and a repeated tag replaces the earlier
    // value. Records are numbered from 1. A record with no used flag is checked as if it held "1".
    while (reader.Next(line)) {
        if (line.kind == CTaggedLineReader::KIND_VALUE) {
            if (line.nCode == CMemoryChannelList::CODE_RAW) {
                raw = line.strValue;
                hasRaw = true;
            } else if (line.nCode == CMemoryChannelList::CODE_USED) {
                used = line.strValue;
                hasUsed = true;
            }
            continue;
        }
        if (line.kind != CTaggedLineReader::KIND_END)
            continue;
        ++record;
        if (!hasRaw)
            return notChannels(record, QStringLiteral("it holds no record bytes"));
        bool cutShort = false;
        const QString problem = CheckRecord(raw, hasUsed ? used : QStringLiteral("1"), &cutShort);
        // Being cut short ends the check as damage, not as a file holding something other than
        // channels.
        if (cutShort) {
            if (pCut)
                *pCut = true;
            return QStringLiteral("The file is cut short: record %1 %2").arg(record).arg(problem);
        }
        if (!problem.isEmpty())
            return notChannels(record, problem);
        // The gathered values are reset so the next record starts empty and does not inherit this
        // one's bytes or flag.
        raw.clear();
        used.clear();
        hasRaw = hasUsed = false;
    }
    // Cut short, or a record without its end line: told as every definition
    // file is.
    if (const QString damage = CMemoryChannelList::Damage(lines); !damage.isEmpty()) {
        if (pCut)
            *pCut = true;
        return QStringLiteral("The file cannot be read whole: %1").arg(damage);
    }
    return {};
}

QString CMemoryArchiveCheck::CheckFile(const QString& strPath, bool* pCut)
{
    CTextFile file(strPath, true);
    QStringList lines;
    if (file.Exists())
        file.ReadLines(lines);
    bool cut = false;
    const QString problem = Check(lines, &cut);
    // Named damaged: no save of the program goes over it.
    if (cut)
        CMemoryChannelList::RefuseChosen(strPath);
    if (pCut)
        *pCut = cut;
    return problem;
}
