// The palette designer as the operator uses it: its first gradient, apply,
// OK and Cancel against the settings' waterfall table, the registry arrays,
// the selection controls, and the definition and PAL files.
#include "brevio/display/PaletteDesigner.h"

#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/display/PaletteFile.h"

#include "brevio/core/PSK31Settings.h"
#include "brevio/display/ColorButton.h"
#include "brevio/display/ColorPopup.h"
#include "brevio/display/GradientCtrl.h"
#include "brevio/display/GradientLayout.h"
#include "brevio/display/PalettePreview.h"
#include "platform/Program.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using testsupport::prompter;

namespace {

// Drives the palette designer dialog through its controls, as a test fixture over a fresh dialog,
// and checks the waterfall colour table in the current settings, the saved settings and the
// registry values the dialog reads and writes. Table copies the 256 colours out of any settings
// object, and StoredTable reads what was last saved by loading a defaulted settings object. SetUp
// saves default settings and copies them into the previous settings, so each test starts with a
// known stored table and an empty dialog state. Open replaces any earlier dialog, and AppliedTable
// states what the current gradient should have put into the settings, so each test compares the
// live table against it after every step.
std::array<COLORREF, 256> Table(const CPSK31Settings& s)
{
    std::array<COLORREF, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = s.GetColour(i);
    return t;
}

std::array<COLORREF, 256> StoredTable()
{
    // Defaults first, so values absent from storage still come out as the defaults rather than as
    // zero.
    CPSK31Settings stored;
    stored.SetDefaults();
    stored.Load();
    return Table(stored);
}

class PaletteDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving here makes StoredTable equal the defaults until a test saves something else,
        // which is what the Cancel and OK tests compare against.
        CurrentSettings().SetDefaults();
        CurrentSettings().Save();
        // OK is expected to copy the applied table into the previous settings as well, so both
        // start equal.
        PreviousSettings() = CurrentSettings();
        QDir().mkpath(testsupport::dataFolder());
    }
    CPaletteDesigner* Open()
    {
        // Assigning a new dialog destroys the one from an earlier Open, so a test can reopen to
        // see what the last one stored.
        m_designer = std::make_unique<CPaletteDesigner>(nullptr);
        m_designer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_designer.get()));
        return m_designer.get();
    }
    CGradient& Gradient() { return m_designer->GetGradientCtrl()->GetGradient(); }
    // The id must name a button; qobject_cast gives null for anything else.
    void Click(unsigned id) { qobject_cast<QAbstractButton*>(m_designer->GetDlgItem(id))->click(); }
    bool Enabled(unsigned id) { return m_designer->GetDlgItem(id)->isEnabled(); }
    // Sends a press and a release at one point in the control's own coordinates, as a single left
    // click; the release carries no buttons held, as a real one does.
    void ClickGradient(QPoint at)
    {
        CGradientCtrl* ctrl = m_designer->GetGradientCtrl();
        QMouseEvent press(QEvent::MouseButtonPress, at, ctrl->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(ctrl, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, ctrl->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(ctrl, &release);
    }
    // The settings' table the dialog's gradient gives.
    std::array<COLORREF, 256> AppliedTable()
    {
        // MakeEntries runs from the top of the strip down, while the table runs from the bottom
        // up: entry 0 of the table takes gradient entry 255 and entry 255 takes gradient entry 0.
        const std::vector<COLORREF> entries = Gradient().MakeEntries(256);
        std::array<COLORREF, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = entries[size_t(255 - i)];
        return t;
    }
    // All files these tests write go under the test data folder that SetUp creates.
    QString Path(const char* name) { return testsupport::dataFolder() + QLatin1Char('/') + QLatin1String(name); }
    std::unique_ptr<CPaletteDesigner> m_designer;
};

} // namespace

