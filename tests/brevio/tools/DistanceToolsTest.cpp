// The distance toolbar and the two locator calculators: the texts they
// show, what they remember, and how the main frame's commands and the
// locator messages reach them.
#include "ToolsFixture.h"

#include "brevio/tools/options/PSK31Options.h"

#include "brevio/core/LocatorEdit.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/tools/DistanceBar.h"
#include "brevio/tools/DistanceCalculator.h"
#include "brevio/tools/GridCalculator.h"
#include "brevio/tools/TagsBar.h"
#include "shared/Registry.h"
#include "shared/ui/OwnComboBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {

// Appended by the tests to every expected heading that begins with "Beam", so the case tables can
// stay in plain Latin-1 text.
const QString kDegree = QString(QChar(0xB0));

// One row for CDistanceBar::Compute: the own locator, the typed one, whether kilometres are
// wanted, and the heading and distance texts expected back. The heading is written without its
// degree sign.
struct BarCase {
    const char* own;
    const char* other;
    bool km;
    const char* heading;
    const char* distance;
};

// Only complete four- or six-character squares give a bearing. One, two, three or five characters
// give "Invalid". A missing or short own locator sends the operator to the options, unless nothing
// is typed.
TEST(DistanceBarTexts, EachTypedCharacterAndTheOwnLocator)
{
    // JO01AA from IO91WM: 56.86 km (35.34 miles) at 168.2 degrees; JO01 is
    // the middle of its square.
    const BarCase cases[] = {
        {"IO91WM", "J", true, "Invalid", "Invalid"},
        {"IO91WM", "JO", true, "Invalid", "Invalid"},
        {"IO91WM", "JO0", true, "Invalid", "Invalid"},
        {"IO91WM", "JO01", true, "Beam: 89.6", "75.0 kms"},
        {"IO91WM", "JO01A", true, "Invalid", "Invalid"},
        {"IO91WM", "JO01AA", true, "Beam: 168.2", "56.9 kms"},
        {"IO91WM", "jo01aa", false, "Beam: 168.2", "35.3 miles"},
        {"io91wm", "JO01AA", true, "Beam: 168.2", "56.9 kms"},
        // One's own square: no distance, never "nan".
        {"IO91WM", "IO91WM", true, "Beam: 0.0", "0.0 kms"},
        // No own locator: the options are where to go, whatever is typed.
        {"", "JO01AA", true, "Invalid", "Options ->"},
        {"", "J", true, "Invalid", "Options ->"},
        {"IO91", "", true, "Invalid", "Invalid"},
        {"IO9", "JO01AA", true, "Invalid", "Options ->"},
    };
    // SCOPED_TRACE names the pair, so a failing row can be told from the others in the output.
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " -> " + c.other);
        const CDistanceBar::Texts t =
            CDistanceBar::Compute(QString::fromLatin1(c.own), QString::fromLatin1(c.other), c.km);
        QString heading = QString::fromLatin1(c.heading);
        // "Invalid" is compared as it stands; only a Beam heading gains the degree sign.
        if (heading.startsWith(QLatin1String("Beam")))
            heading += kDegree;
        EXPECT_EQ(t.heading, heading);
        EXPECT_EQ(t.distance, QString::fromLatin1(c.distance));
        // The caption is checked indirectly: it must be empty exactly when the heading is not a
        // Beam heading. For example, "JO01A" gives "Invalid" and an empty caption.
        EXPECT_EQ(t.caption.isEmpty(), !heading.startsWith(QLatin1String("Beam")));
    }
    // The caption upper-cases the own locator: "io91wm" shows as "Distance from IO91WM", whether
    // the other square has four or six characters.
    EXPECT_EQ(CDistanceBar::Compute(QStringLiteral("io91wm"), QStringLiteral("JO01"), true).caption,
              QStringLiteral("Distance from IO91WM"));
}

