#pragma once
// The settings file in the usual ini layout, written so that a write that
// does not reach the disk whole (a full disk) is taken as failed and leaves
// the old file as it was: QSettings' own ini writer takes a short write for
// a good one and puts the cut or empty file in place.
#include <QSettings>
#include <QString>

namespace platform {

class CheckedIniFormat {
public:
    // The format to open the settings file with.
    static QSettings::Format format();
    // Why the last write failed ("No space left on device"), or nothing.
    static QString lastError();
    // Why bytes cannot be a settings file in this layout ("it holds UTF-16
    // text", "it ends in the middle of a line", "it ends before its last
    // line"), or nothing: read as one
    // anyway they give junk names or half values, and the next write puts
    // those and the defaults over the operator's settings.
    static QString unreadableWhy(const QByteArray& bytes);
};

} // namespace platform
