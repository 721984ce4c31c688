// The status bar's message read whole on both screens: "QT9ABC" typed as
// the Tags bar's Locator with real clicks and keys is refused with a
// sentence that says what a locator is, longer than the room the panes
// leave it at 1024 pixels wide, where the Clock error pane cut it short.
// It wraps onto lines of its own, the bar growing while it shows.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

class StatusMessage : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect TagCell(const QString& title) { return ParseRect(Ask(QStringLiteral("tag ") + title).section(QLatin1Char('|'), 0, 0)); }
    QString Message() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
};

} // namespace

TEST_P(StatusMessage, ARefusedLocatorIsToldWhole)
{
    ASSERT_TRUE(StartBrevio());
    const QRect cell = TagCell(QStringLiteral("Locator"));
    ASSERT_TRUE(cell.isValid()) << Ask(QStringLiteral("tag Locator")).toStdString();
    ASSERT_TRUE(Input().Click(cell.center()));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT9ABC")));
    // The edit ends as the operator goes on in the transmit pane.
    ASSERT_TRUE(ClickOn(BrevioProbe(), kTx));
    ASSERT_TRUE(WaitFor([&] { return Message().startsWith(QLatin1String("\"QT9ABC\" is not a locator: ")); }))
        << Message().toStdString();
    EXPECT_TRUE(Message().endsWith(QLatin1String("(such as JO01AA).")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("message-whole")).startsWith(QLatin1String("whole=1 ")); }))
        << Ask(QStringLiteral("message-whole")).toStdString();
    // The panes beside it still show.
    EXPECT_TRUE(Unescape(Ask(QStringLiteral("status"))).contains(QLatin1String("|PTT: None|"))) << Ask(QStringLiteral("status")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, StatusMessage, kScreenSizes, ScreenSizeName);
