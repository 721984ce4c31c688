// The Locator Square, Logbook 1 and Logbook 2 pages in the sheet.
#include "OptionsFixture.h"

#include "brevio/core/Locator.h"
#include "brevio/tools/options/OptionsLogic.h"
#include "brevio/tools/options/PSK31PageAutosave.h"
#include "brevio/tools/options/PSK31PageLocator.h"
#include "brevio/tools/options/PSK31PageLogbook.h"
#include "brevio/tools/options/PSK31PageLogbookExt.h"
#include "shared/ui/ColourStatic.h"
#include "support/TestEnvironment.h"
#include "support/PlantedLink.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

using testsupport::OptionsFixture;
using testsupport::prompter;

namespace {

// Fixture for the Locator and logbook pages. Its helpers fill a page's fields and read them back
// through the control ids that the page classes declare.
class LocatorPages : public OptionsFixture {
protected:
    // Sets all six position text fields first and only then picks the two hemisphere lists. Each
    // list choice applies the page, so the numbers must already be in place when it does. Index 1
    // means south for latitude and east for longitude. Index 0 means north and west.
    void SetPosition(CPSK31PageLocator* page, const char* latDeg, const char* latMin, const char* latSec,
                     bool bSouth, const char* lonDeg, const char* lonMin, const char* lonSec, bool bEast)
    {
        // Pairs each position field's id with its text, so that a single loop can fill all six
        // fields.
        const struct {
            unsigned id;
            const char* text;
        } fields[] = {{CPSK31PageLocator::IDC_LAT_DEG, latDeg}, {CPSK31PageLocator::IDC_LAT_MIN, latMin},
                      {CPSK31PageLocator::IDC_LAT_SEC, latSec}, {CPSK31PageLocator::IDC_LON_DEG, lonDeg},
                      {CPSK31PageLocator::IDC_LON_MIN, lonMin}, {CPSK31PageLocator::IDC_LON_SEC, lonSec}};
        for (const auto& f : fields)
            Item<QLineEdit>(page, f.id)->setText(QString::fromLatin1(f.text));
        // This choice and the next one each count as one broadcast. The first test relies on
        // exactly two.
        Choose(page, CPSK31PageLocator::IDC_LAT_HEMISPHERE, bSouth ? 1 : 0);
        Choose(page, CPSK31PageLocator::IDC_LON_SIDE, bEast ? 1 : 0);
    }
    // Reads the status label. It is empty after a good computation and holds a message such as
    // "Latitude: invalid" otherwise.
    QString Status(CPSK31PageLocator* page) { return Item<QLabel>(page, CPSK31PageLocator::IDC_STATUS)->text(); }
    // Takes the base page type, so it works for any page whose field is a QLineEdit.
    QString Text(CPSK31OptionsPage* page, unsigned id) { return Item<QLineEdit>(page, id)->text(); }
};

} // namespace

// Computing writes the normalised position and the locator back into the page, stores the locator
// and applies once more.
TEST_F(LocatorPages, ComputeFillsTheLocatorFromAPosition)
{
    CPSK31Options* sheet = Open();
    // Makes the Locator page current before its controls are used.
    sheet->SetActivePage(CPSK31Options::kLocator);
    CPSK31PageLocator* page = sheet->GetLocatorPage();
    SetPosition(page, "47", "5", "0", false, "8", "0", "0", true);
    EXPECT_EQ(Broadcasts(), 2);  // the two lists apply, although they store nothing
    // Compute rewrites minutes and seconds as two digits: "5" becomes "05" and "0" becomes "00".
    // The degrees keep their text.
    Click(page, CPSK31PageLocator::IDC_COMPUTE);
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LAT_MIN), QStringLiteral("05"));
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LAT_SEC), QStringLiteral("00"));
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LAT_DEG), QStringLiteral("47"));
    EXPECT_TRUE(Status(page).isEmpty());
    // The page's east 8° reaches LatLongToLocator as -8.0, with latitude 47 + 5/60. The page must
    // produce the same locator for the same inputs.
    const QString expected = LatLongToLocator(-8.0, 47.0 + 5.0 / 60.0);
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LOCATOR), expected);
    EXPECT_EQ(Stored().m_strLocator, expected);
    // One broadcast for the computation, on top of the two from the lists.
    EXPECT_EQ(Broadcasts(), 3);
}

