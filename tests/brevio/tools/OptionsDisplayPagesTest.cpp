// The Waterfall Display and Waterfall Data pages in the sheet.
#include "OptionsFixture.h"

#include "brevio/display/PaletteDesigner.h"
#include "brevio/tools/options/PSK31PageDisplay.h"
#include "brevio/tools/options/PSK31PageFFT.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

using testsupport::OptionsFixture;
using testsupport::prompter;

namespace {

// Adds a helper for acting on the palette designer, which runs its own modal loop, so a test
// cannot reach it after the click that opens it returns.
class DisplayPages : public OptionsFixture {
protected:
    // Acts on the palette designer once it runs modally.
    static void WhenDesignerRuns(std::function<void(CPaletteDesigner*)> action)
    {
        // The timer has no parent and lives on the heap, so it outlives this function and keeps
        // firing while the click that opens the designer is still blocked inside the designer's
        // modal loop.
        auto* timer = new QTimer;
        timer->setInterval(10);
        // Every 10 ms the active modal widget is checked, and the timer keeps polling until a
        // CPaletteDesigner is on top.
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (auto* designer = qobject_cast<CPaletteDesigner*>(QApplication::activeModalWidget())) {
                // Stopping before the action runs means the action fires at most once for each
                // call of the helper; deleteLater defers destruction to the event loop, so the
                // lambda is not destroyed while it is still running.
                timer->stop();
                timer->deleteLater();
                action(designer);
            }
        });
        // Starting the timer only arms the poll; the caller must click the button that opens the
        // designer afterwards, as the tests below do.
        timer->start();
    }
};

} // namespace

// In mode 1 the spectrum, grid and height controls are all greyed; in mode 0 the spectrum check
// decides whether grid and height can be used.
TEST_F(DisplayPages, ModeAndStripDecideWhatCanBeChanged)
{
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    auto enabled = [&](unsigned id) { return page->GetDlgItem(id)->isEnabled(); };
    EXPECT_TRUE(enabled(CPSK31PageDisplay::IDC_SPECTRUM));
    EXPECT_TRUE(enabled(CPSK31PageDisplay::IDC_GRID));
    EXPECT_TRUE(enabled(CPSK31PageDisplay::IDC_HEIGHT));
    // IDC_MODE_WATERFALL + 1 is the second button of the mode group; the click is applied at once,
    // so Stored() already holds mode 1.
    Click(page, CPSK31PageDisplay::IDC_MODE_WATERFALL + 1);
    EXPECT_EQ(Stored().m_nDisplayMode, 1);
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_SPECTRUM));
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_GRID));
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_HEIGHT_LABEL));
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_HEIGHT));
    Click(page, CPSK31PageDisplay::IDC_MODE_WATERFALL);
    // The spectrum box starts checked, so this click clears it and stores 0; the spectrum box
    // stays usable, while grid and height follow its cleared state.
    Click(page, CPSK31PageDisplay::IDC_SPECTRUM);
    EXPECT_EQ(Stored().m_bDisplaySpectrum, 0);
    EXPECT_TRUE(enabled(CPSK31PageDisplay::IDC_SPECTRUM));
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_GRID));
    EXPECT_FALSE(enabled(CPSK31PageDisplay::IDC_HEIGHT));
    // The values behind the greyed controls are kept.
    EXPECT_EQ(Stored().m_bDisplayGrid, 1);
    EXPECT_EQ(Stored().m_nDisplaySpectrumHeight, 35);
}

