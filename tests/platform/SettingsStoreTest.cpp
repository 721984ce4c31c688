#include "platform/CheckedIniFormat.h"
#include "platform/Program.h"
#include "platform/SettingsStore.h"
#include "support/BlockedFolder.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using platform::SettingsStore;

TEST(SettingsStore, NamesWithSlashesAndPercentsRoundTrip)
{
    const QStringList names = {QStringLiteral("Startup speed /dev/ttyUSB0"), QStringLiteral("Dialog 1 Control 2"),
                               QStringLiteral("100% \\ back"), QStringLiteral("%2F literal")};
    for (const QString& n : names)
        SettingsStore::setValue(QStringLiteral("Options"), n, n + QStringLiteral("-value"));
    for (const QString& n : names)
        EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), n).toString(), n + QStringLiteral("-value"));
    QStringList listed = SettingsStore::valueNames(QStringLiteral("Options"));
    listed.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(listed, expected);
}

TEST(SettingsStore, RemoveAndProgramKeyReset)
{
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("A"), 1);
    SettingsStore::setValue(QStringLiteral("Other"), QStringLiteral("B"), QByteArray("\x00\x01", 2));
    EXPECT_TRUE(SettingsStore::contains(QStringLiteral("Options"), QStringLiteral("A")));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Other"), QStringLiteral("B")).toByteArray(), QByteArray("\x00\x01", 2));
    SettingsStore::remove(QStringLiteral("Options"), QStringLiteral("A"));
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("Options"), QStringLiteral("A")));
    SettingsStore::removeProgramKey();
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("Other"), QStringLiteral("B")));
}

TEST(SettingsStore, ValuesReachTheFileAndAResetForgetsThem)
{
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Kept"), 5);
    SettingsStore::sync();
    QSettings file(testsupport::settingsFolder() + QStringLiteral("/FT-817 Corvane.conf"), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Options/Kept")).toInt(), 5);
    testsupport::resetEnvironment();
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("Options"), QStringLiteral("Kept")));
}

// A settings file that cannot be written is told with why; the values are
// kept and reach the file with the first write that works, also after
// several that failed; and values read meanwhile are the ones set.
TEST(SettingsStore, AWriteThatFailsIsToldAndTheValuesGoWithTheNextThatWorks)
{
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Before"), 1);
    ASSERT_TRUE(SettingsStore::syncChecked());
    const QString file = SettingsStore::fileName();
    EXPECT_EQ(file, testsupport::settingsFolder() + QStringLiteral("/FT-817 Corvane.conf"));
    {
        testsupport::BlockedFolder blocked(testsupport::settingsFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        for (int i = 1; i <= 3; ++i) {
            SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("During %1").arg(i), i);
            QString why;
            EXPECT_FALSE(SettingsStore::syncChecked(&why)) << i;
            EXPECT_EQ(why, QStringLiteral("Not a directory")) << i;
            EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), QStringLiteral("During %1").arg(i)).toInt(), i);
        }
        ASSERT_TRUE(blocked.Restore());
        QString why;
        EXPECT_TRUE(SettingsStore::syncChecked(&why)) << why.toStdString();
    }
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Options/Before")).toInt(), 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(written.value(QStringLiteral("Options/During %1").arg(i)).toInt(), i) << i;
    EXPECT_TRUE(SettingsStore::syncChecked());
}

// On a nearly full disk a write that does not fit must leave the file as it
// was, whole, and say why; the values go with the first write that fits.
TEST(SettingsStore, AFullDiskNeverLeavesTheFileEmptyOrCut)
{
    testsupport::SmallDisk small(testsupport::dataFolder() + QStringLiteral("/smallsettings"), "size=16k");
    if (small.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(small.IsMounted()) << small.ErrorText().toStdString();
    const QString disk = small.Folder();
    SettingsStore::setRootForTesting(disk);
    for (int i = 0; i < 250; ++i)
        SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Value %1").arg(i),
                                QStringLiteral("a setting of some length %1").arg(i));
    ASSERT_TRUE(SettingsStore::syncChecked());
    const QString file = SettingsStore::fileName();
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray whole = before.readAll();
    before.close();
    ASSERT_GT(whole.size(), 8 * 1024);

    const QString filler = disk + QStringLiteral("/filler");
    testsupport::SmallDisk::Fill(filler);
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Changed"), 1);
    QString why;
    EXPECT_FALSE(SettingsStore::syncChecked(&why));
    EXPECT_EQ(why, QStringLiteral("No space left on device"));
    {
        QFile full(file);
        ASSERT_TRUE(full.open(QIODevice::ReadOnly));
        EXPECT_EQ(full.readAll(), whole);
    }
    // Room again, but less than a whole new file needs next to the old one.
    ASSERT_TRUE(QFile::remove(filler));
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(SettingsStore::syncChecked(&why)) << attempt;
        EXPECT_EQ(why, QStringLiteral("No space left on device")) << attempt;
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), whole) << attempt;
    }
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), QStringLiteral("Changed")).toInt(), 1);
    ASSERT_TRUE(small.Resize("size=64k"));
    EXPECT_TRUE(SettingsStore::syncChecked(&why)) << why.toStdString();
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Options/Changed")).toInt(), 1);
    EXPECT_EQ(written.value(QStringLiteral("Options/Value 249")).toString(), QStringLiteral("a setting of some length 249"));
    SettingsStore::setRootForTesting(testsupport::settingsFolder());
}

