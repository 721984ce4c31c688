// FT-817 Corvane's main title names the window in front of its window area,
// on the operator's two screens: the maximised front panel as it starts, the
// I/O log once it comes up at its normal size over the panel (from the View
// menu, or from its icon with a double click), and the panel again once it
// is brought back in front or the log goes down to its icon.
#include "GuiTest.h"

#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kIoLog = QStringLiteral("CIOLogFrame");
const QString kDisplay = QStringLiteral("CDisplayFrame");

class CorvaneMainTitle : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString MainTitle() { return Ask(QStringLiteral("main")).section(QLatin1Char('|'), 1, 1); }
    // Until the title names that window alone, after the program's own title.
    bool Names(const QString& window)
    {
        const QRegularExpression named(QStringLiteral(R"(^FT-817 Corvane v[^\[\]]* - \[%1\]$)")
                                           .arg(QRegularExpression::escape(window)));
        return WaitFor([&] { return named.match(MainTitle()).hasMatch(); }) &&
               named.match(SteadyAnswer(CorvaneProbe(), QStringLiteral("main")).section(QLatin1Char('|'), 1, 1))
                   .hasMatch();
    }
    std::optional<Window> Find(const QString& cls) { return FindWindow(CorvaneProbe(), cls); }
    bool InState(const QString& cls, const QString& state)
    {
        const std::optional<Window> w = Find(cls);
        return w && w->state == state;
    }
    bool Choose(const QString& item)
    {
        return WaitUntilActive(CorvaneProbe()) && ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+v"), item);
    }
};

} // namespace

TEST_P(CorvaneMainTitle, NamesTheWindowInFront)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(WaitFor([&] { return InState(kDisplay, QStringLiteral("max")) && InState(kIoLog, QStringLiteral("min")); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(Names(QStringLiteral("Display"))) << MainTitle().toStdString();

    // The I/O log up at its normal size over the maximised panel.
    ASSERT_TRUE(Choose(QStringLiteral("I/O Logfile Display")));
    ASSERT_TRUE(WaitFor([&] { return InState(kIoLog, QStringLiteral("normal")); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(InState(kDisplay, QStringLiteral("max"))) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(Names(QStringLiteral("I/O Logfile"))) << MainTitle().toStdString();

    // The panel brought back in front.
    ASSERT_TRUE(Choose(QStringLiteral("Radio Display")));
    EXPECT_TRUE(Names(QStringLiteral("Display"))) << MainTitle().toStdString();

    // The log in front again, then down to its icon by its button.
    ASSERT_TRUE(Choose(QStringLiteral("I/O Logfile Display")));
    EXPECT_TRUE(Names(QStringLiteral("I/O Logfile"))) << MainTitle().toStdString();
    const QRect minimise = ParseRect(Ask(QStringLiteral("locate titlebutton:%1/min").arg(kIoLog)));
    ASSERT_TRUE(minimise.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Click(minimise.center()));
    ASSERT_TRUE(WaitFor([&] { return InState(kIoLog, QStringLiteral("min")); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(Names(QStringLiteral("Display"))) << MainTitle().toStdString();

    // Up from its icon with a double click on its title.
    const std::optional<Window> icon = Find(kIoLog);
    ASSERT_TRUE(icon.has_value());
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    ASSERT_TRUE(Input().Click(QPoint(icon->rect.x() + icon->rect.width() * 2 / 5, icon->rect.center().y()),
                              XInput::kLeft, 2));
    ASSERT_TRUE(WaitFor([&] { return InState(kIoLog, QStringLiteral("normal")); }))
        << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_TRUE(Names(QStringLiteral("I/O Logfile"))) << MainTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneMainTitle, kScreenSizes, ScreenSizeName);
