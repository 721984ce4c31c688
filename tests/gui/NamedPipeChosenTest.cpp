// A named pipe chosen in a file chooser of either running program, with real
// keys: its path typed into the chooser, Return. The chooser says it is no
// file and asks again; Escape leaves it. The program goes on meanwhile (it
// answers, FT-817 Corvane polls the radio), nothing was read, and the pipe is
// left as it was.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/Fifo.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class NamedPipeChosen : public testsupport::BrevioPanes<GuiTest> {
protected:
    // Until the program's open chooser titled so shows with the keyboard in
    // it, unanswered.
    bool ChooserUp(ProbeClient& probe, const QString& title, int shown)
    {
        return WaitFor([&] {
            int open = 0;
            for (const Box& box : Boxes(probe))
                if (box.kind == QLatin1String("open file") && box.caption == title)
                    open += box.answered ? 0 : 1;
            int all = 0;
            for (const Box& box : Boxes(probe))
                all += box.kind == QLatin1String("open file") && box.caption == title ? 1 : 0;
            return open == 1 && all == shown &&
                   probe.Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == title;
        });
    }
    // The pipe's path typed over the chooser's name, and Return (once more
    // when the first went to the chooser's list of completions).
    bool ChoosePipe(ProbeClient& probe, const QString& title, const QString& pipe)
    {
        if (!Input().Key(QStringLiteral("ctrl+a")) || !Input().Type(pipe) || !Input().Key(QStringLiteral("Return")))
            return false;
        const auto chooserLeft = [&] {
            for (const Box& box : Boxes(probe))
                if (box.kind == QLatin1String("open file") && box.caption == title && !box.answered)
                    return false;
            return true;
        };
        return WaitFor(chooserLeft, 3000) || Input().Key(QStringLiteral("Return"));
    }
    // The refusal answered, the chooser back, and left with Escape.
    void RefusedAndLeft(ProbeClient& probe, const QString& title, const QString& pipe)
    {
        const auto refused = AnswerBox(probe, title, pipe + QStringLiteral("\nIt is a named pipe (FIFO), not a file."));
        ASSERT_TRUE(refused) << "no word of the pipe; the program answers: " << probe.Ask(QStringLiteral("ping"), 2000).toStdString();
        EXPECT_TRUE(refused->text.endsWith(QStringLiteral("Choose a file."))) << refused->text.toStdString();
        ASSERT_TRUE(ChooserUp(probe, title, 2)) << "the chooser did not come again: " << probe.Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        EXPECT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("none")) ||
                                         !probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog")); }))
            << probe.Ask(QStringLiteral("modal")).toStdString();
        EXPECT_TRUE(testsupport::IsFifo(pipe)) << "the pipe was replaced";
    }
};

} // namespace

TEST_F(NamedPipeChosen, CorvanesCloneLoadRefusesItAndPollsOn)
{
    ASSERT_TRUE(StartCorvane());
    const QString pipe = Corvane().Folder() + QStringLiteral("/x.txt");
    ASSERT_TRUE(testsupport::MakeFifo(pipe));
    const QString title = QStringLiteral("Clone FT-817 Data");
    ExpectBox(CorvaneProbe(), title, QStringLiteral("Text Files"));

    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Clone > Load from File")));
    ASSERT_TRUE(WaitFor([&] { return CentreOf(CorvaneProbe(), QStringLiteral("button:Load From")) != QPoint(); }));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Load From")));
    ASSERT_TRUE(ChooserUp(CorvaneProbe(), title, 1)) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ChoosePipe(CorvaneProbe(), title, pipe)) << Input().ErrorText().toStdString();
    RefusedAndLeft(CorvaneProbe(), title, pipe);
    if (HasFatalFailure())
        return;

    // Back in the clone window; the radio is polled on.
    const qsizetype before = Radio().frames().size();
    EXPECT_TRUE(WaitFor([&] { return Radio().frames().size() > before + 3; })) << "the poll stopped";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntilActive(CorvaneProbe()));
}

TEST_F(NamedPipeChosen, BreviosTxOpenFileRefusesItAndTheTransmitPaneStaysEmpty)
{
    const QString pipe = Brevio().Folder() + QStringLiteral("/x.txt");
    ASSERT_TRUE(testsupport::MakeFifo(pipe));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    const QString title = QStringLiteral("Open Text File");
    ExpectBox(BrevioProbe(), title, QStringLiteral("Text Files"));

    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(ChooserUp(BrevioProbe(), title, 1)) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(ChoosePipe(BrevioProbe(), title, pipe)) << Input().ErrorText().toStdString();
    RefusedAndLeft(BrevioProbe(), title, pipe);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(Text(kTx), QString());
}
