// A context menu opened with a real right-click in each kind of pane that
// has one, closed once with Escape and once by choosing an item with the
// mouse; the choice does what it says, and the pane goes on doing its work
// under the mouse and the keyboard afterwards: a receive pane goes on
// showing decoded text, a transmit pane takes typing, the waterfall tunes
// the channel on a click, the macros bar sends a clicked macro, the tags bar
// takes a typed value, FT-817 Corvane's front panel works its buttons.
#include "GuiTest.h"
#include "support/MacroFiles.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

enum class Pane { Receive, Transmit, Waterfall, Macros, Tags, FrontPanel };

struct MenuPane {
    Pane pane;
    const char* name;
    const char* target;    // where the right-click goes
    const char* choice;  // the item chosen the second time
    const char* defect;  // a known defect that makes both rows fail
};

const MenuPane kPanes[] = {
    {Pane::Receive, "receive pane", "CFrameRx~^(1|Ch 1:.*)$>CRxTextWindow", "Autoscroll New Text", nullptr},
    {Pane::Transmit, "transmit pane", "CFrameRx~^(1|Ch 1:.*)$>CTxTextWindow", "Erase All", nullptr},
    {Pane::Waterfall, "waterfall", "CDisplayCanvas", "Layout", nullptr},
    {Pane::Macros, "macros bar", "CMacrosBar>QListWidget", "Details", nullptr},
    {Pane::Tags, "tags bar", "CTagsBar>CEditableListCtrl", "Clear Values", nullptr},
    {Pane::FrontPanel, "front panel", "CFrequencyDisplay", "Fine Tuning", nullptr},
};

void PrintTo(const MenuPane& pane, std::ostream* os)
{
    *os << pane.name;
}

const QString kTxPane = QStringLiteral("CFrameRx~^(1|Ch 1:.*)$>CTxTextWindow");
const QString kRxPane = QStringLiteral("CFrameRx~^(1|Ch 1:.*)$>CRxTextWindow");
const QString kTags = QStringLiteral("CTagsBar>CEditableListCtrl");

// Channel 1 on the demonstration's station at 1500 Hz, which calls for most
// of the recording's loop (control 1006 of form 137: the receive frequency).
const QString kChannelOneFrequency = QStringLiteral("00000089 000003EE 00000000");

class ContextMenus : public GuiTest, public ::testing::WithParamInterface<MenuPane> {
protected:
    bool IsCorvane() const { return GetParam().pane == Pane::FrontPanel; }
    ProbeClient& Probe() { return IsCorvane() ? CorvaneProbe() : BrevioProbe(); }
    QString Ask(const QString& question) { return Probe().Ask(question); }

    bool MenuShown()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool Shows(const char* className)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String(className) && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool Ticked(const QString& item) { return Ask(QStringLiteral("action ") + item).endsWith(QLatin1String("checked=1")); }
    QString Text(const QString& target) { return Unescape(Ask(QStringLiteral("text ") + target)); }
    // Channel 1's receive frequency from its title ("Ch 1: 1500Hz"), or -1.
    int Frequency()
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry")))) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Ch 1: (\\d+)Hz")).match(w.title);
            if (w.className == QLatin1String("CFrameRx") && m.hasMatch())
                return m.captured(1).toInt();
        }
        return -1;
    }
    // A value typed into the tags bar's Callsign row, in place of what the
    // row held.
    bool TypeCallsign(const QString& call)
    {
        return ClickOn(Probe(), QStringLiteral("item:Callsign/1")) && Input().Key(QStringLiteral("ctrl+a")) &&
               Input().Type(call) &&
               Input().Key(QStringLiteral("Return")) &&
               WaitFor([&] { return Text(kTags).contains(QStringLiteral("Callsign\t") + call); });
    }

    // What the pane shows or does before the menu, so the check after it
    // sees new work.
    void Prepare(int round);
    // Whether the chosen item did what it says.
    bool ChoiceDone(QString* detail);
    // Whether the pane still does its work.
    bool StillWorks(int round, QString* detail);

    bool m_ticked = false;
    QString m_before;
};

