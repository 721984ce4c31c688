// Writing and loading whole channel lists against the simulator: the Save
// Changes dialog (archive file, channel 1's rule, leaving memory mode,
// failed writes) and the Loading Memory dialog.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/ChannelWrite.h"
#include "corvane/core/EepromImage.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/memory/LoadingMemoryDialog.h"
#include "corvane/memory/MemoryChannelEditorDialog.h"
#include "corvane/memory/MemoryTransfer.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "platform/DataFolder.h"
#include "shared/TaggedLines.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BarMeter.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>

using namespace memtest;

namespace {
class SaveChanges : public MemoryRadio {
protected:
    // The manager's lists: the radio's channels as read, and an archive.
    void readLive()
    {
        ASSERT_TRUE(CMemoryTransfer::LoadAll(live, true, nullptr));
        newFrames();
    }
    CRadioMemoryList live;
    CRadioMemoryList archive;
};
} // namespace

TEST_F(SaveChanges, OnlyWhatChangedCanBeSaved)
{
    start();
    CSaveChangesDialog dialog(nullptr, false, false, &archive, &live);
    EXPECT_EQ(dialog.windowTitle(), "Save Changes");
    EXPECT_FALSE(dialog.GetArchiveCheck()->isEnabled());
    EXPECT_FALSE(dialog.GetMemoryCheck()->isEnabled());
    EXPECT_FALSE(dialog.GetSaveButton()->isEnabled());
    EXPECT_EQ(dialog.GetProgress()->GetPos(), 1);
    EXPECT_EQ(dialog.GetProgress()->GetUpper(), 1);

    CSaveChangesDialog some(nullptr, true, true, &archive, &live);
    EXPECT_TRUE(some.GetArchiveCheck()->isEnabled());
    EXPECT_FALSE(some.GetArchiveCheck()->isChecked());
    EXPECT_FALSE(some.GetSaveButton()->isEnabled());
    some.GetMemoryCheck()->click();
    EXPECT_TRUE(some.GetSaveButton()->isEnabled());
    some.GetMemoryCheck()->click();
    EXPECT_FALSE(some.GetSaveButton()->isEnabled());
}

