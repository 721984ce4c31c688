// Undo and redo of tuning on the simulator, the receive-range checks with
// their messages, and the quick-save slots in the registry.
#include "CatLinkTestSupport.h"

#include "corvane/core/DisplayViewHooks.h"
#include "corvane/core/FrequencyHistory.h"
#include "corvane/core/FrequencyRangeCheck.h"
#include "corvane/core/FrequencyText.h"
#include "corvane/core/QuickSave.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/Settings.h"
#include "shared/Registry.h"
#include "shared/edit/FrequencyEdit.h"
#include "support/ScriptedPrompter.h"

using cattest::hex;

namespace {

// The front panel as these classes see it: the state of the last poll, here
// read from the radio on demand.
class PanelOnRadio : public CDisplayViewHooks {
public:
    // Keeps a reference to the link, so the link must outlive the panel; the fixture's TearDown
    // resets the panel before the app that owns the link.
    explicit PanelOnRadio(CCatLink& link) : m_link(link) {}
    // Fixed answers: always VFO mode on VFO A with no memory channel, so every change here counts
    // as a VFO tuning.
    bool IsMemoryMode() const override { return false; }
    bool IsMemoryTune() const override { return false; }
    bool IsVfoA() const override { return true; }
    int GetMemoryChannel() const override { return kNoChannel; }
    // Gives the frequency of the last Poll, or 0 before the first one.
    uint32_t GetFrequency() const override { return m_frequency; }
    uint8_t GetMode() const override { return m_mode; }
    // Records each call as "frequency mode flag" text and sends nothing to the link.
    void SetFrequencyAndMode(uint32_t f, uint8_t mode, int flag) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(f).arg(mode).arg(flag);
    }
    // Reads the radio now, filling m_mode through the reference argument and turning the CAT
    // frequency bytes into hertz.
    void Poll()
    {
        uint32_t bytes = 0;
        m_link.ReadFrequencyAndMode(bytes, m_mode);
        m_frequency = CFrequencyText::FromCatBytes(bytes);
    }
    QStringList calls;

private:
    CCatLink& m_link;
    uint32_t m_frequency = 0;
    uint8_t m_mode = 0;
};

// Each test gets its own simulator, app and link, opened on the simulator's port.
class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake sleeper goes in before the simulator and link are made, so any wait they make
        // runs through it.
        platform::Sleeper::setInstance(&sleeper);
        sim = std::make_unique<testsupport::Simulator>();
        ASSERT_TRUE(sim->isRunning());
        app = std::make_unique<CRadioApp>();
        QString error;
        // An ASSERT in SetUp stops the test before its body runs, so no test body runs with an
        // unopened link.
        ASSERT_TRUE(app->GetCatLink().Open(sim->portPath(), "38400", error));
        panel = std::make_unique<PanelOnRadio>(app->GetCatLink());
    }
    void TearDown() override
    {
        // Reverse order of use: the panel refers into the app's link, and the sleeper instance is
        // cleared only once nothing that could wait is left.
        panel.reset();
        app.reset();
        platform::Sleeper::setInstance(nullptr);
    }
    // A tuning change as the front panel makes it: the state left goes on
    // the undo list first.
    void Tune(uint32_t hz, uint8_t mode)
    {
        // Polling first makes the pushed entry the state the radio is leaving, not the last state
        // the panel saw.
        panel->Poll();
        history.PushUndo(int(panel->GetFrequency()), panel->GetMode());
        // A new change ends any redo chain, as a fresh edit does in an editor.
        history.ClearRedo();
        app->GetCatLink().SetFrequencyInMode(hz, mode);
        // Polls again so GetFrequency and GetMode show the new tuning to the next Tune or check.
        panel->Poll();
    }

    platform::FakeSleeper sleeper;
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CRadioApp> app;
    std::unique_ptr<PanelOnRadio> panel;
    CFrequencyHistory history;
};

} // namespace

TEST_F(History, UndoTwiceThenRedoOnTheRadio)
{
    // After these three calls the undo list holds the simulator's starting state, 7030000 CW and
    // 7040000 CW, in that order.
    Tune(7030000, CCatLink::MODE_CW);
    Tune(7040000, CCatLink::MODE_CW);
    Tune(14070000, CCatLink::MODE_USB);
    EXPECT_EQ(panel->GetFrequency(), 14070000u);

    // Undo goes back one step: 14070000 to 7040000, then 7030000 in CW; Redo then returns to
    // 7040000, leaving an entry in each list.
    history.Undo(*panel);
    panel->Poll();
    EXPECT_EQ(panel->GetFrequency(), 7040000u);
    history.Undo(*panel);
    panel->Poll();
    EXPECT_EQ(panel->GetFrequency(), 7030000u);
    EXPECT_EQ(panel->GetMode(), CCatLink::MODE_CW);
    history.Redo(*panel);
    panel->Poll();
    EXPECT_EQ(panel->GetFrequency(), 7040000u);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
}

