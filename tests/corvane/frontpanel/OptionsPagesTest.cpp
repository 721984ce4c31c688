// The option pages inside their sheet: the meters' colour modes, merges and
// colour questions, the frequency display's preview and lists, the band
// plans, the receive ranges, the sounds and switches, the buttons, the
// faceplate and the exchange buttons; each page's store and load.
#include "OptionsTestSupport.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/ClockStatic.h"
#include "corvane/frontpanel/ClockText.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/MergeColoursDialog.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/OptionsBands.h"
#include "corvane/frontpanel/OptionsBarMeters.h"
#include "corvane/frontpanel/OptionsDisplayControls.h"
#include "corvane/frontpanel/OptionsExchange.h"
#include "corvane/frontpanel/OptionsFaceplate.h"
#include "corvane/frontpanel/OptionsFrequencyDisplay.h"
#include "corvane/frontpanel/OptionsRanges.h"
#include "corvane/frontpanel/OptionsSheet.h"
#include "corvane/frontpanel/OptionsTuningDial.h"
#include "corvane/frontpanel/OptionsVarious.h"
#include "corvane/frontpanel/RadioStatus.h"
#include "corvane/frontpanel/TuningDial.h"
#include "platform/DataFolder.h"
#include "shared/RegisteredEvent.h"
#include "shared/artwork/Artwork.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/ui/PathEllipsis.h"
#include "support/ScriptedPrompter.h"
#include "support/ZoneAndLocale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using optionstest::resetOptions;
using optionstest::whenModal;

namespace {
// Each test gets default options and a new sheet that is already shown; events are processed once
// so the pages are built and laid out before any page is used.
class OptionPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOptions();
        sheet = std::make_unique<COptionsSheet>(nullptr);
        sheet->show();
        QApplication::processEvents();
    }
    // The sheet is destroyed before the options are reset, so the pages are gone before the
    // options change under them. The sound player is cleared so a recorder installed by one test
    // cannot outlive it.
    void TearDown() override
    {
        sheet.reset();
        resetOptions();
        COptionsVarious::SetSoundPlayer({});
    }
    // Looks up a control of a page by its dialog id and casts it to T with qobject_cast, which
    // gives null when the control is of another type; T defaults to plain QWidget.
    template <class T = QWidget>
    T* item(QWidget* page, unsigned id) const
    {
        return qobject_cast<T*>(static_cast<CPropertyPage*>(page)->GetDlgItem(id));
    }
    // Answers the next Merge Colours dialog with the two points (or Cancel).
    void merge(int start, int end, bool ok = true)
    {
        // Registers the answer before the dialog exists, so merge() must be called before the
        // click or call that opens the Merge Colours dialog. The two indexes are positions in the
        // start and end lists.
        whenModal<CMergeColoursDialog>([=](CMergeColoursDialog* d) {
            d->GetStartCombo()->SetCurSel(start);
            d->GetEndCombo()->SetCurSel(end);
            if (ok)
                d->OnOK();
            else
                d->reject();
        });
    }
    // Owned by the fixture; reset in TearDown before the options are reset.
    std::unique_ptr<COptionsSheet> sheet;
};

// Converts a COLORREF into the QColor the scripted prompter hands back as a colour answer.
QColor qcolour(COLORREF c)
{
    return toQColor(c);
}
} // namespace

TEST_F(OptionPages, TxMetersMonochromeEnablesTheBarButtonAndMultiColourTheNineColours)
{
    // The page is made active so that clicks on its radio buttons reach it.
    COptionsBarMeters* page = sheet->GetBarMetersPage();
    sheet->SetActivePage(page);
    auto* mono = item<QRadioButton>(page, COptionsBarMeters::IDC_MONO);
    auto* multi = item<QRadioButton>(page, COptionsBarMeters::IDC_MULTI);
    EXPECT_TRUE(multi->isChecked());  // the defaults are multi-colour
    // Monochrome enables the single bar colour button and disables all nine point colours. The
    // switch is written into the global options straight away, not only at Apply.
    mono->click();
    EXPECT_TRUE(page->GetBarButton()->isEnabled());
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(page->GetColourButton(i)->isEnabled()) << i;
    EXPECT_EQ(GetSettings().m_bTxMeterMono, 1);
    EXPECT_TRUE(page->IsModified());
    // Switching back to multi-colour reverses both enable states and clears the global switch.
    multi->click();
    EXPECT_FALSE(page->GetBarButton()->isEnabled());
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(page->GetColourButton(i)->isEnabled()) << i;
    EXPECT_EQ(GetSettings().m_bTxMeterMono, 0);
}

