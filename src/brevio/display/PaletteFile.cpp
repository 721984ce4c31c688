/*
 * Converts a palette between a CGradient, the Entries pair of parallel colour and position lists,
 * the definition file's text records, the two comma-separated registry strings and a PAL text of
 * 256 RGB lines. Both readers build into a local Entries and hand it out only when IsGradient
 * accepts it, so a caller never gets a half-read list. Start and end colours travel as entries
 * whose position is CGradient::kStart or kEnd. Every other entry is a peg at 0 to 255.
 */
#include "brevio/display/PaletteFile.h"

#include "brevio/display/Gradient.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// Record field codes: 100 carries a colour and 101 a position; other three-digit codes are passed
// over.
constexpr int kColourCode = 100;
constexpr int kPositionCode = 101;

// A whole decimal number in 32 bits, blanks around it allowed.
bool ParseNumber(const QString& text, int& value)
{
    // " 42 " gives 42; "3000000000" fits a qlonglong but not 32 bits and is refused, as is "4x".
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

bool IsStoredPosition(int nPosition)
{
    // kStart and kEnd are accepted besides the peg range 0..255.
    return nPosition == CGradient::kStart || nPosition == CGradient::kEnd || (nPosition >= 0 && nPosition <= 255);
}
} // namespace

CPaletteFile::Entries CPaletteFile::FromGradient(const CGradient& gradient)
{
    Entries entries;
    for (int i = 0; i < gradient.GetPegCount(); ++i) {
        const CPeg peg = gradient.GetPeg(i);
        entries.colours.append(peg.colour);
        entries.positions.append(peg.position);
    }
    // Start and end go last, after every peg.
    entries.colours << gradient.GetStartColour() << gradient.GetEndColour();
    entries.positions << CGradient::kStart << CGradient::kEnd;
    return entries;
}

void CPaletteFile::ToGradient(const Entries& entries, CGradient& gradient)
{
    // Clearing first and giving start and end their defaults means a list without them still
    // yields a full gradient.
    while (gradient.GetPegCount() > 0)
        gradient.RemovePeg(0);
    gradient.SetPeg(CGradient::kEnd, RGB(0, 0, 63), 0);
    gradient.SetPeg(CGradient::kStart, RGB(255, 255, 255), 0);
    // Pairs only up to the shorter list; extra colours or positions are dropped.
    const int n = int(std::min(entries.colours.size(), entries.positions.size()));
    for (int i = 0; i < n; ++i) {
        const int position = entries.positions[i];
        if (position == CGradient::kStart || position == CGradient::kEnd)
            gradient.SetPeg(position, entries.colours[i], 0);
        else
            gradient.AddPeg(entries.colours[i], position);
    }
}

CPaletteFile::Entries CPaletteFile::DefaultEntries()
{
    Entries entries;
    entries.colours = {RGB(255, 255, 255), RGB(0, 0, 134), RGB(255, 255, 255), RGB(0, 0, 63)};
    // Two pegs between start and end, at 167 and 55.
    entries.positions = {CGradient::kStart, 167, 55, CGradient::kEnd};
    return entries;
}

QStringList CPaletteFile::DefinitionLines(const Entries& entries)
{
    QStringList lines;
    // Each entry becomes three lines, so position 167 gives "101 167", then "@" closes the record;
    // colours are written as signed 32-bit numbers.
    const int n = int(std::min(entries.colours.size(), entries.positions.size()));
    for (int i = 0; i < n; ++i) {
        lines << QStringLiteral("%1 %2").arg(kColourCode).arg(int32_t(entries.colours[i]));
        lines << QStringLiteral("%1 %2").arg(kPositionCode).arg(entries.positions[i]);
        lines << QStringLiteral("@");
    }
    return lines;
}

