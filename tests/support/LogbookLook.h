#pragma once
// A logbook file looked at, or written, as another program would, beside
// whatever connection the program under test holds.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// The callsigns the logbook file holds, in the order they were added.
inline QStringList LoggedCalls(const QString& file)
{
    QStringList calls;
    const QString name = QStringLiteral("test logbook reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT Callsign FROM TABLEv010 ORDER BY rowid")))
                while (q.next())
                    calls << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return calls;
}

// Statements run on the file in one connection of the test's own, closed
// again; false when one failed.
inline bool WriteLogbook(const QString& file, const QStringList& statements)
{
    bool ok = true;
    const QString name = QStringLiteral("test logbook writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            ok = ok && q.exec(statement);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The table of the logbook as FT-817 Corvane makes it.
inline QString LogbookTable()
{
    QStringList fields;
    for (const char* field : {"DateTime", "UniqueID", "Frequency", "Mode", "Callsign", "Power", "Location", "Signal",
                              "Comment", "UDF1", "UDF2", "UDF3", "UDF4", "UDF5"})
        fields << QStringLiteral("[%1] TEXT").arg(QLatin1String(field));
    return QStringLiteral("CREATE TABLE [TABLEv010] (%1)").arg(fields.join(QStringLiteral(", ")));
}

// A contact another program adds: its UniqueID is its callsign.
inline QString LogbookContact(const char* call, const char* when)
{
    return QStringLiteral("INSERT INTO TABLEv010 (DateTime, UniqueID, Frequency, Mode, Callsign, Power, Comment) "
                          "VALUES ('%1', '%2', '14.070.000', 'USB', '%2', '5.0 W', '')")
        .arg(QLatin1String(when), QLatin1String(call));
}

} // namespace testsupport