TEST_F(OptionPages, TxMetersShowTheirPreviewAndKeepPeakTimesWithinTheSpinRanges)
{
    COptionsBarMeters* page = sheet->GetBarMetersPage();
    // The page's preview meters hold fixed values: ALC at 9, modulation at 6 and SWR at 3 out of a
    // maximum of 9.
    EXPECT_EQ(page->GetMeter(COptionsBarMeters::IDC_ALC)->GetValue(), 9);
    EXPECT_EQ(page->GetMeter(COptionsBarMeters::IDC_MOD)->GetValue(), 6);
    EXPECT_EQ(page->GetMeter(COptionsBarMeters::IDC_SWR)->GetValue(), 3);
    EXPECT_EQ(page->GetMeter(COptionsBarMeters::IDC_SWR)->GetMaximum(), 9);
    // The hang and decay fields show the default peak times in milliseconds.
    EXPECT_EQ(item<QLineEdit>(page, COptionsBarMeters::IDC_HANG_EDIT)->text(), QStringLiteral("1000"));
    EXPECT_EQ(item<QLineEdit>(page, COptionsBarMeters::IDC_DECAY_EDIT)->text(), QStringLiteral("300"));

    auto* hang = item<QLineEdit>(page, COptionsBarMeters::IDC_HANG_EDIT);
    // The field is cleared first so the typed digits replace the old text instead of adding to it.
    hang->clear();
    QTest::keyClicks(hang, QStringLiteral("9999"));
    EXPECT_TRUE(page->IsModified());
    CSettings stored;
    // WriteToSettings stores 3000 for the 9999 typed, the top of the hang range, and leaves the
    // decay rate at its shown 300.
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_nTxMeterDecayHang, 3000);
    EXPECT_EQ(stored.m_nTxMeterDecayRate, 300);
}

TEST_F(OptionPages, MergingOnOnePointChangesNothingAndMarksNothing)
{
    COptionsBarMeters* page = sheet->GetBarMetersPage();
    // The nine colours are copied so the test can prove that a merge on a single point moves none
    // of them.
    COLORREF before[9];
    for (int i = 0; i < 9; ++i)
        before[i] = page->GetTxMeterColour(i);
    // Start and end are both point 4, so there is nothing between them to spread. The page stays
    // unmodified.
    merge(4, 4);
    qobject_cast<QPushButton*>(page->GetDlgItem(COptionsBarMeters::IDC_MERGE))->click();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(page->GetTxMeterColour(i), before[i]) << i;
    EXPECT_FALSE(page->IsModified());
    // The dialog is cancelled this time, and the merge must neither change the row nor mark the
    // page.
    merge(0, 8, false);
    page->OnMergeColours();
    EXPECT_FALSE(page->IsModified());
}

TEST_F(OptionPages, MergingBackwardsGivesTheSameRowAndReachesTheGlobalOptionsAtOnce)
{
    COptionsBarMeters* page = sheet->GetBarMetersPage();
    // Two rows that differ, merged from P1 to P3 and from P3 to P1.
    testsupport::prompter().m_colours = {qcolour(0x0000F0), qcolour(0x00F000)};
    page->OnMeterColour(0);
    page->OnMeterColour(2);
    // The colour reaches the global options as soon as it is chosen.
    EXPECT_EQ(GetSettings().m_colTxMeter[2], 0x00F000u);
    merge(0, 2);
    page->OnMergeColours();
    // A forward merge from P1 to P3 puts P2 halfway between them: red 0xF0 and green 0xF0 each
    // halve to 0x78, giving RGB(0x78, 0x78, 0).
    const COLORREF forward = page->GetTxMeterColour(1);
    EXPECT_EQ(forward, RGB(0xF0 / 2, 0xF0 / 2, 0));
    page->OnMeterColour(1);  // cancelled: unchanged
    EXPECT_EQ(page->GetTxMeterColour(1), forward);
    // P2 is set to a stray colour, so the backward merge has to rebuild it rather than find it
    // already in place.
    testsupport::prompter().m_colours = {qcolour(0x123456)};
    page->OnMeterColour(1);
    // Merging from P3 back to P1 gives the same midpoint as the forward merge. The global options
    // hold that colour at once, without waiting for Apply.
    merge(2, 0);
    page->OnMergeColours();
    EXPECT_EQ(page->GetTxMeterColour(1), forward);
    EXPECT_EQ(GetSettings().m_colTxMeter[1], forward);
}

