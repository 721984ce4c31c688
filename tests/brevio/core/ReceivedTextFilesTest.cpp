// Files of received text: the autosave's bytes and names, the rich-text
// writer, and logbook entries.
#include "platform/DataFolder.h"
#include "brevio/core/LogbookFile.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RtfWriter.h"
#include "brevio/core/RxAutosave.h"
#include "shared/PendingWrites.h"
#include "shared/WriteQueue.h"
#include "support/Poll.h"
#include "support/ReadOnlyMount.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "AutosavePiece.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <utility>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(RxAutosave, NamesAndTheDataFolderForAnEmptyFolder)
{
    const QDate day(2004, 5, 3);
    EXPECT_EQ(CRxAutosave::FileName(QStringLiteral("/logs"), 1, true, day), QStringLiteral("/logs/RX_Channel_2_03-May-2004.txt"));
    EXPECT_EQ(CRxAutosave::FileName(QStringLiteral("/logs"), 0, false, day), QStringLiteral("/logs/RX_Channel_1.txt"));
    // Not the root of the file system.
    EXPECT_EQ(CRxAutosave::FileName(QString(), 3, false, day),
              QDir(platform::dataFolder()).filePath(QStringLiteral("RX_Channel_4.txt")));
}

// What one save came to, once it is in the file.
struct Outcome {
    CRxAutosave::Result result = CRxAutosave::Nothing;
    QString error;
    bool report = false;
};

Outcome SaveAndWait(CRxAutosave& autosave, QByteArray& unsaved, int nChannel)
{
    Outcome outcome;
    outcome.result = autosave.Save(unsaved, nChannel, nullptr,
                                   [&outcome](CRxAutosave::Result eResult, const QString&, const QString& strError,
                                              bool bReport) {
                                       outcome.result = eResult;
                                       outcome.error = strError;
                                       outcome.report = bReport;
                                   });
    CRxAutosave::WaitForSaves();
    return outcome;
}

// Autosaves into folder, no date in the files' names, the first save of a
// run adding to the file or replacing it; the path of the channel's file.
QString AutosaveInto(const QString& folder, int nChannel, bool bAppend)
{
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    s.m_strAutosaveDir = folder;
    s.m_bAutosaveAddDate = 0;
    s.m_bAutosaveAppend = bAppend;
    return CRxAutosave::FileName(folder, nChannel, false, QDate());
}

TEST(RxAutosave, FirstSaveFollowsTheAppendOptionLaterSavesAppend)
{
    const QString path = AutosaveInto(testsupport::dataFolder(), 0, false);
    WriteAll(path, "yesterday");
    CRxAutosave autosave;
    QByteArray unsaved("abc\r\n");
    EXPECT_EQ(SaveAndWait(autosave, unsaved, 0).result, CRxAutosave::Saved);
    EXPECT_TRUE(unsaved.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("abc\r\n"));
    unsaved = "def\xD8";
    SaveAndWait(autosave, unsaved, 0);
    EXPECT_EQ(ReadAll(path), QByteArray("abc\r\ndef\xD8"));
    EXPECT_EQ(SaveAndWait(autosave, unsaved, 0).result, CRxAutosave::Nothing);

    // With the append option the first save of a run appends as well.
    CurrentSettings().m_bAutosaveAppend = 1;
    CRxAutosave next;
    unsaved = "ghi";
    SaveAndWait(next, unsaved, 0);
    EXPECT_EQ(ReadAll(path), QByteArray("abc\r\ndef\xD8ghi"));
}

