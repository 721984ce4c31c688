// "[stop]" in the Super Browser's transmit window, on the real engine with
// wave files in place of a sound card: a start with "[stop]" at the sent
// boundary passes over it and sends what follows; a "[stop]" further on ends
// the transmission after the words before it, and what follows it waits for
// the next start. What went on air is decoded from the output file. The
// message pane says what the over does at each step of one with autostop.
#include "brevio/display/DisplayComponents.h"
#include "DisplayProgram.h"
#include "brevio/display/SuperFrame.h"
#include "brevio/display/SuperView.h"

#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "shared/RegisteredEvent.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <QStringList>

#include <gtest/gtest.h>

#ifdef DSP_LIBRARY_REAL

namespace {

constexpr int kFrequency = 1200;

// The received characters the main frame hands a channel window.
class Received : public QObject {
public:
    explicit Received(QObject* form) : m_form(form) { form->installEventFilter(this); }
    ~Received() override { m_form->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (auto* r = CRegisteredEvent::As(e, RegisteredMessage::nMsgCharRdy))
            if (r->lParam() == 0)
                m_text += QChar(char(r->wParam()));
        return false;
    }
    QObject* m_form;
    QString m_text;
};

class SuperBrowserStop : public ::testing::Test {
protected:
    virtual const char* FileSpeed() const { return "0"; }
    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, FileSpeed());
        StartSuperBrowserWithItsPanel(DSP_LIBRARY_REAL, frame, view);
        if (HasFatalFailure())
            return;
        tx = view->GetTxWindow();
        ASSERT_NE(view->GetFrame(), nullptr);
        QObject::connect(view->GetFrame(), &CSuperFrame::StatusTextSet, view->GetFrame(), [this](const QString& text) {
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        });
        dir = testsupport::dataFolder();
        ASSERT_TRUE(testsupport::WriteSilence(dir + QStringLiteral("/silence.wav"), 800));
    }

    void TearDown() override
    {
        frame->close();
        EndDisplayProgram();
    }

    // Silence in, what goes on air out to the file; the panel's channel, and
    // with it the transmitter, on kFrequency.
    void TransmitInto(const QString& file)
    {
        CPSK31Settings& s = CurrentSettings();
        s.m_bInputEnable = 1;
        testsupport::UseWaveFiles(s, dir + QStringLiteral("/silence.wav"), file);
        SaveAndBroadcastSettings();
        view->RetuneSelected(kFrequency);
        TheApp().GetLogView()->Erase();
    }

    // A start of the panel (F1 or F2 there), to the end of the transmission.
    bool Transmit(int nCommand)
    {
        view->OnCommand(nCommand);
        // Two waits in a case: each within half of what one may take.
        const bool ended = testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode"), testsupport::longestWaitMs() / 2);
        QCoreApplication::processEvents();
        return ended && !frame->IsTransmitting();
    }

    // What channel 1 decodes of a file at kFrequency.
    QString Decode(const QString& file)
    {
        CFormRx* channel = frame->GetChannelWindow(0);
        EXPECT_NE(channel, nullptr);
        if (!channel)
            return QString();
        Received received(channel);
        fnSetRXFrequency(kFrequency, 0, 0);
        fnSetSquelchThreshold(50, 0, 0);
        fnEnableRXChannel(0, 1);
        CPSK31Settings& s = CurrentSettings();
        s.m_strInputWaveFile = file;
        s.m_strOutputWaveFile = dir + QStringLiteral("/scratch.wav");
        TheApp().GetLogView()->Erase();
        SaveAndBroadcastSettings();
        EXPECT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [4] Input wave file finished reading."),
                                            testsupport::longestWaitMs() / 2))
            << TheApp().GetLogView()->toPlainText().toStdString();
        QCoreApplication::processEvents();
        return received.m_text;
    }

    platform::FakeSleeper m_sleeper;
    // Every text the browser's message pane showed, each once however long
    // it stayed (the same text said again counts once).
    QStringList statuses;
    CMainFrame* frame = nullptr;
    CSuperView* view = nullptr;
    CTxTextWindow* tx = nullptr;
    QString dir;
};

} // namespace