TEST_F(SaveChanges, ArchiveGoesToItsFileInTheRawForm)
{
    start();
    archive.RemoveAll();
    makeRecord(*archive.AddChannel(), "KEEP", 7074000);
    CSaveChangesDialog dialog(nullptr, true, false, &archive, &live);
    dialog.GetArchiveCheck()->click();
    dialog.OnSave();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.IsArchiveChecked());
    EXPECT_TRUE(dialog.WasArchiveSaved());
    EXPECT_FALSE(dialog.WasMemoryWritten());
    EXPECT_EQ(dialog.GetProgressHistory(), QStringList({"Archive Saved"}));
    EXPECT_EQ(sleeper.m_totalMs, 1000);
    EXPECT_TRUE(newFrames().isEmpty()) << "the radio is not touched";

    QFile file(platform::dataFilePath("FT-817 Memory Archive.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = TaggedLines::FromBytes(file.readAll());
    EXPECT_EQ(lines.mid(lines.size() - 7),
              QStringList({"#", "119 " + archive.GetAt(0)->GetRawText(), "120 1", "-@-", "#", QString(60, '#'),
                           "#@filetype=5"}));
}

TEST_F(SaveChanges, ChangedChannelsAreWrittenAndChannelOneIsPutRight)
{
    start();
    readLive();
    // Channel 1 erased in the list; channel 4 relabelled; channel 6 disabled.
    live.GetChannel(0)->Clear();
    live.GetChannel(0)->SetEmpty(false);
    live.GetChannel(0)->SetModified(true);
    CMemoryChannel& four = *live.GetChannel(3);
    four.SetRxFrequencyHz(four.GetRxFrequency());
    four.SetTxFrequencyHz(four.GetTxFrequency());
    four.SetTag("RPT NEW");
    four.Encode();
    four.SetModified(true);
    live.GetChannel(5)->SetEmpty(false);
    live.GetChannel(5)->SetModified(true);
    const QByteArray six = radioRecord(5);

    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    EXPECT_TRUE(dialog.WasMemoryWritten());
    const QStringList history = dialog.GetProgressHistory();
    ASSERT_EQ(history.size(), 2 + 202);
    EXPECT_EQ(history.first(), "Initialising memory...");
    EXPECT_EQ(history[1], "Saving memory... 1 / 202");
    EXPECT_EQ(history[202], "Saving memory... 202 / 202");
    EXPECT_EQ(history.last(), "Memory Saved");

    // Channel 1 became the new-channel definition, on the radio too.
    EXPECT_EQ(radioRecord(0).mid(18, 8), QByteArray("<new>   "));
    EXPECT_EQ(radioRecord(0).mid(10, 4).toHex(), "000aae60") << "7.000.00 MHz";
    EXPECT_TRUE(radioUsed(0));
    EXPECT_EQ(radioRecord(3).mid(18, 8), QByteArray("RPT NEW "));
    EXPECT_FALSE(radioUsed(5)) << "disabled";
    EXPECT_EQ(radioRecord(5), six) << "a disabled channel keeps its bytes";
    EXPECT_TRUE(radioUsed(1));
    // Unchanged channels cost nothing: only 0, 3 and 5 were read at all.
    for (const QByteArray& frame : newFrames()) {
        const uint32_t address = uint32_t(uint8_t(frame[0])) << 8 | uint8_t(frame[1]);
        if (address >= 0x484) {
            const int channel = int(address - 0x484) / 26;
            EXPECT_TRUE(channel == 0 || channel == 3 || channel == 5) << channel;
        }
    }
}

TEST_F(SaveChanges, ALabelEditWritesTheLabelAndWhatTheRecordsEncodingSets)
{
    start();
    readLive();
    // Channel 5, "UHF S", simplex FM, holds 00 in byte 5: where the record
    // keeps the TX mode, which for a record that is not split is its mode.
    ASSERT_EQ(radioRecord(4).left(6).toHex(' '), "85 0d 00 4b 80 00");
    QWidget parent;
    const auto relabel = [&](const char* letter) {
        CMemoryChannelEditorDialog editor(&parent, &live, 4, true);
        editor.show();
        auto* label = qobject_cast<CFrequencyEdit*>(editor.Control(CMemoryChannelEditorDialog::IDC_LABEL));
        ASSERT_NE(label, nullptr);
        label->setFocus();
        label->setCursorPosition(4);
        QTest::keyClicks(label, letter);
        ASSERT_TRUE(editor.Store());
        CSaveChangesDialog save(nullptr, false, true, &archive, &live);
        save.GetMemoryCheck()->click();
        save.OnSave();
        ASSERT_TRUE(save.WasMemoryWritten());
    };
    // Byte 4 keeps 80; byte 5 gets the TX mode FM (5 << 3), as the record is
    // encoded; the label changes in its fifth letter.
    relabel("X");
    EXPECT_EQ(recordWrites(newFrames()), QList<QByteArray>({"04 f0 80 28 bc", "05 02 58 20 bc"}));
    EXPECT_EQ(radioRecord(4).mid(18, 8), QByteArray("UHF X   "));
    // The record now holds what its encoding gives: the label alone is written.
    relabel("Y");
    EXPECT_EQ(recordWrites(newFrames()), QList<QByteArray>({"05 02 59 20 bc"}));
    EXPECT_EQ(radioRecord(4).mid(18, 8), QByteArray("UHF Y   "));
}

TEST_F(SaveChanges, AnErasedChannelLeavesTheRadioEmpty)
{
    start();
    readLive();
    erase(*live.GetChannel(9));
    live.GetChannel(9)->SetModified(true);
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    EXPECT_EQ(radioRecord(9), QByteArray(26, char(0xFF)));
    EXPECT_FALSE(radioUsed(9));
    EXPECT_FALSE(live.GetChannel(9)->HasFrequency()) << "the flag set for the write is put back";
}

TEST_F(SaveChanges, MemoryModeIsLeftFirst)
{
    start({}, {"0055=C0"});
    readLive();
    panel.memoryMode = true;
    app->SetDisplayView(&panel);
    live.GetChannel(1)->SetModified(true);
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes[0];
    EXPECT_EQ(box.text, "Your FT-817 must be switched back to VFO operation so that the new memories can be saved "
                        "safely.");
    EXPECT_EQ(box.caption, "Save Memory");
    EXPECT_EQ(box.style, platform::MB_ICONINFORMATION);
    EXPECT_EQ(sim->eepromByte(0x55), 0x80) << "VFO A, memory mode off";
}

TEST_F(SaveChanges, AChannelThatDoesNotTakeIsReported)
{
    const uint32_t at = MemoryGeometry::ChannelAddress(4) + 18;
    start({QString::asprintf("write-not-stick:op=BC,addr=%04X", at)});
    readLive();
    const QByteArray before = radioRecord(4);
    CMemoryChannel& five = *live.GetChannel(4);
    five.SetRxFrequencyHz(five.GetRxFrequency());
    five.SetTxFrequencyHz(five.GetTxFrequency());
    five.SetTag("XX");
    five.Encode();
    five.SetModified(true);
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Memory not saved");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "The FT-817 did not store these memory channels:\n"
              "A-005: left as it was\n \n"
              "Check the connection to the radio, then save them again.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_ICONERROR);
    // The radio answers: the pairs written before the one it refused are
    // written back, and the channel is in use again as it was.
    EXPECT_EQ(radioRecord(4), before);
    EXPECT_TRUE(radioUsed(4));
    EXPECT_TRUE(dialog.WasMemoryWritten()) << "the manager reads the memory again all the same";
}

namespace {
// Channels 2 to 9 relabelled in the list, to be written.
void relabel(CRadioMemoryList& list)
{
    for (int i = 1; i <= 8; ++i) {
        CMemoryChannel& c = *list.GetChannel(i);
        c.SetRxFrequencyHz(7000000 + uint32_t(i) * 1000);
        c.SetTxFrequencyHz(7000000 + uint32_t(i) * 1000);
        c.SetTag(QStringLiteral("NEW %1").arg(i));
        c.SetEmpty(false);
        c.Encode();
        c.SetModified(true);
    }
}

// The "Saving memory..." steps the dialog went through.
QStringList savingSteps(const QStringList& history)
{
    QStringList steps;
    for (const QString& text : history)
        if (text.startsWith(QLatin1String("Saving memory...")))
            steps << text;
    return steps;
}
} // namespace

TEST_F(SaveChanges, WithTheLineUnpluggedTheRadioIsGivenUpAfterAFewChannels)
{
    start();
    readLive();
    relabel(live);
    ASSERT_TRUE(sim->unplug());
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_SILENT);
    EXPECT_EQ(savingSteps(dialog.GetProgressHistory()).last(), "Saving memory... 4 / 202")
        << "channels 2, 3 and 4 were tried, no more";
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Memory not saved");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "The FT-817 did not answer for 3 memory channels in a row, so the rest were not tried.\n \n"
              "These memory channels were not written: A-005 - A-009. Those not written keep their changes, to be "
              "saved again.\n \n"
              "The FT-817 did not store these memory channels:\n"
              "A-002 - A-004: left as they were\n \n"
              "Check the connection to the radio, then save them again.");
    EXPECT_EQ(CMemoryTransfer::GetFailedChannels(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8}))
        << "the manager keeps every one of them to be saved again";
    EXPECT_TRUE(dialog.WasMemoryWritten());
}