TEST_F(OptionPages, TheMergeDialogStartsOnTheEndsSoOkRespreadsTheWholeRow)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    QStringList points;
    // The handler records the fifteen point names and checks that the dialog opens with the first
    // and last points chosen, so a plain OK respreads the whole row.
    whenModal<CMergeColoursDialog>([&](CMergeColoursDialog* d) {
        for (int i = 0; i < d->GetStartCombo()->count(); ++i)
            points << d->GetStartCombo()->itemText(i);
        EXPECT_EQ(d->GetStartCombo()->currentIndex(), 0);
        EXPECT_EQ(d->GetEndCombo()->currentIndex(), 14);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Merge Colours"));
        d->OnOK();
    });
    // S1 is black and S15 red by default; a stray colour in between goes.
    testsupport::prompter().m_colours = {qcolour(0x00FF00)};
    // The green answer goes to S8, which the merge must overwrite.
    page->OnSMeterColour(7);
    // With the row spread from black at S1 to red at S15 over 14 steps, S8 (index 7) gets 255 × 7
    // / 14 = 127.5. That is shown as 0x7F in the red byte, 0x00007F.
    page->OnMerge();
    EXPECT_EQ(points.first(), QStringLiteral("S1"));
    EXPECT_EQ(points[9], QStringLiteral("S9+10"));
    EXPECT_EQ(points.last(), QStringLiteral("S9+60"));
    EXPECT_EQ(page->GetSMeterColour(7), 0x00007Fu);
    EXPECT_EQ(GetSettings().m_colSMeter[7], 0x00007Fu);
    // The colour buttons name their points without the leading "S".
    EXPECT_EQ(page->GetColourButton(14)->text(), QStringLiteral("9+60"));
}

TEST_F(OptionPages, FrequencyDisplayListsTenFormatsThreeZonesAndPreviewsTheClockSettings)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    QComboBox* format = page->GetFormatCombo();
    QComboBox* zone = page->GetZoneCombo();
    // This is an ASSERT because the test goes on to use format index 4.
    ASSERT_EQ(format->count(), 10);
    EXPECT_EQ(zone->count(), 3);
    EXPECT_EQ(zone->itemText(2), QStringLiteral("Local"));
    // Each entry is a time in that format; %c and the 12-hour format differ
    // from the 24-hour one.
    EXPECT_NE(format->itemText(0), format->itemText(3));
    // Setting the index alone does not send activated, which Qt sends only for a user's choice, so
    // the signal is sent by hand to act as the operator.
    format->setCurrentIndex(4);
    emit format->activated(4);
    zone->setCurrentIndex(1);
    emit zone->activated(1);
    // The format and zone go into the global options straight away, and WriteToSettings stores
    // them as well.
    EXPECT_EQ(GetSettings().m_nClockFormat, 4);
    EXPECT_EQ(GetSettings().m_nClockZone, 1);
    EXPECT_TRUE(page->IsModified());
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_nClockFormat, 4);
    EXPECT_EQ(stored.m_nClockZone, 1);
}

// The format list shows the page's time in the zone chosen, as the preview
// clock does, whichever way the zone comes: chosen in its list or loaded.
TEST_F(OptionPages, TheFormatListShowsItsTimesInTheZoneChosen)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    QComboBox* format = page->GetFormatCombo();
    QComboBox* zone = page->GetZoneCombo();
    // Each test zone is tried with the US English locale. The zone and locale object keeps them in
    // force for the rest of the loop body, and ok() reports whether they could be set.
    for (const char* tz : testsupport::kZones) {
        const testsupport::ZoneAndLocale here(tz, "en_US.UTF-8");
        ASSERT_TRUE(here.ok()) << here.why();
        for (const bool loaded : {false, true}) {
            for (int chosen = 0; chosen < 3; ++chosen) {
                SCOPED_TRACE(testing::Message() << tz << " zone " << chosen << (loaded ? " loaded" : " chosen"));
                // The loaded branch reaches the zone list through ReadFromSettings; the other
                // branch uses the list as the operator would.
                if (loaded) {
                    CSettings settings;
                    settings.m_nClockZone = chosen;
                    page->ReadFromSettings(settings);
                } else {
                    zone->setCurrentIndex(chosen);
                    emit zone->activated(chosen);
                }
                ASSERT_EQ(zone->currentIndex(), chosen);
                // The time the list shows, from its numeric form.
                const QString word = chosen == 0 ? QStringLiteral(" GMT") : chosen == 1 ? QStringLiteral(" UTC") : QString();
                ASSERT_TRUE(format->itemText(9).endsWith(word)) << format->itemText(9).toStdString();
                const QString numbers = format->itemText(9).chopped(word.size());
                QDateTime shown = QDateTime::fromString(numbers, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
                // For GMT and UTC the parsed wall time is UTC; for Local it stays in the local
                // zone set above.
                if (chosen != 2)
                    shown = QDateTime(shown.date(), shown.time(), Qt::UTC);
                ASSERT_TRUE(shown.isValid()) << numbers.toStdString();
                // The shown time must lie within two minutes of now, so it is the current time in
                // the chosen zone and not some other fixed time.
                EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTimeUtc())), 120) << numbers.toStdString();
                const int64_t t = shown.toSecsSinceEpoch();
                // Every one of the ten entries must match CClockText::Text for the same instant,
                // zone and format index.
                for (int i = 0; i < 10; ++i)
                    EXPECT_EQ(format->itemText(i).toStdString(), CClockText::Text(t, chosen, i).toStdString()) << i;
                // Format 0 is the 24-hour time plus the zone word, built here independently to
                // check CClockText itself.
                const QDateTime time = chosen == 2 ? QDateTime::fromSecsSinceEpoch(t) : QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
                EXPECT_EQ(format->itemText(0).toStdString(), (time.toString(QStringLiteral("HH:mm:ss")) + word).toStdString());
            }
        }
    }
}