TEST(RxAutosave, AFailedSaveKeepsTheTextAndIsReportedOnce)
{
    AutosaveInto(testsupport::dataFolder() + QStringLiteral("/missing/folder"), 1, true);
    const CPSK31Settings& s = CurrentSettings();
    CRxAutosave autosave;
    QByteArray unsaved("abc");
    Outcome o = SaveAndWait(autosave, unsaved, 1);
    EXPECT_EQ(o.result, CRxAutosave::Failed);
    EXPECT_TRUE(o.report);
    EXPECT_FALSE(o.error.isEmpty());
    // Held by the file's kept write from here on, not twice.
    EXPECT_TRUE(unsaved.isEmpty());
    unsaved = "def";
    o = SaveAndWait(autosave, unsaved, 1);
    EXPECT_EQ(o.result, CRxAutosave::Failed);
    EXPECT_FALSE(o.report);
    // Another channel into the same folder: not told again.
    CRxAutosave other;
    QByteArray otherText("uvw");
    o = SaveAndWait(other, otherText, 2);
    EXPECT_EQ(o.result, CRxAutosave::Failed);
    EXPECT_FALSE(o.report);
    // Once the folder is there, everything collected goes in.
    ASSERT_TRUE(QDir().mkpath(s.m_strAutosaveDir));
    unsaved = "ghi";
    EXPECT_EQ(SaveAndWait(autosave, unsaved, 1).result, CRxAutosave::Saved);
    EXPECT_EQ(ReadAll(s.m_strAutosaveDir + QStringLiteral("/RX_Channel_2.txt")), QByteArray("abcdefghi"));
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(ReadAll(s.m_strAutosaveDir + QStringLiteral("/RX_Channel_3.txt")), QByteArray("uvw"));
    QDir(s.m_strAutosaveDir).removeRecursively();
    unsaved = "x";
    EXPECT_TRUE(SaveAndWait(autosave, unsaved, 1).report);  // a new run of failures is told again
}

// Bytes this process has read and written through the system so far.
std::pair<qint64, qint64> BytesReadAndWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    qint64 read = -1, written = -1;
    if (io.open(QIODevice::ReadOnly))
        for (const QByteArray& line : io.readAll().split('\n')) {
            if (line.startsWith("rchar: "))
                read = line.mid(7).toLongLong();
            else if (line.startsWith("wchar: "))
                written = line.mid(7).toLongLong();
        }
    return {read, written};
}

// Hours on a busy band fill the channel's file; a minute's text is added to
// it as a minute's text, not as the file again. The disk's work (and the
// window's wait for it) stays that of the minute.
TEST(RxAutosave, ASaveWritesWhatWasAddedNotTheWholeFileAgain)
{
    const QString path = AutosaveInto(testsupport::dataFolder(), 0, true);
    QByteArray hours;
    while (hours.size() < 4 * 1024 * 1024)
        hours += "cq cq de qt9xvk qt9xvk pse k\r\n";
    WriteAll(path, hours);
    CRxAutosave autosave;
    QByteArray whole = hours;
    for (int minute = 0; minute < 3; ++minute) {
        QByteArray unsaved = "g4abc de qt9xvk ur 599 599 name bob bob minute " + QByteArray::number(minute) + "\r\n";
        whole += unsaved;
        const auto [readBefore, writtenBefore] = BytesReadAndWritten();
        ASSERT_GE(readBefore, 0);
        ASSERT_EQ(SaveAndWait(autosave, unsaved, 0).result, CRxAutosave::Saved);
        const auto [readAfter, writtenAfter] = BytesReadAndWritten();
        EXPECT_LT(writtenAfter - writtenBefore, 64 * 1024) << "minute " << minute;
        EXPECT_LT(readAfter - readBefore, 64 * 1024) << "minute " << minute;
    }
    EXPECT_TRUE(ReadAll(path) == whole);
}

