// busyband_soak: a busy band for an hour through the whole engine, and
// whether every receive channel reads every over whole.
//
//   busyband_soak [--minutes N] [--folder DIR]
//
// The band: 24 PSK31 stations 402-2898 Hz, each sending one over a minute
// that fills the minute but for a second or two of silence, and noise; the
// minute played over and over, as the recording the operator's sweeps run.
// Four channels sit on stations as channel windows do (AFC 25 Hz, squelch
// 50), the other twenty as the Super Browser's (AFC 10 Hz). The reference
// is what the test support's wave decoder reads of one minute: a channel
// tuned on the station, decoding the file through the engine. Every over a
// channel reads must be that text, character for character. A channel
// window used to drop the start of an over now and then (its AFC walked it
// half the symbol rate off its station while the station was silent).
#include "PskModemApi.h"
#include "engine/Modem.h"
#include "engine/PskTransmitter.h"

#include "ChannelSimulator.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kStations = 24;
constexpr double kMinute = 60.0;

const char* const kWords[] = {"alfa", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
                              "juliett", "kilo", "lima", "mike", "november", "oscar", "papa", "quebec", "romeo",
                              "sierra", "tango", "uniform", "victor", "whiskey", "xray", "yankee", "zulu"};

int FrequencyOf(int station)
{
    return int(std::lround(402 + station * (2898.0 - 402.0) / (kStations - 1)));
}

std::string TextOf(int station, int length)
{
    char call[16];
    std::snprintf(call, sizeof call, "st%02d", station);
    std::string t = std::string("cq de ") + call + " " + call + " ";
    for (int k = station; int(t.size()) < length; ++k)
        t += std::string(call) + std::to_string(k % 10) + " " + kWords[(k * 7 + station) % 26] + " " +
             kWords[(k * 3 + 5) % 26] + " ";
    return t + "k ";
}

std::vector<float> Over(const std::string& text, int frequency, double start)
{
    std::vector<float> samples(size_t(start * 8000), 0.0f);
    pskdsp::PskTransmitter tx;
    tx.create(8000.0);
    tx.setFrequency(frequency);
    std::deque<uint8_t> queue(text.begin(), text.end());
    tx.start(0);
    tx.stop();
    pskdsp::TxEvents events;
    float block[256];
    for (int n = 0; n < int(8000 * 2 * kMinute / 256) && tx.active(); ++n) {
        tx.execute(block, 256, queue, events);
        samples.insert(samples.end(), block, block + 256);
    }
    return samples;
}

struct Band {
    std::vector<float> minute;
    std::vector<std::string> texts;
};

// Each station's over starts 3 s or so into the minute and ends up to 2 s
// before its end: its longest text that fits.
Band MakeBand()
{
    Band band;
    std::vector<std::vector<float>> tracks;
    const size_t length = size_t(kMinute * 8000);
    for (int i = 0; i < kStations; ++i) {
        const double start = 3.0 + 0.07 * (i % 5);
        const double end = kMinute - 2.0 * ((i % 3) + 1) / 3.0;
        std::string text = TextOf(i, 200);
        std::vector<float> over = Over(text, FrequencyOf(i), start);
        for (int chars = 203;; chars += 3) {
            std::string longer = TextOf(i, chars);
            std::vector<float> o = Over(longer, FrequencyOf(i), start);
            if (o.size() > size_t(end * 8000))
                break;
            text = longer;
            over = o;
        }
        over.resize(length, 0.0f);
        tracks.push_back(over);
        band.texts.push_back(text);
    }
    std::vector<float> mix = pskchannelsim::mix(tracks);
    mix.resize(length, 0.0f);
    pskchannelsim::ChannelParams noise;
    noise.snrDb = 10;
    noise.outputRms = 0.1;
    noise.seed = 7;
    band.minute = pskchannelsim::simulate(mix, noise);
    return band;
}

struct Log {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> text = std::vector<std::string>(50);
    bool ended = false;
};

void Post(void* context, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    auto* log = static_cast<Log*>(context);
    std::lock_guard<std::mutex> lock(log->mutex);
    if (message == PSK_MSG_CHARACTER && lParam >= 0 && lParam < 50)
        log->text[size_t(lParam)].push_back(char(wParam & 0xFF));
    else if (message == PSK_MSG_STATUS && wParam == 4)
        log->ended = true;
    log->cv.notify_all();
}

struct Channel {
    int id;
    int station;
    int afc;
};

