#include "corvane/memory/CloneFile.h"

#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/memory/MemoryArchiveCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace CloneFile {

namespace {
const Section kSections[kSectionCount] = {
    {"Calibration", "CLONE_CAL>", 0x0007, 0x0053, "FT-817 Cloned Calibration Data.txt"},
    {"Customisation", "CLONE_CUS>", 0x0055, 0x044F, "FT-817 Cloned Customisation Data.txt"},
    {"Memory", "CLONE_MEM>", 0x0450, 0x1907, "FT-817 Cloned Memory Data.txt"},
};

// The digits a saved file writes: a field of any other width is not one of
// its fields. A line cut inside its last byte ("044F 0") would otherwise
// give the radio a byte the file never held.
constexpr int kAddressDigits = 4;
constexpr int kByteDigits = 2;

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// A field of exactly nDigits hexadecimal digits; FALSE otherwise, with why
// when its width is what is wrong.
bool hexField(const QString& field, int nDigits, const char* pWhat, uint32_t& value, QString& strWhy)
{
    if (field.isEmpty() || !std::all_of(field.cbegin(), field.cend(), isHexDigit))
        return false;
    if (field.size() != nDigits) {
        strWhy = QStringLiteral("The %1 \"%2\" is not %3 hexadecimal digits, as a saved file writes every %1.")
                     .arg(QLatin1String(pWhat), field, nDigits == kByteDigits ? QStringLiteral("two")
                                                                              : QStringLiteral("four"));
        return false;
    }
    value = field.toUInt(nullptr, 16);
    return true;
}
// The first memory channel in use of the lines whose record fails the
// frequency check, with why; empty when there is none. Channels the lines do
// not mark in use, or hold only in part, are not written as records.
QString channelProblem(const QList<Line>& lines)
{
    QHash<uint32_t, uint8_t> bytes;
    for (const Line& line : lines) {
        if (line.nSection != MEMORY)
            continue;
        bytes.insert(line.nAddress, line.nFirst);
        if (line.bSecond)
            bytes.insert(line.nAddress + 1, line.nSecond);
    }
    const int channels = CRadioMemoryList::kScanUpperLimit + 1;
    for (int channel = 0; channel < channels; ++channel) {
        const uint32_t used = MemoryGeometry::UsedByteAddress(channel);
        if (!bytes.contains(used) || !((bytes.value(used) >> MemoryGeometry::UsedBit(channel)) & 1))
            continue;
        const uint32_t address = MemoryGeometry::ChannelAddress(channel);
        QByteArray raw(int(CMemoryChannel::kRecordSize), '\xFF');
        bool whole = true;
        for (int i = 0; i < raw.size() && whole; ++i) {
            whole = bytes.contains(address + uint32_t(i));
            raw[i] = char(bytes.value(address + uint32_t(i)));
        }
        if (!whole)
            continue;
        if (const QString problem = CMemoryArchiveCheck::CheckFrequencies(raw); !problem.isEmpty())
            return QStringLiteral("channel %1: %2").arg(CRadioMemoryList::ChannelName(channel), problem);
    }
    return {};
}
// A header line naming an address range, and where it stands.
struct NamedRange {
    int nLine = 0;
    QString strLine;
    uint32_t nFirst = 0;
    uint32_t nLast = 0;
};

bool namedRange(const QString& text, NamedRange& range)
{
    static const QRegularExpression header(
        QStringLiteral("^#\\s*Address range is ([0-9A-Fa-f]{1,4}) to ([0-9A-Fa-f]{1,4})\\s*$"));
    const QRegularExpressionMatch match = header.match(text);
    if (!match.hasMatch())
        return false;
    range.nFirst = match.captured(1).toUInt(nullptr, 16);
    range.nLast = match.captured(2).toUInt(nullptr, 16);
    range.strLine = text;
    return range.nFirst <= range.nLast;
}

// Empty when a data line stands for every pair of the range; otherwise the
// first run of pairs without one.
uint32_t firstMissingPair(const NamedRange& range, const QSet<uint32_t>& addresses)
{
    uint32_t address = range.nFirst;
    while (address <= range.nLast && addresses.contains(address))
        address += 2;
    return address;
}

QString missingPairs(const NamedRange& range, const QSet<uint32_t>& addresses)
{
    const uint32_t address = firstMissingPair(range, addresses);
    if (address > range.nLast)
        return {};
    const uint32_t from = address;
    uint32_t to = address;
    while (to + 2 <= range.nLast && !addresses.contains(to + 2))
        to += 2;
    if (from == to)
        return QString::asprintf("No line for address %04X.", from);
    return QString::asprintf("No lines for addresses %04X to %04X.", from, to);
}
} // namespace

const Section& GetSection(int nIndex)
{
    return kSections[nIndex >= 0 && nIndex < kSectionCount ? nIndex : 0];
}

int FindSection(const QString& strPrefix)
{
    for (int i = 0; i < kSectionCount; ++i)
        if (strPrefix == QLatin1String(kSections[i].pPrefix))
            return i;
    return -1;
}

QStringList HeaderLines(const Section& section)
{
    return {QStringLiteral("#"),
            QStringLiteral("#   Cloned data: ") + section.Name(),
            QStringLiteral("#"),
            QString::asprintf("#   Address range is %04X to %04X", section.nFirst, section.nLast),
            QStringLiteral("#"),
            QStringLiteral("#   Format below is: Prefix Address LSB MSH"),
            QStringLiteral("#")};
}

QString DataLine(const Section& section, uint16_t nAddress, uint8_t nFirst, uint8_t nSecond)
{
    if (nAddress == section.nLast)
        return QString::asprintf("%s %04X %02X", section.pPrefix, nAddress, nFirst);
    return QString::asprintf("%s %04X %02X %02X", section.pPrefix, nAddress, nFirst, nSecond);
}

