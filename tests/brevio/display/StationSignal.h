#pragma once
// One station on the air for a recording: idle reversals for a while, then
// its text, at its frequency, as the engine's transmitter sends it.
#include "engine/PskTransmitter.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

inline std::vector<float> StationSignal(double frequency, double leadSeconds, const std::string& text)
{
    pskdsp::PskTransmitter tx;
    tx.create(8000.0);
    tx.setFrequency(frequency);
    tx.start(0);
    std::deque<uint8_t> queue;
    pskdsp::TxEvents events;
    std::vector<float> out;
    float block[256];
    bool queued = false, stopped = false;
    // A minute and more of text at most.
    for (int guard = 0; guard < 40000 && tx.active(); ++guard) {
        if (!queued && out.size() >= size_t(leadSeconds * 8000)) {
            queue.assign(text.begin(), text.end());
            queued = true;
        }
        if (queued && queue.empty() && !stopped) {
            tx.stop();
            stopped = true;
        }
        tx.execute(block, 256, queue, events);
        out.insert(out.end(), block, block + 256);
    }
    return out;
}
