#pragma once
// Saves to a file the operator chooses, pointed at a definitions file a
// guard named damaged: the files of a program, the two damages (the last end
// line removed, a cut inside the last record), the words of the refusal, and
// the run of every save command by every way to reach the file.
//
//   INSTANTIATE_TEST_SUITE_P(Files, X, ::testing::ValuesIn(testsupport::SaveCases(files())),
//                            testsupport::SaveCaseName);
//   testsupport::ExpectEverySaveLeaves(commands, file, path, damaged, when, process);
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "support/DefinitionFileDamage.h"
#include "support/ReachedFile.h"
#include "support/ScriptedPrompter.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// A definitions file the start reads: its records' name, the kind of file
// whose saves are its own, how the program writes it whole, and the start's
// read.
struct SavedDefinitionFile {
    const char* name;
    QString noun;
    // What the file is called ("band": "the band definitions file").
    QString fileNoun;
    // The line that ends a record.
    QString end;
    int ownKind;
    std::function<QString()> path;
    std::function<void()> seed;
    std::function<void()> read;
    // When read names it, as a refusal says it.
    QString when = QStringLiteral("when the program started");
};

struct SaveDamage {
    const char* name;
    std::function<QByteArray(const damage::Whole&)> make;
};

inline std::vector<SaveDamage> SaveDamages()
{
    using namespace damage;
    return {
        {"the last end line removed", [](const Whole& w) { return without(w, w.ends[w.Last()]); }},
        {"cut inside the last record", [](const Whole& w) { return cutIn(w, w.firsts[w.Last()] + 1); }},
    };
}

struct SaveCase {
    SavedDefinitionFile file;
    SaveDamage damage;
};

inline void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.file.name << ", " << c.damage.name;
}

inline std::vector<SaveCase> SaveCases(const std::vector<SavedDefinitionFile>& files)
{
    std::vector<SaveCase> all;
    for (const SavedDefinitionFile& file : files)
        for (const SaveDamage& damage : SaveDamages())
            all.push_back({file, damage});
    return all;
}

// A test's name made of words.
inline std::string NameOfWords(std::string name)
{
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

inline std::string SaveCaseName(const ::testing::TestParamInfo<SaveCase>& info)
{
    return NameOfWords(std::string(info.param.file.name) + " " + info.param.damage.name);
}

// Where the records of a file begin and end, for cutting it.
inline damage::Whole WholeOf(const QByteArray& bytes, const QString& end)
{
    damage::Whole whole;
    whole.lines = TaggedLines::FromBytes(bytes);
    for (int i = 0; i < whole.lines.size(); ++i) {
        if (whole.lines[i] == end)
            whole.ends << i;
        else if (whole.firsts.size() == whole.ends.size() && !whole.lines[i].startsWith(QLatin1Char('#')))
            whole.firsts << i;
    }
    return whole;
}

// What the ordinary save says, for a save of the file's own kind or of
// another, the file named as it is now (strFile) and the name it was
// reached by; strWhen when the file was named damaged.
inline QString SaveRefusal(const SavedDefinitionFile& file, bool bOwnKind, const QString& strFile,
                           const QString& strReachedBy,
                           const QString& strWhen = QStringLiteral("when the program started"))
{
    const QString path = QDir::toNativeSeparators(strFile);
    QString text = bOwnKind ? QStringLiteral("The %1s were not saved: \"%2\" could not be read whole %3, and saving "
                                             "would replace the %1s it holds.")
                                  .arg(file.noun, path, strWhen)
                            : QStringLiteral("\"%1\" was not written: it is the %2 definitions file that could not be "
                                             "read whole %3, and the program leaves it as it is.")
                                  .arg(path, file.fileNoun, strWhen);
    if (QDir::cleanPath(strReachedBy) != QDir::cleanPath(strFile))
        text += QStringLiteral("\n\"%1\" is that file by another name.").arg(QDir::toNativeSeparators(strReachedBy));
    return text + QStringLiteral("\nTo keep what was not saved, save it to another file.");
}

// A command that saves to a chosen file, run on its open window.
struct SaveCommand {
    const char* name;
    int kind;  // the "#@filetype=" it writes; -1 none
    QWidget* window;
    std::function<void()> run;
    // FALSE: the file is named elsewhere than in a chooser (aimedAt).
    bool chooser = true;
};

// Every such command pointed at the damaged file by each way to reach it:
// refused with the words of the file's guard (strWhen: when it was named
// damaged) and the file byte for byte as it was, the window still open; a
// copy of it with other bytes, or another file, written. aimedAt is told
// each path first; process runs the events a command leaves. strNamedAt:
// where the file was named, when not at strPath (moved away since).
inline void ExpectEverySaveLeaves(const std::vector<SaveCommand>& commands, const SavedDefinitionFile& file,
                                  const QString& strPath, const QByteArray& damaged, const QString& strWhen,
                                  const std::function<void()>& process,
                                  const std::function<void(const QString&)>& aimedAt = {},
                                  const QString& strNamedAt = {})
{
    const QString namedAt = strNamedAt.isEmpty() ? strPath : strNamedAt;
    for (const Reach& way : Reaches()) {
        for (const SaveCommand& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " to " + way.name);
            const Reached reached = way.make(strPath);
            const QByteArray before = FileBytesAt(reached.path);
            prompter().clear();
            CPendingWrites::Reset();
            prompter().m_files = {reached.path};
            if (aimedAt)
                aimedAt(reached.path);
            command.run();
            process();
            ASSERT_EQ(prompter().m_chooserCaptions.size(), command.chooser ? 1 : 0) << "the chooser was offered";
            QStringList errors;
            for (const auto& box : prompter().m_boxes)
                if (box.caption == QLatin1String("Error"))
                    errors << box.text;
            if (way.same) {
                EXPECT_EQ(FileBytesAt(reached.file), damaged) << "written over";
                EXPECT_EQ(FileBytesAt(reached.path), damaged) << "written over";
                EXPECT_EQ(errors.size(), 1) << prompter().m_boxes.value(0).text.toStdString();
                EXPECT_EQ(errors.value(0).toStdString(),
                          SaveRefusal(file, command.kind >= 0 && command.kind == file.ownKind,
                                      NamedFile(namedAt, damaged, reached.path), reached.path, strWhen)
                              .toStdString());
                EXPECT_FALSE(CPendingWrites::IsKept(reached.path));
                EXPECT_TRUE(command.window->isVisible()) << "the work is still there to be kept elsewhere";
            } else {
                EXPECT_TRUE(errors.isEmpty()) << errors.value(0).toStdString();
                const QByteArray written = FileBytesAt(reached.path);
                EXPECT_FALSE(written.isEmpty());
                EXPECT_NE(written, before) << "not written";
                EXPECT_EQ(FileBytesAt(strPath), damaged);
            }
            reached.undo();
        }
    }
    EXPECT_EQ(FileBytesAt(strPath), damaged);
}

} // namespace testsupport
