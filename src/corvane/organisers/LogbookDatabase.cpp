#include "corvane/organisers/LogbookDatabase.h"

#include "corvane/core/DocView.h"
#include "corvane/organisers/LogbookDateText.h"
#include "corvane/organisers/LogbookRequests.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "shared/MainWindow.h"
#include "shared/PendingWrites.h"
#include "shared/VersionInfo.h"
#include "shared/ui/Win32Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

namespace {
const QString kTable = QStringLiteral("TABLEv010");
const QString kFileName = QStringLiteral("FT-817 Logbook.mdb");
const QString kDateField = QStringLiteral("DateTime");
const QString kStoredDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// How long a statement waits for another program's lock: a moment, since
// it waits on the window's thread, and the radio is polled there too.
const QString kBusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=100");

// The engine's "busy" and "locked", with or without their extended codes.
bool isLockedError(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == 5 || code == 6);
}

// The engine's "database or disk is full".
bool isFullError(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && code == 13;
}

// The engine could not write the file: read-only to it, not to be opened
// for writing, or refused as it wrote. Reading may need a write too: a
// change left half made (by a write refused midway) is undone first.
bool isUnwritableError(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == 3 || code == 8 || code == 10 || code == 14);
}

// The engine would not write through the connection: it holds the file for
// reading only (made while the file could not be written), or the file was
// deleted or moved away under it. A connection made now may write.
bool isReadOnlyConnectionError(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && code == 8;
}

// Whether the file could be opened for writing now; never makes one.
bool canBeWritten(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

QString nextConnectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("FT-817 Logbook %1").arg(++serial);
}

// A change left half made in the file (a write refused midway): the engine
// undoes it before anything is read, which a read-only connection cannot.
bool isLeftUnfinished(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("776");
}

// Where a logbook file cut short (a copy that stopped, a disk that filled
// up) stops, by its header's page size and count; empty when it holds all
// the bytes its header gives it, or when its header cannot tell (the engine
// then judges it). The engine would read what is missing as zeros: empty
// rows, rows with their ends blank.
QString cutShortReason(const QString& path, const QByteArray& head, qint64 size)
{
    static const QByteArray kind("SQLite format 3\0", 16);
    constexpr qint64 kHeader = 100;
    if (size < kHeader)
        return size > 0 && kind.startsWith(head.left(16))
                   ? QStringLiteral("it ends after %1 bytes, inside its %2-byte header").arg(size).arg(kHeader)
                   : QString();
    if (!head.startsWith(kind))
        return {};
    auto number = [&head](int at, int bytes) {
        quint32 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | quint8(head[at + i]);
        return n;
    };
    qint64 pageSize = number(16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    // A file of another layout, or one whose count the header does not vouch
    // for (written by an old engine), or whose pages a journal or a
    // write-ahead log beside it takes back or adds to: the engine's to judge.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return {};
    if (quint8(head[18]) == 2 || quint8(head[19]) == 2 || QFileInfo::exists(path + QStringLiteral("-journal")))
        return {};
    const qint64 pages = number(28, 4);
    if (pages == 0 || number(24, 4) != number(92, 4))
        return {};
    const qint64 whole = pages * pageSize;
    if (size >= whole)
        return {};
    if (size % pageSize == 0)
        return QStringLiteral("it ends after %1 of its %2 bytes, after page %3 of %4")
            .arg(size)
            .arg(whole)
            .arg(size / pageSize)
            .arg(pages);
    return QStringLiteral("it ends after %1 of its %2 bytes, inside page %3 of %4")
        .arg(size)
        .arg(whole)
        .arg(size / pageSize + 1)
        .arg(pages);
}

// Opens a second connection for a look at a file, and removes it again on
// every way out: read-only, or (bMayWrite) one that may undo a change left
// half made in the file, as any program that opens it for writing does,
// but never creates a file.
class SecondLook {
public:
    explicit SecondLook(const QString& strPath, bool bMayWrite = false) : m_strName(nextConnectionName())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strName);
        if (bMayWrite) {
            db.setDatabaseName(QUrl::fromLocalFile(strPath).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;") + kBusyTimeout);
        } else {
            db.setDatabaseName(strPath);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + kBusyTimeout);
        }
        m_bOpen = db.open();
        if (!m_bOpen)
            m_error = db.lastError();
    }
    ~SecondLook()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_strName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_strName);
    }
    bool IsOpen() const { return m_bOpen; }
    QSqlError Error() const { return m_error; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_strName, false); }

private:
    QString m_strName;
    QSqlError m_error;
    bool m_bOpen = false;
};

