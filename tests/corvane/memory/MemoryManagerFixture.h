#pragma once
// The Memory Manager on the simulator, for its tests: the dialog opened on
// the radio's channels, its main window, and the Save the operator makes.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/MemoryManagerDialog.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/SaveChanges.h"

#include <QByteArray>
#include <QCheckBox>
#include <QEvent>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace memtest {

// The main window, counting the reloads of the memory list the manager asks of it.
class ManagerFrame : public CMainFrame {
public:
    bool event(QEvent* event) override
    {
        if (CRegisteredEvent::As(event, RegisteredMessage::nMsgReloadMemory)) {
            ++reloads;
            return true;
        }
        return CMainFrame::event(event);
    }
    int reloads = 0;
};

// The Memory Manager opened on the simulated radio.
class Manager : public MemoryRadio {
protected:
    void open(bool bSaveToMemory = false)
    {
        frame.MakeMainFrame();
        dialog = std::make_unique<CMemoryManagerDialog>(nullptr, bSaveToMemory);
        dialog->show();
        ASSERT_TRUE(waitFor([&] { return dialog->GetLiveList()->GetItemCount() == 202; }));
        newFrames();
    }
    void TearDown() override
    {
        dialog.reset();
        MemoryRadio::TearDown();
    }
    void select(std::initializer_list<int> rows)
    {
        dialog->GetLiveList()->DeselectAll();
        for (int r : rows)
            dialog->GetLiveList()->SelectItem(r, true);
    }
    QString liveText(int row, int column) const { return dialog->GetLiveList()->GetItemText(row, column); }

    ManagerFrame frame;
    std::unique_ptr<CMemoryManagerDialog> dialog;
};

// Save with the memory ticked; the manager's Save button.
inline void saveMemory(CMemoryManagerDialog& manager)
{
    whenModal<CSaveChangesDialog>(
        [](CSaveChangesDialog* save) { EXPECT_TRUE(testsupport::SaveTheMemory(*save)) << "nothing to save"; });
    manager.OnSave();
}

// The label of a memory record as the radio holds it.
inline QString label(const QByteArray& record)
{
    return QString::fromLatin1(record.mid(18, 8));
}

} // namespace memtest
