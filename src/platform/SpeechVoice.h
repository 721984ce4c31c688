#pragma once
// A voice of the computer's speech engine. Everything the programs say
// aloud goes through here, and a phrase that cannot be heard is told with
// the reason: the engine takes a phrase it has nowhere to send as said, and
// tells so only afterwards.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextToSpeech;

namespace platform {

class SpeechVoice {
public:
    // The engines installed, by name.
    static QStringList engines();
    // The engine named (empty: Flite where installed, else the platform's
    // default). nullptr when there is none to start, with why.
    static std::unique_ptr<SpeechVoice> start(const QString& engine, QString* why);

    ~SpeechVoice();
    SpeechVoice(const SpeechVoice&) = delete;
    SpeechVoice& operator=(const SpeechVoice&) = delete;

    // Why what it says cannot be heard now, as far as is known before
    // saying anything; empty when it can.
    QString problem() const;
    // Starts saying the text, cutting off what it still says. When the
    // phrase cannot be heard, failed gets why: at once, or later from the
    // event loop of the thread the voice lives on.
    void say(const QString& text, std::function<void(const QString& reason)> failed = {});
    void stop();
    // The voices of the engine, by name.
    QStringList voiceNames() const;

private:
    explicit SpeechVoice(std::unique_ptr<QTextToSpeech> engine);

    std::unique_ptr<QTextToSpeech> m_pEngine;
    // Told of the phrase being said, once.
    std::function<void(const QString&)> m_failed;
    bool m_bSpeaking = false;
};

} // namespace platform
