#pragma once
// What went on air, read back from the wave file PSK31 Brevio recorded its
// output into: the file as another program reads it (libsndfile, by what its
// header says), decoded by the DSP engine as a receive channel would, each
// character once its gap has been heard (dsp/EngineHarness.h, hearFile).
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class ProgramProcess;

namespace testsupport {

// PSK31 Brevio, before it starts, set to record its output into the wave
// file as the Wave Files page sets it: enabled, the path, no time limit.
void RecordOutput(ProgramProcess& brevio, const QString& path);

// The text of the PSK31 (BPSK) signal in the file, found where it is; a
// null string, with the reason in *error, when the file cannot be read,
// holds no signal, or decoding does not come to its end.
QString DecodeWaveFile(const QString& path, QString* error = nullptr);

// The texts of the BPSK signals in the file at each audio frequency given
// (several channels' overs, each where its channel listened), in that order;
// an empty list, with the reason in *error, as above.
QStringList DecodeWaveFile(const QString& path, const QList<int>& frequencies, QString* error = nullptr);

// The samples of the (8000 Hz mono) wave file as it is now, also while the
// program still writes it; empty when it cannot be read.
std::vector<float> WaveSamples(const QString& path);
// How many samples its header counts now (-1: it cannot be read): cheap
// enough to follow a file as it grows.
qint64 WaveLength(const QString& path);

// Of the last over in the file (its sound up to the silence at the end):
// how many symbols of reversals it ends with, counted back from its end,
// BPSK at symbolRate (31.25 PSK31); -1 while the file does not end in a
// symbol's silence yet (the rest of the over may still be on its way into
// it). An over cut short ends with the gap of its last character (two) and
// the carrier a receiver needs after it to decide the gap's last bit; one
// cut inside a character or its gap ends with the steady carrier of the
// character's last bit before them.
int ReversalsAtTheEnd(const QString& path, double symbolRate = 31.25);

// What a receiver prints of the text decoded: a backspace takes back the
// character before it, a CR LF whole.
QString Printed(const QString& decoded);

// CR, LF and backspace shown, for messages.
std::string Visible(QString text);

} // namespace testsupport
