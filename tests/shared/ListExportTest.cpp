/*
 * Checks how a list's rows become lines of text: a bordered table built from a list control's
 * headings, alignments and cells, lines handed in ready-made, CSV quoting of single fields, and
 * writing the lines to a file that a replaceable launcher opens in a text viewer. The table layout
 * is pinned through BuildTable directly, with no list control. The viewer case swaps the launcher
 * for a lambda that only records the path. It then checks the folder, the written bytes, and the
 * message box raised when the launcher fails.
 */
#include "shared/ui/ListExport.h"
#include "shared/ui/OwnListCtrl.h"

#include <gtest/gtest.h>

// Each column is as wide as its widest cell or heading, so the right-aligned "7" is padded to the
// five places of "Value" as "    7". The border is one unbroken run of dashes as long as a row
// line, not split at the columns.
TEST(ListExport, TableFromAList)
{
    COwnListCtrl list;
    list.SetColumns({{"Name", LVCFMT_LEFT}, {"Value", LVCFMT_RIGHT}});
    list.InsertItem(0, "abc");
    list.SetItemText(0, 1, "7");
    const CListExport lines(list);
    EXPECT_EQ(lines, QStringList({"+--------------+", "| Name | Value |", "+--------------+", "| abc  |     7 |",
                                  "+--------------+"}));
}

TEST(ListExport, TableShapes)
{
    // formats takes the list's alignment values; as the cases show, 0 puts a cell on the left and
    // 2 centres it.
    struct Case {
        const char* name;
        QStringList headings;
        QList<int> formats;
        QList<QStringList> rows;
        QStringList expected;
    };
    // With no columns each line shrinks to its frame: a border is a lone "+" and a row a lone "|".
    // An empty list still gets its heading block and a closing border. Centring "a" in the four
    // places of "Head" leaves three blanks, one on the left and two on the right.
    const Case cases[] = {
        {"empty list", {"A", "B"}, {0, 0}, {}, {"+-------+", "| A | B |", "+-------+", "+-------+"}},
        {"no columns", {}, {}, {{}, {}}, {"+", "|", "+", "|", "|", "+"}},
        {"long cell widens the column",
         {"N"},
         {0},
         {{"longer"}, {"x"}},
         {"+--------+", "| N      |", "+--------+", "| longer |", "| x      |", "+--------+"}},
        {"centre with odd pad: extra blank on the right",
         {"Head"},
         {2},
         {{"ab"}, {"a"}},
         {"+------+", "| Head |", "+------+", "|  ab  |", "|  a   |", "+------+"}},
        {"trailing blanks of the last cell go", {"X", "Y"}, {0, 0}, {{"1", ""}},
         {"+-------+", "| X | Y |", "+-------+", "| 1 |   |", "+-------+"}},
    };
    // The case name tags a failure, since every case runs in the same loop.
    for (const Case& c : cases)
        EXPECT_EQ(CListExport::BuildTable(c.headings, c.formats, c.rows), c.expected) << c.name;
}

TEST(ListExport, PreparedLinesAndCsvQuoting)
{
    // Prepared lines are taken as they stand, and the export compares equal to the plain list of
    // the same lines.
    const CListExport lines(QStringList{"one", "two"});
    EXPECT_EQ(lines, QStringList({"one", "two"}));

    struct Case {
        const char* in;
        const char* out;
    };
    // QuoteCsvField changes the field in place. A field holding a comma or a quote is wrapped in
    // quotes and each quote inside is doubled, so a lone quote becomes four. A plain or empty
    // field is left alone.
    const Case cases[] = {
        {"plain", "plain"}, {"", ""}, {"a,b", "\"a,b\""}, {"\"", "\"\"\"\""}, {"say \"hi\", then", "\"say \"\"hi\"\", then\""},
    };
    for (const Case& c : cases) {
        QString field = QString::fromLatin1(c.in);
        CListExport::QuoteCsvField(field);
        EXPECT_EQ(field, QString::fromLatin1(c.out)) << c.in;
    }
}

#include "shared/TextFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "support/PlantedLink.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The file goes into a folder of the program's own under the name the
// operator sees in the viewer: a link planted under that name in the shared
// temporary folder leads nowhere, and nobody else can look into the folder.
TEST(ListExport, ShowInTheTextViewer)
{
    // The planted link carries the very name the viewer will show, so writing under that name in
    // the shared temporary folder would follow it.
    const QString name = QStringLiteral("FT-817 Memory Contents.txt");
    const testsupport::PlantedLink planted(name);
    ASSERT_TRUE(planted.Planted());

    QString opened;
    // The launcher only records the path it would open and reports success, so no viewer starts.
    CListExport::SetViewerLauncher([&](const QString& path) {
        opened = path;
        return true;
    });
    const CListExport lines(QStringList{"+---+", "| a |", "+---+"});
    lines.ShowInNotepad(3, name);
    const QFileInfo shown(opened);
    EXPECT_EQ(shown.fileName(), name);
    EXPECT_FALSE(shown.isSymLink());
    EXPECT_TRUE(testsupport::PlantedLink::OwnersOnly(shown.absolutePath())) << opened.toStdString();
    // The planted link and whatever it points to must be left as they were.
    EXPECT_TRUE(planted.Untouched());

    QStringList expected = lines;
    // The expected file is the lines with the header that AddHeader adds for the same 3 given to
    // ShowInNotepad.
    CTextFile::AddHeader(expected, 3);
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header names the second it was written in, which may be the one
    // before the expected header's.
    const auto withoutTime = [](QString text) {
        // Everything after the Created label up to the line end is cut from both texts, so the
        // clock ticking over between writing and building the expected header cannot fail the
        // comparison. The check below makes sure the label itself is there.
        return text.replace(QRegularExpression(QStringLiteral("(#   Created \\.\\.\\.: )[^\r\n]*")), QStringLiteral("\\1"));
    };
    EXPECT_TRUE(bytes.contains("#   Created ...: ")) << bytes.constData();
    EXPECT_EQ(withoutTime(QString::fromLatin1(bytes)), withoutTime(expected.join("\r\n")));
    // Lines are written with CRLF endings, down to the table's last border.
    EXPECT_TRUE(bytes.contains("| a |\r\n+---+"));
    // No message box was raised while the launcher succeeded.
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // Shown again: the same folder, the file written anew.
    QString again;
    CListExport::SetViewerLauncher([&](const QString& path) {
        again = path;
        return true;
    });
    // A temporary export with other lines, shown under the same name, must land at the same path
    // and overwrite the file.
    CListExport(QStringList{"b"}).ShowInNotepad(3, name);
    EXPECT_EQ(again, opened);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\r\nb"));

    // Nothing to show it with: the file is written and the operator is told.
    CListExport::SetViewerLauncher([](const QString&) { return false; });
    // With a launcher that fails, the file is still written and exactly one box, captioned Text
    // Viewer, tells the operator to contact support.
    lines.ShowInNotepad(3, name);
    // The launcher is cleared before the ASSERT below, so a failure that leaves the test early
    // does not hand later tests the failing lambda.
    CListExport::SetViewerLauncher({});
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Text Viewer"));
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.endsWith(" - please contact support."));
}
