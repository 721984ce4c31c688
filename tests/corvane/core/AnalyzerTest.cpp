// The VFO and memory record analyser against the simulator's EEPROM.
#include "CatLinkTestSupport.h"

#include "corvane/core/MemoryChannel.h"
#include "corvane/core/MemoryRecordText.h"
#include "corvane/core/VfoMemoryAnalyzerDialog.h"
#include "shared/ui/OwnListCtrl.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QLineEdit>

namespace {
// Tests the VFO and memory record analyser dialog against a simulated radio reached over a CAT
// serial line. Each TEST_F calls start() first: it installs a fake sleeper, launches the simulator
// with optional EEPROM pokes, builds the app and opens its CAT link at 38400. values() then turns
// the dialog's list into a description-to-value map for the checks. TearDown drops the app before
// clearing the sleeper, so the app never outlives the sleeper it was given. The tests cover record
// addressing, which fields are listed, a line that does not answer, out-of-range numbers, label
// endings, tone mode and CTCSS decoding.
class Analyzer : public ::testing::Test {
protected:
    void start(const QStringList& pokes = {})
    {
        platform::Sleeper::setInstance(&sleeper);
        testsupport::Simulator::Options o;
        // Each poke is "ADDR=HEX" and puts those bytes at that EEPROM address, as in
        // "059A=4142FF..." below.
        o.pokes = pokes;
        sim = std::make_unique<testsupport::Simulator>(o);
        // An ASSERT here leaves only start(), not the test, so a test that goes on after a failed
        // start reports further failures.
        ASSERT_TRUE(sim->isRunning());
        app = std::make_unique<CRadioApp>();
        QString error;
        ASSERT_TRUE(app->GetCatLink().Open(sim->portPath(), "38400", error));
    }
    void TearDown() override
    {
        app.reset();
        platform::Sleeper::setInstance(nullptr);
    }
    // Column 0 is the description and column 1 the value; a repeated description keeps the last
    // row's value, since QMap::insert replaces.
    static QMap<QString, QString> values(const COwnListCtrl* list)
    {
        QMap<QString, QString> map;
        for (int i = 0; i < list->GetItemCount(); ++i)
            map.insert(list->GetItemText(i, 0), list->GetItemText(i, 1));
        return map;
    }
    platform::FakeSleeper sleeper;
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CRadioApp> app;
};
} // namespace

TEST(AnalyzerAddresses, RecordsByKindAndNumber)
{
    using D = CVfoMemoryAnalyzerDialog;
    // Records are 26 bytes apart, so memory 202 lies at 0x0484 + 201*26 = 0x18EE and number 0 at
    // 0x007D - 26 = 0x0063.
    EXPECT_EQ(D::RecordAddress(D::SEL_VFO_A, 1), 0x007Du);
    EXPECT_EQ(D::RecordAddress(D::SEL_VFO_B, 1), 0x0203u);
    EXPECT_EQ(D::RecordAddress(D::SEL_MEMORY, 1), 0x0484u);
    EXPECT_EQ(D::RecordAddress(D::SEL_MEMORY, 202), 0x0484u + 201 * 26);
    EXPECT_EQ(D::RecordAddress(D::SEL_VFO_A, 0), 0x007Du - 26) << "0 gives the record before the first";
    EXPECT_EQ(D::RecordLabel(D::SEL_VFO_B, "12"), "VFO-B #12");
}

