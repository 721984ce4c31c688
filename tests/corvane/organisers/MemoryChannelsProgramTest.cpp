// FT-817 Corvane on the simulator with memory channels changed behind its
// back (another program, or the radio's own keys): the navigator's Memories
// group shows them as read again after Reload, and M -> A from a channel the
// radio cannot receive is refused before anything is sent (the journal holds
// no frame of it, the radio stays in memory mode, the status bar says why).
#include "ProgramFixture.h"

#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/core/MainFrame.h"
#include "corvane/memory/MemoryTreeCtrl.h"
#include "corvane/organisers/NavigatorBar.h"
#include "corvane/organisers/Organisers.h"
#include "shared/RegisteredEvent.h"

#include <QStatusBar>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <memory>

using namespace orgtest;

namespace {

// Channel 6 (index 5): 50.150 MHz USB without a label, so the navigator
// shows its frequency.
constexpr int kChannel = 5;

// The navigator's item of a channel; its text, empty when it has none.
QString navigatorText(int nChannel)
{
    CNavigatorBar* bar = GetNavigatorBar();
    if (!bar || !bar->GetMemoryTree())
        return {};
    for (QTreeWidgetItemIterator it(bar->GetMemoryTree()); *it; ++it)
        if (CMemoryTreeCtrl::GetItemData(*it) == uintptr_t(nChannel) + CMemoryTreeCtrl::DATA_FIRST_CHANNEL)
            return (*it)->text(0);
    return {};
}

class MemoryChannelsProgram : public ProgramFixture {
protected:
    // The channel's receive frequency changed in the radio (10 Hz units),
    // as the radio's own keys would.
    void storeInRadio(int nChannel, uint32_t nHz)
    {
        const uint32_t at = MemoryGeometry::ChannelAddress(nChannel) + 10;
        const uint32_t tenHz = nHz / 10;
        CCatLink& link = app->GetCatLink();
        ASSERT_TRUE(link.WriteEepromBits(uint16_t(at), 0xFF, uint8_t(tenHz >> 24), QString()));
        ASSERT_TRUE(link.WriteEepromBits(uint16_t(at + 1), 0xFF, uint8_t(tenHz >> 16), QString()));
        ASSERT_TRUE(link.WriteEepromBits(uint16_t(at + 2), 0xFF, uint8_t(tenHz >> 8), QString()));
        ASSERT_TRUE(link.WriteEepromBits(uint16_t(at + 3), 0xFF, uint8_t(tenHz), QString()));
    }
};

// The radio in memory mode on channel 3, whose receive frequency another
// program made 60 MHz.
class MemoryToVfoProgram : public MemoryChannelsProgram {
protected:
    void SimulatorOptions(testsupport::Simulator::Options& options) override
    {
        options.pokes << "0055=C0" << "044F=02" << "04C2=005B8D80";
    }
    // Whether the radio came up as set: in memory mode on the channel at 60 MHz.
    bool onTheChannel()
    {
        return QTest::qWaitFor(
            [&] { return view->Panel().Model().IsMemoryMode() && view->GetFrequency() == 60000000; }, 5000);
    }
    // A favourite on 145.600 MHz with repeater settings: a 600 kHz offset and
    // the tone.
    CFavouriteEntry* addRepeaterFavourite(int tone)
    {
        auto record = std::make_unique<CFavouriteEntry>();
        record->SetTitle(QStringLiteral("Repeater"));
        record->SetRxFrequency(145600000);
        record->SetMode(8);
        record->SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(1, 600000, uint32_t(tone), 0, 1, 2));
        return GetFavourites().Add(std::move(record));
    }
    // The favourite chosen; whether all it sends went out.
    bool chooseFavourite(CFavouriteEntry* entry)
    {
        const qsizetype from = sim->frames().size();
        PostRegisteredMessage(view, RegisteredMessage::nMsgFavourite, 0, intptr_t(entry));
        // The offset is the last thing the favourite sends.
        return QTest::qWaitFor(
            [&] {
                const QList<QByteArray> frames = sim->frames().mid(from);
                return std::any_of(frames.begin(), frames.end(),
                                   [](const QByteArray& f) { return f.size() == 5 && uint8_t(f[4]) == 0xF9; });
            },
            15000);
    }
};

} // namespace

