// Keys in FT-817 Corvane's small windows, pressed as the operator presses
// them in the running program on the simulator: Up and Down step the
// Calibration value; Return on a favourite chosen in the navigator tunes
// the radio to it; the DX-Spot Server and Refresh Interval dialogs open with
// their text selected, so that what is typed replaces it.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Each test starts its own Corvane on the simulator and drives it with real keys and clicks; what
// the program shows is read back only through the probe's answers, and what it sends through the
// frames the simulated radio received.
class CorvaneSmallWindowKeys : public testsupport::CorvaneWindows<GuiTest> {
protected:
    // Asks the probe for the text of the widget at a path such as "CCalibrationDialog>#1078"; a
    // list's rows come back escaped, so the Calibration test unescapes them before matching the
    // tab-separated row.
    QString Text(const QString& path) { return Ask(QStringLiteral("text ") + path); }
};

} // namespace

TEST_F(CorvaneSmallWindowKeys, UpAndDownStepTheCalibrationValue)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Calibration...")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Calibration")));
    const QString list = QStringLiteral("CCalibrationDialog>#1078");
    // Read from the radio: the row has its value.
    const QRegularExpression read(QStringLiteral("HF1 Rx Gain\t0007\t\\d+\t"));
    // The dialog reads its values from the radio after it opens, so the row is only ready once a
    // number follows address 0007; a double click before then could open an empty value.
    ASSERT_TRUE(WaitFor([&] { return Unescape(Text(list)).contains(read); })) << Text(list).left(200).toStdString();
    // The final 2 makes the click a double click, which opens the value's own modal dialog.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), list + QStringLiteral(">item:HF1 Rx Gain"), XInput::kLeft, 2));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCalibrationValueDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    const QString value = QStringLiteral("CCalibrationValueDialog>#1122");
    // The keys below go to the focused widget, so the value field must hold the keyboard first.
    ASSERT_TRUE(FocusOn(CorvaneProbe(), value));
    bool number = false;
    const int start = Text(value).toInt(&number);
    // The bounds leave room for one step up and one below the start; with a start of 7 the field
    // should read 8 after Up, then 6 after Down Down.
    ASSERT_TRUE(number && start > 1 && start < 254) << Text(value).toStdString();

    ASSERT_TRUE(Input().Key(QStringLiteral("Up")));
    ASSERT_TRUE(WaitFor([&] { return Text(value) == QString::number(start + 1); })) << Text(value).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Down Down")));
    EXPECT_TRUE(WaitFor([&] { return Text(value) == QString::number(start - 1); })) << Text(value).toStdString();
    // Cancelled: nothing is written.
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCalibrationDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    // Escape cancels the value dialog, so no frame with the write opcode 0xBC may appear after the
    // count taken before it.
    EXPECT_TRUE(Radio().framesWithOpcode(0xBC, before).isEmpty());
    // Closes the Calibration dialog itself, so the main window is left as it was.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_F(CorvaneSmallWindowKeys, ReturnOnAFavouriteInTheNavigatorTunesToIt)
{
    ASSERT_TRUE(StartCorvane());
    // A favourite on 14.074 MHz, stored through Add Favourite.
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CAddFavouriteDialog>#1099")));
    // End then shift+Home selects the whole field, so the typed name replaces whatever the dialog
    // put there.
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("FT8 twenty")));
    const QString field = QStringLiteral("CAddFavouriteDialog>#1084");
    ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.074")));
    // The field shows the typed frequency in its own format; waiting for that text makes sure the
    // value is taken before Return stores the favourite.
    ASSERT_TRUE(WaitFor([&] { return Text(field) == QStringLiteral("_14.074.00 MHz"); })) << Text(field).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // The favourite chosen in the navigator's tree (a click tunes to it) ...
    const QRect group = ParseRect(Ask(QStringLiteral("navigator-group Favourites")));
    ASSERT_TRUE(group.isValid()) << "no Favourites group in the navigator";
    // Opens the Favourites group, so that its tree and the stored item can be found.
    ASSERT_TRUE(Input().Click(group.center()));
    qsizetype before = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CFavouritesTree>item:FT8 twenty")));
    // A click on the favourite tunes the radio, which shows as a frame with opcode 0x01 after the
    // count taken just before.
    ASSERT_TRUE(WaitFor([&] { return !Radio().framesWithOpcode(0x01, before).isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CFavouritesTree|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    // ... the radio sent elsewhere meanwhile, and the keyboard back in the tree.
    before = Radio().frames().size();
    // The radio is moved to another frequency, so the tuning that Return should cause later can be
    // told apart from the click's.
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Enter Frequency")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
    ASSERT_TRUE(Input().Type(QStringLiteral("7.03")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return !Radio().framesWithOpcode(0x01, before).isEmpty(); }));
    // Pins the frame for 7.03, so the one expected after Return must be a different frame, the
    // favourite's.
    ASSERT_EQ(Radio().framesWithOpcode(0x01, before), QList<QByteArray>{"00 70 30 00 01"});
    // Escape leaves the Frequency window; the keyboard must then be back in the favourites tree
    // for Return to reach it.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CFavouritesTree|")); }))
        << Ask(QStringLiteral("focus")).toStdString();

    before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !Radio().framesWithOpcode(0x01, before).isEmpty(); }))
        << "nothing tuned; active: " << ActiveTitle().toStdString();
    EXPECT_EQ(Radio().framesWithOpcode(0x01, before), QList<QByteArray>{"01 40 74 00 01"});
    // Return must tune from the tree, not reach a shortcut that opens Enter Frequency again.
    EXPECT_NE(ActiveTitle(), QStringLiteral("Frequency")) << "Return opened Enter Frequency";
}

