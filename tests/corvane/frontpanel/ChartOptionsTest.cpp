// The S-meter chart settings and their "Chart Options" sheet: the registry
// form, the page's lists and live changes, Apply / OK / Cancel with the
// chart's notification, and the axis font text.
#include "corvane/frontpanel/SMeterChartSheet.h"

#include "OptionsTestSupport.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/ChartView.h"
#include "corvane/frontpanel/ProgramOptions.h"
#include "corvane/frontpanel/SMeterChartSettings.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/ui/OwnComboBox.h"
#include "support/LayoutCheck.h"
#include "support/MnemonicGuard.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

namespace {
// The chart's stand-in: counts the notifications it is posted.
class Receiver : public QWidget {
public:
    // Counts and accepts only the registered options message; any other event goes on to QWidget.
    bool event(QEvent* e) override
    {
        if (CRegisteredEvent::As(e, RegisteredMessage::nMsgOptions)) {
            ++options;
            return true;
        }
        return QWidget::event(e);
    }
    int options = 0;
};

class ChartOptions : public ::testing::Test {
protected:
    // The settings object is shared by all tests, so every test starts from the defaults.
    void SetUp() override { GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults); }
    // The sheet goes first, then the shared settings are reset for the next test.
    void TearDown() override
    {
        sheet.reset();
        GetSMeterChartSettings().Exchange(CSMeterChartSettings::kDefaults);
    }
    CSMeterChartSheet& open()
    {
        // The receiver is passed where the chart passes itself; the options notifications counted
        // here are posted to it.
        sheet = std::make_unique<CSMeterChartSheet>(QStringLiteral("Chart Options"), &receiver, 0);
        sheet->show();
        // Lets the shown sheet finish laying out before the test touches its controls.
        QApplication::processEvents();
        return *sheet;
    }
    CSMeterChartOptions* page() const { return sheet->GetOptionsPage(); }
    // Sets the index and raises activated, as a user's pick would; the page reacts to activated.
    void choose(unsigned id, int index)
    {
        COwnComboBox* combo = page()->GetCombo(id);
        combo->SetCurSel(index);
        emit combo->activated(index);
    }
    Receiver receiver;
    std::unique_ptr<CSMeterChartSheet> sheet;
};
} // namespace

// No two controls underline one letter: "&Axis..." met the sheet's Apply.
TEST_F(ChartOptions, NoTwoControlsUnderlineOneLetter)
{
    const QStringList found = testsupport::accessKeyProblemsOfEveryPage(&open());
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ChartOptions, SettingsGoToTheRegistryUnderTheirLabels)
{
    CSMeterChartSettings& s = GetSMeterChartSettings();
    // Out-of-the-box defaults: background 0xDDCCBB and the "Small Fonts,7" axis font.
    EXPECT_EQ(s.m_colBackground, 0xDDCCBBu);
    EXPECT_EQ(s.m_strAxisFont, QStringLiteral("Small Fonts,7"));
    s.m_nTimeScale = 7200;
    s.m_strAxisFont = QStringLiteral("Arial,9,Bold");
    s.m_colPlotColour = 0x00FF00;
    s.Save();
    // Each value is stored under "SMeterChartSettings SMeterChart <member>", padded with dots to a
    // fixed width and ending in a colon.
    EXPECT_EQ(GetRegistry().GetInt(QStringLiteral("SMeterChartSettings SMeterChart m_nTimeScale .....:"), 0), 7200);
    EXPECT_EQ(GetRegistry().GetString(QStringLiteral("SMeterChartSettings SMeterChart m_strAxisFont ....:")),
              QStringLiteral("Arial,9,Bold"));
    // Exchange only resets the values in memory; Load then brings back what Save wrote.
    s.Exchange(CSMeterChartSettings::kDefaults);
    EXPECT_EQ(s.m_nTimeScale, 1800);
    s.Load();
    EXPECT_EQ(s.m_nTimeScale, 7200);
    EXPECT_EQ(s.m_colPlotColour, 0x00FF00u);
    EXPECT_EQ(s.m_nSampleRate, 1);  // not stored: its default
}

