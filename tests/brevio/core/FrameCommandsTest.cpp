/*
 * Tests for the main frame's menu commands, toolbars, favourites menu, mixer windows and desktop
 * actions. Each test builds a FrameFixture or a bare widget and checks the result through the
 * frame's getters, the status bar, the registry and recorded messages. Several tests first swap a
 * process-wide hook for a fake: the shell opener, the desktop URL handlers, the mail client, the
 * print dialog runner or the mixer factory. They put the hook back afterwards, so the fake sees
 * the call and later tests start from the default. Settings in CurrentSettings and values in
 * CRegistry are shared between tests, so several tests set the values they depend on before
 * acting.
 */
#include "FrameFixture.h"
#include "brevio/core/Components.h"
#include "brevio/core/BarLayout.h"
#include "brevio/core/LocatorEdit.h"
#include "brevio/core/MixerDialog.h"
#include "brevio/core/ModeToolBar.h"
#include "shared/ShellOpen.h"
#include "shared/RegisteredEvent.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TxMeterStatic.h"
#include "platform/Program.h"
#include "shared/HtmlHelp.h"
#include "shared/MapiMail.h"
#include "shared/PrintSetup.h"
#include "shared/ProgramFolders.h"
#include "shared/Registry.h"
#include "shared/SupportMail.h"
#include "shared/VersionInfo.h"
#include "shared/mixer/SoundMixer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStatusBar>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QImage>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using testsupport::FrameFixture;
using testsupport::MessageRecorder;

namespace {

TEST(RadioToolBar, FrequencyTextHasNoEmptyLeadingGroup)
{
    const struct {
        unsigned hz;
        const char* text;
    } cases[] = {{14070150, "14.070.150"}, {7035150, "7.035.150"}, {144300000, "144.300.000"},
                 {500000, "500.000"},      {1000, "1.000"},         {999, "999"},
                 {0, ""},                  {4294967295u, "4.294.967.295"}};
    for (const auto& c : cases)
        EXPECT_EQ(CRadioToolBar::FormatFrequency(c.hz), QString::fromLatin1(c.text)) << c.hz;
}

TEST(RadioToolBar, RepeatsChangeNothingAndMeterRepaintsOnlyWhenNeeded)
{
    FrameFixture f;
    CRadioToolBar* bar = f.frame->GetRadioBar();
    // Before any frequency is set, the display holds the word "Radio".
    EXPECT_EQ(bar->GetFrequencyText(), QStringLiteral("Radio"));
    // With the real-frequency setting on, a new frequency is passed on to the tags bar as an
    // options message whose lParam is 1.
    CurrentSettings().m_bDisplayRealFrequency = 1;
    MessageRecorder tags(f.frame->GetTagsBar());
    bar->SetFrequency(144300000);
    EXPECT_EQ(bar->GetFrequencyText(), QStringLiteral("144.300.000"));
    EXPECT_EQ(tags.Of(RegisteredMessage::nMsgOptions).size(), 1);
    EXPECT_EQ(tags.Of(RegisteredMessage::nMsgOptions)[0].lParam, 1);
    // Setting the same frequency again posts nothing more, so the count stays at one.
    bar->SetFrequency(144300000);
    EXPECT_EQ(tags.Of(RegisteredMessage::nMsgOptions).size(), 1);
    EXPECT_EQ(bar->GetFrequency(), 144300000);

    // Paints are counted from the current value, so paints made before this check do not matter.
    const int paints = bar->GetMeterPaintCount();
    // In receive a repeated level repaints nothing: two identical calls add only one paint.
    bar->SetMeter(5, false);
    bar->SetMeter(5, false);
    EXPECT_EQ(bar->GetMeterPaintCount(), paints + 1);
    bar->SetMeter(5, true);
    bar->SetMeter(5, true);
    // In transmit every call repaints, so the two further calls bring the total to three above the
    // start.
    EXPECT_EQ(bar->GetMeterPaintCount(), paints + 3);

    // A negative AGC value disables the combo. A non-negative one enables it again, and 3 shows as
    // "Off".
    bar->SetAgc(-1);
    EXPECT_FALSE(bar->GetAgcCombo()->isEnabled());
    bar->SetAgc(3);
    EXPECT_TRUE(bar->GetAgcCombo()->isEnabled());
    EXPECT_EQ(bar->GetAgcCombo()->currentText(), QStringLiteral("Off"));
}

TEST(RadioToolBar, FrequencyShowsGreenOnBlack)
{
    CRadioToolBar bar;
    bar.Create(nullptr, 59404);
    bar.SetFrequency(0);
    bar.show();
    // The display is found by its object name, and grab captures exactly what it paints.
    auto* display = bar.findChild<QWidget*>(QStringLiteral("111"));
    ASSERT_NE(display, nullptr);
    const QImage image = display->grab().toImage();
    int green = 0, other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            green += c.green() > 128 ? 1 : 0;
            other += c.red() > 64 || c.blue() > 64 ? 1 : 0;  // only black and greens
        }
    EXPECT_GT(green, 20);  // "Radio" is drawn
    EXPECT_EQ(other, 0);
}

