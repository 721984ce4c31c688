/*
 * Reads wave files as a stream of 8000 Hz mono samples and writes 8000 Hz mono 16-bit wave files
 * through libsndfile. WaveInput::open checks the path, container, channels, rate and length, seeks
 * to the start offset and sets the resampler to the file's rate. Each read then pulls 1024-frame
 * chunks, averages the channels, resamples them into m_pending and hands out at most the count
 * asked for. rewind returns to the offset and drops the buffered and filtered state. WaveOutput
 * creates a file or appends to a matching one, and rewriteLast overwrites recent samples in place
 * before putting the write position back at the end.
 */
#include "engine/WaveFile.h"

#include "engine/StatusCodes.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace pskdsp {

int WaveInput::open(const std::string& path, int offsetSeconds, std::string* error)
{
    // Closing first releases any file already open, so a failed reopen leaves the object closed.
    close();
    struct stat st;
    if (path.empty()) {
        *error = statusText(34) + ": (no name)";
        return 34;
    }
    // Checking with stat before sf_open means a missing path reports status 34 with the system's
    // reason, and a pipe or device is refused rather than opened.
    if (::stat(path.c_str(), &st) != 0) {
        *error = statusText(34) + ": " + path + ": " + std::strerror(errno);
        return 34;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = statusText(34) + ": " + path + ": not a file";
        return 34;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // Without a handle, sf_error(nullptr) gives the error of the failed open: an unrecognised
        // format maps to 35, a system error to 34, an unsupported encoding to 38, and anything
        // else to 36.
        const int e = sf_error(nullptr);
        int code = 36;
        if (e == SF_ERR_UNRECOGNISED_FORMAT)
            code = 35;
        else if (e == SF_ERR_SYSTEM)
            code = 34;
        else if (e == SF_ERR_UNSUPPORTED_ENCODING)
            code = 38;
        *error = statusText(code) + ": " + path + ": " + sf_strerror(nullptr);
        return code;
    }
    // libsndfile opens other containers too, such as AIFF, but only WAV, WAVEX and RF64 get past
    // this check; the rest fail with 35.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64) {
        sf_close(f);
        *error = statusText(35) + ": " + path;
        return 35;
    }
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000) {
        sf_close(f);
        *error = statusText(38) + ": " + path + ": " + std::to_string(info.channels) + " channels at " +
                 std::to_string(info.samplerate) + " Hz";
        return 38;
    }
    if (info.frames <= 0) {
        sf_close(f);
        *error = statusText(37) + ": " + path;
        return 37;
    }
    // The multiplication is done in long long so that a large offset cannot overflow int. For
    // example, 10 s at 44100 Hz gives 441000 frames, which must be below info.frames. The message
    // rounds the length up, so 100000 frames at 44100 Hz show as 3 s.
    const long long offset = (long long)offsetSeconds * info.samplerate;
    if (offsetSeconds < 0 || offset >= info.frames) {
        sf_close(f);
        *error = statusText(29) + ": the start offset of " + std::to_string(offsetSeconds) +
                 " s lies outside the file (" + std::to_string((info.frames + info.samplerate - 1) / info.samplerate) + " s)";
        return 29;
    }
    if (sf_seek(f, offset, SEEK_SET) < 0) {
        sf_close(f);
        *error = statusText(39) + ": " + path;
        return 39;
    }
    // The state is set only after every check has passed. m_position counts frames from the start
    // of the file, so it begins at the offset rather than at 0.
    m_file = f;
    m_channels = info.channels;
    m_rate = info.samplerate;
    m_frames = info.frames;
    m_offsetFrames = offset;
    m_position = offset;
    m_resampler.create(m_rate, 8000.0);
    m_pending.clear();
    return 0;
}

void WaveInput::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
}

int WaveInput::lengthSeconds() const
{
    // The length is rounded up to whole seconds, so 8001 frames at 8000 Hz give 2. m_rate defaults
    // to 8000, so the division never divides by zero even when no file is open.
    return int((m_frames + m_rate - 1) / m_rate);
}

int WaveInput::read(float* out, int n)
{
    if (!m_file)
        return -1;
    // The resampler does not turn one chunk into a fixed number of samples. Several chunks may be
    // needed to meet n, and any samples beyond n stay in m_pending for the next call.
    while (int(m_pending.size()) < n && m_position < m_frames) {
        const int chunk = 1024;
        m_raw.resize(size_t(chunk) * m_channels);
        const sf_count_t got = sf_readf_float(m_file, m_raw.data(), chunk);
        // Zero frames with no error counts as the end of the file; setting m_position to m_frames
        // stops any further reads.
        if (got <= 0) {
            if (sf_error(m_file) != SF_ERR_NO_ERROR)
                return -1;
            m_position = m_frames;
            break;
        }
        m_position += got;
        std::vector<float> mono(static_cast<size_t>(got));
        // Each frame's channels are averaged; for example, a stereo frame of 0.5 and 0.3 becomes
        // 0.4.
        for (sf_count_t i = 0; i < got; ++i) {
            float s = 0;
            for (int c = 0; c < m_channels; ++c)
                s += m_raw[size_t(i) * m_channels + c];
            mono[size_t(i)] = s / m_channels;
        }
        m_resampler.execute(mono.data(), int(got), m_pending);
    }
    // Near the end of the file this returns fewer than n, and 0 once both the file and m_pending
    // are exhausted.
    const int count = std::min<int>(n, int(m_pending.size()));
    std::copy(m_pending.begin(), m_pending.begin() + count, out);
    m_pending.erase(m_pending.begin(), m_pending.begin() + count);
    return count;
}

