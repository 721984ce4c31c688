#pragma once
// PSK31 Brevio's tags file as an operator's editor may leave it: saved as
// UTF-16, so that it holds bytes but no tag the program can read.
#include <QByteArray>
#include <QString>

namespace testsupport {

// Text of one byte per character as an editor saves it in UTF-16: a
// byte-order mark, then each byte followed by a zero byte.
QByteArray InUtf16(const QByteArray& latin1);

// A tags file of one own-station tag, "Rig" = "FT-817 5 W", in UTF-16.
QByteArray Utf16TagsFile();
// That file written to path (its folder made first); false when it could
// not be written.
bool WriteUtf16TagsFile(const QString& path);

// A file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

} // namespace testsupport
