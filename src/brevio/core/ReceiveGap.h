#pragma once
// Where a decoder stood still for a while (its window hidden, the Super
// Browser closed, text older than what is kept) the text it did not hear is
// marked, never closed up: the words either side of a gap are not the
// station's words run together.
#include <QString>

namespace ReceiveGap {

// The gap inside a raw received text: no received character is above 255.
constexpr char16_t kCode = 0x2026;

// The gap as the windows show it.
inline QString Mark()
{
    return QStringLiteral("[...]");
}

} // namespace ReceiveGap