// Control 1002 of the radio bar is the segmented meter, drawn from what
// SetMeter gives it: the receive bar, then ALC and PWR while transmitting.
TEST(RadioToolBar, MeterIsTheSegmentedBarsFedBySetMeter)
{
    CRadioToolBar bar;
    bar.Create(nullptr, 59404);
    bar.show();
    auto* meter = bar.findChild<CTxMeterStatic*>(QStringLiteral("1002"));
    ASSERT_NE(meter, nullptr);
    ASSERT_EQ(meter, bar.GetMeter());
    // The receive segments below are laid out for this 120-pixel width.
    EXPECT_EQ(meter->width(), 120);
    // Each segment is judged by the one pixel at its centre, converted to the RGB form that
    // SegmentColour and RGB return.
    auto colour = [&](const QImage& image, const QRect& r) { return fromQColor(QColor(image.pixel(r.center()))); };

    bar.SetMeter(6, false);
    EXPECT_FALSE(meter->IsTransmitLayout());
    EXPECT_EQ(meter->GetRawValue(), 6u);
    QImage image = meter->grab().toImage();
    // The rectangles of the 15 receive segments, with index 0 as the first to light.
    const auto receive = CTxMeterStatic::ReceiveSegments(meter->width(), meter->height());
    // Level 6 lights segments 0 to 5 in their own colours. Segments 6 to 14 keep the dark
    // RGB(32,32,32).
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(colour(image, receive[size_t(k)]), k < 6 ? CTxMeterStatic::SegmentColour(k) : RGB(32, 32, 32)) << k;

    // ALC 3 in bits 0-3, PWR 9 in bits 4-7: three red ALC segments, nine PWR.
    bar.SetMeter(0x93, true);
    EXPECT_TRUE(meter->IsTransmitLayout());
    // The meter reports the two nibbles of 0x93 separately: 3 for ALC and 9 for PWR.
    EXPECT_EQ(meter->GetShownAlc(), 3u);
    EXPECT_EQ(meter->GetShownPower(), 9u);
    image = meter->grab().toImage();
    int alcRed = 0, greenish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // Only pure red in the upper half counts as ALC, and only (128,255,0) in the lower
            // half counts as the first PWR segment. The two rows are told apart by position.
            alcRed += c == QColor(255, 0, 0) && y < image.height() / 2 ? 1 : 0;
            greenish += c == QColor(128, 255, 0) && y >= image.height() / 2 ? 1 : 0;
        }
    EXPECT_GT(alcRed, 6) << "ALC segments in the upper row";
    EXPECT_GT(greenish, 2) << "the first PWR segment in the lower row";

    // Back in receive the peaks are gone and the single bar returns.
    bar.SetMeter(2, false);
    EXPECT_FALSE(meter->IsTransmitLayout());
    // Going back to receive clears the shown ALC to 0. Level 2 then lights segments 0 and 1 only.
    EXPECT_EQ(meter->GetShownAlc(), 0u);
    image = meter->grab().toImage();
    EXPECT_EQ(colour(image, receive[1]), CTxMeterStatic::SegmentColour(1));
    EXPECT_EQ(colour(image, receive[2]), RGB(32, 32, 32));
}

TEST(ModeToolBar, ItemsCarryTheirModulationCodes)
{
    FrameFixture f;
    QComboBox* combo = f.frame->GetModeToolBar()->GetCombo();
    // The codes do not follow the item order: QPSK-USB gives 1 and QPSK-LSB gives 2. Items are
    // found by text, so the test does not depend on where they sit.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("BPSK"));
    EXPECT_EQ(f.frame->GetModeToolBar()->GetMode(), 0);
    combo->setCurrentIndex(combo->findText(QStringLiteral("QPSK-LSB")));
    EXPECT_EQ(f.frame->GetModeToolBar()->GetMode(), 2);
    combo->setCurrentIndex(combo->findText(QStringLiteral("QPSK-USB")));
    EXPECT_EQ(f.frame->GetModeToolBar()->GetMode(), 1);
}

TEST(LocatorEdit, EachChangePostsOneLocatorMessageToItsParent)
{
    QWidget parent;
    // The parent owns the edit and is also where its message goes.
    auto* edit = new CLocatorEdit(&parent);
    MessageRecorder rec(&parent);
    QTest::keyClick(edit, Qt::Key_A);
    // The message is posted, not sent, so the queue must be flushed before the recorder can see
    // it. One keystroke must give exactly one message, with lParam 0.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(rec.Of(RegisteredMessage::nMsgLocator).size(), 1);
    EXPECT_EQ(rec.Of(RegisteredMessage::nMsgLocator)[0].lParam, 0);
}

TEST(Favourites, UpAndDownWrapAroundTheSortedList)
{
    QList<uint32_t> freqs;
    QStringList titles;
    // Fourteen built-in frequencies in ascending order with their titles. The calls below step
    // through them.
    CMainFrame::BuiltInFavourites(freqs, titles);
    ASSERT_EQ(freqs.size(), 14);
    EXPECT_EQ(titles[0], QStringLiteral("1.838.150 MHz"));
    EXPECT_EQ(titles[3], QStringLiteral("7.080.150 MHz (US)"));
    EXPECT_EQ(titles[13], QStringLiteral("50.385.000 MHz"));
    // From 14070150, going up gives the next larger entry, 18100150, and going down gives the next
    // smaller, 10142150.
    EXPECT_EQ(CMainFrame::NextFavourite(freqs, 14070150, true), 18100150u);
    EXPECT_EQ(CMainFrame::NextFavourite(freqs, 14070150, false), 10142150u);
    // Up from the last entry, 50385000, wraps to the first, 1838150. Down from the first wraps to
    // the last. An empty list gives 0.
    EXPECT_EQ(CMainFrame::NextFavourite(freqs, 50385000, true), 1838150u);
    EXPECT_EQ(CMainFrame::NextFavourite(freqs, 1838150, false), 50385000u);
    EXPECT_EQ(CMainFrame::NextFavourite({}, 1, true), 0u);
}

