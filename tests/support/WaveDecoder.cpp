/*
 * Reads wave files the program recorded, through libsndfile, and recovers what went on air.
 * CarrierOf finds the single signal's frequency as the power-weighted mean of an FFT over the
 * first stretch of sound. The one-path DecodeWaveFile passes that frequency to the list form,
 * which runs the engine harness with one receive channel per frequency and returns each channel's
 * text. The other helpers give tests samples, lengths, trailing reversals and text with backspaces
 * applied.
 */
#include "support/WaveDecoder.h"

#include "dsp/EngineHarness.h"
#include "engine/Fft.h"
#include "support/ProgramProcess.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sndfile.h>

namespace testsupport {

namespace {

// The carrier of the signal in the file, the only one there: the middle of
// its spectrum, which PSK spreads evenly to both sides.
int CarrierOf(const QString& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return 0;
    // Sized for every channel so the read cannot overrun, even for files rejected below; a
    // negative frame count becomes zero.
    std::vector<float> x(size_t(std::max<sf_count_t>(0, info.frames)) * size_t(std::max(1, info.channels)));
    sf_readf_float(f, x.data(), info.frames);
    sf_close(f);
    // The carrier search assumes 8000 Hz mono, where bin k stands for k*8000/16384 Hz.
    if (info.channels != 1 || info.samplerate != 8000)
        return 0;
    // Leading silence is skipped, so the 16384 points (about 2 s) start at the first sample above
    // 0.01. A file of silence leaves n at zero.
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
    // Only 200 to 3800 Hz is weighed, which is bins 409 to 7782. A signal centred at bin 2048
    // gives 2048*8000/16384 = 1000 Hz.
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

std::vector<float> WaveSamples(const QString& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<float> x;
    if (info.channels == 1 && info.frames > 0) {
        x.resize(size_t(info.frames));
        // Trimmed to the frames actually read, which can be fewer than the header counts.
        x.resize(size_t(std::max<sf_count_t>(0, sf_readf_float(f, x.data(), info.frames))));
    }
    sf_close(f);
    return x;
}

qint64 WaveLength(const QString& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return -1;
    sf_close(f);
    return qint64(info.frames);
}

int ReversalsAtTheEnd(const QString& path, double symbolRate)
{
    const std::vector<float> x = WaveSamples(path);
    // At 31.25 baud this is 256 samples per symbol.
    const long long perSymbol = std::llround(8000.0 / symbolRate);
    long long end = static_cast<long long>(x.size());
    while (end > 0 && x[size_t(end - 1)] == 0.0f)
        --end;
    if (static_cast<long long>(x.size()) - end < perSymbol)
        return -1;
    // The sound's envelope: the carrier's peaks, a cycle or so at a time.
    constexpr long long kCycle = 12;
    const auto envelope = [&](long long at) {
        float peak = 0;
        // Peak over the 12 samples around at, clipped to the sound before the trailing silence.
        for (long long i = std::max(0LL, at - kCycle / 2); i < std::min(end, at + kCycle / 2); ++i)
            peak = std::max(peak, std::abs(x[size_t(i)]));
        return peak;
    };
    float full = 0;
    for (long long i = 0; i < end; ++i)
        full = std::max(full, std::abs(x[size_t(i)]));
    // A reversal takes the carrier through nothing halfway between two
    // symbols; a steady symbol keeps it whole for a symbol or more. Counted
    // a symbol's length at a time back from the end, as long as each such
    // stretch holds the dip of a reversal.
    int reversals = 0;
    for (long long to = end; to - perSymbol >= 0; to -= perSymbol) {
        bool dips = false;
        for (long long at = to - perSymbol; at < to && !dips; ++at)
            dips = x[size_t(at)] == 0.0f ? false : envelope(at) < 0.1f * full;
        if (!dips)
            break;
        ++reversals;
    }
    return reversals;
}

QStringList DecodeWaveFile(const QString& path, const QList<int>& frequencies, QString* error)
{
    std::vector<dsptest::RxChannel> channels;
    for (int channel = 0; channel < frequencies.size(); ++channel)
        channels.push_back({channel, 0, frequencies[channel], 25, 50});
    dsptest::MessageLog log;
    // Only a failure added during this call counts, so one from earlier in the test does not stop
    // the texts being returned.
    const bool failedBefore = ::testing::Test::HasFailure();
    dsptest::hearFile(QFile::encodeName(path).toStdString(), channels, log);
    if (::testing::Test::HasFailure() && !failedBefore) {
        if (error)
            *error = QStringLiteral("decoding %1 failed (see above)").arg(path);
        return {};
    }
    QStringList texts;
    for (int channel = 0; channel < frequencies.size(); ++channel) {
        const std::string text = log.text(channel);
        // Latin-1, so each byte of the log becomes one character unchanged.
        texts << QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    return texts;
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

QString Printed(const QString& decoded)
{
    QString shown;
    for (const QChar c : decoded) {
        // A backspace with nothing before it is dropped. For example, "ab\r\n\b" prints "ab".
        if (c != QLatin1Char('\b'))
            shown += c;
        else if (shown.endsWith(QLatin1String("\r\n")))
            shown.chop(2);
        else if (!shown.isEmpty())
            shown.chop(1);
    }
    return shown;
}

std::string Visible(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1String("<CR>"))
        .replace(QLatin1Char('\n'), QLatin1String("<LF>"))
        .replace(QLatin1Char('\b'), QLatin1String("<BS>"))
        .toStdString();
}

} // namespace testsupport