// The file through the engine, flat out; the text of every channel.
std::vector<std::string> Receive(const std::string& path, const std::vector<Channel>& channels, const std::string& folder)
{
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int length = 0;
    if (modem.setInputWavePath(path.c_str(), &length, 0) != 0 ||
        modem.setOutputWavePath((folder + "/sink.wav").c_str(), 1, 0) != 0) {
        std::fprintf(stderr, "%s\n", modem.errorString().c_str());
        std::exit(1);
    }
    for (const Channel& c : channels) {
        modem.setRxMode(0, c.id);
        modem.setRxFrequency(FrequencyOf(c.station), c.id);
        modem.setAfcLimit(c.afc, c.id);
        modem.setSquelch(50, 0, c.id);
        modem.enableRxChannel(c.id, 1);
    }
    Log log;
    PskMessageSink sink{&log, Post};
    if (modem.startSoundCard(&sink, -1, 50, 0x0F) != 0) {
        std::fprintf(stderr, "%s\n", modem.errorString().c_str());
        std::exit(1);
    }
    {
        std::unique_lock<std::mutex> lock(log.mutex);
        log.cv.wait(lock, [&] { return log.ended; });
    }
    modem.stopSoundCard();
    std::vector<std::string> texts;
    for (const Channel& c : channels)
        texts.push_back(log.text[size_t(c.id)]);
    return texts;
}

// As float samples: the band reaches the engine exactly as it was made.
bool WriteFloatWave(const std::string& path, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    const bool whole = sf_writef_float(f, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    return sf_close(f) == 0 && whole;
}

int Count(const std::string& text, const std::string& over)
{
    int n = 0;
    for (size_t at = text.find(over); at != std::string::npos; at = text.find(over, at + over.size()))
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    int minutes = 60;
    std::string folder = (std::filesystem::temp_directory_path() / "busyband_soak").string();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
            minutes = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--folder") && i + 1 < argc)
            folder = argv[++i];
        else {
            std::fprintf(stderr, "usage: busyband_soak [--minutes N] [--folder DIR]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(folder);
    const auto began = std::chrono::steady_clock::now();
    const Band band = MakeBand();
    const std::string minutePath = folder + "/minute.wav";
    if (!WriteFloatWave(minutePath, band.minute)) {
        std::fprintf(stderr, "cannot write %s\n", minutePath.c_str());
        return 1;
    }
    // The reference: one minute, each station on a channel tuned on it (AFC
    // 25 Hz, squelch 50), as the wave decoder reads a file.
    std::vector<Channel> exact;
    for (int i = 0; i < kStations; ++i)
        exact.push_back({i < 4 ? i : i + 6, i, 25});
    const std::vector<std::string> reference = Receive(minutePath, exact, folder);
    std::vector<float> hour;
    hour.reserve(band.minute.size() * size_t(minutes));
    for (int m = 0; m < minutes; ++m)
        hour.insert(hour.end(), band.minute.begin(), band.minute.end());
    const std::string hourPath = folder + "/hour.wav";
    if (!WriteFloatWave(hourPath, hour)) {
        std::fprintf(stderr, "cannot write %s\n", hourPath.c_str());
        return 1;
    }
    hour.clear();
    hour.shrink_to_fit();
    // Channel windows on four stations (839 Hz, 1921 Hz and two more), the
    // browser's channels on the rest.
    std::vector<Channel> channels;
    const int windows[4] = {4, 14, 13, 21};
    for (int w = 0; w < 4; ++w)
        channels.push_back({w, windows[w], 25});
    int id = 10;
    for (int i = 0; i < kStations; ++i)
        if (i != 4 && i != 14 && i != 13 && i != 21)
            channels.push_back({id++, i, 10});
    const std::vector<std::string> texts = Receive(hourPath, channels, folder);
    std::printf("A busy band for %d minutes: 24 stations, one over a minute each, read by 4 channel windows "
                "(AFC 25 Hz) and 20 browser channels (AFC 10 Hz)\n",
                minutes);
    std::printf("%-8s %-7s %-5s %-22s %s\n", "channel", "Hz", "AFC", "overs read whole", "reference");
    bool whole = true;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int station = channels[c].station;
        const std::string& ref = reference[size_t(station)];
        const bool sane = ref == band.texts[size_t(station)];
        const int n = Count(texts[c], ref);
        whole = whole && sane && n == minutes;
        std::printf("%-8d %-7d %-5d %6d of %-13d %s\n", channels[c].id, FrequencyOf(station), channels[c].afc, n,
                    minutes, sane ? "as sent" : "NOT AS SENT");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("every over whole on every channel: %s (%.0f s)\n", whole ? "yes" : "NO", seconds);
    std::filesystem::remove(hourPath);
    return whole ? 0 : 2;
}
