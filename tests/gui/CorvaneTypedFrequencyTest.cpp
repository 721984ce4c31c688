// FT-817 Corvane's frequency fields as an operator meets them, typed into
// with real keys in the running program on the simulator: from where the
// field leaves the caret (opened, or tabbed into), the digits before the
// first point are the megahertz whatever the field showed, and what the
// radio is sent is what was typed; a place reached with the arrow keys is
// overwritten in place. On both screen sizes.
#include "ClipboardOwner.h"
#include "GuiTest.h"
#include "support/CorvaneWindows.h"
#include "support/TagFiles.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <gtest/gtest.h>

namespace {

constexpr int kMemoryBase = 0x0484;
constexpr int kRecordSize = 26;
// Scan Band's From and To fields.
const QString kScanFrom = QStringLiteral("CScanBandDialog>#1416");
const QString kScanTo = QStringLiteral("CScanBandDialog>#1083");

class CorvaneTypedFrequency : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }

    QString Text(const QString& field) { return Ask(QStringLiteral("text ") + field); }
    // The Memory Manager once it has read the radio, and in it channel 2's
    // editor ("QRP CW" on 7.030 MHz) by a double click.
    void OpenChannelTwoEditor()
    {
        ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Memory > Manager...")));
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title=")); }))
            << "the Memory Manager did not read the radio";
        ASSERT_TRUE(WaitForActive(QStringLiteral("Memory Manager")));
        ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("item:7.030.000"), XInput::kLeft, 2));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Memory Channel Editor")));
    }
    // The keyboard moved on with Tab, as the operator does, until it is in
    // the field; at most once round the dialog.
    bool TabInto(const QString& field)
    {
        for (int i = 0; i < 20; ++i) {
            if (HasFocus(CorvaneProbe(), field))
                return true;
            const QString before = Ask(QStringLiteral("focus"));
            if (!Input().Key(QStringLiteral("Tab"))
                || !WaitFor([&] { return Ask(QStringLiteral("focus")) != before; }))
                break;
        }
        ADD_FAILURE() << "Tab does not reach " << field.toStdString() << "; the focus is on "
                      << Ask(QStringLiteral("focus")).toStdString();
        return false;
    }
    // Frames with the opcode the radio got from the first one on, as hex.
    QList<QByteArray> Frames(uint8_t opcode, qsizetype from)
    {
        QList<QByteArray> frames;
        for (const QByteArray& f : Radio().frames().mid(from))
            if (f.size() == 5 && uint8_t(f[4]) == opcode)
                frames << f.toHex(' ');
        return frames;
    }
    QList<QByteArray> FrequencyFrames(qsizetype from) { return Frames(0x01, from); }
    bool OpenScanBand()
    {
        return ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > Band")) &&
               WaitForActive(QStringLiteral("Scan Band"));
    }
    // Return pressed in the frequency field sends exactly the set-frequency
    // frame expected ("01 40 74 00 01"), once.
    void ReturnSends(const QByteArray& frame)
    {
        const qsizetype before = Radio().frames().size();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); }))
            << "nothing sent; the field shows " << Text(kFrequencyField).toStdString();
        EXPECT_EQ(FrequencyFrames(before), QList<QByteArray>{frame})
            << "the field shows " << Text(kFrequencyField).toStdString();
    }
    // The front panel shows the frequency a set-frequency frame ("01 40 74
    // 00 01") sent: it has read the radio since, and Enter Frequency opens
    // on it. Polls counted instead could be ones made before the frame.
    bool WaitForPanelShowing(const QByteArray& frame)
    {
        QString digits = QString::fromLatin1(QByteArray::fromHex(frame).left(4).toHex());
        digits = digits.left(3) + QLatin1Char('.') + digits.mid(3, 3) + QLatin1Char('.') + digits.mid(6);
        for (int i = 0; i < 2 && digits[i] == QLatin1Char('0'); ++i)
            digits[i] = QLatin1Char('_');
        const QString display = QStringLiteral("digits CDisplayView>CFrequencyDisplay");
        if (WaitFor([&] { return Ask(display) == digits; }))
            return true;
        ADD_FAILURE() << "the front panel shows " << Ask(display).toStdString() << ", not " << digits.toStdString();
        return false;
    }
    // Enter Frequency opened with Return in the main window, the keyboard
    // in its field where the dialog leaves it.
    bool OpenFrequency()
    {
        if (!Input().Click(ParseRect(Ask(QStringLiteral("control 1378"))).center()) || !WaitUntilActive(CorvaneProbe()))
            return false;
        if (!Input().Key(QStringLiteral("Return")) || !WaitForActive(QStringLiteral("Frequency")))
            return false;
        if (WaitFor([&] { return HasFocus(CorvaneProbe(), kFrequencyField); }))
            return true;
        ADD_FAILURE() << "the field does not have the keyboard: " << Ask(QStringLiteral("focus")).toStdString();
        return false;
    }
    uint32_t RadioChannelHz(int channel)
    {
        const QByteArray r = Radio().eeprom().mid(kMemoryBase + channel * kRecordSize, kRecordSize);
        if (r.size() < 14)
            return 0;
        return ((uint32_t(uint8_t(r[10])) << 24) | (uint32_t(uint8_t(r[11])) << 16) | (uint32_t(uint8_t(r[12])) << 8)
                | uint32_t(uint8_t(r[13])))
               * 10;
    }

    // Whether a menu shows, as a context menu does.
    bool ActiveMenu()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }

    struct Pasted {
        const char* way;    // keys, "menu" or "middle"
        const char* pasted;
        const char* frame;  // what Return sends then
    };
    // Each text copied, and selected, in another program once the field's
    // own selection was made, as the operator does, then pasted its way
    // into a newly opened Enter Frequency, and Return pressed.
    void PasteEach(std::initializer_list<Pasted> cases)
    {
        ClipboardOwner board(X());
        for (const Pasted& c : cases) {
            const QString way = QString::fromLatin1(c.way);
            const QString pasted = QString::fromUtf8(c.pasted);
            SCOPED_TRACE(way.toStdString() + " " + c.pasted);
            ASSERT_TRUE(OpenFrequency());
            if (way != QLatin1String("middle"))
                ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
            ASSERT_TRUE(board.Hold(pasted, pasted)) << board.ErrorText().toStdString();
            if (way == QLatin1String("middle")) {
                ASSERT_TRUE(ClickOn(CorvaneProbe(), kFrequencyField, XInput::kMiddle));
            } else if (way == QLatin1String("menu")) {
                ASSERT_TRUE(ClickOn(CorvaneProbe(), kFrequencyField, XInput::kRight));
                ASSERT_TRUE(WaitFor([&] { return ActiveMenu(); })) << Ask(QStringLiteral("geometry")).toStdString();
                ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:Paste")));
                ASSERT_TRUE(WaitFor([&] { return !ActiveMenu(); }));
            } else {
                ASSERT_TRUE(Input().Key(way));
            }
            ReturnSends(c.frame);
            ASSERT_TRUE(WaitForPanelShowing(c.frame));
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        }
    }

    struct Dropped {
        const char* dragged;
        bool refused;
        const char* frame; // what Return sends then
    };
    // Each text dragged from another program's window in the screen's
    // corner and let go over the field of a newly opened Enter Frequency;
    // then the keyboard back in the field and Return pressed.
    void DropEach(std::initializer_list<Dropped> cases)
    {
        ClipboardOwner board(X());
        for (const Dropped& c : cases) {
            SCOPED_TRACE(c.dragged);
            ASSERT_TRUE(OpenFrequency());
            const QString shown = Text(kFrequencyField);
            const qsizetype before = Radio().frames().size();
            ASSERT_TRUE(board.OfferDrag(QString::fromLatin1(c.dragged))) << board.ErrorText().toStdString();
            const qulonglong window = Input().WaitForWindow(board.Pid(), QStringLiteral("^xclipserve$"));
            ASSERT_NE(window, 0u);
            // Out of the way of the Frequency window.
            const QPoint corner(ScreenSize().width() - 220, ScreenSize().height() - 120);
            ASSERT_TRUE(Input().Move(window, corner));
            ASSERT_TRUE(WaitFor([&] { return Input().Geometry(window).contains(corner + QPoint(30, 30)); }))
                << "the window stays at " << Input().Geometry(window).x() << "," << Input().Geometry(window).y();
            const QPoint from = Input().Geometry(window).center();
            const QPoint to = CentreOf(CorvaneProbe(), kFrequencyField);
            ASSERT_FALSE(to.isNull());
            ASSERT_TRUE(Input().Press(from));
            for (int step = 1; step <= 12; ++step)
                ASSERT_TRUE(Input().MoveMouse(from + (to - from) * step / 12));
            // Held over the field, moved a pixel at a time, until the field
            // has said it takes text: let go before, the drop is no drop.
            for (int nudge = 0; board.DragOutcome() != QLatin1String("accepted") && nudge < 40; ++nudge) {
                ASSERT_TRUE(Input().MoveMouse(to + QPoint(nudge % 2, 0)));
                WaitFor([&] { return board.DragOutcome() == QLatin1String("accepted"); }, 250);
            }
            ASSERT_EQ(board.DragOutcome(), QLatin1String("accepted")) << "the field takes no dropped text";
            ASSERT_TRUE(Input().Release());
            ASSERT_TRUE(WaitFor([&] {
                const QString outcome = board.DragOutcome();
                return outcome == QLatin1String("dropped") || outcome == QLatin1String("refused");
            })) << "the drag never ended";
            if (c.refused)
                EXPECT_EQ(Text(kFrequencyField), shown) << "the field took part of a text it refused";
            // The keyboard back in the field, to send what it shows: that
            // alone since the drag began.
            ASSERT_TRUE(ClickOn(CorvaneProbe(), kFrequencyField));
            ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
            ReturnSends(c.frame);
            EXPECT_EQ(FrequencyFrames(before), QList<QByteArray>{c.frame}) << "sent before Return";
            ASSERT_TRUE(WaitForPanelShowing(c.frame));
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
            board.Release();
        }
    }

    static inline const QString kFrequencyField = QStringLiteral("CFrequencyEntryDialog>#1082");
    // The simulator's radio starts on 14.070 MHz: what a refused text leaves.
    static constexpr const char* kStartFrame = "01 40 70 00 01";
};

} // namespace