// The store belongs to the main window, not to a static: it is closed with
// the window, or by the program's end without its display, while the SQL
// module it stands on is still there.
class StoreOwner final : public QObject {
public:
    explicit StoreOwner(QObject* pParent) : QObject(pParent) {}
    CLogbookDatabase store;
};

QPointer<StoreOwner> g_owner;
} // namespace

// An entry that could not be stored yet, with the identity and time it was
// given when the operator added it.
struct CLogbookDatabase::KeptEntry {
    QString strWhen;
    QString strId;
    QString texts[6];  // Frequency, Mode, Callsign, Power, Signal, Comment
};

namespace {
const char* const kTextFields[] = {"Frequency", "Mode", "Callsign", "Power", "Signal", "Comment"};

QString keptLine(const QString& when, const QString* texts)
{
    // Date and time, callsign, frequency, mode: enough to log it by hand.
    QStringList parts = {when, texts[2], texts[0], texts[1]};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}
} // namespace

QMap<QString, QList<CLogbookDatabase::KeptEntry>>& CLogbookDatabase::KeptEntries()
{
    static QMap<QString, QList<KeptEntry>> kept;
    return kept;
}

int CLogbookDatabase::KeptCount(const QString& strPath)
{
    return int(KeptEntries().value(strPath).size());
}

const QStringList& CLogbookDatabase::FieldNames()
{
    static const QStringList names = {
        QStringLiteral("DateTime"), QStringLiteral("UniqueID"), QStringLiteral("Frequency"), QStringLiteral("Mode"),
        QStringLiteral("Callsign"), QStringLiteral("Power"),    QStringLiteral("Location"),  QStringLiteral("Signal"),
        QStringLiteral("Comment"),  QStringLiteral("UDF1"),     QStringLiteral("UDF2"),      QStringLiteral("UDF3"),
        QStringLiteral("UDF4"),     QStringLiteral("UDF5")};
    return names;
}

const QStringList& CLogbookDatabase::ColumnCaptions()
{
    static const QStringList captions = {QStringLiteral("Date UTC"), QStringLiteral("Callsign"),
                                         QStringLiteral("Frequency"), QStringLiteral("Mode"),
                                         QStringLiteral("Power"),    QStringLiteral("QTH"),
                                         QStringLiteral("Comment")};
    return captions;
}

const QStringList& CLogbookDatabase::ColumnFields()
{
    static const QStringList fields = {QStringLiteral("DateTime"), QStringLiteral("Callsign"),
                                       QStringLiteral("Frequency"), QStringLiteral("Mode"),
                                       QStringLiteral("Power"),    QStringLiteral("Location"),
                                       QStringLiteral("Comment")};
    return fields;
}

QString CLogbookDatabase::MapCaptionToField(const QString& strCaption)
{
    static const std::pair<const char*, const char*> table[] = {
        {"Callsign", "Callsign"}, {"Comment", "Comment"}, {"Date UTC", "DateTime"}, {"Frequency", "Frequency"},
        {"QTH", "Location"},      {"Mode", "Mode"},       {"Power", "Power"}};
    for (const auto& [caption, field] : table)
        if (strCaption == QLatin1String(caption))
            return QString::fromLatin1(field);
    return {};
}

QString CLogbookDatabase::DefaultPath()
{
    return platform::dataFilePath(kFileName);
}

CLogbookDatabase::CLogbookDatabase(const QString& strPath)
    : m_strPath(strPath), m_strConnection(nextConnectionName())
{
}

CLogbookDatabase::~CLogbookDatabase()
{
    Close();
}

QSqlDatabase CLogbookDatabase::Db() const
{
    return QSqlDatabase::database(m_strConnection, false);
}

void CLogbookDatabase::Report(const QString& strText) const
{
    const CVersionInfo version;
    platform::messageBox(m_pOwner ? m_pOwner : GetMainWindow(), strText, version.GetProductName(),
                         platform::MB_OK | platform::MB_ICONWARNING);
}