TEST(Favourites, MismatchedStoredListsGiveTheBuiltInOnes)
{
    // Three stored frequencies against two titles do not pair up. They are written before the
    // fixture exists, so InitialiseFrame reads them.
    CRegistry().WriteIntArray(QStringLiteral("Favourites-I"), {1, 2, 3});
    CRegistry().WriteStringArray(QStringLiteral("Favourites-S"), {QStringLiteral("a"), QStringLiteral("b")});
    FrameFixture f;
    f.frame->InitialiseFrame();
    QList<uint32_t> freqs;
    QStringList titles;
    f.frame->GetFavourites(freqs, titles);
    // The frame falls back to the 14 built-in favourites.
    EXPECT_EQ(freqs.size(), 14);
    // The menu: "&Manager", a separator, one entry per favourite.
    const QList<QAction*> items = f.frame->GetFavouritesMenu()->actions();
    // 16 items are "&Manager", the separator and 14 entries. The first entry, at index 2, carries
    // command 32826.
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items[2]->text(), QStringLiteral("1.838.150 MHz"));
    EXPECT_EQ(items[2]->data().toInt(), 32826);
}

TEST(Favourites, EntriesBeyondTheCommandRangeGetNoMenuEntry)
{
    FrameFixture f;
    QList<uint32_t> freqs;
    QStringList titles;
    for (int i = 0; i < 600; ++i) {
        // 600 favourites, more than the menu has commands for.
        freqs.append(uint32_t(7000000 + i));
        titles.append(QStringLiteral("F%1").arg(i));
    }
    f.frame->SetFavourites(freqs, titles);
    const QList<QAction*> items = f.frame->GetFavouritesMenu()->actions();
    // 500 commands, less the three of Help's items that lie among them.
    EXPECT_EQ(items.size(), 2 + 497);
    // The entries run from command 32826 to 33325, which is 500 numbers. Three of those belong to
    // Help, which leaves 497 menu entries.
    EXPECT_EQ(items.last()->data().toInt(), 33325);
    // The command after the range still belongs to its own bar toggle.
    EXPECT_EQ(f.frame->GetCommandAction(33335)->text(), QStringLiteral("Waterfall &Display"));
    QList<uint32_t> stored;
    CRegistry().GetIntArray(QStringLiteral("Favourites-I"), stored);
    // The registry still keeps all 600 favourites; only the menu is cut short.
    EXPECT_EQ(stored.size(), 600);
}

// Help's mail and web-page items have commands among the favourites': they
// stay Help's, enabled without a radio program, whatever the favourites,
// and the favourites' entries go round them.
TEST(Favourites, HelpItemsAmongTheFavouriteCommandsStayHelps)
{
    FrameFixture f;
    QList<uint32_t> freqs;
    QStringList titles;
    for (int i = 0; i < 90; ++i) {
        // 90 favourites reach past all three Help commands.
        freqs.append(uint32_t(7000000 + 10 * i));
        titles.append(QStringLiteral("F%1").arg(i));
    }
    f.frame->SetFavourites(freqs, titles);
    // Help's items must be enabled even without a linked radio program, so this checks first that
    // none is linked.
    ASSERT_FALSE(f.frame->IsRadioLinked());
    f.frame->UpdateCommandStates();
    const struct {
        int command;
        const char* text;
    } help[] = {{32904, "QT9XVK on the Web"}, {32906, "Send E-mail to QT9XVK"}, {32909, "&Usergroup Homepage"}};
    for (const auto& h : help) {
        QAction* action = f.frame->GetCommandAction(h.command);
        ASSERT_NE(action, nullptr) << h.command;
        EXPECT_EQ(action->text(), QLatin1String(h.text));
        EXPECT_TRUE(action->isEnabled()) << h.text;
    }
    // 90 entries, none with a Help command; the 79th follows 32903 with 32905.
    QList<int> ids;
    // The manager's entry (command 32820) and the separator are left out, so only favourite
    // entries are counted.
    for (QAction* a : f.frame->GetFavouritesMenu()->actions())
        if (!a->isSeparator() && a->data().toInt() != 32820)
            ids.append(a->data().toInt());
    ASSERT_EQ(ids.size(), 90);
    // Entry 77 gets 32826 + 77 = 32903. The next skips Help's 32904 and gets 32905. With 32906 and
    // 32909 skipped too, the 90th entry lands on 32826 + 89 + 3 = 32918.
    EXPECT_EQ(ids[77], 32903);
    EXPECT_EQ(ids[78], 32905);
    EXPECT_EQ(ids[89], 32918);
    for (const auto& h : help)
        EXPECT_FALSE(ids.contains(h.command)) << h.command;
    EXPECT_EQ(f.frame->GetFavouritesMenu()->actions().last()->text(), QStringLiteral("F89"));
}

