#pragma once
// The station logbook's store: "FT-817 Logbook.mdb" in the data folder, an
// SQLite file with the one table "TABLEv010" of 14 fields. It opens the file
// (creating file and table when there is none, never touching a file that
// is not one of ours), reads the newest rows under an order and a filter,
// stores entries and deletes them by their UniqueID. Every statement binds
// the operator's values; nothing typed is pasted into SQL.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct CLogbookRequest;
struct CLogbookSortRequest;
struct CLogbookFilterRequest;
class QSqlDatabase;
class QSqlError;
class QWidget;

// The order and filter a list is read under. The filter clause is empty or
// begins "WHERE" and holds one '?' per value.
struct CLogbookQuery {
    QString strOrder = QStringLiteral("order by [DateTime] DESC");
    QString strFilter;
    QVariantList filterValues;
};

class CLogbookDatabase {
public:
    static constexpr int kRowLimit = 100;
    static constexpr int kFieldCount = 14;
    static constexpr int kColumnCount = 7;
    static constexpr int kTextSize = 255;

    // The table's fields in creation order.
    static const QStringList& FieldNames();
    // The list's captions and the field each column shows.
    static const QStringList& ColumnCaptions();
    static const QStringList& ColumnFields();
    // The field a sort or filter caption stands for; empty for none.
    static QString MapCaptionToField(const QString& strCaption);

    // The default file: the data folder's "FT-817 Logbook.mdb".
    static QString DefaultPath();

    explicit CLogbookDatabase(const QString& strPath = DefaultPath());
    ~CLogbookDatabase();
    CLogbookDatabase(const CLogbookDatabase&) = delete;
    CLogbookDatabase& operator=(const CLogbookDatabase&) = delete;

    // Where the messages of failures are shown (null: the main window).
    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }
    QWidget* GetOwner() const { return m_pOwner; }
    // The clock of UniqueIDs and of entries without a time (tests set it).
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    const QString& GetPath() const { return m_strPath; }
    bool IsOpen() const { return m_bOpen; }
    // Opens the file, or creates it with its table when there is none. A
    // file that is not a logbook of ours is reported and left as it is, as
    // is one cut short (told so, with where it stops); one another program
    // holds locked is reported as such. A logbook deleted since it was
    // opened is started anew at its path. TRUE when open. No statement
    // waits more than a moment for another program's lock.
    bool Open();
    void Close();

    struct Row {
        QString strUniqueId;
        QStringList columns;  // kColumnCount texts
        // The record's place in the file: the one way to name a record that
        // another program wrote without a UniqueID.
        qint64 nRowId = -1;
    };
    // At most nMaximum (and never more than kRowLimit) rows under the query,
    // opening the logbook first when it is not open. FALSE after the
    // failure to open was shown, or after "Error reading Logbook table: ..."
    // (rows read so far stay).
    bool Reload(int nMaximum, const CLogbookQuery& query, QList<Row>& rows);
    // Whether the last Reload could not read the logbook because its file
    // could not be written: a change left half made in it (a write refused
    // midway) is undone, by writing, before anything is read.
    bool IsWaitingToBeWritable() const { return m_bReadWaits; }
    // Such a logbook's file can be written now.
    bool CanBeReadAgain() const;
    // Reload without a word, for the list to come back by itself once the
    // file can be written; FALSE (the rows empty) when it still cannot be
    // read, which the operator's next Reload says.
    bool ReadAgain(int nMaximum, const CLogbookQuery& query, QList<Row>& rows);
    // Stores the entry and sets its done flag; "Error adding Logbook entry:
    // ..." otherwise (saying so when another program holds the logbook
    // locked). An entry without a valid time gets the current time. When the
    // file cannot be written (a folder or file not writable, a full disk) the
    // entry is kept with the program's other unwritten files: each such Add
    // tells which file and why, the entry is stored as soon as it can be
    // (entries kept before it go first) and closing tells it as lost when it
    // still cannot; its kept flag is set.
    bool Add(CLogbookRequest& request);
    // Deletes one record per identity (the first that has it); a record that
    // cannot be deleted is skipped, and when the file could not be written
    // that is said once with the file and why. Returns how many went.
    int Delete(const QStringList& uniqueIds);
    // The same for rows as listed: one without a UniqueID (another program
    // wrote it so) is the record at its place, while it has none still and
    // the file is the one it was listed from.
    int Delete(const QList<Row>& rows);
    // The entries of the file at strPath still waiting to be stored.
    static int KeptCount(const QString& strPath);

    // The entries added since the store was opened (the third part of a UniqueID).
    int GetCounter() const { return m_nCounter; }
    // "%08X-%04X-%08X": seconds since 1970, milliseconds, counter.
    static QString UniqueId(qint64 nSeconds, int nMilliseconds, int nCounter);

    // The order of a sort request; FALSE (query unchanged) when key 1 names no field.
    static bool BuildOrder(const CLogbookSortRequest& request, CLogbookQuery& query);
    // The filter of a filter request; conditions whose caption names no field
    // are left out. A date condition compares with the date as the list
    // shows it in the locale (or with its stored form).
    static void BuildFilter(const CLogbookFilterRequest& request, CLogbookQuery& query,
                            const QLocale& locale = QLocale::system());
    // A "contains" value as a LIKE pattern: '*' and '?' keep their meaning
    // of any run and any one character; '%', '_' and '\' are literal.
    static QString ContainsPattern(const QString& strValue);
    // A value as a GLOB pattern that matches it whatever the case of its
    // letters, any letters ("æ" and "Æ" alike); contained anywhere, with
    // '*' and '?' as above, or the whole text, every character literal.
    static QString CaselessPattern(const QString& strValue, bool bContains);

    // The "Date UTC" text of a stored date: the short date and the time.
    static QString DateText(const QDateTime& utc);
    // The stored form of a date and back.
    static QString StoredDate(const QDateTime& utc);
    static QDateTime ParseStoredDate(const QString& strStored);

