// The speech options dialog and the balloon tip.
#include "brevio/tools/BalloonTip.h"
#include "brevio/tools/SpeechOptionsDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// With an engine name that matches no engine, the dialog lists no voices. The test checks the
// slider ranges and defaults, then checks that OnOK accepts the dialog and copies the slider
// positions into m_nRate and m_nVolume. m_nVoice stays -1 because there is no voice to choose.
TEST(SpeechOptions, WithoutAnEngineTheVoiceListIsEmptyAndTheSlidersWork)
{
    // The static name is set before the dialog is built, and it is set back to empty at the end so
    // the choice does not reach later tests.
    CSpeechOptionsDialog::SetEngineName(QStringLiteral("no such engine"));
    CSpeechOptionsDialog dialog;
    dialog.show();
    // Lets the work queued by show() run before the widgets are inspected.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Speech Options"));
    EXPECT_EQ(dialog.GetVoiceList()->count(), 0);
    QSlider* rate = dialog.GetRateSlider();
    QSlider* volume = dialog.GetVolumeSlider();
    EXPECT_EQ(rate->minimum(), -10);
    EXPECT_EQ(rate->maximum(), 10);
    EXPECT_EQ(rate->value(), 0);
    EXPECT_EQ(volume->maximum(), 100);
    EXPECT_EQ(volume->value(), 100);
    EXPECT_EQ(volume->tickInterval(), 5);
    // Both values differ from the defaults 0 and 100, so the members can only hold them if OnOK
    // read the sliders.
    rate->setValue(-4);
    volume->setValue(60);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.m_nRate, -4);
    EXPECT_EQ(dialog.m_nVolume, 60);
    EXPECT_EQ(dialog.m_nVoice, -1);
    CSpeechOptionsDialog::SetEngineName(QString());
}

// The rate slider is moved to 7, but after OnCancel the members keep their defaults of 0 and 100,
// so cancelling copies nothing from the sliders.
TEST(SpeechOptions, CancelKeepsTheMembers)
{
    CSpeechOptionsDialog::SetEngineName(QStringLiteral("no such engine"));
    CSpeechOptionsDialog dialog;
    dialog.show();
    QCoreApplication::processEvents();
    dialog.GetRateSlider()->setValue(7);
    dialog.OnCancel();
    EXPECT_EQ(dialog.m_nRate, 0);
    EXPECT_EQ(dialog.m_nVolume, 100);
    CSpeechOptionsDialog::SetEngineName(QString());
}

// The owner window is split into two registered tools: m_a is the left 200 pixels and m_b the
// right 200, each with its own text. The cursor source is replaced so that the tip's own checks
// see m_cursor, the position the test sets, rather than the real mouse.
class BalloonTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.resize(400, 300);
        m_owner.move(100, 100);
        m_a = new QWidget(&m_owner);
        m_a->setGeometry(0, 0, 200, 300);
        m_b = new QWidget(&m_owner);
        m_b->setGeometry(200, 0, 200, 300);
        m_owner.show();
        (void)QTest::qWaitForWindowExposed(&m_owner);
        CBalloonTip::SetCursorSource([this] { return m_cursor; });
        m_tip.Create(&m_owner);
        m_tip.AddTool(m_a, QStringLiteral("Left half"));
        m_tip.AddTool(m_b, QStringLiteral("Right half"));
    }
    // Clears the source so the lambda, which captures this, is not called after the fixture is
    // gone.
    void TearDown() override { CBalloonTip::SetCursorSource(nullptr); }
    // Sets the cursor the tip will poll and relays a move at that same point, the way a real mouse
    // move over w would arrive.
    void MoveTo(QWidget* w, QPoint local)
    {
        m_cursor = w->mapToGlobal(local);
        m_tip.RelayEvent(QEvent::MouseMove, m_cursor);
    }
    // Polls every 5 ms until the tip's visibility matches or ms milliseconds pass. It returns the
    // final state, so a timeout reads as false.
    bool WaitVisible(bool visible, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && m_tip.isVisible() != visible)
            QTest::qWait(5);
        return m_tip.isVisible() == visible;
    }

    // m_tip is declared last, so it is destroyed before m_owner. m_owner deletes m_a and m_b as
    // their parent.
    QWidget m_owner;
    QWidget* m_a = nullptr;
    QWidget* m_b = nullptr;
    QPoint m_cursor;
    CBalloonTip m_tip;
};