// A rejected position sets the status line only. The locator field and the stored locator keep
// their old value, yet the sheet still broadcasts once.
TEST_F(LocatorPages, InvalidPositionsLeaveTheLocatorAndStillApply)
{
    // Seeds a stored locator so the test can see that a rejected computation leaves it in place.
    CurrentSettings().m_strLocator = QStringLiteral("IO91WM");
    CPSK31Options* sheet = Open();
    CPSK31PageLocator* page = sheet->GetLocatorPage();
    // 91° north is past the pole, so the latitude check fails first.
    SetPosition(page, "91", "0", "0", false, "0", "0", "0", false);
    const int before = Broadcasts();
    Click(page, CPSK31PageLocator::IDC_COMPUTE);
    EXPECT_EQ(Status(page), QStringLiteral("Latitude: invalid"));
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LOCATOR), QStringLiteral("IO91WM"));
    EXPECT_EQ(Broadcasts(), before + 1);
    EXPECT_EQ(Stored().m_strLocator, QStringLiteral("IO91WM"));
    // 60 minutes pass the latitude check, so the failure comes from longitude 181.
    SetPosition(page, "45", "60", "0", false, "181", "0", "0", false);
    Click(page, CPSK31PageLocator::IDC_COMPUTE);
    EXPECT_EQ(Status(page), QStringLiteral("Longitude: invalid"));
    SetPosition(page, "45", "60", "0", false, "10", "0", "0", false);
    Click(page, CPSK31PageLocator::IDC_COMPUTE);
    // 45° plus 60 minutes is accepted as a position, and a new locator replaces the seeded one.
    EXPECT_TRUE(Status(page).isEmpty());  // 60 minutes are accepted
    EXPECT_NE(Text(page, CPSK31PageLocator::IDC_LOCATOR), QStringLiteral("IO91WM"));
}

// Typing in the locator field upper-cases each character and stores the text only when it forms a
// whole locator. An emptied field stores an empty locator.
TEST_F(LocatorPages, TypedLocatorIsUpperCaseAndOnlyAWholeLocatorIsStored)
{
    CPSK31Options* sheet = Open();
    CPSK31PageLocator* page = sheet->GetLocatorPage();
    sheet->SetActivePage(CPSK31Options::kLocator);
    // "jo01" becomes "JO01", a whole four-character locator, so it is stored and the status line
    // is cleared.
    Type(page, CPSK31PageLocator::IDC_LOCATOR, QStringLiteral("jo01"));
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LOCATOR), QStringLiteral("JO01"));
    EXPECT_EQ(Stored().m_strLocator, QStringLiteral("JO01"));
    EXPECT_EQ(Status(page), QString());
    // Characters that cannot stand where they are typed are not taken
    // ("ZZ99" starts no locator); what is left is no whole locator, so the
    // stored one stays and the status line says so.
    Type(page, CPSK31PageLocator::IDC_LOCATOR, QStringLiteral("zz99abcdef"));
    // From "zz99abcdef" only the "A" and the "B" are kept, because each other character is refused
    // at the position where it would land.
    EXPECT_EQ(Text(page, CPSK31PageLocator::IDC_LOCATOR), QStringLiteral("AB"));
    EXPECT_EQ(Stored().m_strLocator, QStringLiteral("JO01"));
    EXPECT_EQ(Status(page), QStringLiteral("Locator: invalid"));
    // A valid six-character locator replaces the stored one and clears the status line again.
    Type(page, CPSK31PageLocator::IDC_LOCATOR, QStringLiteral("io91wm"));
    EXPECT_EQ(Stored().m_strLocator, QStringLiteral("IO91WM"));
    EXPECT_EQ(Status(page), QString());
    // Emptied: no own locator.
    Type(page, CPSK31PageLocator::IDC_LOCATOR, QString());
    EXPECT_EQ(Stored().m_strLocator, QString());
}

// Each click on a units button or check box is stored at once. SuperDistance and ChannelHeading
// are not clicked, yet they are expected to read 1.
TEST_F(LocatorPages, PreferencesAreStored)
{
    CPSK31Options* sheet = Open();
    CPSK31PageLocator* page = sheet->GetLocatorPage();
    EXPECT_TRUE(IsChecked(page, CPSK31PageLocator::IDC_KILOMETERS));
    // Choosing miles stores a unit value of 0.
    Click(page, CPSK31PageLocator::IDC_MILES);
    Click(page, CPSK31PageLocator::IDC_SUPER_HEADING);
    Click(page, CPSK31PageLocator::IDC_CHANNEL_DISTANCE);
    Click(page, CPSK31PageLocator::IDC_ORBISK);
    const CPSK31Settings s = Stored();
    EXPECT_EQ(s.m_bLocUnits, 0);
    EXPECT_EQ(s.m_bLocSuperHeading, 1);
    EXPECT_EQ(s.m_bLocSuperDistance, 1);
    EXPECT_EQ(s.m_bLocChannelDistance, 0);
    EXPECT_EQ(s.m_bLocChannelHeading, 1);
    EXPECT_EQ(s.m_bLocOrbisk, 0);
    // Any non-zero unit value is kilometres.
    CurrentSettings().m_bLocUnits = 7;
    sheet->LoadAllPages();
    EXPECT_TRUE(IsChecked(page, CPSK31PageLocator::IDC_KILOMETERS));
}