namespace {
// Pages and mails handed to the desktop, kept instead of opened.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    DesktopCatcher()
    {
        // Each scheme is routed to Open by its method name, so QDesktopServices::openUrl records
        // the URL instead of starting a browser or mail program. The shell opener records as well.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        CShellOpen::SetOpener([this](const QUrl& url, const platform::OpenFailed&) { Open(url); });
    }
    ~DesktopCatcher() override
    {
        // Handlers and opener are removed here, so calls made after this object is gone do not
        // reach it.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        CShellOpen::SetOpener(nullptr);
    }
    // Q_INVOKABLE is what lets setUrlHandler call this method by name.
    Q_INVOKABLE void Open(const QUrl& url) { m_urls << url; }
    QList<QUrl> m_urls;
};

// A mail client fake: it reports every entry as present and records the mailto URL instead of
// opening a compose window, returning success.
class ComposeWindow : public CMapiMail::MailClient {
public:
    QString Unavailable() override { return {}; }
    bool HasEntry(const QString&) override { return true; }
    bool Open(const QUrl& url) override
    {
        m_urls << url;
        return true;
    }
    QList<QUrl> m_urls;
};
} // namespace

// Help opens PSK31 Brevio's own guide, beside the program, at its topics;
// its web-page items hand the maker's, the users' group's, the sound-card
// interface maker's and the speech engine's pages to the desktop; its mail
// item composes the support mail with this program's name and version.
TEST(FrameCommands, HelpItemsOpenThisProgramsGuidePagesAndSupportMail)
{
    FrameFixture f;
    QList<QUrl> guide;
    // The guide is opened through the shell opener, which here only collects the URLs.
    CShellOpen::SetOpener([&](const QUrl& url, const platform::OpenFailed&) { guide << url; });
    const QString path = GetProgramFolders().GetProgramFolder() + QStringLiteral("PSK31 Brevio UserGuide.html");
    EXPECT_EQ(CMainFrame::GuideFileName(), QStringLiteral("PSK31 Brevio UserGuide.html"));
    // An empty guide page is written only when none exists beside the program. Only that page is
    // removed afterwards, so an existing guide is left in place.
    const bool placed = !QFileInfo::exists(path);
    if (placed) {
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    testsupport::prompter().clear();
    // In this order the three commands open the guide at "contents", "index" and "search", as the
    // checks below expect.
    for (int command : {33526, 57666, 33525})
        f.frame->OnCommand(command);
    if (placed)
        QFile::remove(path);
    CShellOpen::SetOpener(nullptr);
    // No message box appeared, so finding the guide raised no complaint.
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    ASSERT_EQ(guide.size(), 3);
    for (const QUrl& url : guide)
        EXPECT_EQ(url.toLocalFile(), path);
    EXPECT_EQ(guide[0].fragment(), QStringLiteral("contents"));
    EXPECT_EQ(guide[1].fragment(), QStringLiteral("index"));
    EXPECT_EQ(guide[2].fragment(), QStringLiteral("search"));

    // From here desktop URLs are caught. Each page command must be enabled after an update and
    // must hand over exactly its one address.
    DesktopCatcher desktop;
    const struct {
        int command;
        QString url;
    } pages[] = {{32904, support::MakerWebAddress()},
                 {33636, support::SoundcardInterfaceAddress()},
                 {32909, support::UserGroupAddress()},
                 {33542, support::SpeechReaderAddress()},
                 {33543, support::SpeechEngineAddress()}};
    for (const auto& page : pages) {
        desktop.m_urls.clear();
        QAction* action = f.frame->GetCommandAction(page.command);
        ASSERT_NE(action, nullptr) << page.command;
        f.frame->UpdateCommandStates();
        EXPECT_TRUE(action->isEnabled()) << page.command;
        action->trigger();
        ASSERT_EQ(desktop.m_urls.size(), 1) << page.command;
        EXPECT_EQ(desktop.m_urls[0], QUrl(page.url)) << page.command;
    }
    EXPECT_TRUE(support::UserGroupAddress().endsWith(QStringLiteral("/group/VE817-Corvane")));

    // The fake client is installed, and the session is logged off around the trigger. The identity
    // is switched to Brevio so the mail names this program, then switched back to Corvane.
    ComposeWindow mail;
    CMapiMail::SetMailClient(&mail);
    CMapiMail::LogOff();
    platform::setProgram(platform::brevioIdentity());
    f.frame->GetCommandAction(32906)->trigger();
    // The version is read while the Brevio identity is still set, matching what the mail was
    // composed with.
    const CVersionInfo version;
    platform::setProgram(platform::corvaneIdentity());
    CMapiMail::SetMailClient(nullptr);
    CMapiMail::LogOff();
    ASSERT_EQ(mail.m_urls.size(), 1);
    const QUrl url = mail.m_urls[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), support::SupportAddress());
    // The subject joins the product version, the build and the special build, in that order.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("PSK31 Brevio Version %1 build %2 %3")
                  .arg(version.GetProductVersion())
                  .arg(version.GetBuild())
                  .arg(version.GetSpecialBuild()));
    EXPECT_TRUE(QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("Before contacting QT9XVK please look at the FT-817 Corvane usergroup: ") +
                                support::UserGroupAddress()));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST(FrameCommands, ClockButtonStepsThroughTheFourFormats)
{
    FrameFixture f;
    CPSK31Settings& s = CurrentSettings();
    s.m_bUTC = 0;
    s.m_bDate = 0;
    // Starting with both off, command 137 steps through UTC on, then date only, then both, then
    // both off again.
    const int expected[][2] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const auto& e : expected) {
        f.frame->OnCommand(137);
        EXPECT_EQ(s.m_bUTC, e[0]);
        EXPECT_EQ(s.m_bDate, e[1]);
    }
}

