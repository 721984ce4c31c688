// PSK31 Brevio's lists of tag values under real clicks and keys, on a
// 1600 x 1000 screen: the Tags bar and the Super Browser's tags show the
// same values after a change in either and after Macro Input, the browser's
// Value column has the room its panel has; the My Station list of the
// start-up dialog opens its editor on one click and drops nothing typed; a
// refused locator's word in the status bar goes once a value is taken.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/MacroFiles.h"
#include "support/TagFiles.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString kBrowserTags = QStringLiteral("CSuperView>CEditableListCtrl");
const QString kMacroInput = QStringLiteral("CMacroInputDialog");
const QString kStartUp = QStringLiteral("CCustomiseDialog");

class BrevioTags : public testsupport::BrevioPanes<GuiTest> {
protected:
    QSize ScreenSize() const override { return QSize(1600, 1000); }

    QRect Rect(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    bool Shown(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    // The Tags bar's value of a tag, and where it is typed.
    QString BarValue(const QString& title) { return Ask(QStringLiteral("tag ") + title).section(QLatin1Char('|'), 1); }
    QRect BarCell(const QString& title) { return ParseRect(Ask(QStringLiteral("tag ") + title).section(QLatin1Char('|'), 0, 0)); }
    // The Super Browser's value of a tag ("none" without such a row).
    QString BrowserValue(const QString& title)
    {
        for (const QString& row : Text(kBrowserTags).split(QLatin1Char('\n')))
            if (row.section(QLatin1Char('\t'), 0, 0) == title)
                return row.section(QLatin1Char('\t'), 1);
        return QStringLiteral("none");
    }
    // Both lists show the value.
    bool BothShow(const QString& title, const QString& value)
    {
        return WaitFor([&] { return BarValue(title) == value && BrowserValue(title) == value; });
    }
    QString Values(const QString& title) { return BarValue(title) + QStringLiteral(" | ") + BrowserValue(title); }
    // A value typed into a cell clicked once; the edit ends as the operator
    // goes on in the Super Browser's transmit pane.
    // Says which step failed, and where the keyboard was.
    ::testing::AssertionResult TypeInto(const QPoint& cell, const QString& value)
    {
        const auto failed = [&](const char* step) {
            return ::testing::AssertionFailure() << step << "; focus " << Ask(QStringLiteral("focus")).toStdString();
        };
        if (!Input().Click(cell))
            return failed("the click on the cell");
        if (!Focused("CInPlaceEdit"))
            return failed("no editor in the cell");
        if (!Input().Type(value))
            return failed("typing the value");
        if (!ClickOn(BrevioProbe(), kBrowserTx))
            return failed("the click back into the transmit pane");
        if (!Focused("CTxTextWindow"))
            return failed("the transmit pane did not take the keyboard");
        return ::testing::AssertionSuccess();
    }
    // The status bar's message.
    QString Message() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    // The data folder's tags file, as text.
    QString TagsFile()
    {
        return QString::fromLatin1(testsupport::FileBytes(BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Tags v2.txt")));
    }
    // The file's value of an own-station tag ("106 " and the value).
    bool FileHolds(const QString& title, const QString& value)
    {
        return WaitFor([&] {
            const QStringList lines = TagsFile().split(QStringLiteral("\r\n"));
            const qsizetype at = lines.indexOf(QStringLiteral("100 ") + title);
            return at >= 0 && lines.mid(at, 6).contains(QStringLiteral("106 ") + value);
        });
    }
};

} // namespace

// A macro sent from the Super Browser asks for Callsign and Locator in
// Macro Input; what is entered there, then typed into the browser's tags,
// then into the Tags bar, shows in both lists. The browser's Value column
// takes the room its list is given, wide enough for these values.
TEST_F(BrevioTags, BothTagListsShowTheSameValuesAfterEveryChange)
{
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, QStringLiteral("<Callsign> <Locator> de qt9xvk pse k%1")));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser());
    ASSERT_TRUE(WaitFor([&] { return BrowserValue(QStringLiteral("Callsign")) == QString(); })) << Text(kBrowserTags).toStdString();