// The preview clock with the locale's date and time in GMT and UTC: the
// time and one zone word, the right one, whole or cut down to fit.
TEST_F(OptionPages, ThePreviewClockShowsTheLocalesDateAndTimeWithOneZoneWord)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    sheet->SetActivePage(page);
    CClockStatic* clock = page->GetClock();
    // A fixed time source makes the preview text predictable in every locale.
    clock->SetTimeSource([] { return QDateTime::fromSecsSinceEpoch(1700000000); });  // 22:13:20 UTC
    page->GetFormatCombo()->setCurrentIndex(2);
    emit page->GetFormatCombo()->activated(2);
    // The word boundaries keep GMT or UTC from matching inside a longer word.
    const QRegularExpression zoneWord(QStringLiteral("\\b(GMT|UTC)\\b"));
    for (const char* locale : testsupport::kLocales) {
        // Berlin is the local zone, so a preview that wrongly used local time would show a
        // different hour.
        const testsupport::ZoneAndLocale here("Europe/Berlin", locale);
        ASSERT_TRUE(here.ok()) << here.why();
        for (const int chosen : {0, 1}) {
            page->GetZoneCombo()->setCurrentIndex(chosen);
            emit page->GetZoneCombo()->activated(chosen);
            clock->repaint();
            const QString shown = clock->LastText();
            const QString word = chosen == 0 ? QStringLiteral(" GMT") : QStringLiteral(" UTC");
            EXPECT_TRUE(shown.endsWith(word)) << locale << ": " << shown.toStdString();
            // Exactly one zone word, so a locale's own zone name must not appear alongside the
            // appended one.
            EXPECT_EQ(shown.count(zoneWord), 1) << locale << ": " << shown.toStdString();
            // The time is accepted in either 24-hour form or 12-hour PM form, depending on the
            // locale's format.
            EXPECT_TRUE(shown.contains(QLatin1String("22:13:20")) || shown.contains(QLatin1String("10:13:20 PM")))
                << locale << ": " << shown.toStdString();
        }
    }
}

// The twelve-hour format in every locale, in the format list and in the
// preview clock: a locale without words for AM and PM (German, French)
// shows the C locale's, so that 2 p.m. is not 2 a.m.
TEST_F(OptionPages, TheTwelveHourFormatSaysAmOrPmInEveryLocale)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    sheet->SetActivePage(page);
    QComboBox* format = page->GetFormatCombo();
    QComboBox* zone = page->GetZoneCombo();
    CClockStatic* clock = page->GetClock();
    clock->SetTimeSource([] { return QDateTime::fromSecsSinceEpoch(1700000000); });  // 22:13:20 UTC
    format->setCurrentIndex(1);
    emit format->activated(1);
    // GMT and UTC show 22:13:20 as 10:13:20 PM. The local Berlin preview is one hour ahead,
    // 11:13:20 PM, and carries no zone word.
    const char* const previews[] = {"10:13:20 PM GMT", "10:13:20 PM UTC", "11:13:20 PM"};
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        const testsupport::ZoneAndLocale here("Europe/Berlin", locale);
        ASSERT_TRUE(here.ok()) << here.why();
        for (int chosen = 0; chosen < 3; ++chosen) {
            SCOPED_TRACE(testing::Message() << locale << " zone " << chosen);
            zone->setCurrentIndex(chosen);
            emit zone->activated(chosen);
            // The list's time, from its numeric form.
            const QString word = chosen == 0   ? QStringLiteral(" GMT")
                                 : chosen == 1 ? QStringLiteral(" UTC")
                                               : QString();
            const QString numbers = format->itemText(9).chopped(word.size());
            const QDateTime shown = QDateTime::fromString(numbers, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            ASSERT_TRUE(shown.isValid()) << numbers.toStdString();
            // The twelve-hour list entry must use the C locale's AP text, whatever the locale,
            // followed by the zone word.
            EXPECT_EQ(format->itemText(1).toStdString(),
                      (QLocale::c().toString(shown.time(), QStringLiteral("hh:mm:ss AP")) + word).toStdString());
            clock->repaint();
            EXPECT_EQ(clock->LastText().toStdString(), previews[chosen]);
        }
    }
}

