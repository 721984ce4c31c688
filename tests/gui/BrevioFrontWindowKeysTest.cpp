// The keyboard follows the window the operator brings to the front in PSK31
// Brevio: a channel window or the Super Browser with its transmit panel
// shown, brought up with a key, from a menu, or back in front as a dialog
// closes over it, takes what is typed next into its transmit text. With
// real keys and clicks, on a small screen and on a large one.
#include "GuiTest.h"

#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString kBrowserTx = QStringLiteral("CSuperView>CTxTextWindow");
const QString kChannelTx = QStringLiteral("CFrameRx~^Ch 1:.*$>CTxTextWindow");

// How the operator brings a window to the front.
enum class Route { Key, Menu, DialogClosed };

struct FrontRow {
    const char* name;
    bool browser;        // the Super Browser, else channel 1
    Route route;
    const char* keys;    // Key: the chord; Menu: the menu path
    const char* word;    // typed once it is in front
};

// In this order: each row starts where the one before left the windows.
const FrontRow kRows[] = {
    {"View > Channel 1 over the Super Browser", false, Route::Menu, "View > Channel 1", "one"},
    {"F7 over channel 1", true, Route::Key, "F7", "two"},
    {"Alt+1 over the Super Browser", false, Route::Key, "alt+1", "three"},
    {"Browser > Display over channel 1", true, Route::Menu, "Browser > Display", "four"},
    {"the About box closed over the Super Browser", true, Route::DialogClosed, "Help > About PSK31 Brevio...", "five"},
    {"View > Channel 1 again", false, Route::Menu, "View > Channel 1", "six"},
    {"the About box closed over channel 1", false, Route::DialogClosed, "Help > About PSK31 Brevio...", "seven"},
};

class BrevioFrontWindowKeys : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    bool ModalShown() { return Ask(QStringLiteral("modal")) != QLatin1String("none"); }
};

} // namespace

TEST_P(BrevioFrontWindowKeys, TheWindowInFrontTakesWhatIsTypedInItsTransmitText)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenSuperBrowser(true));
    for (const FrontRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const QString target = row.browser ? kBrowserTx : kChannelTx;
        QString problem;
        switch (row.route) {
        case Route::Key:
            if (!Input().Key(QString::fromLatin1(row.keys)))
                problem = Input().ErrorText();
            break;
        case Route::Menu:
            if (!ChooseMenu(BrevioProbe(), QString::fromLatin1(row.keys)))
                problem = QStringLiteral("the menu did not open");
            break;
        case Route::DialogClosed:
            if (!ChooseMenu(BrevioProbe(), QString::fromLatin1(row.keys)) || !WaitFor([&] { return ModalShown(); }))
                problem = QStringLiteral("no dialog showed: ") + Ask(QStringLiteral("geometry"));
            else if (!Input().Key(QStringLiteral("Escape")) || !WaitFor([&] { return !ModalShown(); }))
                problem = QStringLiteral("Escape left the dialog open: ") + Ask(QStringLiteral("modal"));
            break;
        }
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // In front: its transmit text is on the screen.
        ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + target)).isValid(); }))
            << Ask(QStringLiteral("geometry")).toStdString();
        const QString word = QString::fromLatin1(row.word);
        ASSERT_TRUE(Input().Type(word + QLatin1Char(' '))) << Input().ErrorText().toStdString();
        const bool typed = WaitFor([&] { return Ask(QStringLiteral("text ") + target).contains(word); }, RowWaitMs(nullptr));
        ExpectRow(row.name, typed, QStringLiteral("\"%1\" did not reach its transmit text (\"%2\"); the keyboard is in %3")
                                       .arg(word, Ask(QStringLiteral("text ") + target), Ask(QStringLiteral("focus"))),
                  nullptr);
        if (!typed)
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioFrontWindowKeys, kScreenSizes, ScreenSizeName);