TEST_P(CorvaneTypedFrequency, EnterFrequencySendsWhatWasTyped)
{
    ASSERT_TRUE(StartCorvane());
    // The radio on 7.030 MHz, the field's whole text replaced.
    qsizetype before = Radio().frames().size();
    ASSERT_TRUE(OpenFrequency());
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("7.03")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); }));
    ASSERT_EQ(FrequencyFrames(before), QList<QByteArray>{"00 70 30 00 01"});
    ASSERT_TRUE(WaitForPanelShowing("00 70 30 00 01"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));

    const struct {
        const char* shown;  // what the field shows as it opens
        const char* keys;   // xdotool's key names
        const char* typed;  // then typed
        const char* frame;  // what the radio gets
    } cases[] = {
        {"__7.030.00", "", "14.074", "01 40 74 00 01"},
        // A place of the frequency shown, reached with the arrow keys.
        {"_14.074.00", "Right Right Right Right", "5", "01 40 54 00 01"},
        {"_14.054.00", "", "145.5", "14 55 00 00 01"},
        {"145.500.00", "Right Left", "4", "44 55 00 00 01"},
        {"445.500.00", "", "7,1", "00 71 00 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.typed);
        ASSERT_TRUE(OpenFrequency());
        ASSERT_EQ(Text(kFrequencyField), QString::fromLatin1(c.shown));
        if (*c.keys)
            ASSERT_TRUE(Input().Key(QString::fromLatin1(c.keys)));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(c.typed))) << Input().ErrorText().toStdString();
        ReturnSends(c.frame);
        ASSERT_TRUE(WaitForPanelShowing(c.frame));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    }
}