bool CPaletteFile::ParseDefinition(const QStringList& lines, Entries& entries)
{
    entries = Entries();
    // A #@filetype= line must name kFileKind; any other # line is a comment.
    static const QRegularExpression fileType(QStringLiteral("^#@filetype=\\s*(-?\\d+)\\s*$"));
    static const QRegularExpression codeLine(QStringLiteral("^(\\d{3}) (.*)$"));
    Entries read;
    int colour = 0;
    int position = 0;
    bool pending = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) {
            const QRegularExpressionMatch kind = fileType.match(line);
            if (kind.hasMatch() && kind.captured(1).toInt() != kFileKind)
                return false;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        // Only an exact "@" closes a record; a field missing from the record is taken as 0.
        if (line == QLatin1String("@")) {
            read.colours.append(uint32_t(colour));
            read.positions.append(position);
            colour = 0;
            position = 0;
            pending = false;
            continue;
        }
        // A line cut short fails the whole read instead of being skipped.
        if (!IsWholeLine(line))
            return false;
        const QRegularExpressionMatch match = codeLine.match(line);
        const int code = match.captured(1).toInt();
        if (code != kColourCode && code != kPositionCode)
            continue;  // a field this program does not know
        int value = 0;
        // IsWholeLine has already proved the number readable, so the result is not checked.
        ParseNumber(match.captured(2), value);
        (code == kColourCode ? colour : position) = value;
        pending = true;
    }
    // pending means fields came after the last "@", so the file ended mid-record.
    if (pending || !IsGradient(read))
        return false;
    entries = read;
    return true;
}

bool CPaletteFile::IsWholeLine(const QString& strLine)
{
    static const QRegularExpression codeLine(QStringLiteral("^(\\d{3}) (.*)$"));
    const QRegularExpressionMatch match = codeLine.match(strLine);
    if (!match.hasMatch())
        return false;
    const int code = match.captured(1).toInt();
    int value = 0;
    // "100 abc" fails; "205 abc" passes because 205 is no field of ours; "10 5" fails for want of
    // three digits.
    return (code != kColourCode && code != kPositionCode) || ParseNumber(match.captured(2), value);
}

bool CPaletteFile::IsGradient(const Entries& entries)
{
    // Colours above 0xFFFFFF hold bits beyond the three colour bytes and are refused.
    if (entries.size() < 2 || entries.positions.size() != entries.colours.size())
        return false;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.colours[i] > 0xFFFFFFu || !IsStoredPosition(entries.positions[i]))
            return false;
    return true;
}

bool CPaletteFile::ParseStored(const QString& strColours, const QString& strPositions, Entries& entries)
{
    entries = Entries();
    const QStringList colours = strColours.split(QLatin1Char(','));
    const QStringList positions = strPositions.split(QLatin1Char(','));
    Entries read;
    // Pairs up to the shorter list, and any unreadable number fails the whole read.
    for (qsizetype i = 0; i < std::min(colours.size(), positions.size()); ++i) {
        int colour = 0;
        int position = 0;
        if (!ParseNumber(colours[i], colour) || !ParseNumber(positions[i], position))
            return false;
        read.colours.append(uint32_t(colour));
        read.positions.append(position);
    }
    if (!IsGradient(read))
        return false;
    entries = read;
    return true;
}

bool CPaletteFile::IsColourTable(const QStringList& lines, int* pnBadLine)
{
    // A line is blank or holds one to three numbers of up to three digits each, split by spaces or
    // tabs; "12 300 4" matches but fails the 255 check.
    static const QRegularExpression colourLine(QStringLiteral("^[ \\t]*(\\d{1,3}([ \\t]+\\d{1,3}){0,2})?[ \\t]*$"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    bool any = false;
    // Only the first 256 lines are checked.
    const qsizetype count = std::min<qsizetype>(lines.size(), 256);
    for (qsizetype i = 0; i < count; ++i) {
        const QRegularExpressionMatch match = colourLine.match(lines[i]);
        bool ok = match.hasMatch();
        for (const QString& number : match.captured(1).split(blanks, Qt::SkipEmptyParts))
            ok = ok && number.toInt() <= 255;
        if (!ok) {
            if (pnBadLine)
                *pnBadLine = int(i) + 1;
            return false;
        }
        any = any || !match.captured(1).isEmpty();
    }
    if (!any && pnBadLine)
        *pnBadLine = 1;
    return any;
}

QStringList CPaletteFile::PalLines(const CGradient& gradient)
{
    QStringList lines;
    // One "R G B" line per colour, 256 lines in all.
    for (COLORREF c : gradient.MakeEntries(256))
        lines << QStringLiteral("%1 %2 %3").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
    return lines;
}