TEST_F(PaletteDesignerTest, FirstOpeningShowsTheDefaultGradientAndAppliesIt)
{
    const auto before = Table(CurrentSettings());
    CPaletteDesigner* d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Palette Editor"));
    EXPECT_EQ(Gradient().GetRange(), 255);
    ASSERT_EQ(Gradient().GetPegCount(), 2);
    // Shown positions count from the bottom of the strip, 255 minus the stored one: 255 - 55 = 200
    // and 255 - 167 = 88.
    EXPECT_EQ(Gradient().GetPeg(0).position, 55);  // shown as 200
    EXPECT_EQ(Gradient().GetPeg(0).colour, RGB(255, 255, 255));
    EXPECT_EQ(Gradient().GetPeg(1).position, 167);  // shown as 88
    EXPECT_EQ(Gradient().GetPeg(1).colour, RGB(0, 0, 134));
    EXPECT_EQ(Gradient().GetStartColour(), RGB(255, 255, 255));
    EXPECT_EQ(Gradient().GetEndColour(), RGB(0, 0, 63));
    // In the shown scale; the gradient position it stands for is 255 - 127 = 128.
    EXPECT_EQ(d->GetNewPegPosition(), 127);
    // The id is streamed into each failure so the control that was wrongly enabled is named.
    for (unsigned id : {1012u, 1008u, 1007u, 1006u, 1130u})
        EXPECT_FALSE(Enabled(id)) << id;
    // Apply-now is on at first: the table is already the gradient upside down.
    EXPECT_TRUE(d->IsApplyNow());
    // With apply-now on, every change is applied at once, so the Apply button has nothing to do.
    EXPECT_FALSE(Enabled(CPaletteDesigner::IDC_APPLY));
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());
    // The table's entry 0 is the gradient's end colour and entry 255 its start colour, as
    // AppliedTable reverses them.
    EXPECT_EQ(CurrentSettings().GetColour(0), RGB(0, 0, 63));
    EXPECT_EQ(CurrentSettings().GetColour(255), RGB(255, 255, 255));
    // The dialog keeps the caller's table from before it applied anything; Cancel puts this one
    // back.
    EXPECT_EQ(d->GetSavedTable(), before);
    // The preview shows the palette with a black entry 0.
    EXPECT_EQ(d->GetPreview()->Flame().Image().color(0), qRgb(0, 0, 0));
    EXPECT_EQ(d->GetPreview()->Flame().Image().color(1), qRgb(255, 255, 255));
}

TEST_F(PaletteDesignerTest, CancelAfterAppliedChangesPutsTheTableBack)
{
    // Making the live table differ from the stored defaults shows that Cancel restores the
    // caller's table in memory and not whatever was saved.
    CurrentSettings().SetColour(7, RGB(1, 2, 3));
    const auto before = Table(CurrentSettings());
    const auto stored = StoredTable();
    CPaletteDesigner* d = Open();
    d->SetNewPegPosition(100);
    d->GetNewColourButton()->SetColor(RGB(255, 0, 0));
    Click(CPaletteDesigner::IDC_ADD);
    EXPECT_EQ(Gradient().GetPegCount(), 3);
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());
    // Restoring the default and adding another peg still applies at once, so the table keeps
    // moving away from the caller's.
    Click(CPaletteDesigner::IDC_RESTORE_DEFAULT);
    d->GetNewColourButton()->SetColor(RGB(0, 255, 0));
    Click(CPaletteDesigner::IDC_ADD);
    EXPECT_NE(Table(CurrentSettings()), before);
    Click(CPaletteDesigner::IDC_CANCEL);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(Table(CurrentSettings()), before);
    // Nothing was saved: neither the settings nor the gradient.
    EXPECT_EQ(StoredTable(), stored);
    // An empty string means the peg colours value was never written.
    EXPECT_TRUE(CRegistry().GetString(CPaletteDesigner::PegColoursValue()).isEmpty());
}

TEST_F(PaletteDesignerTest, OkSavesTheAppliedTableAndKeepsTheGradient)
{
    Open();
    // The shown position 250 is gradient position 255 - 250 = 5, the value that heads the stored
    // positions below.
    m_designer->SetNewPegPosition(250);  // gradient position 5
    m_designer->GetNewColourButton()->SetColor(RGB(200, 0, 0));
    Click(CPaletteDesigner::IDC_ADD);
    const auto applied = AppliedTable();
    Click(CPaletteDesigner::IDC_OK);
    EXPECT_EQ(m_designer->result(), QDialog::Accepted);
    EXPECT_EQ(Table(CurrentSettings()), applied);
    EXPECT_EQ(StoredTable(), applied);
    // OK carries the applied table into the previous settings as well as saving it.
    EXPECT_EQ(Table(PreviousSettings()), applied);
    EXPECT_EQ(CRegistry().GetString(CPaletteDesigner::PegColoursValue()),
              QStringLiteral("200,16777215,8781824,16777215,4128768"));
    // The new peg at 5 comes first, then the default pegs at 55 and 167; -3 and -2 mark the start
    // and end colours, which come last in both lists.
    EXPECT_EQ(CRegistry().GetString(CPaletteDesigner::PegPositionsValue()), QStringLiteral("5,55,167,-3,-2"));

    // The next opening starts from the kept gradient.
    Open();
    ASSERT_EQ(Gradient().GetPegCount(), 3);
    EXPECT_EQ(Gradient().GetPeg(0).colour, RGB(200, 0, 0));
    EXPECT_EQ(Gradient().GetPeg(0).position, 5);
}

