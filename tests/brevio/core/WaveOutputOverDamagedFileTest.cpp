// The DSP engine's output wave file pointed at a definitions file the
// program leaves as it is: the tags file the start could not read whole (by
// its own path, a symbolic link, a hard link, a copy of the same bytes), or
// a cut file of other bytes named damaged when it was chosen to load. The program on the real engine (a
// recording stands in for the sound card), its input a wave file read to
// its end: the engine is not given the file, the
// refusal is said in a box and in the log's status line, the card starts
// without the recording, and the file is byte for byte as it was; a whole
// file elsewhere gets the recording.
#include "FrameFixture.h"

#include "brevio/core/Components.h"
#include "brevio/core/TagStore.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

#ifdef DSP_LIBRARY_REAL

namespace {

using testsupport::prompter;

QByteArray bytesAt(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Two tags of the operator's, "Rig" the last, cut inside it.
QByteArray cutTags()
{
    const QByteArray rule(60, '#');
    return rule + "\r\n#\r\n#   PSK31 Brevio by QT9XVK\r\n#\r\n#   Contents ..: Tag definitions\r\n#\r\n" + rule +
           "\r\n#\r\n#\r\n100 Net\r\n102 0\r\n103 1\r\n104 0\r\n106 \r\n-@-\r\n#\r\n100 Rig\r\n102 0";
}

class WaveOutputOverDamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, "0");
        QDir().mkpath(testsupport::dataFolder());
        // A recording stands in for the sound card.
        const QString card = testsupport::dataFolder() + QStringLiteral("/card.wav");
        ASSERT_TRUE(testsupport::WriteSilence(card, 80000));
        qputenv("PSKMODEM117_SOUNDCARD_FILE", card.toLocal8Bit());
        ASSERT_TRUE(writeBytes(CTagStore::DefaultPath(), cutTags()));
        // As the start reads it (the tools' start-up, not installed here).
        Tags().LoadDefault();
        ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL));
        frame = TheApp().GetMainFrame();
        ASSERT_TRUE(testsupport::WriteSilence(input(), 4000));
    }

    void TearDown() override
    {
        if (frame)
            frame->close();
        testsupport::EndBrevioProgram();
        qunsetenv("PSKMODEM117_SOUNDCARD_FILE");
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
    }

    static QString input() { return testsupport::dataFolder() + QStringLiteral("/half a second.wav"); }

    // The card started again on the input file with its output to path,
    // as the Wave Files page's Apply does; true once the input was read to
    // its end.
    bool Record(const QString& path)
    {
        CPSK31Settings& s = CurrentSettings();
        s.m_bInputEnable = 1;
        testsupport::UseWaveFiles(s, input(), path);
        TheApp().GetLogView()->Erase();
        SaveAndBroadcastSettings();
        return testsupport::WaitForLog(QStringLiteral("Status: [4] Input wave file finished reading."));
    }

    platform::FakeSleeper m_sleeper;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(WaveOutputOverDamagedFile, TheEngineIsNotGivenItAndTheFileStaysAsItWas)
{
    const QString tags = CTagStore::DefaultPath();
    ASSERT_TRUE(Tags().Guard().IsRefusing(tags)) << "the start did not name the tags file damaged";
    const QString folder = testsupport::dataFolder();
    const QString cutCopy = folder + QStringLiteral("/tags cut copy.txt");
    const QString start = QStringLiteral("when the program started");
    const QString loaded = QStringLiteral("when it was chosen to load");
    const QByteArray otherCut = QByteArray(cutTags()).replace("100 Rig", "100 Rug");
    auto words = [](const QString& file, const QString& reachedBy, const QString& when) {
        QString text = QStringLiteral("\"%1\" was not written: it is the tag definitions file that could not be read "
                                      "whole %2, and the program leaves it as it is.")
                           .arg(QDir::toNativeSeparators(file), when);
        if (QDir::cleanPath(file) != QDir::cleanPath(reachedBy))
            text += QStringLiteral("\n\"%1\" is that file by another name.").arg(QDir::toNativeSeparators(reachedBy));
        return text + QStringLiteral("\nTo keep what was not saved, save it to another file.");
    };
    const struct {
        const char* what;
        // Makes the path the output is set to; the file it reaches.
        std::function<QString()> make;
        QString file;
        QString when;
        QByteArray bytes = cutTags();
    } cases[] = {
        {"the tags file by its own path", [&] { return tags; }, tags, start},
        {"the tags file by a symbolic link",
         [&] {
             const QString link = folder + QStringLiteral("/tags link.wav");
             QFile::remove(link);
             QFile::link(tags, link);
             return link;
         },
         tags, start},
        {"the tags file by a hard link",
         [&] {
             const QString link = folder + QStringLiteral("/tags hard link.wav");
             QFile::remove(link);
             (void)::link(QFile::encodeName(tags).constData(), QFile::encodeName(link).constData());
             return link;
         },
         tags, start},
        {"a copy of the tags file, the same bytes",
         [&] {
             const QString copy = folder + QStringLiteral("/tags copy.wav");
             writeBytes(copy, cutTags());
             return copy;
         },
         tags, start},
        {"a cut copy of other bytes named damaged when chosen to load",
         [&] {
             writeBytes(cutCopy, otherCut);
             QString error;
             CTagStore chosen;
             EXPECT_FALSE(chosen.Load(cutCopy, &error));
             return cutCopy;
         },
         cutCopy, loaded, otherCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString output = c.make();
        const QByteArray before = bytesAt(output);
        ASSERT_EQ(before, c.bytes);
        prompter().clear();
        ASSERT_TRUE(Record(output)) << TheApp().GetLogView()->toPlainText().toStdString();
        const QString log = TheApp().GetLogView()->toPlainText();
        EXPECT_EQ(bytesAt(output), before) << "written over: " << bytesAt(output).left(16).toStdString();
        const QString refusal = words(c.file, output, c.when);
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        EXPECT_EQ(prompter().m_boxes[0].text.toStdString(), refusal.toStdString());
        EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(log.contains(QStringLiteral("Output file ..: ") + output)) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("  Status .....: ") + QString(refusal).replace('\n', ' ')))
            << log.toStdString();
        // The input file only: no recording asked of the engine.
        EXPECT_TRUE(log.contains(QStringLiteral("Mode .........: 09"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Starting .....: OK"))) << log.toStdString();
    }

    // A whole file elsewhere takes the recording.
    const QString elsewhere = folder + QStringLiteral("/recording.wav");
    prompter().clear();
    ASSERT_TRUE(Record(elsewhere));
    EXPECT_TRUE(prompter().m_boxes.isEmpty()) << prompter().m_boxes.value(0).text.toStdString();
    EXPECT_TRUE(bytesAt(elsewhere).startsWith("RIFF"));
    EXPECT_GT(QFileInfo(elsewhere).size(), 44);
    EXPECT_TRUE(TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Mode .........: 0F")));
    EXPECT_EQ(bytesAt(tags), cutTags());
}

#endif