    // Macro Input.
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CSuperView>item:[0] M0")));
    ASSERT_TRUE(WaitFor([&] { return Shown(kMacroInput); })) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), kMacroInput + QStringLiteral(">item:Callsign/1")));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("ok1xyz")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kMacroInput + QStringLiteral(">item:Locator/1")));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("jo01aa")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(kMacroInput); }));
    EXPECT_TRUE(WaitFor([&] { return Text(kBrowserTx).startsWith(QLatin1String("ok1xyz JO01AA de qt9xvk")); }))
        << Text(kBrowserTx).toStdString();
    EXPECT_TRUE(BothShow(QStringLiteral("Callsign"), QStringLiteral("ok1xyz"))) << Values(QStringLiteral("Callsign")).toStdString();
    EXPECT_TRUE(BothShow(QStringLiteral("Locator"), QStringLiteral("JO01AA"))) << Values(QStringLiteral("Locator")).toStdString();

    // Typed into the browser's tags.
    const QRect name = Rect(kBrowserTags + QStringLiteral(">item:Name/1"));
    ASSERT_TRUE(name.isValid()) << Text(kBrowserTags).toStdString();
    ASSERT_TRUE(TypeInto(name.center(), QStringLiteral("Ann")));
    EXPECT_TRUE(BothShow(QStringLiteral("Name"), QStringLiteral("Ann"))) << Values(QStringLiteral("Name")).toStdString();

    // Typed into the Tags bar.
    const QRect qth = BarCell(QStringLiteral("QTH"));
    ASSERT_TRUE(qth.isValid()) << Ask(QStringLiteral("tag QTH")).toStdString();
    ASSERT_TRUE(TypeInto(qth.center(), QStringLiteral("Lyon")));
    EXPECT_TRUE(BothShow(QStringLiteral("QTH"), QStringLiteral("Lyon"))) << Values(QStringLiteral("QTH")).toStdString();

    // The browser's Value column: more than the few characters of "ok..."
    // or "JO01..." and as far as its list reaches.
    const QRect list = Rect(kBrowserTags);
    const QRect value = Rect(kBrowserTags + QStringLiteral(">item:Callsign/1"));
    ASSERT_TRUE(list.isValid() && value.isValid());
    EXPECT_GE(value.width(), 100) << "the list is " << list.width() << " wide";
    EXPECT_GE(value.right(), list.right() - 8) << "value column " << value.x() << "-" << value.right() << ", list to "
                                               << list.right();
}

// The browser's macros list, wider than the labels since the view grew,
// shows each label whole: its column reaches across the list.
TEST_F(BrevioTags, TheBrowsersMacroListShowsItsLabelsWhole)
{
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 2, QStringLiteral("cq de qt9xvk %1")));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser());
    const QString macros = QStringLiteral("CSuperView>COwnListCtrl");
    ASSERT_TRUE(WaitFor([&] { return Rect(macros + QStringLiteral(">item:[1] M1")).isValid(); }))
        << Text(macros).toStdString();
    const QRect list = Rect(macros);
    for (const QString& label : {QStringLiteral("[0] M0"), QStringLiteral("[1] M1")}) {
        const QRect cell = Rect(macros + QStringLiteral(">item:") + label);
        ASSERT_TRUE(list.isValid() && cell.isValid());
        EXPECT_GE(cell.right(), list.right() - 8) << label.toStdString() << " at " << cell.x() << "-" << cell.right()
                                                  << ", list to " << list.right();
    }
}

// One click on a value of My Station opens its editor; what is typed there
// goes with Start, also from an editor still open; a value its tag cannot
// take keeps the dialog open with a box that says why, and the editor on it.
TEST_F(BrevioTags, StartUpDialogEditsMyStationOnOneClickAndDropsNothingTyped)
{
    ASSERT_TRUE(LaunchBrevioAtItsStartUpDialog());
    ASSERT_TRUE(WaitFor([&] { return Rect(kStartUp + QStringLiteral(">item:My Callsign/1")).isValid(); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), kStartUp + QStringLiteral(">item:My Callsign/1")));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << "one click opened no editor: " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("qt9xvk")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kStartUp + QStringLiteral(">item:My Locator/1")));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("hello")));

    // Start with "hello" in the editor: refused, the dialog stays.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    const std::optional<Box> refused = AnswerBox(BrevioProbe(), QStringLiteral("Tags"), QStringLiteral("\"hello\" is not a locator"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(Shown(kStartUp));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << "the editor is not back on the value: " << Ask(QStringLiteral("focus")).toStdString();
    EXPECT_EQ(Text(QStringLiteral("CInPlaceEdit")), QStringLiteral("hello"));

    // Mended, and Start with the editor still open.
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")) && Input().Type(QStringLiteral("jo01aa")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Start")));
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs())) << Ask(QStringLiteral("main")).toStdString();
    EXPECT_TRUE(FileHolds(QStringLiteral("My Callsign"), QStringLiteral("qt9xvk"))) << TagsFile().toStdString();
    EXPECT_TRUE(FileHolds(QStringLiteral("My Locator"), QStringLiteral("JO01AA"))) << TagsFile().toStdString();
}

// Something that is no locator typed into the Tags bar is refused with a
// word in the status bar; a value taken next, in another row, ends it.
TEST_F(BrevioTags, ARefusedLocatorsWordGoesOnceAValueIsTaken)
{
    ASSERT_TRUE(StartBrevio());
    const QString refusal = QStringLiteral("\"jx\" is not a locator");
    const QRect locator = BarCell(QStringLiteral("Locator"));
    ASSERT_TRUE(locator.isValid()) << Ask(QStringLiteral("tag Locator")).toStdString();
    ASSERT_TRUE(Input().Click(locator.center()) && Focused("CInPlaceEdit") && Input().Type(QStringLiteral("jx")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kTx) && Focused("CTxTextWindow"));
    ASSERT_TRUE(WaitFor([&] { return Message().startsWith(refusal); })) << Message().toStdString();

    const QRect name = BarCell(QStringLiteral("Name"));
    ASSERT_TRUE(Input().Click(name.center()) && Focused("CInPlaceEdit") && Input().Type(QStringLiteral("Ann")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kTx) && Focused("CTxTextWindow"));
    ASSERT_TRUE(WaitFor([&] { return BarValue(QStringLiteral("Name")) == QLatin1String("Ann"); }));
    EXPECT_TRUE(WaitFor([&] { return !Message().startsWith(refusal); })) << Message().toStdString();
}
