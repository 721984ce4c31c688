#pragma once
// The simulator's journal as a failing check shows it: one exchange a line,
// numbered, with its time and the frame and reply in hex.
#include "support/Simulator.h"

#include <QLatin1Char>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace testsupport {

// The exchanges from the one numbered from on.
inline QString JournalText(const QList<Simulator::Exchange>& all, qsizetype from)
{
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(0, from); i < all.size(); ++i)
        lines << QStringLiteral("%1 +%2ms %3 -> %4")
                     .arg(i)
                     .arg(all[i].elapsedMs)
                     .arg(QString::fromLatin1(all[i].frame.toHex(' ')), QString::fromLatin1(all[i].reply.toHex(' ')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace testsupport
