// FT-817 Corvane's Scan Band window in the running program on the
// simulator, with real keys and clicks: Enter starts a scan and stops it,
// the window staying open; and the window closed with its title bar's close
// button while it scans stops the scan it drives, where the radio would
// otherwise scan on past the range with nothing to send it back. On both
// screen sizes. And both scan windows' start on a line that loses one reply
// in three: the program says it waits and takes a Cancel within a moment,
// and a start given up leaves the radio not scanning.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"
#include "support/Lateness.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

constexpr int kScanByte = 0x79;  // the scan bits of the radio's EEPROM
constexpr uint8_t kScanBits = 0x60;
constexpr uint32_t kLowTenHz = 1400000;   // 14.000 MHz
constexpr uint32_t kHighTenHz = 1402000;  // 14.020 MHz

class CorvaneScanBand : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }

    QString Text(const QString& field) { return Ask(QStringLiteral("text ") + field); }
    bool RadioScans() { return (Radio().eepromByte(kScanByte) & kScanBits) != 0; }
    // Scan Band opened from its menu, its range typed over the one it
    // shows: 14.000 to 14.020 MHz. The keyboard is left in To.
    bool OpenWithTheRange()
    {
        if (!ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > Band")) || !WaitForActive(QStringLiteral("Scan Band")))
            return false;
        const struct {
            QString field;
            const char* typed;
            const char* shown;
        } edges[] = {{kFrom, "14.0", "_14.000 MHz"}, {kTo, "14.02", "_14.020 MHz"}};
        for (const auto& e : edges) {
            if (!FocusOn(CorvaneProbe(), e.field) || !Input().Key(QStringLiteral("End shift+Home"))
                || !Input().Type(QString::fromLatin1(e.typed)))
                return false;
            if (!WaitFor([&] { return Text(e.field) == QLatin1String(e.shown); })) {
                ADD_FAILURE() << e.field.toStdString() << " shows " << Text(e.field).toStdString();
                return false;
            }
        }
        return true;
    }
    // The frequency each read of the radio's frequency answered, in tens of
    // Hz, from the exchange numbered from on.
    QList<uint32_t> ReadsFrom(qsizetype from)
    {
        QList<uint32_t> reads;
        for (const testsupport::Simulator::Exchange& e : Radio().exchanges().mid(from))
            if (e.frame.size() == 5 && uint8_t(e.frame[4]) == 0x03 && e.reply.size() == 5)
                reads << e.reply.left(4).toHex().toUInt();
        return reads;
    }
    // The window has run the radio past the top of the range and sent it
    // back to the bottom since the exchange numbered from.
    bool SentBackFromTheTop(qsizetype from)
    {
        bool above = false;
        for (const testsupport::Simulator::Exchange& e : Radio().exchanges().mid(from)) {
            if (e.frame.size() == 5 && uint8_t(e.frame[4]) == 0x03 && e.reply.size() == 5)
                above = above || e.reply.left(4).toHex().toUInt() > kHighTenHz;
            if (above && e.frame.toHex(' ') == "01 40 00 00 01")
                return true;
        }
        return false;
    }

    static inline const QString kFrom = QStringLiteral("CScanBandDialog>#1416");
    static inline const QString kTo = QStringLiteral("CScanBandDialog>#1083");
};

} // namespace