TEST_F(PaletteDesignerTest, WithoutApplyNowOnlyApplyChangesTheTable)
{
    const auto before = Table(CurrentSettings());
    CPaletteDesigner* d = Open();
    auto* applyNow = qobject_cast<QCheckBox*>(d->GetDlgItem(CPaletteDesigner::IDC_APPLY_NOW));
    // Clicking the box writes the flag to the registry at once, before OK or Cancel.
    applyNow->click();
    EXPECT_FALSE(d->IsApplyNow());
    EXPECT_TRUE(Enabled(CPaletteDesigner::IDC_APPLY));
    // The default of true is returned only if nothing was stored, so false here proves a false
    // value was written.
    EXPECT_FALSE(CRegistry().GetBool(CPaletteDesigner::ApplyNowValue(), true));  // written at once
    // Opening applied the default gradient; restore the caller's table to see the rest.
    for (int i = 0; i < 256; ++i)
        CurrentSettings().SetColour(i, before[size_t(i)]);
    d->GetNewColourButton()->SetColor(RGB(0, 255, 0));
    Click(CPaletteDesigner::IDC_ADD);
    // Without apply-now, adding a peg changes only the gradient, not the settings.
    EXPECT_EQ(Table(CurrentSettings()), before);
    Click(CPaletteDesigner::IDC_APPLY);
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());
    const auto applied = AppliedTable();
    // Changes after the last Apply are not taken over by OK.
    Click(CPaletteDesigner::IDC_RESTORE_DEFAULT);
    // OK takes over the table from the last Apply, not the restored default that followed it.
    Click(CPaletteDesigner::IDC_OK);
    EXPECT_EQ(Table(CurrentSettings()), applied);

    // The next opening remembers the flag and applies nothing.
    for (int i = 0; i < 256; ++i)
        CurrentSettings().SetColour(i, before[size_t(i)]);
    Open();
    EXPECT_FALSE(m_designer->IsApplyNow());
    EXPECT_EQ(Table(CurrentSettings()), before);
}

