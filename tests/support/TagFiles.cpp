/*
 * Builds a UTF-16 little-endian tags file as bytes, writes it where a test needs it, and reads any
 * file back raw.
 */
#include "support/TagFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QByteArray InUtf16(const QByteArray& latin1)
{
    // Each byte becomes the low byte of a little-endian unit, so "AB" gives FF FE 41 00 42 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : latin1)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    return utf16;
}

QByteArray Utf16TagsFile()
{
    return InUtf16("#\r\n100 Rig\r\n102 1\r\n103 1\r\n104 0\r\n106 FT-817 5 W\r\n-@-\r\n#@filetype=0");
}

bool WriteUtf16TagsFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = Utf16TagsFile();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