TEST_F(ChartOptions, AStoredValueNotInAListShowsTheFirstEntryAndAChangeWritesAllThree)
{
    GetSMeterChartSettings().m_nTimeScale = 900;
    GetSMeterChartSettings().m_nSampleRate = 30;
    open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Chart Options"));
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("Options"));
    // 900 isn't in the time-scale list, so the first entry, 600 ("10 mins"), shows; 30 is in the
    // sample-rate list.
    EXPECT_EQ(page()->GetCombo(CSMeterChartOptions::IDC_TIME_SCALE)->currentText(), QStringLiteral("10 mins"));
    EXPECT_EQ(page()->GetCombo(CSMeterChartOptions::IDC_SAMPLE_RATE)->currentText(), QStringLiteral("30 secs"));
    EXPECT_EQ(page()->GetCombo(CSMeterChartOptions::IDC_TIME_SCALE)->count(), 11);
    EXPECT_FALSE(page()->IsModified());
    // A change to any list writes all three, so the shown 600 replaces the stored 900.
    choose(CSMeterChartOptions::IDC_PLOT_TYPE, 3);
    EXPECT_EQ(GetSMeterChartSettings().m_nTimeScale, 600);
    EXPECT_EQ(GetSMeterChartSettings().m_nPlotType, 3);
    EXPECT_EQ(GetSMeterChartSettings().m_nSampleRate, 30);
    EXPECT_TRUE(page()->IsModified());
}

TEST_F(ChartOptions, ApplyNotifiesTheChartOkSavesCancelRestores)
{
    // The registry starts with the defaults, so a sample rate of 1 there means nothing has been
    // saved since.
    GetSMeterChartSettings().Save();
    open();
    choose(CSMeterChartOptions::IDC_SAMPLE_RATE, 2);
    auto* apply = qobject_cast<QPushButton*>(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW));
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    // Apply notifies the chart and turns itself off, but the registry still holds 1; only OK saves
    // the 10.
    EXPECT_FALSE(apply->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(receiver.options, 1);
    EXPECT_EQ(GetRegistry().GetInt(QStringLiteral("SMeterChartSettings SMeterChart m_nSampleRate ....:"), -1), 1);

    qobject_cast<QPushButton*>(sheet->GetDlgItem(platform::IDOK))->click();
    QApplication::processEvents();
    EXPECT_EQ(receiver.options, 2);
    EXPECT_EQ(GetRegistry().GetInt(QStringLiteral("SMeterChartSettings SMeterChart m_nSampleRate ....:"), -1), 10);

    // Load Defaults, then Cancel: the registry's values come back.
    open();
    // Load Defaults changes the settings in memory and the shown list at once.
    qobject_cast<QPushButton*>(page()->GetDlgItem(CSMeterChartOptions::IDC_DEFAULTS))->click();
    EXPECT_EQ(GetSMeterChartSettings().m_nSampleRate, 1);
    EXPECT_EQ(page()->GetCombo(CSMeterChartOptions::IDC_SAMPLE_RATE)->currentText(), QStringLiteral("1 sec"));
    qobject_cast<QPushButton*>(sheet->GetDlgItem(platform::IDCANCEL))->click();
    QApplication::processEvents();
    EXPECT_EQ(GetSMeterChartSettings().m_nSampleRate, 10);
    // Cancel brings back the registry's 10 and notifies the chart as well, the third notification.
    EXPECT_EQ(receiver.options, 3);
}

TEST_F(ChartOptions, ColoursChangeOnlyOnOkAndTheGmtBoxWritesAtOnce)
{
    open();
    // No colour is queued on the prompter, so the chooser counts as cancelled.
    qobject_cast<QPushButton*>(page()->GetDlgItem(CSMeterChartOptions::IDC_GRAPH))->click();  // cancelled
    EXPECT_EQ(GetSMeterChartSettings().m_colGraphArea, 0xFFFFFFu);
    EXPECT_FALSE(page()->IsModified());
    testsupport::prompter().m_colours.push_back(QColor(1, 2, 3));
    qobject_cast<QPushButton*>(page()->GetDlgItem(CSMeterChartOptions::IDC_PLOT))->click();
    // The colour is stored with red in the low byte: QColor(1, 2, 3) becomes 0x030201.
    EXPECT_EQ(GetSMeterChartSettings().m_colPlotColour, 0x030201u);
    EXPECT_TRUE(page()->IsModified());
    page()->GetGmtBox()->click();
    // The GMT box writes the setting straight away, without Apply or OK.
    EXPECT_EQ(GetSMeterChartSettings().m_bGMT, 1);
}