Contents Parse(const QStringList& lines)
{
    Contents contents;
    QList<NamedRange> ranges;
    QSet<uint32_t> addresses;
    // Where each section's lines are, to name one when the section is cut short.
    QHash<uint32_t, int> lineOf;
    // The line that gives each byte.
    QHash<uint32_t, int> byteLine;
    int firstLine[kSectionCount] = {0, 0, 0};
    for (int i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i];
        if (NamedRange range; namedRange(text, range)) {
            range.nLine = i + 1;
            ranges << range;
        }
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = text.split(QLatin1Char(' '));
        Line line;
        line.nSection = FindSection(fields[0]);
        bool valid = line.nSection >= 0;
        QString why;
        if (valid) {
            contents.found[line.nSection] = true;
            const Section& section = kSections[line.nSection];
            uint32_t address = 0;
            valid = fields.size() >= 3 && hexField(fields[1], kAddressDigits, "address", address, why) &&
                    section.Holds(address);
            line.nAddress = address;
            const int wanted = address == section.nLast ? 3 : 4;
            valid = valid && fields.size() == wanted;
            uint32_t first = 0;
            uint32_t second = 0;
            valid = valid && hexField(fields[2], kByteDigits, "byte", first, why);
            if (valid && wanted == 4)
                valid = hexField(fields[3], kByteDigits, "byte", second, why);
            line.nFirst = uint8_t(first);
            line.nSecond = uint8_t(second);
            line.bSecond = wanted == 4;
        }
        if (!valid) {
            Contents invalid;
            invalid.bValid = false;
            invalid.nErrorLine = i + 1;
            invalid.strErrorLine = text;
            invalid.strErrorReason = why;
            return invalid;
        }
        // Each byte of the radio once: a value given twice leaves which one
        // the radio gets to the order of the lines, and a pair that starts
        // inside another overlaps its neighbours.
        const Section& section = kSections[line.nSection];
        QString twice;
        if ((line.nAddress - section.nFirst) % 2 != 0)
            twice = QString::asprintf("Address %04X lies inside the pair at %04X: the pairs of this section start at "
                                      "%04X and every second address after it.",
                                      line.nAddress, line.nAddress - 1, section.nFirst);
        for (uint32_t a = line.nAddress; twice.isEmpty() && a < line.nAddress + (line.bSecond ? 2u : 1u); ++a)
            if (const int earlier = byteLine.value(a); earlier > 0)
                twice = QString::asprintf("Address %04X is given twice, here and on line %d.", a, earlier);
        if (!twice.isEmpty()) {
            Contents invalid;
            invalid.bValid = false;
            invalid.nErrorLine = i + 1;
            invalid.strErrorLine = text;
            invalid.strErrorReason = twice;
            return invalid;
        }
        byteLine.insert(line.nAddress, i + 1);
        if (line.bSecond)
            byteLine.insert(line.nAddress + 1, i + 1);
        contents.lines << line;
        addresses.insert(line.nAddress);
        lineOf.insert(line.nAddress, i + 1);
        if (!firstLine[line.nSection])
            firstLine[line.nSection] = i + 1;
    }
    for (const NamedRange& range : ranges) {
        if (const QString missing = missingPairs(range, addresses); !missing.isEmpty()) {
            Contents cut;
            cut.bValid = false;
            cut.nErrorLine = range.nLine;
            cut.strErrorLine = range.strLine;
            cut.strErrorReason = missing;
            return cut;
        }
    }
    // The comment lines are optional: without them the file is held to the
    // range of the kind of clone it is, the range a saved one names. The line
    // named is the last before the gap (the first of the section when the gap
    // opens it).
    for (int s = 0; s < kSectionCount; ++s) {
        if (!contents.found[s])
            continue;
        const NamedRange whole{0, QString(), kSections[s].nFirst, kSections[s].nLast};
        const uint32_t gap = firstMissingPair(whole, addresses);
        if (gap > whole.nLast)
            continue;
        Contents cut;
        cut.bValid = false;
        cut.nErrorLine = gap > whole.nFirst ? lineOf.value(gap - 2) : firstLine[s];
        cut.strErrorLine = lines[cut.nErrorLine - 1];
        cut.strErrorReason = missingPairs(whole, addresses);
        return cut;
    }
    contents.strChannelProblem = channelProblem(contents.lines);
    if (!contents.strChannelProblem.isEmpty()) {
        Contents refused;
        refused.bValid = false;
        refused.strChannelProblem = contents.strChannelProblem;
        return refused;
    }
    return contents;
}

QString InvalidFileText(const Contents& contents)
{
    if (!contents.strChannelProblem.isEmpty())
        return QStringLiteral("Invalid file contents, memory ") + contents.strChannelProblem + QStringLiteral(".\n") +
               QStringLiteral("\n") + QStringLiteral("File cannot be loaded");
    QString reason;
    if (!contents.strErrorReason.isEmpty())
        reason = contents.strErrorReason + QStringLiteral("\n");
    return QString::asprintf("Invalid file contents, error on line %d:\n", contents.nErrorLine) + QStringLiteral("\n") +
           contents.strErrorLine + QStringLiteral("\n") + reason + QStringLiteral("File cannot be loaded");
}

QString NoDataText(const QStringList& lines)
{
    const bool empty = std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.isEmpty(); });
    return (empty ? QStringLiteral("The file is empty: it holds no cloned data.")
                  : QStringLiteral("The file holds no cloned data: it has no \"CLONE_CAL>\", \"CLONE_CUS>\" or "
                                   "\"CLONE_MEM>\" line.")) +
           QStringLiteral("\n\nFile cannot be loaded");
}

} // namespace CloneFile