// FormatDistance alone, then Compute on an extreme pair.
TEST(DistanceBarTexts, KilometreAndMileFormats)
{
    // FormatDistance gives one decimal and comma thousands separators. It rounds before grouping,
    // so 999.96 becomes 1000.0 and then "1,000.0 kms", while 999.94 stays "999.9 kms".
    const struct {
        double value;
        bool km;
        const char* text;
    } cases[] = {
        {4321.26, true, "4,321.3 kms"}, {812.34, true, "812.3 kms"},      {12345.6, true, "12,345.6 kms"},
        {999.96, true, "1,000.0 kms"},  {999.94, true, "999.9 kms"},      {0.0, true, "0.0 kms"},
        {20015.1, false, "20,015.1 miles"}, {35.34, false, "35.3 miles"},
    };
    // The raw value is streamed on failure, because rounding rows differ only in the second
    // decimal.
    for (const auto& c : cases)
        EXPECT_EQ(CDistanceBar::FormatDistance(c.value, c.km), QString::fromLatin1(c.text)) << c.value;
    // Opposite sides of the earth: half its circumference, not "nan".
    const CDistanceBar::Texts far = CDistanceBar::Compute(QStringLiteral("AA00AA"), QStringLiteral("RR99XX"), true);
    // AA00AA and RR99XX lie at opposite corners of the map. Only the absence of "nan" is checked
    // here, not the value.
    EXPECT_FALSE(far.distance.contains(QLatin1String("nan"))) << far.distance.toStdString();
    EXPECT_FALSE(far.heading.contains(QLatin1String("nan")));
}

// Compute returns every field as text, so each row compares strings to fixed decimals: four for
// positions, one for the heading, two for distances.
TEST(DistanceCalculatorTexts, PositionsHeadingAndDistances)
{
    // The first subsquare of JO01 spans 2.5 minutes of latitude and 5 of longitude. Its centre is
    // therefore 51°01'15" = 51.0208 N and 0°02'30" = 0.0417 E, the same point the grid
    // calculator's first row turns back into JO01AA.
    CDistanceCalculator::Result r = CDistanceCalculator::Compute(QStringLiteral("jo01aa"), QStringLiteral("IO91WM"));
    EXPECT_EQ(r.square1, QStringLiteral("JO01AA"));
    EXPECT_EQ(r.position1, QStringLiteral("51.0208 N, 0.0417 E"));
    EXPECT_EQ(r.position2, QStringLiteral("51.5208 N, 0.1250 W"));
    // From JO01AA back to IO91WM. The distance bar's test has the opposite direction at 168.2, so
    // the two headings differ by about 180.
    EXPECT_EQ(r.heading, QStringLiteral("348.3"));
    EXPECT_EQ(r.kilometres, QStringLiteral("56.86"));
    EXPECT_EQ(r.miles, QStringLiteral("35.34"));
    EXPECT_TRUE(r.bBothValid);

    // Southern and western hemispheres.
    r = CDistanceCalculator::Compute(QStringLiteral("FF51"), QStringLiteral("RE78"));
    // South latitudes and west longitudes are shown unsigned, with S and W.
    EXPECT_EQ(r.position1, QStringLiteral("38.4792 S, 69.0417 W"));
    EXPECT_EQ(r.position2, QStringLiteral("41.4792 S, 174.9583 E"));

    // An invalid first square leaves everything after it empty.
    r = CDistanceCalculator::Compute(QStringLiteral("JO01A"), QStringLiteral("IO91WM"));
    // Once the first square is refused, nothing after it is worked out: the second position, the
    // heading and the distances all stay empty.
    EXPECT_EQ(r.position1, QStringLiteral("Invalid"));
    EXPECT_TRUE(r.position2.isEmpty());
    EXPECT_TRUE(r.heading.isEmpty());
    EXPECT_FALSE(r.bBothValid);
    // Here the second square is refused, but the first position is still filled in; only the
    // fields after it stay empty.
    r = CDistanceCalculator::Compute(QStringLiteral("JO01AA"), QStringLiteral("JS01AA"));
    EXPECT_EQ(r.position1, QStringLiteral("51.0208 N, 0.0417 E"));
    EXPECT_EQ(r.position2, QStringLiteral("Invalid"));
    EXPECT_TRUE(r.kilometres.isEmpty());
}