// "Close" unticked, as it starts: the dialog stays open after Enter, its
// text kept, and the next frequency is typed straight over it.
TEST_P(CorvaneTypedFrequency, TheDialogLeftOpenTakesTheNextFrequencyTyped)
{
    ASSERT_TRUE(StartCorvane());
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(OpenFrequency());
    QList<QByteArray> expected;
    for (const auto& [typed, frame] : {std::pair{"7.1", "00 71 00 00 01"}, std::pair{"14.074", "01 40 74 00 01"},
                                       std::pair{"145,5", "14 55 00 00 01"}}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(Input().Type(QString::fromLatin1(typed))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        expected << QByteArray(frame);
        EXPECT_TRUE(WaitFor([&] { return FrequencyFrames(before).size() >= expected.size(); }))
            << "nothing sent; the field shows " << Text(kFrequencyField).toStdString();
        ASSERT_EQ(FrequencyFrames(before), expected) << "the field shows " << Text(kFrequencyField).toStdString();
        ASSERT_EQ(ActiveTitle(), QStringLiteral("Frequency"));
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTypedFrequency, EnterFrequencyForTheOtherVfoSendsWhatWasTyped)
{
    ASSERT_TRUE(StartCorvane());
    // A double click on the other VFO's display opens the dialog for it.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CVfoStatic"), XInput::kLeft, 2));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), kFrequencyField); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("14.074")));
    ReturnSends("01 40 74 00 01");
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTypedFrequency, ScanBandStartsAtTheFrequencyTyped)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenScanBand());
    const QString& from = kScanFrom;
    const QString& to = kScanTo;
    ASSERT_TRUE(TabInto(from));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.1")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), to); }));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.12")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    EXPECT_TRUE(WaitFor([&] { return Text(to) == QStringLiteral("_14.120 MHz"); })) << Text(to).toStdString();
    EXPECT_EQ(Text(from), QStringLiteral("_14.100 MHz"));

    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1126")));
    EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); })) << "the scan did not start";
    const QList<QByteArray> frames = FrequencyFrames(before);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first(), QByteArray("01 41 00 00 01")) << "the scan starts at what was typed";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTypedFrequency, AFavouriteTunesToTheFrequencyTyped)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    const QString title = QStringLiteral("CAddFavouriteDialog>#1099");
    const QString field = QStringLiteral("CAddFavouriteDialog>#1084");
    ASSERT_TRUE(TabInto(title));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("FT8 twenty")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), field); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("14.074")));
    EXPECT_TRUE(WaitFor([&] { return Text(field) == QStringLiteral("_14.074.00 MHz"); })) << Text(field).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Chosen from the navigator's favourites, it tunes the radio.
    const qsizetype before = Radio().frames().size();
    const QRect group = ParseRect(Ask(QStringLiteral("navigator-group Favourites")));
    ASSERT_TRUE(group.isValid()) << "no Favourites group in the navigator";
    ASSERT_TRUE(Input().Click(group.center()));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CFavouritesTree>item:FT8 twenty")));
    EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); })) << "the favourite tuned nothing";
    EXPECT_EQ(FrequencyFrames(before).value(0), QByteArray("01 40 74 00 01"));
}

