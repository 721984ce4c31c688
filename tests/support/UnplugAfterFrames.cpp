/*
 * Installs a serial port factory whose ports are CountingPorts: each forwards every call to a
 * system port and counts the writes. The guard, the factory lambda and every port hold the same
 * counter and unplugged flag through shared pointers. Counts therefore add up across all ports
 * made while the factory is installed, and they stay readable from the guard. The destructor
 * clears the factory.
 */
#include "support/UnplugAfterFrames.h"

#include "platform/SerialPort.h"

namespace testsupport {

namespace {
// The real port with a count of the frames sent through it.
class CountingPort final : public platform::SerialPort {
public:
    CountingPort(std::unique_ptr<platform::SerialPort> real, Simulator& sim, int nFrames, std::shared_ptr<int> sent,
                 std::shared_ptr<bool> unplugged)
        : m_real(std::move(real)), m_sim(sim), m_nFrames(nFrames), m_sent(std::move(sent)),
          m_unplugged(std::move(unplugged))
    {
    }
    bool open(const QString& portName, QString* error) override { return m_real->open(portName, error); }
    bool configure(const platform::SerialLineSettings& s, QString* error) override { return m_real->configure(s, error); }
    bool setTimeouts(const platform::SerialTimeouts& t, QString* error) override { return m_real->setTimeouts(t, error); }
    void close() override { m_real->close(); }
    bool isOpen() const override { return m_real->isOpen(); }
    // With nFrames 17, writes 1 to 17 pass untouched. The 18th finds the count at 17, unplugs the
    // simulator, and is still handed to the real port. The flag takes unplug()'s result, so a
    // false return lets the next write try again.
    bool write(const uint8_t* data, int count, int* written, QString* error) override
    {
        // The frame after the last one allowed finds the line gone.
        if (*m_sent >= m_nFrames && !*m_unplugged)
            *m_unplugged = m_sim.unplug();
        // Counted after the check, so the check sees only earlier frames. A write is counted even
        // when the real write then fails.
        ++*m_sent;
        return m_real->write(data, count, written, error);
    }
    bool read(uint8_t* data, int count, int* got, QString* error) override { return m_real->read(data, count, got, error); }
    int flushInput() override { return m_real->flushInput(); }
    bool setDtr(bool on) override { return m_real->setDtr(on); }
    bool setRts(bool on) override { return m_real->setRts(on); }

private:
    std::unique_ptr<platform::SerialPort> m_real;
    Simulator& m_sim;
    int m_nFrames;
    std::shared_ptr<int> m_sent;
    std::shared_ptr<bool> m_unplugged;
};
} // namespace

UnplugAfterFrames::UnplugAfterFrames(Simulator& sim, int nFrames)
{
    Simulator* s = &sim;
    std::shared_ptr<int> sent = m_pSent;
    std::shared_ptr<bool> unplugged = m_pUnplugged;
    platform::setSerialPortFactory([s, nFrames, sent, unplugged]() -> std::unique_ptr<platform::SerialPort> {
        return std::make_unique<CountingPort>(platform::createSystemSerialPort(), *s, nFrames, sent, unplugged);
    });
}

UnplugAfterFrames::~UnplugAfterFrames()
{
    platform::setSerialPortFactory(nullptr);
}

} // namespace testsupport
