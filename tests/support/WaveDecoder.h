#pragma once
// What went on air, read back from the wave file PSK31 Brevio recorded its
// output into: the file as another program reads it (libsndfile, by what its
// header says), decoded by the DSP engine as a receive channel would.
#include <QList>
#include <QString>
#include <QStringList>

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

// The same text but for the last character of one of them: what a pane
// marks sent against what went on air, the character on air as the
// transmission broke off decoded or not.
bool SameButTheLastCharacter(const QString& a, const QString& b);

} // namespace testsupport