TEST_F(Analyzer, ListsFourteenVfoFieldsAndEighteenMemoryFields)
{
    start();
    CVfoMemoryAnalyzerDialog dialog;
    dialog.show();
    // The dialog opens on VFO-A #1 and reads it at once, with 14 rows listed.
    EXPECT_EQ(dialog.GetStatusText(), "VFO-A #1: Base address: 007D (hex)");
    COwnListCtrl* list = dialog.GetList();
    EXPECT_EQ(list->GetItemCount(), 14);
    EXPECT_EQ(list->GetColumnCount(), 5);
    // Sorted by description.
    QStringList descriptions;
    list->GetColumnTexts(descriptions, 0);
    QStringList sorted = descriptions;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(descriptions, sorted);
    // Label and Tx frequency are two of the four rows only a memory record has, making 18 against
    // 14.
    EXPECT_FALSE(descriptions.contains("Label"));
    EXPECT_FALSE(descriptions.contains("Tx frequency"));

    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_VFO_B);
    EXPECT_EQ(dialog.GetStatusText(), "VFO-B #1: Base address: 0203 (hex)");

    // Memory 7 is the simulator's split channel: a TX frequency, no offset.
    dialog.GetNumberEdit(CVfoMemoryAnalyzerDialog::SEL_MEMORY)->setText("7");
    // The number is set before switching, so the first read is already of memory 7: 0x0484 + 6*26
    // = 0x0520.
    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_MEMORY);
    EXPECT_EQ(dialog.GetStatusText(), "Memory #7: Base address: 0520 (hex)");
    EXPECT_EQ(list->GetItemCount(), 18);
    QMap<QString, QString> v = values(list);
    EXPECT_EQ(v["Repeater mode"], "Split");
    EXPECT_EQ(v["Tx frequency"], "14.225.000");
    EXPECT_EQ(v["Repeater offset"], "");
    EXPECT_EQ(v["Rx frequency"], "14.195.000");
    EXPECT_EQ(v["Label"], "DX SPLIT");
    EXPECT_EQ(v["Mode"], "USB");

    // Memory 4 is a repeater channel: an offset, no TX frequency.
    dialog.GetNumberEdit(CVfoMemoryAnalyzerDialog::SEL_MEMORY)->setText("4");
    // No SetSelection here: with memory already selected, a change to the number edit alone
    // rereads the list.
    v = values(list);
    EXPECT_EQ(v["Repeater mode"], "Minus");
    EXPECT_EQ(v["Tx frequency"], "");
    EXPECT_FALSE(v["Repeater offset"].isEmpty());
    // Offsets and bit ranges as the list shows them.
    for (int i = 0; i < list->GetItemCount(); ++i) {
        if (list->GetItemText(i, 0) == "Label") {
            // Offsets are hex: the label starts at 0x12 and spans bits 0-63, so eight bytes;
            // memory 11 at 0x0588 puts it at 0x059A, the address poked below.
            EXPECT_EQ(list->GetItemText(i, 2), "12");
            EXPECT_EQ(list->GetItemText(i, 3), "0-63");
        }
        if (list->GetItemText(i, 0) == "Rx frequency")
            EXPECT_EQ(list->GetItemText(i, 2), "0A");
    }
}

// With the line unplugged the record is not read: no value is shown that the
// radio did not give, and the status says so; plugged back, it reads again.
TEST_F(Analyzer, ARecordTheRadioDidNotGiveShowsNoValues)
{
    start();
    CVfoMemoryAnalyzerDialog dialog;
    dialog.show();
    ASSERT_EQ(dialog.GetList()->GetItemCount(), 14);
    // With the line unplugged, a read gets no answer.
    ASSERT_TRUE(sim->unplug());
    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_VFO_B);
    EXPECT_EQ(dialog.GetStatusText(),
              "VFO-B #1: Base address: 0203 (hex): the FT-817 did not answer, so the record was not read");
    // The list is emptied rather than keeping VFO-A's values.
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 0);
    ASSERT_TRUE(sim->plugBack());
    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_VFO_A);
    EXPECT_EQ(dialog.GetStatusText(), "VFO-A #1: Base address: 007D (hex)");
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 14);
}

TEST_F(Analyzer, ARecordBeyondTheEepromIsRefusedBeforeAnythingIsSent)
{
    using D = CVfoMemoryAnalyzerDialog;
    EXPECT_TRUE(D::IsInEeprom(D::SEL_MEMORY, 202));
    // Record 0 at 0x0063 is still inside the EEPROM, so it is not refused.
    EXPECT_TRUE(D::IsInEeprom(D::SEL_VFO_A, 0)) << "the record before the first still lies inside";
    EXPECT_FALSE(D::IsInEeprom(D::SEL_MEMORY, 999));
    // -100 gives 0x0484 - 101*26, below address 0.
    EXPECT_FALSE(D::IsInEeprom(D::SEL_MEMORY, -100)) << "before the start of the EEPROM";

    start();
    D dialog;
    dialog.show();
    dialog.SetSelection(D::SEL_MEMORY);
    // The frame count is taken after memory is selected, so only the switch to 999 is measured.
    const int before = int(sim->frames().size());
    dialog.GetNumberEdit(D::SEL_MEMORY)->setText("999");
    // 0x0484 + 998*26 = 0x69E0, past the EEPROM's last address 0x1927.
    EXPECT_EQ(dialog.GetStatusText(), "Memory #999: Base address: 69E0 (hex) lies outside the EEPROM (0000 to 1927)");
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 0) << "no record is made up";
    EXPECT_EQ(int(sim->frames().size()), before) << "nothing was sent";
    dialog.GetNumberEdit(D::SEL_MEMORY)->setText("7");
    EXPECT_EQ(dialog.GetStatusText(), "Memory #7: Base address: 0520 (hex)");
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 18);
}

