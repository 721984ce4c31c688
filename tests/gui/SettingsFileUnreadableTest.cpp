// Each program started on a settings file it cannot read (turned into
// UTF-16 as another editor may save it, or cut short, inside a line or right
// after one): it says so at start with the file
// and why, runs on its defaults, and leaves the file byte for byte as it
// was, also when it closes.
#include "GuiTest.h"
#include "support/TagFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const QString kCannotBeRead = QStringLiteral("cannot be read (it holds UTF-16 text");
const QString kNotSaved = QStringLiteral("The settings were not saved:");

// The file in UTF-16 with its mark, as Windows editors write it.
QByteArray TurnToUtf16(const QString& path)
{
    const QByteArray plain = testsupport::FileBytes(path);
    QByteArray bytes("\xFF\xFE", 2);
    for (const char c : plain)
        bytes.append(c).append('\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return bytes;
}

class SettingsFileUnreadable : public GuiTest {
protected:
    // Closed as the window system asks it to, with Continue in its
    // "Closing..." question.
    bool CloseCorvane()
    {
        return Corvane().RequestClose() &&
               Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")) != 0u &&
               WaitFor([&] {
                   return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) ==
                          QLatin1String("Closing...");
               }) &&
               Input().Key(QStringLiteral("Return"));
    }
};

} // namespace

TEST_F(SettingsFileUnreadable, CorvaneSaysSoAndLeavesTheFileAsItIs)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(CloseCorvane());
    ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();
    const QString path = Corvane().Folder() + QStringLiteral("/settings/QT9XVK/FT-817 Corvane.ini");
    const QByteArray bytes = TurnToUtf16(path);
    ASSERT_FALSE(bytes.isEmpty());

    ASSERT_TRUE(Corvane().Restart());
    const std::optional<Box> told = AnswerBox(CorvaneProbe(), QStringLiteral("Error"), kCannotBeRead);
    ASSERT_TRUE(told.has_value()) << Corvane().Diagnostics().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("FT-817 Corvane.ini\" cannot be read"))) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("leaves the file as it is"))) << told->text.toStdString();
    ASSERT_TRUE(Corvane().WaitUntilServing(StartMs())) << Corvane().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
    EXPECT_EQ(testsupport::FileBytes(path), bytes) << "nothing written over it while it runs";

    // Closing tells once more that this run's changes are not kept.
    ASSERT_TRUE(CloseCorvane());
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Error"), kNotSaved));
    ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
    int nTold = 0;
    for (const Box& box : Boxes(CorvaneProbe()))
        nTold += box.text.contains(kCannotBeRead);
    EXPECT_EQ(nTold, 1);
}

namespace {

// The file cut off in the middle, as a copy or a write broken off leaves it.
QByteArray CutShort(const QString& path)
{
    QByteArray bytes = testsupport::FileBytes(path);
    // Inside a line: a line break right at the cut would leave a whole file.
    qsizetype at = bytes.size() / 2;
    while (at > 1 && (bytes[at - 1] == '\n' || bytes[at - 1] == '\r'))
        --at;
    bytes.truncate(at);
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return bytes;
}

// The same cut right after a line break, where no half line tells it.
QByteArray CutBetweenLines(const QString& path)
{
    QByteArray bytes = testsupport::FileBytes(path);
    const qsizetype at = bytes.indexOf('\n', bytes.size() / 2);
    if (at < 0 || at + 1 >= bytes.size())
        return {};
    bytes.truncate(at + 1);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return bytes;
}

struct Damage {
    const char* name;
    QByteArray (*make)(const QString& path);
    const char* why;
};

const Damage kDamages[] = {
    {"Utf16", TurnToUtf16, "cannot be read (it holds UTF-16 text"},
    {"CutShort", CutShort, "cannot be read (it ends in the middle of a line"},
    {"CutBetweenLines", CutBetweenLines, "cannot be read (it ends before its last line"},
};

void PrintTo(const Damage& damage, std::ostream* os)
{
    *os << damage.name;
}

class BrevioSettingsFileUnreadable : public SettingsFileUnreadable, public ::testing::WithParamInterface<Damage> {};

} // namespace

TEST_P(BrevioSettingsFileUnreadable, BrevioSaysSoAndLeavesTheFileAsItIs)
{
    // The settings a used Brevio has, as it wrote them, damaged.
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    const QString path = Brevio().Folder() + QStringLiteral("/settings/QT9XVK/PSK31 Brevio.ini");
    const QByteArray bytes = GetParam().make(path);
    ASSERT_FALSE(bytes.isEmpty());

    ASSERT_TRUE(LaunchBrevio());
    const std::optional<Box> told =
        AnswerBox(BrevioProbe(), QStringLiteral("Error"), QString::fromLatin1(GetParam().why));
    ASSERT_TRUE(told.has_value()) << Brevio().Diagnostics().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("PSK31 Brevio.ini\" cannot be read"))) << told->text.toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));
    EXPECT_EQ(testsupport::FileBytes(path), bytes) << "nothing written over it while it runs";

    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), kNotSaved));
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Damages, BrevioSettingsFileUnreadable, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