TEST_F(SaveChanges, CancelStopsTheWritingAndSaysWhatWasWritten)
{
    // Cancel, Escape and the close box, with the line unplugged (every
    // exchange waits out its time) and with a radio that answers.
    enum Way { CANCEL, ESCAPE, CLOSE };
    const struct {
        const char* what;
        Way way;
        bool unplugged;
    } cases[] = {
        {"Cancel, unplugged", CANCEL, true},
        {"Escape, unplugged", ESCAPE, true},
        {"close box, unplugged", CLOSE, true},
        {"Cancel, answering", CANCEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        readLive();
        relabel(live);
        if (c.unplugged)
            ASSERT_TRUE(sim->unplug());
        CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
        dialog.show();
        dialog.GetMemoryCheck()->click();
        // Given up as the second channel is written.
        int steps = 0;
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
            if (savingSteps(dialog.GetProgressHistory()).size() < 3 || steps++)
                return;
            if (c.way == CANCEL)
                dialog.GetCancelButton()->click();
            else if (c.way == ESCAPE)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        // Looked at whenever the writing lets the window go on: a channel
        // the unplugged line refuses takes no time at all.
        giveUp.start(0);
        dialog.OnSave();
        giveUp.stop();
        ASSERT_EQ(steps, 1) << "the writing went on until it was given up";
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the manager learns what was written";
        EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
        const QStringList saving = savingSteps(dialog.GetProgressHistory());
        ASSERT_FALSE(saving.isEmpty());
        EXPECT_EQ(saving.last(), "Saving memory... 3 / 202") << "no channel after the one Cancel came in";
        const QList<int> untried = CMemoryTransfer::GetUntriedChannels();
        ASSERT_FALSE(untried.isEmpty());
        EXPECT_EQ(untried.last(), 8);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const QString told = testsupport::prompter().m_boxes[0].text;
        EXPECT_TRUE(told.startsWith("Cancelled: the rest were not tried.")) << told.toStdString();
        EXPECT_TRUE(told.contains("These memory channels were not written: " +
                                  CMemoryTransfer::ChannelRanges(untried) + "."))
            << told.toStdString();
        EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_ICONWARNING);
        if (!c.unplugged) {
            EXPECT_TRUE(told.contains("These memory channels were written: A-002")) << told.toStdString();
            EXPECT_EQ(radioRecord(1).mid(18, 8), QByteArray("NEW 1   "));
            EXPECT_NE(radioRecord(8).mid(18, 8), QByteArray("NEW 8   ")) << "not written after Cancel";
        }
        TearDown();
    }
}

