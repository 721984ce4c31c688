// The Memory Manager on the simulator: the radio's channels and the archive
// file as it opens, the command states, refusals, New cancelled, saving to
// the radio, Save to Memory, the archive buttons and closing. Loading files
// and records the radio cannot receive: MemoryManagerFilesTest.cpp.
#include "MemoryManagerFixture.h"
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/memory/MemoryChannelEditorDialog.h"
#include "corvane/memory/MemoryManagerDialog.h"
#include "corvane/memory/MemoryTransfer.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "platform/DataFolder.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/LayoutCheck.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarLook.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace memtest;
using D = CMemoryManagerDialog;

TEST_F(Manager, OpensWithTheRadiosChannelsAndTheArchive)
{
    start();
    CRadioMemoryList archive;
    archive.RemoveAll();
    makeRecord(*archive.AddChannel(), "ARCH", 3573000);
    ASSERT_TRUE(archive.SaveRawKind(5));
    open();

    EXPECT_EQ(dialog->windowTitle(), "Memory Manager");
    EXPECT_FALSE(dialog->GetProgress()->isVisible());
    COwnListCtrl* live = dialog->GetLiveList();
    EXPECT_EQ(liveText(3, 1), " A-004");
    EXPECT_EQ(liveText(3, 2), "RPT R7  ");
    EXPECT_EQ(liveText(3, 3), "145.725.000");
    EXPECT_EQ(liveText(3, 5), "FM");
    EXPECT_EQ(live->GetItemImage(3), 0);
    EXPECT_EQ(live->GetItemData(3), 1u);
    EXPECT_EQ(liveText(5, 2), "") << "no tag: no label shown";
    EXPECT_EQ(liveText(6, 4), "14.225.000");
    EXPECT_EQ(liveText(6, 5), "USB / USB");
    EXPECT_EQ(live->GetItemImage(7), 4);
    EXPECT_EQ(liveText(7, 3), "");
    EXPECT_EQ(liveText(200, 1), "M-PL");
    EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), 1);
    EXPECT_EQ(dialog->GetArchiveList()->GetItemText(0, 1), "ARCH    ");
    EXPECT_FALSE(dialog->GetButton(D::IDC_SAVE)->isEnabled());

    // Command states follow the selection.
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_EDIT));
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_NEW));
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_ARCHIVE_SORT)) << "one archive entry";
    select({3});
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_EDIT));
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_DISABLE));
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_ENABLE));
    EXPECT_TRUE(dialog->GetButton(D::IDC_TO_ARCHIVE)->IsEnabled());
    EXPECT_FALSE(dialog->GetButton(D::IDC_FROM_ARCHIVE)->IsEnabled());
    select({7});
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_EDIT)) << "no data";
    EXPECT_FALSE(dialog->GetButton(D::IDC_TO_ARCHIVE)->IsEnabled());
    select({0});
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_UP));
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_DOWN));
}

// Its menu commands shut while it read the radio are offered as soon as the
// reading is over, not a heartbeat later.
TEST_F(Manager, ItsCommandsAreOfferedAsSoonAsTheRadioIsRead)
{
    start();
    open();
    int checked = 0;
    for (QMenu* menu : {dialog->GetMemoryMenu(), dialog->GetArchiveMenu()})
        for (QAction* action : menu->actions()) {
            const unsigned id = action->property("commandId").toUInt();
            if (id == 0)
                continue;
            SCOPED_TRACE(action->text().toStdString());
            EXPECT_EQ(action->isEnabled(), dialog->IsCommandEnabled(id));
            checked += dialog->IsCommandEnabled(id) ? 1 : 0;
        }
    EXPECT_GT(checked, 5);
}

// Copy, Sort, Move Up and Move Down, the archive's Save To File: every
// button that can be pressed looks so, not greyed out as if it were off.
TEST_F(Manager, ItsEnabledToolbarButtonsDoNotLookDisabled)
{
    start();
    open();
    select({3});
    dialog->OnToArchive(false);
    dialog->GetArchiveList()->DeselectAll();
    select({3});
    const auto* bar = dialog->findChild<CBaseDialogToolBar*>();
    ASSERT_TRUE(bar);
    const QList<unsigned> checked =
        testsupport::CheckEnabledButtons(*bar, [this](unsigned id) { return dialog->IsCommandEnabled(id); });
    for (unsigned id : {D::ID_MEMORY_COPY, D::ID_MEMORY_SORT, D::ID_MEMORY_UP, D::ID_MEMORY_DOWN, D::ID_ARCHIVE_SAVE_FILE})
        EXPECT_TRUE(checked.contains(id)) << id << " not enabled";
}

