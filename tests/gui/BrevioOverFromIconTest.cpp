// An over started from a window down to its icon, in the running PSK31
// Brevio on the operator's small screen, with real keys and clicks, the radio
// keyed by the RTS line of a stand-in COM port that writes down every change
// of its lines and the output recorded into a wave file: F1, F2 and a macro
// of the macros bar that sends at once in channel 1's window, F1 and F2 in
// the Super Browser's, each minimised by its title-bar button while
// maximised or while at its normal size; and F1 and F2 in channel 1's
// window while FT-817 Corvane's window covers PSK31 Brevio's, the keyboard
// left in the pane (as a window manager whose focus follows the mouse leaves
// it): PSK31 Brevio's window comes up over it. The window comes back as it was
// before it went down, its transmit pane in sight, for the operator to see
// the over and its sent marks; the pane marks sent exactly what a receiver
// prints of the file, and the letters typed next go into the pane. Left as an
// icon, the over went out unseen until Escape.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/MacroFiles.h"
#include "support/WaveDecoder.h"

#include <QFile>
#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testsupport::kTxDelay;

enum class Way { F1, F2, Macro };

struct Row {
    const char* name;
    Way way;
    const char* text;  // typed into the pane, or the macro's
    bool maximised;    // the window's state before it went down to its icon
    bool browser;      // the Super Browser's window, else channel 1's
    bool covered = false;  // PSK31 Brevio's window under FT-817 Corvane's, not an icon
};

// F1 and the macro leave the over running: "[stop]" ends it. F2 ends it
// once the text has gone.
const Row kRows[] = {
    {"F1FromMaximised", Way::F1, "the quick[stop]", true, false},
    {"F1FromNormal", Way::F1, "the quick[stop]", false, false},
    {"F2FromMaximised", Way::F2, "the quick", true, false},
    {"F2FromNormal", Way::F2, "the quick", false, false},
    {"MacroFromMaximised", Way::Macro, "the quick[stop]", true, false},
    {"MacroFromNormal", Way::Macro, "the quick[stop]", false, false},
    {"SuperBrowserF1FromMaximised", Way::F1, "the quick[stop]", true, true},
    {"SuperBrowserF2FromNormal", Way::F2, "the quick", false, true},
    {"F1UnderAnotherProgram", Way::F1, "the quick[stop]", true, false, true},
    {"F2UnderAnotherProgram", Way::F2, "the quick", false, false, true},
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// What a pane's text sends: "[stop]" never goes on air.
QString AsSent(QString text)
{
    return text.remove(QStringLiteral("[stop]"), Qt::CaseInsensitive);
}

class OverFromIcon : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
    ~OverFromIcon() override { qunsetenv("PSKMODEM117_PTT_FILE"); }
    QSize ScreenSize() const override { return QSize(1024, 768); }
    QString State() { return Ask(QStringLiteral("state")); }
    bool OverUnderWay() { return State().contains(QLatin1String(" over=1 ")); }
    bool RtsKeyed() { return testsupport::LastRtsKeyed(m_lines); }
    QString Pane() const { return GetParam().browser ? kBrowserTx : QStringLiteral("CFrameRx=Ch 1>CTxTextWindow"); }
    QString WindowState()
    {
        const auto window = GetParam().browser ? FindWindow(BrevioProbe(), QStringLiteral("CSuperFrame")) : BrevioChannel(1);
        return window ? window->state : QString();
    }
    bool ClickTitleButton(const char* kind)
    {
        const QString frame = GetParam().browser ? QStringLiteral("CSuperFrame") : QStringLiteral("CFrameRx=Ch 1");
        const QRect button = ParseRect(
            SteadyAnswer(BrevioProbe(), QStringLiteral("locate titlebutton:%1/%2").arg(frame, QLatin1String(kind))));
        return button.isValid() && Input().Click(button.center());
    }
    // PSK31 Brevio's main window above FT-817 Corvane's.
    bool BrevioAbove(qulonglong brevio, qulonglong corvane)
    {
        const QList<qulonglong> order = Input().Stacking();
        return order.indexOf(brevio) > order.indexOf(corvane) && order.indexOf(corvane) >= 0;
    }
    // The transmit pane where the operator sees it: shown whole in the
    // window area, its window not an icon.
    bool PaneInSight()
    {
        const QRect area = ParseRect(Ask(QStringLiteral("locate QMdiArea")));
        const QRect pane = ParseRect(Ask(QStringLiteral("locate ") + Pane()));
        return WindowState() != QLatin1String("min") && pane.isValid() && area.contains(pane);
    }

    QString m_lines;
};

} // namespace