TEST(MemoryChannelNames, RunsOfChannelsAreShortened)
{
    const struct {
        QList<int> channels;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{4}, "A-005"},
        {{1, 2}, "A-002, A-003"},
        {{1, 2, 3, 4, 8}, "A-002 - A-005, A-009"},
        {{0, 2, 3, 4, 6}, "A-001, A-003 - A-005, A-007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMemoryTransfer::ChannelRanges(c.channels), c.text);
}

// The list of channels not stored says of each what the radio holds, as far
// as it is known: never a record "written, in use or not".
TEST(MemoryChannelsNotStored, EachLineSaysWhatTheRadioHolds)
{
    const QList<QPair<int, CChannelWrite::Result>> results = {
        {1, CChannelWrite::NEW_USE_UNSURE}, {2, CChannelWrite::NEW_USE_UNSURE}, {4, CChannelWrite::OLD_USE_UNSURE},
        {6, CChannelWrite::UNTOUCHED},      {7, CChannelWrite::DONE},           {9, CChannelWrite::NEW_OUT_OF_USE},
    };
    const QString told = CChannelWrite::ResultLines(results);
    EXPECT_EQ(told.toStdString(),
              "A-010: written, but left not in use\n"
              "A-002, A-003: new records written, but the FT-817 did not confirm that they are in use\n"
              "A-005: left with its old record; the FT-817 did not confirm whether it is in use\n"
              "A-007: left as it was");
    for (CChannelWrite::Result r : {CChannelWrite::NEW_USE_UNSURE, CChannelWrite::OLD_USE_UNSURE}) {
        for (bool several : {false, true}) {
            const QString text = CChannelWrite::ResultText(r, several);
            EXPECT_FALSE(text.contains(QLatin1String("in use or not"))) << text.toStdString();
            EXPECT_TRUE(text.contains(r == CChannelWrite::NEW_USE_UNSURE ? QLatin1String("new record")
                                                                         : QLatin1String("old record")))
                << text.toStdString();
        }
    }
}

TEST_F(MemoryRadio, LoadingMemoryReadsTheChannelsInUse)
{
    start();
    CLoadingMemoryDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Loading Memory");
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    const QStringList history = dialog.GetProgressHistory();
    ASSERT_EQ(history.size(), 1 + 202);
    EXPECT_EQ(history[0], "Initialising...");
    EXPECT_EQ(history[1], "Loading memory... 1 / 202");
    EXPECT_EQ(history.last(), "Loading memory... 202 / 202");
    const CRadioMemoryList& list = app->GetMemoryList();
    EXPECT_EQ(list.GetChannel(3)->GetTag(), "RPT R7  ");
    EXPECT_TRUE(list.GetChannel(9)->IsUsed());
    EXPECT_FALSE(list.GetChannel(7)->IsUsed());
    EXPECT_FALSE(list.GetChannel(7)->HasRawBytes()) << "a channel not in use is not read";
    // 26 bitmap reads, then 13 pairs for each of the eight used channels,
    // each read until two answers agree: twice on a clean line.
    EXPECT_EQ(newFrames().size(), 2 * (26 + 8 * 13));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST_F(MemoryRadio, LoadingMemoryShownWhileAnotherExchangeWaitsForTheRadioReadsOnceItIsOver)
{
    // The window comes up while the front panel's read waits for a slow
    // radio: its reading starts once that read is over, not refused meanwhile.
    start({QStringLiteral("late-answer:op=BB,delay=300,count=1")}, {}, true);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    CLoadingMemoryDialog dialog;
    dialog.show();
    uint8_t first = 0;
    uint8_t second = 0;
    EXPECT_TRUE(app->GetCatLink().ReadEepromAt(0x0055, first, second));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty())
        << testsupport::prompter().m_boxes.value(0).text.toStdString();
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Loading memory... 202 / 202");
    EXPECT_EQ(app->GetMemoryList().GetChannel(3)->GetTag(), "RPT R7  ");
}

TEST_F(MemoryRadio, LoadingMemoryKeepsTheListWhenTheRadioIsSilent)
{
    start({QStringLiteral("no-answer:op=BB")});
    CRadioMemoryList& list = app->GetMemoryList();
    makeRecord(*list.GetChannel(2), "BEFORE", 7000000);
    CLoadingMemoryDialog dialog;
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(list.GetChannel(2)->GetTag().trimmed(), "BEFORE");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Loading Memory");
    EXPECT_EQ(newFrames().size(), 2) << "a radio that does not answer is not asked 25 more times";
}

TEST_F(MemoryRadio, LoadingMemoryCancelledIsToldAsTheOperatorsOwnNotAsAnError)
{
    // Every answer late, so that the Cancel comes while the map of the
    // channels in use is still being read.
    start({QStringLiteral("late-answer:delay=100")}, {}, true);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    CLoadingMemoryDialog dialog;
    const qsizetype from = sim->frames().size();
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
        if (sim->frames().size() > from + 3) {
            giveUp.stop();
            dialog.GetCancelButton()->click();
        }
    });
    giveUp.start(20);
    dialog.DoModal();
    EXPECT_LT(sim->frames().size(), from + 26) << "the whole map was read";
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Loading Memory");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_ICONWARNING)
        << testsupport::prompter().m_boxes[0].text.toStdString();
}