// A save hands the bytes over and returns while the disk still works: the
// window goes on (here: its thread runs on while the writer is held).
TEST(RxAutosave, TheWindowGoesOnWhileTheFileIsWritten)
{
    const QString path = AutosaveInto(testsupport::dataFolder(), 2, false);
    // The writer busy with another file for as long as the test says.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> busy{false};
    CWriteQueue::Post([released, &busy] {
        busy = true;
        released.wait();
    });
    ASSERT_TRUE(testsupport::Poll([&] { return busy.load(); }, testsupport::longestWaitMs()));
    CRxAutosave autosave;
    QByteArray unsaved("qt9xvk de g4abc k\r\n");
    bool told = false;
    EXPECT_EQ(autosave.Save(unsaved, 2, nullptr,
                            [&told](CRxAutosave::Result eResult, const QString&, const QString&, bool) {
                                told = eResult == CRxAutosave::Saved;
                            }),
              CRxAutosave::Handed);
    EXPECT_TRUE(unsaved.isEmpty());
    EXPECT_FALSE(QFile::exists(path)) << "written on the window's thread";
    // More text comes in and is saved after the first, in order.
    unsaved = "g4abc de qt9xvk r r\r\n";
    autosave.Save(unsaved, 2);
    release.set_value();
    CRxAutosave::WaitForSaves();
    EXPECT_TRUE(told);
    EXPECT_EQ(ReadAll(path), QByteArray("qt9xvk de g4abc k\r\ng4abc de qt9xvk r r\r\n"));
}

// Ended by a KILL while it saves a minute after a minute: the file holds
// every save it finished, whole, and nothing torn in front of the end.
TEST(RxAutosave, AKillBetweenSavesLeavesEverySaveWhole)
{
    const QString folder = testsupport::dataFolder() + QStringLiteral("/killed");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = CRxAutosave::FileName(folder, 0, false, QDate());
    WriteAll(path, "yesterday\r\n");
    QProcess saver;
    saver.setProgram(QString::fromUtf8(AUTOSAVE_SAVER));
    saver.setArguments({folder});
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start();
    ASSERT_TRUE(saver.waitForStarted(testsupport::longestWaitMs()));
    int saved = 0;
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (saved < 40 && clock.elapsed() < testsupport::longestWaitMs()) {
        saver.waitForReadyRead(100);
        said += saver.readAll();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        saved = lines.last().trimmed().toInt();
    }
    ASSERT_GE(saved, 40) << said.toStdString();
    saver.kill();  // SIGKILL
    ASSERT_TRUE(saver.waitForFinished(testsupport::longestWaitMs()));
    said += saver.readAll();
    saved = said.trimmed().split('\n').last().trimmed().toInt();

    // Every piece told saved is there in order; behind them at most the
    // start of the ones that followed.
    const QByteArray file = ReadAll(path);
    QByteArray expected;
    for (int i = 0; i < saved; ++i)
        expected += AutosavePiece(i);
    ASSERT_TRUE(file.startsWith(expected)) << "pieces told saved: " << saved;
    QByteArray following;
    for (int i = saved; following.size() < file.size() - expected.size(); ++i)
        following += AutosavePiece(i);
    EXPECT_TRUE(following.startsWith(file.mid(expected.size()))) << "torn or foreign bytes after the last save";
}

TEST(RtfWriter, TextColoursAndEscapes)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontFamilies({QStringLiteral("Courier New")});
    red.setFontPointSize(10);
    red.setFontWeight(QFont::Bold);
    QTextCharFormat blue = red;
    blue.setForeground(QColor(0, 0, 255));
    blue.setFontWeight(QFont::Normal);
    blue.setFontStrikeOut(true);
    cursor.insertText(QStringLiteral("RX> {a\\b}"), red);
    cursor.insertText(QStringLiteral("\n"), red);
    cursor.insertText(QStringLiteral("J") + QChar(0xD8), blue);
    const QByteArray rtf = CRtfWriter::Write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fs20\\cf1\\b RX> \\{a\\\\b\\}}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\par")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\cf2\\strike J\\'d8}")) << rtf.constData();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
}

