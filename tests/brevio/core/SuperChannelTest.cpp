// A channel window takes over a Super Browser channel: tuned to its
// frequency and squelch, and its text shown under a header.
#include "RecordingDsp.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SquelchBar.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FakeSuperView : public ISuperView {
public:
    QWidget* GetWidget() override { return m_pWidget; }
    void OnChannelChar(int, int) override {}
    void OnDspStatus(int) override {}
    void OnChannelImd(int, int, int) override {}
    bool IsRunning() const override { return m_bRunning; }
    bool m_bRunning = false;
    bool IsAutoStop() const override { return false; }
    CTxTextWindow* GetTxWindow() override { return nullptr; }
    IDisplayCanvas* GetCanvas() override { return nullptr; }
    void DisableAllDspChannels() override {}
    void StartBrowser() override {}
    void StopBrowser() override {}
    int GetChannelDspId(int nSlot) const override { return 10 + nSlot; }
    QString GetChannelText(int nSlot) const override { return nSlot == 5 ? m_strText : QString(); }
    QString m_strText = QStringLiteral("cq cq de qt9xvk");
    int GetSquelchThreshold() const override { return 33; }
    QWidget* m_pWidget = new QWidget;  // the browser's frame owns it
};

// PSK31 Brevio with the recording engine and a browser that holds a text.
class SuperChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgram(platform::brevioIdentity());
        platform::Sleeper::setInstance(&m_sleeper);
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
        ASSERT_TRUE(m_dsp.IsLoaded());
        FakeSuperView* super = m_super;
        PskComponents().createSuperView = [super](QWidget*) -> ISuperView* { return super; };
    }
    void TearDown() override
    {
        testsupport::EndBrevioProgram();
        PskComponents().createSuperView = nullptr;
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
    }
    // Characters as the engine posts them, from DSP channel nChannel.
    void Decoded(const QString& strText, int nChannel)
    {
        for (QChar c : strText) {
            m_dsp.Post(CMainFrame::WM_DSP_CHAR, c.unicode(), nChannel);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
        }
    }
    platform::FakeSleeper m_sleeper;
    testsupport::RecordingDsp m_dsp;
    FakeSuperView* m_super = new FakeSuperView;
};

TEST_F(SuperChannel, ChannelWindowTakesOverABrowserChannel)
{
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_RECORDER));
    CurrentSettings().m_bRxSlashZero = 0;  // the header's zeros as they are
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(0);
    form->SetIMD(-20, 1);
    form->SetClockError(12);
    m_dsp.SetResult("fnGetRXFrequency", 1450);
    m_dsp.Clear();
    SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    const QStringList calls = m_dsp.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("fnGetRXFrequency(15)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("fnSetRXFrequency(1450, 0, 0)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("fnSetSquelchThreshold(33, 0, 0)")));
    // The channel's bar shows the threshold it took, and keeps it.
    EXPECT_EQ(form->GetSquelchBar()->GetSquelch(), 33);
    EXPECT_EQ(CRegistry().GetInt(CFormRx::ControlValueName(1002, 0), 0), 33);
    EXPECT_EQ(CRegistry().GetInt(CFormRx::ControlValueName(1006, 0), 0), 1450);
    EXPECT_EQ(form->GetImd(), 0);
    EXPECT_EQ(form->GetImdFlag(), 0);
    EXPECT_EQ(form->GetClockError(), 0);
    // The window's earlier text goes; the browser's text follows a header.
    const QString text = form->GetRxWindow()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Super Browser> 1450Hz - "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\ncq cq de qt9xvk"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("RX>")));
    EXPECT_EQ(int(form->RxPath().GetKinds().size()), form->RxPath().Length());
    EXPECT_EQ(form->RxPath().GetKinds().front(), CRxTextPath::Transmitted);
    EXPECT_EQ(form->RxPath().GetKinds().back(), CRxTextPath::Received);

}