void ContextMenus::Prepare(int round)
{
    switch (GetParam().pane) {
    case Pane::Receive:
        m_ticked = Ticked(QStringLiteral("Autoscroll New Text"));
        m_before = Text(kRxPane);
        // Text comes in before the menu.
        if (round == 0) {
            ASSERT_TRUE(WaitFor([&] { return Text(kRxPane).size() >= m_before.size() + 5; }, WaitMs()))
                << "no text decoded at 1500 Hz: " << Text(kRxPane).toStdString();
            m_before = Text(kRxPane);
        }
        break;
    case Pane::Transmit:
        ASSERT_TRUE(FocusOn(Probe(), kTxPane));
        ASSERT_TRUE(Input().Type(QStringLiteral("abc")));
        ASSERT_TRUE(WaitFor([&] { return Text(kTxPane).endsWith(QLatin1String("abc")); })) << Text(kTxPane).toStdString();
        break;
    case Pane::Waterfall:
        ASSERT_TRUE(WaitFor([&] { return Frequency() > 0; })) << Ask(QStringLiteral("geometry")).toStdString();
        break;
    case Pane::Macros:
        ASSERT_FALSE(Ticked(QStringLiteral("Details")));
        m_before = Text(kTxPane);
        break;
    case Pane::Tags:
        ASSERT_TRUE(TypeCallsign(QStringLiteral("G4TS%1").arg(round))) << Text(kTags).toStdString();
        break;
    case Pane::FrontPanel:
        break;
    }
}

bool ContextMenus::ChoiceDone(QString* detail)
{
    switch (GetParam().pane) {
    case Pane::Receive: {
        const bool done = WaitFor([&] { return Ticked(QStringLiteral("Autoscroll New Text")) != m_ticked; });
        *detail = QStringLiteral("Autoscroll New Text did not change");
        return done;
    }
    case Pane::Transmit: {
        const bool done = WaitFor([&] { return Text(kTxPane).isEmpty(); });
        *detail = QStringLiteral("the transmit pane still reads ") + Text(kTxPane);
        return done;
    }
    case Pane::Waterfall: {
        // The options sheet on its Layout page; it goes again with Escape.
        const bool shown = WaitFor([&] { return Shows("CPSK31Options"); });
        *detail = QStringLiteral("no options sheet among ") + Ask(QStringLiteral("geometry"));
        if (shown && !(Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows("CPSK31Options"); }))) {
            *detail = QStringLiteral("the options sheet does not close with Escape");
            return false;
        }
        return shown;
    }
    case Pane::Macros: {
        const bool done = WaitFor([&] { return Ticked(QStringLiteral("Details")); });
        *detail = QStringLiteral("the list did not change to Details");
        return done;
    }
    case Pane::Tags: {
        const bool done = WaitFor([&] { return !Text(kTags).contains(QLatin1String("G4TS")); });
        *detail = QStringLiteral("the tags still read ") + Text(kTags);
        return done;
    }
    case Pane::FrontPanel: {
        const bool shown = WaitFor([&] { return Shows("CFineTuningDialog"); });
        *detail = QStringLiteral("no Fine Tuning window among ") + Ask(QStringLiteral("geometry"));
        if (shown && !(Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows("CFineTuningDialog"); }))) {
            *detail = QStringLiteral("the Fine Tuning window does not close with Escape");
            return false;
        }
        return shown;
    }
    }
    return false;
}

