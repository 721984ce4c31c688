// FT-817 Corvane's scan windows on a radio that acknowledges the start of a
// scan (the write 00 79 40 00 BC) late: a Stop pressed between the start
// frame and its acknowledgement, with real clicks and keys, is taken and the
// radio stops scanning, whichever Stop it is (the toolbar's, the Scanning
// menu's, the window's Return and its Stop button) and whichever window
// started the scan (Scan Band and Scan Memory from the menu, Scan Band from
// the navigator). The journal holds the stop after the start, and no second
// start.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThread>
#include <cstdint>
#include <ostream>
#include <string>
#include <gtest/gtest.h>

namespace {

constexpr int kScanByte = 0x79;  // the scan bits of the radio's EEPROM
constexpr uint8_t kScanBits = 0x60;
// How late the radio acknowledges the start of a scan.
constexpr int kAckLateMs = 2000;
const QByteArray kStartFrame = QByteArrayLiteral("00 79 40 00 bc");
const QByteArray kStopFrame = QByteArrayLiteral("00 79 00 00 bc");

// The window a scan is started in.
struct ScanWindow {
    const char* name;
    const char* title;
    const char* className;
    bool fromNavigator;  // the modal one, from the Scanning group's "[Default]" item
};

void PrintTo(const ScanWindow& w, std::ostream* os)
{
    *os << w.name;
}

class CorvaneStopWhileStarting : public testsupport::CorvaneWindows<GuiTest>,
                                 public ::testing::WithParamInterface<ScanWindow> {
protected:
    QSize ScreenSize() const override { return QSize(1600, 1000); }
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        o.faults << QStringLiteral("late-answer:op=BC,addr=0079,data=40,delay=%1").arg(kAckLateMs);
    }

    bool RadioScans() { return (Radio().eepromByte(kScanByte) & kScanBits) != 0; }
    QString Control(const QString& id) { return QString::fromLatin1(GetParam().className) + QStringLiteral(">#") + id; }
    // The window opened as the operator opens it.
    bool Open()
    {
        const ScanWindow& w = GetParam();
        const QString title = QString::fromLatin1(w.title);
        if (w.fromNavigator) {
            const QRect group = ParseRect(Ask(QStringLiteral("navigator-group Scanning")));
            if (!group.isValid() || !Input().Click(group.center()))
                return false;
            QRect item;
            if (!WaitFor([&] { return (item = ParseRect(Ask(QStringLiteral("navigator-item [Default] Scan Band")))).isValid(); }))
                return false;
            if (!Input().Click(item.center()))
                return false;
        } else if (!ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > ") + QString::fromLatin1(w.name))) {
            return false;
        }
        return WaitForActive(title);
    }
    // The keyboard back in the scan window (the toolbar's Stop left it in
    // the main window).
    bool BackInTheWindow()
    {
        // (Its caption may say that it scans.)
        const QString title = QString::fromLatin1(GetParam().title);
        if (ActiveTitle().startsWith(title))
            return true;
        const qulonglong window = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^") + title);
        if (window != 0 && Input().Activate(window) && WaitFor([&] { return ActiveTitle().startsWith(title); }))
            return true;
        ADD_FAILURE() << title.toStdString() << " is not active: " << Ask(QStringLiteral("focus")).toStdString();
        return false;
    }
    // A menu shows, as the Scanning menu does once its title is clicked.
    bool MenuShows()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    // The index of the first exchange from `from` on whose frame is `frame`; -1.
    qsizetype Find(const QList<testsupport::Simulator::Exchange>& all, const QByteArray& frame, qsizetype from)
    {
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].frame.toHex(' ') == frame)
                return i;
        return -1;
    }
};

enum class Way { Toolbar, Menu, Return, Button };
struct StopRow {
    const char* name;
    Way way;
};

} // namespace

