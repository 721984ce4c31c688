/*
 * Holds typed frequencies against the receiver's segments and words refusals for the operator:
 * RefusedText and RangeRefusedText build on MhzText and LimitsText.
 */
#include "corvane/core/ReceiverCoverage.h"

#include <QStringList>

bool CReceiverCoverage::Contains(uint32_t nHz)
{
    return ContainsRange(nHz, nHz);
}

bool CReceiverCoverage::ContainsRange(uint32_t nLow, uint32_t nHigh)
{
    // Both edges must fall in one segment, so 50 to 80 MHz is refused even though each edge is
    // received, and so is any nLow above nHigh.
    for (const Segment& s : kSegments)
        if (s.nLow <= nLow && nLow <= nHigh && nHigh <= s.nHigh)
            return true;
    return false;
}

QString CReceiverCoverage::LimitsText()
{
    auto mhz = [](uint32_t hz) { return QString::number(double(hz) / 1e6, 'g', 10); };
    QStringList parts;
    for (const Segment& s : kSegments)
        parts << mhz(s.nLow) + QLatin1Char('-') + mhz(s.nHigh);
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last + QStringLiteral(" MHz");
}

QString CReceiverCoverage::MhzText(uint32_t nHz)
{
    // Splits the Hz into MHz, kHz and Hz groups and pads the last two to three digits, so 7055500
    // gives 7.055.500.
    return QStringLiteral("%1.%2.%3")
        .arg(nHz / 1000000)
        .arg(nHz / 1000 % 1000, 3, 10, QLatin1Char('0'))
        .arg(nHz % 1000, 3, 10, QLatin1Char('0'));
}

QString CReceiverCoverage::RefusedText(uint32_t nHz)
{
    return QStringLiteral("The FT-817 cannot receive %1 MHz: it receives %2.").arg(MhzText(nHz), LimitsText());
}

QString CReceiverCoverage::RangeRefusedText(const QString& strName, const QString& strLow, const QString& strHigh)
{
    return QStringLiteral("The %1 range (%2 to %3) holds frequencies the FT-817 cannot receive.\n \nIt receives %4.")
        .arg(strName, strLow, strHigh, LimitsText());
}
