#pragma once
// What went on air in a wave file that PSK31 Brevio's DSP engine wrote (its
// output wave file), decoded by the engine as a receiver hears it: BPSK31 at
// each audio frequency given, with AFC, as fast as the machine allows.
#include <QList>
#include <QString>
#include <QStringList>

// One text per frequency, in the order given; an empty list, and the reason
// in error, when the file could not be decoded.
QStringList DecodeOnAir(const QString& path, const QList<int>& frequencies, QString* error);
