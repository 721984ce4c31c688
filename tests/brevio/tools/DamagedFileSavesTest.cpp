// Every PSK31 Brevio command that saves to a file the operator chooses,
// pointed at a definitions file the start could not read whole (macros,
// tags, alarms; cut inside the last record, or its last end line removed),
// by its own path and every other way to reach it: the Macros Manager's,
// the Tags Manager's and the Alarms window's Save to file, the Palette
// Editor's Save and Create PAL File, the Beacon's Save, a receive window's
// Save as RTF. Each is refused with the ordinary save's words and the file
// stays byte for byte as it was; a copy of it, or another file, is written
// as before.
#include "ToolsFixture.h"

#include "brevio/core/MacroStore.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/AlarmsDlg.h"
#include "brevio/display/PaletteDesigner.h"
#include "brevio/tools/BeaconDlg.h"
#include "brevio/tools/MacrosManagerDialog.h"
#include "brevio/tools/TagsManagerDialog.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "support/DefinitionFileDamage.h"
#include "support/ReachedFile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::FileBytesAt;
using testsupport::prompter;

const QStringList kFour = {"REC_A", "REC_B", "REC_C", "REC_D"};

// A definitions file the start reads: its records' name, the kind of file
// whose saves are its own, how the program writes it whole, and the start's
// read.
struct DefinitionFile {
    const char* name;
    QString noun;
    // What the file is called ("the macro definitions file").
    QString fileNoun;
    int ownKind;
    std::function<QString()> path;
    std::function<void()> seed;
    std::function<void()> read;
};

std::vector<DefinitionFile> definitionFiles()
{
    return {
        {"macros", "macro", "macro", CMacroStore::kFileKind, [] { return CMacroStore::DefaultPath(); },
         [] {
             CMacroStore store;
             for (const QString& title : kFour)
                 store.Add(title, {"cq cq de " + title, "pse k"}, 0);
             store.Save(CMacroStore::DefaultPath());
         },
         [] { Macros().LoadDefault(); }},
        {"tags", "tag", "tag", CTagStore::kFileKind, [] { return CTagStore::DefaultPath(); },
         [] {
             CTagStore store;
             store.Clear();
             for (const QString& title : kFour)
                 store.AddBuiltIn(title, QString(), "value of " + title, 1, 1, 0);
             store.Save(CTagStore::DefaultPath());
         },
         [] { Tags().LoadDefault(); }},
        {"alarms", "alarm", "alarm", CAlarmList::kFileKind, [] { return CAlarmList::DefaultPath(); },
         [] {
             CAlarmList list;
             for (const QString& title : kFour)
                 list.Add(1, title, "cq", "comment", 0, QString(), "speech");
             list.Save(CAlarmList::DefaultPath());
         },
         [] { Alarms().LoadDefault(); }},
    };
}

struct Damage {
    const char* name;
    std::function<QByteArray(const testsupport::damage::Whole&)> make;
};

std::vector<Damage> damages()
{
    using namespace testsupport::damage;
    return {
        {"the last end line removed", [](const Whole& w) { return without(w, w.ends[w.Last()]); }},
        {"cut inside the last record", [](const Whole& w) { return cutIn(w, w.firsts[w.Last()] + 1); }},
    };
}

struct Case {
    DefinitionFile file;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.file.name << ", " << c.damage.name;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const DefinitionFile& file : definitionFiles())
        for (const Damage& damage : damages())
            all.push_back({file, damage});
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::string(info.param.file.name) + " " + info.param.damage.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class DamagedFileSaves : public testsupport::ToolsFixture, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        Alarms().RemoveAll();
        testsupport::ToolsFixture::TearDown();
    }
};

QString refusal(const DefinitionFile& file, bool bOwnKind, const QString& strFile, const QString& strReachedBy,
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

} // namespace