TEST_P(CorvaneTypedFrequency, TheMemoryEditorStoresTheFrequencyTyped)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_NO_FATAL_FAILURE(OpenChannelTwoEditor());
    const QString rx = QStringLiteral("CMemoryChannelEditorDialog>#1184");
    ASSERT_TRUE(TabInto(rx));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.074")));
    EXPECT_TRUE(WaitFor([&] { return Text(rx) == QStringLiteral("_14.074.00 MHz"); })) << Text(rx).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Memory Manager (save needed)")));
    EXPECT_TRUE(Ask(QStringLiteral("memory-list live")).split(QLatin1Char(';')).value(1).contains(QStringLiteral("14.074.000")))
        << Ask(QStringLiteral("memory-list live")).toStdString();

    ASSERT_EQ(Ask(QStringLiteral("memory-save")), QStringLiteral("title=Memory Manager"));
    EXPECT_EQ(RadioChannelHz(1), 14074000u) << "what the radio holds in channel 2";
    ASSERT_EQ(Ask(QStringLiteral("memory-close")), QStringLiteral("ok"));
}

// Tab round the Memory Channel Editor without typing: its frequency and
// offset show what they showed, and the memory is not marked as needing a
// save, nor is the manager.
TEST_P(CorvaneTypedFrequency, TabbingThroughTheMemoryEditorChangesNothing)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_NO_FATAL_FAILURE(OpenChannelTwoEditor());
    const QString rx = QStringLiteral("CMemoryChannelEditorDialog>#1184");
    const QString offset = QStringLiteral("CMemoryChannelEditorDialog>#1086");
    const QString rxShown = Text(rx);
    const QString offsetShown = Text(offset);
    ASSERT_TRUE(TabInto(offset));
    ASSERT_TRUE(TabInto(rx));
    ASSERT_TRUE(TabInto(offset));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(WaitFor([&] { return !HasFocus(CorvaneProbe(), offset); }));
    EXPECT_EQ(Text(offset), offsetShown);
    EXPECT_EQ(Text(rx), rxShown);
    EXPECT_EQ(ActiveTitle(), QStringLiteral("Memory Channel Editor"));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Memory Manager")));
    ASSERT_EQ(Ask(QStringLiteral("memory-close")), QStringLiteral("ok"));
}

TEST_P(CorvaneTypedFrequency, ABandRangeHoldsTheFrequenciesTyped)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+b")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Manager")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:New")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Editor")));
    const QString name = QStringLiteral("CDefineBandDialog>#1140");
    const QString from = QStringLiteral("CDefineBandDialog>#1355");
    const QString to = QStringLiteral("CDefineBandDialog>#1085");
    const QString list = QStringLiteral("CCustomBandsEditorDialog>COwnListCtrl");

    // A new band, and then the same band changed: its edges typed over the
    // ones it shows.
    const struct {
        const char* fromTyped;
        const char* toTyped;
        const char* fromShown;
        const char* toShown;
        const char* fromRow;
        const char* toRow;
    } edits[] = {
        {"14.07", "14,35", "_14.070.00 MHz", "_14.350.00 MHz", "14.070.000", "14.350.000"},
        {"14.1", "14,2", "_14.100.00 MHz", "_14.200.00 MHz", "14.100.000", "14.200.000"},
    };
    bool first = true;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.fromTyped);
        if (first)
            ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:New")));
        else
            ASSERT_TRUE(ClickOn(CorvaneProbe(), list + QStringLiteral(">item:Twenty"), XInput::kLeft, 2));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Define Band")));
        if (first) {
            ASSERT_TRUE(TabInto(name));
            ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
            ASSERT_TRUE(Input().Type(QStringLiteral("Twenty")));
        }
        first = false;
        ASSERT_TRUE(TabInto(from));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(e.fromTyped)));
        ASSERT_TRUE(TabInto(to));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(e.toTyped)));
        // The keys typed may still be on their way to the field.
        EXPECT_TRUE(WaitFor([&] { return Text(from) == QLatin1String(e.fromShown); })) << Text(from).toStdString();
        EXPECT_TRUE(WaitFor([&] { return Text(to) == QLatin1String(e.toShown); })) << Text(to).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Editor")));
        const QString rows = Text(list);
        EXPECT_TRUE(rows.contains(QLatin1String(e.fromRow)) && rows.contains(QLatin1String(e.toRow))) << rows.toStdString();
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Custom Bands Manager")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// ---------------------------------------------------------------------------
// One rule for every frequency field: Home starts a new frequency; the digits
// typed before a decimal sign are the megahertz wherever the caret was put
// (a click on any digit shown); a digit typed over a place with no decimal
// sign after it edits that place; after a refusal the next frequency typed
// is a new one. Each frame awaited is the one sent by the Return before it.
// ---------------------------------------------------------------------------