// A latitude and a longitude, each in three text fields (degrees, minutes, seconds), plus the
// hemisphere flags. Every row is the exact text Compute must return: a locator, a refusal, or
// "Error".
TEST(GridCalculatorTexts, DegreesMinutesAndSeconds)
{
    // The rows show that 60 minutes and 60 seconds are accepted and carried over: 45°60'60" N is
    // 46°01', which gives JN06AA. With 61 either field is refused. All-empty fields read as 0°0'0"
    // and give JJ00AA. A minus sign makes the text "no number".
    const struct {
        const char* lat[3];
        bool south;
        const char* lon[3];
        bool east;
        const char* result;
    } cases[] = {
        {{"51", "1", "15"}, false, {"0", "2", "30"}, true, "JO01AA"},
        {{"51", "31", "15"}, false, {"0", "12", "30"}, false, "IO91VM"},
        {{"38", "31", "15"}, true, {"69", "2", "30"}, false, "FF51LL"},
        {{"91", "0", "0"}, false, {"0", "0", "0"}, false, "Latitude: invalid"},
        {{"45", "61", "0"}, false, {"0", "0", "0"}, false, "Latitude: invalid"},
        {{"45", "0", "61"}, false, {"0", "0", "0"}, false, "Latitude: invalid"},
        {{"45", "60", "60"}, false, {"0", "0", "0"}, false, "JN06AA"},
        {{"45", "0", "0"}, false, {"181", "0", "0"}, false, "Longitude: invalid"},
        {{"45", "0", "0"}, false, {"10", "61", "0"}, true, "Longitude: invalid"},
        // Read as typed: a decimal point or comma, or a word that it is no number.
        {{"4x", "0", "0"}, false, {"10", "0", "0"}, true, "Latitude: \"4x\" is not a number"},
        {{"51", "5a", "0"}, false, {"10", "0", "0"}, true, "Latitude: \"5a\" is not a number"},
        {{"51", "0", "0"}, false, {"-1", "0", "0"}, true, "Longitude: \"-1\" is not a number"},
        {{"51.5.1", "", ""}, false, {"0", "", ""}, false, "Latitude: \"51.5.1\" is not a number"},
        {{"abc", "", ""}, false, {"0", "", ""}, false, "Latitude: \"abc\" is not a number"},
        {{".", "", ""}, false, {"0", "", ""}, false, "Latitude: \".\" is not a number"},
        {{"51.5", "", ""}, false, {"0.5", "", ""}, true, "JO01GM"},
        {{"51,5", "", ""}, false, {"0", "30", ""}, true, "JO01GM"},
        {{"51", "30", ""}, false, {"0", "29.9", "59.9"}, true, "JO01GM"},
        {{"90.5", "", ""}, false, {"0", "", ""}, false, "Latitude: invalid"},
        {{"45", "60.1", ""}, false, {"0", "", ""}, false, "Latitude: invalid"},
        {{"", "", ""}, false, {"", "", ""}, false, "JJ00AA"},
        // On the edge of a square: the square it begins.
        {{"52", "0", "0"}, false, {"1", "0", "0"}, true, "JO02MA"},
        {{"47", "5", "0"}, false, {"8", "0", "0"}, false, "IN67AC"},
        // The pole and the far edge of the map have no locator.
        {{"90", "0", "0"}, false, {"0", "0", "0"}, false, "Error"},
        {{"0", "0", "0"}, false, {"180", "0", "0"}, true, "Error"},
        {{"0", "0", "0"}, false, {"180", "30", "0"}, false, "Error"},
    };
    // Copies each row's C strings into the Input fields. Compute takes its Input by reference and
    // may rewrite them.
    for (const auto& c : cases) {
        CGridCalculator::Input input;
        for (int i = 0; i < 3; ++i) {
            input.lat[i] = QString::fromLatin1(c.lat[i]);
            input.lon[i] = QString::fromLatin1(c.lon[i]);
        }
        input.bSouth = c.south;
        input.bEast = c.east;
        // On failure the message prints the latitude fields and the longitude degrees, enough to
        // tell the rows apart.
        EXPECT_EQ(CGridCalculator::Compute(input), QString::fromLatin1(c.result))
            << c.lat[0] << " " << c.lat[1] << " " << c.lat[2] << " / " << c.lon[0];
    }
    // Minutes and seconds shown with two places.
    CGridCalculator::Input input;
    // The fields left empty here (seconds of latitude, degrees and minutes of longitude) show
    // which ones Compute pads.
    input.lat[0] = QStringLiteral("51");
    input.lat[1] = QStringLiteral("5");
    input.lon[2] = QStringLiteral("7");
    CGridCalculator::Compute(input);
    // Minutes and seconds come back as two digits, "5" as "05", and empty ones as "00". Degrees
    // are left as typed.
    EXPECT_EQ(input.lat[1], QStringLiteral("05"));
    EXPECT_EQ(input.lat[2], QStringLiteral("00"));
    EXPECT_EQ(input.lon[1], QStringLiteral("00"));
    EXPECT_EQ(input.lon[2], QStringLiteral("07"));
    EXPECT_EQ(input.lat[0], QStringLiteral("51"));
    // A letter is no number to pad: it stays and is named as typed.
    for (const char* typed : {"x", "o", ","}) {
        // A lone comma is no number either, although "51,5" is read as 51.5 in the table above.
        CGridCalculator::Input letters;
        letters.lat[0] = QStringLiteral("51");
        letters.lon[1] = QString::fromLatin1(typed);
        EXPECT_EQ(CGridCalculator::Compute(letters), QStringLiteral("Longitude: \"%1\" is not a number").arg(typed));
        // Refused text is not padded; the field keeps exactly what was typed.
        EXPECT_EQ(letters.lon[1], QString::fromLatin1(typed));
    }
}

