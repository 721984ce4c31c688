#pragma once
// The settings live in one file that the program writes as they change.
// When it cannot be written the operator hears of it once, with the file and
// why, not at every change; the values go on working and go with the next
// write that works, and closing tries once more and says so when that fails
// too, since what was not written is then lost.
#include <QString>
#include <functional>
#include <memory>

class CSettingsFileCheck {
public:
    // Writes the file; FALSE with why when it could not be written.
    using Writer = std::function<bool(QString* pstrWhy)>;
    using FileName = std::function<QString()>;
    // Why the file found at start could not be read, or nothing.
    using Unreadable = std::function<QString()>;
    CSettingsFileCheck(Writer writer, FileName fileName, Unreadable unreadable = {});

    // What to tell at start, or nothing: a file that could not be read is
    // said once, and left as it is.
    QString AtStart();
    // What to tell after a change was stored, or nothing: written, or told
    // already since the last write that worked.
    QString AfterChange();
    // What to tell at closing, or nothing.
    QString AtClose();

    // The program's settings file, told in a box of the main window.
    static void CheckAfterChange();
    // The same once the program runs, for a file it could not read.
    static void CheckAtStart();
    // The same once the values written now are all in (from any thread);
    // nothing once the program has closed.
    static void CheckSoon();
    // Writes it once more; when that fails it is told with every other file
    // closing cannot write (CPendingWrites::AtClose).
    static void CheckAtClose();

private:
    QString Failed(const QString& strWhy, bool bClosing) const;
    static QString FailedText(const QString& strFile, const QString& strWhy, bool bClosing);
    QString UnreadableText() const;
    void Keep(const QString& strWhy) const;
    // TRUE when the file was written now; else kept to be tried again.
    bool Write(QString* pstrWhy);

    Writer m_writer;
    FileName m_fileName;
    Unreadable m_unreadable;
    // Shared with the kept write, whose retry clears it when it writes the
    // file: a failure after that is a new one, told again.
    std::shared_ptr<bool> m_pTold = std::make_shared<bool>(false);
};