TEST_F(BalloonTip, AppearsAfterTheDelayAboveAndRightOfTheMouse)
{
    MoveTo(m_a, QPoint(50, 150));
    EXPECT_EQ(m_tip.GetText(), QStringLiteral("Left half"));
    EXPECT_TRUE(m_tip.IsShowPending());
    EXPECT_FALSE(m_tip.isVisible());
    ASSERT_TRUE(WaitVisible(true, 2000));
    EXPECT_EQ(m_tip.GetTimerId(), CBalloonTip::kWatchTimer);
    const QSize size = m_tip.OutlineSize();
    EXPECT_EQ(m_tip.size(), size);
    // The tip sits 25 pixels right of the cursor and its own height plus 5 above it. For example,
    // a cursor at (200, 300) with an outline 40 high gives a top-left of (225, 255).
    EXPECT_EQ(m_tip.pos(), QPoint(m_cursor.x() + 25, m_cursor.y() - size.height() - 5));
    const QImage shot = m_tip.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// Once a tip is showing, moving onto another tool changes the text at once and reshows after a
// short pending step, not the full delay.
TEST_F(BalloonTip, AnotherWindowChangesTheTextAtOnce)
{
    MoveTo(m_a, QPoint(50, 150));
    ASSERT_TRUE(WaitVisible(true, 2000));
    MoveTo(m_b, QPoint(50, 150));
    EXPECT_EQ(m_tip.GetText(), QStringLiteral("Right half"));
    EXPECT_TRUE(m_tip.IsShowPending());
    QTest::qWait(50);  // 1 ms, not the delay
    EXPECT_TRUE(m_tip.isVisible());
    EXPECT_FALSE(m_tip.IsShowPending());
    EXPECT_EQ(m_tip.pos().x(), m_cursor.x() + 25);
}

// A button press hides a shown tip immediately, and a press during the delay must also stop the
// pending show.
TEST_F(BalloonTip, AButtonPressHidesItAtOnce)
{
    MoveTo(m_a, QPoint(10, 10));
    ASSERT_TRUE(WaitVisible(true, 2000));
    m_tip.RelayEvent(QEvent::MouseButtonPress, m_cursor);
    EXPECT_FALSE(m_tip.isVisible());
    // Also a press before it shows cancels it.
    MoveTo(m_a, QPoint(20, 20));
    m_tip.RelayEvent(QEvent::MouseButtonPress, m_cursor);
    // A delay left running would show it as it runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_tip.IsShowPending(); }, 2000));
    EXPECT_FALSE(m_tip.isVisible()) << "shown after the press";
}

// The tip watches the cursor on its own. A one-pixel move that is never relayed still hides it
// within 1200 ms, while a relayed move outside both tools hides it at once.
TEST_F(BalloonTip, AMouseThatMovesOnHidesIt)
{
    MoveTo(m_a, QPoint(30, 30));
    ASSERT_TRUE(WaitVisible(true, 2000));
    m_cursor += QPoint(1, 0);  // moved by a pixel, not relayed
    EXPECT_TRUE(WaitVisible(false, 1200));
    // Leaving the registered windows hides at once.
    MoveTo(m_a, QPoint(40, 40));
    ASSERT_TRUE(WaitVisible(true, 2000));
    // 50 pixels up and left of the owner's top-left corner lies outside both tools.
    m_cursor = m_owner.mapToGlobal(QPoint(0, 0)) + QPoint(-50, -50);
    m_tip.RelayEvent(QEvent::MouseMove, m_cursor);
    EXPECT_FALSE(m_tip.isVisible());
}

TEST_F(BalloonTip, RoomForTheIconBesideTheText)
{
    // The comma operator runs Show first, so the size is measured for the plain text with no icon.
    const QSize plain = (m_tip.Show(QStringLiteral("Text"), &m_cursor), m_tip.OutlineSize());
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    m_tip.AddTool(m_a, QStringLiteral("Text"), icon);
    MoveTo(m_a, QPoint(5, 5));
    const QSize withIcon = m_tip.OutlineSize();
    // A 16-pixel icon adds its width plus a 5-pixel gap; the height must fit the icon plus at
    // least 20.
    EXPECT_EQ(withIcon.width(), plain.width() + 16 + 5);
    EXPECT_GE(withIcon.height(), 16 + 20);
    m_tip.RemoveTool(m_a);
    m_tip.Hide();
    MoveTo(m_a, QPoint(6, 6));
    // After RemoveTool, a move over m_a starts no show.
    EXPECT_FALSE(m_tip.IsShowPending());
}

} // namespace