// Looks the bar up on the main frame by its id.
class DistanceTools : public testsupport::ToolsFixture {
protected:
    CDistanceBar* Bar()
    {
        // EXPECT_NE records a missing bar but still returns null, so a caller dereferencing it
        // fails at once.
        auto* bar = dynamic_cast<CDistanceBar*>(Frame()->GetToolBar(CDistanceBar::kBarId));
        EXPECT_NE(bar, nullptr);
        return bar;
    }
};

TEST_F(DistanceTools, TypingRecomputesAtEveryCharacterAndRemembersTheStation)
{
    // The own locator is set before Bar() asks for the frame, so the bar works from IO91WM.
    CurrentSettings().m_strLocator = QStringLiteral("IO91WM");
    CDistanceBar* bar = Bar();
    // The View command must show the bar; the typing below goes through its own edit.
    Frame()->OnCommand(33571);  // View "Distance Calculator"
    EXPECT_TRUE(bar->isVisible());
    CLocatorEdit* edit = bar->GetLocatorEdit();
    EXPECT_EQ(edit->parentWidget(), bar);
    edit->setFocus();
    // The distance text expected after each keystroke: only at four and six characters is the
    // square complete. "JO01" is taken as its centre, hence 75.0 rather than 56.9.
    const char* const expected[] = {"Invalid", "Invalid", "Invalid", "75.0 kms", "Invalid", "56.9 kms"};
    const QString typed = QStringLiteral("jo01aa");
    for (int i = 0; i < typed.size(); ++i) {
        // Keys are typed in lower case. The edit must show them upper-cased and recompute on every
        // character, not only on Enter.
        QTest::keyClick(edit, typed.at(i).toLatin1());
        Process();
        EXPECT_EQ(edit->text(), typed.left(i + 1).toUpper());
        EXPECT_EQ(bar->GetDistanceText(), QString::fromLatin1(expected[i])) << i;
    }
    EXPECT_EQ(bar->GetHeadingText(), QStringLiteral("Beam: 168.2") + kDegree);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Distance from IO91WM"));
    // The typed station is stored upper-case under "Distance: Station", the value read back after
    // the restart below.
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("Distance: Station")), QStringLiteral("JO01AA"));
    // At most six characters.
    QTest::keyClick(edit, 'x');
    // A seventh key is dropped, so the edit keeps "JO01AA".
    EXPECT_EQ(edit->text(), QStringLiteral("JO01AA"));

    // Miles after an options change (the broadcast posts the locator message).
    CurrentSettings().m_bLocUnits = 0;
    // m_bLocUnits was just set to 0, which selects miles. The broadcast needs the frame as its
    // target to reach the bar.
    SetSettingsBroadcastTarget(Frame());
    SaveAndBroadcastSettings();
    Process();
    EXPECT_EQ(bar->GetDistanceText(), QStringLiteral("35.3 miles"));
    // The target is cleared before the frame is deleted below.
    SetSettingsBroadcastTarget(nullptr);

    // The next start shows the last station again.
    delete m_frame;
    // m_frame is nulled so that Frame() does not hand back the deleted frame. The new bar reads
    // the station back and, with m_bLocUnits still 0, shows miles.
    m_frame = nullptr;
    CDistanceBar* again = Bar();
    EXPECT_EQ(again->GetLocatorEdit()->text(), QStringLiteral("JO01AA"));
    EXPECT_EQ(again->GetDistanceText(), QStringLiteral("35.3 miles"));
}

