#pragma once
// Logbook files: each contact is appended as an ADIF record, optionally
// after the received conversation as "# " comment lines, and followed by a
// blank line. Single-byte text with CR LF line ends.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

class CLogbookFile {
public:
    QString m_strPath;
    bool m_bInclude = false;

    // The configured files, file 1 first.
    static QList<CLogbookFile> ConfiguredFiles();
    // The bytes appended for one entry; strReceived has '\n' line ends.
    static QByteArray EntryBytes(const QString& strRecord, bool bInclude, const QString& strReceived);
    // Appends the whole entry or nothing, at the end of the file in place
    // once another program's lock on it is let go (it waits a moment for
    // that); a missing file is made.
    static bool Append(const QString& strPath, const QByteArray& entry, QString* pstrError);
    // Adds the entry to each file in turn, telling every step through
    // setMessage ("Logbook: " and the path, "Logbook: updated"); a file that
    // cannot take it is skipped, and after the last file each failure is
    // told ("Logbook error: " and the path), in the message and in a box.
    // The files that could not take it come back; with bKeep their entry is
    // kept and written when they can take it (CPendingWrites). pbWritten is
    // set when some file took the entry.
    static QList<CLogbookFile> AppendToAll(QWidget* pParent, const QList<CLogbookFile>& files,
                                           const QString& strRecord, const QString& strReceived,
                                           const std::function<void(const QString&)>& setMessage, bool bKeep,
                                           bool* pbWritten = nullptr);
    // A contact logged by the operator: through the Add To Logfile dialog
    // when confirmation is on (it stays open with the record while a file
    // cannot take it; Add tries again those files only), else at once, kept
    // for the files that cannot take it yet. True when some file took it.
    static bool AddContact(QWidget* pParent, const QList<CLogbookFile>& files, const QString& strRecord,
                           const QString& strReceived, const std::function<void(const QString&)>& setMessage);
};
