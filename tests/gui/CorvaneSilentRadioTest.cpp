// FT-817 Corvane on a radio that leaves every third frame unanswered, in the
// running program on the operator's two screens: while F7's FT-817 Manager
// reads the radio's settings, the program's windows go on painting (the
// panel's clock keeps ticking), the program says that it waits for the radio,
// and a real click on Cancel gives up: the Manager does not open, nothing is
// written, and the main window is the operator's again. Apply of a change
// with one setting's reads unanswered goes the same way: the program answers
// while it waits, says so, and then tells that the radio did not answer that
// setting's reads, not that it refused a write that was never sent.
#include "GuiTest.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

class CorvaneSilentRadio : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    void RadioOptions(testsupport::Simulator::Options& o) const override { o = m_radioOptions; }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    // The part of the display within the rectangle, as shown now.
    QImage Shot(const QRect& rect)
    {
        const QString path = m_shots.filePath(QStringLiteral("display-%1.png").arg(++m_count));
        const QString error = Screenshot(path);
        if (!error.isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            return {};
        }
        return QImage(path).convertToFormat(QImage::Format_RGB32).copy(rect);
    }
    // Whether the radio received the frame (hex text) since the frame index.
    bool Received(const QByteArray& frame, qsizetype from)
    {
        const QList<QByteArray> all = Radio().frames();
        return std::any_of(all.cbegin() + std::min(from, all.size()), all.cend(),
                           [&frame](const QByteArray& f) { return f == QByteArray::fromHex(frame); });
    }
    QTemporaryDir m_shots;
    int m_count = 0;
    // The radio the next test starts on: its faults, armed later.
    testsupport::Simulator::Options m_radioOptions;
};

} // namespace

TEST_P(CorvaneSilentRadio, TheWindowsGoOnWhileTheManagerWaitsAndCancelGivesUp)
{
    m_radioOptions.faults << QStringLiteral("no-answer:every=3");
    m_radioOptions.faultsDisarmed = true;
    ASSERT_TRUE(StartCorvane());
    QRect clock;
    ASSERT_TRUE(WaitFor([&] {
        clock = ParseRect(Ask(QStringLiteral("locate CClockStatic")));
        return clock.isValid();
    })) << "the panel's clock does not show";

    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype before = Radio().frames().size();
    ASSERT_TRUE(Input().Key(QStringLiteral("F7")));
    // The Manager has begun reading its first page (the antenna sockets,
    // which the panel's poll never asks for on their own).
    ASSERT_TRUE(WaitFor([&] { return Received("007A0000BB", before); }))
        << "the Manager did not start reading the radio";

    // The clock goes on: its picture changes while the reads go on.
    const QImage first = Shot(clock);
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(WaitFor([&] { return Shot(clock) != first; }, 8000))
        << "the panel's clock stopped while the program waited for the radio";

    // The program says that it waits, and Cancel (of the modal window, searched first) gives up.
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QStringLiteral("QProgressDialog|")); }))
        << "nothing said that the program waits for the radio; the active modal window: "
        << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("QProgressDialog|FT-817 Manager"));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Cancel")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QStringLiteral("none"); }))
        << "still open: " << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitUntilActive(CorvaneProbe()));
    for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
        EXPECT_NE(w.className, QStringLiteral("CMenuManager")) << "the Manager opened after all";

    // Nothing was written to the radio.
    const QList<QByteArray> all = Radio().frames();
    EXPECT_EQ(std::count_if(all.cbegin(), all.cend(),
                            [](const QByteArray& f) { return f.size() == 5 && uint8_t(f[4]) == 0xBC; }),
              0);
}

TEST_P(CorvaneSilentRadio, ApplySaysWhichReadsWentUnansweredNotThatTheRadioRefused)
{
    // Semi break-in's pair is never answered once the faults are armed: the
    // change is not written, and the operator is told of the read, not of a
    // refusal. Settings left as read are not named: the radio keeps them.
    m_radioOptions.faults << QStringLiteral("no-answer:op=BB,addr=0058");
    m_radioOptions.faultsDisarmed = true;
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Input().Key(QStringLiteral("F7")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QStringLiteral("CMenuManager|FT-817 Manager"); }))
        << "the Manager did not open: " << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("item:CW")));
    // A check box takes a click on its box or its text, not on the rest of its row.
    QRect semiBreakIn;
    ASSERT_TRUE(WaitFor([&] {
        semiBreakIn = ParseRect(Ask(QStringLiteral("locate button:Semi break-in")));
        return semiBreakIn.isValid();
    }));
    ASSERT_TRUE(Input().Click(QPoint(semiBreakIn.left() + semiBreakIn.height() / 2, semiBreakIn.center().y())));

    ASSERT_TRUE(Radio().setFaultsArmed(true));
    const qsizetype before = Radio().frames().size();
    ExpectBox(CorvaneProbe(), QStringLiteral("FT-817 Manager"));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Apply")));
    // The program answers while it waits, and says that it waits.
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QStringLiteral("QProgressDialog|")); }))
        << "nothing said that the program waits for the radio; the active modal window: "
        << Ask(QStringLiteral("modal")).toStdString();
    const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Manager"),
                               QStringLiteral("The FT-817 gave no sure answer when semi break-in (CW) was read, so it was "
                                              "not written."));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->text.contains(QStringLiteral("did not take"))) << box->text.toStdString();
    // Semi break-in, never read, did not go out; nor the speed, not changed.
    const QList<QByteArray> all = Radio().frames();
    const auto writesAt = [&](uint8_t low) {
        return std::count_if(all.cbegin() + before, all.cend(), [low](const QByteArray& f) {
            return f.size() == 5 && uint8_t(f[4]) == 0xBC && uint8_t(f[0]) == 0 && uint8_t(f[1]) == low;
        });
    };
    EXPECT_EQ(writesAt(0x58), 0);
    EXPECT_EQ(writesAt(0x62), 0);
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Cancel")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QStringLiteral("none"); }))
        << "still open: " << Ask(QStringLiteral("modal")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneSilentRadio, kScreenSizes, ScreenSizeName);