TEST_P(DamagedFileSaves, EveryCommandThatSavesToAChosenFileLeavesItByteForByte)
{
    const DefinitionFile& file = GetParam().file;
    for (const DefinitionFile& other : definitionFiles())
        QFile::remove(other.path());
    file.seed();
    testsupport::damage::Whole whole;
    whole.lines = TaggedLines::FromBytes(FileBytesAt(file.path()));
    for (int i = 0; i < whole.lines.size(); ++i) {
        if (whole.lines[i] == QLatin1String("-@-"))
            whole.ends << i;
        else if (whole.firsts.size() == whole.ends.size() && !whole.lines[i].startsWith(QLatin1Char('#')))
            whole.firsts << i;
    }
    ASSERT_GE(whole.ends.size(), 4);
    const QByteArray damaged = GetParam().damage.make(whole);
    ASSERT_TRUE(testsupport::damage::writeBytes(file.path(), damaged));
    file.read();
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    ASSERT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("cannot be read whole")))
        << prompter().m_boxes[0].text.toStdString();
    // Something in every list, so that each Save to file is offered.
    if (Macros().GetCount() == 0)
        Macros().Add(QStringLiteral("OWN"), {QStringLiteral("own")}, 0);
    if (Alarms().GetCount() == 0)
        Alarms().Add(1, QStringLiteral("OWN"), QStringLiteral("cq"), QString(), 0, QString(), QString());

    CMacrosManagerDialog macros(nullptr, Macros());
    macros.show();
    CTagsManagerDialog tags(nullptr, Tags());
    tags.show();
    CAlarmsDlg alarms(nullptr);
    alarms.show();
    CPaletteDesigner palette(nullptr);
    palette.show();
    CFormRx* channel = ActiveChannel();
    CBeaconDlg beacon(Frame(), QStringLiteral("beacon text"), channel);
    beacon.show();
    Process();

    const struct {
        const char* name;
        int kind;  // the "#@filetype=" it writes; -1 none
        QWidget* window;
        std::function<void()> run;
    } commands[] = {
        {"Macros Manager: Save To File", CMacroStore::kFileKind, &macros,
         [&] { macros.OnCommand(CMacrosManagerDialog::ID_SAVE_AS); }},
        {"Tags Manager: Save To File", CTagStore::kFileKind, &tags,
         [&] { tags.OnCommand(CTagsManagerDialog::ID_SAVE_AS); }},
        {"Alarms: Save", CAlarmList::kFileKind, &alarms, [&] { alarms.OnCommand(CAlarmsDlg::ID_SAVE_AS); }},
        {"Palette Editor: Save", 2, &palette, [&] { palette.OnSave(); }},
        {"Palette Editor: Create PAL File", -1, &palette, [&] { palette.OnCreatePalFile(); }},
        {"Beacon: Save", -1, &beacon, [&] { beacon.OnSave(); }},
        {"Receive window: Save (RTF)", -1, channel, [&] { channel->OnSaveRtf(); }},
    };
    for (const testsupport::Reach& way : testsupport::Reaches()) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.name) + " to " + way.name);
            const testsupport::Reached reached = way.make(file.path());
            const QByteArray before = FileBytesAt(reached.path);
            prompter().clear();
            CPendingWrites::Reset();
            prompter().m_files = {reached.path};
            command.run();
            Process();
            ASSERT_EQ(prompter().m_chooserCaptions.size(), 1) << "the chooser was offered";
            QStringList errors;
            for (const auto& box : prompter().m_boxes)
                if (box.caption == QLatin1String("Error"))
                    errors << box.text;
            if (way.same) {
                EXPECT_EQ(FileBytesAt(reached.file), damaged) << "written over";
                EXPECT_EQ(errors.size(), 1) << prompter().m_boxes.value(0).text.toStdString();
                EXPECT_EQ(errors.value(0).toStdString(),
                          refusal(file, command.kind >= 0 && command.kind == file.ownKind, reached.file, reached.path)
                              .toStdString());
                EXPECT_FALSE(CPendingWrites::IsKept(reached.path));
                EXPECT_TRUE(command.window->isVisible()) << "the work is still there to be kept elsewhere";
            } else {
                EXPECT_TRUE(errors.isEmpty()) << errors.value(0).toStdString();
                const QByteArray written = FileBytesAt(reached.path);
                EXPECT_FALSE(written.isEmpty());
                EXPECT_NE(written, before) << "not written";
                EXPECT_EQ(FileBytesAt(file.path()), damaged);
            }
            reached.undo();
        }
    }
    EXPECT_EQ(FileBytesAt(file.path()), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileSaves, ::testing::ValuesIn(cases()), caseName);
