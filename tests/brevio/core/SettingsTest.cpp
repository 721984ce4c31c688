/*
 * Tests the settings code: the PSK31 settings table and its round trip through the settings store,
 * font description text, the registered window messages, and the messages about a settings file
 * that cannot be read or written. Each setting is a table row whose stored value name is a fixed
 * prefix plus a padded label. Save writes every row under that name, and Load reads each one back
 * or falls back to its default. The colour ramp is stored as one text row. CSettingsFileCheck
 * takes a write callback, a file-name callback and an optional read-failure callback, and from
 * their results decides which calls return a message and which stay silent.
 */
#include "brevio/core/FontDescription.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/PendingWrites.h"
#include "shared/SettingsFileCheck.h"
#include "platform/SettingsStore.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The prefix is 17 characters, so with a 32-character label every full name is 49 characters long,
// which the loop below checks.
QString Name(const char* label)
{
    return QStringLiteral("PSK31Options 2.2 ") + QLatin1String(label);
}

// Besides checking the row count and four fixed positions, the set collects every name, so a
// duplicate name would leave it with fewer than 110 entries.
TEST(PskSettings, TableHas110RowsWithExactValueNames)
{
    ASSERT_EQ(CPSK31Settings::RowCount(), 110);
    EXPECT_EQ(CPSK31Settings::RowValueName(0), Name("PSK31 m_eSpeed ................:"));
    EXPECT_EQ(CPSK31Settings::RowValueName(85), Name("PSK31 m_nDisplaySpectrumHeight :"));
    EXPECT_EQ(CPSK31Settings::RowValueName(62), Name("PSK31 m_bOverloadAdjust 1 .....:"));
    EXPECT_EQ(CPSK31Settings::RowValueName(109), Name("PSK31 m_strLogbookFile2 .......:"));
    QSet<QString> names;
    for (int i = 0; i < 110; ++i) {
        const QString name = CPSK31Settings::RowValueName(i);
        // Every label is 32 characters: member padded with dots, then a colon.
        EXPECT_EQ(name.size(), 17 + 32) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QLatin1Char(':')));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 110);
}

TEST(PskSettings, EmptyStoreGivesTheDefaults)
{
    CPSK31Settings s;
    // Non-default values are set before Load, so the checks below show that Load replaces them
    // with defaults rather than keeping what was in memory.
    s.m_nTxDelay = 7;
    s.m_strBrowserFont = QStringLiteral("x");
    s.Load();
    EXPECT_EQ(s.m_eSpeed, 0);
    EXPECT_EQ(s.GetTxDelay(), 100);
    EXPECT_EQ(s.GetPTTPort(), 1);
    EXPECT_EQ(s.m_nInactiveInterval, 5000);
    EXPECT_EQ(s.m_nFFTMode, 10);
    EXPECT_EQ(s.m_nDisplayMax, 3000);
    EXPECT_EQ(s.m_nOutputLimit, 100);
    EXPECT_EQ(s.m_nCWSpeed, 1);
    EXPECT_EQ(s.GetRxBg(), RGB(255, 250, 241));
    EXPECT_EQ(s.GetBrowserSeTickSome(), RGB(255, 255, 0));
    EXPECT_EQ(s.m_strBrowserFont, QStringLiteral("Courier New,8,0,0"));
    EXPECT_EQ(s.m_strBrowserNewline, QStringLiteral(". "));
    EXPECT_EQ(s.m_strDisplayFont, QStringLiteral("Courier New,8,0,1"));
    EXPECT_EQ(s.m_strFontRxRx, QStringLiteral("Courier New,10,1,0"));
    EXPECT_TRUE(s.m_strLocator.isEmpty());
    EXPECT_TRUE(s.IsDisplayGrid());
    EXPECT_EQ(s.m_nSentText, 4);
    EXPECT_TRUE(s.IsSentTextStrikeout());
    EXPECT_FALSE(s.IsSentTextBold());
    EXPECT_TRUE(s.IsPsk31());
    // The ramp's telling entries.
    const struct {
        int i;
        COLORREF c;
    } ramp[] = {{0, RGB(0, 0, 0)},       {1, RGB(0, 0, 0)},         {32, RGB(0, 0, 123)},
                {56, RGB(0, 0, 203)},    {64, RGB(11, 11, 195)},    {96, RGB(39, 51, 159)},
                {128, RGB(95, 115, 207)}, {160, RGB(151, 179, 255)}, {192, RGB(187, 203, 255)},
                {224, RGB(219, 227, 255)}, {255, RGB(255, 255, 255)}};
    // Only the listed ramp points are compared in full; the checks after the loop test single
    // channels of entries that lie between those points.
    for (const auto& r : ramp)
        EXPECT_EQ(s.GetColour(r.i), r.c) << r.i;
    EXPECT_EQ(GetBValue(s.GetColour(54)), 211);
    EXPECT_EQ(GetBValue(s.GetColour(151)), 255);
    EXPECT_LT(GetRValue(s.GetColour(254)), 255);
}