TEST_F(PaletteDesignerTest, StartColourSelectedDisablesPositionAndDeleteAndTakesTheChosenColour)
{
    CPaletteDesigner* d = Open();
    CGradientCtrl* ctrl = d->GetGradientCtrl();
    const CGradientLayout layout = ctrl->Layout();
    // Clicking the centre of the start box selects the start colour instead of a peg.
    ClickGradient(layout.StartBox().center());
    ASSERT_EQ(ctrl->GetSelIndex(), CGradient::kStart);
    EXPECT_TRUE(Enabled(CPaletteDesigner::IDC_SELECTION));
    EXPECT_TRUE(Enabled(CPaletteDesigner::IDC_SELECTION_COLOUR));
    EXPECT_TRUE(Enabled(CPaletteDesigner::IDC_SELECTION_LABEL));
    EXPECT_FALSE(Enabled(CPaletteDesigner::IDC_SELECTION_POSITION));
    EXPECT_FALSE(Enabled(CPaletteDesigner::IDC_DELETE));
    // The start colour has no position of its own and is shown as -1.
    EXPECT_EQ(d->GetSelectionPositionText(), QStringLiteral("-1"));
    EXPECT_EQ(d->GetSelectionColourButton()->GetColor(), RGB(255, 255, 255));

    // Red from the selection colour's popup recolours the top of the gradient.
    d->GetSelectionColourButton()->click();
    CColorPopup* popup = d->GetSelectionColourButton()->GetPopup();
    ASSERT_NE(popup, nullptr);
    // Each Up moves back eight cells, 39 to 31 to 23 to 15, as the popup's grid rows step.
    ASSERT_EQ(popup->GetChosenCell(), 39);  // white
    for (int n = 0; n < 3; ++n)
        QTest::keyClick(popup, Qt::Key_Up);  // 31, 23, 15
    QTest::keyClick(popup, Qt::Key_Right);   // 16: red
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Gradient().GetStartColour(), RGB(255, 0, 0));
    // The start colour is the top of the strip and so lands in the table's last entry, 255.
    EXPECT_EQ(CurrentSettings().GetColour(255), RGB(255, 0, 0));
    // Delete with the start selected does nothing.
    m_designer->OnDelete();
    EXPECT_EQ(Gradient().GetPegCount(), 2);

    // A peg: its position shown from the bottom, Delete enabled and working.
    const std::vector<int> columns = layout.PegColumns(Gradient());
    // Six pixels into the second peg's column and one row below position 167 lands on the peg's
    // marker; RowOfPosition(167) maps a gradient position to a row of the control.
    ClickGradient(QPoint(columns[1] + 6, layout.RowOfPosition(167) + 1));
    ASSERT_EQ(ctrl->GetSelIndex(), 1);
    // Shown from the bottom: 255 - 167 = 88.
    EXPECT_EQ(d->GetSelectionPositionText(), QStringLiteral("88"));
    EXPECT_TRUE(Enabled(CPaletteDesigner::IDC_DELETE));
    Click(CPaletteDesigner::IDC_DELETE);
    EXPECT_EQ(Gradient().GetPegCount(), 1);
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());

    // Empty space: nothing selected, and the new peg position follows the click.
    const int row = layout.RowOfPosition(200);
    // Thirty pixels in and away from any peg, so the click selects nothing.
    ClickGradient(QPoint(30, row));
    EXPECT_EQ(ctrl->GetSelIndex(), CGradient::kNone);
    // The click's row is turned into a gradient position and then into the shown scale by 255
    // minus it.
    EXPECT_EQ(d->GetNewPegPosition(), 255 - layout.PositionOfRow(row));
    EXPECT_FALSE(Enabled(CPaletteDesigner::IDC_SELECTION_COLOUR));
}

TEST_F(PaletteDesignerTest, DoubleClickCreatesAPegInTheNewColourAndAutomaticMeansWhatItShows)
{
    CPaletteDesigner* d = Open();
    CGradientCtrl* ctrl = d->GetGradientCtrl();
    // The new-peg button starts on "Automatic": the peg takes the colour it shows.
    ASSERT_EQ(d->GetNewColourButton()->GetColor(), CLR_DEFAULT);
    // A row within the strip where no peg lies, so the double click adds one instead of selecting.
    const QPoint at(30, ctrl->Layout().RowOfPosition(120));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, ctrl->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(ctrl, &dbl);
    ASSERT_EQ(Gradient().GetPegCount(), 3);
    const CPeg peg = Gradient().GetPeg(1);
    // The new peg sits where it was double-clicked, not at the new-peg position field.
    EXPECT_EQ(peg.position, ctrl->Layout().PositionOfRow(at.y()));
    // Automatic stands for the button's default colour, so the peg takes that colour instead of
    // the CLR_DEFAULT marker.
    EXPECT_EQ(peg.colour, d->GetNewColourButton()->GetDefaultColor());
    // A zero top byte shows the peg holds a plain RGB value and not the Automatic marker.
    EXPECT_EQ(peg.colour >> 24, 0u);
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());
}

TEST_F(PaletteDesignerTest, RegistryArraysOfDifferentLengthsAreCutAndTooFewGiveTheDefault)
{
    // Three colours and two positions: only the first two pairs are read, so 255 goes to a peg at
    // 10 and 65280 becomes the end colour, marked by -2.
    CRegistry().WriteIntArray(CPaletteDesigner::PegColoursValue(), {255, 65280, 123});
    CRegistry().WriteIntArray(CPaletteDesigner::PegPositionsValue(), {10, uint32_t(-2)});
    Open();
    ASSERT_EQ(Gradient().GetPegCount(), 1);
    EXPECT_EQ(Gradient().GetPeg(0).colour, RGB(255, 0, 0));
    EXPECT_EQ(Gradient().GetEndColour(), RGB(0, 255, 0));
    // No -3 entry was stored, so the start keeps the default white.
    EXPECT_EQ(Gradient().GetStartColour(), RGB(255, 255, 255));

    // Now only one position is paired, leaving a single entry, and one entry is refused in favour
    // of the default two-peg gradient.
    CRegistry().WriteIntArray(CPaletteDesigner::PegPositionsValue(), {10});
    Open();
    EXPECT_EQ(Gradient().GetPegCount(), 2);
    EXPECT_EQ(Gradient().GetPeg(1).position, 167);
}