TEST_F(SaveChanges, NothingIsSavedWhileTheRadioStaysInMemoryMode)
{
    start({QStringLiteral("write-not-stick:op=BC,addr=0055")}, {"0055=C0"});
    readLive();
    panel.memoryMode = true;
    app->SetDisplayView(&panel);
    CMemoryChannel& two = *live.GetChannel(1);
    two.SetRxFrequencyHz(two.GetRxFrequency());
    two.SetTxFrequencyHz(two.GetTxFrequency());
    two.SetTag("XX");
    two.Encode();
    two.SetModified(true);
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.GetMemoryCheck()->click();
    dialog.OnSave();
    EXPECT_EQ(sim->eepromByte(0x55), 0xC0) << "still in memory mode";
    for (const QByteArray& f : newFrames())
        EXPECT_FALSE(f.size() == 5 && uint8_t(f[4]) == 0xBC && (uint8_t(f[0]) << 8 | uint8_t(f[1])) != 0x55)
            << "no channel written";
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Memory not saved");
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 2);
    EXPECT_EQ(testsupport::prompter().m_boxes[1].text,
              CSettingWrites::NotTakenText({QStringLiteral("V / M")}) +
                  QStringLiteral("\n \nThe memory channels were not saved."));
    EXPECT_EQ(testsupport::prompter().m_boxes[1].style, platform::MB_ICONERROR);
    EXPECT_FALSE(dialog.WasMemoryWritten());
    EXPECT_TRUE(two.IsModified()) << "kept to be saved again";
}