TEST(PskSettings, SaveAndLoadRoundTripsEveryValueUnderItsName)
{
    CPSK31Settings a;
    for (int i = 0; i < CPSK31Settings::RowCount(); ++i)
        a.SetRowText(i, CPSK31Settings::RowIsString(i) ? QStringLiteral("text %1").arg(i) : QString::number(1000 + i));
    for (int i = 0; i < 256; ++i)
        a.SetColour(i, RGB(i, 255 - i, (i * 7) & 0xFF));
    a.Save();

    // Each value lives under its exact name.
    CRegistry registry;
    for (int i = 0; i < CPSK31Settings::RowCount(); ++i) {
        const QString name = CPSK31Settings::RowValueName(i);
        ASSERT_TRUE(platform::SettingsStore::contains(CRegistry::Section(), name)) << name.toStdString();
        // The colour table row is a string row, but its stored text is not compared here; the
        // colours are compared after the reload instead.
        if (CPSK31Settings::RowIsString(i) && CPSK31Settings::RowMember(i) != QLatin1String("m_strColourTable")) {
            EXPECT_EQ(registry.GetString(name), QStringLiteral("text %1").arg(i));
        } else if (!CPSK31Settings::RowIsString(i)) {
            EXPECT_EQ(registry.GetInt(name, -1), 1000 + i);
        }
    }

    CPSK31Settings b;
    b.Load();
    for (int i = 0; i < CPSK31Settings::RowCount(); ++i) {
        // m_bInputEnable is the one row that does not round-trip: whatever was saved, Load leaves
        // it at 0.
        if (CPSK31Settings::RowMember(i) == QLatin1String("m_bInputEnable")) {
            EXPECT_EQ(b.RowText(i), QStringLiteral("0"));
        } else {
            EXPECT_EQ(b.RowText(i), a.RowText(i)) << CPSK31Settings::RowMember(i).toStdString();
        }
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(b.GetColour(i), a.GetColour(i)) << i;
}

// The colour table text is a comma-separated list, and entry k holds the space-separated red,
// green and blue values of colour k.
TEST(PskSettings, ColourTableTextChangesOnlyTheEntriesItHolds)
{
    CRegistry registry;
    const QString name = Name("PSK31 m_strColourTable ........:");
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("1 2 3");
    registry.WriteString(name, ten.join(QLatin1Char(',')));
    CPSK31Settings s;
    s.Load();
    // A default-constructed object supplies the expected colours for the entries that the
    // ten-entry text does not cover.
    const CPSK31Settings defaults;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.GetColour(i), RGB(1, 2, 3));
    for (int i = 10; i < 256; ++i)
        EXPECT_EQ(s.GetColour(i), defaults.GetColour(i));

    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("%1 0 256").arg(i);  // 256 keeps its low 8 bits: 0
    registry.WriteString(name, many.join(QLatin1Char(',')));
    s.Load();
    // Entry i reads "i 0 256", so colour 255 is RGB(255, 0, 0) and colour 3 is RGB(3, 0, 0), with
    // blue masked to 0.
    EXPECT_EQ(s.GetColour(255), RGB(255, 0, 0));
    EXPECT_EQ(s.GetColour(3), RGB(3, 0, 0));

    registry.WriteString(name, QStringLiteral("7,8 9"));  // missing numbers read 0
    s.Load();
    EXPECT_EQ(s.GetColour(0), RGB(7, 0, 0));
    // "7,8 9" splits into entry 0 "7", giving RGB(7, 0, 0), and entry 1 "8 9", giving RGB(8, 9,
    // 0).
    EXPECT_EQ(s.GetColour(1), RGB(8, 9, 0));
}

