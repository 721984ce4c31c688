#pragma once
// A logbook file looked at as another program would: opened read-only,
// beside whatever connection the program under test holds.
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

} // namespace testsupport
