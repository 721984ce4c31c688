// FT-817 Corvane on its X server, with what once stopped it for minutes: a
// DX-spot server (a real HTTP server of the test's) that sends 50 MB, 2 MB of
// lone '&', garbage, UTF-16 or named characters, and a logbook that another program (the test's
// own SQLite connection) holds locked or that is deleted while the program
// runs. Throughout, the radio is polled (the simulator's journal shows no
// pause) and the other program's link is answered.
#include "GuiTest.h"
#include "support/Lateness.h"

#include "corvane/core/LocalHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Longest pause between two frames of the poll (every 200 ms) that still
// counts as going on, on a busy machine.
constexpr qint64 kLongestPauseMs = 2000;

QString spotLine(const QString& spotter, const QString& frequency, const QString& dx, const QString& comment,
                 const QString& time)
{
    const QString head = spotter.leftJustified(17 - frequency.size(), QLatin1Char(' ')) + frequency;
    return head.leftJustified(18, QLatin1Char(' ')) + dx.leftJustified(12, QLatin1Char(' ')) +
           comment.leftJustified(30, QLatin1Char(' ')) + time;
}

QString pageText(const QString& heading, const QStringList& spots)
{
    return QStringLiteral("<HTML>\n<H4>%1</H4>\n<PRE>%2\n</PRE>\n</HTML>\n").arg(heading, spots.join(QLatin1Char('\n')));
}

const QStringList kSpots = {spotLine("G4ABC", "7025.3", "VP8LP", "Falklands CW", "1203 12 Mar"),
                            spotLine("DL1XYZ", "7012", "3Y0J", "Bouvet", "1201 12 Mar"),
                            spotLine("OH2BH", "7155.", "ZS6WAB", "SSB pile-up", "1159 12 Mar")};

