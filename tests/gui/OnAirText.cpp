/*
 * Decodes a wave file through the DSP engine's modem, with one receive channel per given
 * frequency. The file is the input, and a throwaway output file goes in a temporary folder. Heard
 * collects the characters the engine posts for each channel under a mutex, and wakes the caller
 * when the engine reports the input's end. DecodeOnAir sets up every channel, starts the engine
 * with Heard's sink, and waits up to a minute for that end. It then stops the engine and returns
 * the texts, or an empty list and a reason on any failure.
 */
#include "OnAirText.h"

#include "PskModemApi.h"
#include "engine/Modem.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The engine's posts: the characters of each channel, and the end of the input.
class Heard {
public:
    // One string per channel, indexed by the channel number the engine posts in lParam.
    explicit Heard(int channels) : m_text(size_t(channels))
    {
        m_sink.context = this;
        // A captureless lambda converts to the plain function pointer the sink holds; context
        // carries this Heard back to Post.
        m_sink.post = [](void* context, unsigned int message, uintptr_t wParam, intptr_t lParam) {
            static_cast<Heard*>(context)->Post(message, wParam, lParam);
        };
    }
    const PskMessageSink* Sink() const { return &m_sink; }

    bool WaitForTheEnd(int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers an end posted before the wait began, and spurious wakeups.
        return m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ended; });
    }
    QStringList Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList texts;
        for (const std::string& t : m_text)
            texts << QString::fromLatin1(QByteArray::fromStdString(t));
        return texts;
    }

private:
    void Post(unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Channels outside 0..channels-1 are dropped; each character is wParam's low byte, so
        // 0x141 appends 'A'.
        if (message == PSK_MSG_CHARACTER && lParam >= 0 && size_t(lParam) < m_text.size())
            m_text[size_t(lParam)].push_back(char(wParam & 0xFF));
        // Status 4: the input file has been read to its end.
        if (message == PSK_MSG_STATUS && wParam == 4) {
            m_ended = true;
            m_done.notify_all();
        }
    }

    PskMessageSink m_sink{};
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::string> m_text;
    bool m_ended = false;
};

} // namespace

QStringList DecodeOnAir(const QString& path, const QList<int>& frequencies, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QStringList();
    };
    // The scratch folder and the unused output file are removed when the function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no scratch folder"));
    Heard heard(int(frequencies.size()));
    pskdsp::Modem modem;
    modem.setFileSpeed(0);
    int seconds = 0;
    if (modem.setInputWavePath(path.toLocal8Bit().constData(), &seconds, 0) != 0)
        return fail(QString::fromStdString(modem.errorString()));
    // Files only: no sound card is opened.
    if (modem.setOutputWavePath(scratch.filePath(QStringLiteral("unused.wav")).toLocal8Bit().constData(), 0, 0) != 0)
        return fail(QString::fromStdString(modem.errorString()));
    // Channel index equals the frequency's position, so the returned texts follow the order of
    // frequencies.
    for (int channel = 0; channel < frequencies.size(); ++channel) {
        if (modem.setRxMode(0, channel) != 0 || modem.setRxFrequency(frequencies[channel], channel) != 0 ||
            modem.setAfcLimit(50, channel) != 0 || modem.setSquelch(0, 0, channel) != 0 ||
            modem.enableRxChannel(channel, 1) != 0)
            return fail(QString::fromStdString(modem.errorString()));
    }
    if (modem.startSoundCard(heard.Sink(), -1, int(frequencies.size()),
                             PSK_START_INPUT_FILE | PSK_START_OUTPUT_FILE | PSK_START_OUTPUT_FILE2 |
                                 PSK_START_NO_OUTPUT_ECHO) != 0)
        return fail(QString::fromStdString(modem.errorString()));
    const bool ended = heard.WaitForTheEnd(60000);
    // Stopped before the timeout check, so the engine posts nothing into heard once it is
    // destroyed on return.
    modem.stopSoundCard();
    if (!ended)
        return fail(QStringLiteral("the engine did not read %1 to its end").arg(path));
    return heard.Texts();
}
