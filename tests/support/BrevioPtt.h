#pragma once
// PSK31 Brevio keying the radio through FT-817 Corvane: the stored options
// that make it do so without a transmit delay, the frames the radio
// receives for PTT on and PTT off, and what its journal says of them; of a
// serial port's RTS line instead, what the stand-in port last wrote of it.
#include "support/Simulator.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

inline const QString kPttThroughCorvane = QStringLiteral("PSK31Options 2.2 PSK31 m_bPTTFT817 .............:");
inline const QString kTxDelay = QStringLiteral("PSK31Options 2.2 PSK31 m_nTxDelay ..............:");
inline const QByteArray kPttOn = QByteArray::fromHex("0000000008");
inline const QByteArray kPttOff = QByteArray::fromHex("0000000088");

// What the radio was last told of the frames it received (the simulator's
// journal): keyed or not; not before either.
inline bool LastPttKeyed(const QList<QByteArray>& frames)
{
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        if (*it == kPttOn || *it == kPttOff)
            return *it == kPttOn;
    return false;
}

// The stand-in serial port's last word on its RTS line, of the lines it
// writes to linesFile: keyed or not; not before any.
inline bool LastRtsKeyed(const QString& linesFile)
{
    QFile file(linesFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')).filter(QLatin1String("rts="));
    return !lines.isEmpty() && lines.last().startsWith(QLatin1String("rts=1"));
}

// The transmitter status the radio answered last: transmitting.
inline bool ReadsTransmitting(const QList<Simulator::Exchange>& all)
{
    static const QByteArray readTxStatus = QByteArray::fromHex("00000000F7");
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->frame == readTxStatus && !it->reply.isEmpty())
            return uint8_t(it->reply[0]) != 0xFF;
    return false;
}

// From the exchange numbered from on: a PTT-off frame, and after the last
// one a poll (a frequency read, then the transmitter status) that read the
// radio in receive.
inline bool UnkeyedAndPolledInReceive(const QList<Simulator::Exchange>& all, qsizetype from = 0)
{
    static const QByteArray readFrequency = QByteArray::fromHex("0000000003");
    static const QByteArray readTxStatus = QByteArray::fromHex("00000000F7");
    qsizetype off = -1;
    for (qsizetype i = from; i < all.size(); ++i)
        if (all[i].frame == kPttOff)
            off = i;
    if (off < 0)
        return false;
    bool polled = false;
    for (qsizetype i = off + 1; i < all.size(); ++i) {
        if (all[i].frame == readFrequency && !all[i].reply.isEmpty())
            polled = true;
        else if (polled && all[i].frame == readTxStatus && !all[i].reply.isEmpty())
            return uint8_t(all[i].reply[0]) == 0xFF;
    }
    return false;
}

} // namespace testsupport