TEST_F(OptionPages, ThePreviewLabelNamesTheFavouriteOrShowsTheRxText)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    // The two favourite switches and the Rx text field together decide the preview label.
    auto* rx = item<QCheckBox>(page, COptionsFrequencyDisplay::IDC_RX_FAVOURITE);
    auto* tx = item<QCheckBox>(page, COptionsFrequencyDisplay::IDC_TX_FAVOURITE);
    auto* rxText = item<QLineEdit>(page, COptionsFrequencyDisplay::IDC_RX_STRING);
    const struct {
        bool rx, tx;
        const char* label;
    } cases[] = {{true, true, "Current Favourite (Rx and Tx)"},
                 {true, false, "Current Favourite (Rx only)"},
                 {false, true, "Current Favourite (Tx only)"},
                 {false, false, "- Rx -"}};
    // Each case sets both switches and refreshes the preview. Only when neither is on does the
    // label fall back to the Rx text, here the default "- Rx -".
    for (const auto& c : cases) {
        rx->setChecked(c.rx);
        tx->setChecked(c.tx);
        page->RefreshPreview();
        EXPECT_EQ(page->GetPreviewLabel(), QString::fromLatin1(c.label));
    }
    // The Rx text takes 32 characters at most; the Tx text has no limit.
    rxText->clear();
    // Forty characters are typed but the field keeps 32.
    QTest::keyClicks(rxText, QString(40, QLatin1Char('r')));
    EXPECT_EQ(rxText->text().size(), 32);
    auto* txText = item<QLineEdit>(page, COptionsFrequencyDisplay::IDC_TX_STRING);
    // setText skips typing, and the Tx text keeps all 40 characters when stored.
    txText->setText(QString(40, QLatin1Char('t')));
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_strRxString.size(), 32);
    EXPECT_EQ(stored.m_strTxString.size(), 40);
    // Both switches were left off by the last case, so after WriteToSettings the preview label is
    // the new Rx text.
    EXPECT_EQ(page->GetPreviewLabel(), QString(32, QLatin1Char('r')));
}

TEST_F(OptionPages, FrequencyDisplayColoursAndSMeterModeGoThroughThePreview)
{
    COptionsFrequencyDisplay* page = sheet->GetFrequencyDisplayPage();
    // The frequency word 22036 is the BCD bytes 14 56 00 00: a whole 2 m
    // frequency, not a fraction of a megahertz the display would show as
    // ".220.36".
    EXPECT_EQ(CRadioStatus::BcdWordToHz(page->GetDisplay()->GetFrequency()), 145600000u);
    EXPECT_EQ(page->GetDisplay()->GetIndicators(), 0x74F5u);
    testsupport::prompter().m_colours = {qcolour(0x102030)};
    // The queued colour becomes the display's foreground at once.
    page->OnColourButton(COptionsFrequencyDisplay::IDC_TEXT);
    EXPECT_EQ(page->GetDisplay()->GetForegroundColour(), 0x102030u);
    // With no colour queued the question counts as cancelled, and the background keeps its
    // default.
    page->OnColourButton(COptionsFrequencyDisplay::IDC_BACKGROUND);  // cancelled
    EXPECT_EQ(page->GetDisplay()->GetBackgroundColour(), CSettings().m_colFreqBackground);

    // Monochrome enables the S meter's bar colour button, disables the point colours and sets the
    // global switch at once.
    item<QRadioButton>(page, COptionsFrequencyDisplay::IDC_MONO)->click();
    EXPECT_TRUE(item<QPushButton>(page, COptionsFrequencyDisplay::IDC_BAR_COLOUR)->isEnabled());
    EXPECT_FALSE(page->GetColourButton(0)->isEnabled());
    EXPECT_EQ(GetSettings().m_bSMeterMono, 1);

    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_colFreqForeground, 0x102030u);
    EXPECT_EQ(stored.m_bSMeterMono, 1);
    // And back: a fresh object loads into the page and out again unchanged.
    stored.m_colSMeter[3] = 0x445566;
    stored.m_bRxFavourite = 0;
    stored.m_bTxFavourite = 1;
    page->ReadFromSettings(stored);
    CSettings again;
    page->WriteToSettings(again);
    EXPECT_EQ(again.m_colSMeter[3], 0x445566u);
    EXPECT_EQ(again.m_bTxFavourite, 1);
    EXPECT_EQ(again.m_bRxFavourite, 0);
    EXPECT_EQ(again.m_colFreqForeground, 0x102030u);
}