CLogbookDatabase::Existing CLogbookDatabase::CheckExisting(QString& strWhy, QSqlError& error) const
{
    QFile file(m_strPath);
    if (!platform::openRegularFile(file, &strWhy))
        return ExistingForeign;
    const QByteArray head = file.read(100);
    const qint64 size = file.size();
    file.close();
    strWhy = cutShortReason(m_strPath, head, size);
    if (!strWhy.isEmpty())
        return ExistingCut;
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        strWhy = QStringLiteral("it is not an SQLite database");
        return ExistingForeign;
    }
    // Asked directly, so that a lock held by another program shows as what
    // it is rather than as a file without tables, and a logbook that cannot
    // be read before it is written (a change left half made in it) as one
    // that cannot be written.
    std::unique_ptr<SecondLook> look;
    std::unique_ptr<QSqlQuery> tables;
    for (const bool bMayWrite : {false, true}) {
        look = std::make_unique<SecondLook>(m_strPath, bMayWrite);
        if (!look->IsOpen()) {
            error = look->Error();
            strWhy = error.text();
            return isUnwritableError(error) ? ExistingUnwritable : ExistingForeign;
        }
        tables = std::make_unique<QSqlQuery>(look->Db());
        if (tables->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            break;
        error = tables->lastError();
        strWhy = error.text();
        tables.reset();
        if (isLockedError(error))
            return ExistingLocked;
        // The half-made change is undone, when the file can be written, by
        // a look that may write.
        if (!bMayWrite && isLeftUnfinished(error))
            continue;
        return isUnwritableError(error) ? ExistingUnwritable : ExistingForeign;
    }
    QString table;
    while (tables->next()) {
        const QString name = tables->value(0).toString();
        if (name.compare(kTable, Qt::CaseInsensitive) == 0)
            table = name;
    }
    tables.reset();
    if (table.isEmpty()) {
        strWhy = QStringLiteral("it holds no table %1").arg(kTable);
        return ExistingForeign;
    }
    const QSqlRecord record = look->Db().record(table);
    for (const QString& field : FieldNames()) {
        if (record.indexOf(field) < 0) {
            strWhy = QStringLiteral("its table %1 has no field %2").arg(kTable, field);
            return ExistingForeign;
        }
    }
    return ExistingOk;
}

QString CLogbookDatabase::LockedText() const
{
    return QStringLiteral("another program is using the logbook \"%1\"").arg(QDir::toNativeSeparators(m_strPath));
}

bool CLogbookDatabase::Open()
{
    const OpenResult result = TryOpen();
    if (result == OpenLocked)
        Report(QStringLiteral("Couldn't open Logbook database: ") + LockedText() +
               QStringLiteral(". Reload opens it once that program has let it go."));
    return result == OpenDone;
}

void CLogbookDatabase::ForgetIfStale()
{
    if (!m_bOpen)
        return;
    // Deleted, moved away or replaced under the open connection, which would
    // go on reading the old file and refuse every write: the next use opens
    // what is at the path, or starts a new logbook there.
    const QString identity = platform::fileIdentity(m_strPath);
    if (identity.isEmpty() || identity != m_strIdentity) {
        Close();
        return;
    }
    // Made while the file could not be written, the connection only reads
    // it, however writable it has become since.
    if (m_bReadOnly && canBeWritten(m_strPath))
        Close();
}

CLogbookDatabase::OpenResult CLogbookDatabase::TryOpen(QString* pstrWhy, bool bQuiet)
{
    m_bOpenUnwritable = false;
    ForgetIfStale();
    if (m_bOpen)
        return OpenDone;
    const QFileInfo info(m_strPath);
    // An empty file holds nothing to lose: it becomes the logbook.
    const bool bNew = !info.exists() || (info.isFile() && info.size() == 0);
    if (!bNew) {
        QString why;
        QSqlError error;
        switch (CheckExisting(why, error)) {
        case ExistingOk:
            break;
        case ExistingLocked:
            return OpenLocked;
        case ExistingUnwritable:
            m_bOpenUnwritable = true;
            why = WhyNotWritten(error);
            if (pstrWhy)
                *pstrWhy = why;
            else
                Report(QStringLiteral("Couldn't open Logbook database: \"%1\" could not be written (%2).")
                           .arg(QDir::toNativeSeparators(m_strPath), why));
            return OpenFailed;
        case ExistingCut:
            if (bQuiet && pstrWhy)
                *pstrWhy = QStringLiteral("it is cut short: %1").arg(why);
            else
                Report(QStringLiteral("Couldn't open Logbook database: \"%1\" is cut short (%2). "
                                      "The file is left as it is and the logbook stays closed.")
                           .arg(QDir::toNativeSeparators(m_strPath), why));
            return OpenForeign;
        case ExistingForeign:
            if (bQuiet && pstrWhy)
                *pstrWhy = QStringLiteral("it is not an FT-817 Corvane logbook: %1").arg(why);
            else
                Report(QStringLiteral("Couldn't open Logbook database: \"%1\" is not an FT-817 Corvane logbook (%2). "
                                      "The file is left as it is and the logbook stays closed.")
                           .arg(QDir::toNativeSeparators(m_strPath), why));
            return OpenForeign;
        }
    } else {
        QDir().mkpath(info.absolutePath());
    }
    const bool bExisted = info.exists();
    // The engine opens a file it cannot write for reading alone, and keeps
    // it so: such a connection is made anew once the file can be written.
    m_bReadOnly = bExisted && !canBeWritten(m_strPath);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnection);
        db.setDatabaseName(m_strPath);
        db.setConnectOptions(kBusyTimeout);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_strConnection);
            const QString why = WhyNotWritten(error);
            if (pstrWhy)
                *pstrWhy = why;
            else
                Report((bNew ? QStringLiteral("Couldn't create Logbook database: ")
                             : QStringLiteral("Couldn't open Logbook database: ")) +
                       QStringLiteral("\"%1\" could not be written (%2).").arg(QDir::toNativeSeparators(m_strPath), why));
            return OpenFailed;
        }
    }
    m_bOpen = true;
    if (bNew && !CreateTable(pstrWhy)) {
        Close();
        // A file this call made and could not finish would look foreign next time.
        if (!bExisted)
            QFile::remove(m_strPath);
        return OpenFailed;
    }
    m_strIdentity = platform::fileIdentity(m_strPath);
    return OpenDone;
}