TEST_F(History, EmptyUndoSendsNothingAndRepeatsAreKeptOnce)
{
    // Counts the frames the simulator has seen, so the Undo and Redo on empty lists below must add
    // none.
    const int before = int(sim->frames().size());
    history.Undo(*panel);
    history.Redo(*panel);
    EXPECT_EQ(sim->frames().size(), before);

    // The same frequency and mode pushed twice is kept once; the same frequency in another mode is
    // a new entry, giving 2.
    history.PushUndo(7030000, 2);
    history.PushUndo(7030000, 2);
    EXPECT_EQ(history.GetUndoList().GetCount(), 1);
    history.PushUndo(7030000, 3);
    EXPECT_EQ(history.GetUndoList().GetCount(), 2);
}

TEST(RangeCheck, RangesAndTheirMessages)
{
    // 56000000 is the high edge of range 1 and counts as inside it; 33000000 lies in ranges 0 and
    // 1 and the lower index wins; 60000000 lies in none, so -1.
    EXPECT_EQ(CFrequencyRangeCheck::FindRange(56000000), 1) << "the high edge is inclusive";
    EXPECT_EQ(CFrequencyRangeCheck::FindRange(33000000), 0) << "overlaps count for the lower index";
    EXPECT_EQ(CFrequencyRangeCheck::FindRange(60000000), -1);
    EXPECT_EQ(CFrequencyRangeCheck::FindRange(435000000), 5);

    // As the dialogs set their frequency fields up.
    auto prepare = [](CFrequencyEdit& e) {
        e.SetPromptChar(QLatin1Char('_'));
        e.SetMask(QStringLiteral("###\\.###\\.##"));
    };
    CFrequencyEdit edit;
    prepare(edit);
    edit.SetFrequency(60000000);
    CFrequencyRangeCheck check;
    // Each failing check shows one message box through the scripted prompter, so two calls leave
    // exactly two boxes.
    EXPECT_FALSE(check.CheckRx(nullptr, edit));
    EXPECT_FALSE(check.CheckTx(nullptr, edit));
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].caption, "Rx Frequency Out of Range");
    EXPECT_EQ(boxes[0].text, "The value " + CFrequencyRangeCheck::ValueText(edit) +
                                 " is out of range.\n \nTo define valid Rx frequency ranges, select Program "
                                 "Options (F8).");
    // Only the icon bits of the style are compared, so button flags do not matter.
    EXPECT_EQ(boxes[0].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_EQ(boxes[1].caption, "Tx Frequency Out of Range");
    // A failed check leaves the stored range at -1.
    EXPECT_EQ(check.GetRange(), -1);

    edit.SetFrequency(145000000);
    // 145 MHz is in range 4 ('2 m') but range 5 ('70 cms') was asked for: the check warns,
    // switches to range 4 and returns false.
    EXPECT_FALSE(check.CheckRxInRange(nullptr, edit, 5));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[2].text, "The range will be set to '2 m' instead of '70 cms'.");
    EXPECT_EQ(boxes[2].caption, "Invalid Range");
    EXPECT_EQ(boxes[2].style & 0xF0, platform::MB_ICONWARNING);
    EXPECT_EQ(check.GetRange(), 4);
    // Once the range matches, or when -1 asks for no particular range, the same frequency passes
    // without a box.
    EXPECT_TRUE(check.CheckRxInRange(nullptr, edit, 4));
    EXPECT_TRUE(check.CheckRxInRange(nullptr, edit, -1));

    CFrequencyEdit other;
    prepare(other);
    other.SetFrequency(7050000);
    // 145 MHz and 7.05 MHz are each valid but in different ranges, so one more box is shown; 144.5
    // MHz beside 145 MHz passes.
    EXPECT_FALSE(check.CheckSameRange(nullptr, edit, other));
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[3].caption, "Different Ranges");
    EXPECT_EQ(boxes[3].text, "The values are valid, but not in the same range.\n \nTo define frequency ranges, "
                             "select Program Options (F8).");
    other.SetFrequency(144500000);
    EXPECT_TRUE(check.CheckSameRange(nullptr, edit, other));
}

