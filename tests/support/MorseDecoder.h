#pragma once
// The Morse keyed in a recorded output (the CW identification after an
// over), read from the tone's envelope as an ear reads it: whatever speed it
// was sent at, the shortest element is a dot.
#include <QString>

#include <vector>

namespace testsupport {

// The letters keyed in the 8000 Hz samples after the last stretch of tone
// too long for Morse (the PSK over before the identification), words parted
// by one space; empty when nothing is keyed there.
QString MorseIn(const std::vector<float>& samples);

} // namespace testsupport