// A damaged gradient setting (PegPositions="999,-7,abc", as a hand edit
// leaves it) is set aside for the default gradient, which is applied: taken
// as it was, it turned the editor's strip and the waterfall white.
TEST_F(PaletteDesignerTest, ADamagedGradientSettingGivesTheDefault)
{
    Open();
    // The entries and table the default gradient gives, for comparing the second opening against.
    const std::vector<COLORREF> defaults = Gradient().MakeEntries(256);
    const auto defaultTable = Table(CurrentSettings());
    // The first dialog goes before the registry values are damaged, and SetDefaults undoes what
    // its opening applied.
    m_designer.reset();
    CurrentSettings().SetDefaults();
    CRegistry().WriteString(CPaletteDesigner::PegColoursValue(), QStringLiteral("255,65280,16711680"));
    CRegistry().WriteString(CPaletteDesigner::PegPositionsValue(), QStringLiteral("999,-7,abc"));
    Open();
    EXPECT_EQ(Gradient().MakeEntries(256), defaults);
    EXPECT_EQ(Table(CurrentSettings()), defaultTable);
    std::set<COLORREF> colours(defaultTable.begin(), defaultTable.end());
    // More than 100 distinct colours rules out a strip blended to a single colour.
    EXPECT_GT(colours.size(), 100u) << "a waterfall of many colours, not one";
}

TEST_F(PaletteDesignerTest, DefinitionFilesSaveAndLoadTheGradient)
{
    CPaletteDesigner* d = Open();
    d->SetNewPegPosition(10);
    d->GetNewColourButton()->SetColor(RGB(9, 9, 9));
    Click(CPaletteDesigner::IDC_ADD);
    const std::vector<COLORREF> designed = Gradient().MakeEntries(256);
    // The scripted prompter answers the next file chooser with this path.
    prompter().m_files.push_back(Path("mine.pbr_pal"));
    Click(CPaletteDesigner::IDC_SAVE);
    ASSERT_EQ(prompter().m_chooserCaptions.last(), QStringLiteral("Save Palette Editor Definition"));
    QStringList lines;
    CTextFile(Path("mine.pbr_pal"), false).ReadLines(lines);
    // The definition header closes the file with its kind marker.
    EXPECT_EQ(lines.last(), QStringLiteral("#@filetype=2"));
    // The peg added at shown position 10 is written at gradient position 255 - 10 = 245.
    EXPECT_TRUE(lines.contains(QStringLiteral("101 245")));

    Click(CPaletteDesigner::IDC_RESTORE_DEFAULT);
    EXPECT_NE(Gradient().MakeEntries(256), designed);
    prompter().m_files.push_back(Path("mine.pbr_pal"));
    Click(CPaletteDesigner::IDC_LOAD);
    EXPECT_EQ(prompter().m_chooserCaptions.last(), QStringLiteral("Open Palette Editor Definition"));
    // Loading puts back exactly the saved gradient and applies it, with no message shown.
    EXPECT_EQ(Gradient().MakeEntries(256), designed);
    EXPECT_EQ(Table(CurrentSettings()), AppliedTable());
    EXPECT_TRUE(prompter().m_boxes.isEmpty());
    // Loading clears the selection, so the selection colour control is disabled.
    EXPECT_FALSE(Enabled(CPaletteDesigner::IDC_SELECTION_COLOUR));

    // A cancelled chooser or a missing file changes nothing; only the
    // chooser itself speaks of the missing file.
    Click(CPaletteDesigner::IDC_LOAD);
    prompter().m_files.push_back(Path("missing.pbr_pal"));
    Click(CPaletteDesigner::IDC_LOAD);
    EXPECT_EQ(Gradient().MakeEntries(256), designed);
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    // The one box comes from the chooser, not from the designer's loader.
    EXPECT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("File not found")));
}