// Two running copies on one settings file: writing back a value this copy
// never changed leaves the other copy's change in the file; a value changed
// here goes in.
TEST(SettingsStore, AValueThisCopyDidNotChangeLeavesTheOtherCopysChange)
{
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Autosave"), 0);
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Folder"), QStringLiteral("/old"));
    ASSERT_TRUE(SettingsStore::syncChecked());
    const QString file = SettingsStore::fileName();
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), QStringLiteral("Autosave")).toInt(), 0);
    {
        QSettings other(file, QSettings::IniFormat);
        other.setValue(QStringLiteral("Options/Autosave"), 1);
        other.setValue(QStringLiteral("Options/Folder"), QStringLiteral("/theirs"));
        other.sync();
        ASSERT_EQ(other.status(), QSettings::NoError);
    }
    // What this copy holds, written back at its end, as every option is.
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Autosave"), 0);
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Folder"), QStringLiteral("/mine"));
    ASSERT_TRUE(SettingsStore::syncChecked());
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Options/Autosave")).toInt(), 1);
    EXPECT_EQ(written.value(QStringLiteral("Options/Folder")).toString(), QStringLiteral("/mine"));
}

// The settings folder out of reach when the program starts: the values the
// start sets never go over the operator's file found there later (it was
// never read); with no file there they are written as ever.
TEST(SettingsStore, AStartWithoutTheFolderNeverWritesOverTheFileFoundLater)
{
    const QString file = testsupport::settingsFolder() + QStringLiteral("/FT-817 Corvane.conf");
    for (const bool operatorsFile : {true, false}) {
        SCOPED_TRACE(operatorsFile ? "a file there" : "no file there");
        testsupport::resetEnvironment();
        if (operatorsFile) {
            SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Markers"), 1);
            ASSERT_TRUE(SettingsStore::syncChecked());
        }
        testsupport::BlockedFolder blocked(testsupport::settingsFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        // The next run starts here.
        SettingsStore::setRootForTesting(testsupport::settingsFolder());
        SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Markers"), 0);
        QString why;
        EXPECT_FALSE(SettingsStore::syncChecked(&why));
        EXPECT_EQ(why, QStringLiteral("Not a directory"));
        EXPECT_EQ(SettingsStore::fileName(), file);
        ASSERT_TRUE(blocked.Restore());
        for (int i = 0; i < 2; ++i) {
            why.clear();
            EXPECT_EQ(SettingsStore::syncChecked(&why), !operatorsFile) << why.toStdString();
            if (operatorsFile)
                EXPECT_EQ(why, QStringLiteral("a file was found there that this program did not read when it "
                                              "started; it is left as it is"));
            SettingsStore::sync();
            QSettings written(file, QSettings::IniFormat);
            EXPECT_EQ(written.value(QStringLiteral("Options/Markers")).toInt(), operatorsFile ? 1 : 0);
        }
        EXPECT_EQ(SettingsStore::fileName(), file);
    }
}

// A settings file found at start that cannot be read as one (in UTF-16,
// binary junk): said with why, and left byte for byte as it is while the
// program runs on its defaults and the values set meanwhile. Removed by the
// operator, the values go into a new file. Both programs share this.
TEST(SettingsStore, AFileThatCannotBeReadIsLeftAsItIs)
{
    const QString utf16 = QStringLiteral("it holds UTF-16 text, not the plain text of a settings file");
    const QByteArray plain("[Options]\r\nm_bFaveMarkers=1\r\nTitle=Gr\xc3\xbc\xc3\x9f" "e\r\n");
    auto utf16Of = [&](bool mark) {
        QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
        for (const char c : plain)
            bytes.append(c).append('\0');
        return bytes;
    };
    QByteArray junk;
    for (int i = 0; i < 2000; ++i)
        junk.append(char((i * 131 + 17) & 0xFF));
    // The same values as the programs write them, and that file cut short
    // right after a line, where no half line tells the cut.
    QByteArray written;
    {
        const QString path = testsupport::settingsFolder() + QStringLiteral("/written.conf");
        {
            QSettings s(path, platform::CheckedIniFormat::format());
            s.setValue(QStringLiteral("Options/m_bFaveMarkers"), 1);
            s.setValue(QStringLiteral("Options/Title"), QStringLiteral("Gr\u00FC\u00DFe"));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        written = f.readAll();
    }
    const qsizetype markers = written.indexOf("\nm_bFaveMarkers=1\n");
    ASSERT_GT(markers, 0) << written.toStdString();
    const QByteArray cutAtALineEnd = written.left(markers + 1);
    const struct {
        const char* what;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"UTF-16 with its mark", utf16Of(true), utf16},
        {"UTF-16 without a mark", utf16Of(false), utf16},
        {"binary junk", junk, QStringLiteral("it holds bytes that are not text")},
        {"cut in the middle of a line", plain.left(30),
         QStringLiteral("it ends in the middle of a line, as a file cut short does")},
        {"cut right after a line", cutAtALineEnd,
         QStringLiteral("it ends before its last line, as a file cut short does")},
        {"cut inside its end line", written.chopped(4),
         QStringLiteral("it ends in the middle of a line, as a file cut short does")},
        {"plain text", plain, QString()},
        {"as written", written, QString()},
        // An editor that writes no line end after the last line.
        {"as written, no line end after its end line", written.chopped(1), QString()},
        {"as written with CR LF, none after its end line",
         QByteArray(written).replace("\n", "\r\n").chopped(2), QString()},
    };
    for (const platform::ProgramIdentity& identity : {platform::corvaneIdentity(), platform::brevioIdentity()}) {
        platform::setProgram(identity);
        const QString file = testsupport::settingsFolder() + QLatin1Char('/') + identity.name + QStringLiteral(".conf");
        for (const auto& c : cases) {
            SCOPED_TRACE(identity.name.toStdString() + ": " + c.what);
            testsupport::resetEnvironment();
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
            }
            // The next run starts here.
            SettingsStore::setRootForTesting(testsupport::settingsFolder());
            EXPECT_EQ(SettingsStore::unreadableWhy(), c.why);
            const bool readable = c.why.isEmpty();
            EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), QStringLiteral("m_bFaveMarkers"), 0).toInt(),
                      readable ? 1 : 0);
            EXPECT_EQ(SettingsStore::valueNames(QStringLiteral("Options")).size(), readable ? 2 : 0)
                << "no junk names";
            SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("Changed"), 7);
            QString why;
            EXPECT_EQ(SettingsStore::syncChecked(&why), readable);
            EXPECT_EQ(SettingsStore::fileName(), file);
            EXPECT_EQ(SettingsStore::value(QStringLiteral("Options"), QStringLiteral("Changed")).toInt(), 7);
            if (readable)
                continue;
            EXPECT_EQ(why, QStringLiteral("it could not be read when the program started and is left as it is"));
            SettingsStore::sync();
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), c.bytes);
            }
            // The operator takes it away: the values of this run are written.
            ASSERT_TRUE(QFile::remove(file));
            EXPECT_TRUE(SettingsStore::syncChecked(&why)) << why.toStdString();
            EXPECT_TRUE(SettingsStore::unreadableWhy().isEmpty());
            QSettings written(file, QSettings::IniFormat);
            EXPECT_EQ(written.value(QStringLiteral("Options/Changed")).toInt(), 7);
        }
    }
    platform::setProgram(platform::corvaneIdentity());
    testsupport::resetEnvironment();
}

// Full from the start, with no settings file yet: the reason is the disk's.
TEST(SettingsStore, AFullDiskAtStartIsToldAsSuch)
{
    testsupport::SmallDisk small(testsupport::dataFolder() + QStringLiteral("/fullsettings"), "size=16k");
    if (small.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(small.IsMounted()) << small.ErrorText().toStdString();
    const QString disk = small.Folder();
    testsupport::SmallDisk::Fill(disk + QStringLiteral("/filler"));
    SettingsStore::setRootForTesting(disk);
    SettingsStore::setValue(QStringLiteral("Options"), QStringLiteral("m_bFaveMarkers"), 1);
    QString why;
    EXPECT_FALSE(SettingsStore::syncChecked(&why));
    EXPECT_EQ(why, QStringLiteral("No space left on device"));
    SettingsStore::setRootForTesting(testsupport::settingsFolder());
}