TEST(FrameCommands, ToolbarButtonsFollowTheirCommandsWhileTheirBarShows)
{
    FrameFixture f;
    QToolBar* soundcard = f.frame->GetToolBar(59427);
    QAction* rewind = f.frame->GetCommandAction(32785);
    QAction* start = f.frame->GetCommandAction(32771);
    // Both commands have buttons on the sound card bar, 59427.
    ASSERT_TRUE(soundcard && rewind && start);
    ASSERT_TRUE(soundcard->actions().contains(rewind) && soundcard->actions().contains(start));
    f.frame->UpdateToolbarCommandStates();
    // With no data flowing, rewind is disabled and start unchecked.
    EXPECT_FALSE(rewind->isEnabled());
    EXPECT_FALSE(start->isChecked());
    // Data flowing: the update four times a second brings the buttons up to
    // date without a menu opened or a key pressed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
            return rewind->isEnabled() && start->isChecked();
        },
        5000));
    // A hidden bar's buttons are left as they are until it shows again.
    // (Half a second without data, with two or more updates meanwhile.)
    soundcard->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.frame->IsDataFlowing(); }, 5000));
    f.frame->UpdateToolbarCommandStates();
    // The buttons still show the data-flowing states, even though data has stopped.
    EXPECT_TRUE(rewind->isEnabled());
    EXPECT_TRUE(start->isChecked());
    soundcard->show();
    // Once the bar shows again, the next update brings the buttons back to the no-data states.
    f.frame->UpdateToolbarCommandStates();
    EXPECT_FALSE(rewind->isEnabled());
    EXPECT_FALSE(start->isChecked());
}

TEST(FrameCommands, ClippingCommandAlternatesWithTheLogarithm)
{
    FrameFixture f;
    // From mode 0 the clipping command sets 90 and checks itself. Sent again, it sets 1 and checks
    // command 33474 instead.
    CurrentSettings().m_nFFTMode = 0;
    f.frame->OnCommand(33475);
    EXPECT_EQ(CurrentSettings().m_nFFTMode, 90);
    EXPECT_TRUE(f.frame->IsCommandChecked(33475));
    f.frame->OnCommand(33475);
    EXPECT_EQ(CurrentSettings().m_nFFTMode, 1);
    EXPECT_TRUE(f.frame->IsCommandChecked(33474));
}

TEST(FrameCommands, PaletteEditorIsOffWhileNoDesignerIsInstalled)
{
    FrameFixture f;
    // The components hold no palette designer here, so the command must be off.
    ASSERT_FALSE(bool(PskComponents().runPaletteDesigner));
    EXPECT_FALSE(f.frame->IsCommandEnabled(33512));
    // The command does nothing while it is off.
    f.frame->OnCommand(33512);
}

TEST(FrameCommands, PttPaneNamesTheKeyingPath)
{
    FrameFixture f;
    CPSK31Settings& s = CurrentSettings();
    // Pane 3 reads None at first. PTT mode 1 with port 3 shows COM3. Each later flag overrides the
    // one before: Ravelin over the port, FT-817 Corvane over Ravelin.
    EXPECT_EQ(f.frame->GetPaneText(3), QStringLiteral("PTT: None"));
    s.m_nPTTMode = 1;
    s.m_nPTTPort = 3;
    EXPECT_EQ(f.frame->GetPaneText(3), QStringLiteral("PTT: COM3"));
    s.m_bPTTRVL = 1;
    EXPECT_EQ(f.frame->GetPaneText(3), QStringLiteral("PTT: Ravelin"));
    s.m_bPTTFT817 = 1;
    EXPECT_EQ(f.frame->GetPaneText(3), QStringLiteral("PTT: FT-817 Corvane"));
    // Nobody answers for the AFC: "Off"; no clock-error text.
    EXPECT_EQ(f.frame->GetPaneText(4), QStringLiteral("AFC: Off"));
    EXPECT_EQ(f.frame->GetPaneText(1), QString());
    EXPECT_FALSE(f.frame->IsPaneEnabled(2));
}

