// FT-817 Corvane's windows read whole on the operator's two screens, in the
// running program on the simulator, opened and used with real keys and
// clicks: the scales of the Scan Band graph and of the Fine Tuning dial
// label their ticks without one label running into another, Chart Options
// shows its choices whole, the Transverter Offsets list its rows, the Scan
// Manager its help text, and the Frequency Display page's preview a whole
// frequency; the FT-817 Manager's number fields are their arrows' alone
// (typing changes nothing, Up steps them); a DX-spot server that cannot be reached is offered for
// correcting where the program asks for it.
#include "GuiTest.h"
#include "support/CorvaneWindows.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// Chart Options' plot type list.
constexpr unsigned kPlotTypeList = 1343;

class CorvaneTextsWhole : public testsupport::CorvaneWindows<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect Control(unsigned id) { return ParseRect(Ask(QStringLiteral("control %1").arg(id))); }
    // A click on the rectangle the probe answers to the question, once it
    // shows (what the navigator bar draws itself).
    bool ClickAsked(const QString& question)
    {
        QRect r;
        if (!WaitFor([&] {
                r = ParseRect(Ask(question));
                return r.isValid();
            })) {
            ADD_FAILURE() << "no " << question.toStdString();
            return false;
        }
        return Input().Click(r.center());
    }
    // The field's whole text replaced by what is typed.
    bool TypeInto(const QString& field, const QString& text)
    {
        return FocusOn(CorvaneProbe(), field) && Input().Key(QStringLiteral("End shift+Home")) && Input().Type(text);
    }
    // A sheet's page chosen with a click in its page list; true once the
    // widget shows.
    bool Page(const QString& item, const QString& widget)
    {
        if (!ClickOn(CorvaneProbe(), QStringLiteral("CPageSelectorList>item:") + item))
            return false;
        if (WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + widget)).isValid(); }))
            return true;
        ADD_FAILURE() << "the page " << item.toStdString() << " does not show " << widget.toStdString();
        return false;
    }
    // Until the window of that class has the keyboard in the program and
    // the X server sends keys to the program: until the window manager has
    // handed the keyboard over, a key goes nowhere and a click may land on
    // the window behind.
    bool WaitForKeyboard(const QString& className)
    {
        if (!WaitUntilWindowActive(CorvaneProbe(), className))
            return false;
        if (WaitFor([&] { return Input().FocusPid() == Corvane().Pid(); }))
            return true;
        ADD_FAILURE() << className.toStdString() << " has the keyboard, but the X server sends keys to process "
                      << Input().FocusPid();
        return false;
    }
    // What the probe finds cut or overlapping in the active window.
    QString LayoutProblems() { return Ask(QStringLiteral("layout")); }

    // The labels a scale drew (text and rectangle), and what is wrong with
    // them: two that run into each other, one outside the widget.
    static QList<QPair<QString, QRect>> Labels(const QString& answer)
    {
        QList<QPair<QString, QRect>> labels;
        for (const QString& entry : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList n = entry.section(QLatin1Char('@'), 1).split(QLatin1Char(','));
            if (n.size() == 4)
                labels.append({entry.section(QLatin1Char('@'), 0, 0),
                               QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt())});
        }
        return labels;
    }
    QStringList LabelProblems(const QString& widget)
    {
        const QList<QPair<QString, QRect>> labels = Labels(Ask(QStringLiteral("labels ") + widget));
        const QRect area(QPoint(0, 0), ParseRect(Ask(QStringLiteral("locate ") + widget)).size());
        QStringList problems;
        if (labels.size() < 2)
            problems << QStringLiteral("fewer than two labels: ") + Ask(QStringLiteral("labels ") + widget);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (!area.contains(labels[i].second))
                problems << labels[i].first + QStringLiteral(" lies outside the scale");
            for (qsizetype j = i + 1; j < labels.size(); ++j)
                if (labels[i].second.intersects(labels[j].second))
                    problems << labels[i].first + QStringLiteral(" runs into ") + labels[j].first;
        }
        return problems;
    }
};

} // namespace