TEST(LogbookFile, EntryBytesAndWholeAppends)
{
    const QString record = QStringLiteral("<call:5>G0ABC<EOR>");
    EXPECT_EQ(CLogbookFile::EntryBytes(record, true, QString()), QByteArray("<call:5>G0ABC<EOR>\r\n\r\n"));
    // "Include Rx text": the receive pane shows the digit 0 as a slashed zero
    // while that option is on, and the file gets the digit; with the option
    // off an \xD8 received is the letter itself.
    const QString received = QStringLiteral("hello\r\nJ") + QChar(0xD8) + QStringLiteral("1\n");
    CurrentSettings().m_bRxSlashZero = 1;
    EXPECT_EQ(CLogbookFile::EntryBytes(record, true, received),
              QByteArray("# hello\r\n# J01\r\n# \r\n<call:5>G0ABC<EOR>\r\n\r\n"));
    CurrentSettings().m_bRxSlashZero = 0;
    EXPECT_EQ(CLogbookFile::EntryBytes(record, true, received),
              QByteArray("# hello\r\n# J\xD8" "1\r\n# \r\n<call:5>G0ABC<EOR>\r\n\r\n"));
    CurrentSettings().m_bRxSlashZero = 1;
    EXPECT_EQ(CLogbookFile::EntryBytes(record, false, QStringLiteral("hello")), QByteArray("<call:5>G0ABC<EOR>\r\n\r\n"));

    const QString path = testsupport::dataFolder() + QStringLiteral("/log.adi");
    QString error;
    ASSERT_TRUE(CLogbookFile::Append(path, CLogbookFile::EntryBytes(record, false, QString()), &error));
    ASSERT_TRUE(CLogbookFile::Append(path, CLogbookFile::EntryBytes(record, false, QString()), &error));
    EXPECT_EQ(ReadAll(path), QByteArray("<call:5>G0ABC<EOR>\r\n\r\n<call:5>G0ABC<EOR>\r\n\r\n"));
    EXPECT_FALSE(CLogbookFile::Append(testsupport::dataFolder() + QStringLiteral("/no/such/log.adi"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A logbook program holding its file locked (flock -x) while it writes: a
// contact logged meanwhile waits for it a moment and goes after its line;
// one that stays locked leaves the entry out, says so and keeps it, and the
// entry goes in once the lock is let go. Never written under the lock.
TEST(LogbookFile, ALockedLogbookIsWaitedForOrTheEntryKeptAndSaid)
{
    const QString path = testsupport::dataFolder() + QStringLiteral("/locked.adi");
    const QString held = testsupport::dataFolder() + QStringLiteral("/held");
    WriteAll(path, "<call:5>G3XYZ<EOR>\r\n\r\n");
    const QString record = QStringLiteral("<call:5>G0ABC<EOR>");
    const QByteArray entry = CLogbookFile::EntryBytes(record, false, QString());
    auto lock = [&](QProcess& other, const char* script) {
        QFile::remove(held);
        other.setWorkingDirectory(testsupport::dataFolder());
        other.start(QStringLiteral("flock"),
                    {QStringLiteral("-x"), path, QStringLiteral("-c"),
                     QStringLiteral("touch '%1'; %2").arg(held, QString::fromLatin1(script))});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(testsupport::Poll([&] { return QFile::exists(held); }, testsupport::longestWaitMs()));
    };

    // Let go after a moment, its own line written first.
    {
        QProcess other;
        lock(other, "sleep 0.1; printf '<call:5>G4DEF<EOR>\\r\\n\\r\\n' >> locked.adi");
        QString error;
        EXPECT_TRUE(CLogbookFile::Append(path, entry, &error)) << error.toStdString();
        ASSERT_TRUE(other.waitForFinished());
        EXPECT_EQ(ReadAll(path), QByteArray("<call:5>G3XYZ<EOR>\r\n\r\n<call:5>G4DEF<EOR>\r\n\r\n") + entry);
    }

    // Held on: not written, said, kept; written once the lock goes.
    WriteAll(path, "<call:5>G3XYZ<EOR>\r\n\r\n");
    CPendingWrites::Reset();
    testsupport::prompter().clear();
    QProcess other;
    // Until the test lets it go: its input closed.
    lock(other, "read line");
    QStringList messages;
    bool written = false;
    const QList<CLogbookFile> failed = CLogbookFile::AppendToAll(
        nullptr, {{path, false}}, record, QString(), [&](const QString& m) { messages << m; }, true, &written);
    EXPECT_FALSE(written);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("Logbook error: ") + path);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QStringLiteral("another program holds it locked")))
        << testsupport::prompter().m_boxes[0].text.toStdString();
    EXPECT_TRUE(CPendingWrites::IsKept(path));
    EXPECT_EQ(ReadAll(path), QByteArray("<call:5>G3XYZ<EOR>\r\n\r\n"));
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("<call:5>G3XYZ<EOR>\r\n\r\n") + entry);
    CPendingWrites::Reset();
}

