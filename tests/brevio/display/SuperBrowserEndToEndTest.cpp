// The Super Browser on the real engine: a wave file with three PSK31
// stations calling at once; the browser's channels find the signals and
// decode all three texts, and an alarm on one of the calls fires.
#include "brevio/display/DisplayComponents.h"
#include "DisplayProgram.h"
#include "brevio/display/SuperView.h"
#include "FileClock.h"

#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/DspLibrary.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/AlarmActions.h"
#include "brevio/display/AlarmList.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#if defined(DSP_LIBRARY_REAL) && defined(HAVE_PSK_TRANSMITTER)
#include "ChannelSimulator.h"
#include "StationSignal.h"

namespace {

constexpr double kSpeed = 6.0;  // the engine reads the file six times faster than real time

class Heard : public CAlarmActions {
public:
    void Beep() override {}
    QString PlayWave(const QString&, Failed) override { return QString(); }
    bool Speak(const QString& strText, bool, bool, Failed) override
    {
        m_spoken << strText;
        return true;
    }
    QStringList m_spoken;
};

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
    }
    return false;
}

} // namespace

TEST(SuperBrowserEndToEnd, FindsAndDecodesThreeStationsOfAWaveFile)
{
    qputenv("PSKMODEM117_FILE_SPEED", QByteArray::number(kSpeed));
    platform::setProgram(platform::brevioIdentity());
    platform::FakeSleeper sleeper;
    platform::Sleeper::setInstance(&sleeper);
    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
    InstallDisplayComponents();
    Heard heard;
    CAlarmActions::SetInstance(&heard);

    // Three stations: one on a channel's slot edge, two between slots.
    const QString dir = testsupport::dataFolder();
    const QString signal = dir + QStringLiteral("/band.wav");
    const std::vector<float> mixed = pskchannelsim::mix({
        StationSignal(1405.0, 9.0, "cq cq de g4abc g4abc pse k "),
        StationSignal(760.0, 10.0, "qrz? de dl1xyz dl1xyz k "),
        StationSignal(2210.0, 11.0, "test de ja2qqq ja2qqq k "),
    });
    pskchannelsim::ChannelParams air;
    air.snrDb = 25;
    air.outputRms = 0.15;
    std::string error;
    ASSERT_TRUE(pskchannelsim::writeWave(signal.toStdString(), pskchannelsim::simulate(mixed, air), 8000.0, &error))
        << error;

    ASSERT_TRUE(
        testsupport::StartBrevioProgram(DSP_LIBRARY_REAL, testsupport::kSuperBrowserLayout, {QStringLiteral("-nologo")}));
    auto* view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsRunning());
    // Start-up loaded the (missing) alarms file: the alarm goes in afterwards.
    EXPECT_EQ(Alarms().GetCount(), 0);
    Alarms().Add(1, QStringLiteral("Japan"), QStringLiteral("ja2qqq"), QString(), CAlarm::kSpeak | CAlarm::kAddChannel,
                 QString(), QStringLiteral("JA station"));
    // The browser maximised in a large main window, as an operator runs it.
    CMainFrame* main = TheApp().GetMainFrame();
    main->showNormal();
    main->resize(1280, 860);
    TheApp().GetSuperFrame()->showMaximized();
    QCoreApplication::processEvents();
    view->OnTimer(101);
    QCoreApplication::processEvents();
    // The browser ticks with the file, once a second of it.
    CFileClock clock(main, [&] { view->OnTimer(100); });
    CBrowserEnvironment::SetInstance(&clock);
    // With the file alone: the browser's own one-second timer would tick
    // it with the wall as well, more often the busier the machine.
    view->StopTimer(100);
    view->RestartBrowser();
    view->OnTimer(102);

    CPSK31Settings& s = CurrentSettings();
    s.m_bInputEnable = 1;
    s.m_strInputWaveFile = signal;
    s.m_bOutputEnable = 1;
    s.m_strOutputWaveFile = dir + QStringLiteral("/scratch.wav");
    s.m_bSoundcardEchoOutput = 0;
    SaveAndBroadcastSettings();

    auto finished = [&] {
        return TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Status: [4] Input wave file finished"));
    };
    ASSERT_TRUE(WaitFor(finished, testsupport::longestWaitMs())) << TheApp().GetLogView()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    view->OnTimer(100);
    view->OnTimer(100);

    QString all;
    QStringList found;
    for (int i = 0; i < view->GetChannelCount(); ++i) {
        const QString text = view->Engine().Channel(i).GetRawText();
        all += QStringLiteral("[%1 @%2] %3\n").arg(i).arg(view->Engine().Channel(i).GetCurrentFrequency()).arg(text);
        for (const char* call : {"g4abc", "dl1xyz", "ja2qqq"})
            if (text.contains(QString::fromLatin1(call)) && !found.contains(QString::fromLatin1(call)))
                found << QString::fromLatin1(call);
    }
    EXPECT_EQ(found.size(), 3) << all.toStdString();
    // The alarm on the Japanese call fired once, with the channel's number.
    int alarms = 0;
    for (const QString& spoken : heard.m_spoken)
        if (spoken.startsWith(QStringLiteral("JA station  on channel ")))
            ++alarms;
    EXPECT_EQ(alarms, 1) << heard.m_spoken.join(QLatin1Char('|')).toStdString() << "\n" << all.toStdString();

    // On a real (or virtual) X display with CORVANE_SCREENSHOT_DIR set, what
    // the screen shows (docs/ holds it, taken with
    //   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x900x24' \
    //     build/tests/brevio_display_tests --gtest_filter='SuperBrowserEndToEnd.*').
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::processEvents();
        const QRect r = main->frameGeometry();
        main->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
            .save(shots + QStringLiteral("/brevio-superbrowser.png"));
    }

    CBrowserEnvironment::SetInstance(nullptr);
    CAlarmActions::SetInstance(nullptr);
    Alarms().RemoveAll();
    main->close();
    EndDisplayProgram();
}

#endif