TEST_F(SaveChanges, ACancelDuringAChannelIsNotTakenForALostConnection)
{
    // Every answer late, so that Cancel comes while a channel is written:
    // that channel is not stored because of the Cancel, not of the line.
    start({QStringLiteral("late-answer:delay=100")}, {}, true);
    readLive();
    relabel(live);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.show();
    dialog.GetMemoryCheck()->click();
    // A few frames into A-002.
    int clicks = 0;
    qsizetype begun = -1;
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
        if (savingSteps(dialog.GetProgressHistory()).size() < 2 || clicks)
            return;
        if (begun < 0)
            begun = sim->frames().size();
        else if (sim->frames().size() > begun + 3 && !clicks++)
            dialog.GetCancelButton()->click();
    });
    giveUp.start(20);
    dialog.OnSave();
    giveUp.stop();
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const QString told = testsupport::prompter().m_boxes[0].text;
    // Still reading the channel when Cancel came: nothing of it was changed.
    EXPECT_TRUE(told.contains("Cancel came while memory channel A-002 was written, so the FT-817 did not store it: "
                              "left as it was. Save it again."))
        << told.toStdString();
    EXPECT_FALSE(told.contains("Check the connection")) << told.toStdString();
}

// Cancel while channel 2, the only one to be written, is put back in use
// after its new record was written whole, the radio slow to answer that
// write: the box says that the radio holds the new record and did not
// confirm the channel in use, not that it did not store it, nor that the
// line failed (a Cancel during the last channel is still a Cancel), and
// names the channel, not "the last memory channel" of a save of one.
TEST_F(SaveChanges, ACancelWhileAChannelIsPutBackInUseSaysTheRecordIsWritten)
{
    const uint32_t map = MemoryGeometry::UsedByteAddress(1);
    // The second write of the map (the first takes the channel out of use).
    start({QString::asprintf("late-answer:op=BC,addr=%04X,after=1,delay=3000", map)});
    readLive();
    ASSERT_TRUE(radioUsed(1));
    CMemoryChannel& two = *live.GetChannel(1);
    two.SetRxFrequencyHz(7001000);
    two.SetTxFrequencyHz(7001000);
    two.SetTag(QStringLiteral("NEW 1"));
    two.Encode();
    two.SetModified(true);
    const QByteArray mapWrite = QByteArray::fromHex(QString::asprintf("%04X", map).toLatin1());
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.show();
    dialog.GetMemoryCheck()->click();
    int clicks = 0;
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
        int mapWrites = 0;
        for (const QByteArray& f : sim->frames())
            mapWrites += f.size() == 5 && uint8_t(f[4]) == 0xBC && f.startsWith(mapWrite);
        if (mapWrites == 2 && !clicks++)
            dialog.GetCancelButton()->click();
    });
    giveUp.start(20);
    dialog.OnSave();
    giveUp.stop();
    ASSERT_EQ(clicks, 1) << "the channel was not put back in use";
    ASSERT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
    EXPECT_EQ(radioRecord(1).mid(18, 8), QByteArray("NEW 1   ")) << "the record was not written whole";
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const QString told = testsupport::prompter().m_boxes[0].text;
    // The one channel of the save named, and how it was left: no "last"
    // channel of a run of one.
    EXPECT_EQ(told.toStdString(), "Cancel came while memory channel A-002 was put back in use: the FT-817 holds its "
                                  "new record, but did not confirm that the channel is in use again. Save it again.");
    EXPECT_FALSE(told.contains("did not store")) << told.toStdString();
    EXPECT_FALSE(told.contains("Check the connection")) << "the Cancel taken for a lost line: " << told.toStdString();
}

