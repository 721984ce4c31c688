/*
 * Wraps one Qt text-to-speech engine so that a phrase that cannot be heard is reported once with a
 * reason. start picks and checks the engine, and the constructor connects its error and state
 * signals. say stores a one-shot failure callback in m_failed that those signals either fire or
 * clear. m_bSpeaking records whether Speaking was reached since the last say, so that only a later
 * Ready means the phrase was heard. problem() is asked both before saying and when an error
 * arrives, so a known missing sound output is preferred over the engine's own text.
 */
#include "platform/SpeechVoice.h"

#include "platform/Sound.h"

#include <QObject>
#include <QTextToSpeech>
#include <QVoice>
#include <utility>

namespace platform {

namespace {
// Flite speaks through the program's own sound output; the other engines
// through a server of their own.
constexpr const char* kFlite = "flite";
} // namespace

QStringList SpeechVoice::engines()
{
    return QTextToSpeech::availableEngines();
}

std::unique_ptr<SpeechVoice> SpeechVoice::start(const QString& engine, QString* why)
{
    const QStringList installed = engines();
    QString name = engine;
    // An empty name becomes Flite only when Flite is installed; otherwise it stays empty and the
    // platform default is built below.
    if (name.isEmpty() && installed.contains(QLatin1String(kFlite)))
        name = QLatin1String(kFlite);
    // An empty name with some engine installed passes; a name that is not installed fails like an
    // empty list.
    if (installed.isEmpty() || (!name.isEmpty() && !installed.contains(name))) {
        if (why)
            *why = QStringLiteral("No speech engine is installed.");
        return nullptr;
    }
    auto voice = name.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(name);
    if (voice->state() == QTextToSpeech::Error) {
        if (why)
            *why = QStringLiteral("The speech engine \"%1\" could not be started.").arg(name);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it here.
    return std::unique_ptr<SpeechVoice>(new SpeechVoice(std::move(voice)));
}

SpeechVoice::SpeechVoice(std::unique_ptr<QTextToSpeech> engine) : m_pEngine(std::move(engine))
{
    QTextToSpeech* voice = m_pEngine.get();
    // std::exchange empties m_failed before the call, so the later error steps of the same failure
    // find nothing and return.
    QObject::connect(voice, &QTextToSpeech::errorOccurred, voice, [this](QTextToSpeech::ErrorReason, const QString& text) {
        // The engine tells of one failure in several steps: the first says it.
        auto failed = std::exchange(m_failed, {});
        if (!failed)
            return;
        const QString missing = problem();
        failed(!missing.isEmpty() ? missing
               : !text.isEmpty()  ? text
                                  : QStringLiteral("The speech engine could not say the phrase."));
    });
    // A Ready seen before Speaking (say reset the flag) keeps the callback, so an error that
    // follows still reaches it.
    QObject::connect(voice, &QTextToSpeech::stateChanged, voice, [this](QTextToSpeech::State state) {
        // Heard to the end: nothing more to tell of it.
        if (state == QTextToSpeech::Speaking)
            m_bSpeaking = true;
        else if (state == QTextToSpeech::Ready && m_bSpeaking)
            m_failed = {};
    });
}

SpeechVoice::~SpeechVoice()
{
    if (m_pEngine) {
        // Disconnected first, so signals raised by stop() do not reach lambdas that capture this
        // while it is being destroyed.
        QObject::disconnect(m_pEngine.get(), nullptr, nullptr, nullptr);
        m_pEngine->stop();
    }
}

QString SpeechVoice::problem() const
{
    // Only Flite depends on the program's sound output, so only Flite can be known to fail before
    // speaking.
    if (m_pEngine->engine() == QLatin1String(kFlite))
        return soundOutputMissingReason();
    return QString();
}

void SpeechVoice::say(const QString& text, std::function<void(const QString& reason)> failed)
{
    if (const QString missing = problem(); !missing.isEmpty()) {
        // Cleared before stop(), so any error raised by cutting off the earlier phrase finds no
        // callback.
        m_failed = {};
        m_pEngine->stop();
        if (failed)
            failed(missing);
        return;
    }
    m_failed = std::move(failed);
    m_bSpeaking = false;
    m_pEngine->say(text);
}

void SpeechVoice::stop()
{
    // Cleared first, so a stopped phrase is never reported as failed.
    m_failed = {};
    m_pEngine->stop();
}

QStringList SpeechVoice::voiceNames() const
{
    QStringList names;
    for (const QVoice& voice : m_pEngine->availableVoices())
        names << voice.name();
    return names;
}

} // namespace platform
