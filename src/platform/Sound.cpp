/*
 * Checks a wave file's header before it is played, plays it through one shared QSoundEffect that
 * is replaced for each sound, and reports why a sound cannot be heard. Calls go through a
 * replaceable Sound instance, a default ComputerSound object unless one is installed, and the free
 * functions at the end forward to it. playWave first runs waveFileProblem and outputMissingReason,
 * and only then builds the player, so that each answer is known before anything starts.
 */
#include "platform/Sound.h"

#include "platform/RegularFile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <utility>

namespace platform {

namespace {

// Reads four bytes as little-endian from the given offset; callers read at most up to the buffer's
// end (offset 4 of an 8-byte chunk header, offset 4 of a format of at least 16 bytes).
quint32 U32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 U16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Adds nothing to Sound; it is the object setInstance(nullptr) falls back to.
class ComputerSound final : public Sound {};

ComputerSound g_computer;
// Never null: setInstance replaces nullptr with g_computer.
Sound* g_sound = &g_computer;

// One sound at a time, as the system's own player plays them.
QPointer<QSoundEffect>& Player()
{
    // A QPointer turns null once its effect is deleted, so a deleted player is not stopped again.
    static QPointer<QSoundEffect> player;
    return player;
}

} // namespace

// Reads the 12-byte RIFF header, then walks 8-byte chunk headers until a "data" chunk; the samples
// themselves are never read.
QString waveFileProblem(const QString& path)
{
    QFile file(path);
    QString why;
    if (!openRegularFile(file, &why))
        return why;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return QStringLiteral("The file is not a wave file.");
    // The chunks up to the sound: its form first, then the samples.
    bool formOk = false;
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return formOk ? QStringLiteral("The wave file holds no sound.")
                          : QStringLiteral("The file is not a wave file: it does not say how its sound is stored.");
        const QByteArray id = chunk.left(4);
        const quint32 size = U32(chunk, 4);
        if (id == "fmt ") {
            // At most 64 bytes are read; the seek below skips the rest by the declared size.
            const QByteArray format = file.read(qMin<quint32>(size, 64));
            if (format.size() < 16)
                return QStringLiteral("The file is not a wave file: it does not say how its sound is stored.");
            const quint16 tag = U16(format, 0);
            const quint16 channels = U16(format, 2);
            const quint32 rate = U32(format, 4);
            const quint16 bits = U16(format, 14);
            // What the player decodes: whole samples of 8, 16 or 32 bits,
            // or 32-bit floating point.
            const bool pcm = (tag == 1 || tag == 0) && (bits == 8 || bits == 16 || bits == 32);
            const bool floating = tag == 3 && bits == 32;
            if (!(pcm || floating) || channels == 0 || rate == 0)
                return QStringLiteral("The wave file's sound is stored in a form that cannot be played: only "
                                      "uncompressed sound in samples of 8, 16 or 32 bits plays.");
            formOk = true;
            // Goes back to the chunk body's start and skips its declared size plus a pad byte for
            // odd sizes: size 16 with 16 read gives pos - 16 + 16; size 17 skips 18.
            if (!file.seek(file.pos() - format.size() + size + (size & 1)))
                return QStringLiteral("The wave file is cut short.");
            continue;
        }
        if (id == "data") {
            if (!formOk)
                return QStringLiteral("The file is not a wave file: it does not say how its sound is stored.");
            // Samples before any format are refused; a data chunk of size zero counts as no sound.
            return size == 0 ? QStringLiteral("The wave file holds no sound.") : QString();
        }
        // Unknown chunks are skipped with the same padding rule.
        if (!file.seek(file.pos() + size + (size & 1)))
            return formOk ? QStringLiteral("The wave file holds no sound.")
                          : QStringLiteral("The file is not a wave file: it does not say how its sound is stored.");
    }
}

void Sound::beep()
{
    QApplication::beep();
}

QString Sound::outputMissingReason()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return QStringLiteral("There is no sound output on this computer: no sound card, or no sound server "
                              "(PulseAudio or PipeWire) running.");
    return QString();
}

QString Sound::playWave(const QString& path, std::function<void(const QString& reason)> failed)
{
    if (const QString problem = waveFileProblem(path); !problem.isEmpty())
        return problem;
    // Qt's player takes a file it has nowhere to send as played.
    if (const QString missing = outputMissingReason(); !missing.isEmpty())
        return missing;
    // A player of its own for each sound: one that failed stays failed, and
    // the output may have come or gone since the last.
    QPointer<QSoundEffect>& player = Player();
    if (player) {
        player->stop();
        // Deletion waits for the event loop rather than happening at once.
        player->deleteLater();
    }
    // Parented to the application object, so the player outlives this call.
    player = new QSoundEffect(QMediaDevices::defaultAudioOutput(), QCoreApplication::instance());
    if (failed) {
        QSoundEffect* effect = player;
        // With effect as the context, the connection ends with the effect; failed runs only when
        // the status becomes Error.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, failed = std::move(failed)] {
            if (effect->status() == QSoundEffect::Error)
                failed(QStringLiteral("The wave file could not be decoded."));
        });
    }
    player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    player->play();
    return QString();
}

Sound& Sound::instance()
{
    return *g_sound;
}

void Sound::setInstance(Sound* sound)
{
    g_sound = sound ? sound : &g_computer;
}

void beep()
{
    Sound::instance().beep();
}

QString playWave(const QString& path, std::function<void(const QString& reason)> failed)
{
    return Sound::instance().playWave(path, std::move(failed));
}

QString soundOutputMissingReason()
{
    return Sound::instance().outputMissingReason();
}

} // namespace platform
