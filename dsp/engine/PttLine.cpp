/*
 * Drives the RTS and DTR modem-control lines of a serial device that key a transmitter, or writes
 * the same line changes to a log file when PSKMODEM117_PTT_FILE is set. A caller opens a device
 * before setLines, and setLines refuses to act until open has succeeded. Opening and closing both
 * leave the two lines low. createSerialPttLine picks the implementation from the environment, and
 * pttDeviceForPort maps a COM number to a device path.
 */
#include "engine/PttLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace pskdsp {
namespace {

// Holds one file descriptor, where -1 means closed.
class SerialPttLine final : public PttLine {
public:
    ~SerialPttLine() override { close(); }

    bool open(const std::string& device, std::string* error) override
    {
        close();
        // O_NOCTTY keeps the port from becoming the process's controlling terminal, and O_NONBLOCK
        // keeps the open from waiting on the modem lines.
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = device + ": " + std::strerror(errno);
            return false;
        }
        // Opening a port raises both lines on most drivers: drop them at once.
        int bits = TIOCM_RTS | TIOCM_DTR;
        // When the lines cannot be dropped, the descriptor is closed again and m_fd stays -1, so a
        // port whose lines cannot be controlled is never kept open.
        if (::ioctl(fd, TIOCMBIC, &bits) != 0) {
            *error = device + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        m_fd = fd;
        return true;
    }

    bool setLines(bool rts, bool dtr, std::string* error) override
    {
        if (m_fd < 0) {
            *error = "the port is not open";
            return false;
        }
        // The two masks split the request, so each line is either set or cleared. With rts=true
        // and dtr=false, on is TIOCM_RTS and off is TIOCM_DTR. When both are true, off is 0 and
        // only the set ioctl runs.
        int on = (rts ? TIOCM_RTS : 0) | (dtr ? TIOCM_DTR : 0);
        int off = (rts ? 0 : TIOCM_RTS) | (dtr ? 0 : TIOCM_DTR);
        // errno comes from whichever ioctl failed. If the set succeeds and the clear fails, the
        // lines already raised stay raised.
        if ((on && ::ioctl(m_fd, TIOCMBIS, &on) != 0) || (off && ::ioctl(m_fd, TIOCMBIC, &off) != 0)) {
            *error = std::strerror(errno);
            return false;
        }
        return true;
    }

    void close() override
    {
        if (m_fd >= 0) {
            // Both lines drop before the descriptor closes, so the transmitter is not left keyed;
            // the ioctl result is not checked because closing goes on either way.
            int bits = TIOCM_RTS | TIOCM_DTR;
            ::ioctl(m_fd, TIOCMBIC, &bits);
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A line that writes what it is set to into a file, one line per change
// ("open DEVICE", "rts=1 dtr=0", "close"), in place of the port: what keys a
// radio can be read back where no serial port is (PSKMODEM117_PTT_FILE, as
// PSKMODEM117_SOUNDCARD_FILE stands in for the sound card).
class StandInPttLine final : public PttLine {
public:
    explicit StandInPttLine(std::string path) : m_path(std::move(path)) {}
    ~StandInPttLine() override { close(); }

    bool open(const std::string& device, std::string* error) override
    {
        close();
        // Logs both lines as low, matching what the serial open leaves them at.
        if (!note("open " + device + "\nrts=0 dtr=0\n")) {
            *error = m_path + ": " + std::strerror(errno);
            return false;
        }
        m_open = true;
        return true;
    }

    bool setLines(bool rts, bool dtr, std::string* error) override
    {
        if (!m_open) {
            *error = "the port is not open";
            return false;
        }
        if (!note(std::string("rts=") + (rts ? "1" : "0") + " dtr=" + (dtr ? "1" : "0") + "\n")) {
            *error = std::strerror(errno);
            return false;
        }
        return true;
    }

    void close() override
    {
        // Writes only when open, so a second close or the destructor after close adds nothing to
        // the file.
        if (m_open)
            note("rts=0 dtr=0\nclose\n");
        m_open = false;
    }

private:
    // Opens, appends and closes on every change, so each line reaches the file at once and can be
    // read while the program runs. A short write counts as failure.
    bool note(const std::string& text)
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        ::close(fd);
        return written;
    }

    std::string m_path;
    bool m_open = false;
};

} // namespace

std::unique_ptr<PttLine> createSerialPttLine()
{
    // A set but empty variable is treated as unset.
    if (const char* path = std::getenv("PSKMODEM117_PTT_FILE"); path && *path)
        return std::make_unique<StandInPttLine>(path);
    return std::make_unique<SerialPttLine>();
}

std::string pttDeviceForPort(int port)
{
    // Port 1 gives "/dev/ttyS0" and port 3 gives "/dev/ttyS2".
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace pskdsp