TEST_F(Manager, ChannelOneStaysAndChangesAreMarked)
{
    start();
    open();
    select({0, 5});
    dialog->OnCommand(D::ID_MEMORY_ERASE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "Channel 1 cannot be erased (FT-817 Restriction).");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Erase");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].style, platform::MB_ICONWARNING);
    EXPECT_EQ(liveText(0, 3), "14.070.000");
    EXPECT_EQ(liveText(5, 1), "*  A-006");
    EXPECT_EQ(liveText(5, 3), "");
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager (save needed)");
    EXPECT_EQ(dialog->GetLiveCaption()->text(), "FT-817 Memories *");
    EXPECT_EQ(dialog->GetArchiveCaption()->text(), "File Archive");
    EXPECT_TRUE(dialog->GetButton(D::IDC_SAVE)->isEnabled());
    EXPECT_TRUE(newFrames().isEmpty()) << "nothing reaches the radio before Save";

    select({0});
    dialog->OnCommand(D::ID_MEMORY_DISABLE);
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "Channel 1 cannot be disabled.");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().caption, "Delete");
}

TEST_F(Manager, ACancelledNewLeavesTheChannelAsItWas)
{
    start();
    open();
    // Without a selection: the first channel without data.
    whenModal<CMemoryChannelEditorDialog>([](CMemoryChannelEditorDialog* e) {
        EXPECT_EQ(e->GetIndex(), 7);
        EXPECT_EQ(e->GetWorkingCopy().GetTag(), "<new>   ");
        e->OnCancel();
    });
    dialog->OnCommand(D::ID_MEMORY_NEW);
    EXPECT_EQ(dialog->LiveSelection(), QList<int>({7}));
    EXPECT_FALSE(dialog->Model().HoldsData(7));
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager");

    // On a channel holding data: cancelled, the channel keeps its data.
    select({3});
    whenModal<CMemoryChannelEditorDialog>([](CMemoryChannelEditorDialog* e) { e->OnCancel(); });
    dialog->OnCommand(D::ID_MEMORY_NEW);
    EXPECT_EQ(liveText(3, 2), "RPT R7  ");
    EXPECT_FALSE(dialog->Model().Live().GetChannel(3)->IsModified());

    // Confirmed, the new definition stays.
    select({7});
    whenModal<CMemoryChannelEditorDialog>([](CMemoryChannelEditorDialog* e) { e->OnOK(); });
    dialog->OnCommand(D::ID_MEMORY_NEW);
    EXPECT_EQ(liveText(7, 3), "7.000.000");
    EXPECT_EQ(liveText(7, 1), "*  A-008") << "a new channel is a change to save";
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager (save needed)");
}

TEST_F(Manager, SaveWritesTheRadioAndReadsItAgain)
{
    start();
    open();
    select({5});
    dialog->OnCommand(D::ID_MEMORY_ERASE);
    whenModal<CSaveChangesDialog>([](CSaveChangesDialog* save) {
        EXPECT_FALSE(save->GetArchiveCheck()->isEnabled());
        save->GetMemoryCheck()->click();
        save->OnSave();
    });
    dialog->OnSave();
    EXPECT_EQ(radioRecord(5), QByteArray(26, char(0xFF)));
    EXPECT_FALSE(radioUsed(5));
    EXPECT_TRUE(dialog->WasMemoryWritten());
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager");
    EXPECT_EQ(dialog->GetLiveList()->GetItemImage(5), 4) << "read again from the radio";

    // Closing after a write asks the main frame to read the channels again.
    dialog->OnCommand(D::ID_CLOSE);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(waitFor([&] { return frame.reloads == 1; }));
}