TEST_F(PaletteDesignerTest, OneEntryAndForeignFilesAreRefusedWithTheMessage)
{
    Open();
    const std::vector<COLORREF> kept = Gradient().MakeEntries(256);
    const auto table = Table(CurrentSettings());
    // One entry only: refused, since a gradient needs at least two.
    CTextFile(Path("one.pbr_pal"), false).WriteLines({QStringLiteral("100 255"), QStringLiteral("101 10"),
                                                       QStringLiteral("@")}, false);
    // Two entries but marked as another kind of definition file, which is refused for its kind.
    CTextFile(Path("macros.pbr_pal"), false)
        .WriteLines({QStringLiteral("100 1"), QStringLiteral("101 10"), QStringLiteral("@"), QStringLiteral("100 2"),
                     QStringLiteral("101 20"), QStringLiteral("@"), QStringLiteral("#@filetype=1")},
                    false);
    for (const char* name : {"one.pbr_pal", "macros.pbr_pal"}) {
        prompter().clear();
        prompter().m_files.push_back(Path(name));
        Click(CPaletteDesigner::IDC_LOAD);
        ASSERT_EQ(prompter().m_boxes.size(), 1) << name;
        EXPECT_EQ(prompter().m_boxes[0].text, QStringLiteral("This is not a valid PSK31 Brevio palette file."));
        EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(prompter().m_boxes[0].style, platform::MB_OK | platform::MB_ICONERROR);
        // A refused file leaves both the gradient and the table as they were.
        EXPECT_EQ(Gradient().MakeEntries(256), kept) << name;
        EXPECT_EQ(Table(CurrentSettings()), table) << name;
    }
}