QString CLogbookDatabase::WhyNotWritten(const QSqlError& error) const
{
    if (isLockedError(error))
        return LockedText();
    if (isFullError(error))
        return CWin32Error(ENOSPC).GetText();
    // The engine says only that it could not open or write; the file system
    // says why: the file itself, or its folder, which must take the
    // engine's journal beside it.
    const QFileInfo info(m_strPath);
    if (info.exists()) {
        QFile file(m_strPath);
        if (!file.open(QIODevice::ReadWrite))
            return file.errorString();
    }
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.logbook-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    return error.text();
}

void CLogbookDatabase::Close()
{
    if (!QSqlDatabase::contains(m_strConnection))
        return;
    {
        QSqlDatabase db = Db();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_strConnection);
    m_bOpen = false;
    m_bReadOnly = false;
    m_strIdentity.clear();
}

bool CLogbookDatabase::CreateTable(QString* pstrWhy)
{
    // Text columns compare and sort without regard to case, as the logbook
    // always has; each holds at most 255 characters.
    QStringList columns;
    for (const QString& field : FieldNames()) {
        if (field == kDateField)
            columns << QStringLiteral("[%1] TEXT").arg(field);
        else
            columns << QStringLiteral("[%1] TEXT COLLATE NOCASE CHECK (length([%1]) <= %2)").arg(field).arg(kTextSize);
    }
    QSqlQuery query(Db());
    if (!query.exec(QStringLiteral("CREATE TABLE [%1] (%2)").arg(kTable, columns.join(QStringLiteral(", "))))) {
        const QString why = WhyNotWritten(query.lastError());
        if (pstrWhy)
            *pstrWhy = why;
        else
            Report(QStringLiteral("Couldn't create Logbook table: \"%1\" could not be written (%2).")
                       .arg(QDir::toNativeSeparators(m_strPath), why));
        return false;
    }
    return true;
}

bool CLogbookDatabase::Reload(int nMaximum, const CLogbookQuery& query, QList<Row>& rows)
{
    for (int attempt = 0;; ++attempt) {
        rows.clear();
        // A logbook that could not be opened before (a foreign file since
        // moved away, a folder since made writable) is tried again, and what
        // still fails is said.
        if (!Open()) {
            m_bReadWaits = m_bOpenUnwritable;
            return false;
        }
        QSqlError error;
        if (ReadRows(nMaximum, query, rows, error)) {
            m_bReadWaits = false;
            return true;
        }
        // A change left half made in the file, which a connection that only
        // reads cannot undo: one made now may, when the file can be written.
        if (attempt == 0 && isReadOnlyConnectionError(error) && !m_bReadOnly) {
            Close();
            continue;
        }
        ReportReadError(error);
        m_bReadWaits = isUnwritableError(error);
        return false;
    }
}

bool CLogbookDatabase::CanBeReadAgain() const
{
    return m_bReadWaits && canBeWritten(m_strPath);
}

bool CLogbookDatabase::ReadAgain(int nMaximum, const CLogbookQuery& query, QList<Row>& rows)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        rows.clear();
        QString why;
        if (TryOpen(&why, true) != OpenDone)
            return false;
        QSqlError error;
        if (ReadRows(nMaximum, query, rows, error)) {
            m_bReadWaits = false;
            return true;
        }
        rows.clear();
        if (!isReadOnlyConnectionError(error) || m_bReadOnly)
            return false;
        Close();
    }
    return false;
}