TEST_F(SaveChanges, ACancelWhileChannelOneIsOutOfUseLeavesItWholeAndInUse)
{
    // The radio needs channel 1 in use: Cancel (or the program's end) coming
    // after it was taken out of use for its new record, at any pair of it,
    // waits until it holds the record whole and is in use again.
    for (int pairs : {0, 2}) {
        SCOPED_TRACE(pairs);
        sim.reset();
        start({QStringLiteral("late-answer:delay=30")}, {}, true);
        readLive();
        ASSERT_TRUE(radioUsed(0));
        CMemoryChannel& one = *live.GetChannel(0);
        makeRecord(one, QStringLiteral("CUT ONE"), 7031000);
        one.SetModified(true);
        const QByteArray wanted = CMemoryWritePlan::WantedBytes(one);
        relabel(live);
        ASSERT_TRUE(sim->setFaultsArmed(true));
        CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
        dialog.show();
        dialog.GetMemoryCheck()->click();
        const qsizetype from = sim->frames().size();
        // Cancel once the map took channel 1 out of use and that many pairs
        // of its record went out.
        int clicks = 0;
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
            const QList<QByteArray> frames = sim->frames().mid(from);
            bool cleared = false;
            int written = 0;
            for (const QByteArray& f : frames) {
                if (f.size() != 5 || uint8_t(f[4]) != 0xBC)
                    continue;
                const int address = (uint8_t(f[0]) << 8) | uint8_t(f[1]);
                if (address == int(MemoryGeometry::UsedByteAddress(0)) && !(uint8_t(f[2]) & 1))
                    cleared = true;
                else if (cleared && address >= int(MemoryGeometry::ChannelAddress(0)) &&
                         address < int(MemoryGeometry::ChannelAddress(1)))
                    ++written;
            }
            if (cleared && written >= pairs && !clicks) {
                ++clicks;
                dialog.GetCancelButton()->click();
            }
        });
        giveUp.start(5);
        dialog.OnSave();
        giveUp.stop();
        ASSERT_EQ(clicks, 1) << "Cancel came while channel 1 was out of use";
        sim->setFaultsArmed(false);
        EXPECT_TRUE(radioUsed(0)) << "channel 1 left out of use";
        EXPECT_EQ(radioRecord(0), wanted) << "channel 1 not whole";
        EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
        EXPECT_TRUE(CMemoryTransfer::GetWrittenChannels().contains(0));
        EXPECT_NE(radioRecord(8).mid(18, 8), QByteArray("NEW 8   ")) << "the Cancel held the rest back";
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const QString told = testsupport::prompter().m_boxes[0].text;
        EXPECT_TRUE(told.contains("These memory channels were written: A-001.")) << told.toStdString();
        EXPECT_FALSE(told.contains("Cancel came while memory channel A-001")) << told.toStdString();
    }
}

TEST_F(SaveChanges, ASaveAskedForWhileAnotherExchangeWaitsForTheRadioWritesOnceItIsOver)
{
    // Save comes while the front panel's read waits for a slow radio: the
    // channels go out once that read is over, and none is said not stored.
    start({QStringLiteral("late-answer:op=BB,delay=300,count=1")}, {}, true);
    readLive();
    relabel(live);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.show();
    dialog.GetMemoryCheck()->click();
    CCatLink& link = app->GetCatLink();
    bool asked = false;
    link.SetWaitHook([&] {
        if (!std::exchange(asked, true))
            dialog.OnSave();
    });
    uint8_t first = 0;
    uint8_t second = 0;
    EXPECT_TRUE(link.ReadEepromAt(0x0055, first, second)) << "the read under way is not disturbed";
    link.SetWaitHook(&CRadioWait::WhileWaiting);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted; }, 60000));
    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty())
        << testsupport::prompter().m_boxes.value(0).text.toStdString();
    EXPECT_EQ(dialog.GetProgressHistory().last(), "Memory Saved");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(radioRecord(i).mid(18, 8), QStringLiteral("NEW %1   ").arg(i).toLatin1()) << i;
}