TEST_P(CorvaneScanBand, EnterStartsTheScanAndStopsItAndTheWindowStaysOpen)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenWithTheRange());
    ASSERT_FALSE(RadioScans());
    const qsizetype before = Radio().exchanges().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return RadioScans() && ActiveTitle() == QLatin1String("Scan Band (Scanning)"); }))
        << "the radio " << (RadioScans() ? "scans" : "does not scan") << "; active: " << ActiveTitle().toStdString();
    EXPECT_TRUE(WaitFor([&] { return SentBackFromTheTop(before); })) << "the scan does not keep to the range";

    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return !RadioScans() && ActiveTitle() == QLatin1String("Scan Band"); }))
        << "the radio " << (RadioScans() ? "scans" : "does not scan") << "; active: " << ActiveTitle().toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneScanBand, ClosedByItsTitleBarWhileScanningItStopsTheScan)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenWithTheRange());
    const qsizetype before = Radio().exchanges().size();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1126")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle() == QLatin1String("Scan Band (Scanning)"); }))
        << "active: " << ActiveTitle().toStdString();
    ASSERT_TRUE(WaitFor([&] { return SentBackFromTheTop(before); })) << "the scan does not keep to the range";

    // The close button at the right of the title bar the window manager drew.
    const qulonglong window = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Scan Band"));
    ASSERT_NE(window, 0u) << Input().ErrorText().toStdString();
    QMargins frame;
    ASSERT_TRUE(WaitFor([&] { return !(frame = Input().FrameExtents(window)).isNull(); }));
    QRect client;
    for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
        if (w.className == QLatin1String("CScanBandDialog"))
            client = w.rect;
    ASSERT_TRUE(client.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    const QPoint close(client.right() + frame.right() - frame.top() / 2, client.top() - frame.top() / 2);
    const qsizetype closed = Radio().exchanges().size();
    ASSERT_TRUE(Input().Click(close));
    ASSERT_TRUE(WaitFor([&] {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CScanBandDialog"))
                return false;
        return true;
    })) << "the window did not close: " << Ask(QStringLiteral("geometry")).toStdString();

    // The radio was told to stop scanning ...
    EXPECT_TRUE(WaitFor([&] { return !RadioScans(); })) << "the radio still scans; it reads "
                                                       << ReadsFrom(closed).value(ReadsFrom(closed).size() - 1);
    // ... and the front panel's polls from then on find it where it stopped,
    // not climbing on past the range.
    const qsizetype stopped = Radio().exchanges().size();
    EXPECT_TRUE(WaitFor([&] { return ReadsFrom(stopped).size() >= 8; })) << "the front panel does not poll";
    const QList<uint32_t> after = ReadsFrom(closed);
    ASSERT_FALSE(after.isEmpty());
    for (uint32_t tenHz : after)
        EXPECT_LE(tenHz, kHighTenHz + 100) << "read after the close";
    for (uint32_t tenHz : ReadsFrom(stopped))
        EXPECT_EQ(tenHz, ReadsFrom(stopped).first()) << "the radio moves on after the stop";
    EXPECT_GE(ReadsFrom(stopped).first(), kLowTenHz);
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneScanBand, kScreenSizes, ScreenSizeName);

namespace {

class CorvaneScanStartOnALossyLine : public CorvaneScanBand {
protected:
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        // Found at start-up; one reply in three lost once the window is open.
        o.faults << QStringLiteral("no-answer:every=3");
        o.faultsDisarmed = true;
    }
    // The window that says the program waits. While a scan is started it
    // blocks no other window (their Stops are taken): not modal.
    bool WaitWindowShows()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QProgressDialog") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
};

} // namespace

TEST_P(CorvaneScanStartOnALossyLine, TheStartSaysItWaitsAndCancelLeavesTheRadioNotScanning)
{
    const struct {
        const char* window;
        const char* menu;
        const char* start;
    } rows[] = {
        {"Scan Band", "Scanning > Band", "CScanBandDialog>#1126"},
        {"Scan Memory", "Scanning > Memory", "CScanMemoryDialog>#1126"},
    };
    ASSERT_TRUE(StartCorvane());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        const QString title = QString::fromLatin1(row.window);
        if (title == QLatin1String("Scan Band")) {
            ASSERT_TRUE(OpenWithTheRange());
        } else {
            ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > Memory")));
            ASSERT_TRUE(WaitForActive(title));
        }
        const QPoint start = CentreOf(CorvaneProbe(), QString::fromLatin1(row.start));
        ASSERT_FALSE(start.isNull());
        ASSERT_FALSE(RadioScans());
        ASSERT_TRUE(Radio().setFaultsArmed(true));

        // The program, the display and its window manager, and this test's
        // asking all take part in the window's showing.
        testsupport::Lateness late;
        for (const qint64 pid : {Corvane().Pid(), X().ServerPid(), X().ManagerPid(), qint64(::getpid())})
            late.Watch(pid);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Input().Click(start));
        // The window with Cancel shows while the start waits for the radio ...
        ASSERT_TRUE(WaitFor([&] { return WaitWindowShows(); }, 4000))
            << "nothing said that the program waits for the radio: " << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_LT(clock.elapsed(), 2000 + late.SlackMs(2)) << late.Describe().toStdString();
        // ... and its Cancel is taken at once.
        clock.restart();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        EXPECT_TRUE(WaitFor([&] { return !WaitWindowShows(); }, 4000))
            << "still open: " << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_LT(clock.elapsed(), 2000 + late.SlackMs(2)) << late.Describe().toStdString();

        // The scan given up is not running, and the window does not say it is.
        ASSERT_TRUE(Radio().setFaultsArmed(false));
        EXPECT_TRUE(WaitFor([&] { return !RadioScans(); })) << "the radio scans";
        const qsizetype settled = Radio().exchanges().size();
        EXPECT_TRUE(Radio().waitForFrames(int(settled) + 30, WaitMs()));
        EXPECT_FALSE(RadioScans()) << "the radio scans again";
        EXPECT_TRUE(WaitForActive(title));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return ActiveTitle() != title; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneScanStartOnALossyLine, ::testing::Values(QSize(1024, 768)), ScreenSizeName);