namespace {

// A point on the place-th character the field shows, left of its middle,
// so that a click there puts the caret before it.
QPoint PlaceOn(ProbeClient& probe, const QString& field, int place)
{
    const QRect glyph = GuiTest::ParseRect(probe.Ask(QStringLiteral("glyph %1 %2").arg(field).arg(place)));
    return QPoint(glyph.x() + glyph.width() / 4, glyph.center().y());
}

} // namespace

TEST_P(CorvaneTypedFrequency, AfterHomeOrAClickOnADigitTheMegahertzAreTheDigitsBeforeThePoint)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenFrequency());
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("18.074")));
    qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); }));
    ASSERT_EQ(FrequencyFrames(before), QList<QByteArray>{"01 80 74 00 01"});

    const struct {
        const char* shown;  // the field, as the dialog left open keeps it
        int click;          // the place clicked first, -1 for none
        const char* keys;   // then these keys
        const char* typed;  // then this typed, and Return
        const char* frame;
    } cases[] = {
        {"_18.074.00", -1, "Home", "14.074", "01 40 74 00 01"},
        // The 4 of the megahertz.
        {"_14.074.00", 2, "", "7.1", "00 71 00 00 01"},
        // A kilohertz digit.
        {"__7.100.00", 5, "", "145.5", "14 55 00 00 01"},
        // One place, no point after it: that place is edited.
        {"145.500.00", -1, "Home Right Right", "8", "14 85 00 00 01"},
        {"148.500.00", 1, "", "2", "12 85 00 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(c.click) + " " + c.typed);
        ASSERT_EQ(Text(kFrequencyField), QString::fromLatin1(c.shown));
        if (c.click >= 0)
            ASSERT_TRUE(Input().Click(PlaceOn(CorvaneProbe(), kFrequencyField, c.click)));
        if (*c.keys)
            ASSERT_TRUE(Input().Key(QString::fromLatin1(c.keys)));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(c.typed))) << Input().ErrorText().toStdString();
        ReturnSends(c.frame);
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// Scan Band's From field showing 14.020, clicked one pixel right of its
// first place (the caret before the 1), then 7.0 typed: a scan from 7 MHz,
// not from 74.020 MHz (refused as out of the To field's range).
TEST_P(CorvaneTypedFrequency, ScanBandTakesTheMegahertzTypedAfterAClickRightOfTheFirstPlace)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenScanBand());
    const QString& from = kScanFrom;
    const QString& to = kScanTo;
    ASSERT_TRUE(TabInto(from));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.02")));
    ASSERT_TRUE(TabInto(to));
    ASSERT_TRUE(Input().Type(QStringLiteral("10.1")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(WaitFor([&] { return Text(to) == QStringLiteral("_10.100 MHz"); })) << Text(to).toStdString();
    ASSERT_EQ(Text(from), QStringLiteral("_14.020 MHz"));

    const QRect first = ParseRect(Ask(QStringLiteral("glyph %1 0").arg(from)));
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(Input().Click(QPoint(first.x() + first.width(), first.center().y())));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), from); }));
    ASSERT_TRUE(Input().Type(QStringLiteral("7.0")));
    EXPECT_TRUE(WaitFor([&] { return Text(from) == QStringLiteral("__7.000 MHz"); })) << Text(from).toStdString();

    // Started, the radio (on 14.070 MHz, above the range) goes to its start.
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1126")));
    EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); }))
        << "the scan did not start; the field shows " << Text(from).toStdString();
    EXPECT_EQ(FrequencyFrames(before).value(0), QByteArray("00 70 00 00 01"));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1131")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTypedFrequency, AfterARefusalTheNextFrequencyTypedIsANewOne)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenFrequency());
    for (const auto& [typed, frame] : {std::pair{"76", "07 60 00 00 01"}, std::pair{"145", "14 50 00 00 01"}}) {
        SCOPED_TRACE(typed);
        // No receive range holds 70 MHz: refused with a box, Return closes it.
        ASSERT_TRUE(Input().Type(QStringLiteral("70")));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Rx Frequency Out of Range"), QStringLiteral("70.000.00")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Frequency")));
        ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), kFrequencyField); }));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(typed)));
        ReturnSends(frame);
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTypedFrequency, AddFavouriteTakesTheFrequencyTypedAfterARefusal)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    const QString title = QStringLiteral("CAddFavouriteDialog>#1099");
    const QString field = QStringLiteral("CAddFavouriteDialog>#1084");
    ASSERT_TRUE(TabInto(title));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
    ASSERT_TRUE(Input().Type(QStringLiteral("FT8 twenty")));
    ASSERT_TRUE(TabInto(field));
    ASSERT_TRUE(Input().Type(QStringLiteral("70")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Add Favourite"), QStringLiteral("cannot receive 70.000.00 MHz")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), field); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("14.074")));
    EXPECT_TRUE(WaitFor([&] { return Text(field) == QStringLiteral("_14.074.00 MHz"); })) << Text(field).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Chosen from the navigator's favourites, it tunes the radio there.
    const qsizetype before = Radio().frames().size();
    const QRect group = ParseRect(Ask(QStringLiteral("navigator-group Favourites")));
    ASSERT_TRUE(group.isValid()) << "no Favourites group in the navigator";
    ASSERT_TRUE(Input().Click(group.center()));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CFavouritesTree>item:FT8 twenty")));
    EXPECT_TRUE(WaitFor([&] { return !FrequencyFrames(before).isEmpty(); })) << "the favourite tuned nothing";
    EXPECT_EQ(FrequencyFrames(before), QList<QByteArray>{"01 40 74 00 01"});
}

// The Transverter window's offset is what the operator typed: "116" is
// 116 MHz, not 0.116; the dialog that edits an offset says so in its title.
TEST_P(CorvaneTypedFrequency, ATransverterOffsetIsTheMegahertzTyped)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Transverter Display")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle().startsWith(QLatin1String("Transverter: Offset")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CTransverterDisplay>#1404")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Transverter Offsets")));
    const QString list = QStringLiteral("CTransverterOffsetsDialog>COwnListCtrl");
    const QString offset = QStringLiteral("CAddOffsetDialog>#1404");

    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Add...")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Offset")));
    ASSERT_TRUE(TabInto(offset));
    ASSERT_TRUE(Input().Type(QStringLiteral("116")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Transverter Offsets")));
    EXPECT_EQ(Unescape(Text(list)), QStringLiteral("Transverter + FT-817\t116.000"));

    ASSERT_TRUE(ClickOn(CorvaneProbe(), list + QStringLiteral(">item:116.000")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Edit...")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Edit Offset")));
    ASSERT_TRUE(TabInto(offset));
    ASSERT_TRUE(Input().Type(QStringLiteral("28.5")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Transverter Offsets")));
    EXPECT_EQ(Unescape(Text(list)), QStringLiteral("Transverter + FT-817\t28.500"));

    ASSERT_TRUE(ClickOn(CorvaneProbe(), list + QStringLiteral(">item:28.500")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:OK")));
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle() == QLatin1String("Transverter: Offset = 28.500 MHz"); }))
        << Ask(QStringLiteral("focus")).toStdString();
}

// Scan Band's To field clicked on its unit, or left with End: there is no
// place there to overwrite, and what is typed next is the new To, not
// dropped.
TEST_P(CorvaneTypedFrequency, ScanBandTakesWhatIsTypedAfterAClickOnTheUnitOrEnd)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenScanBand());
    const QString& from = kScanFrom;
    const QString& to = kScanTo;
    ASSERT_TRUE(TabInto(from));
    ASSERT_TRUE(Input().Type(QStringLiteral("14.02")));
    ASSERT_TRUE(TabInto(to));
    ASSERT_TRUE(Input().Type(QStringLiteral("10.1")));
    ASSERT_TRUE(TabInto(from));
    ASSERT_TRUE(WaitFor([&] { return Text(to) == QStringLiteral("_10.100 MHz"); })) << Text(to).toStdString();

    // The "z" of " MHz", clicked.
    const QRect unit = ParseRect(Ask(QStringLiteral("glyph %1 %2").arg(to).arg(Text(to).size() - 1)));
    ASSERT_TRUE(unit.isValid());
    ASSERT_TRUE(Input().Click(unit.center()));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), to); }));
    ASSERT_TRUE(Input().Type(QStringLiteral("10.2")));
    EXPECT_TRUE(WaitFor([&] { return Text(to) == QStringLiteral("_10.200 MHz"); })) << Text(to).toStdString();

    ASSERT_TRUE(Input().Key(QStringLiteral("End")));
    ASSERT_TRUE(Input().Type(QStringLiteral("18.1")));
    EXPECT_TRUE(WaitFor([&] { return Text(to) == QStringLiteral("_18.100 MHz"); })) << Text(to).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// Text pasted into the field from another program's clipboard or selection