// The browse buttons only record the chosen path. No file is created, and a cancelled chooser
// changes nothing.
TEST_F(LocatorPages, LogbookFilesAreChosenByNameOnly)
{
    CurrentSettings().m_strLogbookFile1 = QStringLiteral("/old/log.adi");
    CPSK31Options* sheet = Open();
    CPSK31PageLogbook* page = sheet->GetLogbookPage();
    // No file is queued in the prompter, so this chooser returns as cancelled. Its caption is
    // still recorded.
    Click(page, CPSK31PageLogbook::IDC_BROWSE1);  // cancelled
    EXPECT_EQ(prompter().m_chooserCaptions.value(0), QStringLiteral("Logbook File #1"));
    EXPECT_EQ(Broadcasts(), 0);
    // The label keeps the path loaded from the settings.
    EXPECT_EQ(Item<CColourStatic>(page, CPSK31PageLogbook::IDC_FILE1)->text(), QStringLiteral("/old/log.adi"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("second.adi"));
    // Queues the answer that the next chooser will return.
    prompter().m_files.push_back(path);
    Click(page, CPSK31PageLogbook::IDC_BROWSE2);
    // Second chooser call, so its caption and filter sit at index 1.
    EXPECT_EQ(prompter().m_chooserCaptions.value(1), QStringLiteral("Logbook File #2"));
    EXPECT_TRUE(prompter().m_chooserFilters.value(1).contains(QStringLiteral("ADI")));
    EXPECT_EQ(Item<CColourStatic>(page, CPSK31PageLogbook::IDC_FILE2)->text(), path);
    EXPECT_EQ(Stored().m_strLogbookFile2, path);
    // The path lies in an empty temporary folder, so the file's absence shows that choosing it
    // wrote nothing.
    EXPECT_FALSE(QFile::exists(path));  // not created
    Click(page, CPSK31PageLogbook::IDC_ENABLE2);
    Click(page, CPSK31PageLogbook::IDC_INCLUDE1);
    Click(page, CPSK31PageLogbook::IDC_CONFIRM);
    // Enable 1 starts at 0 here and its box is never clicked. File 1 stays as it was loaded.
    const CPSK31Settings s = Stored();
    EXPECT_EQ(s.m_bLogbookEnable2, 1);
    EXPECT_EQ(s.m_bLogbookEnable1, 0);
    EXPECT_EQ(s.m_bLogbookInclude1, 1);
    EXPECT_EQ(s.m_bLogbookConfirm, 0);
    EXPECT_EQ(s.m_strLogbookFile1, QStringLiteral("/old/log.adi"));
}

// An out-of-range message id blocks the storing of that page on every apply until it is fixed.
// Other pages keep applying as usual.
TEST_F(LocatorPages, OutOfRangeMessageIdIsRefusedOnEveryApplyUntilCorrected)
{
    CurrentSettings().m_nExtLogbookMsgId = 7;
    CPSK31Options* sheet = Open();
    sheet->SetActivePage(CPSK31Options::kLogbookExt);
    CPSK31PageLogbookExt* page = sheet->GetLogbookExtPage();
    // 1000 lies within 0..9999, so it is stored without a message box.
    Type(page, CPSK31PageLogbookExt::IDC_MSG_ID, QStringLiteral("1000"));
    EXPECT_TRUE(prompter().m_boxes.isEmpty());
    EXPECT_EQ(Stored().m_nExtLogbookMsgId, 1000);
    // Appends a "0", which makes "10000". That is past 9999, so the range message appears once.
    QTest::keyClicks(Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_MSG_ID), QStringLiteral("0"));
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_EQ(prompter().m_boxes[0].text, QStringLiteral("Please enter an integer between 0 and 9999."));
    // The field keeps the keyboard, its text selected; the stored value stays.
    EXPECT_EQ(Stored().m_nExtLogbookMsgId, 1000);
    EXPECT_TRUE(Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_MSG_ID)->hasSelectedText());
    // Any change on any page shows it again; fields after it keep their values.
    Click(page, CPSK31PageLogbookExt::IDC_ENABLE);
    EXPECT_EQ(prompter().m_boxes.size(), 2);
    EXPECT_EQ(Stored().m_bExtLogbookEnable, 0);
    // A click on a different page also runs the check and shows the box a third time.
    Click(sheet->GetAutosavePage(), CPSK31PageAutosave::IDC_APPEND);
    EXPECT_EQ(prompter().m_boxes.size(), 3);
    EXPECT_EQ(Stored().m_bAutosaveAppend, 0);  // other pages store as usual
    // A valid id ends the blocking. The id and the Enable state held back meanwhile are stored
    // together, with no new box.
    Type(page, CPSK31PageLogbookExt::IDC_MSG_ID, QStringLiteral("25"));
    EXPECT_EQ(prompter().m_boxes.size(), 3);
    EXPECT_EQ(Stored().m_nExtLogbookMsgId, 25);
    EXPECT_EQ(Stored().m_bExtLogbookEnable, 1);
}