// Min and max are shown rounded down to whole hundreds, so 2950 becomes 2900 and 250 becomes 200;
// the max spin counts in hundreds, so its position is 29.
TEST_F(DisplayPages, PassbandShowsWholeHundredsAndStoresThem)
{
    CurrentSettings().m_nDisplayMax = 2950;
    CurrentSettings().m_nDisplayMin = 250;
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    EXPECT_EQ(Item<QLineEdit>(page, CPSK31PageDisplay::IDC_MAX)->text(), QStringLiteral("2900"));
    EXPECT_EQ(page->GetMaxSpin()->GetPos(), 29);
    EXPECT_EQ(Item<QLineEdit>(page, CPSK31PageDisplay::IDC_MIN)->text(), QStringLiteral("200"));
    // The grid click triggers an apply, which writes back the rounded values, not the 2950 and 250
    // the settings held.
    Click(page, CPSK31PageDisplay::IDC_GRID);
    EXPECT_EQ(Stored().m_nDisplayMax, 2900);
    EXPECT_EQ(Stored().m_nDisplayMin, 200);
    // One step up on the min spin adds 100, taking it from 200 to 300, and the new value is stored
    // at once.
    page->GetMinSpin()->Step(true);
    EXPECT_EQ(Item<QLineEdit>(page, CPSK31PageDisplay::IDC_MIN)->text(), QStringLiteral("300"));
    EXPECT_EQ(Stored().m_nDisplayMin, 300);
    // The spin stops at 3800; the page does not compare Min with Max.
    for (int i = 0; i < 20; ++i)
        page->GetMaxSpin()->Step(true);
    // Twenty steps from 2900 would reach 4900, so the stored 3800 is the spin's upper limit.
    EXPECT_EQ(Stored().m_nDisplayMax, 3800);
}

// A height of 33 matches no entry in the nine-item list, so the combo keeps its initial selection
// of 50%, and 50 is what the next apply stores.
TEST_F(DisplayPages, HeightMatchingNoItemKeepsTheListAsItWas)
{
    CurrentSettings().m_nDisplaySpectrumHeight = 33;
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    auto* height = Item<COwnComboBox>(page, CPSK31PageDisplay::IDC_HEIGHT);
    ASSERT_EQ(height->count(), 9);
    EXPECT_EQ(height->itemText(0), QStringLiteral("10%"));
    EXPECT_EQ(height->currentText(), QStringLiteral("50%"));
    Click(page, CPSK31PageDisplay::IDC_GRID);
    EXPECT_EQ(Stored().m_nDisplaySpectrumHeight, 50);
    // Index 1 is the second entry, 15%, and choosing it is stored at once.
    Choose(page, CPSK31PageDisplay::IDC_HEIGHT, 1);
    EXPECT_EQ(Stored().m_nDisplaySpectrumHeight, 15);
}