// is read as typing is, by every way it comes in: Ctrl+V, Shift+Insert, the
// field's context menu over the selection, a middle click. The radio is
// sent what the field shows.
TEST_P(CorvaneTypedFrequency, PastedTextIsSentAsTyped)
{
    ASSERT_TRUE(StartCorvane());
    PasteEach({
        {"ctrl+v", "14.074", "01 40 74 00 01"},
        {"shift+Insert", "3.5", "00 35 00 00 01"},
        {"menu", "7,074 MHz", "00 70 74 00 01"},
        {"middle", "18.1", "01 81 00 00 01"},
    });
}

// Pasted text that is no frequency is refused, by every way it comes in,
// and the field keeps the frequency it showed: Return sends that one.
TEST_P(CorvaneTypedFrequency, PastedTextThatIsNoFrequencyLeavesTheFieldAsItWas)
{
    ASSERT_TRUE(StartCorvane());
    PasteEach({
        {"ctrl+v", "abc", kStartFrame},
        {"menu", "Grüße", kStartFrame},
        {"shift+Insert", "14074000", kStartFrame},
        {"middle", "717.074.314.0745", kStartFrame},
    });
}

// Text dragged from another program and let go over the frequency field is
// read as typing is, and nothing is sent before Return.
TEST_P(CorvaneTypedFrequency, TextDroppedOnTheFieldIsSentAsTyped)
{
    ASSERT_TRUE(StartCorvane());
    DropEach({
        {"14.074", false, "01 40 74 00 01"},
        {"3,5 MHz", false, "00 35 00 00 01"},
    });
}