TEST_F(OptionPages, AColourQuestionAnsweredWithCancelLeavesTheColour)
{
    COptionsFaceplate* faceplate = sheet->GetFaceplatePage();
    const COLORREF before = faceplate->GetPreview()->GetBackgroundColour();
    // With no colour queued the question is cancelled, so the preview and the modified flag stay
    // as they were.
    faceplate->OnBackground();
    EXPECT_EQ(faceplate->GetPreview()->GetBackgroundColour(), before);
    EXPECT_FALSE(faceplate->IsModified());
    // The first answer is used by the background and the second by the text.
    testsupport::prompter().m_colours = {qcolour(0x0000AA), qcolour(0x00BB00)};
    faceplate->OnBackground();
    faceplate->OnText();
    CSettings stored;
    faceplate->WriteToSettings(stored);
    EXPECT_EQ(stored.m_colDspBackground, 0x0000AAu);
    EXPECT_EQ(stored.m_colDspForeground, 0x00BB00u);
    EXPECT_TRUE(faceplate->IsModified());
    // The preview's caption is fixed text naming what it shows.
    EXPECT_EQ(faceplate->GetPreview()->text(), QStringLiteral("Faceplate background and text"));
}

TEST_F(OptionPages, TheButtonSamplesHoldTheFourButtonColours)
{
    COptionsDisplayControls* page = sheet->GetButtonsPage();
    // The selected sample's sphere starts grey and the normal sample's text black.
    EXPECT_EQ(page->GetSample(true)->GetSphereColour(), 0x808080u);
    EXPECT_EQ(page->GetSample(false)->GetTextColour(), 0x000000u);
    // The four answers are used in the order of the four clicks: selected face, selected text,
    // normal face, normal text.
    testsupport::prompter().m_colours = {qcolour(0x010101), qcolour(0x020202), qcolour(0x030303),
                                         qcolour(0x040404)};
    page->GetSample(true)->click();  // a click on a sample asks for its face
    item<QPushButton>(page, COptionsDisplayControls::IDC_ACTIVE_TEXT)->click();
    item<QPushButton>(page, COptionsDisplayControls::IDC_NORMAL_FACE)->click();
    item<QPushButton>(page, COptionsDisplayControls::IDC_NORMAL_TEXT)->click();
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_colColButtonFaceSel, 0x010101u);
    EXPECT_EQ(stored.m_colColButtonTextSel, 0x020202u);
    EXPECT_EQ(stored.m_colColButtonFace, 0x030303u);
    EXPECT_EQ(stored.m_colColButtonText, 0x040404u);
}

