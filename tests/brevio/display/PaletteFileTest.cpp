// The palette designer's file forms: the definition file and the PAL export.
#include "brevio/display/PaletteFile.h"

#include "brevio/core/DefinitionFileHeader.h"
#include "brevio/display/Gradient.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the palette file forms against the default gradient and hand-made line lists: the PAL
// export line by line, definition files written and read back, the stored registry arrays, and the
// test that decides whether lines form a colour table. DefaultGradient builds the gradient every
// export test starts from, by loading the default entries over a range of 255. Mix and
// ExpectedDefaultLine restate the linear blend with integer truncation so each of the 256 exported
// lines can be computed independently of the code under test. Each table of cases gives lines,
// whether they are accepted, and what is read, so accepted and refused inputs are checked side by
// side.
CGradient DefaultGradient()
{
    CGradient g;
    g.SetRange(255);
    CPaletteFile::ToGradient(CPaletteFile::DefaultEntries(), g);
    return g;
}

// The blend written out once more, plainly, from the stated rule.
int Mix(int a, int b, int x, int x0, int x1)
{
    // Equal ends give that value whatever x is, and a zero-width span gives b, so no division by
    // zero can happen.
    if (a == b)
        return a;
    if (x1 == x0)
        return b;
    // Integer division truncates: blending 255 to 0 at x = 127 over 55 to 168 gives 255 * 41 / 113
    // = 92.
    return (b * (x - x0) + a * (x1 - x)) / (x1 - x0);
}

QString ExpectedDefaultLine(int entry)
{
    // Maps the 256 lines onto positions 0 to 254: entry 128 gives 128 * 255 / 256 = 127, entry 255
    // gives 254.
    const int x = entry * 255 / 256;
    int r, g, b;
    if (x <= 55) {
        r = g = b = 255;
    } else if (x <= 167) {
        // The middle span blends from white to RGB(0, 0, 134), with 168 as its far end; entry 57
        // at x = 56 gives red and green 252 and blue (134 + 255 * 112) / 113 = 253.
        r = g = Mix(255, 0, x, 55, 168);
        b = Mix(255, 134, x, 55, 168);
    } else {
        r = g = 0;
        // The last span blends blue from 134 to 63 over 167 to 255; entry 255 at x = 254 gives (63
        // * 87 + 134) / 88 = 63.
        b = Mix(134, 63, x, 167, 255);
    }
    return QStringLiteral("%1 %2 %3").arg(r).arg(g).arg(b);
}

QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out;
}

} // namespace

TEST(PaletteFile, DefaultGradientExportsTheExactPalFile)
{
    const QStringList lines = CPaletteFile::PalLines(DefaultGradient());
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[0], QStringLiteral("255 255 255"));  // the white top of the strip
    EXPECT_EQ(lines[57], QStringLiteral("252 252 253"));
    // Entry 128 at x = 127: red and green 92, blue (134 * 72 + 255 * 41) / 113 = 177.
    EXPECT_EQ(lines[128], QStringLiteral("92 92 177"));
    EXPECT_EQ(lines[255], QStringLiteral("0 0 63"));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(lines[i], ExpectedDefaultLine(i)) << i;

    // On disk: the lines with CR LF between them and nothing else.
    const QString path = testsupport::dataFolder() + QStringLiteral("/default.pal");
    QDir().mkpath(testsupport::dataFolder());
    CTextFile(path, false).WriteLines(lines, false);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (int i = 0; i < 256; ++i)
        expected += ExpectedDefaultLine(i).toLatin1() + (i < 255 ? "\r\n" : "");
    EXPECT_EQ(file.readAll(), expected);
}

TEST(PaletteFile, DefaultGradientIsWrittenAsFourEntries)
{
    const CPaletteFile::Entries entries = CPaletteFile::FromGradient(DefaultGradient());
    // Two pegs first, then the start colour at -3 and the end colour at -2, each entry a colour
    // line, a position line and an "@".
    EXPECT_EQ(CPaletteFile::DefinitionLines(entries),
              Lines({"100 16777215", "101 55", "@", "100 8781824", "101 167", "@", "100 16777215", "101 -3", "@",
                     "100 4128768", "101 -2", "@"}));
}