TEST(PskSettings, InputEnableNeverSurvivesALoad)
{
    // The value 1 is written straight into the store, so the 0 after Load comes from Load itself
    // and not from Save.
    CRegistry().WriteInt(Name("PSK31 m_bInputEnable ..........:"), 1);
    CPSK31Settings s;
    s.Load();
    EXPECT_EQ(s.m_bInputEnable, 0);
}

TEST(PskSettings, ExchangeWithAnUnknownModeChangesNothing)
{
    CPSK31Settings s;
    s.m_nTxDelay = 555;
    // Mode 7 matches neither loading nor saving: the value in memory stays 555 and nothing is
    // written to the store.
    s.Exchange(7);
    EXPECT_EQ(s.m_nTxDelay, 555);
    EXPECT_FALSE(platform::SettingsStore::contains(CRegistry::Section(), Name("PSK31 m_nTxDelay ..............:")));
}

// Counts the two registered events it receives and passes every event on to QWidget::event, so
// normal handling continues.
class OptionsCounter : public QWidget {
public:
    using QWidget::QWidget;
    int m_nOptions = 0;
    int m_nLocator = 0;
    bool event(QEvent* e) override
    {
        if (CRegisteredEvent::As(e, RegisteredMessage::nMsgOptions))
            ++m_nOptions;
        if (CRegisteredEvent::As(e, RegisteredMessage::nMsgLocator))
            ++m_nLocator;
        return QWidget::event(e);
    }
};

