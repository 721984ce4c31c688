#pragma once
// A request on a program's local socket as the other program writes it:
// the message and its two values, four bytes each, lowest byte first.
#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace testsupport {

inline QByteArray LinkRequest(uint32_t message, uint32_t wParam, int32_t lParam)
{
    uchar bytes[12];
    qToLittleEndian<uint32_t>(message, bytes);
    qToLittleEndian<uint32_t>(wParam, bytes + 4);
    qToLittleEndian<int32_t>(lParam, bytes + 8);
    return QByteArray(reinterpret_cast<const char*>(bytes), 12);
}

} // namespace testsupport