// Each line of a colour file fills one entry counted down from the top, so the first line goes to
// 255, the second to 254 and the third to 253; entries such as 252 and 0 keep their colours.
TEST_F(DisplayPages, ColourFileSetsTheTopEntriesItReaches)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.pal"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 0 0\r\n255 0 0\r\n0 0 255\r\n");
    file.close();
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    const COLORREF before252 = CurrentSettings().GetColour(252);
    const COLORREF before0 = CurrentSettings().GetColour(0);
    // Entry 255 must not already be black, or the check on the stored entry 255 could not show
    // that the file was read.
    ASSERT_NE(CurrentSettings().GetColour(255), RGB(0, 0, 0));
    // The queued path answers the next file chooser; when the queue is empty, as on the second
    // click below, the chooser counts as cancelled.
    prompter().m_files.push_back(path);
    Click(page, CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
    EXPECT_EQ(prompter().m_chooserCaptions.value(0), QStringLiteral("Colour File"));
    // Loading the file applies at once, which counts as one broadcast.
    EXPECT_EQ(Broadcasts(), 1);
    const CPSK31Settings stored = Stored();
    EXPECT_EQ(stored.GetColour(255), RGB(0, 0, 0));
    EXPECT_EQ(stored.GetColour(254), RGB(255, 0, 0));
    EXPECT_EQ(stored.GetColour(253), RGB(0, 0, 255));
    EXPECT_EQ(stored.GetColour(252), before252);
    EXPECT_EQ(stored.GetColour(0), before0);
    EXPECT_EQ(stored.m_strDisplayColourFile, path);
    EXPECT_EQ(Item<CColourStatic>(page, CPSK31PageDisplay::IDC_COLOUR_FILE)->text(), path);

    // Cancelling changes nothing and applies nothing.
    Click(page, CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
    EXPECT_EQ(Broadcasts(), 1);
}

// A file that is not a colour table (binary, a palette-editor definition
// file, values beyond a byte) is refused as the Palette Editor's Load
// refuses what is not its file: a box says so, the label, the palette and
// the settings stay as they were and nothing is applied.
TEST_F(DisplayPages, AFileThatIsNoColourTableIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    // The bytes follow a fixed formula, so the file is 3000 bytes that are not text, and its first
    // line already fails.
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    const struct {
        const char* name;
        QByteArray bytes;
        // The line the error message must name: the definition file fails on its first line, and
        // beyond.pal fails on its second, which holds a value above 255.
        int line;
    } files[] = {
        {"binary.pal", binary, 1},
        {"definition.pal", "#\r\n100 16777215\r\n101 55\r\n@\r\n100 0\r\n101 -2\r\n@\r\n#@filetype=2", 1},
        {"beyond.pal", "0 0 0\r\n100 16777215 0\r\n", 2},
    };
    // A non-empty old name lets the test show that the label keeps it after each refused file.
    CurrentSettings().m_strDisplayColourFile = QStringLiteral("/some/old.pal");
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    COLORREF before[256];
    for (int i = 0; i < 256; ++i)
        before[i] = CurrentSettings().GetColour(i);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QLatin1String(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        // The boxes are cleared for each file, so exactly one error box is expected per refused
        // file.
        prompter().m_boxes.clear();
        prompter().m_files.push_back(path);
        Click(page, CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(prompter().m_boxes[0].text,
                  QStringLiteral("\"%1\" is not a valid palette (PAL) file: line %2 is not red, green and blue values "
                                 "from 0 to 255.\nNothing was changed.")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(f.line));
        EXPECT_EQ(Broadcasts(), 0);
        EXPECT_EQ(Item<CColourStatic>(page, CPSK31PageDisplay::IDC_COLOUR_FILE)->text(), QStringLiteral("/some/old.pal"));
        // The page's own palette is compared, not the settings, because a refused load must leave
        // the page's copy untouched as well.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(page->GetPageColour(i), before[i]) << i;
    }
    // The next apply stores the palette and the name as they were.
    Click(page, CPSK31PageDisplay::IDC_GRID);
    const CPSK31Settings stored = Stored();
    EXPECT_EQ(stored.m_strDisplayColourFile, QStringLiteral("/some/old.pal"));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(stored.GetColour(i), before[i]) << i;
}

TEST_F(DisplayPages, UnreadableColourFileStillStoresItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folder.pal"));
    // mkpath creates a directory with a .pal name, so the chooser returns a path that exists but
    // whose contents cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path));
    CPSK31Options* sheet = Open();
    COLORREF before[256];
    for (int i = 0; i < 256; ++i)
        before[i] = CurrentSettings().GetColour(i);
    prompter().m_files.push_back(path);
    Click(sheet->GetDisplayPage(), CPSK31PageDisplay::IDC_COLOUR_FILE_BROWSE);
    // Even though nothing can be read, the name is applied once and stored, while all 256 colours
    // stay as they were.
    EXPECT_EQ(Broadcasts(), 1);
    const CPSK31Settings stored = Stored();
    EXPECT_EQ(stored.m_strDisplayColourFile, path);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(stored.GetColour(i), before[i]) << i;
}

TEST_F(DisplayPages, ResetColoursPutsTheBuiltInPaletteBack)
{
    // Every entry is set to RGB(1, 2, 3) and a file name is set, so the reset's effect shows on
    // both.
    for (int i = 0; i < 256; ++i)
        CurrentSettings().SetColour(i, RGB(1, 2, 3));
    CurrentSettings().m_strDisplayColourFile = QStringLiteral("/some/file.pal");
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    // The reset applies at once, giving one broadcast, and leaves no reset pending.
    Click(page, CPSK31PageDisplay::IDC_RESET_COLOURS);
    EXPECT_EQ(Broadcasts(), 1);
    EXPECT_FALSE(page->IsResetPending());
    // Settings given SetDefaults provide the built-in palette to compare against.
    CPSK31Settings builtIn;
    builtIn.SetDefaults();
    const CPSK31Settings stored = Stored();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(stored.GetColour(i), builtIn.GetColour(i)) << i;
    EXPECT_TRUE(stored.m_strDisplayColourFile.isEmpty());
    EXPECT_TRUE(Item<CColourStatic>(page, CPSK31PageDisplay::IDC_COLOUR_FILE)->text().isEmpty());
    // The next apply keeps the page's (now built-in) palette.
    Click(page, CPSK31PageDisplay::IDC_GRID);
    EXPECT_EQ(Stored().GetColour(17), builtIn.GetColour(17));
}

TEST_F(DisplayPages, ColourAndFontButtonsStoreTheChoice)
{
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    prompter().m_colours.push_back(QColor(10, 20, 30));
    Click(page, CPSK31PageDisplay::IDC_COLOUR_BACK);
    // The queued QColor answers the chooser and is stored as the int form of its RGB value.
    EXPECT_EQ(Stored().m_colDisplayBack, int(RGB(10, 20, 30)));
    // With no colour queued the chooser counts as cancelled, so the broadcast count stays at 1 and
    // the stored text colour is still white.
    Click(page, CPSK31PageDisplay::IDC_COLOUR_SCALE);  // cancelled
    EXPECT_EQ(Broadcasts(), 1);
    EXPECT_EQ(Stored().m_colDisplayText, int(RGB(255, 255, 255)));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    prompter().m_fonts.push_back(font);
    Click(page, CPSK31PageDisplay::IDC_FONT);
    // A font is stored as family, point size, bold flag and italic flag, so DejaVu Sans at 11
    // points in bold, not italic, becomes "DejaVu Sans,11,1,0".
    EXPECT_EQ(Stored().m_strDisplayFont, QStringLiteral("DejaVu Sans,11,1,0"));
    Click(page, CPSK31PageDisplay::IDC_SCREENSAVER);
    EXPECT_EQ(Stored().m_bDisableScreenSaver, 1);
}

TEST_F(DisplayPages, FontChooserOpensOnTheDescribedFont)
{
    // FontFromDescription reads the same four fields, so the trailing 1,1 gives a font that is
    // both bold and italic.
    const QFont font = CPSK31OptionsPage::FontFromDescription(QStringLiteral("Courier New,10,1,1"));
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    QFont semi(QStringLiteral("Courier New"), 9);
    semi.setWeight(QFont::DemiBold);
    // Bold only at weight 700 exactly.
    EXPECT_EQ(CPSK31OptionsPage::DescriptionFromFont(semi), QStringLiteral("Courier New,9,0,0"));
}

TEST_F(DisplayPages, PaletteEditorOpensTheDesignerOverThePage)
{
    CPSK31Options* sheet = Open();
    CPSK31PageDisplay* page = sheet->GetDisplayPage();
    ASSERT_TRUE(page->GetDlgItem(CPSK31PageDisplay::IDC_PALETTE_EDITOR)->isEnabled());
    const CPSK31Settings before = Stored();

    // Cancel: the table the designer found, nothing announced.
    bool seen = false;
    WhenDesignerRuns([&](CPaletteDesigner* designer) {
        seen = true;
        // The designer must be parented to the page, so that it opens over the page.
        EXPECT_EQ(designer->parentWidget(), page);
        // Adding a peg at position 30 changes the table, so the cancel must visibly undo
        // something.
        designer->SetNewPegPosition(30);
        designer->OnAdd();
        designer->OnCancel();
    });
    Click(page, CPSK31PageDisplay::IDC_PALETTE_EDITOR);
    ASSERT_TRUE(seen);
    EXPECT_EQ(Broadcasts(), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(CurrentSettings().GetColour(i), before.GetColour(i)) << i;

    // OK: the designer saves and announces the table it applied.
    std::vector<COLORREF> applied;
    WhenDesignerRuns([&](CPaletteDesigner* designer) {
        designer->SetNewPegPosition(30);
        designer->OnAdd();
        // The colours are captured after the added peg and before OK, so they are the table the
        // designer has applied; the stored table must equal it.
        for (int i = 0; i < 256; ++i)
            applied.push_back(CurrentSettings().GetColour(i));
        designer->OnOK();
    });
    Click(page, CPSK31PageDisplay::IDC_PALETTE_EDITOR);
    ASSERT_EQ(applied.size(), 256u);
    EXPECT_EQ(Broadcasts(), 1);
    const CPSK31Settings stored = Stored();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(stored.GetColour(i), applied[size_t(i)]) << i;
}

TEST_F(DisplayPages, DataModeOutsideRootAndLogIsClipping)
{
    // Values other than the root and log modes (0 and 1) select the clipping button, which is
    // IDC_MODE_ROOT + 2.
    CurrentSettings().m_nFFTMode = 5;
    CPSK31Options* sheet = Open();
    CPSK31PageFFT* page = sheet->GetFFTPage();
    EXPECT_TRUE(IsChecked(page, CPSK31PageFFT::IDC_MODE_ROOT + 2));
    // The stored 5 is shown as 10 on both the slider and its label.
    EXPECT_EQ(page->GetClippingSlider()->value(), 10);
    EXPECT_EQ(Item<QLabel>(page, CPSK31PageFFT::IDC_CLIPPING_LABEL)->text(), QStringLiteral("10%"));
    // An apply triggered from the display page also writes the FFT page, storing 10 rather than 5.
    Click(sheet->GetDisplayPage(), CPSK31PageDisplay::IDC_GRID);
    EXPECT_EQ(Stored().m_nFFTMode, 10);
}

TEST_F(DisplayPages, ClippingSliderSelectsClippingSmoothingDoesNot)
{
    CurrentSettings().m_nFFTMode = 1;
    CPSK31Options* sheet = Open();
    CPSK31PageFFT* page = sheet->GetFFTPage();
    EXPECT_TRUE(IsChecked(page, CPSK31PageFFT::IDC_MODE_ROOT + 1));
    // Moving the smoothing slider stores its value at once but leaves mode 1 checked.
    page->GetSmoothingSlider()->setValue(4);
    EXPECT_TRUE(IsChecked(page, CPSK31PageFFT::IDC_MODE_ROOT + 1));
    EXPECT_EQ(Stored().m_nFFTSmoothing, 4);
    EXPECT_EQ(Stored().m_nFFTMode, 1);
    // Moving the clipping slider checks the clipping button and stores the slider's value, 40, as
    // the mode.
    page->GetClippingSlider()->setValue(40);
    EXPECT_TRUE(IsChecked(page, CPSK31PageFFT::IDC_MODE_ROOT + 2));
    EXPECT_EQ(Item<QLabel>(page, CPSK31PageFFT::IDC_CLIPPING_LABEL)->text(), QStringLiteral("40%"));
    EXPECT_EQ(Stored().m_nFFTMode, 40);
    Click(page, CPSK31PageFFT::IDC_MODE_ROOT);
    EXPECT_EQ(Stored().m_nFFTMode, 0);
    // The smoothing change, the clipping change and the root click give one broadcast each.
    EXPECT_EQ(Broadcasts(), 3);
}