// A definition file whose middle colour lost the tail of a line (the value
// of its position or colour, the line cut to its first digits) is named as
// every other cut is: the colour, the line where it begins and the line cut
// short; nothing of it is loaded.
TEST_F(PaletteDesignerTest, AMiddleColourCutShortIsNamedWithItsLines)
{
    Open();
    const std::vector<COLORREF> kept = Gradient().MakeEntries(256);
    QStringList whole = CPaletteFile::DefinitionLines(CPaletteFile::DefaultEntries());
    CDefinitionFileHeader().Write(CPaletteFile::kFileKind, whole);
    // The second colour: its colour line, its position line, its "@".
    const int second = int(whole.indexOf(QStringLiteral("@"))) + 1;
    const struct {
        const char* what;
        int line;  // from 0 in the second colour
        const char* cut;
    } cuts[] = {
        {"the position's value gone", 1, "101 "},
        {"the position line cut to its code", 1, "101"},
        {"the position line cut to two digits", 1, "10"},
        {"the position cut to its sign", 1, "101 -"},
        {"the colour's value gone", 0, "100 "},
        {"the colour line cut to one digit", 0, "1"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        QStringList lines = whole;
        // The colour line is replaced when line is 0 and the position line when line is 1.
        lines[second + c.line] = QString::fromLatin1(c.cut);
        const QString path = Path("cut.pbr_pal");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written with QFile directly so the cut line reaches the disk exactly as given, CR LF
        // between lines and none after the last.
        file.write(lines.join(QStringLiteral("\r\n")).toLatin1());
        file.close();
        prompter().clear();
        prompter().m_files.push_back(path);
        Click(CPaletteDesigner::IDC_LOAD);
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        const QString where =
            c.line == 0 ? QStringLiteral("the 2nd colour is cut short at line %1, where it begins").arg(second + 1)
                        : QStringLiteral("the 2nd colour, which begins at line %1, is cut short at line %2")
                              .arg(second + 1)
                              .arg(second + 2);
        EXPECT_EQ(prompter().m_boxes[0].text,
                  QStringLiteral("The palette definitions file \"%1\" cannot be read whole (%2: it holds \"%3\", "
                                 "which is no whole line of a colour).\nNothing was loaded.")
                      .arg(QDir::toNativeSeparators(path), where, QString::fromLatin1(c.cut)))
            << prompter().m_boxes[0].text.toStdString();
        EXPECT_EQ(Gradient().MakeEntries(256), kept);
    }
}

TEST_F(PaletteDesignerTest, PalExportWritesTheStripTopFirstAndFailuresAreReported)
{
    Open();
    prompter().m_files.push_back(Path("waterfall.pal"));
    Click(CPaletteDesigner::IDC_CREATE_PAL);
    EXPECT_EQ(prompter().m_chooserCaptions.last(), QStringLiteral("Save as Palette (PAL) File"));
    QFile file(Path("waterfall.pal"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Split on LF alone, so every line but the last still ends in CR and the last has no line end.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 256);
    // The first line is the top of the strip, the white start colour.
    EXPECT_EQ(lines.first(), QByteArray("255 255 255\r"));
    EXPECT_EQ(lines.last(), QByteArray("0 0 63"));
    file.close();

    // A place that cannot be written: the failure is said, nothing is left behind.
    prompter().clear();
    // The folder does not exist, so writing there fails.
    prompter().m_files.push_back(testsupport::dataFolder() + QStringLiteral("/no such folder/waterfall.pal"));
    Click(CPaletteDesigner::IDC_CREATE_PAL);
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(prompter().m_boxes[0].text.contains(QStringLiteral("waterfall.pal")));
    EXPECT_FALSE(QFile::exists(testsupport::dataFolder() + QStringLiteral("/no such folder/waterfall.pal")));
    // A folder in the way of a definition file stays a folder.
    QDir().mkpath(Path("taken.pbr_pal"));
    prompter().clear();
    prompter().m_files.push_back(Path("taken.pbr_pal"));
    Click(CPaletteDesigner::IDC_SAVE);
    EXPECT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_TRUE(QFileInfo(Path("taken.pbr_pal")).isDir());
}

TEST_F(PaletteDesignerTest, BlinkTimerLeavesTheMarkAloneWhileTheButtonIsDown)
{
    CPaletteDesigner* d = Open();
    CGradientCtrl* ctrl = d->GetGradientCtrl();
    // Selecting the start turns on the selection mark, which the timer blinks.
    ClickGradient(ctrl->Layout().StartBox().center());
    ASSERT_TRUE(ctrl->IsMarkShown());
    d->OnTimer();
    const bool first = ctrl->IsMarkShown();
    d->OnTimer();
    // Two ticks from the same state must leave the mark changed, so each tick toggles it.
    EXPECT_NE(ctrl->IsMarkShown(), first);
    const QPoint at = ctrl->Layout().StartBox().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, ctrl->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press with no release, so the button stays down through the ticks below.
    QApplication::sendEvent(ctrl, &press);
    const bool held = ctrl->IsMarkShown();
    d->OnTimer();
    d->OnTimer();
    d->OnTimer();
    // Three ticks would flip the mark an odd number of times if it were blinking.
    EXPECT_EQ(ctrl->IsMarkShown(), held);
}

// Under a real display with CORVANE_SCREENSHOT_DIR set the designer and the
// colour popup are photographed (docs/ holds these, taken with
//   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x900x24'
//     build/tests/brevio_display_tests --gtest_filter='PaletteDesignerTest.Photograph*');
// otherwise they are only rendered.
TEST_F(PaletteDesignerTest, PhotographOfTheDesignerAndTheColourPopup)
{
    // The photograph is taken under the brevio identity, and the identity is set back to corvane
    // at the end.
    platform::setProgram(platform::brevioIdentity());
    CPaletteDesigner* d = Open();
    d->move(60, 60);
    CGradientCtrl* ctrl = d->GetGradientCtrl();
    // Six pixels right of the strip at position 167 selects the second default peg, so the
    // selection controls show in the picture.
    ClickGradient(QPoint(ctrl->Layout().StripRight() + 6, ctrl->Layout().RowOfPosition(167) + 1));
    // The preview is stepped eighty ticks by hand before the picture is taken.
    for (int n = 0; n < 80; ++n)
        d->GetPreview()->OnTimer();
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // Screen grabs happen only with a directory given and under the xcb platform; elsewhere grab()
    // still renders the widget offscreen.
    const bool real = !dir.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_FALSE(d->grab().toImage().isNull());
    if (real) {
        // A pause so the window is drawn on screen before it is grabbed.
        QTest::qWait(600);
        const QRect frame = d->frameGeometry();
        EXPECT_TRUE(d->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(dir + QStringLiteral("/brevio-palette-editor.png")));
    }
    d->GetSelectionColourButton()->click();
    CColorPopup* popup = d->GetSelectionColourButton()->GetPopup();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Left);
    EXPECT_FALSE(popup->grab().toImage().isNull());
    if (real) {
        QTest::qWait(400);
        // The grab covers the dialog and the popup together, with four pixels spare on each side.
        const QRect area = d->frameGeometry().united(popup->frameGeometry()).adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(d->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(dir + QStringLiteral("/brevio-colour-popup.png")));
    }
    // Escape closes the popup before the identity is restored.
    QTest::keyClick(popup, Qt::Key_Escape);
    platform::setProgram(platform::corvaneIdentity());
}