TEST_F(ChartOptions, TheAxisFontTextReadsAndWritesItsParts)
{
    const CAxisFont font = CAxisFont::Parse(QStringLiteral("Arial,10,Bold,Italic"));
    EXPECT_EQ(font.strFace, QStringLiteral("Arial"));
    EXPECT_EQ(font.nPoints, 10);
    EXPECT_TRUE(font.bBold);
    EXPECT_TRUE(font.bItalic);
    EXPECT_FALSE(font.bUnderline);
    const QFont initial = font.ToFont();
    EXPECT_EQ(initial.family(), QStringLiteral("Arial"));
    EXPECT_EQ(initial.pointSize(), 10);
    EXPECT_EQ(initial.weight(), QFont::Bold);
    EXPECT_TRUE(initial.italic());
    // Without a size part: the default height.
    EXPECT_EQ(CAxisFont::Parse(QStringLiteral("Tahoma")).nPoints, 0);
    EXPECT_EQ(CAxisFont::Parse(QStringLiteral("Tahoma,x")).nPoints, 0);
    // Part names are matched without regard to case.
    EXPECT_TRUE(CAxisFont::Parse(QStringLiteral("Courier,8,underline,strikethrough")).bStrikeOut);

    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSize(12);
    EXPECT_EQ(CAxisFont::FromFont(chosen), QStringLiteral("Courier New,12"));
    // Only exactly Bold is written as "Bold"; the other parts follow in the fixed order Italic,
    // Strikethrough, Underline.
    chosen.setWeight(QFont::DemiBold);  // not exactly bold
    chosen.setUnderline(true);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    EXPECT_EQ(CAxisFont::FromFont(chosen), QStringLiteral("Courier New,12,Italic,Strikethrough,Underline"));
}

TEST_F(ChartOptions, TheAxisButtonStoresTheChosenFont)
{
    GetSMeterChartSettings().m_strAxisFont = QStringLiteral("Arial,10,Bold,Italic");
    open();
    auto* axis = qobject_cast<QPushButton*>(page()->GetDlgItem(CSMeterChartOptions::IDC_AXIS));
    // No font is queued on the prompter, so the dialog counts as cancelled and nothing changes.
    axis->click();  // cancelled
    EXPECT_EQ(GetSMeterChartSettings().m_strAxisFont, QStringLiteral("Arial,10,Bold,Italic"));
    EXPECT_FALSE(page()->IsModified());
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(12);
    testsupport::prompter().m_fonts.push_back(courier);
    axis->click();
    EXPECT_EQ(GetSMeterChartSettings().m_strAxisFont, QStringLiteral("Courier New,12"));
    EXPECT_TRUE(page()->IsModified());
}

TEST_F(ChartOptions, TheChartOpensTheSheetOverItselfAndTakesItsValues)
{
    InstallProgramOptions();
    CChartView view;
    view.resize(300, 150);
    ASSERT_TRUE(view.Create());
    QWidget* parent = nullptr;
    QString caption;
    // Runs once the sheet is up as a modal, then picks time-scale index 3 and presses OK.
    optionstest::whenModal<CSMeterChartSheet>([&](CSMeterChartSheet* s) {
        parent = s->parentWidget();
        caption = s->windowTitle();
        s->GetOptionsPage()->GetCombo(CSMeterChartOptions::IDC_TIME_SCALE)->SetCurSel(3);
        emit s->GetOptionsPage()->GetCombo(CSMeterChartOptions::IDC_TIME_SCALE)->activated(3);
        s->OnOK();
    });
    view.OnCommand(32917);
    QApplication::processEvents();
    EXPECT_EQ(parent, &view);
    EXPECT_EQ(caption, QStringLiteral("Chart Options"));
    // Index 3 of the time-scale list gives a span of 3600 s.
    EXPECT_EQ(view.TimeSpan(), 3600);
    // Clears the handler so later tests don't open sheets through it.
    CChartView::SetOptionsHandler({});
}

TEST_F(ChartOptions, EveryChoiceShowsWholeInItsList)
{
    // The sheet takes its size before its lists are filled; each choice, the
    // longest of each list among them, must still show whole.
    const unsigned lists[] = {CSMeterChartOptions::IDC_PLOT_TYPE, CSMeterChartOptions::IDC_SAMPLE_RATE,
                              CSMeterChartOptions::IDC_TIME_SCALE};
    // For every entry of each list, the text's width must fit the edit field's width as the style
    // reports it.
    const auto check = [&] {
        open();
        for (unsigned id : lists) {
            COwnComboBox* combo = page()->GetCombo(id);
            for (int i = 0; i < combo->count(); ++i) {
                combo->SetCurSel(i);
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.currentText = combo->currentText();
                const int room =
                    combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->currentText()), room)
                    << combo->currentText().toStdString();
            }
        }
        EXPECT_EQ(testsupport::layoutProblems(sheet.get()), QStringList());
        // Destroys the sheet so the larger-font run builds a new one under the new font.
        sheet.reset();
    };
    check();
    testsupport::withLargerFont(check);
}