TEST_F(CorvaneSmallWindowKeys, TheDxServerAndRefreshIntervalAreReplacedByWhatIsTyped)
{
    // Starts with a stored server on the reserved .invalid domain, so the refresh below is sure to
    // fail.
    ASSERT_TRUE(StartCorvane({{QStringLiteral("CDxClusterDialog::m_strHost"), QStringLiteral("dxspots.invalid:8080")}}));
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > DX Cluster")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("DX Cluster")));

    // The refresh interval, 60 seconds as it starts.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>#1411")));
    // The click opens the Refresh Interval box with the interval's text in it.
    ASSERT_TRUE(WaitForActive(QStringLiteral("Refresh Interval")));
    const QString interval = QStringLiteral("CRefreshIntervalDialog>QLineEdit");
    ASSERT_EQ(Text(interval), QStringLiteral("60"));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), interval); })) << Ask(QStringLiteral("focus")).toStdString();
    // Nothing selects the text here, so "45" alone in the field proves the box opened with "60"
    // selected.
    ASSERT_TRUE(Input().Type(QStringLiteral("45")));
    ASSERT_TRUE(WaitFor([&] { return Text(interval) == QLatin1String("45"); })) << Text(interval).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("DX Cluster")));
    // Return stores the interval in the settings under this key; waiting allows for the write to
    // happen after the box closes.
    EXPECT_TRUE(WaitFor([&] { return Corvane().StoredValue(QStringLiteral("Dialog 345 Control 1101")).toInt() == 45; }))
        << Corvane().StoredValue(QStringLiteral("Dialog 345 Control 1101")).toString().toStdString();

    // Refresh: the server fails; Refresh again offers it for correcting.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>#105")));
    // The first Refresh fails, and the failure takes the keyboard away from DX Cluster.
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle() != QLatin1String("DX Cluster"); }))
        << "no failure shown: " << Ask(QStringLiteral("focus")).toStdString();
    // The second Refresh offers the server for correcting in the DX-Spot Server box.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>#105")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("DX-Spot Server")));
    const QString host = QStringLiteral("CDxServerDialog>QLineEdit");
    ASSERT_EQ(Text(host), QStringLiteral("dxspots.invalid:8080"));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), host); })) << Ask(QStringLiteral("focus")).toStdString();
    // As with the interval, nothing selects the text first, so only a box that opens with its text
    // selected ends up with the new server alone.
    ASSERT_TRUE(Input().Type(QStringLiteral("dxspots.invalid:8081")));
    ASSERT_TRUE(WaitFor([&] { return Text(host) == QLatin1String("dxspots.invalid:8081"); })) << Text(host).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle() != QLatin1String("DX-Spot Server"); }))
        << "Return left the box open: " << Text(host).toStdString();
    // The corrected server must reach the stored settings; on failure the message adds the
    // settings file and the program's diagnostics.
    EXPECT_TRUE(WaitFor([&] {
        return Corvane().StoredValue(QStringLiteral("CDxClusterDialog::m_strHost")).toString() ==
               QLatin1String("dxspots.invalid:8081");
    })) << Corvane().StoredValue(QStringLiteral("CDxClusterDialog::m_strHost")).toString().toStdString()
        << " kept; active: " << Ask(QStringLiteral("focus")).toStdString()
        << "; the box's field: " << Text(host).toStdString() << "\nthe settings file:\n"
        << Corvane().StoredText().toStdString() << "\n" << Corvane().Diagnostics().toStdString();
}