TEST_F(OptionPages, TheTuningDialPreviewShowsTheOptionsPlanAndItsColours)
{
    COptionsTuningDial* page = sheet->GetTuningDialPage();
    CTuningDial* dial = page->GetDial();
    // The dial preview uses the options' band plan and sits in the middle of its second entry,
    // from (from + to) / 2. It is not scanning.
    const CBandPlanEntry* second = dial->GetBandPlan().GetEntry(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(dial->GetFrequency(), (second->GetFrom() + second->GetTo()) / 2);
    EXPECT_FALSE(dial->IsScanning());
    testsupport::prompter().m_colours = {qcolour(0x0A0B0C)};
    // The slider colour comes from the queued answer.
    page->OnColourButton(COptionsTuningDial::IDC_SLIDER);
    item<QCheckBox>(page, COptionsTuningDial::IDC_HIDE_SLIDER)->click();  // default on: now off
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_colTuningDialSliderColour, 0x0A0B0Cu);
    // The hide switch was clicked off, so 0 is stored, while the VFO switch keeps its default 1.
    EXPECT_EQ(stored.m_bTuningDialHideScanning, 0);
    EXPECT_EQ(stored.m_bTuningDialSwitchVFO, 1);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(OptionPages, ABandChoiceNotInItsListLeavesTheListAndStoringWritesWhatItShows)
{
    COptionsBands* page = sheet->GetBandsPage();
    CSettings s;
    // Choice 1 for 80 m and choice 10 for 70 cm are both in their lists and show their ranges.
    s.m_eBand80M = 1;
    s.m_eBand70CM = 10;
    page->ReadFromSettings(s);
    EXPECT_EQ(page->GetCombo(0)->currentText(), QStringLiteral("3.5 - 4.0"));
    EXPECT_EQ(page->GetCombo(4)->currentText(), QStringLiteral("432 - 438"));
    // Choice 11 is not in the 80 m list, so the combo keeps showing the earlier choice.
    s.m_eBand80M = 11;
    page->ReadFromSettings(s);
    EXPECT_EQ(page->GetCombo(0)->currentText(), QStringLiteral("3.5 - 4.0"));
    CSettings stored;
    // 20 m is set beforehand to show that storing leaves options with no control on this page
    // untouched.
    stored.m_eBand20M = 5;
    page->WriteToSettings(stored);
    // Each stored band is the choice the combo shows: 80 m keeps 1 although 11 was loaded last,
    // and the rest keep their values.
    EXPECT_EQ(stored.m_eBand80M, 1);
    EXPECT_EQ(stored.m_eBand40M, 2);
    EXPECT_EQ(stored.m_eBand6M, 4);
    EXPECT_EQ(stored.m_eBand2M, 6);
    EXPECT_EQ(stored.m_eBand70CM, 10);
    EXPECT_EQ(stored.m_eBand20M, 5);  // no page edits it
    // Loading and storing do not mark the page.
    EXPECT_FALSE(page->IsModified());
}

TEST_F(OptionPages, ReceiveRangesShowMegahertzAndDropWhatIsBelowTenHertz)
{
    COptionsRanges* page = sheet->GetRangesPage();
    // The edits show megahertz with dot groups; leading digits that are not there show as
    // underscores, so 100 kHz is "___.100.00 MHz".
    EXPECT_EQ(page->GetEdit(11)->text(), QStringLiteral("470.000.00 MHz"));
    EXPECT_EQ(page->GetEdit(0)->text(), QStringLiteral("___.100.00 MHz"));
    CSettings s;
    // 144123457 Hz is loaded, and the stored value loses the 7 Hz below ten hertz: 144123450.
    s.m_nFreqRanges[4] = 144123457;
    page->ReadFromSettings(s);
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_nFreqRanges[4], 144123450);
    // The fresh CSettings holds the defaults, so the untouched ranges must come back equal to the
    // page's default table.
    for (int i : {0, 5, 6, 11})
        EXPECT_EQ(stored.m_nFreqRanges[i], int(COptionsRanges::kDefaults[i])) << i;
    EXPECT_FALSE(page->IsModified());

    // Typed: the page is changed; Load Defaults puts the table back.
    CFrequencyEdit* edit = page->GetEdit(4);
    // The cursor is put at the start so the typed digit edits the frequency and marks the page.
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_TRUE(page->IsModified());
    // Load Defaults puts the default table back, so range 4 is stored as 137000000 again.
    qobject_cast<QPushButton*>(page->GetDlgItem(COptionsRanges::IDC_LOAD_DEFAULTS))->click();
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_nFreqRanges[4], 137000000);
}

TEST_F(OptionPages, ChoosingASoundPlaysItAtOnceAndACancelledChoiceDoesNothing)
{
    QStringList played;
    // The player is replaced by a recorder, so choosing a sound records its path instead of
    // playing it.
    COptionsVarious::SetSoundPlayer([&](const QString& path) { played << path; });
    COptionsVarious* page = sheet->GetVariousPage();
    // A small file is written where the chooser's answer points.
    const QString wave = platform::dataFilePath(QStringLiteral("bell.wav"));
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();

    // No file is queued, so the chooser is cancelled: nothing plays and the page stays unmodified.
    page->OnChooseSound(false);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(page->IsModified());

    testsupport::prompter().m_files.push_back(wave);
    // The browse button asks for a file, plays it once at once and shows its path in a field that
    // shortens long paths with an ellipsis.
    qobject_cast<QPushButton*>(page->GetDlgItem(COptionsVarious::IDC_OUT_OF_BAND_BROWSE))->click();
    EXPECT_EQ(played, QStringList{wave});
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(page->GetPathStatic(false)->text(), wave);
    EXPECT_TRUE(HasPathEllipsis(page->GetPathStatic(false)));
    // The chooser was offered a filter that includes *.WAV.
    EXPECT_TRUE(testsupport::prompter().m_chooserFilters.last().contains(QStringLiteral("*.WAV")));
    CSettings stored;
    page->WriteToSettings(stored);
    EXPECT_EQ(stored.m_strWhiteStickOutOfBand, wave);
    // Only the out-of-band sound was chosen, so the in-band path keeps its empty default.
    EXPECT_EQ(stored.m_strWhiteStickInBand, QString());  // the defaults name no file
}

