// Text pasted into FT-817 Corvane's Logbook: Add Entry window from another
// program's clipboard, with real keys, at both screen sizes: a callsign
// copied with its line end and blanks is taken without them, one with a
// line break inside is refused with a note saying so, and a comment longer
// than the logbook keeps is cut with a note saying so; the contact is logged
// as the fields show it.
#include "ClipboardOwner.h"
#include "GuiTest.h"

#include <QLatin1String>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kCallsign = QStringLiteral("CLogbookAdd>QLineEdit:1");
const QString kComment = QStringLiteral("CLogbookAdd>QLineEdit:4");

class CorvanePastedLogbook : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString Text(const QString& target) { return Unescape(Ask(QStringLiteral("text ") + target)); }
    bool Shown(const QString& className)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == className && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    // The field emptied, then the text pasted into it with Ctrl+V.
    void PasteInto(const QString& field, const QString& text)
    {
        ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a BackSpace")));
        ASSERT_TRUE(TheClipboard().Hold(text, text)) << TheClipboard().ErrorText().toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v")));
    }
    bool NoteSays(const QString& text)
    {
        return WaitFor([&] { return Text(QStringLiteral("CFieldNote")) == text; });
    }
};

} // namespace

TEST_P(CorvanePastedLogbook, OneLineFieldsTakeOneLineAndACutIsSaid)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+v"), QStringLiteral("Logbook Display")));
    ASSERT_TRUE(WaitFor([&] { return Shown(QStringLiteral("CLogbookFrame")); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:Toggle Add")));
    ASSERT_TRUE(WaitFor([&] { return Shown(QStringLiteral("CLogbookAdd")); })) << Ask(QStringLiteral("geometry")).toStdString();

    // A line break inside: no callsign, refused as it was.
    PasteInto(kCallsign, QStringLiteral(" dl1abc\nX "));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(NoteSays(QStringLiteral("Not taken: this field has no spaces or line breaks")))
        << Text(QStringLiteral("CFieldNote")).toStdString();
    EXPECT_EQ(Text(kCallsign), QString());
    // Copied with its line end and blanks about it: the callsign alone.
    PasteInto(kCallsign, QStringLiteral(" dl1abc\r\n"));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return Text(kCallsign) == QLatin1String("dl1abc"); })) << Text(kCallsign).toStdString();

    PasteInto(kComment, QString(10000, QLatin1Char('c')));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(NoteSays(QStringLiteral("Cut to 255 characters: the field holds no more")))
        << Text(QStringLiteral("CFieldNote")).toStdString();
    EXPECT_EQ(Text(kComment), QString(255, QLatin1Char('c')));

    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>QPushButton:1")));  // Add
    ASSERT_TRUE(WaitFor([&] { return !Text(QStringLiteral("CLogbookAdd>COwnListCtrl")).isEmpty(); }));
    const QStringList row = Text(QStringLiteral("CLogbookAdd>COwnListCtrl")).split(QLatin1Char('\t'));
    EXPECT_TRUE(row.contains(QStringLiteral("dl1abc"))) << row.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(row.contains(QString(255, QLatin1Char('c')))) << row.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvanePastedLogbook, kScreenSizes, ScreenSizeName);