TEST_P(OverFromIcon, TheWindowComesBackWithThePaneAndItsSentMarks)
{
    const Row& row = GetParam();
    const QString text = QString::fromLatin1(row.text);
    m_lines = Brevio().Folder() + QStringLiteral("/com1-lines.txt");
    qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(m_lines));
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:"), 1);
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:"), 1);
    Brevio().SetStoredValue(kTxDelay, 0);
    if (row.covered)
        Brevio().SetStoredValue(testsupport::kPttThroughCorvane, 0);
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    if (row.way == Way::Macro)
        ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, text, 0x02));
    ASSERT_TRUE(StartBrevio());
    // Opened over channel 1, maximised as it is, its panel on the
    // demonstration's station at 1500 Hz.
    if (row.browser) {
        ASSERT_TRUE(OpenSuperBrowser());
        ASSERT_TRUE(TuneSuperBrowser(1500));
    }

    const QString pane = Pane();
    ASSERT_TRUE(WaitFor([&] { return WindowState() == QLatin1String("max"); })) << Ask(QStringLiteral("geometry")).toStdString();
    if (!row.maximised) {
        ASSERT_TRUE(ClickTitleButton("restore"));
        ASSERT_TRUE(WaitFor([&] { return WindowState() == QLatin1String("normal"); }))
            << Ask(QStringLiteral("geometry")).toStdString();
    }
    const QString before = WindowState();
    ASSERT_TRUE(FocusOn(BrevioProbe(), pane));
    if (row.way != Way::Macro) {
        ASSERT_TRUE(Input().Type(text)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Text(pane) == text; })) << Text(pane).toStdString();
    }
    qulonglong brevio = 0;
    qulonglong corvane = 0;
    if (row.covered) {
        brevio = Input().ActiveWindow();
        ASSERT_EQ(Input().PidOf(brevio), Brevio().Pid());
        ASSERT_TRUE(StartCorvane());
        corvane = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^FT-817 Corvane"));
        ASSERT_TRUE(corvane && Input().Activate(corvane)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(Input().Focus(brevio)) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Input().FocusPid() == Brevio().Pid() && HasFocus(BrevioProbe(), pane); }))
            << "the keyboard is in " << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_FALSE(BrevioAbove(brevio, corvane)) << "PSK31 Brevio's window is not covered";
    } else {
        ASSERT_TRUE(ClickTitleButton("min"));
        ASSERT_TRUE(WaitFor([&] { return WindowState() == QLatin1String("min"); })) << Ask(QStringLiteral("geometry")).toStdString();
    }
    ASSERT_FALSE(RtsKeyed());

    switch (row.way) {
    case Way::F1:
        ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
        break;
    case Way::F2:
        ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
        break;
    case Way::Macro:
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CMacrosBar>item:[0] M0")));
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return RtsKeyed() || OverUnderWay() || Transmitting(); }))
        << "the over never began: " << State().toStdString();
    EXPECT_TRUE(WaitFor([&] { return WindowState() == before && PaneInSight(); }))
        << "the window is " << WindowState().toStdString() << " (" << before.toStdString() << " before its icon), its pane at "
        << Ask(QStringLiteral("locate ") + pane).toStdString() << ": " << Ask(QStringLiteral("geometry")).toStdString();
    if (row.covered)
        EXPECT_TRUE(WaitFor([&] { return BrevioAbove(brevio, corvane); }))
            << "PSK31 Brevio's window stays under FT-817 Corvane's while the over goes out";

    // Nothing more from the operator: the over ends by itself.
    ASSERT_TRUE(WaitFor([&] { return !Transmitting() && !OverUnderWay() && !RtsKeyed(); }))
        << "still on air: " << State().toStdString();
    EXPECT_TRUE(PaneInSight()) << Ask(QStringLiteral("geometry")).toStdString();
    EXPECT_EQ(Text(pane), text);
    EXPECT_EQ(MarkedSent(pane), text);
    EXPECT_EQ(Struck(pane), text);
    ASSERT_TRUE(WaitFor([&] { return testsupport::ReversalsAtTheEnd(output) >= 0; })) << "the file ends inside the over";
    EXPECT_EQ(OnAir(output), AsSent(MarkedSent(pane)));

    // The keyboard back in the pane, for the next over's words.
    ASSERT_TRUE(Input().Type(QStringLiteral("k")));
    EXPECT_TRUE(WaitFor([&] { return Text(pane) == text + QLatin1Char('k'); }))
        << "the pane holds \"" << Text(pane).toStdString() << "\", the keyboard is in "
        << Ask(QStringLiteral("focus")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, OverFromIcon, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
