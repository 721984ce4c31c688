#pragma once
// The one door every write of a file in both programs goes through: it asks
// whether the file may be written over (RefusedFiles) and whether it is an
// ordinary file (a pipe or a device in its place is never written nor
// replaced by a file), then opens it the way the write goes in. A writer of
// its own (the DSP library's output wave, the printer's PDF) is asked here
// before it opens the file by its name.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace platform {

enum class WriteWay {
    // A new file put in the old one's place in one rename: a write that
    // fails leaves the old file as it was.
    Replace,
    // Bytes added at the end of the file there, never made here: read and
    // write when it can be read (its last byte looked at), else write only.
    Append,
    // Opened by another library by its name: asked here, opened there.
    ByLibrary,
};

// What the door opened: the new file of a Replace, committed by the writer;
// the descriptor of an Append, closed with this.
struct FileForWriting {
    FileForWriting() = default;
    FileForWriting(const FileForWriting&) = delete;
    FileForWriting& operator=(const FileForWriting&) = delete;
    ~FileForWriting();

    std::unique_ptr<QSaveFile> replacement;
    int fd = -1;
    // The descriptor reads too.
    bool readable = false;
    // Not opened because the file is one the program leaves as it is: why
    // says so in the program's words.
    bool refused = false;
};

// Opens strPath for writing the way given; bytes is what the write puts in
// it (for the words of a refusal; empty for a library's file). False, with
// why, when refused (opened.refused), when the path holds no ordinary file,
// or when the system would not open it.
bool openForWriting(const QString& strPath, WriteWay way, FileForWriting& opened, QString* why = nullptr,
                    const QByteArray& bytes = {});

} // namespace platform
