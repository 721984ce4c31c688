// The Super Browser opened as the operator opens it (F7, then its transmit
// panel's button), maximised over channel 1 on a small screen and on a large
// one: the whole view lies inside its window, so nothing needs scrolling to
// be reached, and the transmit pane is several lines high without a
// splitter being dragged.
#include "GuiTest.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

// A line of the browser's 8-point font, with the pane's frame, takes no more
// than this; three of them are what an operator needs to see of an over.
constexpr int kLine = 16;
constexpr int kFrame = 6;

class BrevioSuperBrowserFits : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect Locate(const QString& target) { return ParseRect(BrevioProbe().Ask(QStringLiteral("locate ") + target)); }
    static QString Describe(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

} // namespace

TEST_P(BrevioSuperBrowserFits, TransmitPanelInSightAndSeveralLinesHigh)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    QRect frame;
    ASSERT_TRUE(WaitFor([&] {
        for (const Window& w : ParseGeometry(BrevioProbe().Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("CSuperFrame") && w.state == QLatin1String("max"))
                frame = w.rect;
        return frame.isValid();
    })) << BrevioProbe().Ask(QStringLiteral("geometry")).toStdString();
    const QRect view = Locate(QStringLiteral("CSuperView"));
    const QRect tx = Locate(QStringLiteral("CSuperView>CTxTextWindow"));
    const QRect start = Locate(QStringLiteral("CSuperView>#1146"));
    ASSERT_TRUE(view.isValid() && tx.isValid() && start.isValid());
    EXPECT_TRUE(frame.contains(view)) << "the view " << Describe(view).toStdString() << " does not fit its window "
                                      << Describe(frame).toStdString() << ": it scrolls";
    EXPECT_TRUE(frame.contains(tx)) << "the transmit pane " << Describe(tx).toStdString() << " is outside the window "
                                    << Describe(frame).toStdString();
    EXPECT_TRUE(frame.contains(start)) << "the Start button " << Describe(start).toStdString()
                                       << " is outside the window " << Describe(frame).toStdString();
    EXPECT_GE(tx.height(), 3 * kLine + kFrame) << "the transmit pane is " << tx.height() << " pixels high";
    // Typed into, it shows what is typed.
    ASSERT_TRUE(FocusOn(BrevioProbe(), QStringLiteral("CSuperView>CTxTextWindow")));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq de hb9tst"))) << Input().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return BrevioProbe().Ask(QStringLiteral("text CSuperView>CTxTextWindow")).contains(QLatin1String("cq de hb9tst"));
    }));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioSuperBrowserFits, kScreenSizes, ScreenSizeName);