TEST_F(SaveChanges, ASaveWaitingForTheLinkIsGivenUpWithTheWindow)
{
    start({QStringLiteral("late-answer:op=BB,delay=300,count=1")}, {}, true);
    readLive();
    relabel(live);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
    dialog.show();
    dialog.GetMemoryCheck()->click();
    CCatLink& link = app->GetCatLink();
    bool asked = false;
    link.SetWaitHook([&] {
        if (!std::exchange(asked, true))
            dialog.OnSave();
    });
    uint8_t first = 0;
    uint8_t second = 0;
    EXPECT_TRUE(link.ReadEepromAt(0x0055, first, second));
    link.SetWaitHook(&CRadioWait::WhileWaiting);
    ASSERT_TRUE(asked);
    newFrames();
    // Cancel before the link is looked at again: nothing is written after.
    // The Save that waited would have gone out when its turn came, so the
    // check waits until no Save waits any more.
    dialog.GetCancelButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsSaveUnderWay(); }, 5000)) << "the Save still waits";
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the Save went out after Cancel";
    EXPECT_EQ(recordWrites(newFrames()).size(), 0) << "channels were written after Cancel";
    EXPECT_FALSE(dialog.WasMemoryWritten());
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

// Cancel while the radio, slow to answer, is switched out of memory mode
// before the channels are written: told as the operator's Cancel, not as a
// radio that gave no sure answer or stopped answering. Each reply comes
// after its read has given up (900 ms) and while the next read of the same
// byte waits (until about 1800 ms), which takes it: in the middle, so that
// a busy machine may make it late or the next read late by some 400 ms.
TEST_F(SaveChanges, ACancelWhileTheRadioLeavesMemoryModeIsToldAsACancel)
{
    const struct {
        const char* name;
        uint8_t sent;  // gone out for 0055 when Cancel comes: its read (BB) or its write (BC)
        const char* told;
    } cases[] = {
        {"while the byte is read", 0xBB,
         "Cancelled before the FT-817 was switched back to VFO operation: nothing was written.\n \n"
         "The memory channels were not saved."},
        {"once the change was sent", 0xBC,
         "Cancel came once the FT-817 was told to switch back to VFO operation (V / M), so it is not known whether "
         "it did.\n \nThe memory channels were not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({QStringLiteral("late-answer:delay=1350")}, {QStringLiteral("0055=C0")}, true);
        readLive();
        relabel(live);
        panel.memoryMode = true;
        app->SetDisplayView(&panel);
        ASSERT_TRUE(sim->setFaultsArmed(true));
        CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
        dialog.show();
        dialog.GetMemoryCheck()->click();
        const qsizetype begun = sim->frames().size();
        int clicks = 0;
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&] {
            const QList<QByteArray> frames = sim->frames().mid(begun);
            const bool due = std::any_of(frames.begin(), frames.end(), [&](const QByteArray& f) {
                return f.size() == 5 && f.startsWith(QByteArray("\x00\x55", 2)) && uint8_t(f[4]) == c.sent;
            });
            if (due && !clicks++)
                dialog.GetCancelButton()->click();
        });
        giveUp.start(20);
        dialog.OnSave();
        giveUp.stop();
        const auto& boxes = testsupport::prompter().m_boxes;
        ASSERT_EQ(clicks, 1) << "frames sent: " << [&] {
            QByteArrayList sent;
            for (const QByteArray& f : sim->frames().mid(begun))
                sent << f.toHex(' ');
            return sent.join(" | ").toStdString();
        }() << "; last box: " << (boxes.isEmpty() ? std::string() : boxes.last().text.toStdString());
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[1].text.toStdString(), c.told);
        EXPECT_EQ(boxes[1].style, platform::MB_ICONWARNING);
        EXPECT_EQ(dialog.GetProgressHistory().last(), "Memory not saved");
        EXPECT_TRUE(live.GetChannel(1)->IsModified()) << "kept to be saved again";
        app->SetDisplayView(nullptr);
        panel.memoryMode = false;
        app.reset();
        sim.reset();
    }
}