TEST_F(DistanceTools, ALocatorTagValueReachesTheBarAndItsOptionsButtonOpensThePage)
{
    // From JO01AA the bearing to IO91WM is 348.3, matching the distance calculator's result for
    // the same pair.
    CurrentSettings().m_strLocator = QStringLiteral("JO01AA");
    CDistanceBar* bar = Bar();
    auto* tags = dynamic_cast<CTagsBar*>(Frame()->GetTagsBar());
    ASSERT_NE(tags, nullptr);
    // A "Locator" tag value reaches the bar's edit upper-cased, and the bar recomputes at once.
    tags->SetTagValue(QStringLiteral("Locator"), QStringLiteral("io91wm"));
    Process();
    EXPECT_EQ(bar->GetLocatorEdit()->text(), QStringLiteral("IO91WM"));
    EXPECT_EQ(bar->GetHeadingText(), QStringLiteral("Beam: 348.3") + kDegree);
    EXPECT_EQ(bar->GetDistanceText(), QStringLiteral("56.9 kms"));
    // A value that is no locator leaves the bar alone.
    tags->SetTagValue(QStringLiteral("Name"), QStringLiteral("Ann"));
    // A value set on a tag other than "Locator" must not reach the edit.
    Process();
    EXPECT_EQ(bar->GetLocatorEdit()->text(), QStringLiteral("IO91WM"));

    // The bar's last button is the main frame's "Options" command.
    QAction* options = Frame()->GetCommandAction(33572);
    // The bar's last action must be the very QAction that command 33572 uses, not a copy, so that
    // the bar's button and the frame's command are one.
    ASSERT_NE(options, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().last(), options);
    EXPECT_EQ(options->iconText(), QStringLiteral("Options"));
    EXPECT_EQ(options->toolTip(), QStringLiteral("Distance calculator options"));
    auto* sheet = Frame()->GetOptionsSheet();
    ASSERT_NE(sheet, nullptr);
    // Triggering that action opens the options sheet on its Locator page.
    options->trigger();
    Process();
    EXPECT_TRUE(sheet->GetWidget()->isVisible());
    EXPECT_EQ(dynamic_cast<CPSK31Options*>(sheet)->GetActiveIndex(), CPSK31Options::kLocator);
}