// A text that is not a number gets the positive-integer message. Once corrected, the parameter
// fields and the class name store normally.
TEST_F(LocatorPages, NonNumericParameterAsksForAPositiveInteger)
{
    CPSK31Options* sheet = Open();
    sheet->SetActivePage(CPSK31Options::kLogbookExt);
    CPSK31PageLogbookExt* page = sheet->GetLogbookExtPage();
    Type(page, CPSK31PageLogbookExt::IDC_LPARAM, QStringLiteral("x"));
    ASSERT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_EQ(prompter().m_boxes[0].text, QStringLiteral("Please enter a positive integer."));
    // 65535 is the largest value this field accepts.
    Type(page, CPSK31PageLogbookExt::IDC_LPARAM, QStringLiteral("65535"));
    Type(page, CPSK31PageLogbookExt::IDC_WPARAM, QStringLiteral("12"));
    Type(page, CPSK31PageLogbookExt::IDC_CLASS, QStringLiteral("LogWnd"));
    const CPSK31Settings s = Stored();
    EXPECT_EQ(s.m_nExtLogbookLPARAM, 65535);
    EXPECT_EQ(s.m_nExtLogbookWPARAM, 12);
    EXPECT_EQ(s.m_strExtLogbookClass, QStringLiteral("LogWnd"));
}

// The sample is built from the page's current entries, not from the stored settings. It is written
// into a private folder, then opened through the URL catcher. A failed entry check writes nothing.
TEST_F(LocatorPages, CodeSampleIsWrittenFromTheEntriesAndOpened)
{
    // Records what would be opened, so no real program starts.
    testsupport::UrlCatcher opener;
    CPSK31Options* sheet = Open();
    sheet->SetActivePage(CPSK31Options::kLogbookExt);
    CPSK31PageLogbookExt* page = sheet->GetLogbookExtPage();
    // setText changes the fields without an apply, so the settings keep their loaded values.
    Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_CLASS)->setText(QStringLiteral("TLogMainForm"));
    Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_MSG_ID)->setText(QStringLiteral("25"));
    Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_WPARAM)->setText(QStringLiteral("1"));
    Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_LPARAM)->setText(QStringLiteral("0"));
    // A link planted under the sample's name in the shared temporary folder
    // leads nowhere: the sample goes into a folder of the program's own.
    const testsupport::PlantedLink planted(QStringLiteral("External Logbook Code Sample.txt"));
    ASSERT_TRUE(planted.Planted());
    const QString path = CPSK31PageLogbookExt::SamplePath();
    // The folder holding the sample must be restricted to its owner.
    EXPECT_TRUE(testsupport::PlantedLink::OwnersOnly(QFileInfo(path).absolutePath())) << path.toStdString();
    // Removes any file left by an earlier run, so the existence checks below reflect this click
    // only.
    QFile::remove(path);
    Click(page, CPSK31PageLogbookExt::IDC_SAMPLE);
    EXPECT_TRUE(planted.Untouched());
    // Writing the sample is no apply, so no broadcast occurs.
    EXPECT_EQ(Broadcasts(), 0);
    EXPECT_EQ(CurrentSettings().m_nExtLogbookMsgId, 0);  // entries, not settings
    EXPECT_TRUE(path.endsWith(QStringLiteral("/External Logbook Code Sample.txt")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 text split on CR LF, which is how the sample's lines are
    // expected to be joined.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    // The arguments follow the logic function's order: enable, class, message id, lParam, wParam.
    // Here that is 25, 0 and 1.
    EXPECT_EQ(lines, PskOptions::ExternalLogbookSample(false, QStringLiteral("TLogMainForm"), 25, 0, 1));
    // WM_USER is 1024, so entry 25 gives 1049.
    EXPECT_TRUE(lines.contains(QStringLiteral("UINT nMsgId = 1049;   // WM_USER + 25")));
    EXPECT_EQ(opener.m_opened, QStringList{path});
    file.close();
    QFile::remove(path);

    // With an entry that fails its check nothing is written.
    Item<QLineEdit>(page, CPSK31PageLogbookExt::IDC_WPARAM)->setText(QStringLiteral("70000"));
    Click(page, CPSK31PageLogbookExt::IDC_SAMPLE);
    EXPECT_EQ(prompter().m_boxes.size(), 1);
    EXPECT_FALSE(QFile::exists(path));
    // The count stays at the single file opened earlier.
    EXPECT_EQ(opener.m_opened.size(), 1);
}