TEST_F(Manager, CancelWithChangesAsksFirst)
{
    start();
    open();
    select({5});
    dialog->OnCommand(D::ID_MEMORY_ERASE);
    testsupport::prompter().m_answers = {platform::IDCANCEL, platform::IDNO};
    dialog->OnCommand(D::ID_CLOSE);
    EXPECT_TRUE(dialog->isVisible()) << "Cancel keeps the manager open";
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "You have outstanding changes. Save now?");
    EXPECT_EQ(testsupport::prompter().m_boxes.last().style, platform::MB_YESNOCANCEL);
    dialog->OnCommand(D::ID_CLOSE);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(radioUsed(5)) << "No: nothing written";
    QApplication::processEvents();
    EXPECT_EQ(frame.reloads, 0);
}

TEST_F(Manager, SaveToMemoryStoresTheCurrentVfo)
{
    start();
    panel.frequency = 14071500;
    app->SetDisplayView(&panel);
    testsupport::prompter().m_answers = {platform::IDYES};
    whenModal<CMemoryChannelEditorDialog>([](CMemoryChannelEditorDialog* e) { e->OnOK(); });
    open(true);
    ASSERT_TRUE(waitFor([&] { return dialog->Model().HoldsData(7); }));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "Copy from VFO-A band 20m to channel 8?");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Save to Memory");
    const CMemoryChannel& c = *dialog->Model().Live().GetChannel(7);
    EXPECT_EQ(c.GetRxFrequency(), 14071500u) << "the front panel's frequency";
    EXPECT_EQ(c.GetModeText(), "USB") << "the 20 m record's mode";
    EXPECT_TRUE(c.IsModified());
    EXPECT_TRUE(dialog->Model().IsLiveModified());
    EXPECT_EQ(dialog->LiveSelection(), QList<int>({7}));
}

// Opened to save the VFO, with a channel the radio did not give: the live
// list cannot be changed, so no channel is offered (an unread channel looks
// free and may be in use).
TEST_F(Manager, SaveToMemoryIsNotOfferedOverAMemoryNotRead)
{
    start({QStringLiteral("no-answer:op=BB,addr=04D2")});  // the first pair of channel 4
    panel.frequency = 14071500;
    app->SetDisplayView(&panel);
    testsupport::prompter().m_answers = {platform::IDOK, platform::IDNO};
    // The opening's reading and the offer run in one go, before the rows show.
    open(true);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(
        "These memory channels could not be read from the FT-817: A-004."));
    EXPECT_FALSE(dialog->Model().IsLiveModified());
    EXPECT_FALSE(dialog->Model().HoldsData(7));
}

TEST_F(Manager, ArchiveButtonsCopyBothWays)
{
    start();
    open();
    select({3, 6});
    dialog->OnToArchive(false);
    ASSERT_EQ(dialog->GetArchiveList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->GetArchiveCaption()->text(), "File Archive *");
    dialog->OnToArchive(true);
    EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), 2 + 8);

    dialog->GetLiveList()->DeselectAll();
    dialog->GetArchiveList()->SelectItem(1, true);
    dialog->OnFromArchive();
    EXPECT_EQ(liveText(7, 2), "DX SPLIT") << "into the first channel without data";
    EXPECT_EQ(liveText(7, 1), "*  A-008");

    // A file that holds no radio records is refused.
    CMemoryChannelList favourites;
    favourites.LoadLines({"#", "105 1", "115 7000000", "-@-"});
    const QString path = testsupport::dataFolder() + "/fav.txt";
    ASSERT_TRUE(favourites.Save(4, path));
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "No entries loaded - check correct file selected.");
    EXPECT_EQ(liveText(0, 3), "14.070.000");
}

TEST_F(Manager, AFileThatIsNoArchiveLeavesTheArchiveAlone)
{
    start();
    open();
    dialog->OnToArchive(true);
    const int entries = dialog->GetArchiveList()->GetItemCount();
    ASSERT_GT(entries, 0);
    const QString junk = testsupport::dataFolder() + "/notes.txt";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dear diary,\r\ntoday the band was open.\r\n");
    }
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {junk};
    dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "No entries loaded - check correct file selected.");
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Error");
    EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), entries) << "the archive is as it was";

    // An archive saved empty is an archive: loading it empties the archive.
    CMemoryChannelList empty;
    const QString path = testsupport::dataFolder() + "/empty archive.txt";
    ASSERT_TRUE(empty.SaveRaw(5, path));
    testsupport::prompter().m_boxes.clear();
    testsupport::prompter().m_files = {path};
    dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(dialog->GetArchiveList()->GetItemCount(), 0);
}