TEST(FrameCommands, FullScreenRestoresTheSavedRectangle)
{
    FrameFixture f;
    // The window is shown at a known geometry so its rectangle can be compared after leaving full
    // screen.
    f.frame->setGeometry(100, 120, 800, 600);
    f.frame->show();
    const QRect before = f.frame->geometry();
    f.frame->OnCommand(33632);
    EXPECT_TRUE(f.frame->IsFullScreen());
    EXPECT_TRUE(f.frame->IsCommandChecked(33632));
    // The dialog's "X" posts the message that leaves full screen.
    PostRegisteredMessage(f.frame, RegisteredMessage::nMsgFullScreen, 0, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(f.frame->IsFullScreen());
    EXPECT_EQ(f.frame->geometry(), before);
}

TEST(FrameCommands, ThePlaceKeptForTheNextStartIsOneThatFitsTheScreen)
{
    FrameFixture f;
    CRegistry registry;
    f.frame->setGeometry(100, 120, 800, 600);
    f.frame->show();
    const QRect before = f.frame->geometry();
    // Closed in full screen: the place from before it is kept.
    f.frame->OnCommand(33632);
    ASSERT_TRUE(f.frame->IsFullScreen());
    // Saving while in full screen writes the rectangle from before full screen, and "zoomed" as
    // false. Reading with a default of true proves false was actually written.
    f.frame->SaveWindowPlacement();
    const RECT kept = registry.GetRect(QStringLiteral("Main frame"), RECT{0, 0, 0, 0});
    EXPECT_EQ(QRect(kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top), before);
    EXPECT_FALSE(registry.GetBool(QStringLiteral("Main frame zoomed"), true));
    // Full screen is left before the next part.
    f.frame->OnCommand(33632);

    // A place kept on a larger screen comes back inside this one.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // The stored rectangle is 300 pixels wider than the available area and shifted by 200 and 150.
    // Restoring must move and shrink it to fit.
    const QRect large(area.left() + 200, area.top() + 150, area.width() + 300, area.height() / 2);
    registry.WriteRect(QStringLiteral("Main frame"), RECT{large.left(), large.top(), large.left() + large.width(),
                                                          large.top() + large.height()});
    f.frame->RestoreWindowPlacement();
    EXPECT_TRUE(area.contains(f.frame->frameGeometry())) << f.frame->frameGeometry().x() << ","
                                                          << f.frame->frameGeometry().y();
}

TEST(BarLayouts, EachLayoutRemembersItsOwnVisibility)
{
    FrameFixture f;
    QDockWidget* macros = f.frame->GetMacrosBar();
    f.frame->show();
    ASSERT_TRUE(macros->isVisible());
    EXPECT_EQ(f.frame->OnBrowserActivate(1), 1);  // the Super Browser becomes active
    macros->hide();
    f.frame->OnBrowserActivate(0);                // back to a channel window
    // The channel layout kept the macros bar visible; only the browser layout remembered hiding
    // it.
    EXPECT_TRUE(macros->isVisible());
    f.frame->OnBrowserActivate(1);
    EXPECT_FALSE(macros->isVisible());
    // Each layout stores its bars under its own names.
    EXPECT_EQ(f.frame->GetBrowserLayout().GetMacrosName(), QStringLiteral("MacBar-0"));
    EXPECT_EQ(f.frame->GetChannelLayout().GetDisplayName(), QStringLiteral("DspBar-0"));
}

// A recording destination and playback master in memory.
class FakeMixer : public CSoundMixer {
public:
    // The state starts as a multiplexer with Line selected. Line is at 30000, Mic at 5000 and CD
    // has no volume. The master is at 40000 and unmuted.
    struct State {
        SelectKind kind = SelectKind::Mux;
        QStringList items{QStringLiteral("Line"), QStringLiteral("Mic"), QStringLiteral("CD")};
        QList<bool> selected{true, false, false};
        QList<long> volume{30000, 5000, 0};
        long master = 40000;
        bool muted = false;
    };
    explicit FakeMixer(State* s) : m(s) {}
    bool HasMasterVolume() const override { return true; }
    bool GetMasterRange(long& a, long& b) const override { a = 0; b = 65535; return true; }
    bool GetMasterVolume(long& v) const override { v = m->master; return true; }
    bool SetMasterVolume(long v) override { m->master = v; return true; }
    bool HasMasterMute() const override { return true; }
    bool GetMasterMute(bool& b) const override { b = m->muted; return true; }
    bool SetMasterMute(bool b) override { m->muted = b; return true; }
    SelectKind GetSelectKind() const override { return m->kind; }
    QStringList GetItemNames() const override { return m->items; }
    // Line and Mic get their source types. Any other name, CD included, gives -1.
    int GetItemType(int i) const override
    {
        const QString name = m->items.value(i);
        return name == QLatin1String("Line") ? SourceLine : name == QLatin1String("Mic") ? SourceMicrophone : -1;
    }
    bool GetSelectValues(QList<bool>& v) const override { v = m->selected; return true; }
    bool SetSelectValues(const QList<bool>& v) override { m->selected = v; return true; }
    // Only the first two items have a volume control.
    bool HasSourceVolume(int i) const override { return i < 2; }
    bool GetSourceRange(int, long& a, long& b) const override { a = 0; b = 65535; return true; }
    bool GetSourceVolume(int i, long& v) const override { v = m->volume.value(i); return true; }
    bool SetSourceVolume(int i, long v) override { m->volume[i] = v; return true; }
    // Always reports that nothing changed from outside.
    bool TakeChanges() override { return false; }
    // A non-owning pointer to the fixture's state. Every mixer the factory makes reads and writes
    // the same values the test checks.
    State* m;
};

class Mixers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every mixer the code under test creates is a FakeMixer over m_state. TearDown clears the
        // factory so later tests use the default.
        CSoundMixer::SetFactory([this] { return std::make_unique<FakeMixer>(&m_state); });
    }
    void TearDown() override { CSoundMixer::SetFactory(nullptr); }
    FakeMixer::State m_state;
};

