// PSK31 Brevio's main title while the operator goes from one maximised
// window to another with the keys: F7 bringing the Super Browser in front of
// channel 1 and hiding it again, Ctrl+Tab and Ctrl+Shift+Tab between the
// two. Every title the main window takes on the way (also one the window
// system never gets to show) names the one window in front: never two
// windows at once ("... - [Super Browser, ...] - [Ch 1: ...]"), never none.
#include "GuiTest.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class BrevioMainTitle : public GuiTest {
protected:
    QString MainTitle() { return BrevioProbe().Ask(QStringLiteral("main")).section(QLatin1Char('|'), 1, 1); }
};

} // namespace

TEST_F(BrevioMainTitle, EveryTitleOnTheWayNamesTheWindowInFront)
{
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    // Channel 1 maximised, as a first start leaves it.
    ASSERT_TRUE(WaitFor([&] {
        const auto channel = BrevioChannel(1);
        return channel && channel->state == QLatin1String("max");
    })) << probe.Ask(QStringLiteral("geometry")).toStdString();
    const QRegularExpression oneWindow(QStringLiteral(R"(^PSK31 Brevio v\S+ - \[[^\[\]]+\]$)"));
    const QString channel = QStringLiteral(" - [Ch 1: ");
    const QString browser = QStringLiteral(" - [Super Browser, ");
    ASSERT_TRUE(WaitFor([&] { return MainTitle().contains(channel); })) << MainTitle().toStdString();
    probe.Ask(QStringLiteral("titles"));

    struct Step {
        const char* keys;
        const QString& front;
    };
    const Step steps[] = {
        {"F7", browser},          {"ctrl+Tab", channel}, {"ctrl+Tab", browser},
        {"ctrl+shift+Tab", channel}, {"F7", browser},    {"F7", channel},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        const QString other = &step.front == &channel ? browser : channel;
        ASSERT_TRUE(Input().Key(QString::fromLatin1(step.keys))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return MainTitle().contains(step.front); })) << MainTitle().toStdString();
        const QStringList titles = probe.Ask(QStringLiteral("titles")).split(QStringLiteral(" || "), Qt::SkipEmptyParts);
        ASSERT_FALSE(titles.isEmpty());
        for (const QString& title : titles)
            EXPECT_TRUE(oneWindow.match(title).hasMatch()) << "the main window was titled \"" << title.toStdString() << "\"";
        // Once the new window is named, the old one is not named again.
        qsizetype first = 0;
        while (first < titles.size() && !titles[first].contains(step.front))
            ++first;
        ASSERT_LT(first, titles.size()) << titles.join(QStringLiteral(" || ")).toStdString();
        for (qsizetype i = first; i < titles.size(); ++i)
            EXPECT_FALSE(titles[i].contains(other)) << titles.join(QStringLiteral(" || ")).toStdString();
    }
}