TEST_F(Manager, AnUnreadMemoryCannotBeChanged)
{
    start({QStringLiteral("no-answer:op=BB,addr=04D2")});  // the first pair of channel 4
    open();
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "These memory channels could not be read from the FT-817: A-004.\n \n"
              "Use Reload to read them again; until then the memory cannot be changed.");
    EXPECT_FALSE(dialog->Model().IsLiveRead());
    select({5});
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_ERASE));
    EXPECT_FALSE(dialog->IsCommandEnabled(D::ID_MEMORY_NEW));
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_RELOAD));
    EXPECT_FALSE(dialog->GetButton(D::IDC_ALL_TO_ARCHIVE)->IsEnabled());
}

// The manager reads every channel of the radio as it opens. A slow radio: its
// Cancel, Escape or the close box stop the reading in the channel under way,
// no later channel is asked for, and the window goes, as the operator asked.
// The line unplugged part-way: the radio is given up after a few silent
// channels, the window stays saying what was not read, and Reload reads it
// whole once the radio is back.
TEST_F(Manager, TheReadingOfTheRadioStopsAtCancelOrASilentRadio)
{
    enum Way { CANCEL, ESCAPE, CLOSE, UNPLUG };
    const struct {
        const char* what;
        Way way;
    } cases[] = {
        {"Cancel, slow radio", CANCEL},
        {"Escape, slow radio", ESCAPE},
        {"close box, slow radio", CLOSE},
        {"line unplugged, slow radio", UNPLUG},
    };
    // The map, then four channels at the radio's own pace (each pair read
    // twice to agree), then slow answers for a few channels.
    const int mapAndFourChannels = 2 * (26 + 4 * 13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({QStringLiteral("late-answer:delay=150,after=%1,count=10").arg(mapAndFourChannels)});
        frame.MakeMainFrame();
        dialog = std::make_unique<D>(nullptr, false);
        QPushButton* ok = nullptr;
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (GetDlgCtrlID(b) == 1)
                ok = b;
        ASSERT_NE(ok, nullptr);
        int at = -1;
        qsizetype framesThen = 0;
        bool locked = false;
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, dialog.get(), [&] {
            if (at >= 0 || dialog->GetProgress()->GetPos() < 5)
                return;
            // Channel A-005 is being read.
            at = dialog->GetProgress()->GetPos();
            locked = !ok->isEnabled() && !dialog->GetLiveList()->isEnabled() &&
                     !dialog->IsCommandEnabled(D::ID_MEMORY_RELOAD) && dialog->GetCancelButton()->isEnabled();
            framesThen = sim->frames().size();
            switch (c.way) {
            case CANCEL: QTest::mouseClick(dialog->GetCancelButton(), Qt::LeftButton); break;
            case ESCAPE: QTest::keyClick(dialog.get(), Qt::Key_Escape); break;
            case CLOSE: dialog->close(); break;
            case UNPLUG: ASSERT_TRUE(sim->unplug()); break;
            }
        });
        giveUp.start(10);
        dialog->show();
        ASSERT_TRUE(waitFor([&] { return !testsupport::prompter().m_boxes.isEmpty() || dialog->isHidden(); }));
        giveUp.stop();
        EXPECT_EQ(at, 5);
        EXPECT_TRUE(locked) << "only Cancel is offered while the radio is read";
        if (c.way != UNPLUG) {
            EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_CANCELLED);
            EXPECT_TRUE(dialog->isHidden());
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "the operator left: nothing to say";
            // The exchange under way when Cancel came, if any, and nothing after it.
            EXPECT_LE(sim->frames().size() - framesThen, 1);
            dialog.reset();
            TearDown();
            continue;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetLiveList()->GetItemCount(), 202);
        EXPECT_FALSE(dialog->Model().IsLiveRead()) << "a memory read in part cannot be changed";
        EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_RELOAD));
        EXPECT_TRUE(ok->isEnabled());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const QString told = testsupport::prompter().m_boxes[0].text;
        EXPECT_TRUE(told.endsWith("Use Reload to read them again; until then the memory cannot be changed."))
            << told.toStdString();
        EXPECT_EQ(CMemoryTransfer::GetStop(), CMemoryTransfer::STOP_SILENT);
        EXPECT_TRUE(told.startsWith("The FT-817 did not answer for 3 memory channels in a row, so the rest "
                                    "were not tried.\n \nThese memory channels were not read: A-008 - M-PU."))
            << told.toStdString();
        ASSERT_TRUE(sim->plugBack());
        testsupport::prompter().m_boxes.clear();
        dialog->OnCommand(D::ID_MEMORY_RELOAD);
        EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
        EXPECT_TRUE(dialog->Model().IsLiveRead()) << "read whole once the radio is back";
        EXPECT_EQ(liveText(3, 2), "RPT R7  ");
        dialog.reset();
        TearDown();
    }
}