TEST_P(CorvaneTextsWhole, ScanGraphAndFineTuningDialLabelTheirTicksApart)
{
    ASSERT_TRUE(StartCorvane());

    // Scanning > Band over 30 kHz, started with its button.
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+i"), QStringLiteral("Band")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Scan Band")));
    ASSERT_TRUE(TypeInto(QStringLiteral("CScanBandDialog>#1416"), QStringLiteral("14.020")));
    ASSERT_TRUE(TypeInto(QStringLiteral("CScanBandDialog>#1083"), QStringLiteral("14.050")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1126")));
    const QString graph = QStringLiteral("CScanBandDialog>CScanGraph");
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("labels ") + graph).startsWith(QLatin1String("14.02@")); }))
        << Ask(QStringLiteral("labels ") + graph).toStdString();
    EXPECT_EQ(LabelProblems(graph), QStringList()) << Ask(QStringLiteral("labels ") + graph).toStdString();
    // Stop, and Escape puts the window away.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CScanBandDialog>#1131")));
    EXPECT_TRUE(WaitFor([&] { return (Radio().eepromByte(0x79) & 0x60) == 0; }));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Fine Tuning, from a double click on the panel's dial.
    ASSERT_TRUE(WaitFor([&] { return Control(1038).isValid(); }));
    ASSERT_TRUE(Input().Click(Control(1038).center(), XInput::kLeft, 2));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Fine Tuning")));
    const QString dial = QStringLiteral("CFineTuningDialog>CTuningDial");
    EXPECT_TRUE(WaitFor([&] { return Labels(Ask(QStringLiteral("labels ") + dial)).size() >= 2; }))
        << Ask(QStringLiteral("labels ") + dial).toStdString();
    EXPECT_EQ(LabelProblems(dial), QStringList()) << Ask(QStringLiteral("labels ") + dial).toStdString();
}

TEST_P(CorvaneTextsWhole, OptionsAndListsShowTheirTextsWhole)
{
    // The chart drawn as a line of medium width: the longest plot type.
    ASSERT_TRUE(StartCorvane({{QStringLiteral("SMeterChartSettings SMeterChart m_nPlotType ......:"), 2}}));

    // Tools > Program Options, on to the Frequency Display page: its
    // preview shows a frequency whole.
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+t"), QStringLiteral("Program Options...")));
    ASSERT_TRUE(Page(QStringLiteral("Frequency Display"), QStringLiteral("COptionsFrequencyDisplay>CFrequencyDisplay")));
    EXPECT_EQ(Ask(QStringLiteral("digits COptionsFrequencyDisplay>CFrequencyDisplay")), QStringLiteral("145.600.00"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Chart Options, from a double click on the S-meter chart that View >
    // S-Meter History shows.
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+v"), QStringLiteral("S-Meter History")));
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate CChartView"))).isValid(); }));
    ASSERT_TRUE(Input().Click(ParseRect(Ask(QStringLiteral("locate CChartView"))).center(), XInput::kLeft, 2));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Chart Options")));
    const QString plotType = QStringLiteral("CSMeterChartOptions>#%1").arg(kPlotTypeList);
    EXPECT_EQ(Ask(QStringLiteral("text ") + plotType), QStringLiteral("Line, medium"));
    // The page itself: the window's check does not look into a sheet's pages.
    EXPECT_EQ(Ask(QStringLiteral("layout CSMeterChartOptions")), QString());
    EXPECT_EQ(LayoutProblems(), QString());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Tools > Transverter Display, Offsets, an offset added.
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+t"), QStringLiteral("Transverter Display")));
    // Shown to the program is not yet on the screen: a click before the
    // window manager has put the window there lands on the main window.
    ASSERT_TRUE(WaitForKeyboard(QStringLiteral("CTransverterDisplay")));
    ASSERT_TRUE(WaitFor([&] { return Control(1404).isValid(); }));
    ASSERT_TRUE(Input().Click(Control(1404).center()));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Transverter Offsets")));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Add...")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Offset")));
    ASSERT_TRUE(TypeInto(QStringLiteral("CAddOffsetDialog>CFrequencyEdit"), QStringLiteral("116")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    // The Escape below is for the list, once the keyboard is back there.
    ASSERT_TRUE(WaitForKeyboard(QStringLiteral("CTransverterOffsetsDialog")));
    EXPECT_TRUE(WaitFor([&] {
        return Ask(QStringLiteral("text CTransverterOffsetsDialog>COwnListCtrl")).contains(QLatin1String("116"));
    })) << Ask(QStringLiteral("text CTransverterOffsetsDialog>COwnListCtrl")).toStdString();
    EXPECT_EQ(LayoutProblems(), QString());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));

    // The navigator's Scanning group, then its Manager.
    ASSERT_TRUE(ClickAsked(QStringLiteral("navigator-group Scanning")));
    ASSERT_TRUE(ClickAsked(QStringLiteral("navigator-item Manager")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Scan Manager")));
    EXPECT_EQ(LayoutProblems(), QString());
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTextsWhole, ManagerNumberFieldsChangeOnlyByTheirArrows)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+t"), QStringLiteral("FT-817 Manager")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("FT-817 Manager")));
    ASSERT_TRUE(Page(QStringLiteral("CW"), QStringLiteral("CMenuCW>#1092")));

    // Speed (EEPROM 0x62, wpm - 4), pitch (0x5E, Hz / 50 - 6), weight (0x5F,
    // ratio x 10 - 25), delay (0x60, ms / 10) and volume (0x61): the text
    // each field shows for a raw value.
    const struct {
        unsigned edit;
        uint16_t address;
        uint8_t mask;
        QString (*shown)(int raw);
    } fields[] = {
        {1092, 0x62, 0x3F, [](int raw) { return QString::number(raw + 4); }},
        {1254, 0x5E, 0x0F, [](int raw) { return QString::number((raw + 6) * 50); }},
        {1088, 0x5F, 0x1F, [](int raw) { return QStringLiteral("1:%1").arg((raw + 25) / 10.0, 0, 'f', 1); }},
        {1253, 0x60, 0xFF, [](int raw) { return QString::number(raw * 10); }},
        {1255, 0x61, 0x7F, [](int raw) { return QString::number(raw); }},
    };
    QList<int> raws;
    for (const auto& f : fields) {
        const int raw = Radio().eepromByte(f.address) & f.mask;
        raws << raw;
        SCOPED_TRACE(f.edit);
        const QString edit = QStringLiteral("#%1").arg(f.edit);
        const QString text = QStringLiteral("text ") + edit;
        ASSERT_TRUE(WaitFor([&] { return Ask(text) == f.shown(raw); })) << Ask(text).toStdString();
        // Typed digits change nothing: the field is the spin's, read-only.
        ASSERT_TRUE(TypeInto(edit, QStringLiteral("15")));
        // Up steps it as the arrow beside it does, from the value it holds.
        ASSERT_TRUE(Input().Key(QStringLiteral("Up")));
        EXPECT_TRUE(WaitFor([&] { return Ask(text) == f.shown(raw + 1); }))
            << Ask(text).toStdString() << " after 15 typed and Up, from " << f.shown(raw).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        ASSERT_TRUE(WaitFor([&] { return !HasFocus(CorvaneProbe(), edit); })) << Ask(QStringLiteral("focus")).toStdString();
        EXPECT_EQ(Ask(text), f.shown(raw + 1)) << "the keyboard leaving it takes nothing typed";
    }
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:Apply")));
    for (int i = 0; i < int(std::size(fields)); ++i)
        EXPECT_TRUE(WaitFor([&] { return (Radio().eepromByte(fields[i].address) & fields[i].mask) == raws[i] + 1; }))
            << fields[i].edit << ": the radio holds " << int(Radio().eepromByte(fields[i].address) & fields[i].mask)
            << ", not " << raws[i] + 1;
    // Apply runs under the wait window (its settle alone takes a second);
    // Escape before that window is gone would give the run up.
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("locate RadioWait")) != QLatin1String("none"); }));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("locate RadioWait")) == QLatin1String("none"); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

