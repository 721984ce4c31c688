#pragma once
#include <QString>
#include <QStringList>

// A line-oriented text file of the program, always handled whole. Files are
// written as single-byte (Latin-1) text; CR LF separates lines and the last
// line has no line end. Failures are recorded and shown in a message box
// unless quiet.
class CTextFile {
public:
    CTextFile(const QString& strPath, bool bQuiet);
    // A definitions file of the program folder by its kind.
    explicit CTextFile(int nKind);
    virtual ~CTextFile() = default;

    bool Exists() const;
    // Empties the array and fills it with the file's lines. CR, LF and CR LF
    // each end one line. A file that is valid UTF-8 and holds bytes beyond
    // ASCII (an editor's) is read as UTF-8, any other as Latin-1.
    void ReadLines(QStringList& lines);
    // What cannot be written is kept and written later (see CPendingWrites);
    // the operator is told once for the file unless quiet. Characters beyond
    // Latin-1 are left out, and said once for the file, quiet or not. A file
    // a guard could not read whole at start, or named damaged when it was
    // chosen to load, is not written at all, by any name (RefusedFiles):
    // told in a box unless quiet, and not kept.
    void WriteLines(const QStringList& lines, bool bAppend);
    // The "#" comment block before the lines and the closing lines after them.
    static void AddHeader(QStringList& lines, int nKind);
    void ReportError(const QString& strFirst, const QString& strSecond);

    bool IsOk() const { return m_bOk; }
    // The last write was refused (RefusedFiles); the last error says why.
    bool IsRefused() const { return m_bRefused; }
    const QString& GetLastError() const { return m_strLastError; }
    const QString& GetPath() const { return m_strPath; }

    // Told, on the window's thread, of every write that was kept and went in
    // later (CPendingWrites), with the lines it wrote over the file: what
    // the file holds from then on.
    using KeptWriteListener = void (*)(const QString& strPath, const QStringList& lines);
    static void SetKeptWriteListener(KeptWriteListener pfnListener);
    // What was kept for the file is no longer to be written: the file holds
    // what its program holds again.
    static void ForgetKept(const QString& strPath);

    static QString FileName(int nKind);
    static QString ContentsText(int nKind);
    static bool HasWarningLines(int nKind);
    static QString RuleLine() { return QString(60, QLatin1Char('#')); }

    // Block sizes: files are read in 1 MB blocks and written in chunks of at
    // least 64 KB.
    static constexpr int kReadBlock = 1048576;
    static constexpr int kWriteFlush = 65536;

private:
    void Fail(const QString& strFirst, const QString& strDescription);
    void Refuse(const QString& strRefusal);
    void WriteNow(const QString& text, bool bAppend);

    bool m_bQuiet = false;
    bool m_bOk = false;
    bool m_bWriting = false;
    bool m_bRefused = false;
    QString m_strFailedFirst;
    QString m_strLastError;
    QString m_strPath;
};