// A label longer than any the manager showed as it opened, brought into the
// live list by each way of reading channels into it (Reload after the radio
// was programmed, Load from file, "<" from the archive): the columns make
// room for it.
TEST_F(Manager, EveryReadingFitsTheColumnsToWhatItBrought)
{
    const QByteArray label("WWWWWWWW");
    CRadioMemoryList file;
    while (file.GetCount() > 1)
        file.RemoveAt(file.GetCount() - 1);
    makeRecord(*file.GetChannel(0), QString::fromLatin1(label), 7074000);
    const QString path = testsupport::dataFolder() + "/wide.txt";
    ASSERT_TRUE(file.SaveRaw(5, path));
    const struct {
        const char* reading;
        std::function<void()> bring;
    } readings[] = {
        {"Load from file",
         [&] {
             testsupport::prompter().m_files = {path};
             dialog->OnCommand(D::ID_MEMORY_LOAD_FILE);
         }},
        {"Copy from Archive",
         [&] {
             testsupport::prompter().m_files = {path};
             dialog->OnCommand(D::ID_ARCHIVE_LOAD_FILE);
             select({0});
             dialog->GetArchiveList()->SelectItem(0, true);
             dialog->OnFromArchive();
         }},
        {"Reload",
         [&] {
             // Channel 1's label, bytes 18 to 25 of its record, programmed on the radio.
             for (int i = 0; i < label.size(); ++i)
                 ASSERT_TRUE(app->GetCatLink().WriteEepromByte(uint16_t(0x0484 + 18 + i), uint8_t(label[i])));
             dialog->OnCommand(D::ID_MEMORY_RELOAD);
         }},
    };
    start();
    for (const auto& r : readings) {
        SCOPED_TRACE(r.reading);
        dialog.reset();
        open();
        EXPECT_EQ(testsupport::layoutProblems(dialog.get()).join(" || "), QString()) << "as it opens";
        testsupport::prompter().m_boxes.clear();
        r.bring();
        ASSERT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes[0].text.toStdString();
        ASSERT_EQ(liveText(0, 2).trimmed(), QString::fromLatin1(label));
        EXPECT_EQ(testsupport::layoutProblems(dialog.get()).join(" || "), QString());
    }
}

namespace {
// A label typed into the editor on a live channel, then OK.
void typeLabel(D& manager, int channel, const QString& label)
{
    manager.GetLiveList()->DeselectAll();
    manager.GetLiveList()->SelectItem(channel, true);
    whenModal<CMemoryChannelEditorDialog>([label](CMemoryChannelEditorDialog* e) {
        CFrequencyEdit* edit = nullptr;
        for (auto* f : e->findChildren<CFrequencyEdit*>())
            if (GetDlgCtrlID(f) == CMemoryChannelEditorDialog::IDC_LABEL)
                edit = f;
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, label);
        e->OnOK();
    });
    manager.OnCommand(D::ID_MEMORY_EDIT);
    // The editor tells the manager by a posted message.
    waitFor([&] { return manager.Model().Live().GetChannel(channel)->IsModified() && manager.Model().IsLiveModified(); });
}

} // namespace

