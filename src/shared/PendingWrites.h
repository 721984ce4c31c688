#pragma once
// What the program could not write to a file (a full disk, a folder made
// read-only, a file in the way) is kept here, not dropped: the operator is
// told once per file which file and why, the write is tried again every few
// seconds and when the program closes, and closing says what is lost when a
// file still cannot be written.
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

class CPendingWrites {
public:
    // Writes the kept content; FALSE with why when it still cannot.
    using Writer = std::function<bool(QString* pstrWhy)>;
    // What closing tells of a file it still cannot write, from why; by
    // default the file, why, and that what was not written is lost.
    using LostText = std::function<QString(const QString& strWhy)>;

    // Tries writer now. FALSE when it failed: the write is then kept under
    // the file's path (in place of one kept before) and, with bTell, the
    // operator is told unless told already since the file was last written.
    static bool Write(const QString& strPath, Writer writer, bool bTell = true, LostText lost = {});
    // A write that failed elsewhere with strWhy, kept as Write keeps it.
    // strFirst is the error's own first words ("Error creating ...") when
    // the caller has them.
    static void Keep(const QString& strPath, Writer writer, const QString& strWhy, bool bTell = true,
                     const QString& strFirst = QString(), LostText lost = {});
    // How closing tells the kept write of the file, when one is kept.
    static void SetLostText(const QString& strPath, LostText lost);
    // The file was written: nothing kept for it any longer.
    static void Written(const QString& strPath);

    static bool IsKept(const QString& strPath);
    static QStringList KeptPaths();
    // Every kept write tried once more; the number still kept.
    static int RetryKept();
    // For the closing program: every kept write tried once more, and what
    // still failed told in one box as lost (on the error output when no one
    // is there to answer a box). The text told, empty when none.
    static QString AtClose(bool bBox = true);

    // How often kept writes are tried again (milliseconds).
    static void SetRetryInterval(int nMs);
    // Forgets everything kept (a test's fresh start).
    static void Reset();

    // The sentence that follows a failure told while the program runs.
    static QString KeptText();

private:
    static void Tell(const QString& strText);
    static void StartTimer();
};
