// The Super Browser opened as the operator opens it (F7, then its transmit
// panel's button), maximised over channel 1 on a small screen and on a large
// one, and then restored with its window's Restore button: the whole view
// lies inside its window and the window inside the window area, so nothing
// needs scrolling to be reached (restored at 1024x768 the window reached
// below the area's edge, which scrolled, and the transmit pane and the last
// tag rows lay beyond it), and the transmit pane is several lines high
// without a splitter being dragged.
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
    // The Super Browser's window in the state ("max", "normal").
    QRect Frame(const QString& state)
    {
        QRect frame;
        const bool found = WaitFor([&] {
            for (const Window& w : ParseGeometry(BrevioProbe().Ask(QStringLiteral("geometry"))))
                if (w.className == QLatin1String("CSuperFrame") && w.state == state)
                    frame = w.rect;
            return frame.isValid();
        });
        EXPECT_TRUE(found) << BrevioProbe().Ask(QStringLiteral("geometry")).toStdString();
        return frame;
    }
    // The view, its transmit pane, Start button and tags list inside the
    // window, the window inside the window area, none of them scrolling.
    void ExpectWhole(const QRect& frame)
    {
        const QRect view = Locate(QStringLiteral("CSuperView"));
        const QRect tx = Locate(QStringLiteral("CSuperView>CTxTextWindow"));
        const QRect start = Locate(QStringLiteral("CSuperView>#1146"));
        const QRect tags = Locate(QStringLiteral("CSuperView>#1083"));
        const QRect area = Locate(QStringLiteral("QMdiArea"));
        ASSERT_TRUE(view.isValid() && tx.isValid() && start.isValid() && tags.isValid() && area.isValid());
        EXPECT_TRUE(area.contains(frame)) << "the window " << Describe(frame).toStdString()
                                          << " reaches beyond the window area " << Describe(area).toStdString();
        EXPECT_TRUE(BrevioProbe().Ask(QStringLiteral("scroll QMdiArea")).endsWith(QLatin1String(" 0")))
            << "the window area scrolls: " << BrevioProbe().Ask(QStringLiteral("scroll QMdiArea")).toStdString();
        EXPECT_TRUE(frame.contains(view)) << "the view " << Describe(view).toStdString() << " does not fit its window "
                                          << Describe(frame).toStdString() << ": it scrolls";
        EXPECT_TRUE(frame.contains(tx)) << "the transmit pane " << Describe(tx).toStdString() << " is outside the window "
                                        << Describe(frame).toStdString();
        EXPECT_TRUE(frame.contains(start)) << "the Start button " << Describe(start).toStdString()
                                           << " is outside the window " << Describe(frame).toStdString();
        EXPECT_TRUE(frame.contains(tags)) << "the tags list " << Describe(tags).toStdString()
                                          << " is outside the window " << Describe(frame).toStdString();
        // All of its rows, Rcvd and Notes the last, shown without scrolling.
        EXPECT_TRUE(BrevioProbe().Ask(QStringLiteral("scroll CSuperView>#1083")).endsWith(QLatin1String(" 0")))
            << "the tags list scrolls: " << BrevioProbe().Ask(QStringLiteral("scroll CSuperView>#1083")).toStdString();
        EXPECT_GE(tx.height(), 3 * kLine + kFrame) << "the transmit pane is " << tx.height() << " pixels high";
    }
    // Typed into, the transmit pane shows what is typed.
    void ExpectTyping(const QString& text)
    {
        ASSERT_TRUE(FocusOn(BrevioProbe(), QStringLiteral("CSuperView>CTxTextWindow")));
        ASSERT_TRUE(Input().Type(text)) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] {
            return BrevioProbe().Ask(QStringLiteral("text CSuperView>CTxTextWindow")).contains(text);
        }));
    }
};

} // namespace

TEST_P(BrevioSuperBrowserFits, TransmitPanelInSightAndSeveralLinesHigh)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    const QRect frame = Frame(QStringLiteral("max"));
    ASSERT_TRUE(frame.isValid());
    ExpectWhole(frame);
    ExpectTyping(QStringLiteral("cq de hb9tst"));
}

TEST_P(BrevioSuperBrowserFits, RestoredTheWindowFitsTheWindowAreaToo)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    ASSERT_TRUE(Frame(QStringLiteral("max")).isValid());
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("titlebutton:CSuperFrame/restore")));
    const QRect frame = Frame(QStringLiteral("normal"));
    ASSERT_TRUE(frame.isValid());
    // Once it has settled where it goes.
    QRect settled;
    WaitFor([&] {
        const QRect now = Frame(QStringLiteral("normal"));
        const bool same = now == settled;
        settled = now;
        return same;
    });
    ExpectWhole(settled);
    ExpectTyping(QStringLiteral("qrz de hb9tst"));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioSuperBrowserFits, kScreenSizes, ScreenSizeName);
