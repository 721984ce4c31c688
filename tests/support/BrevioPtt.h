#pragma once
// PSK31 Brevio keying the radio through FT-817 Corvane: the stored options
// that make it do so without a transmit delay, and the frames the radio
// receives for PTT on and PTT off.
#include <QByteArray>
#include <QList>
#include <QString>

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

} // namespace testsupport