// Dropped text that is no frequency is refused with the field as it was,
// even when the text goes in for a few characters before one is refused.
TEST_P(CorvaneTypedFrequency, TextDroppedThatIsNoFrequencyLeavesTheFieldAsItWas)
{
    ASSERT_TRUE(StartCorvane());
    DropEach({
        {"abc", true, kStartFrame},
        // "7.0" goes in, the "a" is refused.
        {"7.0a", true, kStartFrame},
    });
}

// Bytes pasted into Command Entry keep their leading zero ("0a" is 0A, not
// A0), blanks and a line end around them are no part of them, and the radio
// is sent the bytes the fields show.
TEST_P(CorvaneTypedFrequency, CommandEntrySendsThePastedBytes)
{
    ASSERT_TRUE(StartCorvane());
    ClipboardOwner board(X());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Command Entry")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Command Entry")));
    const QString second = QStringLiteral("CCommandEntryDialog>#1083");
    const QString fifth = QStringLiteral("CCommandEntryDialog>#1086");
    const struct {
        QString field;
        const char* pasted;
        const char* keys;
        const char* shown;
    } cases[] = {{second, "0a", "ctrl+v", "0a"}, {fifth, " bb\n", "shift+Insert", "bb"}};
    for (const auto& c : cases) {
        const QString& field = c.field;
        const char* pasted = c.pasted;
        const char* keys = c.keys;
        const QLatin1String shown(c.shown);
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(TabInto(field));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(board.Hold(QString::fromLatin1(pasted))) << board.ErrorText().toStdString();
        ASSERT_TRUE(Input().Key(QString::fromLatin1(keys)));
        EXPECT_TRUE(WaitFor([&] { return Text(field) == shown; })) << Text(field).toStdString();
    }
    const qsizetype before = Radio().frames().size();
    // Send by its letter: Return in a byte field only moves on.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    // The program reads other addresses of its own meanwhile.
    const QByteArray sent("00 0a 00 00 bb");
    EXPECT_TRUE(WaitFor([&] { return Frames(0xBB, before).contains(sent); })) << "not sent";
    EXPECT_EQ(Frames(0xBB, before).count(sent), 1);
    EXPECT_FALSE(Frames(0xBB, before).contains(QByteArray("00 a0 00 00 bb")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// Over a byte selected with Ctrl+A, a key the byte cannot hold changes
// nothing, and the context menu's Paste replaces the selection as Ctrl+V
// does: Send sends what the field shows.
TEST_P(CorvaneTypedFrequency, CommandEntryKeepsAByteOverARefusedKeyAndPastesOverTheSelection)
{
    ASSERT_TRUE(StartCorvane());
    ClipboardOwner board(X());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Command Entry")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Command Entry")));
    const QString third = QStringLiteral("CCommandEntryDialog>#1312");
    const QString fifth = QStringLiteral("CCommandEntryDialog>#1086");

    ASSERT_TRUE(TabInto(third));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(Input().Type(QStringLiteral("5a")));
    ASSERT_TRUE(WaitFor([&] { return Text(third) == QLatin1String("5a"); })) << Text(third).toStdString();
    // The second digit took the keyboard on to the next byte: back by a click.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), third));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), third); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(Input().Type(QStringLiteral("g")));
    ASSERT_TRUE(Input().Type(QStringLiteral("-")));

    ASSERT_TRUE(TabInto(fifth));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(Input().Type(QStringLiteral("f7")));
    ASSERT_TRUE(WaitFor([&] { return Text(fifth) == QLatin1String("f7"); })) << Text(fifth).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), fifth));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), fifth); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(board.Hold(QStringLiteral("3"))) << board.ErrorText().toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), fifth, XInput::kRight));
    ASSERT_TRUE(WaitFor([&] { return ActiveMenu(); }));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("action:Paste")));
    ASSERT_TRUE(WaitFor([&] { return !ActiveMenu(); }));
    EXPECT_TRUE(WaitFor([&] { return Text(fifth) == QLatin1String("30"); })) << Text(fifth).toStdString();
    // The keys refused over the selected byte left it as it was.
    EXPECT_EQ(Text(third), QStringLiteral("5a"));

    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    const QByteArray sent("00 00 5a 00 30");
    EXPECT_TRUE(WaitFor([&] { return Frames(0x30, before).contains(sent); })) << "not sent";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// Scan Band's From and To hold to the one rule of every frequency typed: one