bool WaveInput::rewind()
{
    // The seek goes back to the start offset, not to frame 0. On failure the position and buffers
    // are left as they were.
    if (!m_file || sf_seek(m_file, m_offsetFrames, SEEK_SET) < 0)
        return false;
    m_position = m_offsetFrames;
    m_pending.clear();
    // Resetting the resampler keeps its history from the old position out of the restarted output.
    m_resampler.reset();
    return true;
}

int WaveInput::percent() const
{
    if (m_frames <= 0)
        return 100;
    // The percentage counts the skipped offset too, so an offset of 50000 in a 100000-frame file
    // shows 50 before anything is read. The result is clamped to 100.
    return int(std::min<long long>(100, m_position * 100 / m_frames));
}

void WaveOutput::keepHeaderTrue(SNDFILE* file)
{
    // Otherwise the header counts no samples until the file is closed, and
    // a file read while the program runs, or after it was killed, looks empty.
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

int WaveOutput::open(const std::string& path, bool append, std::string* error)
{
    close();
    if (path.empty()) {
        *error = statusText(41) + ": (no name)";
        return 41;
    }
    SF_INFO info{};
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A pipe or a device would hold the caller in the open until someone
    // read from it; the sound goes only into a file.
    if (exists && !S_ISREG(st.st_mode)) {
        *error = statusText(41) + ": " + path + ": not a file";
        return 41;
    }
    // Append is honoured only for a file that exists; a missing file falls through and is created
    // new.
    if (append && exists) {
        SNDFILE* f = sf_open(path.c_str(), SFM_RDWR, &info);
        if (!f) {
            *error = statusText(41) + ": " + path + ": " + sf_strerror(nullptr);
            return 41;
        }
        // Appended samples must match the file, so only WAV at 8000 Hz with one channel is
        // accepted; the sample encoding is not checked.
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || info.channels != 1 || info.samplerate != 8000) {
            sf_close(f);
            *error = statusText(41) + ": " + path + ": cannot append to a file that is not 8000 Hz mono wave";
            return 41;
        }
        sf_seek(f, 0, SEEK_END);
        keepHeaderTrue(f);
        m_file = f;
        return 0;
    }
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // SFM_WRITE creates the file or truncates an existing one, so without append any earlier
    // content is lost.
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        *error = statusText(41) + ": " + path + ": " + sf_strerror(nullptr);
        return 41;
    }
    keepHeaderTrue(f);
    m_file = f;
    return 0;
}

void WaveOutput::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
}

int WaveOutput::write(const float* in, int n)
{
    if (!m_file)
        return 43;
    // Returns 0 only when every frame was written, 42 after a short write, and 43 when no file is
    // open.
    return sf_writef_float(m_file, in, n) == n ? 0 : 42;
}

int WaveOutput::rewriteLast(long long n, long long keep, const std::vector<float>& samples)
{
    if (!m_file)
        return 43;
    // With SFM_WRITE or-ed into the whence, the libsndfile seek queries the write pointer only;
    // the current write position is taken as the end of what has been written.
    const sf_count_t end = sf_seek(m_file, 0, SEEK_CUR | SFM_WRITE);
    if (end < 0)
        return 42;
    // For example, with end 10000, n 3000 and keep 1000: from is 7000 and to is 9000, so 2000
    // samples are rewritten and the last 1000 stay. from never goes below 0, and to never goes
    // below from.
    const sf_count_t from = std::max<sf_count_t>(0, end - sf_count_t(std::max(0LL, n)));
    const sf_count_t to = std::max<sf_count_t>(from, end - sf_count_t(std::max(0LL, keep)));
    if (from == to)
        return 0;
    if (sf_seek(m_file, from, SEEK_SET | SFM_WRITE) < 0)
        return 42;
    // Counted from where the rewrite was meant to start: a file begun
    // later holds only its end.
    std::vector<float> again(size_t(to - from), 0.0f);
    // When the file holds fewer than n samples, the first samples meant for the rewrite fall
    // before the file's start. For example, with end 2000 and n 3000: from is 0 and skipped is
    // 1000, so again[0] takes samples[1000]. Positions beyond samples stay silent.
    const long long skipped = std::max(0LL, n) - (end - from);
    for (size_t i = 0; i < again.size(); ++i)
        if (const long long k = skipped + static_cast<long long>(i); k >= 0 && k < static_cast<long long>(samples.size()))
            again[i] = samples[size_t(k)];
    const bool written = sf_writef_float(m_file, again.data(), to - from) == to - from;
    // The write pointer goes back to end so later writes continue after the last sample. A failed
    // write or a failed seek returns 42.
    return sf_seek(m_file, end, SEEK_SET | SFM_WRITE) == end && written ? 0 : 42;
}

} // namespace pskdsp
