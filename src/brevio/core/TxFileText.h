#pragma once
// What Tx > Open File takes from a file into the transmit pane. The text is
// read as the program reads its text files (UTF-8 when the file is valid
// UTF-8, else one byte a character), and as UTF-16 or UTF-32 where the file
// says so with its byte-order mark or, for UTF-16 without one, by the zero
// bytes of its plain letters (an editor's "Unicode"): their marks and zeros
// would otherwise go into the pane and on air. A file that is no text (a
// control character no text holds, a program, a picture) is refused. Of a
// long file only the first kMaxChars characters are taken: the pane would
// grow slow to edit, and that much text already takes hours to send.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class CTxFileText {
public:
    static constexpr qsizetype kMaxChars = 65536;

    enum class Outcome { Text, NotText, Unreadable };
    struct Result {
        Outcome outcome = Outcome::Unreadable;
        // The text taken, its lines separated by CR LF, no line end after the
        // last (a file's last line end ends its last line).
        QString strText;
        // Characters of the file left out after kMaxChars.
        bool bCut = false;
        // Bytes of the whole file.
        qint64 nFileBytes = 0;
        // The encoding it was read in ("UTF-8", "UTF-16", "Latin-1"...).
        QString strEncoding;
        // Why it could not be read.
        QString strError;
    };

    // The text of a file's first bytes; bWhole when they are all of it (a
    // sequence cut short at the end of the bytes is then an error, else it
    // is left for the part not read).
    static Result FromBytes(const QByteArray& bytes, bool bWhole);
    // Reads the file, only as much of it as kMaxChars can need. Any thread.
    static Result Read(const QString& strPath);

    // What the operator is told: while the file is read, what went into the
    // pane, that the file is no text, and that a long file was cut.
    static QString ReadingMessage(const QString& strPath);
    static QString TakenMessage(const QString& strPath, const Result& result);
    static QString NotTextMessage(const QString& strPath);
    static QString CutMessage(const QString& strPath, const Result& result);
};