// Ranges widened in the options past what the radio receives let nothing
// through that the radio would ignore: the message names its limits.
TEST(RangeCheck, AFrequencyTheRadioCannotReceiveIsRefusedWhateverTheRanges)
{
    // Each coverage edge is inclusive and 10 Hz beyond it is outside; a range must lie inside one
    // covered span and run low to high.
    EXPECT_EQ(CReceiverCoverage::LimitsText(), "0.1-56, 76-154 and 420-470 MHz");
    const struct {
        uint32_t hz;
        bool received;
    } edges[] = {{99990, false}, {100000, true},    {56000000, true},  {56000010, false}, {75999990, false},
                 {76000000, true}, {154000000, true}, {154000010, false}, {419999990, false}, {420000000, true},
                 {470000000, true}, {470000010, false}, {999000000, false}};
    for (const auto& e : edges)
        EXPECT_EQ(CReceiverCoverage::Contains(e.hz), e.received) << e.hz;
    EXPECT_TRUE(CReceiverCoverage::ContainsRange(420000000, 470000000));
    EXPECT_FALSE(CReceiverCoverage::ContainsRange(50000000, 80000000)) << "across the gap above 56 MHz";
    EXPECT_FALSE(CReceiverCoverage::ContainsRange(470000000, 420000000));

    CSettings& settings = GetSettings();
    // The settings are global; the copy is written back at the end so later tests see the ranges
    // unchanged.
    const CSettings saved = settings;
    settings.m_nFreqRanges[1] = 33000000;
    settings.m_nFreqRanges[7] = 76000000;   // 6 m over the gap
    settings.m_nFreqRanges[11] = 999000000; // 70 cms up to 999 MHz
    CFrequencyEdit edit;
    edit.SetPromptChar(QLatin1Char('_'));
    edit.SetMask(QStringLiteral("###\\.###\\.##"));
    CFrequencyRangeCheck check;
    auto& boxes = testsupport::prompter().m_boxes;
    // 600 MHz and 60 MHz fall inside the widened ranges but outside the radio's coverage, so the
    // coverage message is shown instead of the range message.
    for (uint32_t hz : {600000000u, 60000000u}) {
        boxes.clear();
        edit.SetFrequency(hz);
        // Validate brings the field's value up to date after SetFrequency, before the check reads
        // it.
        edit.Validate();
        EXPECT_FALSE(check.CheckRx(nullptr, edit)) << hz;
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, QStringLiteral("The FT-817 cannot receive %1 MHz.\n \nIt receives 0.1-56, 76-154 and "
                                                "420-470 MHz.")
                                     .arg(CFrequencyRangeCheck::ValueText(edit)));
        EXPECT_EQ(boxes[0].caption, "Rx Frequency Out of Range");
        EXPECT_EQ(boxes[0].style & 0xF0, platform::MB_ICONERROR);
    }
    boxes.clear();
    edit.SetFrequency(435000000);
    // 435 MHz is inside both the ranges and the coverage, so it passes with no box.
    EXPECT_TRUE(check.CheckRx(nullptr, edit));
    EXPECT_TRUE(boxes.isEmpty());
    settings = saved;
}