class CorvaneNoFreeze : public GuiTest {
protected:
    // Frames journalled so far: where a stretch to check starts.
    int FramesNow() { return int(Radio().exchanges().size()); }
    // The longest pause of the poll from the frame before `from` to a frame
    // that came after now: a program that stopped shows its whole stop.
    qint64 LongestPauseSince(int from)
    {
        const int now = FramesNow();
        if (!Radio().waitForFrames(now + 1, WaitMs()))
            return -1;
        const QList<testsupport::Simulator::Exchange> frames = Radio().exchanges();
        qint64 longest = 0;
        for (int i = std::max(from, 1); i < frames.size(); ++i)
            longest = std::max(longest, frames[i].elapsedMs - frames[i - 1].elapsedMs);
        return longest;
    }
    // Until the condition holds, asking the program for the radio's
    // frequency as PSK31 Brevio does between the looks; every question not
    // answered within a second is counted, a second more what the machine
    // kept the two processes waiting.
    bool WaitAnswering(const std::function<bool()>& condition, int* unanswered)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > WaitMs())
                return false;
            QElapsedTimer asked;
            asked.start();
            const bool answered = CorvaneProcess::Send(2, 0, WaitMs()).has_value();
            if (!answered || asked.elapsed() > 1000 + m_late.SlackMs(2))
                ++*unanswered;
            QThread::msleep(50);
        }
        return true;
    }
    // The longest pause the poll may take: the program's and the
    // simulator's both take part in it.
    qint64 LongestPauseMs() const { return kLongestPauseMs + m_late.SlackMs(2); }
    testsupport::Lateness m_late;
    QString Title(const QString& className)
    {
        for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
            if (w.className == className)
                return w.title;
        return {};
    }
    QStringList Rows(const QString& list)
    {
        return GuiTest::Unescape(CorvaneProbe().Ask(QStringLiteral("text ") + list)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// ---------------------------------------------------------------- DX pages

class CorvaneDxPages : public CorvaneNoFreeze {
protected:
    bool Open()
    {
        if (!StartCorvane({{QStringLiteral("CDxClusterDialog::m_strHost"), server.hostAndPort()}}))
            return false;
        if (!ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > DX Cluster")))
            return false;
        return WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("focus")).contains(QLatin1String("|DX Cluster"));
        });
    }
    // "Refresh display", and the server offered again after a page that
    // could not be read, kept as it is.
    bool Refresh(bool serverOffered = false)
    {
        if (!ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>COXBitmapButton:2")))
            return false;
        if (!serverOffered)
            return true;
        if (!WaitFor([&] { return Title(QStringLiteral("CDxServerDialog")) == QLatin1String("DX-Spot Server"); }))
            return false;
        if (!WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLineEdit|")); }))
            return false;
        return Input().Key(QStringLiteral("Return"));
    }
    bool ShowsGoodPage()
    {
        return WaitFor([&] {
            return Title(QStringLiteral("CDxClusterDialog")) == QLatin1String("DX spots on 40m") &&
                   Rows(QStringLiteral("CDxClusterDialog>COwnListCtrl")).size() == 3;
        });
    }

    webtest::LocalHttpServerThread server;
};

} // namespace

TEST_F(CorvaneDxPages, A50MbPageIsRefusedWhileThePollAndTheOtherProgramGoOn)
{
    server.serve(pageText(QStringLiteral("DX spots on 40m"), kSpots).toLatin1());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(ShowsGoodPage()) << Title(QStringLiteral("CDxClusterDialog")).toStdString();

    // 50 MB of spot lines, as a server gone wrong sends them.
    QByteArray huge = pageText(QStringLiteral("Huge"), {}).toLatin1();
    huge.truncate(huge.indexOf("</PRE>"));
    const QByteArray line = kSpots[0].toLatin1() + '\n';
    huge.reserve(50 * 1024 * 1024 + line.size());
    while (huge.size() < 50 * 1024 * 1024)
        huge += line;
    server.serve(huge);
    huge.clear();
    const int from = FramesNow();
    const int asked = server.requests();
    ASSERT_TRUE(Refresh());
    int unanswered = 0;
    const QString refused = QStringLiteral("DX Cluster - the page was not read: it is larger than 2 MB, and no DX-spot page is that large");
    EXPECT_TRUE(WaitAnswering([&] { return Title(QStringLiteral("CDxClusterDialog")) == refused; }, &unanswered))
        << Title(QStringLiteral("CDxClusterDialog")).toStdString();
    EXPECT_EQ(server.requests(), asked + 1);
    EXPECT_EQ(unanswered, 0) << "the other program's questions went unanswered";
    const qint64 pause = LongestPauseSince(from);
    EXPECT_GE(pause, 0) << "the poll stopped";
    EXPECT_LT(pause, LongestPauseMs()) << "the poll paused; " << m_late.Describe().toStdString();
    EXPECT_TRUE(Rows(QStringLiteral("CDxClusterDialog>COwnListCtrl")).isEmpty());

    // The server is offered for correcting, kept, and the next page shows.
    server.serve(pageText(QStringLiteral("DX spots on 40m"), kSpots).toLatin1());
    ASSERT_TRUE(Refresh(true));
    EXPECT_TRUE(ShowsGoodPage()) << Title(QStringLiteral("CDxClusterDialog")).toStdString();
}

TEST_F(CorvaneDxPages, APageOfLoneAmpersandsIsListedWhileThePollAndTheOtherProgramGoOn)
{
    server.serve(pageText(QStringLiteral("DX spots on 40m"), kSpots).toLatin1());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(ShowsGoodPage()) << Title(QStringLiteral("CDxClusterDialog")).toStdString();

    // Nearly 2 MB of '&' after a spot: none starts a reference.
    const QString line = kSpots[0] + QString(2 * 1024 * 1024 - 300, QLatin1Char('&'));
    server.serve(pageText(QStringLiteral("Ampersands &amp; more"), {line, kSpots[1]}).toLatin1());
    const int from = FramesNow();
    ASSERT_TRUE(Refresh());
    int unanswered = 0;
    QStringList rows;
    EXPECT_TRUE(WaitAnswering(
        [&] {
            if (Title(QStringLiteral("CDxClusterDialog")) != QLatin1String("Ampersands & more"))
                return false;
            rows = Rows(QStringLiteral("CDxClusterDialog>COwnListCtrl"));
            return rows.size() == 2;
        },
        &unanswered))
        << Title(QStringLiteral("CDxClusterDialog")).toStdString();
    EXPECT_EQ(unanswered, 0) << "the other program's questions went unanswered";
    const qint64 pause = LongestPauseSince(from);
    EXPECT_GE(pause, 0) << "the poll stopped";
    EXPECT_LT(pause, LongestPauseMs()) << "the poll paused; " << m_late.Describe().toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')).value(0), "VP8LP");
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')).value(4), "Falklands CW");
}

TEST_F(CorvaneDxPages, GarbageAndUtf16PagesSayTheyHeldNoSpotsAndNamedCharactersKeepTheColumns)
{
    const QByteArray good = pageText(QStringLiteral("DX spots on 40m"), kSpots).toLatin1();
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    QStringEncoder utf16(QStringEncoder::Utf16, QStringEncoder::Flag::WriteBom);
    const QByteArray wide = utf16(pageText(QStringLiteral("DX spots on 40m"), kSpots));
    server.serve(good);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(ShowsGoodPage());

    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {{"garbage", garbage}, {"UTF-16", wide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.serve(c.body);
        ASSERT_TRUE(Refresh());
        EXPECT_TRUE(WaitFor([&] {
            return Title(QStringLiteral("CDxClusterDialog")) == QLatin1String("DX Cluster - the page held no spots");
        })) << Title(QStringLiteral("CDxClusterDialog")).toStdString();
        EXPECT_TRUE(Rows(QStringLiteral("CDxClusterDialog>COwnListCtrl")).isEmpty());
        server.serve(good);
        ASSERT_TRUE(Refresh());
        ASSERT_TRUE(ShowsGoodPage()) << Title(QStringLiteral("CDxClusterDialog")).toStdString();
    }

    // Names of characters in the page's source take their width there, as
    // the server lays its columns out: each is shown as its character, and
    // the columns after them are where the server put them.
    const QString shown = QString::fromUtf8("Qu\u00e9bec\u2026 \u00b0");
    const QString named = pageText(QStringLiteral("DX spots on 20m"),
                                   {spotLine("VE2&amp;C", "14025.0", "VP2E", QStringLiteral("Qu&eacute;bec&hellip; &deg;"),
                                             "1210 12 Mar"),
                                    kSpots[1]});
    server.serve(named.toLatin1());
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(WaitFor([&] { return Title(QStringLiteral("CDxClusterDialog")) == QLatin1String("DX spots on 20m"); }));
    const QStringList rows = Rows(QStringLiteral("CDxClusterDialog>COwnListCtrl"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')),
              QStringList({QStringLiteral("VP2E"), QStringLiteral(" 14025.0"), QStringLiteral("1210 12 Mar"),
                           QStringLiteral("VE2&C"), shown}))
        << rows[0].toStdString();
}

// ---------------------------------------------------------------- logbook

namespace {

// The other program: a connection of the test's own to the logbook file.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        m_bOpen = db.open();
    }
    ~OtherProgram()
    {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    bool Exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(kName, false));
        if (q.exec(sql))
            return true;
        m_error = q.lastError().text();
        return false;
    }
    QString Error() const { return m_error; }
    int Count()
    {
        QSqlQuery q(QSqlDatabase::database(kName, false));
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM TABLEv010")) && q.next() ? q.value(0).toInt() : -1;
    }

private:
    static constexpr const char* kName = "the other program";
    bool m_bOpen = false;
    QString m_error;
};

class CorvaneLockedLogbook : public CorvaneNoFreeze {
protected:
    QString LogbookPath() { return Corvane().Folder() + QStringLiteral("/data/FT-817 Logbook.mdb"); }
    std::optional<Window> LogbookFrame()
    {
        for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CLogbookFrame"))
                return w;
        return std::nullopt;
    }
    // View > Logbook Display: the first time it opens the logbook.
    bool OpenLogbook() { return ChooseMenu(CorvaneProbe(), QStringLiteral("View > Logbook Display")); }
    // ... and asked for again it comes up over the panel, its list shown.
    bool ShowLogbook()
    {
        if (!WaitFor([&] { return LogbookFrame().has_value(); }) || !WaitUntilActive(CorvaneProbe()))
            return false;
        if (!OpenLogbook())
            return false;
        return WaitFor([&] {
            const std::optional<Window> w = LogbookFrame();
            return w && w->state == QLatin1String("normal") &&
                   CorvaneProbe().Ask(QStringLiteral("text CLogbookView>COwnListCtrl")) != QLatin1String("none");
        });
    }
    bool ShowAddWindow()
    {
        return ClickOn(CorvaneProbe(), QStringLiteral("action:Toggle Add")) && WaitFor([&] {
                   return CorvaneProbe().Ask(QStringLiteral("focus")).contains(QLatin1String("|Logbook: Add Entry"));
               });
    }
    // The callsign typed over what the field holds.
    bool TypeCallsign(const QString& call)
    {
        const QString field = QStringLiteral("CLogbookAdd>QLineEdit:1");
        if (!WaitFor([&] { return FocusOn(CorvaneProbe(), field) && HasFocus(CorvaneProbe(), field); }))
            return false;
        return Input().Key(QStringLiteral("End shift+Home")) && Input().Type(call) && WaitFor([&] {
                   return GuiTest::Unescape(CorvaneProbe().Ask(QStringLiteral("text CLogbookAdd>QLineEdit:1"))) == call;
               });
    }
    bool ClickAdd() { return ClickOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>QPushButton:1")); }
    int AddedRows() { return int(Rows(QStringLiteral("CLogbookAdd>COwnListCtrl")).size()); }
    // The logbook window's rows; -1 while it is not shown.
    int LogbookRows()
    {
        if (CorvaneProbe().Ask(QStringLiteral("text CLogbookView>COwnListCtrl")) == QLatin1String("none"))
            return -1;
        return int(Rows(QStringLiteral("CLogbookView>COwnListCtrl")).size());
    }
    bool Reload() { return ClickOn(CorvaneProbe(), QStringLiteral("action:Reload")); }
    // The box that says the logbook is in use, answered with Return; the
    // poll and the other program's link go on meanwhile.
    void ExpectInUse(const QString& start, int from)
    {
        int unanswered = 0;
        const QString inUse = QStringLiteral("another program is using the logbook");
        EXPECT_TRUE(WaitAnswering(
            [&] {
                for (const Box& box : Boxes(CorvaneProbe()))
                    if (!box.answered && box.text.contains(inUse))
                        return true;
                return false;
            },
            &unanswered));
        const std::optional<Box> box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), inUse);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text.startsWith(start)) << box->text.toStdString();
        EXPECT_FALSE(box->text.contains(QLatin1String("not an FT-817 Corvane logbook"))) << box->text.toStdString();
        EXPECT_EQ(unanswered, 0) << "the other program's questions went unanswered";
        const qint64 pause = LongestPauseSince(from);
        EXPECT_GE(pause, 0) << "the poll stopped";
        EXPECT_LT(pause, LongestPauseMs()) << "the poll paused; " << m_late.Describe().toStdString();
    }
};

} // namespace

