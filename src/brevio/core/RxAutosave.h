#pragma once
// The periodic save of a channel's received text: the bytes inserted since
// the last save go to the end of (or, on the first save of a run without the
// append option, replace) the channel's text file. The file is written on
// the writer thread; the window's thread only hands the bytes over.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

class QObject;

class CRxAutosave {
public:
    // The file of a channel (0-3, shown as 1-4); an empty folder is the
    // program's data folder.
    static QString FileName(const QString& strDir, int nChannel, bool bAddDate, const QDate& localDate);

    enum Result { Nothing, Handed, Saved, Failed };
    // What a save came to, on the window's thread: Saved or Failed, the
    // file, why it failed, and bReport for the first failure of any channel
    // after a save that worked, so the operator hears of a failing folder
    // once, not every minute nor once for each channel.
    using Done = std::function<void(Result eResult, const QString& strPath, const QString& strError, bool bReport)>;

    // Hands the bytes to the writer thread and empties them (Handed), or
    // Nothing when there are none. What the file cannot take is kept and
    // written before the next save's bytes. done is called later while
    // pContext (when given) still lives.
    Result Save(QByteArray& unsaved, int nChannel, const QDate& localDate, QObject* pContext = nullptr,
                Done done = {});
    Result Save(QByteArray& unsaved, int nChannel, QObject* pContext = nullptr, Done done = {});
    // Every save handed over is in its file (or kept) and told: the closing
    // program's last saves.
    static void WaitForSaves();

    bool HasSavedOnce() const { return m_bSavedOnce; }
    QString GetLastPath() const { return m_strLastPath; }
    // Whether the bytes handed over last ended a line (true before any):
    // text that must start on a line of its own in the file asks this.
    bool EndsAtLineStart() const { return m_bAtLineStart; }

private:
    static bool& toldFailing();

    bool m_bSavedOnce = false;
    bool m_bAtLineStart = true;
    QString m_strLastPath;
};