TEST_P(CorvaneStopWhileStarting, EveryStopPressedBeforeTheStartIsAcknowledgedStopsTheScan)
{
    const ScanWindow& w = GetParam();
    const QString title = QString::fromLatin1(w.title);
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Open());
    const QPoint start = CentreOf(CorvaneProbe(), Control(QStringLiteral("1126")));
    const QPoint button = CentreOf(CorvaneProbe(), Control(QStringLiteral("1131")));
    ASSERT_FALSE(start.isNull());
    ASSERT_FALSE(button.isNull());
    QPoint toolbar;
    QPoint menu;
    QPoint menuStop;
    if (!w.fromNavigator) {
        toolbar = CentreOf(CorvaneProbe(), QStringLiteral("action:Stop"));
        menu = CentreOf(CorvaneProbe(), QStringLiteral("action:Scanning"));
        ASSERT_FALSE(toolbar.isNull());
        ASSERT_FALSE(menu.isNull());
        // Where the menu shows its Stop, looked up once with the menu open.
        ASSERT_TRUE(Input().Click(menu));
        ASSERT_TRUE(WaitFor([&] {
            const QPoint at = CentreOf(CorvaneProbe(), QStringLiteral("action:Stop"));
            if (at.isNull() || at == toolbar)
                return false;
            menuStop = at;
            return true;
        })) << "the Scanning menu shows no Stop";
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !MenuShows(); }));
    }

    StopRow rows[] = {
        {"the toolbar's Stop", Way::Toolbar},
        {"Scanning > Stop", Way::Menu},
        {"Return in the window", Way::Return},
        {"the window's Stop button", Way::Button},
    };
    for (const StopRow& row : rows) {
        if (w.fromNavigator && (row.way == Way::Toolbar || row.way == Way::Menu))
            continue;  // behind the modal window
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WaitFor([&] { return !RadioScans(); })) << "the radio scans before the start";
        ASSERT_TRUE(BackInTheWindow());
        const qsizetype before = Radio().exchanges().size();
        ASSERT_TRUE(Input().Click(start));
        // The start frame on its way to the radio: the Stop now, long before
        // the radio acknowledges it.
        QElapsedTimer sinceFrame;
        bool sent = false;
        for (QElapsedTimer clock; !sent;) {
            if (!clock.isValid())
                clock.start();
            sent = Find(Radio().exchanges(), kStartFrame, before) >= 0;
            if (!sent && clock.elapsed() > WaitMs())
                break;
            if (!sent)
                QThread::msleep(5);
        }
        ASSERT_TRUE(sent) << "the scan was not started";
        sinceFrame.start();
        switch (row.way) {
        case Way::Toolbar: ASSERT_TRUE(Input().Click(toolbar)); break;
        case Way::Menu:
            ASSERT_TRUE(Input().Click(menu));
            // (Not waited for long: the Stop must come before the acknowledgement.)
            WaitFor([&] { return MenuShows(); }, 800);
            ASSERT_TRUE(Input().Click(menuStop));
            break;
        case Way::Return: ASSERT_TRUE(Input().Key(QStringLiteral("Return"))); break;
        case Way::Button: ASSERT_TRUE(Input().Click(button)); break;
        }
        ASSERT_LT(sinceFrame.elapsed(), kAckLateMs - 200) << "the Stop was pressed too late to count";

        // Given the time the radio takes to acknowledge the start and to
        // answer again, with some to spare.
        if (!WaitFor([&] { return !RadioScans(); }, kAckLateMs + 6000)) {
            ADD_FAILURE() << "the radio scans on";
            // Stopped once the start is over, for the next row.
            ASSERT_TRUE(BackInTheWindow());
            ASSERT_TRUE(Input().Click(button));
            continue;
        }
        const QList<testsupport::Simulator::Exchange> all = Radio().exchanges();
        const qsizetype started = Find(all, kStartFrame, before);
        EXPECT_GE(Find(all, kStopFrame, started), 0) << "no stop followed the start";
        // And the scan is not started again.
        const qsizetype settled = Radio().exchanges().size();
        EXPECT_TRUE(Radio().waitForFrames(int(settled) + 15, WaitMs()));
        EXPECT_FALSE(RadioScans()) << "the radio scans again";
        EXPECT_EQ(Find(Radio().exchanges(), kStartFrame, started + 1), -1) << "a second start was sent";
    }
    ASSERT_TRUE(BackInTheWindow());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

INSTANTIATE_TEST_SUITE_P(Windows, CorvaneStopWhileStarting,
                         ::testing::Values(ScanWindow{"Band", "Scan Band", "CScanBandDialog", false},
                                           ScanWindow{"Memory", "Scan Memory", "CScanMemoryDialog", false},
                                           ScanWindow{"Navigator", "Scan Band", "CScanBandDialog", true}),
                         [](const ::testing::TestParamInfo<ScanWindow>& info) {
                             return std::string(info.param.name) == "Navigator" ? std::string("ScanBandFromTheNavigator")
                                                                                : "Scan" + std::string(info.param.name);
                         });