TEST_F(DistanceTools, CalculatorsAreMadeOnceAndToggledByTheirCommands)
{
    CMainFrame* frame = Frame();
    // The calculator window does not exist until its command first runs, though the command is
    // enabled. Later runs toggle the same window rather than making another.
    EXPECT_EQ(frame->GetToolWindow(33565), nullptr);
    EXPECT_TRUE(frame->IsCommandEnabled(33565));
    frame->OnCommand(33565);
    auto* distance = dynamic_cast<CDistanceCalculator*>(frame->GetToolWindow(33565));
    ASSERT_NE(distance, nullptr);
    EXPECT_TRUE(distance->isVisible());
    EXPECT_FALSE(distance->isModal());
    EXPECT_EQ(distance->parentWidget(), frame);
    EXPECT_EQ(distance->windowTitle(), QStringLiteral("Distance Calculator"));
    frame->OnCommand(33565);
    EXPECT_FALSE(distance->isVisible());
    frame->OnCommand(33565);
    EXPECT_TRUE(distance->isVisible());
    EXPECT_EQ(frame->GetToolWindow(33565), distance);

    // OK computes and stays open; only a pair of valid squares is remembered.
    CRegistry().WriteString(QStringLiteral("CDistanceCalculator::m_strSquare2"), QStringLiteral("IO91WM"));
    // IO91WM was stored as the second square first. This shows that a pair with one square refused
    // ("JO0") leaves the stored value alone.
    distance->Edit(CDistanceCalculator::IDC_SQUARE1)->setText(QStringLiteral("jo01"));
    distance->Edit(CDistanceCalculator::IDC_SQUARE2)->setText(QStringLiteral("JO0"));
    // OK computes but does not close. The first square is normalised to upper case even though the
    // pair is refused.
    distance->OnOK();
    EXPECT_TRUE(distance->isVisible());
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_SQUARE1), QStringLiteral("JO01"));
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_POSITION2), QStringLiteral("Invalid"));
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CDistanceCalculator::m_strSquare2")), QStringLiteral("IO91WM"));
    distance->Edit(CDistanceCalculator::IDC_SQUARE1)->setText(QStringLiteral("JO01AA"));
    distance->Edit(CDistanceCalculator::IDC_SQUARE2)->setText(QStringLiteral("io91wm"));
    // Item 1 acts as OK. Its fields match the static Compute test, and both squares are stored
    // upper-cased.
    QTest::mouseClick(qobject_cast<QWidget*>(distance->GetDlgItem(1)), Qt::LeftButton);
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_POSITION1), QStringLiteral("51.0208 N, 0.0417 E"));
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_HEADING), QStringLiteral("348.3"));
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_KILOMETRES), QStringLiteral("56.86"));
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_MILES), QStringLiteral("35.34"));
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CDistanceCalculator::m_strSquare1")), QStringLiteral("JO01AA"));
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CDistanceCalculator::m_strSquare2")), QStringLiteral("IO91WM"));
    // Cancel hides it with its fields kept.
    QTest::mouseClick(qobject_cast<QWidget*>(distance->GetDlgItem(2)), Qt::LeftButton);
    // Item 2 hides the window. Showing it again by the command keeps the last heading.
    EXPECT_FALSE(distance->isVisible());
    frame->OnCommand(33565);
    EXPECT_EQ(distance->FieldText(CDistanceCalculator::IDC_HEADING), QStringLiteral("348.3"));

    // The grid square calculator starts from the remembered texts, northern
    // and western, and is centred over the main window each time it shows.
    CRegistry().WriteString(QStringLiteral("CGridCalculator::m_strLat1"), QStringLiteral("51"));
    // The stored texts cover every field except the longitude degrees, so that field starts empty.
    // The hemisphere combos start at N and W.
    CRegistry().WriteString(QStringLiteral("CGridCalculator::m_strLat2"), QStringLiteral("1"));
    CRegistry().WriteString(QStringLiteral("CGridCalculator::m_strLat3"), QStringLiteral("15"));
    CRegistry().WriteString(QStringLiteral("CGridCalculator::m_strLon2"), QStringLiteral("2"));
    CRegistry().WriteString(QStringLiteral("CGridCalculator::m_strLon3"), QStringLiteral("30"));
    frame->OnCommand(33564);
    auto* grid = dynamic_cast<CGridCalculator*>(frame->GetToolWindow(33564));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->windowTitle(), QStringLiteral("Grid Square Calculator"));
    EXPECT_EQ(grid->Combo(CGridCalculator::IDC_NS)->currentText(), QStringLiteral("N"));
    EXPECT_EQ(grid->Combo(CGridCalculator::IDC_WE)->currentText(), QStringLiteral("W"));
    // Switching to E makes the inputs the grid test's first row, 51°01'15" N 0°02'30" E, which
    // gives JO01AA.
    grid->Combo(CGridCalculator::IDC_WE)->SetCurSel(1);
    grid->OnOK();
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_RESULT)->text(), QStringLiteral("JO01AA"));
    // The minutes come back padded to "01" in both the field and the store. The empty degrees stay
    // empty in both.
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_LAT2)->text(), QStringLiteral("01"));
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_LON1)->text(), QString());
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CGridCalculator::m_strLat2")), QStringLiteral("01"));
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CGridCalculator::m_strLon1")), QString());
    // Invalid input is still remembered as typed.
    grid->Edit(CGridCalculator::IDC_LAT1)->setText(QStringLiteral("91"));
    // 91° is refused, yet the typed "91" is still stored.
    grid->OnOK();
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_RESULT)->text(), QStringLiteral("Latitude: invalid"));
    EXPECT_EQ(CRegistry().GetString(QStringLiteral("CGridCalculator::m_strLat1")), QStringLiteral("91"));
    // What is typed goes into the fields as typed; what is no number is said.
    grid->Edit(CGridCalculator::IDC_LAT1)->setText(QStringLiteral("51"));
    grid->Edit(CGridCalculator::IDC_LON1)->setFocus();
    QTest::keyClicks(grid->Edit(CGridCalculator::IDC_LON1), QStringLiteral("1a-2"));
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_LON1)->text(), QStringLiteral("1a-2"));
    grid->OnOK();
    EXPECT_EQ(grid->Edit(CGridCalculator::IDC_RESULT)->text(), QStringLiteral("Longitude: \"1a-2\" is not a number"));
    // The longest refusal shows whole: the field holds as many characters as
    // a degrees field takes.
    QLineEdit* lon = grid->Edit(CGridCalculator::IDC_LON1);
    // Filling the degrees field to its maximum length makes the longest refusal the field can
    // produce.
    lon->setText(QString(lon->maxLength(), QLatin1Char('W')));
    grid->OnOK();
    QLineEdit* result = grid->Edit(CGridCalculator::IDC_RESULT);
    const QString refusal = QStringLiteral("Longitude: \"%1\" is not a number").arg(lon->text());
    ASSERT_EQ(result->text(), refusal);
    // The text's room: the field less its frame and the text margins.
    QStyleOptionFrame option;
    // The room is the line edit's contents rectangle, computed with its default frame width. The 4
    // extra pixels stand for the text margins on both sides.
    option.initFrom(result);
    option.lineWidth = result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, result);
    const QRect room = result->style()->subElementRect(QStyle::SE_LineEditContents, &option, result);
    EXPECT_LE(result->fontMetrics().horizontalAdvance(refusal) + 4, room.width())
        << "\"" << refusal.toStdString() << "\" (" << result->fontMetrics().horizontalAdvance(refusal) << ") in " << room.width() << " pixels";

    // Hidden, moved to the screen corner, then shown again. It must come back centred on the main
    // frame to within 2 pixels, so the centring happens on every show, not only the first.
    frame->OnCommand(33564);
    EXPECT_FALSE(grid->isVisible());
    grid->move(0, 0);
    frame->OnCommand(33564);
    Process();
    EXPECT_LE((grid->frameGeometry().center() - frame->frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