bool ContextMenus::StillWorks(int round, QString* detail)
{
    switch (GetParam().pane) {
    case Pane::Receive: {
        // The station goes on calling: new text shows (the recording's
        // pause at 1500 Hz, some seven seconds, is shorter than this wait,
        // which a row marked failing waits too).
        const bool flowing = WaitFor([&] { return Text(kRxPane).size() >= m_before.size() + 5; }, 12000);
        *detail = QStringLiteral("no new text in the receive pane: ") + Text(kRxPane).right(80);
        return flowing;
    }
    case Pane::Transmit: {
        const QString word = QStringLiteral("de g4tst %1").arg(round);
        if (!FocusOn(Probe(), kTxPane) || !Input().Type(word))
            return false;
        const bool typed = WaitFor([&] { return Text(kTxPane).endsWith(word); });
        *detail = QStringLiteral("typing gives ") + Text(kTxPane);
        return typed;
    }
    case Pane::Waterfall: {
        // A click on the waterfall tunes channel 1 there: a quarter of the
        // way across, then three quarters.
        const QRect canvas = ParseRect(Ask(QStringLiteral("locate CDisplayCanvas")));
        const int before = Frequency();
        const QPoint at(canvas.left() + canvas.width() * (round == 0 ? 1 : 3) / 4, canvas.center().y());
        if (!Input().Click(at))
            return false;
        const bool tuned = WaitFor([&] { return Frequency() > 0 && std::abs(Frequency() - before) > 100; });
        *detail = QStringLiteral("a click on the waterfall left channel 1 at %1 Hz (was %2 Hz)").arg(Frequency()).arg(before);
        return tuned;
    }
    case Pane::Macros: {
        // A click on a macro sends it to the transmit pane.
        const QString token = QStringLiteral("qm%1q").arg(round + 1);
        if (!ClickOn(Probe(), QStringLiteral("item:[%1] M%1").arg(round + 1)))
            return false;
        const bool sent = WaitFor([&] { return Text(kTxPane).count(token) > m_before.count(token); });
        *detail = QStringLiteral("the transmit pane reads ") + Text(kTxPane);
        return sent;
    }
    case Pane::Tags: {
        const bool typed = TypeCallsign(QStringLiteral("G3XY%1").arg(round));
        *detail = QStringLiteral("the tags read ") + Text(kTags);
        return typed;
    }
    case Pane::FrontPanel: {
        // SPL switches split operation on and off through the radio's
        // commands 02 and 82, and the wheel over the panel tunes the radio.
        const QByteArray on = QByteArray::fromHex("0000000002"), off = QByteArray::fromHex("0000000082");
        const qsizetype before = Radio().frames().count(on) + Radio().frames().count(off);
        if (!ClickOn(Probe(), QStringLiteral("button:SPL")))
            return false;
        if (!WaitFor([&] { return Radio().frames().count(on) + Radio().frames().count(off) > before; })) {
            *detail = QStringLiteral("SPL sent the radio nothing");
            return false;
        }
        const std::optional<uint32_t> was = CorvaneProcess::Send(2, 0);
        if (!Input().Wheel(CentreOf(Probe(), QStringLiteral("CFrequencyDisplay")), round == 0 ? 2 : -2))
            return false;
        const bool tuned = WaitFor([&] {
            const std::optional<uint32_t> now = CorvaneProcess::Send(2, 0);
            return was && now && *now != *was;
        });
        *detail = QStringLiteral("the wheel over the panel left the radio at %1 Hz").arg(CorvaneProcess::Send(2, 0).value_or(0));
        return tuned;
    }
    }
    return false;
}

} // namespace

TEST_P(ContextMenus, ClosedWithEscapeOrAChoiceThePaneStillWorks)
{
    const MenuPane& p = GetParam();
    if (IsCorvane()) {
        ASSERT_TRUE(StartCorvane());
    } else {
        ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 5, QStringLiteral("qm%1q")));
        Brevio().SetStoredValue(kChannelOneFrequency, 1500);
        ASSERT_TRUE(StartBrevio());
    }
    for (int round = 0; round < 2; ++round) {
        const bool choose = round == 1;
        const std::string name = std::string("context menu of the ") + p.name +
                                 (choose ? std::string(", item \"") + p.choice + "\" chosen" : ", closed with Escape");
        SCOPED_TRACE(name);
        Prepare(round);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(MenuShown());
        ASSERT_TRUE(ClickOn(Probe(), QString::fromLatin1(p.target), XInput::kRight));
        ASSERT_TRUE(WaitFor([&] { return MenuShown(); })) << "no menu opened: " << Ask(QStringLiteral("geometry")).toStdString();
        if (choose)
            ASSERT_TRUE(ClickOn(Probe(), QStringLiteral("action:") + QLatin1String(p.choice)));
        else
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !MenuShown(); })) << "the menu stays open";
        QString detail;
        if (choose)
            EXPECT_TRUE(ChoiceDone(&detail)) << name << ": " << detail.toStdString();
        // The mark of a known defect covers this, and only this.
        const bool works = StillWorks(round, &detail);
        ExpectRow(name + ", the pane still works", works, detail, p.defect);
        ASSERT_TRUE(WaitUntilActive(Probe())) << Ask(QStringLiteral("geometry")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pane, ContextMenus, ::testing::ValuesIn(kPanes),
                         [](const ::testing::TestParamInfo<MenuPane>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += (name.empty() || c[-1] == ' ') ? char(std::toupper(*c)) : *c;
                             return name;
                         });