TEST_F(Mixers, ReduceLevelTakesAPercentageOrHalves)
{
    CMixerDialog line(nullptr, 0);
    ASSERT_TRUE(line.IsReady());
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Line"));
    EXPECT_TRUE(line.GetSelectBox()->isChecked());
    // The slider runs upside down: level 30000 shows as 65535 - 30000.
    EXPECT_EQ(line.GetSlider()->value(), 65535 - 30000);
    line.ReduceLevel(10);
    // 10% of the 0 to 65535 range is 6553 (rounded down), and 30000 - 6553 = 23447.
    EXPECT_EQ(m_state.volume[0], 23447);
    m_state.volume[0] = 5000;
    line.ReduceLevel(10);
    // From 5000 the expected level is 2500, half of it, not 5000 - 6553.
    EXPECT_EQ(m_state.volume[0], 2500);
    // A source not selected for recording keeps its level.
    CMixerDialog mic(nullptr, 1);
    mic.ReduceLevel(10);
    // Mic is not selected in the default state, so its 5000 stays.
    EXPECT_EQ(m_state.volume[1], 5000);
}

TEST_F(Mixers, SelectingOnAMultiplexerClearsTheOthers)
{
    CMixerDialog mic(nullptr, 1);
    // On a multiplexer, selecting Mic deselects Line, and a new Line dialog reads that change.
    mic.GetSelectBox()->click();
    EXPECT_EQ(m_state.selected, (QList<bool>{false, true, false}));
    EXPECT_TRUE(mic.GetSelectBox()->isChecked());
    CMixerDialog line(nullptr, 0);
    EXPECT_FALSE(line.GetSelectBox()->isChecked());
    m_state.kind = CSoundMixer::SelectKind::Mixer;
    CMixerDialog line2(nullptr, 0);
    line2.GetSelectBox()->click();
    // As a mixer, selecting Line adds to Mic's selection instead of replacing it.
    EXPECT_EQ(m_state.selected, (QList<bool>{true, true, false}));
}

TEST_F(Mixers, MissingSourceKeepsTheWindowDisabled)
{
    // With no Line item the dialog has nothing to control: it is not ready, is titled "Input" and
    // has its slider disabled. ReduceLevel is still called to show it runs without a source.
    m_state.items = {QStringLiteral("CD")};
    CMixerDialog line(nullptr, 0);
    EXPECT_FALSE(line.IsReady());
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Input"));
    EXPECT_FALSE(line.GetSlider()->isEnabled());
    line.ReduceLevel(50);
}

TEST_F(Mixers, SliderLinesMoveInStepsOfAHundredthPart)
{
    // Upward from 1000 the next line is 1308, and a value already on a line, 1308, stays put.
    // Downward from 1000 gives 981. Near the top the result stops at the maximum, 65535, and on a
    // 0 to 100 range 5 comes back as it is.
    EXPECT_EQ(CMixerDialog::LineStep(1000, 0, 65535, true), 1308);
    EXPECT_EQ(CMixerDialog::LineStep(1308, 0, 65535, true), 1308);
    EXPECT_EQ(CMixerDialog::LineStep(1000, 0, 65535, false), 981);
    EXPECT_EQ(CMixerDialog::LineStep(65500, 0, 65535, true), 65535);
    EXPECT_EQ(CMixerDialog::LineStep(5, 0, 100, true), 5);
}

TEST_F(Mixers, OverloadLowersBothInputsOnlyOnceSettled)
{
    FrameFixture f;
    m_state.kind = CSoundMixer::SelectKind::Mixer;
    m_state.selected = {true, true, false};
    f.frame->ReduceMixerLevels(10);  // right after start: at once
    // Both selected inputs drop: Line by 6553 to 23447, and Mic from 5000 to half.
    EXPECT_EQ(m_state.volume[0], 23447);
    EXPECT_EQ(m_state.volume[1], 2500);
    // After a rewind the frame is not settled, so the reduction is held back and Line stays at
    // 23447.
    f.frame->RewindInput();
    f.frame->ReduceMixerLevels(10);
    EXPECT_EQ(m_state.volume[0], 23447);
    // 101 FFT blocks settle the frame again, and the next reduction takes another 6553.
    for (int i = 0; i < 101; ++i)
        f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
    f.frame->ReduceMixerLevels(10);
    EXPECT_EQ(m_state.volume[0], 23447 - 6553);
}

TEST_F(Mixers, OutputWindowIsUpsideDownAndMutes)
{
    // Index 1 gives the Output window, whose slider is also inverted.
    CVolumeDialog out(nullptr, 1);
    EXPECT_EQ(out.windowTitle(), QStringLiteral("Output"));
    EXPECT_EQ(out.GetSlider()->value(), 65535 - 40000);
    out.GetMuteBox()->click();
    EXPECT_TRUE(m_state.muted);
    out.GetSlider()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Moving the slider to its minimum sets the master to the top of its range, 65535.
    EXPECT_EQ(m_state.master, 65535);
}

} // namespace