bool CLogbookDatabase::ReadRows(int nMaximum, const CLogbookQuery& query, QList<Row>& rows, QSqlError& error)
{
    const int limit = std::max(0, std::min(nMaximum, kRowLimit));
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    // An empty clause leaves its blank: "Select * From [TABLEv010]  order by ...".
    // Entries equal in every key (two contacts in one second) come newest first.
    const QString order = query.strOrder.isEmpty() ? query.strOrder : query.strOrder + QStringLiteral(", rowid DESC");
    q.prepare(QStringLiteral("Select rowid, * From [%1] %2 %3 LIMIT ?").arg(kTable, query.strFilter, order));
    for (const QVariant& value : query.filterValues)
        q.addBindValue(value);
    q.addBindValue(limit);
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    // Which list column each field of the table fills.
    const QSqlRecord record = q.record();
    QList<int> columnOf(record.count(), -1);
    int uniqueIdField = -1;
    // Field 0 is the rowid asked for first; the table's own fields follow.
    for (int i = 1; i < record.count(); ++i) {
        columnOf[i] = int(ColumnFields().indexOf(record.fieldName(i)));
        if (record.fieldName(i) == QLatin1String("UniqueID"))
            uniqueIdField = i;
    }
    while (rows.size() < limit && q.next()) {
        Row row;
        row.columns = QStringList(kColumnCount, QString());
        if (uniqueIdField >= 0)
            row.strUniqueId = q.value(uniqueIdField).toString();
        row.nRowId = q.value(0).toLongLong();
        for (int i = 0; i < record.count(); ++i) {
            if (columnOf[i] < 0)
                continue;
            const QVariant value = q.value(i);
            QString text = value.isNull() ? QString() : value.toString();
            if (record.fieldName(i) == kDateField && !text.isEmpty()) {
                const QDateTime when = ParseStoredDate(text);
                if (when.isValid())
                    text = DateText(when);
            }
            row.columns[columnOf[i]] = text;
        }
        rows.append(row);
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return false;
    }
    return true;
}

void CLogbookDatabase::ReportReadError(const QSqlError& error) const
{
    QString why;
    if (isLockedError(error))
        why = LockedText() + QStringLiteral(". Reload again once that program has let it go.");
    else if (isUnwritableError(error))
        why = QStringLiteral("\"%1\" could not be written (%2). Reload reads it once the file can be written.")
                  .arg(QDir::toNativeSeparators(m_strPath), WhyNotWritten(error));
    else
        why = error.text();
    Report(QStringLiteral("Error reading Logbook table: ") + why);
}

void CLogbookDatabase::ReportAddLocked() const
{
    Report(QStringLiteral("Error adding Logbook entry: ") + LockedText() +
           QStringLiteral(". The entry stays in the Add window: add it again once that program has let the "
                          "logbook go."));
}

