// The Super Browser's "Select Channel" dialog (a double click on a signal's
// box) from the keyboard: Return hands the signal to the channel whose
// button has the keyboard, channel 1's as the dialog opens, and the chosen
// channel's window comes to the front with it. (Return took Cancel and
// closed the dialog without the hand-off.)
#include "GuiTest.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioSelectChannelKeys : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString MainTitle() { return Ask(QStringLiteral("main")).section(QLatin1Char('|'), 1, 1); }
};

} // namespace

TEST_F(BrevioSelectChannelKeys, ReturnHandsTheSignalToTheChannelWhoseButtonHasTheKeyboard)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(false));
    struct Row {
        const char* keys;  // pressed in the dialog before Return
        int channel;
    };
    const Row rows[] = {{"", 1}, {"Tab Tab", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("channel ") + std::to_string(row.channel));
        const QString front = QStringLiteral(" - [Ch %1: ").arg(row.channel);
        // The browser in front, with a signal's box.
        if (!MainTitle().contains(QStringLiteral(" - [Super Browser, ")))
            ASSERT_TRUE(Input().Key(QStringLiteral("F7")));
        QRect box;
        ASSERT_TRUE(WaitFor([&] {
            box = ParseRect(Ask(QStringLiteral("browser-box")));
            return box.isValid() && MainTitle().contains(QStringLiteral(" - [Super Browser, "));
        })) << MainTitle().toStdString();
        ASSERT_TRUE(Input().Click(box.center(), XInput::kLeft, 2)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CBrowserQuick|")); }))
            << Ask(QStringLiteral("modal")).toStdString();
        if (*row.keys)
            ASSERT_TRUE(Input().Key(QString::fromLatin1(row.keys)));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
            << Ask(QStringLiteral("modal")).toStdString();
        EXPECT_TRUE(WaitFor([&] { return MainTitle().contains(front); }))
            << "after Return the main window is titled \"" << MainTitle().toStdString() << "\"";
    }
}
