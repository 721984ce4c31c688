#pragma once
// The text forms of a designed palette, as lines (the designer does the file
// work): the palette-editor definition file ("100 colour", "101 position",
// "@" per entry, between "#" comment lines of kind 2) and the PAL export
// (256 lines "red green blue", top of the gradient first).
#include "shared/WinTypes.h"

#include <QList>
#include <QStringList>

class CGradient;

class CPaletteFile {
public:
    static constexpr int kFileKind = 2;

    // A gradient as colour and position pairs: the pegs in position order,
    // then the start colour (-3) and the end colour (-2).
    struct Entries {
        QList<uint32_t> colours;
        QList<int> positions;
        int size() const { return int(colours.size()); }
        friend bool operator==(const Entries&, const Entries&) = default;
    };
    static Entries FromGradient(const CGradient& gradient);
    // Loads pairs into a gradient of the designer's kind: every peg goes, the
    // ends become white at the top and navy at the bottom, then each pair
    // sets an end (-3, -2) or adds a peg.
    static void ToGradient(const Entries& entries, CGradient& gradient);
    // The designer's gradient when nothing else is known.
    static Entries DefaultEntries();

    // The entry lines of a definition file, without the comment lines.
    static QStringList DefinitionLines(const Entries& entries);
    // Reads the entries of a definition file. FALSE for a file that is not
    // one of ours: another kind of definition file, a line that is neither a
    // comment, "@" nor a "code value" line, a colour or position that is not
    // a number, a position other than -3, -2 or 0 .. 255, an entry cut off at
    // the end, or fewer than two entries. Nothing is half read: on FALSE the
    // entries are empty.
    static bool ParseDefinition(const QStringList& lines, Entries& entries);
    // Whether ParseDefinition takes a line that is no comment, blank or "@":
    // a "code value" line whose colour or position, when it is one, is a
    // number.
    static bool IsWholeLine(const QString& strLine);
    // Whether the entries make a gradient of ours: at least two, each colour
    // within 24 bits and each position -3, -2 or 0 .. 255. Definition files
    // and the designer's stored gradient are held to it alike.
    static bool IsGradient(const Entries& entries);
    // The designer's stored gradient: the colours and the positions as
    // comma lists of whole numbers, cut to the shorter. FALSE for a setting
    // that is no gradient (a piece that is no number, or IsGradient fails),
    // which the designer sets aside for its default.
    static bool ParseStored(const QString& strColours, const QString& strPositions, Entries& entries);

    // 256 lines "%d %d %d" of red, green and blue, top of the gradient first.
    static QStringList PalLines(const CGradient& gradient);
    // Whether the lines are a colour table such as PalLines writes: each of
    // the first 256 lines blank or holding at most three whole numbers from
    // 0 to 255 apart by blanks, and one such line at least. FALSE gives the
    // number of the first line that is not (counted from 1; 1 for a file
    // without lines).
    static bool IsColourTable(const QStringList& lines, int* pnBadLine = nullptr);
};