TEST_F(OptionPages, VariousSwitchesAndTheArrowKeyLayoutRoundTrip)
{
    COptionsVarious* page = sheet->GetVariousPage();
    // The defaults: left and right tune (choice 1).
    EXPECT_TRUE(item<QRadioButton>(page, COptionsVarious::IDC_ARROWS_FREQ)->isChecked());
    CSettings s;
    // An arrow keys value of 1 selects the step radio button, which the next check confirms after
    // loading.
    s.m_bArrowKeys = 1;
    s.m_bClarifierOff = 0;
    s.m_bTreeSingleExpand = 1;
    s.m_bLogMemWrite = 0;
    s.m_bNotifyCommsLost = 1;
    s.m_bPowerDown = 0;
    s.m_bDisableScreenSaver = 1;
    s.m_strWhiteStickInBand = QStringLiteral("/sounds/in.wav");
    page->ReadFromSettings(s);
    EXPECT_TRUE(item<QRadioButton>(page, COptionsVarious::IDC_ARROWS_STEP)->isChecked());
    CSettings out;
    // Every switch and the sound path come back unchanged through the page.
    page->WriteToSettings(out);
    EXPECT_EQ(out.m_bArrowKeys, 1);
    EXPECT_EQ(out.m_bClarifierOff, 0);
    EXPECT_EQ(out.m_bTreeSingleExpand, 1);
    EXPECT_EQ(out.m_bLogMemWrite, 0);
    EXPECT_EQ(out.m_bNotifyCommsLost, 1);
    EXPECT_EQ(out.m_bPowerDown, 0);
    EXPECT_EQ(out.m_bDisableScreenSaver, 1);
    EXPECT_EQ(out.m_strWhiteStickInBand, QStringLiteral("/sounds/in.wav"));
    // Clicking the tune radio button marks the page and stores arrow keys as 0.
    item<QRadioButton>(page, COptionsVarious::IDC_ARROWS_FREQ)->click();
    EXPECT_TRUE(page->IsModified());
    page->WriteToSettings(out);
    EXPECT_EQ(out.m_bArrowKeys, 0);
}

TEST_F(OptionPages, TheExchangeButtonsAskTheSheetAndDoNothingOutsideOne)
{
    COptionsExchange* page = sheet->GetExchangePage();
    // Both button images must exist in the artwork.
    ASSERT_FALSE(artwork::bitmap(COptionsExchange::IDB_LOAD).isNull());
    ASSERT_FALSE(artwork::bitmap(COptionsExchange::IDB_SAVE).isNull());
    // The sheet's save asks for a file; cancelled here.
    page->GetSaveButton()->click();
    page->GetLoadButton()->click();
    EXPECT_TRUE(testsupport::prompter().m_chooserCaptions.isEmpty());  // posted, not yet handled
    QApplication::processEvents();
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.size(), 2);

    // A page outside any sheet has no sheet to ask, so its load and save add no chooser.
    COptionsExchange loose;
    loose.OnLoad();
    loose.OnSave();
    QApplication::processEvents();
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.size(), 2);
}

// The receive ranges keep their natural height on a tall page: no gaps open
// between the rows.
TEST(OptionsRangesLayout, RowsStayTogetherOnATallPage)
{
    COptionsRanges page;
    // The page is made taller than it needs, so any stretch between the rows would show.
    page.resize(520, 560);
    page.show();
    QApplication::processEvents();
    auto* group = page.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    // The group box may be at most 2 pixels taller than its size hint.
    EXPECT_LE(group->height(), group->sizeHint().height() + 2);
    // Six rows, from the top of edit 0 to the bottom of edit 5, must take less than six edit
    // heights plus six 12-pixel gaps.
    EXPECT_LT(page.GetEdit(5)->geometry().bottom() - page.GetEdit(0)->geometry().top(),
              6 * page.GetEdit(0)->height() + 6 * 12);
}