TEST_P(CorvaneTextsWhole, ADxServerThatFailsIsOfferedForCorrectingWhereItIsAsked)
{
    ASSERT_TRUE(StartCorvane({{QStringLiteral("CDxClusterDialog::m_strHost"), QStringLiteral("dxspots.invalid:8080")}}));
    ASSERT_TRUE(ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+t"), QStringLiteral("DX Cluster")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("DX Cluster")));
    // Refresh: the mistyped server is asked and fails.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>COXBitmapButton:2")));
    ASSERT_TRUE(WaitFor([&] { return ActiveTitle() != QLatin1String("DX Cluster"); }))
        << "no failure shown: " << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_NE(ActiveTitle(), QStringLiteral("DX-Spot Server")) << "asked before anything failed";
    const QString failure = ActiveTitle();

    // Refresh again: the server is offered as stored, and corrected.
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>COXBitmapButton:2")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("DX-Spot Server"))) << "after " << failure.toStdString();
    EXPECT_EQ(Ask(QStringLiteral("text CDxServerDialog>QLineEdit")), QStringLiteral("dxspots.invalid:8080"));
    const QString field = QStringLiteral("text CDxServerDialog>QLineEdit");
    ASSERT_TRUE(TypeInto(QStringLiteral("CDxServerDialog>QLineEdit"), QStringLiteral("dxspots.invalid:8081")));
    ASSERT_TRUE(WaitFor([&] { return Ask(field) == QLatin1String("dxspots.invalid:8081"); }))
        << Ask(field).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    // OK takes it: the box goes, and the server is kept.
    EXPECT_TRUE(WaitFor([&] { return ActiveTitle() != QLatin1String("DX-Spot Server"); }))
        << "Return left the box open: " << Ask(field).toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return Corvane().StoredValue(QStringLiteral("CDxClusterDialog::m_strHost")).toString() ==
               QLatin1String("dxspots.invalid:8081");
    })) << Corvane().StoredValue(QStringLiteral("CDxClusterDialog::m_strHost")).toString().toStdString()
        << " kept; active: " << Ask(QStringLiteral("focus")).toStdString() << "; the box's field: "
        << Ask(field).toStdString() << "\nthe settings file:\n" << Corvane().StoredText().toStdString() << "\n"
        << Corvane().Diagnostics().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneTextsWhole, kScreenSizes, ScreenSizeName);
