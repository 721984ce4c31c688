// ft817-sim: a Yaesu FT-817 on a pseudo-terminal, for tests and demonstrations.
//
// Opens a pseudo-terminal, tells where its slave end is and answers the CAT
// protocol there until SIGTERM or SIGINT. Run with --help for the options.
#include "CatSession.h"
#include "DefaultImage.h"
#include "FrameAssembler.h"
#include "Radio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace ft817sim;

namespace {

// Parses the options, builds a Radio from the default EEPROM image (or one loaded from --eeprom)
// with any --poke bytes laid over it, and wraps it in a CatSession holding the fault rules and a
// FrameAssembler that cuts incoming bytes into frames. A pseudo-terminal Line is opened and
// optionally linked, and one ppoll loop then waits on the master end, on a self-pipe fed by the
// signal handler, and on the due time of queued reply bytes. Each frame is processed, journalled,
// and its reply bytes queued with send times, so that fault delays and realtime pacing keep
// replies in order. Signals reach the loop as single characters through the pipe, so every state
// change happens in the loop. On leaving, it removes its own link, saves the image and closes the
// line.
const char kUsage[] =
    "Usage: ft817-sim [options]\n"
    "A Yaesu FT-817 answering CAT commands on a pseudo-terminal.\n"
    "\n"
    "  --baud N           the radio's CAT RATE (default 38400); it answers only a\n"
    "                     line set to that speed with 8 data bits, no parity, 2 stop bits\n"
    "  --print-path       print the slave device path as the first line of stdout\n"
    "  --link PATH        also make PATH a symbolic link to the slave device\n"
    "  --realtime         send reply bytes at the line speed (11 bits per byte)\n"
    "  --fault SPEC       inject a fault (repeatable), SPEC = KIND[:key=value,...]\n"
    "                     KIND: no-answer, late-answer (delay=MS), short-reply (keep=N),\n"
    "                     corrupt-reply (xor=HH), inconsistent-eeprom, write-not-stick\n"
    "                     keys: op=HH addr=HHHH data=HH after=N every=N count=N\n"
    "  --faults-disarmed  start with the faults off; SIGUSR2 arms and disarms them\n"
    "                     (SIGRTMIN unplugs the line: the device and --link go;\n"
    "                     SIGRTMIN+1 plugs it back: a new device behind --link;\n"
    "                     SIGRTMIN+2 keys the radio at its microphone,\n"
    "                     SIGRTMIN+3 releases it there)\n"
    "                     (journalled as \"# faults armed\" / \"# faults disarmed\")\n"
    "  --journal FILE     write every frame received, with its time and the reply\n"
    "  --eeprom FILE      load the 8192-byte EEPROM image from FILE when it exists,\n"
    "                     save it there on exit and on SIGUSR1 (journalled as\n"
    "                     \"# eeprom saved\")\n"
    "  --poke ADDR=HEX    store bytes at an EEPROM address before serving, e.g.\n"
    "                     --poke 0055=C0 (repeatable)\n"
    "  --s-meter N        fixed S-meter reading 0-15 (default: varies with frequency)\n"
    "  --alc N            ALC reading 0-15 of the TX meter while keyed (default 3)\n"
    "  --frame-gap MS     drop a partial frame after this pause (default 250)\n"
    "  --exit-with-parent end when the starting process ends\n"
    "  --help             this text\n";

// Self-pipe: onSignal writes to end 1, the main loop polls end 0; both ends stay -1 until main
// creates the pipe just before installing the handlers.
int g_signalPipe[2] = {-1, -1};

// Turns each signal into a one-byte code; SIGTERM, SIGINT and SIGHUP all become 'x', which ends
// the loop. SIGRTMIN is not a constant expression, so a chain of conditionals stands in for a
// switch.
void onSignal(int signal)
{
    const char c = signal == SIGUSR1          ? 's'
                   : signal == SIGUSR2        ? 'f'
                   : signal == SIGRTMIN       ? 'u'
                   : signal == SIGRTMIN + 1   ? 'p'
                   : signal == SIGRTMIN + 2   ? 'k'
                   : signal == SIGRTMIN + 3   ? 'r'
                                              : 'x';
    // The handler only calls write; its result is discarded because nothing useful can be done
    // about it here.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Monotonic microseconds, used for reply due times and journal offsets, so wall-clock changes do
// not shift either.
int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Wall-clock local time of day with milliseconds: a tv_nsec of 42,500,000 divides to 42 and prints
// as ".042".
std::string clockText()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                  ts.tv_nsec / 1000000);
    return text;
}