TEST(RangeCheck, MessagesQuoteTheValueNotTheMask)
{
    // A place left empty shows the prompt character on screen; the message
    // names only the value.
    CFrequencyEdit edit;
    edit.SetPromptChar(QLatin1Char('_'));
    edit.SetMask(QStringLiteral("###\\.### MHz"));
    // The leading prompt character stands for an empty place; the field text keeps it while
    // ValueText drops it.
    edit.SetInputText(QStringLiteral("_14000"), 0, true);
    ASSERT_EQ(edit.text(), "_14.000 MHz");
    EXPECT_EQ(CFrequencyRangeCheck::ValueText(edit), "14.000 MHz");
    // Leading zeros are hidden behind the prompt, and a leading point reads
    // as "0."; a zero is quoted as the field shows it; an empty field is 0.
    const struct {
        const char* input;
        const char* value;
    } zeros[] = {{"______", "0"}, {"000000", "0.000 MHz"}, {"__0500", "0.500 MHz"}};
    CFrequencyEdit zero;
    zero.SetPromptChar(QLatin1Char('_'));
    zero.SetMask(QStringLiteral("###\\.### MHz"));
    // An all-prompt field gives "0", all zeros keep the field's form, and "__0500" reads as 0.500
    // MHz.
    for (const auto& z : zeros) {
        zero.SetInputText(QString::fromLatin1(z.input), 0, true);
        zero.Validate();
        EXPECT_EQ(CFrequencyRangeCheck::ValueText(zero), z.value) << z.input << " shown as " << zero.text().toStdString();
    }
    // The operator's case: an HF range left inverted, 50 to 33 MHz.
    CSettings& settings = GetSettings();
    // The old low edge is kept so it can be written back right after the check, before any ASSERT
    // could end the test.
    const int low = settings.m_nFreqRanges[0];
    settings.m_nFreqRanges[0] = 50000000;
    CFrequencyRangeCheck check;
    testsupport::prompter().m_boxes.clear();
    EXPECT_FALSE(check.CheckRx(nullptr, edit));
    settings.m_nFreqRanges[0] = low;
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    // 14 MHz is within the radio's coverage, so the refusal comes from the inverted range and uses
    // the range message.
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("The value 14.000 MHz is out of range."))
        << testsupport::prompter().m_boxes[0].text.toStdString();
}

TEST(QuickSave, SlotsLiveInTheRegistryAndRecallThroughThePanel)
{
    CRadioApp app;
    int refills = 0;
    // Counts each notice the app sends when a quick-save slot changes.
    CRadioApp::GetServices().quickSaveChanged = [&] { ++refills; };
    for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i) {
        // The index picks the registry keys, so it is set before Load; on a fresh registry no slot
        // is set.
        app.GetQuickSave(i).SetIndex(i);
        app.GetQuickSave(i).Load();
        EXPECT_FALSE(app.GetQuickSave(i).IsSet()) << i;
    }
    // Save writes "CQuickSave::<index> m_nFrequency" and "m_bMode" and notifies once, so 0x02 is
    // stored as 2.
    app.GetQuickSave(0).Save(7030000, 0x02);
    EXPECT_EQ(refills, 1) << "the navigator shows the slot at once";
    const CRegistry registry;
    EXPECT_EQ(registry.GetInt("CQuickSave::0 m_nFrequency", -1), 7030000);
    EXPECT_EQ(registry.GetInt("CQuickSave::0 m_bMode", -1), 2);

    // A new run finds it again, and recalling goes through the front panel.
    CQuickSave slot;
    slot.SetIndex(0);
    slot.Load();
    EXPECT_TRUE(slot.IsSet());
    cattest::RecordingLog unused;
    // A front panel with fixed answers that records calls instead of tuning.
    struct Panel : CDisplayViewHooks {
        bool IsMemoryMode() const override { return false; }
        bool IsMemoryTune() const override { return false; }
        bool IsVfoA() const override { return true; }
        int GetMemoryChannel() const override { return kNoChannel; }
        uint32_t GetFrequency() const override { return 14070000; }
        uint8_t GetMode() const override { return 0x01; }
        void SetFrequencyAndMode(uint32_t f, uint8_t m, int flag) override { calls << QStringLiteral("%1 %2 %3").arg(f).arg(m).arg(flag); }
        QStringList calls;
    } panel;
    app.SetDisplayView(&panel);
    // Recall hands the stored frequency and mode to the app's display view with flag 1.
    slot.Recall();
    EXPECT_EQ(panel.calls, QStringList({"7030000 2 1"}));
    app.GetQuickSave(1).SetIndex(1);
    // Store takes frequency and mode from the registered display view, here 14070000.
    app.GetQuickSave(1).Store();
    EXPECT_EQ(registry.GetInt("CQuickSave::1 m_nFrequency", -1), 14070000);

    // Clearing writes zero to every value.
    for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i)
        app.GetQuickSave(i).Save(0, 0);
    // Saving zero to every slot writes zero to both keys of each, read back below with -1 as the
    // default to tell a missing key from zero.
    for (int i = 0; i < CRadioApp::kQuickSaveSlots; ++i) {
        EXPECT_EQ(registry.GetInt(QStringLiteral("CQuickSave::%1 m_nFrequency").arg(i), -1), 0);
        EXPECT_EQ(registry.GetInt(QStringLiteral("CQuickSave::%1 m_bMode").arg(i), -1), 0);
    }
    // The panel is a local, so the app must forget it and the global services must be reset before
    // the test ends.
    app.SetDisplayView(nullptr);
    CRadioApp::GetServices() = {};
}