TEST(PaletteFile, DefinitionFileRoundTripKeepsTheGradient)
{
    CGradient g;
    g.SetRange(255);
    CPaletteFile::ToGradient(CPaletteFile::DefaultEntries(), g);
    // Pegs at both ends and at 100, added to the default two, make the five pegs counted below.
    g.AddPeg(RGB(255, 0, 0), 0);
    g.AddPeg(RGB(0, 255, 0), 255);
    g.AddPeg(RGB(1, 2, 3), 100);
    // Sets the start colour, so the round trip also carries a start other than the default.
    g.SetPeg(CGradient::kStart, RGB(10, 20, 30), 0);

    QStringList lines = CPaletteFile::DefinitionLines(CPaletteFile::FromGradient(g));
    CDefinitionFileHeader().Write(CPaletteFile::kFileKind, lines);
    const QString path = testsupport::dataFolder() + QStringLiteral("/mine.pbr_pal");
    QDir().mkpath(testsupport::dataFolder());
    CTextFile(path, false).WriteLines(lines, false);

    QStringList read;
    CTextFile file(path, false);
    file.ReadLines(read);
    ASSERT_TRUE(file.IsOk());
    // The header opens with a rule of 60 "#" characters and closes with the kind marker.
    EXPECT_EQ(read.first(), QString(60, QLatin1Char('#')));
    EXPECT_EQ(read.last(), QStringLiteral("#@filetype=2"));
    EXPECT_TRUE(read.join(QLatin1Char('\n')).contains(QStringLiteral("Palette definitions")));

    CPaletteFile::Entries entries;
    ASSERT_TRUE(CPaletteFile::ParseDefinition(read, entries));
    EXPECT_EQ(entries, CPaletteFile::FromGradient(g));
    CGradient back;
    back.SetRange(255);
    CPaletteFile::ToGradient(entries, back);
    EXPECT_EQ(back.MakeEntries(256), g.MakeEntries(256));
    // Read back, the pegs are in ascending position order.
    ASSERT_EQ(back.GetPegCount(), 5);
    for (int i = 1; i < back.GetPegCount(); ++i)
        EXPECT_LE(back.GetPeg(i - 1).position, back.GetPeg(i).position);
}

TEST(PaletteFile, WhatIsReadAndWhatIsRefused)
{
    struct Case {
        const char* name;
        QStringList lines;
        bool accepted;
        QList<int> positions;
    };
    const Case cases[] = {
        {"two entries", Lines({"#x", "100 255", "101 10", "@", "100 0", "101 -2", "@", "#@filetype=2"}), true, {10, -2}},
        {"no position lines give pegs at 0", Lines({"100 255", "@", "100 65280", "@"}), true, {0, 0}},
        {"unknown codes and blank lines pass", Lines({"102 whatever", "", "100 1", "101 -3", "@", "100 2", "@"}),
         true, {-3, 0}},
        {"one entry", Lines({"100 255", "101 10", "@"}), false, {}},
        {"no entries at all", Lines({"# nothing", "#@filetype=2"}), false, {}},
        {"another kind of definition file", Lines({"100 1", "@", "100 2", "@", "#@filetype=1"}), false, {}},
        {"a PAL file", Lines({"255 255 255", "0 0 63"}), false, {}},
        {"a macro file", Lines({"#", "100 Hello", "101 <CALL>", "-@-", "#@filetype=1"}), false, {}},
        {"a colour that is no number", Lines({"100 white", "@", "100 2", "@"}), false, {}},
        {"a position off the strip", Lines({"100 1", "101 300", "@", "100 2", "@"}), false, {}},
        {"an entry cut off at the end", Lines({"100 1", "@", "100 2", "@", "100 3"}), false, {}},
        {"a line that is not a field", Lines({"100 1", "@", "hello", "100 2", "@"}), false, {}},
        {"a colour beyond 24 bits", Lines({"100 16777216", "@", "100 2", "@"}), false, {}},
    };
    for (const Case& c : cases) {
        CPaletteFile::Entries entries;
        EXPECT_EQ(CPaletteFile::ParseDefinition(c.lines, entries), c.accepted) << c.name;
        EXPECT_EQ(entries.positions, c.positions) << c.name;
        if (!c.accepted)
            EXPECT_EQ(entries.size(), 0) << c.name;
    }
}

