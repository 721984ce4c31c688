// Stopping the radio's scan from both scan windows, by their Stop button
// and by Enter, on a radio that drops replies and on a line unplugged and
// plugged back: the stop is carried out once the radio takes it, and until
// then the window says the radio still scans.
#include "ScanTestSupport.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/ScanStop.h"
#include "corvane/organisers/ScanBandDialog.h"
#include "corvane/organisers/ScanMemoryDialog.h"
#include "shared/RegisteredEvent.h"
#include "shared/buttons/OXBitmapButton.h"

#include <QTest>
#include <functional>

using namespace scantest;

namespace {

enum class Window { BAND, MEMORY };
enum class Way { BUTTON, ENTER };

struct Case {
    const char* name;
    Window window;
    Way way;
};

class ScanStop : public SimFixture, public ::testing::WithParamInterface<Case> {
protected:
    void open(const QStringList& faults)
    {
        GetSettings().SetDefaults();
        testsupport::Simulator::Options o;
        o.faults = faults;
        o.faultsDisarmed = true;
        start(o);
        // The waits of the EEPROM writes are real here: the windows' timers run.
        platform::Sleeper::setInstance(nullptr);
        if (GetParam().window == Window::BAND) {
            auto* band = new CScanBandDialog(nullptr, nullptr, link.get(), &panel);
            window.reset(band);
            caption = QStringLiteral("Scan Band");
            stopButton = band->StopButton();
            staleObservation = [band] { band->Scanner().OnStateTimer(); };
        } else {
            CScanMemoryDialog::SetMemoryLoader([](QWidget*, CRadioMemoryList&) {});
            auto* memory = new CScanMemoryDialog(nullptr, nullptr, link.get(), &panel, &memories);
            window.reset(memory);
            caption = QStringLiteral("Scan Memory");
            stopButton = memory->StopButton();
            staleObservation = [memory] {
                CRegisteredEvent event(RegisteredMessage::nMsgScanning, 7000000, intptr_t(0x80000005u));
                QCoreApplication::sendEvent(memory, &event);
            };
        }
        window->show();
        // The radio scans, and the panel's poll has seen it.
        link->StartScanningUp();
        ASSERT_EQ(byteAt(0x79) & 0x60, 0x40);
        poll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == caption + " (Scanning)"; }, 3000))
            << window->windowTitle().toStdString();
    }
    void TearDown() override
    {
        window.reset();
        CScanMemoryDialog::SetMemoryLoader({});
        SimFixture::TearDown();
    }
    // What a poll of the front panel would show now.
    void poll()
    {
        ++panel.polls;
        panel.scanning = (byteAt(0x79) & 0x60) != 0;
    }
    void pressStop()
    {
        if (GetParam().way == Way::BUTTON)
            stopButton->click();
        else
            QTest::keyClick(window.get(), Qt::Key_Return);
    }
    // Polls as the panel would while waiting for the radio to stop scanning.
    bool stopsWithPolls(int timeoutMs)
    {
        return QTest::qWaitFor(
            [&] {
                poll();
                return !panel.scanning;
            },
            timeoutMs);
    }

    CRadioMemoryList memories;
    std::unique_ptr<QWidget> window;
    QString caption;
    COXBitmapButton* stopButton = nullptr;
    // The window told of the panel's last poll, made before the stop.
    std::function<void()> staleObservation;
};

const Case kCases[] = {
    {"ScanBandStopButton", Window::BAND, Way::BUTTON},
    {"ScanBandEnter", Window::BAND, Way::ENTER},
    {"ScanMemoryStopButton", Window::MEMORY, Way::BUTTON},
    {"ScanMemoryEnter", Window::MEMORY, Way::ENTER},
};

} // namespace

// Every third read of the scan byte goes unanswered: a stop must not be
// given up because one of its reads was lost.
TEST_P(ScanStop, TakesWithTheRadioDroppingOneReadInThree)
{
    open({QStringLiteral("no-answer:op=BB,addr=0079,every=3")});
    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype from = sim->frames().size();
    pressStop();
    // Taken: the window says so at once, and the panel's poll made before
    // the stop, which still shows the radio scanning, does not undo it.
    EXPECT_EQ(byteAt(0x79) & 0x60, 0);
    EXPECT_EQ(window->windowTitle(), caption);
    staleObservation();
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(stopsWithPolls(10000)) << "the radio still scans";
    bool stopWritten = false;
    for (const QByteArray& f : sim->framesWithOpcode(0xBC, from))
        stopWritten = stopWritten || f.startsWith("00 79");
    EXPECT_TRUE(stopWritten) << "no stop went to the radio";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == caption; }, 3000))
        << window->windowTitle().toStdString();
}

// The radio drops replies to the reads of the scan byte: the first two,
// then every third. The first stop finds it silent twice running and is not
// sent; the window says the radio still scans, and the stop is sent again
// after the next poll, where one read lost in three does not make it give up.
TEST_P(ScanStop, TakesWithTheRadioDroppingReadsOfTheScanByte)
{
    open({QStringLiteral("no-answer:op=BB,addr=0079,count=2"), QStringLiteral("no-answer:op=BB,addr=0079,every=3")});
    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype from = sim->frames().size();
    pressStop();
    EXPECT_EQ(byteAt(0x79) & 0x60, 0x40) << "taken at once: the retry is not tried";
    EXPECT_EQ(window->windowTitle(), caption + CScanStop::PendingCaptionSuffix());
    // Sent again after the next poll, and taken: the window says so.
    EXPECT_TRUE(stopsWithPolls(10000)) << "the radio still scans";
    EXPECT_EQ(byteAt(0x79) & 0x60, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == caption; }, 3000))
        << window->windowTitle().toStdString();
    bool stopWritten = false;
    for (const QByteArray& f : sim->framesWithOpcode(0xBC, from))
        stopWritten = stopWritten || f.startsWith("00 79");
    EXPECT_TRUE(stopWritten) << "no stop went to the radio";
}

// Stop with the line unplugged: the window says the radio still scans and
// keeps its Stop; once the radio answers again the stop is carried out.
TEST_P(ScanStop, GivenUnpluggedIsCarriedOutOnceTheRadioIsBack)
{
    open({});
    ASSERT_TRUE(sim->unplug());
    pressStop();
    EXPECT_EQ(window->windowTitle(), caption + CScanStop::PendingCaptionSuffix());
    EXPECT_TRUE(stopButton->isEnabled());
    // A poll while the line is still out: the stop is tried again, and
    // is still to be carried out.
    const int begun = link->GetExchangesBegun();
    poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->GetExchangesBegun() > begun; }, 3000)) << "not tried again";
    EXPECT_EQ(window->windowTitle(), caption + CScanStop::PendingCaptionSuffix());

    ASSERT_TRUE(sim->plugBack());
    EXPECT_TRUE(stopsWithPolls(10000)) << "the radio still scans after it came back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == caption; }, 3000))
        << window->windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ScanStop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
