#pragma once
// A request on a program's local socket as the other program writes it
// (the message and its two values, four bytes each, lowest byte first),
// and what FT-817 Corvane is asked with it.
#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace testsupport {

// The message FT-817 Corvane takes from another program, and the commands
// (its first value) the tests send with it.
constexpr uint32_t kRemoteCommand = 1090;
constexpr uint32_t kTuneUp = 0;
constexpr uint32_t kGetFrequency = 2;
constexpr uint32_t kPttOnCommand = 3;
constexpr uint32_t kPttOffCommand = 4;
constexpr uint32_t kGetStatus = 9;
constexpr uint32_t kSetNb = 12;

inline QByteArray LinkRequest(uint32_t message, uint32_t wParam, int32_t lParam)
{
    uchar bytes[12];
    qToLittleEndian<uint32_t>(message, bytes);
    qToLittleEndian<uint32_t>(wParam, bytes + 4);
    qToLittleEndian<int32_t>(lParam, bytes + 8);
    return QByteArray(reinterpret_cast<const char*>(bytes), 12);
}

} // namespace testsupport