// A contact kept while a logbook program held the file locked goes in when
// the lock is let go on a line of its own, though that program left the
// file cut inside a line; what it held stays byte for byte.
TEST(LogbookFile, AKeptEntryGoesOnALineOfItsOwn)
{
    const QString path = testsupport::dataFolder() + QStringLiteral("/kept cut.adi");
    const QString held = testsupport::dataFolder() + QStringLiteral("/held cut");
    WriteAll(path, "<call:5>G3XYZ<EOR>\r\n\r\n");
    const QString record = QStringLiteral("<call:5>G0ABC<EOR>");
    CPendingWrites::Reset();
    testsupport::prompter().clear();
    QProcess other;
    other.setWorkingDirectory(testsupport::dataFolder());
    // Its last line cut short as it lets go.
    other.start(QStringLiteral("flock"), {QStringLiteral("-x"), path, QStringLiteral("-c"),
                                          QStringLiteral("touch '%1'; read line; printf '<call:5>DL1XY<name:4>Ha' >> "
                                                         "'kept cut.adi'")
                                              .arg(held)});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(testsupport::Poll([&] { return QFile::exists(held); }, testsupport::longestWaitMs()));
    bool written = false;
    EXPECT_EQ(CLogbookFile::AppendToAll(nullptr, {{path, true}}, record, QStringLiteral("hello"), [](const QString&) {},
                                        true, &written)
                  .size(),
              1);
    EXPECT_FALSE(written);
    EXPECT_TRUE(CPendingWrites::IsKept(path));
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("<call:5>G3XYZ<EOR>\r\n\r\n<call:5>DL1XY<name:4>Ha\r\n") +
                                 CLogbookFile::EntryBytes(record, true, QStringLiteral("hello")));
    CPendingWrites::Reset();
}

// The macros file, cut short when the program started, chosen as a logbook
// file (by its own name or a link to it): the contact is not added to it,
// kept or later, and the box says why; the file stays byte for byte.
TEST(LogbookFile, ADamagedDefinitionsFileChosenAsTheLogbookTakesNoEntry)
{
    CMacroStore seed;
    seed.Add(QStringLiteral("CQ"), {QStringLiteral("cq cq")}, 0);
    seed.Add(QStringLiteral("QRZ"), {QStringLiteral("qrz")}, 0);
    ASSERT_TRUE(seed.Save(CMacroStore::DefaultPath()));
    QByteArray damaged = ReadAll(CMacroStore::DefaultPath());
    damaged.remove(damaged.lastIndexOf("\r\n-@-"), 5);
    WriteAll(CMacroStore::DefaultPath(), damaged);
    CMacroStore started;
    started.LoadDefault();
    const QString link = testsupport::dataFolder() + QStringLiteral("/logbook.adi");
    ASSERT_TRUE(QFile::link(CMacroStore::DefaultPath(), link));
    const QString record = QStringLiteral("<call:5>G0ABC<EOR>");
    for (const QString& path : {CMacroStore::DefaultPath(), link}) {
        SCOPED_TRACE(path.toStdString());
        CPendingWrites::Reset();
        testsupport::prompter().clear();
        bool written = false;
        EXPECT_EQ(CLogbookFile::AppendToAll(nullptr, {{path, false}}, record, QString(), [](const QString&) {}, true,
                                            &written)
                      .size(),
                  1);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(CMacroStore::DefaultPath()), damaged);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(
            QStringLiteral("was not written: it is the macro definitions file that could not be read whole when the "
                           "program started, and the program leaves it as it is.")))
            << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_EQ(CPendingWrites::RetryKept(), 1) << "kept, and still not written";
        EXPECT_EQ(ReadAll(CMacroStore::DefaultPath()), damaged);
    }
    CPendingWrites::Reset();
}