TEST(PaletteFile, ArraysLoadIntoAGradientOverTheDefaultEnds)
{
    CGradient g;
    g.SetRange(255);
    // This peg is dropped: loading entries replaces every peg.
    g.AddPeg(RGB(5, 5, 5), 30);
    CPaletteFile::Entries entries;
    entries.colours = {RGB(1, 1, 1), RGB(2, 2, 2)};
    entries.positions = {40, 20};
    CPaletteFile::ToGradient(entries, g);
    ASSERT_EQ(g.GetPegCount(), 2);
    // Entries come in as 40 and 20 and are stored sorted, so the first peg is at 20.
    EXPECT_EQ(g.GetPeg(0).position, 20);
    // No -3 or -2 entry is given, so the ends come out as the default white and RGB(0, 0, 63).
    EXPECT_EQ(g.GetStartColour(), RGB(255, 255, 255));
    EXPECT_EQ(g.GetEndColour(), RGB(0, 0, 63));
}

// What the Waterfall Display page takes as a colour table (a PAL file):
// lines of up to three numbers from 0 to 255, as the designer exports; not
// a binary file, a definition file, nor values beyond a byte.
TEST(PaletteFile, AColourTableIsLinesOfRedGreenAndBlue)
{
    const CGradient g = DefaultGradient();
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    QStringList definition = CPaletteFile::DefinitionLines(CPaletteFile::DefaultEntries());
    definition.prepend(QStringLiteral("#"));
    QStringList longTable;
    for (int i = 0; i < 300; ++i)
        longTable << QStringLiteral("%1 0 0").arg(i % 256);
    longTable << QStringLiteral("not read");
    const struct {
        const char* name;
        QStringList lines;
        bool table;
        int badLine;
    } cases[] = {
        {"the designer's export", CPaletteFile::PalLines(g), true, 0},
        {"three lines", Lines({"0 0 0", "255 0 0", "0 0 255"}), true, 0},
        {"tabs, blanks and short lines", Lines({" 1\t2 3 ", "7", "8 9", ""}), true, 0},
        {"only the first 256 lines count", longTable, true, 0},
        {"binary", TaggedLines::FromBytes(binary), false, 1},
        {"a definition file", definition, false, 1},
        {"definition lines only", Lines({"100 16777215", "101 55"}), false, 1},
        {"a value beyond a byte", Lines({"0 0 0", "256 0 0"}), false, 2},
        {"four values", Lines({"1 2 3 4"}), false, 1},
        {"a sign", Lines({"-1 0 0"}), false, 1},
        {"words", Lines({"0 0 0", "red green blue"}), false, 2},
        {"blank lines only", Lines({"", "  "}), false, 1},
        {"no lines", QStringList(), false, 1},
    };
    for (const auto& c : cases) {
        int bad = 0;
        EXPECT_EQ(CPaletteFile::IsColourTable(c.lines, &bad), c.table) << c.name;
        if (!c.table)
            EXPECT_EQ(bad, c.badLine) << c.name;
    }
}

// The designer's stored gradient: read as stored, cut to the shorter list;
// one that is no gradient (damaged by hand or by another program) is
// refused, for the designer to take its default.
TEST(PaletteFile, AStoredGradientIsHeldToWhatADefinitionFileIs)
{
    const struct {
        const char* name;
        const char* colours;
        const char* positions;
        bool gradient;
        QList<int> read;
    } cases[] = {
        {"as the designer stores it", "16777215,8781824,16777215,4128768", "55,167,-3,-2", true, {55, 167, -3, -2}},
        {"cut to the shorter", "255,65280,123", "10,-2", true, {10, -2}},
        {"blanks around numbers", " 255, 65280", " 10 ,-2", true, {10, -2}},
        {"damaged positions", "255,65280,123", "999,-7,abc", false, {}},
        {"a position off the strip", "255,65280", "256,-2", false, {}},
        {"a position that is no number", "255,65280", "10,x", false, {}},
        {"a colour that is no number", "red,65280", "10,-2", false, {}},
        {"a colour beyond 24 bits", "-1,65280", "10,-2", false, {}},
        {"one entry", "255", "10", false, {}},
        {"nothing stored", "", "", false, {}},
    };
    for (const auto& c : cases) {
        CPaletteFile::Entries entries;
        EXPECT_EQ(CPaletteFile::ParseStored(QLatin1String(c.colours), QLatin1String(c.positions), entries), c.gradient)
            << c.name;
        // A refused gradient leaves the positions empty.
        EXPECT_EQ(entries.positions, c.read) << c.name;
    }
}
