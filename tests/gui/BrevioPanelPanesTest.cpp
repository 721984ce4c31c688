// The Super Browser's transmit panel in the running program at 1024x768
// and 1600x1000, with the real mouse: its receive pane made smaller with
// the splitter while it shows its last line goes on showing new text as it
// comes (it stopped, its last lines out of sight, until scrolled by hand);
// the splitters leave each text window a usable size however far they are
// dragged (the receive pane went down to a line, the text column to a
// sliver). And Rx > Save To File offers the data folder, not the folder a
// file was last opened from.
#include "GuiTest.h"
#include "dsp/EngineHarness.h"
#include "support/BrevioPanes.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kHz = 1000;
const QString kBrowserRx = QStringLiteral("CSuperView>CRxTextWindow");
const QString kBrowserTx = QStringLiteral("CSuperView>CTxTextWindow");
const QString kMacros = QStringLiteral("CSuperView>#1236");

class PanelPanes : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    // A station at 1000 Hz sending short numbered lines, a line a second or
    // so, for a minute and more.
    static QString Recording()
    {
        std::string text;
        for (int i = 10; i < 99; ++i)
            text += "n" + std::to_string(i) + "\r";
        const std::string path = dsptest::scratchPath("panel-lines.wav");
        dsptest::transmitToFile(path, dsptest::TxRequest{text, 0, kHz});
        return QString::fromStdString(path);
    }
    QRect Where(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    // The pane's scroll bar: "value maximum".
    QList<int> Scroll(const QString& pane)
    {
        QList<int> v;
        for (const QString& n : Ask(QStringLiteral("scroll ") + pane).split(QLatin1Char(' ')))
            v << n.toInt();
        return v.size() == 2 ? v : QList<int>{-1, -2};
    }
    bool AtItsEnd(const QString& pane)
    {
        const QList<int> s = Scroll(pane);
        return s[0] == s[1];
    }
    int Length(const QString& pane) { return int(Text(pane).size()); }
    // A press in the gap between the receive and the transmit window,
    // dragged by dy, let go; true once the receive window's height changed.
    bool DragRows(int dy)
    {
        const QRect rx = Where(kBrowserRx);
        const QRect tx = Where(kBrowserTx);
        const QPoint gap(rx.center().x(), (rx.bottom() + tx.top()) / 2 + 1);
        return Drag(gap, QPoint(0, dy)) && WaitFor([&] { return Where(kBrowserRx).height() != rx.height(); }, 3000);
    }
};

} // namespace

TEST_P(PanelPanes, TheReceivePaneFollowsNewTextAfterTheSplitterAndEveryPaneKeepsAUsableSize)
{
    const QString recording = Recording();
    ASSERT_TRUE(StartBrevio({}, recording));
    ASSERT_TRUE(OpenSuperBrowser(true));
    ASSERT_TRUE(TuneSuperBrowser(kHz));
    ASSERT_TRUE(WaitFor([&] { return Text(kBrowserRx).contains(QStringLiteral("n1")); }, 20000))
        << Text(kBrowserRx).toStdString();

    // Made a little smaller while new lines come: it overflows, and shows
    // its end.
    const int first = Where(kBrowserRx).height();
    ASSERT_TRUE(DragRows(-first / 5)) << first;
    ASSERT_TRUE(WaitFor([&] { return Scroll(kBrowserRx)[1] > 0 && AtItsEnd(kBrowserRx); }, 20000))
        << Ask(QStringLiteral("scroll ") + kBrowserRx).toStdString();

    // Smaller again, past what it can take, while it shows its end: it
    // stops at three lines and follows what comes after.
    const int second = Where(kBrowserRx).height();
    ASSERT_TRUE(DragRows(-second - 100)) << first << " then " << second;
    const int before = Length(kBrowserRx);
    ASSERT_TRUE(WaitFor([&] { return Length(kBrowserRx) >= before + 8; }, 20000));
    EXPECT_TRUE(WaitFor([&] { return AtItsEnd(kBrowserRx); }, 3000))
        << "new text came but the pane stayed where it was: " << Ask(QStringLiteral("scroll ") + kBrowserRx).toStdString();
    EXPECT_GE(Where(kBrowserRx).height(), 45) << "the receive pane keeps three lines";

    // The transmit window the same way down.
    const QRect rx = Where(kBrowserRx);
    const QRect tx = Where(kBrowserTx);
    ASSERT_TRUE(Drag(QPoint(rx.center().x(), (rx.bottom() + tx.top()) / 2 + 1), QPoint(0, tx.height() + 100)));
    EXPECT_TRUE(WaitFor([&] { return Where(kBrowserTx).height() != tx.height(); }, 3000));
    EXPECT_GE(Where(kBrowserTx).height(), 45) << "the transmit pane keeps three lines";

    // The text column dragged to the left edge keeps some words' width.
    const QRect column = Where(kBrowserRx);
    const QRect macros = Where(kMacros);
    ASSERT_TRUE(Drag(QPoint((column.right() + macros.left()) / 2 + 1, macros.top() + 10),
                     QPoint(-column.width() - 100, 0)));
    EXPECT_TRUE(WaitFor([&] { return Where(kBrowserRx).width() != column.width(); }, 3000));
    EXPECT_GE(Where(kBrowserRx).width(), 120) << "the text column keeps twenty characters";
    EXPECT_EQ(Where(kBrowserTx).width(), Where(kBrowserRx).width());
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelPanes, ::testing::Values(QSize(1024, 768), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

namespace {
class SaveToFile : public testsupport::BrevioPanes<GuiTest> {};
} // namespace

// A file opened from a folder of its own (the program's, where its alarm
// sounds lie, say) and then Rx > Save To File: the chooser offers the
// channel's file among the program's data, where it was offered in the
// folder the file was opened from.
TEST_F(SaveToFile, TheChooserOffersTheDataFolderNotWhereAFileWasOpened)
{
    const QString opened = Brevio().Folder() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(opened));
    const QString words = opened + QStringLiteral("/words.txt");
    {
        QFile file(words);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cq de qt9xvk\n");
    }
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }));
    ASSERT_TRUE(Focused("QLineEdit"));
    ASSERT_TRUE(Input().Type(words));
    const auto closed = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor(closed));
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("cq de qt9xvk"); })) << Text(kTx).toStdString();
    // Some text to save.
    ASSERT_TRUE(WaitFor([&] { return !Text(kRx).isEmpty(); }));

    // The save chooser, which has no title of its own.
    ExpectBox(BrevioProbe(), QString(), QStringLiteral("Rich Text Files"));
    ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+r"), QStringLiteral("Save To File")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("chooser")) != QLatin1String("none"); }))
        << Ask(QStringLiteral("modal")).toStdString();
    const QStringList chooser = Ask(QStringLiteral("chooser")).split(QLatin1Char('|'));
    ASSERT_EQ(chooser.size(), 2);
    EXPECT_EQ(QDir(chooser[0]).canonicalPath(), QDir(BrevioDataFolder()).canonicalPath());
    EXPECT_EQ(chooser[1], QStringLiteral("PSK31 Brevio channel 1.rtf"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitFor(closed));
}
