// FT-817 Corvane's numbers under a German and a French locale, which write
// 1.5 as "1,5": the logbook's record as stored, the frequency and offset
// texts of the memory files and lists, the I/O log's times and the scan
// graph's frequencies are as in the C locale.
#include "corvane/core/FieldDecoders.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/frontpanel/IOLogList.h"
#include "corvane/organisers/LogbookDatabase.h"
#include "corvane/organisers/LogbookRequests.h"
#include "corvane/organisers/ScanGraph.h"
#include "shared/PendingWrites.h"
#include "support/InLocale.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// The record of one contact as the logbook file holds it.
QStringList StoredContact(const QString& strPath)
{
    // The file is deleted first so that each call starts a new logbook, and the SELECT's first row
    // is the contact added here rather than one left over from the C-locale call.
    QFile::remove(strPath);
    QStringList stored;
    {
        // The store lives in its own block so it goes out of scope before the same file is opened
        // again through a separate QSqlDatabase connection.
        CLogbookDatabase store(strPath);
        CLogbookRequest r;
        r.strCallsign = QStringLiteral("DL1ABC");
        r.strMode = QStringLiteral("USB");
        r.strFrequency = CFrequencyText::Format(14070000);
        r.strPower = QStringLiteral("2.5 W");
        r.strSignal = QStringLiteral("S9");
        // tm{} zeroes every field before six are set. tm_year counts from 1900 and tm_mon from 0,
        // so 2024 - 1900 and 3 give the "2024-04-01 10:05:07" expected below.
        r.utc = std::tm{};
        r.utc.tm_year = 2024 - 1900;
        r.utc.tm_mon = 3;
        r.utc.tm_mday = 1;
        r.utc.tm_hour = 10;
        r.utc.tm_min = 5;
        r.utc.tm_sec = 7;
        // If the add fails, the one-element list returned can never equal the expected nine-field
        // string.
        if (!store.Add(r))
            return {QStringLiteral("not added")};
    }
    {
        // A named connection leaves the default one alone. removeDatabase below needs every handle
        // to it gone, which is why db is closed and goes out of scope in this block first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locale look"));
        db.setDatabaseName(strPath);
        if (db.open()) {
            QSqlQuery q(db);
            // If the query fails or finds no row, stored stays empty and the joined result lacks
            // its first three fields.
            if (q.exec(QStringLiteral("SELECT DateTime, Frequency, Power FROM TABLEv010")) && q.next())
                stored << q.value(0).toString() << q.value(1).toString() << q.value(2).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locale look"));
    return stored;
}

QStringList Written()
{
    const QString logbook = testsupport::dataFolder() + QStringLiteral("/locale/FT-817 Logbook.mdb");
    QDir().mkpath(testsupport::dataFolder() + QStringLiteral("/locale"));
    // The order matches the expected string: three stored fields, then offsets 60000 → "600 KHz",
    // 160000 → "1.6 MHz" and 12345 → "123.45 KHz", then a frequency, a log time and a scan-graph
    // label.
    return StoredContact(logbook) + QStringList{OffsetText(60000).GetText(), OffsetText(160000).GetText(),
                                                OffsetText(12345).GetText(), CFrequencyText::Format(145500000),
                                                CIOLogModel::FormatTime(QTime(10, 11, 12, 345)),
                                                CScanGraphScale::FrequencyLabel(14070500)};
}

class CorvaneNumbersInEveryLocale : public ::testing::TestWithParam<const char*> {
protected:
    // Resets the shared CPendingWrites after each locale so the next parameter does not inherit
    // them.
    void TearDown() override { CPendingWrites::Reset(); }
};

} // namespace

TEST_P(CorvaneNumbersInEveryLocale, FilesListsAndTheLogbookWriteAsInTheCLocale)
{
    // Read before the locale object exists, so this is the baseline the localised run must match
    // item for item.
    const QStringList inC = Written();
    testsupport::InLocale locale(GetParam());
    // The test stops here if the system cannot give a locale that writes a decimal comma, since
    // the comparison would then prove nothing. Why() carries the reason.
    ASSERT_TRUE(locale.WritesADecimalComma()) << locale.Why();
    const QStringList here = Written();
    EXPECT_EQ(here.join(QLatin1Char('|')).toStdString(),
              "2024-04-01 10:05:07|14.070.000|2.5 W|600 KHz|1.6 MHz|123.45 KHz|145.500.000|10:11:12.345|14.0705");
    EXPECT_EQ(here, inC);
}

INSTANTIATE_TEST_SUITE_P(Locales, CorvaneNumbersInEveryLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Gives the test names "de_DE" and "fr_FR": the first five
                             // characters, dropping the ".UTF-8" that a test name may not hold.
                             return std::string(info.param).substr(0, 5);
                         });