// F2 with "[stop]" first: it is passed over at the start, the rest goes on
// air at once (no key is needed to set it going), and autostop ends it.
TEST_F(SuperBrowserStop, AStartAtAStopSendsWhatFollowsIt)
{
    const QString file = dir + QStringLiteral("/after.wav");
    TransmitInto(file);
    const QString text = QStringLiteral("[stop]de qt9xvk pse k");
    tx->setPlainText(text);
    ASSERT_TRUE(Transmit(CSuperView::IDC_START_AUTOSTOP))
        << "the transmission never ended: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_EQ(tx->GetSentCount(), int(text.size()));
    const QString onAir = Decode(file);
    EXPECT_TRUE(onAir.contains(QLatin1String("de qt9xvk pse"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("stop"))) << onAir.toStdString();
}

// F1, and once every character has gone on air F2: autostop with nothing
// left to send ends the transmission then, not never.
TEST_F(SuperBrowserStop, AutostopAfterAllWasSentEndsTheTransmission)
{
    TransmitInto(dir + QStringLiteral("/sent.wav"));
    const QString text = QStringLiteral("de qt9xvk k");
    tx->setPlainText(text);
    view->OnCommand(CSuperView::IDC_START);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tx->Sender().GetOnAirCount() == int(text.size()); },
                                testsupport::longestWaitMs() / 2))
        << "the text never went on air: " << TheApp().GetLogView()->toPlainText().toStdString();
    ASSERT_TRUE(frame->IsTransmitting());
    ASSERT_TRUE(Transmit(CSuperView::IDC_START_AUTOSTOP))
        << "still transmitting: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_FALSE(frame->IsOverUnderWay());
}

// The message pane's words at each step of an over with autostop: sending
// while the text goes out (Escape stops it), and once it is out the over is
// ending, not waiting for Escape; then receiving. Started with F2, and
// started with F1 and given autostop once the text was out.
TEST_F(SuperBrowserStop, TheStatusSaysAnOverWithAutostopEndsOnceTheTextIsOut)
{
    const QString sending = QStringLiteral("Sending, press Escape to stop");
    const QString waiting = QStringLiteral("All text sent, press Escape to stop");
    const QString ending = QStringLiteral("All text sent, stopping");
    const QString receiving = QStringLiteral("Receiving");

    TransmitInto(dir + QStringLiteral("/f2.wav"));
    tx->setPlainText(QStringLiteral("de qt9xvk k"));
    statuses.clear();
    ASSERT_TRUE(Transmit(CSuperView::IDC_START_AUTOSTOP))
        << "the transmission never ended: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_EQ(statuses, (QStringList{sending, ending, receiving})) << statuses.join(QLatin1Char('|')).toStdString();

    TransmitInto(dir + QStringLiteral("/f1f2.wav"));
    tx->Clear();
    tx->AddText(QStringLiteral("pse k"), false, false);
    statuses.clear();
    view->OnCommand(CSuperView::IDC_START);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tx->Sender().GetOnAirCount() == tx->Sender().Length(); },
                                testsupport::longestWaitMs() / 2))
        << "the text never went on air: " << TheApp().GetLogView()->toPlainText().toStdString();
    ASSERT_TRUE(frame->IsTransmitting());
    // Without autostop the over waits for Escape, and says so.
    EXPECT_EQ(statuses, (QStringList{sending, waiting})) << statuses.join(QLatin1Char('|')).toStdString();
    statuses.clear();
    ASSERT_TRUE(Transmit(CSuperView::IDC_START_AUTOSTOP))
        << "still transmitting: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_EQ(statuses, (QStringList{ending, receiving})) << statuses.join(QLatin1Char('|')).toStdString();
}