// the radio cannot receive (350 MHz, from "3500000" typed or "350" pasted)
// is refused with the word the window's Start gives, by Save as by Start. It
// was saved as a scan with no word, and nothing could start it.
TEST_P(CorvaneTypedFrequency, ScanBandSavesNoFrequencyTheRadioCannotReceiveHoweverItComesIn)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenScanBand());
    const QString scans = Corvane().Folder() + QStringLiteral("/data/FT-817 ScanDefs v2.txt");
    const QByteArray stored = testsupport::FileBytes(scans);
    ClipboardOwner board(X());
    const struct {
        const char* field;
        bool pasted;
        const char* text;
    } rows[] = {
        {"From", false, "3500000"},
        {"To", false, "3500000"},
        {"From", true, "350"},
        {"To", true, "350"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.field) + (r.pasted ? " pasted " : " typed ") + r.text);
        // A range the radio receives, then the one edge changed.
        for (const auto& [field, typed] : {std::pair{kScanFrom, "7.0"}, std::pair{kScanTo, "7.04"}}) {
            ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
            ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
            ASSERT_TRUE(Input().Type(QString::fromLatin1(typed)));
        }
        const QString& field = QLatin1String(r.field) == QLatin1String("From") ? kScanFrom : kScanTo;
        ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")));
        if (r.pasted) {
            ASSERT_TRUE(board.Hold(QString::fromLatin1(r.text))) << board.ErrorText().toStdString();
            ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+v")));
        } else {
            ASSERT_TRUE(Input().Type(QString::fromLatin1(r.text)));
        }
        ASSERT_TRUE(WaitFor([&] { return Text(field) == QLatin1String("350.000 MHz"); })) << Text(field).toStdString();

        // Save, then Start: each refuses with the same word, nothing stored
        // and nothing sent.
        const qsizetype before = Radio().frames().size();
        for (const char* button : {"CScanBandDialog>#1119", "CScanBandDialog>#1126"}) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(ClickOn(CorvaneProbe(), QString::fromLatin1(button)));
            ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Rx Frequency Out of Range"), QStringLiteral("350.000")));
            ASSERT_TRUE(WaitForActive(QStringLiteral("Scan Band")));
        }
        EXPECT_EQ(testsupport::FileBytes(scans), stored) << "a scan was stored";
        for (const QByteArray& f : Radio().frames().mid(before)) {
            const uint8_t opcode = uint8_t(f.at(4));
            EXPECT_TRUE(opcode == 0x03 || opcode == 0xBB || opcode == 0xE7 || opcode == 0xF7)
                << "sent " << f.toHex(' ').toStdString();
        }
        board.Release();
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneTypedFrequency, kScreenSizes, ScreenSizeName);
