#pragma once
// What Tx > Open File and the Beacon's Open take from a file into text that
// goes on air. The text is read as it was written: UTF-8 when the file is
// valid UTF-8, else one byte a character in Windows' Western European set
// (Windows-1252: Latin-1 with printable signs in 0x80-0x9F, such as the
// curly quotes and dashes a Windows editor writes), and as UTF-16 or UTF-32
// where the file says so with its byte-order mark or, for UTF-16 without
// one, by the zero bytes of its plain letters (an editor's "Unicode"): their
// marks and zeros would otherwise go into the pane and on air. What PSK31
// cannot send (OneLine::SendsOnAir) is left out here, and the caller says
// it, as every other way into a transmit pane does. A file that is no text
// (control characters all through it: a program, a picture) is refused. Of
// a long file only the first kMaxChars characters are taken, counted as the
// pane counts them (a line end is one): the pane would grow slow to edit,
// and that much text already takes hours to send.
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
        // What PSK31 cannot send, left out of the text taken, in its order.
        QString strLeftOut;
        // Characters of the file left out after kMaxChars.
        bool bCut = false;
        // Bytes of the whole file.
        qint64 nFileBytes = 0;
        // The encoding it was read in ("UTF-8", "UTF-16", "Windows-1252"...).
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
    // pane (as many characters as it holds of the file), that the file is no
    // text, and that a long file was cut.
    static QString ReadingMessage(const QString& strPath);
    static QString TakenMessage(const QString& strPath, const Result& result);
    static QString NotTextMessage(const QString& strPath);
    static QString CutMessage(const QString& strPath, const Result& result);
};