namespace {

TEST(FrameCommands, ToolCommandsWithNothingBehindThemAreOff)
{
    // The core alone: no calculators, summary or favourites manager installed.
    FrameFixture f;
    // Commands for tools that are not installed are disabled, and sending 33627 still opens no
    // tool window.
    for (int command : {33564, 33565, 33627, 32820})
        EXPECT_FALSE(f.frame->IsCommandEnabled(command)) << command;
    f.frame->OnCommand(33627);
    EXPECT_EQ(f.frame->GetToolWindow(33627), nullptr);
    // Spotted locators go nowhere without the summary.
    f.frame->LogLocator(QStringLiteral("JO01AA"), QStringLiteral("1km"), QStringLiteral("0"), QString());
}

} // namespace

TEST(FrameCommands, PrintSetupChoosesTheProgramsPrinter)
{
    FrameFixture f;
    QAction* item = nullptr;
    // The action is found by its commandId property, the same id that IsCommandEnabled takes.
    for (QAction* a : f.frame->findChildren<QAction*>())
        if (a->property("commandId").toInt() == 57606)
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "P&rint Setup...");
    EXPECT_TRUE(f.frame->IsCommandEnabled(57606));
    QPrinter* shown = nullptr;
    // The runner replaces showing the dialog. It records which printer the dialog edits, switches
    // to landscape and accepts.
    CPrintSetup::SetRunner([&](QPageSetupDialog& dialog) {
        shown = dialog.printer();
        dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    item->trigger();
    CPrintSetup::SetRunner(nullptr);
    EXPECT_EQ(shown, &CPrintSetup::Printer()) << "the page set-up of the program's one printer";
    EXPECT_EQ(CPrintSetup::Printer().pageLayout().orientation(), QPageLayout::Landscape);
    // The shared printer is put back in portrait, so later tests see it that way.
    CPrintSetup::Printer().setPageOrientation(QPageLayout::Portrait);
}

// The prompts that menu commands carry: a status text shown while the item
// is pointed at, or a tooltip.
TEST(FrameCommands, MenuCommandsCarryTheirPrompts)
{
    FrameFixture f;
    struct Row {
        int command;
        const char* status;
        const char* tip;
    };
    const Row rows[] = {
        {32784, "Program options", nullptr},
        {33524, "Closes all windows", nullptr},
        {32820, nullptr, "Start the favourites manager"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        QAction* item = f.frame->GetCommandAction(row.command);
        ASSERT_NE(item, nullptr);
        // showStatusText puts the status tip in the frame's status bar. The bar is cleared first
        // so an old message cannot pass.
        if (row.status) {
            f.frame->statusBar()->clearMessage();
            item->showStatusText(f.frame);
            EXPECT_EQ(f.frame->statusBar()->currentMessage(), QLatin1String(row.status));
        }
        if (row.tip)
            EXPECT_EQ(item->toolTip(), QLatin1String(row.tip));
    }
}

// Tools > Add Desktop Icon puts a desktop entry of the program on the
// desktop and says so; when the desktop cannot take it nothing is claimed
// and nothing is left there.
TEST(FrameCommands, DesktopIconIsAnnouncedOnlyWhenItWasWritten)
{
    const QString root = testsupport::rootFolder();
    // A plain file named "not-a-folder" makes any desktop path below it impossible to create.
    QFile blocker(root + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A fresh account: a home folder with nothing in it.
    const QString home = root + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    struct Case {
        QString desktop;
        bool written;
        bool named;  // by user-dirs.dirs; else the default in the home folder
    };
    const Case cases[] = {
        {root + QStringLiteral("/desktop"), true, true},
        {root + QStringLiteral("/not-a-folder/Desktop"), false, true},
        {home + QStringLiteral("/Desktop"), true, false},
    };
    const QByteArray oldHome = qgetenv("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop.toStdString());
        // A user-dirs.dirs in the settings folder names the desktop. Without it, HOME points at
        // the empty home folder, so the default Desktop under it is used.
        QFile dirs(testsupport::settingsFolder() + QStringLiteral("/user-dirs.dirs"));
        if (c.named) {
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(c.desktop).toUtf8());
            dirs.close();
        } else {
            dirs.remove();
            qputenv("HOME", QFile::encodeName(home));
        }
        // The fixture is built only after the environment is set up for this case.
        FrameFixture f;
        testsupport::prompter().clear();
        f.frame->OnCommand(32789);
        // HOME is restored right after the command, so the checks and later cases see the
        // original.
        qputenv("HOME", oldHome);
        // Only *.desktop files count as entries.
        const QStringList entries = QDir(c.desktop).entryList({QStringLiteral("*.desktop")});
        if (c.written) {
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("An icon has been added to your Desktop."));
            EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Add Icon"));
            ASSERT_EQ(entries.size(), 1);
            QFile entry(c.desktop + QLatin1Char('/') + entries[0]);
            ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(entry.readAll());
            EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
            // The Exec line holds the running program's path in quotes.
            EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"%1\"\n").arg(QCoreApplication::applicationFilePath())));
            // Marked executable, as desktops ask of a launcher they start.
            EXPECT_TRUE(QFileInfo(entry.fileName()).isExecutable());
        } else {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
            EXPECT_TRUE(entries.isEmpty());
        }
    }
}

#include "FrameCommandsTest.moc"
