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
    // Appends the whole entry or nothing: the file is replaced in one step
    // by its old content plus the entry.
    static bool Append(const QString& strPath, const QByteArray& entry, QString* pstrError);
    // Adds the entry to each file in turn, telling every step through
    // setMessage ("Logbook: " and the path, "Logbook: updated"); a file that
    // cannot take it is skipped, and after the last file each failure is
    // told ("Logbook error: " and the path), in the message and in a box.
    // True when some file took the entry.
    static bool AppendToAll(QWidget* pParent, const QList<CLogbookFile>& files, const QString& strRecord,
                            const QString& strReceived, const std::function<void(const QString&)>& setMessage);
};