TEST_F(SuperChannel, ALongTextIsTakenOverInOnePieceUnderATitleTrueAtOnce)
{
    // Half an hour of one station's overs.
    m_super->m_strText.clear();
    for (int i = 0; m_super->m_strText.size() < 6000; ++i)
        m_super->m_strText += QStringLiteral("over %1 de qt9xvk\r").arg(i);
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_RECORDER));
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(2);
    m_dsp.SetResult("fnGetRXFrequency", 1450);
    int writes = 0;
    QObject::connect(form->GetRxWindow()->document(), &QTextDocument::contentsChange, [&writes] { ++writes; });
    SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    // Its title names the frequency it was tuned to before anything else runs.
    EXPECT_EQ(form->GetFrame()->windowTitle(), QStringLiteral("Ch 3: 1450Hz"));
    QElapsedTimer clock;
    clock.start();
    while (form->RxPath().IsFilling() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window written a few times (cleared, the header, the text in a
    // few slices, the indents), not once for every character.
    EXPECT_LT(writes, 10);
    const QString text = form->GetRxWindow()->toPlainText();
    const QString last = m_super->m_strText.section(QLatin1Char('\r'), -2, -2);
    EXPECT_TRUE(text.endsWith(last + QLatin1Char('\n'))) << text.right(60).toStdString();
    EXPECT_EQ(int(form->RxPath().GetKinds().size()), form->RxPath().Length());
}

// Days of one signal handed over: the window goes on answering while the
// text goes in, and what reaches the window meanwhile follows the text,
// none of it lost or put in between.
TEST_F(SuperChannel, ADaysTextGoesInWhileTheWindowAnswersAndWhatArrivesMeanwhileFollowsIt)
{
    m_super->m_strText.clear();
    for (int i = 0; m_super->m_strText.size() < 200000; ++i)
        m_super->m_strText += QStringLiteral("over %1 de qt9xvk pse k\r").arg(i);
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_RECORDER));
    CurrentSettings().m_bRxSlashZero = 0;
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(1);
    m_dsp.SetResult("fnGetRXFrequency", 1450);
    m_super->m_bRunning = true;  // and reading the signal on
    auto text = [form] { return form->GetRxWindow()->toPlainText(); };
    // Asked of the window as the hand-off begins: answered before the text
    // stands whole in it.
    bool answeredWhileFilling = false;
    bool answered = false;
    QTimer::singleShot(0, form, [&] {
        answered = true;
        answeredWhileFilling = form->RxPath().IsFilling();
        // A separator's characters reach the window meanwhile.
        for (char c : QByteArray("\r<<mark>>"))
            SendRegisteredMessage(form, RegisteredMessage::nMsgCharRdy, uintptr_t(uint8_t(c)), CRxTextPath::Separator);
    });
    SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    QElapsedTimer clock;
    clock.start();
    auto marked = [form] {
        const QTextDocument* d = form->GetRxWindow()->document();
        return d->characterAt(d->characterCount() - 2) == QLatin1Char('>');
    };
    while ((!answered || form->RxPath().IsFilling() || !marked()) && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(answeredWhileFilling);
    const QString shown = text();
    const QString last = m_super->m_strText.section(QLatin1Char('\r'), -2, -2);
    EXPECT_TRUE(shown.endsWith(last + QStringLiteral("\n\n<<mark>>"))) << shown.right(80).toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("<<mark>>")), 1);
    EXPECT_EQ(shown.count(QStringLiteral(" pse k")), m_super->m_strText.count(QStringLiteral(" pse k")));
    EXPECT_EQ(int(form->RxPath().GetKinds().size()), form->RxPath().Length());
    EXPECT_EQ(form->RxPath().GetKinds().back(), CRxTextPath::Separator);
}

// The channel's title names the signal's frequency from the moment the
// channel is tuned to it, before its text goes into the window, and not
// before the channel is on it.
TEST_F(SuperChannel, TheTitleNamesTheNewFrequencyOnceTheChannelIsOnItBeforeTheTextGoesIn)
{
    m_super->m_strText.clear();
    for (int i = 0; m_super->m_strText.size() < 20000; ++i)
        m_super->m_strText += QStringLiteral("over %1 de qt9xvk\r").arg(i);
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_RECORDER));
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(3);
    m_dsp.SetResult("fnGetRXFrequency", 1450);
    m_dsp.Clear();
    struct Seen {
        QString title;
        bool tuned;
        int length;
    };
    QList<Seen> seen;
    QObject::connect(form, &CFormRx::TitleChanged, [&](const QString& title) {
        seen.append({title, m_dsp.Calls().contains(QStringLiteral("fnSetRXFrequency(1450, 0, 3)")),
                     form->GetRxWindow()->document()->characterCount() - 1});
    });
    for (char c : QByteArray("earlier text"))
        form->AddChar(uint8_t(c), CRxTextPath::Received);
    const int before = form->GetRxWindow()->document()->characterCount() - 1;
    ASSERT_GT(before, 0);
    SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    ASSERT_FALSE(seen.isEmpty());
    const Seen& first = seen.front();
    EXPECT_EQ(first.title, QStringLiteral("Ch 4: 1450Hz"));
    EXPECT_TRUE(first.tuned);
    // The window still held its old text: nothing of the browser's yet.
    EXPECT_EQ(first.length, before);
}

TEST_F(SuperChannel, WithTheBrowserStoppedDuringAHandOffTheChannelsOwnTextFollowsAtOnce)
{
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_RECORDER));
    CurrentSettings().m_bRxSlashZero = 0;
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(1);
    m_dsp.SetResult("fnGetRXFrequency", 1450);
    m_super->m_bRunning = true;
    SendRegisteredMessage(form, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    // The browser's decoder reads on a little; then the operator closes the
    // browser, and only the channel's own decoder, still locking on, hears
    // the station go on.
    Decoded(QStringLiteral(" pse k"), 15);
    m_super->m_bRunning = false;
    Decoded(QStringLiteral("ee t tnx fer call"), 1);
    // What the station said after the browser stopped is shown within a
    // moment, after a gap mark, not held back until a hundred and more
    // characters have come.
    QElapsedTimer clock;
    clock.start();
    auto text = [form] { return form->GetRxWindow()->toPlainText(); };
    while (!text().contains(QStringLiteral("tnx fer call")) && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString shown = text();
    EXPECT_TRUE(shown.contains(QStringLiteral("tnx fer call"))) << shown.toStdString();
    EXPECT_TRUE(shown.simplified().remove(QLatin1Char(' ')).contains(
        QStringLiteral("cqcqdeqt9xvkpsek") + ReceiveGap::Mark() + QStringLiteral("eettnxfercall")))
        << shown.toStdString();

    // Stopped before the channel's own decoder read anything: what it reads
    // then is not held back either.
    CFormRx* other = TheApp().GetMainFrame()->GetChannelWindow(2);
    m_super->m_bRunning = true;
    SendRegisteredMessage(other, RegisteredMessage::nMsgSuperChannel, uintptr_t(-1), 5);
    Decoded(QStringLiteral(" pse k"), 15);
    m_super->m_bRunning = false;
    clock.restart();
    while (other->Join().IsJoining() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Decoded(QStringLiteral(" tnx"), 2);
    EXPECT_TRUE(other->GetRxWindow()->toPlainText().endsWith(QStringLiteral("tnx")))
        << other->GetRxWindow()->toPlainText().toStdString();
}

} // namespace