TEST(PskSettings, BroadcastLeavesPreviousEqualToCurrentInMemory)
{
    OptionsCounter main;
    auto* child = new OptionsCounter(&main);
    auto* grandchild = new OptionsCounter(child);
    // Broadcasts go to this widget; the counts below show that nMsgOptions reaches its child and
    // grandchild as well.
    SetSettingsBroadcastTarget(&main);

    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
    CurrentSettings().m_bInputEnable = 1;
    CurrentSettings().m_strInputWaveFile = QStringLiteral("/tmp/in.wav");
    // The options counts are checked before any posted events are delivered, while the locator
    // count is checked only after sendPostedEvents.
    SaveAndBroadcastSettings();
    EXPECT_EQ(main.m_nOptions, 1);
    EXPECT_EQ(child->m_nOptions, 1);
    EXPECT_EQ(grandchild->m_nOptions, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(main.m_nLocator, 1);
    // An in-memory copy: the wave-file input flag is not lost, so the next,
    // unrelated change does not look like a sound-card change.
    EXPECT_EQ(PreviousSettings().m_bInputEnable, 1);
    EXPECT_EQ(PreviousSettings().m_strInputWaveFile, QStringLiteral("/tmp/in.wav"));
    // What was saved is still the stored form.
    CPSK31Settings stored;
    stored.Load();
    EXPECT_EQ(stored.m_strInputWaveFile, QStringLiteral("/tmp/in.wav"));
    // Clears the broadcast target and resets both global settings objects so that later tests
    // start from defaults.
    SetSettingsBroadcastTarget(nullptr);
    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
}

// The text is "face,size,bold,italic". Missing fields read 0, fields past the fourth are dropped,
// and a non-number such as "x" reads 0. GetText returns the text unchanged, while Format rebuilds
// it from the four parsed fields.
TEST(PskFontDescription, ParsesAndFormats)
{
    const struct {
        const char* text;
        const char* face;
        int size, bold, italic;
        const char* formatted;
    } cases[] = {
        {"Courier New,10,1,0", "Courier New", 10, 1, 0, "Courier New,10,1,0"},
        {"Courier New,8", "Courier New", 8, 0, 0, "Courier New,8,0,0"},
        {"", "", 0, 0, 0, ",0,0,0"},
        {"Arial,12,0,1,extra", "Arial", 12, 0, 1, "Arial,12,0,1"},
        {",x,1", "", 0, 1, 0, ",0,1,0"},
    };
    for (const auto& c : cases) {
        CFontDescription f(QString::fromLatin1(c.text));
        EXPECT_EQ(f.GetText(), QString::fromLatin1(c.text));
        EXPECT_EQ(f.GetFace(), QString::fromLatin1(c.face));
        EXPECT_EQ(f.GetSize(), c.size);
        EXPECT_EQ(f.GetBold(), c.bold);
        EXPECT_EQ(f.GetItalic(), c.italic);
        EXPECT_EQ(f.Format(), QString::fromLatin1(c.formatted));
    }
}

TEST(PskRegisteredMessages, ThirtyTwoDistinctNamesRegisteredInOrder)
{
    ASSERT_EQ(RegisteredMessage::Count(), 32);
    EXPECT_STREQ(RegisteredMessage::AllNames()[0], "RegisteredMessage::nMsgActivate");
    EXPECT_STREQ(RegisteredMessage::AllNames()[4], "RegisteredMessage::nMsgCharRdy");
    EXPECT_STREQ(RegisteredMessage::AllNames()[31], "RegisteredMessage::nMsgSelectMacro");
    QSet<uint32_t> ids;
    for (int i = 0; i < 32; ++i) {
        // Registering the same name again yields the same id, as the two checks after the loop
        // show; 0xC000 is the bottom of the Windows range for registered messages.
        const uint32_t id = RegisterWindowMessage(RegisteredMessage::AllNames()[i]);
        EXPECT_GE(id, 0xC000u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 32);
    EXPECT_EQ(RegisteredMessage::nMsgCharRdy, RegisterWindowMessage("RegisteredMessage::nMsgCharRdy"));
    EXPECT_EQ(RegisteredMessage::nMsgOptions, RegisterWindowMessage("RegisteredMessage::nMsgOptions"));
    // Unhandled messages are registered too; sending one to a window does nothing.
    QWidget w;
    // nMsgKeystroke has an id but no handler in a plain widget, so sending it returns 0.
    EXPECT_EQ(SendRegisteredMessage(&w, RegisteredMessage::nMsgKeystroke, 0, 0), 0);
}

} // namespace

// The settings file that cannot be written is told once with the file and
// why, not at every change; told again after a write that worked; and at
// closing whenever that last try fails.
TEST(SettingsFileCheck, ToldOnceTriedAgainAndToldAtClosingWhenLost)
{
    // Each write attempt pops one outcome from the front of the queue, so the queue must hold one
    // entry per attempt made below.
    std::deque<QString> outcomes;  // empty: written; else why not
    CSettingsFileCheck check(
        [&](QString* why) {
            const QString next = outcomes.front();
            outcomes.pop_front();
            *why = next;
            return next.isEmpty();
        },
        [] { return QStringLiteral("/home/op/.config/QT9XVK/PSK31 Brevio.ini"); });
    // Only %1 (the native path) is filled here; %2, the reason, is filled per check by the later
    // arg calls.
    const QString failed = QStringLiteral("The settings were not saved: \"%1\" could not be written (%2).\n")
                               .arg(QDir::toNativeSeparators(QStringLiteral("/home/op/.config/QT9XVK/PSK31 Brevio.ini")));
    // Five outcomes for the five AfterChange calls: written (silent), failed (told), failed again
    // (silent), written (silent, and the told state is reset), failed (told again).
    outcomes = {QString(), QStringLiteral("Not a directory"), QStringLiteral("Not a directory"), QString(),
                QStringLiteral("Operation not permitted")};
    EXPECT_EQ(check.AfterChange(), QString());
    EXPECT_EQ(check.AfterChange(),
              failed.arg(QStringLiteral("Not a directory")) +
                  "Changes go on working until the program ends; it tries to save them again when it closes.");
    EXPECT_EQ(check.AfterChange(), QString()) << "told already";
    EXPECT_EQ(check.AfterChange(), QString());
    EXPECT_FALSE(check.AfterChange().isEmpty()) << "a new failure after one that worked";
    // At closing, a failed write returns the loss message; the next AtClose call writes
    // successfully and returns nothing.
    outcomes = {QStringLiteral("Not a directory"), QString()};
    EXPECT_EQ(check.AtClose(), failed.arg(QStringLiteral("Not a directory")) +
                                   "The changes made since they were last saved are lost.");
    EXPECT_EQ(check.AtClose(), QString());
}

// A settings file that could not be read at start is said once, whether the
// start or a change comes first, in words of its own: it is left as it is.
TEST(SettingsFileCheck, AFileThatCouldNotBeReadIsSaidOnceAtStart)
{
    const QString file = QStringLiteral("/home/op/.config/QT9XVK/PSK31 Brevio.ini");
    const QString why = QStringLiteral("it holds UTF-16 text, not the plain text of a settings file");
    const QString said = QStringLiteral("The settings file \"%1\" cannot be read (%2).\nThe program starts with its "
                                        "default settings and leaves the file as it is: changes made while it runs "
                                        "are not saved in it.")
                             .arg(QDir::toNativeSeparators(file), why);
    // The write callback always fails, so any message returned here depends only on the
    // read-failure reason given as the third argument.
    auto neverWritten = [](QString* pstrWhy) {
        *pstrWhy = QStringLiteral("it could not be read when the program started and is left as it is");
        return false;
    };
    // The loop runs both orders: whichever of AtStart and AfterChange comes first returns the
    // message, and every later AtStart or AfterChange returns nothing. AtClose still reports that
    // the changes are lost.
    for (const bool changeFirst : {false, true}) {
        SCOPED_TRACE(changeFirst ? "a change first" : "the start first");
        CSettingsFileCheck check(neverWritten, [&] { return file; }, [&] { return why; });
        EXPECT_EQ(changeFirst ? check.AfterChange() : check.AtStart(), said);
        EXPECT_EQ(check.AtStart(), QString());
        EXPECT_EQ(check.AfterChange(), QString());
        EXPECT_TRUE(check.AtClose().contains(QStringLiteral("The changes made since they were last saved are lost.")));
    }
    // A file read well says nothing at start.
    CSettingsFileCheck readable([](QString*) { return true; }, [&] { return file; }, [] { return QString(); });
    EXPECT_EQ(readable.AtStart(), QString());
}

// The kept settings written by a retry while the program runs: a failure
// after that is a new one, told again at once, not only at closing.
TEST(SettingsFileCheck, AFailureAfterTheRetryWroteTheFileIsToldAgain)
{
    // CPendingWrites is global state, so it is reset at both ends of the test to keep kept files
    // from leaking between tests.
    CPendingWrites::Reset();
    QString outcome = QStringLiteral("No space left on device");  // empty: written
    const QString file = QStringLiteral("/home/op/.config/QT9XVK/PSK31 Brevio.ini");
    CSettingsFileCheck check(
        [&](QString* why) {
            *why = outcome;
            return outcome.isEmpty();
        },
        [&] { return file; });
    EXPECT_FALSE(check.AfterChange().isEmpty());
    EXPECT_TRUE(check.AfterChange().isEmpty()) << "told already";
    // After the failed write the file is kept for a later retry.
    ASSERT_TRUE(CPendingWrites::IsKept(file));
    outcome.clear();
    // With the outcome cleared, the retry writes the file and RetryKept returns 0.
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    outcome = QStringLiteral("No space left on device");
    // Because the retry succeeded, the next failure counts as new and is reported at once, not
    // only at closing.
    EXPECT_FALSE(check.AfterChange().isEmpty()) << "a new failure";
    CPendingWrites::Reset();
}