bool CLogbookDatabase::Insert(const KeptEntry& entry, QSqlError& error)
{
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("INSERT INTO [%1] ([DateTime], [UniqueID], [Frequency], [Mode], [Callsign], "
                             "[Power], [Signal], [Comment]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(kTable));
    q.addBindValue(entry.strWhen);
    q.addBindValue(entry.strId);
    // An empty field is stored as an empty text: only the fields this
    // program never writes stay unset.
    for (const QString& text : entry.texts)
        q.addBindValue(text.isNull() ? QString(QLatin1String("")) : text);
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

bool CLogbookDatabase::StoreKept(const QString& strPath, QString* pstrWhy)
{
    QList<KeptEntry>& kept = KeptEntries()[strPath];
    if (kept.isEmpty())
        return true;
    // A connection of its own: the program's store may be gone by the time
    // the program closes. It says nothing itself: it is tried again every
    // few seconds, behind whatever the operator does, and its callers say
    // why it failed where the operator asked for it.
    CLogbookDatabase store(strPath);
    QString why;
    const OpenResult opened = store.TryOpen(&why, true);
    if (opened != OpenDone) {
        if (pstrWhy)
            *pstrWhy = opened == OpenLocked ? store.LockedText() : why;
        return false;
    }
    while (!kept.isEmpty()) {
        QSqlError error;
        if (!store.Insert(kept.first(), error)) {
            if (pstrWhy)
                *pstrWhy = store.WhyNotWritten(error);
            return false;
        }
        kept.removeFirst();
    }
    return true;
}

void CLogbookDatabase::KeepEntry(const KeptEntry& entry, const QString& strWhy)
{
    const QString path = m_strPath;
    KeptEntries()[path].append(entry);
    CPendingWrites::Keep(
        path, [path](QString* pstrWhy) { return StoreKept(path, pstrWhy); }, strWhy, false, QString(),
        [path](const QString& strWhy) {
            QStringList lines;
            for (const KeptEntry& e : KeptEntries().value(path))
                lines << keptLine(e.strWhen, e.texts);
            return QStringLiteral("These logbook entries could not be added to \"%1\" (%2):\n%3\n"
                                  "What was not written is lost when the program ends.")
                .arg(QDir::toNativeSeparators(path), strWhy, lines.join(QLatin1Char('\n')));
        });
    ReportKept(strWhy);
}

void CLogbookDatabase::ReportKept(const QString& strWhy) const
{
    // Said at every Add the file does not take, with the file's reason: the
    // operator logs a contact each time, and each is not in the file yet.
    Report(QStringLiteral("Error adding Logbook entry: \"%1\" could not be written (%2). The entry is kept and "
                          "added to the logbook as soon as the file can be written, and when the program closes.")
               .arg(QDir::toNativeSeparators(m_strPath), strWhy));
}

bool CLogbookDatabase::Add(CLogbookRequest& request)
{
    request.nDone = 0;
    request.nKept = 0;
    const QString* const texts[] = {&request.strFrequency, &request.strMode,   &request.strCallsign,
                                    &request.strPower,     &request.strSignal, &request.strComment};
    for (int i = 0; i < 6; ++i) {
        if (texts[i]->size() > kTextSize) {
            Report(QStringLiteral("Error adding Logbook entry: The field %1 takes at most %2 characters.")
                       .arg(QLatin1String(kTextFields[i]))
                       .arg(kTextSize));
            return false;
        }
    }
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTimeUtc();
    const std::tm& t = request.utc;
    QDateTime when(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                   Qt::UTC);
    // A dialog that never synchronised has no time: the entry is made now.
    if (!when.isValid() || !when.date().isValid() || !when.time().isValid())
        when = now.toUTC();

    ++m_nCounter;
    KeptEntry entry;
    entry.strWhen = StoredDate(when);
    entry.strId = UniqueId(now.toSecsSinceEpoch(), now.time().msec(), m_nCounter);
    for (int i = 0; i < 6; ++i)
        entry.texts[i] = *texts[i];

    // Entries kept before go in first, in the order they were made.
    if (KeptCount(m_strPath) > 0) {
        KeptEntries()[m_strPath].append(entry);
        QString why;
        if (StoreKept(m_strPath, &why)) {
            CPendingWrites::Written(m_strPath);
            request.nDone = 1;
            return true;
        }
        CPendingWrites::Keep(
            m_strPath, [path = m_strPath](QString* pstrWhy) { return StoreKept(path, pstrWhy); }, why, false);
        ReportKept(why);
        request.nKept = 1;
        return false;
    }

    QString why;
    switch (TryOpen(&why)) {
    case OpenDone:
        break;
    case OpenLocked:
        ReportAddLocked();
        return false;
    case OpenForeign:
        return false;
    case OpenFailed:
        KeepEntry(entry, why);
        request.nKept = 1;
        return false;
    }
    QSqlError error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Insert(entry, error)) {
            request.nDone = 1;
            return true;
        }
        if (!isReadOnlyConnectionError(error) || m_bReadOnly || attempt > 0)
            break;
        // The connection only reads what is now writable (the file went
        // away under it and another took its place, or it became writable
        // as the connection was made): the entry goes into the file at the
        // path through a new one.
        Close();
        const OpenResult reopened = TryOpen(&why);
        if (reopened == OpenLocked) {
            ReportAddLocked();
            return false;
        }
        if (reopened == OpenForeign)
            return false;
        if (reopened == OpenFailed) {
            KeepEntry(entry, why);
            request.nKept = 1;
            return false;
        }
    }
    if (isLockedError(error)) {
        ReportAddLocked();
        return false;
    }
    KeepEntry(entry, WhyNotWritten(error));
    request.nKept = 1;
    return false;
}

int CLogbookDatabase::Delete(const QStringList& uniqueIds)
{
    QList<Row> rows;
    for (const QString& id : uniqueIds) {
        Row row;
        row.strUniqueId = id;
        rows << row;
    }
    return Delete(rows);
}