private:
    // Unwritable: a logbook that cannot be read before the file is written;
    // Cut: one that stops before its last page ends.
    enum Existing { ExistingOk, ExistingForeign, ExistingLocked, ExistingUnwritable, ExistingCut };
    enum OpenResult { OpenDone, OpenLocked, OpenFailed, OpenForeign };
    struct KeptEntry;
    Existing CheckExisting(QString& strWhy, QSqlError& error) const;
    // Open without a word about a lock (each caller says it its own way);
    // a foreign file is reported unless bQuiet, when pstrWhy takes why; a
    // file that cannot be opened or created is reported too, unless pstrWhy
    // takes why.
    OpenResult TryOpen(QString* pstrWhy = nullptr, bool bQuiet = false);
    // Why the engine could not write the file, in the file system's words
    // where the engine has none of its own ("unable to open database file").
    QString WhyNotWritten(const QSqlError& error) const;
    bool Insert(const KeptEntry& entry, QSqlError& error);
    // Keeps the entry for its later store, telling why.
    void KeepEntry(const KeptEntry& entry, const QString& strWhy);
    // An Add whose entry is kept says so, with the file's reason.
    void ReportKept(const QString& strWhy) const;
    // Stores what is kept for the file at strPath, oldest first; FALSE with
    // why when the file still cannot take it.
    static bool StoreKept(const QString& strPath, QString* pstrWhy);
    static QMap<QString, QList<KeptEntry>>& KeptEntries();
    // Closes a connection that no longer stands for the file at the path:
    // the file deleted, another put in its place, or (opened while the file
    // could not be written, which the engine then only reads, for good) the
    // file writable now. The next use opens the file as it is.
    void ForgetIfStale();
    // Opens the logbook again after ForgetIfStale closed it under Delete,
    // saying why when it cannot; FALSE then.
    bool ReopenForDelete();
    void ReportNotDeleted(const QString& strWhy) const;
    void ReportNotAsListed(int nMissing, int nChosen) const;
    // The rows of a Reload through the open connection; FALSE with the
    // engine's error.
    bool ReadRows(int nMaximum, const CLogbookQuery& query, QList<Row>& rows, QSqlError& error);
    bool CreateTable(QString* pstrWhy = nullptr);
    void Report(const QString& strText) const;
    QString LockedText() const;
    void ReportReadError(const QSqlError& error) const;
    void ReportAddLocked() const;
    QSqlDatabase Db() const;

    QString m_strPath;
    QString m_strConnection;
    QWidget* m_pOwner = nullptr;
    std::function<QDateTime()> m_now;
    bool m_bOpen = false;
    // The file could not be written when the connection was made.
    bool m_bReadOnly = false;
    // The last open found a logbook that cannot be read before it is written.
    bool m_bOpenUnwritable = false;
    // The last Reload failed so, or as it read (IsWaitingToBeWritable).
    bool m_bReadWaits = false;
    // The file the connection was made on (platform::fileIdentity).
    QString m_strIdentity;
    int m_nCounter = 0;
};

// The program's one logbook store; it lives as long as the main window
// (with none, as long as the application object).
CLogbookDatabase& GetLogbookDatabase();
// Closes and forgets it: the next use opens a new one (counter from 0).
void ResetLogbookDatabase();
