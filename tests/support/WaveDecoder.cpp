#include "support/WaveDecoder.h"

#include "PskModemApi.h"
#include "engine/Fft.h"
#include "engine/Modem.h"
#include "support/ProgramProcess.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <sndfile.h>

namespace testsupport {

namespace {

// The characters each channel heard, until the end of the file was reported.
class Receiver {
public:
    explicit Receiver(int channels) : m_sink{this, &Receiver::Post}, m_text(size_t(channels)) {}
    PskMessageSink* Sink() { return &m_sink; }
    // Until the end of the file was reported, at most ms.
    bool WaitForEnd(int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_end; });
    }
    QStringList Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList texts;
        for (const std::string& t : m_text)
            texts << QString::fromLatin1(t.data(), qsizetype(t.size()));
        return texts;
    }

private:
    static void Post(void* context, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        auto* self = static_cast<Receiver*>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        if (message == PSK_MSG_CHARACTER && lParam >= 0 && size_t(lParam) < self->m_text.size())
            self->m_text[size_t(lParam)].push_back(char(wParam & 0xFF));
        // Status 4: the input file has been read to its end.
        if (message == PSK_MSG_STATUS && wParam == 4) {
            self->m_end = true;
            self->m_ended.notify_all();
        }
    }

    PskMessageSink m_sink;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::vector<std::string> m_text;
    bool m_end = false;
};

// The carrier of the signal in the file, the only one there: the middle of
// its spectrum, which PSK spreads evenly to both sides.
int CarrierOf(const QString& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return 0;
    std::vector<float> x(size_t(std::max<sf_count_t>(0, info.frames)) * size_t(std::max(1, info.channels)));
    sf_readf_float(f, x.data(), info.frames);
    sf_close(f);
    if (info.channels != 1 || info.samplerate != 8000)
        return 0;
    const auto first = std::find_if(x.begin(), x.end(), [](float v) { return std::abs(v) > 0.01f; });
    constexpr int kPoints = 16384;
    pskdsp::FftBuffer<float> in(kPoints);
    pskdsp::FftBuffer<fftwf_complex> out(kPoints / 2 + 1);
    int n = 0;
    for (auto it = first; it != x.end() && n < kPoints; ++it)
        in[n++] = *it;
    if (n == 0)
        return 0;
    fftwf_execute_dft_r2c(pskdsp::Fft::realPlan(kPoints), in.data(), out.data());
    double total = 0, moment = 0;
    for (int k = 200 * kPoints / 8000; k <= 3800 * kPoints / 8000; ++k) {
        const double power = double(out[k][0]) * out[k][0] + double(out[k][1]) * out[k][1];
        total += power;
        moment += power * k;
    }
    return total > 0 ? int(std::lround(moment / total * 8000.0 / kPoints)) : 0;
}

} // namespace

void RecordOutput(ProgramProcess& brevio, const QString& path)
{
    brevio.SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_bOutputEnable .........:"), 1);
    brevio.SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_strOutputWaveFile .....:"), path);
    brevio.SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nOutputLimit ..........:"), 0);
}

bool SameButTheLastCharacter(const QString& a, const QString& b)
{
    const auto allButLast = [](const QString& s) { return s.left(std::max<qsizetype>(0, s.size() - 1)); };
    return a.startsWith(allButLast(b)) && b.startsWith(allButLast(a));
}

QStringList DecodeWaveFile(const QString& path, const QList<int>& frequencies, QString* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = QString::fromStdString(why);
        return QStringList();
    };
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int length = 0;
    if (modem.setInputWavePath(QFile::encodeName(path).constData(), &length, 0) != 0)
        return fail(modem.errorString());
    // Files only: no sound card is opened.
    QDir().mkpath(dataFolder());
    const QByteArray scratch = QFile::encodeName(dataFolder() + QStringLiteral("/decoder-output.wav"));
    if (modem.setOutputWavePath(scratch.constData(), 0, 0) != 0)
        return fail(modem.errorString());
    for (int channel = 0; channel < frequencies.size(); ++channel) {
        if (modem.setRxMode(0, channel) != 0 || modem.setRxFrequency(frequencies[channel], channel) != 0 ||
            modem.setAfcLimit(25, channel) != 0 || modem.setSquelch(50, 0, channel) != 0 ||
            modem.enableRxChannel(channel, 1) != 0)
            return fail(modem.errorString());
    }
    Receiver receiver(int(frequencies.size()));
    if (modem.startSoundCard(receiver.Sink(), -1, 50, PSK_START_INPUT_FILE | PSK_START_OUTPUT_FILE |
                                                           PSK_START_OUTPUT_FILE2 | PSK_START_NO_OUTPUT_ECHO) != 0)
        return fail(modem.errorString());
    const bool ended = receiver.WaitForEnd(longestWaitMs() / 4);
    modem.stopSoundCard();
    if (!ended)
        return fail("decoding did not reach the end of " + path.toStdString());
    return receiver.Texts();
}

QString DecodeWaveFile(const QString& path, QString* error)
{
    const int hz = CarrierOf(path);
    if (hz == 0) {
        if (error)
            *error = QStringLiteral("no signal in ") + path;
        return QString();
    }
    const QStringList texts = DecodeWaveFile(path, {hz}, error);
    return texts.isEmpty() ? QString() : texts.first();
}

} // namespace testsupport
