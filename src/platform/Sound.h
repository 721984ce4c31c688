#pragma once
// The sounds the programs make: the system beep and wave files. Every one
// goes through here. A sound that cannot be heard is told to the caller with
// the reason, so that the program can say so: Qt's player takes a file
// it cannot send anywhere (no sound card, no sound server) as played.
#include <QString>
#include <functional>

namespace platform {

class Sound {
public:
    virtual ~Sound() = default;

    virtual void beep();
    // Starts the wave file playing, cutting off the one still playing, and
    // answers at once: empty while it plays, else why it cannot be heard
    // (the file cannot be read, is no wave file, holds sound in a form that
    // cannot be played, nowhere to play it). What goes wrong once it is under
    // way comes to failed, later, from the event loop.
    virtual QString playWave(const QString& path, std::function<void(const QString& reason)> failed = {});
    // Why nothing can be heard on this computer now; empty when a sound
    // output is there.
    virtual QString outputMissingReason();

    static Sound& instance();
    // nullptr puts the computer's own sound back.
    static void setInstance(Sound* sound);
};

// Why the file is no wave file that can be played; empty when it is one.
// Reads its header only.
QString waveFileProblem(const QString& path);

// Shorthands.
void beep();
QString playWave(const QString& path, std::function<void(const QString& reason)> failed = {});
QString soundOutputMissingReason();

} // namespace platform
