#pragma once
// The radio's line pulled out at an exact point of a run: the serial port the
// program opens (the real one, on the simulator) counts the frames it sends,
// and the moment the given number has gone out it unplugs the simulator
// (its real unplug: the device and its name go away), so the next frame and
// every one after it fails as on a pulled-out adapter.
//
//   testsupport::UnplugAfterFrames cut(sim, 17);   // before the link opens
//   link.Open(sim.portPath(), ...);                // frames 1-17 reach the radio
//
// While it lives, every port the program creates is one of these.
#include "support/Simulator.h"

#include <memory>

namespace testsupport {

class UnplugAfterFrames {
public:
    UnplugAfterFrames(Simulator& sim, int nFrames);
    ~UnplugAfterFrames();
    UnplugAfterFrames(const UnplugAfterFrames&) = delete;
    UnplugAfterFrames& operator=(const UnplugAfterFrames&) = delete;

    // Frames sent through the ports made so far.
    int FramesSent() const { return *m_pSent; }
    bool Unplugged() const { return *m_pUnplugged; }

private:
    std::shared_ptr<int> m_pSent = std::make_shared<int>(0);
    std::shared_ptr<bool> m_pUnplugged = std::make_shared<bool>(false);
};

} // namespace testsupport