TEST_F(Analyzer, LabelEndsAtTheFirstFfByte)
{
    // Memory channel 11 (record 0x0588): label bytes "AB" then FF.
    start({QStringLiteral("059A=4142FFFFFFFFFFFF")});
    // The record is read directly at memory 11's address, without the dialog.
    CMemoryRecordText record(0x0588);
    record.Decode();
    EXPECT_EQ(record.GetLabelText(), "AB");
    // One CAT read per two bytes of the record.
    EXPECT_EQ(sim->frames().size(), 13);
    // The first frame carries the record's address, 05 then 88, and ends with the read opcode BB.
    EXPECT_EQ(sim->frames().first(), cattest::hex("05 88 00 00 BB"));
}

TEST_F(Analyzer, ToneModeIsReadWhereTheRecordKeepsIt)
{
    // VFO-A #1 (record 0x007D): byte 2 bits 0-1 set, byte 4 says tone and
    // squelch; memory 4 is the simulator's repeater channel with a tone.
    start({QStringLiteral("007F=03"), QStringLiteral("0081=82")});
    CVfoMemoryAnalyzerDialog dialog;
    dialog.show();
    COwnListCtrl* list = dialog.GetList();
    EXPECT_EQ(values(list)["Tone/DCS select"], "Tone + squelch");
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == "Tone/DCS select") {
            // The field is read at byte 04, the byte poked with 82, even though byte 2's low bits
            // are set too.
            EXPECT_EQ(list->GetItemText(i, 2), "04");
            EXPECT_EQ(list->GetItemText(i, 3), "0-1");
        }

    dialog.GetNumberEdit(CVfoMemoryAnalyzerDialog::SEL_MEMORY)->setText("4");
    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_MEMORY);
    EXPECT_EQ(dialog.GetStatusText(), "Memory #4: Base address: 04D2 (hex)");
    // What the memory record of the same channel decodes.
    CMemoryChannel channel;
    // Memory 4's record is 0x0484 + 3*26 = 0x04D2, read in full.
    channel.ReadFromRadio(0x04D2, 26);
    channel.Decode();
    EXPECT_EQ(values(list)["Tone/DCS select"], channel.GetText(CMemoryChannel::TEXT_TONE_MODE));
    EXPECT_EQ(values(list)["Tone/DCS select"], "Tone (tx)");
}

TEST_F(Analyzer, CtcssToneIsReadAsTheRecordKeepsIt)
{
    // VFO-A #1 (record 0x007D) byte 6: tone index 40 (203.5 Hz) in bits
    // 0-5, with bit 6 set beside it; memory 4 gets index 33 the same way.
    start({QStringLiteral("0083=68"), QStringLiteral("04D8=61")});
    CVfoMemoryAnalyzerDialog dialog;
    dialog.show();
    COwnListCtrl* list = dialog.GetList();
    // 0x68 masked to bits 0-5 is 0x28 = 40; bit 6 is not part of the value.
    EXPECT_EQ(values(list)["CTCSS tone freq"], "40");
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == "CTCSS tone freq") {
            EXPECT_EQ(list->GetItemText(i, 2), "06");
            EXPECT_EQ(list->GetItemText(i, 3), "0-5");
        }

    dialog.GetNumberEdit(CVfoMemoryAnalyzerDialog::SEL_MEMORY)->setText("4");
    dialog.SetSelection(CVfoMemoryAnalyzerDialog::SEL_MEMORY);
    CMemoryChannel channel;
    channel.ReadFromRadio(0x04D2, 26);
    channel.Decode();
    // 0x61 masked to bits 0-5 is 0x21 = 33.
    EXPECT_EQ(channel.GetCtcssIndex(), 33);
    EXPECT_EQ(values(list)["CTCSS tone freq"], channel.GetText(CMemoryChannel::TEXT_CTCSS));
}