// Maps a termios speed constant to bits per second; B0 gives 0 and any constant not listed gives
// -1.
long speedOf(speed_t s)
{
    switch (s) {
    case B0: return 0;
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return -1;
    }
}

// The two arrays are parallel: speeds[i] belongs with constants[i]. main uses this only to check
// --baud and discards the constant.
bool speedConstant(long baud, speed_t* out)
{
    const long speeds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    const speed_t constants[] = {B300, B600, B1200, B2400, B4800, B9600, B19200, B38400, B57600, B115200, B230400};
    for (size_t i = 0; i < sizeof speeds / sizeof speeds[0]; ++i) {
        if (speeds[i] == baud) {
            *out = constants[i];
            return true;
        }
    }
    return false;
}

// On Linux the master end reports the termios the slave's user set.
LineSettings lineOf(int master)
{
    // When tcgetattr fails, the LineSettings is returned with its default values.
    LineSettings line;
    termios t{};
    if (tcgetattr(master, &t) != 0)
        return line;
    line.baud = speedOf(cfgetospeed(&t));
    // Any character size other than CS5, CS6 or CS7 is counted as eight data bits.
    switch (t.c_cflag & CSIZE) {
    case CS5: line.dataBits = 5; break;
    case CS6: line.dataBits = 6; break;
    case CS7: line.dataBits = 7; break;
    default: line.dataBits = 8; break;
    }
    line.parity = (t.c_cflag & PARENB) != 0;
    line.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return line;
}

// Appends one byte per pair of hex digits, so "C0FF" gives 0xC0 then 0xFF; empty or odd-length
// text is refused before anything is appended.
bool parseHexBytes(const std::string& text, std::vector<uint8_t>* out)
{
    if (text.empty() || text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string two = text.substr(i, 2);
        const long v = std::strtol(two.c_str(), &end, 16);
        // The pair must be used up by strtol, so a pair holding a character such as 'G' fails
        // here, after earlier bytes are already in out.
        if (*end != '\0')
            return false;
        out->push_back(uint8_t(v));
    }
    return true;
}

// A file that cannot be opened is not an error: the image keeps its default contents and --eeprom
// later saves to that path. A file of the wrong size fails with a message and leaves the image
// untouched.
bool loadImage(const std::string& path, Eeprom* image, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return true; // no file yet: the default image, saved there on exit
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size_t(kEepromSize)) {
        *error = path + ": an EEPROM image has " + std::to_string(kEepromSize) + " bytes, this file "
            + std::to_string(bytes.size());
        return false;
    }
    for (int i = 0; i < kEepromSize; ++i)
        (*image)[i] = uint8_t(bytes[i]);
    return true;
}

// Writes the whole image to path.tmp and then renames it over path, so a reader of path finds
// either the previous image or the complete new one.
bool saveImage(const std::string& path, const Eeprom& image)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// The pseudo-terminal: the radio's end (master) and the device a program opens.
struct Line {
    // The simulator's end, made non-blocking by openLine; -1 while the line is unplugged.
    int master = -1;
    // A descriptor on the slave held by the simulator itself (see openLine).
    int slaveKeep = -1;
    std::string slavePath;
};