// The radio acknowledges but does not keep memory writes: the operator's
// edit stays, marked, and the next Save (the radio keeping writes again)
// stores it.
TEST_F(Manager, AnEditTheRadioDidNotStoreStaysForTheNextSave)
{
    start({QStringLiteral("write-not-stick")}, {}, true);
    open();
    const QByteArray before = radioRecord(1);
    typeLabel(*dialog, 1, QStringLiteral("XY"));
    EXPECT_EQ(liveText(1, 1), "*  A-002");
    EXPECT_EQ(liveText(1, 2), "XYP CW  ");
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager (save needed)");

    ASSERT_TRUE(sim->setFaultsArmed(true));
    saveMemory(*dialog);
    ASSERT_FALSE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_TRUE(testsupport::prompter().m_boxes.last().text.startsWith(
        "The FT-817 did not store these memory channels:\nA-002: left as it was\n"))
        << testsupport::prompter().m_boxes.last().text.toStdString();
    EXPECT_EQ(radioRecord(1), before) << "the radio kept nothing";
    EXPECT_EQ(liveText(1, 2), "XYP CW  ") << "the edit is still there";
    EXPECT_EQ(liveText(1, 1), "*  A-002") << "and still marked";
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager (save needed)");
    EXPECT_EQ(dialog->GetLiveCaption()->text(), "FT-817 Memories *");
    EXPECT_TRUE(dialog->GetButton(D::IDC_SAVE)->isEnabled()) << "Save can be pressed again";
    EXPECT_TRUE(dialog->IsCommandEnabled(D::ID_MEMORY_EDIT));

    ASSERT_TRUE(sim->setFaultsArmed(false));
    testsupport::prompter().m_boxes.clear();
    saveMemory(*dialog);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << testsupport::prompter().m_boxes.last().text.toStdString();
    EXPECT_EQ(label(radioRecord(1)), "XYP CW  ");
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager");
    EXPECT_EQ(liveText(1, 1), " A-002");
    EXPECT_EQ(liveText(1, 2), "XYP CW  ") << "read again from the radio";
}

// Of two edited channels the one the radio took loses its mark; the one it
// did not take keeps it, and closing asks about it.
TEST_F(Manager, OnlyTheChannelsTheRadioDidNotTakeStayMarked)
{
    // The label pair at bytes 18-19 of channel 2 (0x484 + 2 * 26 + 18).
    start({QStringLiteral("write-not-stick:addr=04CA")});
    open();
    typeLabel(*dialog, 1, QStringLiteral("AB"));
    typeLabel(*dialog, 2, QStringLiteral("CD"));
    saveMemory(*dialog);
    EXPECT_EQ(label(radioRecord(1)), "ABP CW  ");
    EXPECT_NE(label(radioRecord(2)), "CDLL 2M ");
    EXPECT_EQ(liveText(1, 1), " A-002");
    EXPECT_EQ(liveText(2, 1), "*  A-003");
    EXPECT_EQ(liveText(2, 2), "CDLL 2M ");
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager (save needed)");
    EXPECT_TRUE(dialog->WasMemoryWritten());

    testsupport::prompter().m_answers = {platform::IDCANCEL};
    dialog->OnCommand(D::ID_CLOSE);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(testsupport::prompter().m_boxes.last().text, "You have outstanding changes. Save now?");
}

TEST_F(Manager, OpenedWhileAnotherExchangeWaitsForTheRadioReadsOnceItIsOver)
{
    // The manager comes up while the front panel's read waits for a slow
    // radio: its reading starts once that read is over, not refused meanwhile.
    start({QStringLiteral("late-answer:op=BB,delay=300,count=1")}, {}, true);
    ASSERT_TRUE(sim->setFaultsArmed(true));
    frame.MakeMainFrame();
    dialog = std::make_unique<D>(nullptr, false);
    dialog->show();
    uint8_t first = 0;
    uint8_t second = 0;
    EXPECT_TRUE(app->GetCatLink().ReadEepromAt(0x0055, first, second));
    ASSERT_TRUE(waitFor([&] { return dialog->GetLiveList()->GetItemCount() == 202 && !dialog->GetProgress()->isVisible(); }));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty())
        << testsupport::prompter().m_boxes.value(0).text.toStdString();
    EXPECT_EQ(liveText(3, 2), "RPT R7  ");
    EXPECT_EQ(dialog->windowTitle(), "Memory Manager");
}