int CLogbookDatabase::Delete(const QList<Row>& rows)
{
    if (!m_bOpen)
        return 0;
    const QString listed = m_strIdentity;
    ForgetIfStale();
    // Another file put in its place (a copy put back) holds a record listed
    // with a UniqueID under that identity; one listed by its place alone
    // may be another record there.
    bool bReplaced = false;
    if (!m_bOpen) {
        const QString identity = platform::fileIdentity(m_strPath);
        // Gone: nothing to delete; the next Reload starts a new logbook.
        if (identity.isEmpty())
            return 0;
        bReplaced = identity != listed;
        if (!ReopenForDelete())
            return 0;
    }
    // 1 deleted, 0 not there as listed, -1 not written (error tells why).
    auto deleteOne = [this](const Row& row, QSqlError& error) {
        QSqlDatabase db = Db();
        db.transaction();
        QSqlQuery q(db);
        if (row.strUniqueId.isEmpty() && row.nRowId >= 0) {
            // No identity to go by: the record at its place, unless one with
            // an identity has taken that place since.
            q.prepare(QStringLiteral("DELETE FROM [%1] WHERE rowid = ? AND ([UniqueID] IS NULL OR [UniqueID] = '')")
                          .arg(kTable));
            q.addBindValue(row.nRowId);
        } else {
            // One record per identity, even when it occurs twice.
            q.prepare(QStringLiteral("DELETE FROM [%1] WHERE rowid = (SELECT rowid FROM [%1] WHERE [UniqueID] = ? LIMIT 1)")
                          .arg(kTable));
            q.addBindValue(row.strUniqueId);
        }
        if (q.exec() && db.commit())
            return q.numRowsAffected() > 0 ? 1 : 0;
        error = q.lastError().isValid() ? q.lastError() : db.lastError();
        db.rollback();
        return -1;
    };
    int deleted = 0;
    int missing = 0;
    bool bReopened = false;
    QSqlError failed;
    for (const Row& row : rows) {
        if (bReplaced && row.strUniqueId.isEmpty()) {
            ++missing;
            continue;
        }
        QSqlError error;
        int result = deleteOne(row, error);
        // A connection that only reads what can be written now: once more
        // through a new one.
        if (result < 0 && isReadOnlyConnectionError(error) && !m_bReadOnly && !bReopened) {
            bReopened = true;
            Close();
            if (!ReopenForDelete())
                return deleted;
            result = deleteOne(row, error);
        }
        if (result > 0)
            ++deleted;
        else if (result == 0)
            ++missing;
        else if (!failed.isValid())
            failed = error;
    }
    if (failed.isValid())
        ReportNotDeleted(WhyNotWritten(failed));
    if (missing > 0)
        ReportNotAsListed(missing, int(rows.size()));
    return deleted;
}

bool CLogbookDatabase::ReopenForDelete()
{
    QString why;
    switch (TryOpen(&why)) {
    case OpenDone:
        return true;
    case OpenLocked:
        ReportNotDeleted(LockedText());
        return false;
    case OpenForeign:
        return false;  // said already
    case OpenFailed:
        ReportNotDeleted(why);
        return false;
    }
    return false;
}

void CLogbookDatabase::ReportNotDeleted(const QString& strWhy) const
{
    Report(QStringLiteral("Error deleting Logbook entries: \"%1\" could not be written (%2). "
                          "The entries not deleted stay in the logbook.")
               .arg(QDir::toNativeSeparators(m_strPath), strWhy));
}

void CLogbookDatabase::ReportNotAsListed(int nMissing, int nChosen) const
{
    // Not there as listed: gone already, or changed by another program.
    Report(QStringLiteral("%1 of the %2 Logbook entries chosen were not deleted: \"%3\" no longer holds them "
                          "as they were listed (another program may have changed it). Reload shows it as it is.")
               .arg(nMissing)
               .arg(nChosen)
               .arg(QDir::toNativeSeparators(m_strPath)));
}

QString CLogbookDatabase::UniqueId(qint64 nSeconds, int nMilliseconds, int nCounter)
{
    return QStringLiteral("%1-%2-%3")
        .arg(quint32(nSeconds), 8, 16, QLatin1Char('0'))
        .arg(quint16(nMilliseconds), 4, 16, QLatin1Char('0'))
        .arg(quint32(nCounter), 8, 16, QLatin1Char('0'))
        .toUpper();
}

bool CLogbookDatabase::BuildOrder(const CLogbookSortRequest& request, CLogbookQuery& query)
{
    const QString first = MapCaptionToField(request.strKey[0]);
    if (first.isEmpty())
        return false;
    auto direction = [](int bAscending) { return bAscending ? QStringLiteral("ASC") : QStringLiteral("DESC"); };
    QString order = QStringLiteral("order by [%1] %2").arg(first, direction(request.bAscending[0]));
    for (int k = 1; k < 3; ++k) {
        if (request.strKey[k].isEmpty())
            continue;
        const QString field = MapCaptionToField(request.strKey[k]);
        if (!field.isEmpty())
            order += QStringLiteral(", [%1] %2").arg(field, direction(request.bAscending[k]));
    }
    query.strOrder = order;
    return true;
}

