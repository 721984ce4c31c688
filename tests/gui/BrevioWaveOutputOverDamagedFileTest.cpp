// PSK31 Brevio started on a tags file cut inside its last tag, with real
// keys and clicks: Options (F8) > Wave Files, the output file's "..." pointed
// at that tags file, Yes to replacing it, Enable ticked, Apply. The DSP
// engine is not given the file: the refusal is said in a box and the tags
// file stays byte for byte as it was, while the card runs (another output
// file chosen the same way then takes the recording). Set back to the tags
// file and the program closed, the stored path writes nothing over it at the
// next start either: said again, the file as it was.
#include "GuiTest.h"
#include "support/TagFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kPage = QStringLiteral("CPSK31PageWavefiles");

class BrevioWaveOutput : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString Text(const QString& target) { return Unescape(Ask(QStringLiteral("text ") + target)); }

    // The output file's "..." by a click, the path typed into the chooser
    // and Return; Yes when it asks to replace a file that is there.
    bool ChooseOutput(const QString& path)
    {
        ExpectBox(BrevioProbe(), QStringLiteral("Output File"), QStringLiteral("Wave Files (*.WAV *.wav)"));
        if (!ClickOn(BrevioProbe(), kPage + QStringLiteral(">#1467")))
            return false;
        if (!WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }) ||
            !WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLineEdit|")); })) {
            ADD_FAILURE() << "the chooser did not come up: " << Ask(QStringLiteral("modal")).toStdString();
            return false;
        }
        if (!Input().Key(QStringLiteral("ctrl+a")) || !Input().Type(path))
            return false;
        const bool exists = QFileInfo::exists(path);
        if (exists)
            ExpectBox(BrevioProbe(), QStringLiteral("Output File"), QStringLiteral("already exists"));
        // The first Return may go to the chooser's list of completions.
        const auto asked = [&] {
            for (const Box& box : Boxes(BrevioProbe()))
                if (!box.answered && box.caption == QLatin1String("Output File"))
                    return true;
            return false;
        };
        const auto closed = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
        if (!Input().Key(QStringLiteral("Return")))
            return false;
        if (!WaitFor([&] { return asked() || closed(); }, 3000) && !Input().Key(QStringLiteral("Return")))
            return false;
        if (exists && !AnswerBox(BrevioProbe(), QStringLiteral("Output File"),
                                 QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                 QStringLiteral("y")))
            return false;
        return WaitFor(closed) && WaitFor([&] { return Text(kPage + QStringLiteral(">#1466")) == path; });
    }

    QString LogText() { return Text(QStringLiteral("CPSK31BrevioView")); }
    bool ToggleLog() { return ChooseMenu(BrevioProbe(), QStringLiteral("Log > Display")); }
};

QByteArray CutTagsFile()
{
    const QString rule(60, QLatin1Char('#'));
    QStringList lines{rule, "#", "#   PSK31 Brevio by QT9XVK", "#", "#   Contents ..: Tag definitions", "#", rule};
    for (const char* title : {"Net", "Rig"})
        lines << "#" << QStringLiteral("100 %1").arg(QLatin1String(title)) << "102 0" << "103 1" << "104 0" << "106 "
              << "-@-";
    lines << "#" << rule << "#@filetype=0";
    QByteArray bytes = lines.join(QStringLiteral("\r\n")).toLatin1();
    // Cut inside its last tag, after its title's line.
    bytes.truncate(bytes.indexOf("\r\n", bytes.lastIndexOf("100 Rig")));
    return bytes;
}

QString Refusal(const QString& path)
{
    return QStringLiteral("\"%1\" was not written: it is the tag definitions file that could not be read whole when "
                          "the program started, and the program leaves it as it is.\nTo keep what was not saved, save "
                          "it to another file.")
        .arg(path);
}

} // namespace

TEST_F(BrevioWaveOutput, TheOutputFileGoesOverNoDamagedDefinitionsFile)
{
    const QString tags = BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Tags v2.txt");
    const QString recording = Brevio().Folder() + QStringLiteral("/recording.wav");
    const QByteArray bytes = CutTagsFile();
    ASSERT_TRUE(bytes.endsWith("\r\n100 Rig"));
    QDir().mkpath(BrevioDataFolder());
    {
        QFile file(tags);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(LaunchBrevio());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value())
        << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));

    // Options > Wave Files: the tags file as the output, Enable, Apply.
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("item:Wave Files")));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + kPage)).isValid(); }));
    ASSERT_TRUE(ChooseOutput(tags));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kPage + QStringLiteral(">#1468")));  // Output: Enable
    ASSERT_TRUE(ClickOn(BrevioProbe(), kPage + QStringLiteral(">#1471")));  // Apply
    const std::optional<Box> refused = AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("was not written"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, Refusal(tags));
    EXPECT_EQ(testsupport::FileBytes(tags), bytes);

    // Another file by the same keys takes the recording while the card
    // runs; the tags file as it was.
    ASSERT_TRUE(ChooseOutput(recording));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kPage + QStringLiteral(">#1471")));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(recording).size() > 44 + 8000; }))
        << "the card wrote no recording: " << QFileInfo(recording).size();
    EXPECT_TRUE(testsupport::FileBytes(recording).startsWith("RIFF"));
    EXPECT_EQ(testsupport::FileBytes(tags), bytes);

    // Back to the tags file, and closed: stored so.
    ASSERT_TRUE(ChooseOutput(tags));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kPage + QStringLiteral(">#1471")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), Refusal(tags)).has_value());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate ") + kPage)).isValid(); }));
    EXPECT_EQ(testsupport::FileBytes(tags), bytes);
    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(testsupport::FileBytes(tags), bytes);

    // The next start: the stored path is refused too, while the card runs.
    ASSERT_TRUE(LaunchBrevio());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), Refusal(tags)).has_value())
        << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));
    ASSERT_TRUE(ToggleLog());
    EXPECT_TRUE(WaitFor([&] { return LogText().contains(QStringLiteral("Output file ..: ") + tags); }))
        << LogText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return LogText().contains(QStringLiteral("Starting .....: OK")); }))
        << LogText().toStdString();
    EXPECT_EQ(testsupport::FileBytes(tags), bytes);
    ExpectNoUnexpectedBoxes();
}