// A logbook file (or its folder) read-only when the first contact is logged
// and writable later: nothing is held open from that first try, so the
// kept entry goes in at the next try, the next contact at once after it,
// with no word; the file's bytes in order.
TEST(LogbookFile, ALogbookReadOnlyAtFirstTakesTheNextEntryAtOnceWhenWritable)
{
    testsupport::ReadOnlyMount readOnly;
    if (readOnly.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
    const QString folder = testsupport::dataFolder() + QStringLiteral("/read-only logbook");
    const QString path = folder + QStringLiteral("/log.adi");
    const QByteArray before = "<call:5>G3XYZ<EOR>\r\n\r\n";
    const QString first = QStringLiteral("<call:5>G0ABC<EOR>");
    const QString second = QStringLiteral("<call:5>G4DEF<EOR>");
    const struct Case {
        const char* what;
        QString blocked;
        bool retryFirst;  // the kept entry's own retry before the next contact
    } cases[] = {
        {"the file; retried first", path, true},
        {"the file; the next contact first", path, false},
        {"the folder; retried first", folder, true},
        {"the folder; the next contact first", folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteAll(path, before);
        CPendingWrites::Reset();
        testsupport::prompter().clear();
        ASSERT_TRUE(readOnly.Block(c.blocked)) << readOnly.ErrorText().toStdString();
        QStringList messages;
        auto message = [&](const QString& m) { messages << m; };
        bool written = false;
        EXPECT_EQ(CLogbookFile::AppendToAll(nullptr, {{path, false}}, first, QString(), message, true, &written).size(), 1);
        EXPECT_FALSE(written);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(testsupport::ReadOnlyMount::Reason()))
            << testsupport::prompter().m_boxes[0].text.toStdString();
        EXPECT_TRUE(CPendingWrites::IsKept(path));
        EXPECT_EQ(ReadAll(path), before);

        ASSERT_TRUE(readOnly.Free(c.blocked)) << readOnly.ErrorText().toStdString();
        testsupport::prompter().clear();
        if (c.retryFirst) {
            EXPECT_EQ(CPendingWrites::RetryKept(), 0);
            EXPECT_EQ(ReadAll(path), before + CLogbookFile::EntryBytes(first, false, QString()));
        }
        written = false;
        EXPECT_TRUE(CLogbookFile::AppendToAll(nullptr, {{path, false}}, second, QString(), message, true, &written).isEmpty());
        EXPECT_TRUE(written);
        EXPECT_EQ(messages.last(), QStringLiteral("Logbook: updated"));
        EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.value(0).text.toStdString();
        EXPECT_FALSE(CPendingWrites::IsKept(path));
        EXPECT_EQ(ReadAll(path), before + CLogbookFile::EntryBytes(first, false, QString()) +
                                     CLogbookFile::EntryBytes(second, false, QString()));
    }
    CPendingWrites::Reset();
}

TEST(LogbookFile, ConfiguredFilesInOrder)
{
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    EXPECT_TRUE(CLogbookFile::ConfiguredFiles().isEmpty());
    s.m_bLogbookEnable1 = 1;  // enabled but no path: not used
    s.m_bLogbookEnable2 = 1;
    s.m_strLogbookFile2 = QStringLiteral("/b.adi");
    s.m_bLogbookInclude2 = 1;
    const auto files = CLogbookFile::ConfiguredFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].m_strPath, QStringLiteral("/b.adi"));
    EXPECT_TRUE(files[0].m_bInclude);
}

} // namespace