void CLogbookDatabase::BuildFilter(const CLogbookFilterRequest& request, CLogbookQuery& query, const QLocale& locale)
{
    query.strFilter.clear();
    query.filterValues.clear();
    if (request.bRemove)
        return;
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && request.strCaption[k].isEmpty())
            continue;
        const QString field = MapCaptionToField(request.strCaption[k]);
        if (field.isEmpty())
            continue;
        query.strFilter += query.strFilter.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral(" AND ");
        if (field == kDateField) {
            // A date is typed as the list shows it; the stored form is taken too.
            const QString shown = CLogbookDateText::SqlExpression(field, locale);
            const QVariant value = request.bExact[k] ? QVariant(request.strValue[k])
                                                     : QVariant(ContainsPattern(request.strValue[k]));
            query.strFilter += request.bExact[k]
                                   ? QStringLiteral("(%1 = ? COLLATE NOCASE OR [%2] = ?)").arg(shown, field)
                                   : QStringLiteral("(%1 LIKE ? ESCAPE '\\' OR [%2] LIKE ? ESCAPE '\\')").arg(shown, field);
            query.filterValues << value << value;
            continue;
        }
        // The engine's own comparisons fold the case of A to Z alone; the
        // pattern names both cases of every letter, "æ" as "[æÆ]".
        query.strFilter += QStringLiteral("([%1] GLOB ?)").arg(field);
        query.filterValues << CaselessPattern(request.strValue[k], !request.bExact[k]);
    }
}

QString CLogbookDatabase::ContainsPattern(const QString& strValue)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : strValue) {
        switch (c.unicode()) {
        case '*': pattern += QLatin1Char('%'); break;
        case '?': pattern += QLatin1Char('_'); break;
        case '%':
        case '_':
        case '\\':
            pattern += QLatin1Char('\\');
            pattern += c;
            break;
        default: pattern += c; break;
        }
    }
    return pattern + QLatin1Char('%');
}

QString CLogbookDatabase::CaselessPattern(const QString& strValue, bool bContains)
{
    // Never a null text: that would be bound as NULL, which matches nothing.
    QString pattern = bContains ? QStringLiteral("*") : QStringLiteral("");
    for (const char32_t c : strValue.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (bContains && (c == U'*' || c == U'?')) {
            pattern += one;  // any run, any one character
            continue;
        }
        const QString lower = one.toLower();
        const QString upper = one.toUpper();
        QStringList forms{one};
        for (const QString& form : {lower, upper})
            if (form.size() == one.size() && !forms.contains(form))
                forms << form;
        if (forms.size() > 1)
            pattern += QLatin1Char('[') + forms.join(QString()) + QLatin1Char(']');
        else if (c == U'*' || c == U'?' || c == U'[')
            pattern += QLatin1Char('[') + one + QLatin1Char(']');
        else
            pattern += one;
    }
    return bContains ? pattern + QLatin1Char('*') : pattern;
}

QString CLogbookDatabase::StoredDate(const QDateTime& utc)
{
    return utc.toUTC().toString(kStoredDateFormat);
}

QDateTime CLogbookDatabase::ParseStoredDate(const QString& strStored)
{
    // Stored times are UTC and are read as UTC from the start: read as local
    // time, one inside the reader's missing hour of summer time is no time.
    QDateTime when = QDateTime::fromString(strStored.left(19) + QStringLiteral(" UTC"),
                                           kStoredDateFormat + QStringLiteral(" t"));
    if (!when.isValid()) {
        // The ISO forms; one without a zone of its own is UTC too.
        when = QDateTime::fromString(strStored + QLatin1Char('Z'), Qt::ISODate);
        if (!when.isValid() && QDate::fromString(strStored, Qt::ISODate).isValid())
            when = QDateTime(QDate::fromString(strStored, Qt::ISODate), QTime(0, 0), Qt::UTC);
        if (!when.isValid())
            when = QDateTime::fromString(strStored, Qt::ISODate);
    }
    if (when.isValid())
        when = QDateTime(when.date(), when.time(), Qt::UTC);
    return when;
}

QString CLogbookDatabase::DateText(const QDateTime& utc)
{
    return CLogbookDateText::Text(utc);
}

CLogbookDatabase& GetLogbookDatabase()
{
    if (!g_owner) {
        // Without a main window (a window of its own in a test), the
        // application object ends it.
        QObject* owner = CMDIFrameWnd::GetMainFrameWnd();
        g_owner = new StoreOwner(owner ? owner : QCoreApplication::instance());
    }
    return g_owner->store;
}

void ResetLogbookDatabase()
{
    delete g_owner;
}