TEST_F(CorvaneLockedLogbook, IsSaidToBeInUseWithoutAPauseAndTheEntryKeptIsAddedOnceItIsFree)
{
    ASSERT_TRUE(StartCorvane());
    // A logbook of one contact, which the other program then holds whole.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LogbookPath()).absolutePath()));
    OtherProgram other(LogbookPath());
    QStringList fields;
    for (const char* f : {"DateTime", "UniqueID", "Frequency", "Mode", "Callsign", "Power", "Location", "Signal",
                          "Comment", "UDF1", "UDF2", "UDF3", "UDF4", "UDF5"})
        fields << QStringLiteral("[%1] TEXT").arg(QLatin1String(f));
    ASSERT_TRUE(other.Exec(QStringLiteral("CREATE TABLE [TABLEv010] (%1)").arg(fields.join(QStringLiteral(", ")))));
    ASSERT_TRUE(other.Exec(QStringLiteral("INSERT INTO [TABLEv010] ([DateTime], [UniqueID], [Callsign]) "
                                          "VALUES ('2024-03-12 12:00:00', '65F04400-0000-00000001', 'W1AW')")));
    ASSERT_TRUE(other.Exec(QStringLiteral("BEGIN EXCLUSIVE"))) << other.Error().toStdString();

    // Opened while held: in use, not foreign.
    int from = FramesNow();
    ASSERT_TRUE(OpenLogbook());
    ExpectInUse(QStringLiteral("Couldn't open Logbook database: another program"), from);
    ASSERT_TRUE(ShowLogbook());
    EXPECT_EQ(LogbookRows(), 0);

    // Add while held: in use, and the entry stays in the window.
    ASSERT_TRUE(ShowAddWindow());
    ASSERT_TRUE(TypeCallsign(QStringLiteral("DL1XYZ")));
    from = FramesNow();
    ASSERT_TRUE(ClickAdd());
    ExpectInUse(QStringLiteral("Error adding Logbook entry: another program"), from);
    EXPECT_EQ(GuiTest::Unescape(CorvaneProbe().Ask(QStringLiteral("text CLogbookAdd>QLineEdit:1"))),
              QStringLiteral("DL1XYZ"));
    EXPECT_EQ(AddedRows(), 0);

    // Reload while held: in use.
    from = FramesNow();
    ASSERT_TRUE(Reload());
    ExpectInUse(QStringLiteral("Couldn't open Logbook database: another program"), from);

    // Let go: the same entry is added, and Reload lists both contacts.
    ASSERT_TRUE(other.Exec(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(ClickAdd());
    EXPECT_TRUE(WaitFor([&] { return AddedRows() == 1; }));
    EXPECT_EQ(other.Count(), 2);
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(WaitFor([&] { return LogbookRows() == 2; })) << LogbookRows();
}

TEST_F(CorvaneLockedLogbook, DeletedWhileTheProgramRunsIsStartedAnewByAddAndByReload)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenLogbook());
    ASSERT_TRUE(ShowLogbook());
    ASSERT_TRUE(ShowAddWindow());
    ASSERT_TRUE(TypeCallsign(QStringLiteral("G4ABC")));
    ASSERT_TRUE(ClickAdd());
    ASSERT_TRUE(WaitFor([&] { return AddedRows() == 1; }));
    ASSERT_TRUE(QFile::exists(LogbookPath()));

    // Deleted: the next Add makes a new logbook there and stores the entry.
    ASSERT_TRUE(QFile::remove(LogbookPath()));
    ASSERT_TRUE(TypeCallsign(QStringLiteral("ZL1AAA")));
    ASSERT_TRUE(ClickAdd());
    EXPECT_TRUE(WaitFor([&] { return AddedRows() == 2; }));
    EXPECT_TRUE(QFile::exists(LogbookPath()));
    {
        OtherProgram other(LogbookPath());
        EXPECT_EQ(other.Count(), 1);
    }
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(WaitFor([&] {
        const QStringList rows = Rows(QStringLiteral("CLogbookView>COwnListCtrl"));
        return rows.size() == 1 && rows[0].contains(QLatin1String("ZL1AAA"));
    })) << Rows(QStringLiteral("CLogbookView>COwnListCtrl")).join(QLatin1Char('|')).toStdString();

    // Deleted again: Reload makes a new, empty one.
    ASSERT_TRUE(QFile::remove(LogbookPath()));
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(LogbookPath()) && LogbookRows() == 0; }));
}