TEST_F(MemoryChannelsProgram, TheNavigatorShowsTheChannelsAsReloaded)
{
    ASSERT_EQ(navigatorText(kChannel).toStdString(), "A-006: Rx+Tx:50.150.000");
    const struct {
        const char* way;
        uint32_t hz;
        const char* shown;
        std::function<void()> reload;
    } ways[] = {
        {"Memory > Reload", 60000000, "A-006: Rx+Tx:60.000.000",
         [&] { frame->OnCommand(CRadioMainFrame::ID_MEMORY_RELOAD); }},
        {"the navigator's Reload item", 51000000, "A-006: Rx+Tx:51.000.000",
         [&] {
             CMemoryTreeCtrl* tree = GetNavigatorBar()->GetMemoryTree();
             for (QTreeWidgetItemIterator it(tree); *it; ++it)
                 if (CMemoryTreeCtrl::GetItemData(*it) == CMemoryTreeCtrl::DATA_RELOAD && (*it)->text(0) == "Reload")
                     tree->ActOnItem(*it);
         }},
        {"the reload the Memory Manager asks for after a write", 52000000, "A-006: Rx+Tx:52.000.000",
         [&] { SendRegisteredMessage(frame, RegisteredMessage::nMsgReloadMemory); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        storeInRadio(kChannel, w.hz);
        w.reload();
        EXPECT_EQ(app->GetMemoryList().GetChannel(kChannel)->GetRxFrequency(), w.hz);
        EXPECT_EQ(navigatorText(kChannel).toStdString(), w.shown);
    }
}

TEST_F(MemoryToVfoProgram, AChannelTheRadioCannotReceiveIsRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(onTheChannel()) << "the radio is not in memory mode on the channel at 60 MHz";
    frame->statusBar()->showMessage(CMainFrame::IdleMessage());
    const int before = int(sim->frames().size());
    view->OnCommand(PanelId::MtoA);
    // Polls go on; wait for a few, then nothing but polls may have gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim->frames().size() >= before + 20; }, 5000));
    QStringList sent;
    for (const QByteArray& f : sim->frames().mid(before)) {
        const uint8_t opcode = uint8_t(f[4]);
        // Frequency, mode, VFO and EEPROM writes: what M -> A would send.
        if (opcode == 0x01 || opcode == 0x07 || opcode == 0x81 || opcode == 0xBC)
            sent << QString::fromLatin1(f.toHex(' ').toUpper());
    }
    EXPECT_EQ(sent, QStringList());
    EXPECT_EQ(sim->eepromByte(0x55), 0xC0) << "still in memory mode";
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), CReceiverCoverage::RefusedText(60000000).toStdString());
}

// A favourite with repeater settings chosen while the radio is on a memory
// channel, with the dial set to leave memory mode: the radio goes to its VFO,
// and the favourite's tone, code and offset go to the VFO's band record, not
// into the memory channel it has just left.
TEST_F(MemoryToVfoProgram, AFavouriteChosenOnAMemoryChannelLeavesTheChannelAlone)
{
    ASSERT_TRUE(onTheChannel()) << "the radio is not in memory mode on the channel at 60 MHz";
    GetSettings().m_bTuningDialSwitchVFO = true;
    const int channelAt = int(MemoryGeometry::ChannelAddress(2));
    const QByteArray channel = sim->eeprom().mid(channelAt, 26);
    const int tone = ((channel[6] & 0x3F) + 7) % 50;
    CFavouriteEntry* entry = addRepeaterFavourite(tone);
    ASSERT_TRUE(chooseFavourite(entry)) << "the favourite's offset was never sent";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Panel().Model().IsMemoryMode(); }, 5000));
    EXPECT_EQ(sim->eeprom().mid(channelAt, 26).toHex(' ').toStdString(), channel.toHex(' ').toStdString())
        << "the memory channel left was written";
    const int band = int(MemoryGeometry::VfoRecordAddress((sim->eepromByte(0x55) & 1) == 0,
                                                          (sim->eepromByte(0x55) & 1) ? sim->eepromByte(0x59) >> 4
                                                                                      : sim->eepromByte(0x59) & 0x0F));
    EXPECT_EQ(sim->eepromByte(band + 6) & 0x3F, tone) << "the favourite's tone is not in the VFO's band record";
    const uint32_t offset = uint32_t(sim->eepromByte(band + 15)) << 16 | uint32_t(sim->eepromByte(band + 16)) << 8 |
                            sim->eepromByte(band + 17);
    EXPECT_EQ(offset, 60000u) << "the favourite's offset is not in the VFO's band record";
}

// The same favourite with the dial set to stay in memory mode: tuned on a
// memory channel, the radio goes to memory tune, and the favourite's tone and
// code go to the memory-tune record, not into the channel it was tuned from;
// the offset is read back from where it went and is not told as refused.
TEST_F(MemoryToVfoProgram, AFavouriteChosenOnAMemoryChannelGoesToMemoryTuneNotIntoTheChannel)
{
    ASSERT_TRUE(onTheChannel()) << "the radio is not in memory mode on the channel at 60 MHz";
    GetSettings().m_bTuningDialSwitchVFO = false;
    const int channelAt = int(MemoryGeometry::ChannelAddress(2));
    const QByteArray channel = sim->eeprom().mid(channelAt, 26);
    const int tone = ((channel[6] & 0x3F) + 7) % 50;
    CFavouriteEntry* entry = addRepeaterFavourite(tone);
    frame->statusBar()->showMessage(CMainFrame::IdleMessage());
    ASSERT_TRUE(chooseFavourite(entry)) << "the favourite's offset was never sent";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Panel().Model().IsMemoryTune(); }, 5000));
    ASSERT_EQ(sim->eepromByte(0x55) & 0x60, 0x60) << "the radio is not in memory tune";
    EXPECT_EQ(sim->eeprom().mid(channelAt, 26).toHex(' ').toStdString(), channel.toHex(' ').toStdString())
        << "the memory channel tuned from was written";
    const int tune = int(GetSettings().GetMemoryTuneAddress());
    EXPECT_EQ(sim->eepromByte(tune + 6) & 0x3F, tone) << "the favourite's tone is not in the memory-tune record";
    EXPECT_FALSE(frame->statusBar()->currentMessage().contains(QStringLiteral("did not take")))
        << frame->statusBar()->currentMessage().toStdString();
}