// posix_openpt, grantpt and unlockpt must run in this order before the slave device can be opened.
bool openLine(Line* line, std::string* error)
{
    line->master = posix_openpt(O_RDWR | O_NOCTTY);
    if (line->master < 0 || grantpt(line->master) != 0 || unlockpt(line->master) != 0) {
        *error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    line->slavePath = ptsname(line->master);
    // Holding the slave open keeps the line up between clients, so the master
    // never reads a hang-up while nobody has the port open.
    line->slaveKeep = open(line->slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (line->slaveKeep < 0) {
        *error = "cannot open " + line->slavePath + ": " + std::strerror(errno);
        return false;
    }
    // Raw and deliberately at the wrong framing until a client sets the line up.
    termios t{};
    // Raw, 9600 baud and one stop bit, which never equals the radio's framing of 8 data bits and 2
    // stop bits, so a client that does not configure the line is not answered until it does.
    tcgetattr(line->slaveKeep, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag &= ~CSTOPB;
    tcsetattr(line->slaveKeep, TCSANOW, &t);
    // Non-blocking, so reads and writes on the master return EAGAIN instead of stalling the loop.
    fcntl(line->master, F_SETFL, fcntl(line->master, F_GETFL) | O_NONBLOCK);
    return true;
}

// An empty link name means no link is wanted.
bool linkLine(const Line& line, const std::string& link, std::string* error)
{
    if (link.empty())
        return true;
    // symlink fails on an existing name, so any old entry is removed first; an error from unlink
    // is ignored.
    unlink(link.c_str());
    if (symlink(line.slavePath.c_str(), link.c_str()) != 0) {
        *error = "cannot link " + link + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// As a USB adapter pulled out: the device goes away under the program that
// has it open (its reads and writes fail) and its name disappears.
void unplugLine(Line* line, const std::string& link)
{
    // Does nothing when already unplugged, so an unplug signal followed by shutdown closes each
    // descriptor once.
    if (line->master < 0)
        return;
    if (!link.empty())
        unlink(link.c_str());
    close(line->slaveKeep);
    close(line->master);
    line->master = line->slaveKeep = -1;
}

// Defaults match the usage text.
struct Options {
    long baud = 38400;
    bool printPath = false;
    bool realtime = false;
    bool exitWithParent = false;
    bool faultsDisarmed = false;
    std::string link;
    std::string journal;
    std::string eeprom;
    // Applied in command-line order, so a later poke of the same address wins.
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> pokes;
    std::vector<FaultRule> faults;
    int sMeter = -1;
    int alc = 3;
    int frameGapMs = 250;
};

// Prints the reason and the full usage to stderr; 2 is the exit status for a bad command line.
int usageError(const std::string& why)
{
    std::fprintf(stderr, "ft817-sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value, advancing i past it; false when the
        // option is the last argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--print-path") {
            o.printPath = true;
        } else if (arg == "--realtime") {
            o.realtime = true;
        } else if (arg == "--exit-with-parent") {
            o.exitWithParent = true;
        } else if (arg == "--faults-disarmed") {
            o.faultsDisarmed = true;
        } else if (arg == "--baud") {
            speed_t unused;
            // Non-numeric text reads as 0 and is refused; speedConstant limits the rest to the
            // speeds in its table.
            if (!value(&v) || (o.baud = std::atol(v.c_str())) <= 0 || !speedConstant(o.baud, &unused))
                return usageError("--baud wants a standard line speed such as 4800, 9600 or 38400");
        } else if (arg == "--link") {
            if (!value(&o.link))
                return usageError("--link wants a path");
        } else if (arg == "--journal") {
            if (!value(&o.journal))
                return usageError("--journal wants a file");
        } else if (arg == "--eeprom") {
            if (!value(&o.eeprom))
                return usageError("--eeprom wants a file");
        } else if (arg == "--fault") {
            FaultRule rule;
            std::string error;
            if (!value(&v))
                return usageError("--fault wants a fault");
            if (!parseFaultRule(v, &rule, &error))
                return usageError(error);
            o.faults.push_back(rule);
        } else if (arg == "--poke") {
            std::vector<uint8_t> bytes;
            // Without a value or an '=', eq is npos, address becomes -1 and the check below fails
            // on address < 0 before end, still null, is read.
            const size_t eq = value(&v) ? v.find('=') : std::string::npos;
            // end points into the address text, so that text must outlive the check.
            const std::string addressText = eq == std::string::npos ? std::string() : v.substr(0, eq);
            char* end = nullptr;
            const long address = eq == std::string::npos ? -1 : std::strtol(addressText.c_str(), &end, 16);
            if (address < 0 || address >= kEepromSize || *end != '\0' || !parseHexBytes(v.substr(eq + 1), &bytes))
                return usageError("--poke wants ADDRESS=HEXBYTES, e.g. 0055=C0");
            // The bytes may run past the end of the EEPROM; they wrap when applied.
            o.pokes.emplace_back(uint16_t(address), bytes);
        } else if (arg == "--s-meter") {
            if (!value(&v) || (o.sMeter = std::atoi(v.c_str())) < 0 || o.sMeter > 15)
                return usageError("--s-meter wants 0 to 15");
        } else if (arg == "--alc") {
            if (!value(&v) || (o.alc = std::atoi(v.c_str())) < 0 || o.alc > 15)
                return usageError("--alc wants 0 to 15");
        } else if (arg == "--frame-gap") {
            if (!value(&v) || (o.frameGapMs = std::atoi(v.c_str())) <= 0)
                return usageError("--frame-gap wants milliseconds");
        } else {
            return usageError("unknown option " + arg);
        }
    }

    if (o.exitWithParent) {
        // The kernel sends SIGTERM when the parent dies; if it died before this call the process
        // was already reparented to pid 1, which the next check catches.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() == 1)
            return 0;
    }

    // Order matters: the default image, then the file replacing all of it, then the pokes on top.
    Eeprom image = defaultEeprom();
    if (!o.eeprom.empty()) {
        std::string error;
        if (!loadImage(o.eeprom, &image, &error)) {
            std::fprintf(stderr, "ft817-sim: %s\n", error.c_str());
            return 1;
        }
    }
    for (const auto& [address, bytes] : o.pokes)
        for (size_t k = 0; k < bytes.size(); ++k)
            image[(address + k) % kEepromSize] = bytes[k];

    Radio radio(image);
    // -1, the default, lets the radio derive the S-meter from the frequency.
    radio.setSMeter(o.sMeter);
    radio.setAlc(o.alc);
    CatSession session(radio, o.baud);
    for (const FaultRule& r : o.faults)
        session.faults().add(r);
    // Armed after the rules are added; --faults-disarmed starts with them off.
    session.faults().setArmed(!o.faultsDisarmed);
    FrameAssembler assembler(o.frameGapMs);

    Line line;
    std::string error;
    if (!openLine(&line, &error) || !linkLine(line, o.link, &error)) {
        std::fprintf(stderr, "ft817-sim: %s\n", error.c_str());
        return 1;
    }
    // A reference into line, so after an unplug and replug the loop polls and writes the new
    // master; slavePath keeps the first device's name for the messages below.
    int& master = line.master;
    const std::string slavePath = line.slavePath;

    FILE* journal = nullptr;
    if (!o.journal.empty()) {
        journal = std::fopen(o.journal.c_str(), "w");
        if (!journal) {
            std::fprintf(stderr, "ft817-sim: cannot write %s: %s\n", o.journal.c_str(), std::strerror(errno));
            return 1;
        }
        std::fprintf(journal, "# ft817-sim on %s, radio at %s\n", slavePath.c_str(),
                     describeLine({o.baud, 8, false, 2}).c_str());
        std::fflush(journal);
    }

    // The pipe exists before any handler is installed, so onSignal never writes to -1.
    if (pipe(g_signalPipe) != 0)
        return 1;
    struct sigaction sa{};
    // No SA_RESTART: a signal interrupts ppoll with EINTR and the loop reads the pipe at once.
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGUSR1, &sa, nullptr);
    sigaction(SIGUSR2, &sa, nullptr);
    sigaction(SIGRTMIN, &sa, nullptr);
    sigaction(SIGRTMIN + 1, &sa, nullptr);
    sigaction(SIGRTMIN + 2, &sa, nullptr);
    sigaction(SIGRTMIN + 3, &sa, nullptr);
    // Writes to a peer that has gone return an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    if (o.printPath) {
        // Flushed at once so a parent reading stdout through a pipe gets the path before any
        // client connects.
        std::printf("%s\n", slavePath.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "ft817-sim: FT-817 at %s on %s\n", describeLine({o.baud, 8, false, 2}).c_str(),
                     slavePath.c_str());
    }

    // A reply byte and the steady-clock time from which it may be written.
    struct Pending {
        int64_t dueUs;
        uint8_t byte;
    };
    std::deque<Pending> output;
    // Eleven bits per byte: start, eight data, two stop.
    const int64_t byteUs = o.realtime ? 11000000 / o.baud : 0;
    // Origin of the "+N ms" offsets in the journal.
    const int64_t startUs = nowUs();

    for (;;) {
        // Wait for input, a signal, the next reply byte's time or, when that
        // time has come and the line was full, room to write.
        int64_t timeoutUs = -1;
        const int64_t now = nowUs();
        // While unplugged, master is -1 and ppoll ignores that entry, so only signals wake the
        // loop.
        pollfd fds[2] = {{master, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        // POLLOUT is asked for only once the front byte is due; before that, the wait ends at its
        // due time instead.
        if (!output.empty()) {
            if (output.front().dueUs > now)
                timeoutUs = output.front().dueUs - now;
            else
                fds[0].events |= POLLOUT;
        }
        timespec ts{};
        ts.tv_sec = timeoutUs / 1000000;
        ts.tv_nsec = (timeoutUs % 1000000) * 1000;
        const int n = ppoll(fds, 2, timeoutUs < 0 ? nullptr : &ts, nullptr);
        // EINTR is expected from signals and falls through to reading the pipe; any other error
        // ends the loop and goes to shutdown.
        if (n < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            char c = 0;
            // One code is read per pass; further codes keep the pipe readable and are handled on
            // the next passes.
            if (read(g_signalPipe[0], &c, 1) == 1 && c == 'f') {
                session.faults().setArmed(!session.faults().armed());
                if (journal) {
                    std::fprintf(journal, "# faults %s\n", session.faults().armed() ? "armed" : "disarmed");
                    std::fflush(journal);
                }
                // Each handled signal skips this pass's input and output; pending input stays
                // readable for the next pass.
                continue;
            }
            if (c == 'u' || c == 'p') {
                // Unplugged, or plugged back in: a new device under the same link.
                std::string why;
                bool done = true;
                if (c == 'u') {
                    unplugLine(&line, o.link);
                    // Reply bytes still queued were for the client that is gone, so they are
                    // discarded.
                    output.clear();
                } else if (line.master < 0) {
                    done = openLine(&line, &why) && linkLine(line, o.link, &why);
                }
                if (journal) {
                    std::fprintf(journal, "# line %s%s%s\n", c == 'u' ? "unplugged" : "plugged in at ",
                                 c == 'u' ? "" : line.slavePath.c_str(), done ? "" : (" failed: " + why).c_str());
                    std::fflush(journal);
                }
                continue;
            }
            if (c == 'k' || c == 'r') {
                // The operator's own hand at the radio.
                radio.setTransmitting(c == 'k');
                if (journal) {
                    std::fprintf(journal, "# %s at the radio\n", c == 'k' ? "keyed" : "released");
                    std::fflush(journal);
                }
                continue;
            }
            if (c == 's') {
                // A snapshot on request: tests look into the radio this way.
                if (!o.eeprom.empty()) {
                    const bool saved = saveImage(o.eeprom, radio.eeprom());
                    if (journal) {
                        std::fprintf(journal, "# eeprom %s %s\n", saved ? "saved to" : "not saved to",
                                     o.eeprom.c_str());
                        std::fflush(journal);
                    }
                }
                continue;
            }
            // Any other code, 'x' from SIGTERM, SIGINT or SIGHUP, or a failed pipe read, ends the
            // loop.
            break;
        }

        if (fds[0].revents & POLLIN) {
            uint8_t buffer[512];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
                const int64_t at = nowUs();
                // Timestamps go in as milliseconds, the unit of --frame-gap; the result holds
                // complete frames and the partial ones the gap discarded.
                const auto result = assembler.feed(buffer, size_t(got), at / 1000);
                for (const auto& partial : result.dropped) {
                    if (journal) {
                        std::fprintf(journal, "%s +%lldms dropped %s [partial frame]\n", clockText().c_str(),
                                     static_cast<long long>((at - startUs) / 1000),
                                     hexBytes(partial.data(), partial.size()).c_str());
                    }
                }
                for (const Frame& frame : result.frames) {
                    // The termios the client set is read again for every frame, so the session
                    // sees changes made between frames.
                    const Outcome outcome = session.process(frame, lineOf(master));
                    // Journal first: once a client has its reply, the line is there.
                    if (journal) {
                        std::fprintf(journal, "%s\n",
                                     journalLine(clockText(), (at - startUs) / 1000, frame, outcome).c_str());
                        std::fflush(journal);
                    }
                    // Arrival plus any fault delay, but never before the last queued byte, so
                    // replies leave in frame order. Realtime at 38400 with no delay puts a
                    // five-byte reply at at+286 through at+1430 µs.
                    int64_t due = at + int64_t(outcome.delayMs) * 1000;
                    if (!output.empty())
                        due = std::max(due, output.back().dueUs);
                    for (uint8_t b : outcome.reply) {
                        due += byteUs;
                        output.push_back({due, b});
                    }
                }
                if (journal)
                    std::fflush(journal);
            } else if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                std::fprintf(stderr, "ft817-sim: read: %s\n", std::strerror(errno));
                break;
            } else if (got <= 0) {
                // Pauses 10 ms so a master that keeps reporting readable with nothing to read does
                // not spin the loop.
                usleep(10000); // EIO: no client side at the moment
            }
        }

        // Bytes are written one at a time so each keeps its own due time; the loop stops at the
        // first byte not yet due.
        while (!output.empty() && output.front().dueUs <= nowUs()) {
            const ssize_t put = write(master, &output.front().byte, 1);
            if (put == 1) {
                output.pop_front();
                continue;
            }
            if (put < 0 && errno != EAGAIN && errno != EINTR) {
                // On a hard write error the whole queue is dropped; on EAGAIN the byte stays for
                // the next POLLOUT.
                output.clear(); // nobody to hear it
            }
            break;
        }
    }

    if (journal)
        std::fclose(journal);
    if (!o.link.empty()) {
        // Only our own link: a radio started since at the same name keeps it.
        char target[4096];
        // readlink does not add a terminator, so the returned length bounds the compared text; the
        // link is removed only if it still names the current device.
        const ssize_t n = readlink(o.link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == line.slavePath)
            unlink(o.link.c_str());
    }
    int rc = 0;
    // The image is saved on every orderly exit; failing to save makes the exit status 1.
    if (!o.eeprom.empty() && !saveImage(o.eeprom, radio.eeprom())) {
        std::fprintf(stderr, "ft817-sim: cannot save %s\n", o.eeprom.c_str());
        rc = 1;
    }
    // An empty name, since the link was already dealt with above.
    unplugLine(&line, std::string());
    return rc;
}