// F1 (no autostop): the words before "[stop]" go on air, the transmission
// ends there, and the next start sends the rest.
TEST_F(SuperBrowserStop, AStopInTheTextEndsTheTransmissionAndTheRestWaits)
{
    const QString first = dir + QStringLiteral("/first.wav");
    TransmitInto(first);
    const QString text = QStringLiteral("cq de qt9xvk [stop] after the stop k");
    tx->setPlainText(text);
    ASSERT_TRUE(Transmit(CSuperView::IDC_START))
        << "the transmission never ended: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_EQ(tx->GetSentCount(), int(text.indexOf(QLatin1String("[stop]")) + 6));
    QString onAir = Decode(first);
    EXPECT_TRUE(onAir.contains(QLatin1String("de qt9xvk"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("stop"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("after"))) << onAir.toStdString();

    const QString second = dir + QStringLiteral("/second.wav");
    TransmitInto(second);
    ASSERT_TRUE(Transmit(CSuperView::IDC_START_AUTOSTOP))
        << "the transmission never ended: " << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_FALSE(tx->HasUnsent());
    onAir = Decode(second);
    EXPECT_TRUE(onAir.contains(QLatin1String("the stop k"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("qt9xvk"))) << onAir.toStdString();
}

// The engine at real time: an identification lasts seconds, as on air, and
// not the moment a busy machine may keep the test from looking.
class SuperBrowserStopPaced : public SuperBrowserStop {
protected:
    const char* FileSpeed() const override { return "1"; }
};

// F1 and F2 during the CW identification after the panel's over: the
// identification goes on as the transmission it is, the message pane says
// that it ends the transmission (Escape stops it), nothing of the text is
// handed on meanwhile, and nothing is started after it.
TEST_F(SuperBrowserStopPaced, DuringTheIdentificationAStartIsRefusedWithAWordAndNothingFollows)
{
    CPSK31Settings& s = CurrentSettings();
    s.m_strCWString = QStringLiteral("QT9XVK");
    s.m_nCWSpeed = 2;
    TransmitInto(dir + QStringLiteral("/cw.wav"));
    tx->setPlainText(QStringLiteral("de qt9xvk k[stop] tu"));
    const auto logged = [](const QString& line) {
        return int(TheApp().GetLogView()->toPlainText().split(QLatin1Char('\n')).filter(line).size());
    };
    view->OnCommand(CSuperView::IDC_START_AUTOSTOP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("In Transmit mode")) == 2; }, testsupport::longestWaitMs() / 2))
        << "no identification after the text: " << TheApp().GetLogView()->toPlainText().toStdString();
    ASSERT_EQ(logged(QStringLiteral("In Receive mode")), 0) << "the identification has ended already";
    ASSERT_TRUE(frame->IsSendingCWId());
    EXPECT_EQ(statuses.last().toStdString(), CMainFrame::CWIdUnderWayText().toStdString());
    EXPECT_FALSE(tx->IsSending()) << "the text after the stop is handed on during the identification";
    for (const int command : {int(CSuperView::IDC_START), int(CSuperView::IDC_START_AUTOSTOP)}) {
        statuses.clear();
        view->OnCommand(command);
        EXPECT_EQ(statuses.join(QLatin1Char('|')).toStdString(), CMainFrame::CWIdUnderWayText().toStdString()) << command;
        EXPECT_FALSE(tx->IsSending()) << command;
    }
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode"), testsupport::longestWaitMs() / 2));
    // A start left standing would go out from the queue once the end is handled.
    bool queueRun = false;
    QTimer::singleShot(0, frame, [&] { queueRun = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return queueRun; }, 5000));
    EXPECT_FALSE(frame->IsOverUnderWay());
    EXPECT_EQ(logged(QStringLiteral("Switching radio to Tx")), 1) << "a transmission was started after the identification";
    EXPECT_TRUE(tx->HasUnsent()) << "what follows the stop went out";
}

// F1 without autostop, and the browser's window then closed by its close box
// or by Browser > Display: the transmission ends with the window, so no
// transmitter stays keyed with nothing on screen to stop it.
TEST_F(SuperBrowserStop, ClosingTheBrowserEndsItsTransmission)
{
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"close box", [this] { view->GetFrame()->close(); }},
        {"Browser > Display", [this] { frame->OnCommand(33490); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!view->GetFrame()->isVisible())
            frame->OnCommand(33490);
        ASSERT_TRUE(view->GetFrame()->isVisible());
        TransmitInto(dir + QStringLiteral("/closed.wav"));
        tx->setPlainText(QStringLiteral("de qt9xvk k"));
        view->OnCommand(CSuperView::IDC_START);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->IsTransmitting() && tx->Sender().GetOnAirCount() > 0; },
                                    testsupport::longestWaitMs() / 2))
            << "nothing went on air: " << TheApp().GetLogView()->toPlainText().toStdString();
        way.close();
        EXPECT_FALSE(view->GetFrame()->isVisible());
        EXPECT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode"), testsupport::longestWaitMs() / 2))
            << "still transmitting: " << TheApp().GetLogView()->toPlainText().toStdString();
        QCoreApplication::processEvents();
        EXPECT_FALSE(frame->IsTransmitting());
    }
}

#endif
