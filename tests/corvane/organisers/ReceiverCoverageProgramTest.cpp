// FT-817 Corvane on the simulator: however a frequency is asked for (the
// dial and its keys, a favourite, a quick-save slot, Undo, a step, another
// program), one the FT-817 cannot receive never reaches it; the journal of
// every frame the radio heard holds none, and the status bar says why.
#include "ProgramFixture.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/QuickSave.h"
#include "corvane/core/ReceiverCoverage.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "corvane/frontpanel/TuningDial.h"
#include "corvane/organisers/BandSetList.h"
#include "corvane/organisers/FavouriteEntry.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "shared/RegisteredEvent.h"
#include "support/TestEnvironment.h"

#include <QStatusBar>
#include <functional>

using namespace orgtest;

namespace {

// The frequency (Hz) of a set-frequency frame's four BCD bytes.
uint32_t frameHz(const QByteArray& frame)
{
    uint32_t tenHz = 0;
    for (int i = 0; i < 4; ++i)
        tenHz = tenHz * 100 + (uint8_t(frame[i]) >> 4) * 10 + (uint8_t(frame[i]) & 0x0F);
    return tenHz * 10;
}

class ReceiverCoverageProgram : public ProgramFixture {
protected:
    void TearDown() override
    {
        GetBandSets().RemoveAll();
        ProgramFixture::TearDown();
    }
    // The frequencies of the set-frequency frames the radio heard since the last call.
    QList<uint32_t> newFrequencies()
    {
        const QList<QByteArray> all = sim->frames();
        QList<uint32_t> sent;
        for (const QByteArray& f : all.mid(m_seen))
            if (f.size() == 5 && uint8_t(f[4]) == 0x01)
                sent << frameHz(f);
        m_seen = int(all.size());
        return sent;
    }
    // Until the panel has read the radio's frequency again after journal
    // entry `from`: whatever a request set off has reached the radio by then.
    bool polledSince(int from)
    {
        return QTest::qWaitFor([&] {
            const QList<QByteArray> all = sim->frames();
            for (int i = from; i < all.size(); ++i)
                if (all[i].size() == 5 && uint8_t(all[i][4]) == 0x03)
                    return true;
            return false;
        }, testsupport::longestWaitMs() / 2);
    }
    // A band set of one range, chosen as the dial's tuning range.
    void dialOn(uint32_t nFrom, uint32_t nTo)
    {
        CBandSet set;
        set.SetTitle(QStringLiteral("Old"));
        set.SetEnabled(1);
        set.AddBand(1, nFrom, nTo, QStringLiteral("Wide"));
        GetBandSets().RemoveAll();
        GetBandSets().AddCopy(set);
        view->SetTuningRangeToBand(0);
    }
    int m_seen = 0;
};

} // namespace

TEST_F(ReceiverCoverageProgram, NoPathSendsAFrequencyTheRadioCannotReceive)
{
    CTuningDial* dial = view->GetTuningDial();
    ASSERT_NE(dial, nullptr);
    const struct {
        const char* path;
        std::function<void()> ask;
        uint32_t refused;  // Hz
    } paths[] = {
        {"a click on the dial in a band across the gap above 56 MHz",
         [&] {
             // As a band set stored before Define Band refused such a band.
             dialOn(50000000, 80000000);
             const CBandPlanEntry* band = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 band = dial->GetBandPlan().GetCount() ? dial->GetBandPlan().GetEntry(0) : nullptr;
                 return band && band->GetBarRect().right > band->GetBarRect().left && band->GetVisible();
             }, 5000));
             const RECT& bar = band->GetBarRect();
             const RECT& click = band->GetClickRect();
             // A third of the way along: 60 MHz.
             QTest::mouseClick(dial, Qt::LeftButton, {},
                               QPoint(bar.left + (bar.right - bar.left) / 3, (click.top + click.bottom) / 2));
         },
         0},
        {"End on the dial, to the top of a band above 56 MHz",
         [&] {
             tune(55000000, 1);
             dialOn(50000000, 60000000);
             view->TuningDialKey(CRadioPanel::VK_END);
         },
         60000000},
        {"a favourite stored at 60 MHz",
         [&] {
             auto record = std::make_unique<CFavouriteEntry>();
             record->SetTitle(QStringLiteral("Gap"));
             record->SetRxFrequency(60000000);
             record->SetMode(1);
             record->SetRepeaterSettings(CFavouriteEntry::FormatRepeaterSettings(1, 600000, 8, 0, 1, 2));
             CFavouriteEntry* entry = GetFavourites().Add(std::move(record));
             PostRegisteredMessage(view, RegisteredMessage::nMsgFavourite, 0, intptr_t(entry));
         },
         60000000},
        {"a quick-save slot holding 600 MHz",
         [&] {
             app->GetQuickSave(3).Save(600000000, 1);
             view->OnCommand(33003);  // Load from Location 4
         },
         600000000},
        {"Undo to 75 MHz",
         [&] {
             view->PushUndo(75000000, 8);
             frame->OnCommand(CRadioMainFrame::ID_UNDO);
         },
         75000000},
        {"two 1 MHz steps up from 55.5 MHz",
         [&] {
             tune(55500000, 1);
             view->Panel().StepFrequency(0, true, 2);
         },
         57000000},
        {"the other program setting 470.01 MHz",
         [&] { frame->OnRemoteCommand(CRemoteCommand::REMOTE_SET_FREQUENCY, 470010000); },
         470010000},
        {"the other program tuning 100 kHz up from 153.95 MHz",
         [&] {
             tune(153950000, 8);
             frame->OnRemoteCommand(CRemoteCommand::REMOTE_TUNE_UP, 100000);
         },
         154050000},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        newFrequencies();
        const QString ready = CMainFrame::IdleMessage();
        frame->statusBar()->showMessage(ready);
        p.ask();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->statusBar()->currentMessage() != ready; },
                                    testsupport::longestWaitMs() / 2))
            << "nothing said";
        ASSERT_TRUE(polledSince(int(sim->frames().size())));
        for (uint32_t hz : newFrequencies())
            EXPECT_TRUE(CReceiverCoverage::Contains(hz)) << hz << " Hz reached the radio";
        const QString told = frame->statusBar()->currentMessage();
        if (p.refused)
            EXPECT_EQ(told.toStdString(), CReceiverCoverage::RefusedText(p.refused).toStdString());
        else
            EXPECT_TRUE(told.startsWith("The FT-817 cannot receive 6")) << told.toStdString();
    }
    // What the radio receives still goes, by the same paths.
    dialOn(50000000, 54000000);
    tune(51000000, 1);
    newFrequencies();
    view->TuningDialKey(CRadioPanel::VK_END);
    app->GetQuickSave(3).Save(145500000, 8);
    view->OnCommand(33003);
    QList<uint32_t> sent;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        sent << newFrequencies();
        return sent.size() >= 2;
    }, testsupport::longestWaitMs() / 2));
    EXPECT_EQ(sent, QList<uint32_t>({54000000, 145500000}));
}
