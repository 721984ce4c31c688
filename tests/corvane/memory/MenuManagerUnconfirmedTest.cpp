// The FT-817 Manager when the radio does not keep a change: the operator is
// told, and the page shows what the radio holds rather than the change. When
// the radio leaves reads unanswered, that is what the operator is told, the
// program's windows go on meanwhile, and the operator can give up waiting.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/memory/CWSettingsForm.h"
#include "corvane/memory/MenuManager.h"
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/MenuPages.h"
#include "platform/Prompter.h"
#include "shared/ui/BaseDialog.h"
#include "support/WaitWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace memtest;

namespace {
// A socket's check box on the antenna page: HF is 1251, 430 MHz 1170.
QCheckBox* AntennaCheck(CMenuManager& sheet, CMenuAntenna** antenna, unsigned nId)
{
    for (int i = 0; i < sheet.GetPageCount() && !*antenna; ++i)
        *antenna = qobject_cast<CMenuAntenna*>(sheet.GetPage(i));
    if (!*antenna)
        return nullptr;
    for (QCheckBox* box : (*antenna)->findChildren<QCheckBox*>())
        if (GetDlgCtrlID(box) == nId)
            return box;
    return nullptr;
}

QCheckBox* HfCheck(CMenuManager& sheet, CMenuAntenna** antenna)
{
    return AntennaCheck(sheet, antenna, 1251);
}

using MenuManagerUnconfirmed = MemoryRadio;

CMenuCW* CwPage(CMenuManager& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* cw = qobject_cast<CMenuCW*>(sheet.GetPage(i)))
            return cw;
    return nullptr;
}

// Whether a window has painted: it has shown for real.
class PaintSeen : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
    bool seen = false;
};

int WritesAt(const QList<QByteArray>& frames, uint16_t nAddress)
{
    int n = 0;
    for (const QByteArray& f : frames)
        n += f.size() == 5 && uint8_t(f[4]) == 0xBC && (uint8_t(f[0]) << 8 | uint8_t(f[1])) == nAddress;
    return n;
}
} // namespace

TEST_F(MenuManagerUnconfirmed, AChangeTheRadioDoesNotKeepIsReportedAndNotShownAsApplied)
{
    for (const bool sticks : {false, true}) {
        SCOPED_TRACE(sticks ? "radio keeps it" : "radio drops it");
        sim.reset();
        start(sticks ? QStringList() : QStringList{QStringLiteral("write-not-stick:addr=007A")});
        testsupport::prompter().clear();
        CMenuManager sheet;
        sheet.show();
        QApplication::processEvents();
        CMenuAntenna* antenna = nullptr;
        QCheckBox* hf = HfCheck(sheet, &antenna);
        ASSERT_TRUE(hf);
        const bool before = hf->isChecked();
        sheet.SetActivePage(antenna);
        hf->click();
        sheet.GetApplyButton()->click();
        EXPECT_EQ(hf->isChecked(), sticks ? !before : before);
        EXPECT_EQ((sim->eepromByte(0x7A) & 1) != 0, sticks ? before : !before);
        if (sticks) {
            EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
        } else {
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "FT-817 Manager");
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("The FT-817 did not confirm every change."));
        }
    }
}

TEST_F(MenuManagerUnconfirmed, ASettingTheRadioDidNotAnswerForIsToldAsUnreadNotAsRefused)
{
    // The CW speed's pair is never answered; semi break-in shares no byte with it.
    start({QStringLiteral("no-answer:op=BB,addr=0062")});
    CMenuManager sheet;
    sheet.show();
    QApplication::processEvents();
    CMenuCW* cw = CwPage(sheet);
    ASSERT_TRUE(cw);
    QCheckBox* semiBreakIn = cw->Form()->Check(CCWSettingsForm::SEMI_BREAK_IN);
    ASSERT_TRUE(semiBreakIn);
    const bool before = semiBreakIn->isChecked();
    // What the radio answered shows; what it did not shows as unknown.
    EXPECT_NE(semiBreakIn->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(cw->Form()->Spin(CCWSettingsForm::SPEED)->Edit()->text(), "");
    EXPECT_NE(cw->Form()->Spin(CCWSettingsForm::PITCH)->Edit()->text(), "");
    sheet.SetActivePage(cw);
    testsupport::prompter().clear();
    newFrames();
    semiBreakIn->click();
    sheet.GetApplyButton()->click();

    const QList<QByteArray> sent = newFrames();
    EXPECT_EQ(WritesAt(sent, 0x0058), 1);
    EXPECT_EQ(WritesAt(sent, 0x0062), 0);
    EXPECT_EQ((sim->eepromByte(0x58) & 0x20) != 0, !before);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const QString text = testsupport::prompter().m_boxes[0].text;
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "FT-817 Manager");
    EXPECT_TRUE(text.contains("The FT-817 gave no sure answer when the CW speed (CW) was read, so it was not written."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("did not take")) << text.toStdString();
    EXPECT_FALSE(text.contains("did not confirm")) << text.toStdString();
    // Read back: still unknown.
    EXPECT_EQ(cw->Form()->Spin(CCWSettingsForm::SPEED)->Edit()->text(), "");
}

TEST_F(MenuManagerUnconfirmed, WhileTheRadioIsSilentTheProgramGoesOnAndTheOperatorCanGiveUp)
{
    // The antenna sockets' byte, read for every setting of the first page,
    // is never answered: each read waits out the line's time-out.
    start({QStringLiteral("no-answer:op=BB,addr=007A")});
    QWidget owner;
    owner.show();
    CMenuManager sheet(&owner);
    PaintSeen sheetShown;
    sheet.installEventFilter(&sheetShown);
    // A timer of the program's own keeps running while the sheet reads.
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(100);
    // The operator gives up as soon as the program says it waits.
    int ticksAtWait = -1;
    qsizetype framesAtCancel = -1;
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        QProgressDialog* wait = testsupport::ShownWaitWindow();
        if (!wait) {
            // Read to the end without a word: the sheet is not left open.
            if (sheetShown.seen && framesAtCancel < 0)
                sheet.OnCancel();
            return;
        }
        if (framesAtCancel >= 0)
            return;
        ticksAtWait = ticks;
        EXPECT_TRUE(testsupport::SaysItWaits(*wait, QStringLiteral("FT-817 Manager")));
        QPushButton* cancel = testsupport::WaitWindowCancel(*wait);
        ASSERT_TRUE(cancel);
        framesAtCancel = sim->frames().size();
        cancel->click();
    });
    operatorHand.start(50);

    EXPECT_EQ(sheet.exec(), platform::IDCANCEL);
    ASSERT_GE(framesAtCancel, 0) << "the program never said that it waits for the radio";
    EXPECT_GT(ticksAtWait, 0);
    // Given up: nothing more goes on the line for the pages, and nothing is written.
    const QList<QByteArray> all = sim->frames();
    EXPECT_EQ(all.size(), framesAtCancel);
    EXPECT_EQ(std::count_if(all.cbegin(), all.cend(), [](const QByteArray& f) { return uint8_t(f[4]) == 0xBC; }), 0);
    EXPECT_FALSE(testsupport::ShownWaitWindow());
}

namespace {
// The up/down keys' choice as the radio reads its two bits: CW keying wins.
int UpDownInRadio(const testsupport::Simulator& radio)
{
    return (radio.eepromByte(0x68) & 0x80) ? 1 : (radio.eepromByte(0x69) & 0x80) ? 2 : 0;
}
} // namespace

class UpDownKeysHalfWritten : public MemoryRadio {
protected:
    // Every change of the choice while the radio drops the writes at one of
    // the two bytes.
    void Run(const QString& dropped);
};

void UpDownKeysHalfWritten::Run(const QString& dropped)
{
    // The two bits as the radio may hold them: off, CW keying, scanning
    // access, both (reads as CW keying). The FM and AM gains share the bytes.
    const struct {
        uint8_t at68, at69;
    } states[] = {{0x32, 0x32}, {0xB2, 0x32}, {0x32, 0xB2}, {0xB2, 0xB2}};
    start({QStringLiteral("write-not-stick:op=BC,addr=") + dropped}, {}, true);
    for (const auto& state : states) {
        for (const int asked : {0, 1, 2}) {
            SCOPED_TRACE(QString::asprintf("from %02X %02X to %d, the radio drops writes at %s", state.at68,
                                           state.at69, asked, qPrintable(dropped))
                             .toStdString());
            ASSERT_TRUE(sim->setFaultsArmed(false));
            app->GetCatLink().WriteEepromWord(0x68, state.at68, state.at69);
            ASSERT_EQ(sim->eepromByte(0x68), state.at68);
            ASSERT_EQ(sim->eepromByte(0x69), state.at69);
            ASSERT_TRUE(sim->setFaultsArmed(true));
            const int before = UpDownInRadio(*sim);
            // Nothing to write.
            if (asked == before && (state.at68 & state.at69 & 0x80) == 0)
                continue;
            CMenuMicrophone mic;
            mic.ReadFromRadio();
            ASSERT_EQ(mic.UpDownKeys().Get(), before);
            mic.UpDownKeys().Set(asked);
            mic.Writes().Clear();
            newFrames();
            mic.WriteToRadio();
            const int after = UpDownInRadio(*sim);
            // Never a third choice the operator did not ask for.
            EXPECT_TRUE(after == before || after == asked) << "the radio now reads " << after;
            if (after != asked) {
                EXPECT_TRUE(mic.Writes().NotTaken().contains("Up / Down Keys"))
                    << mic.Writes().NotTaken().join(", ").toStdString();
            }
            // A write the radio dropped is always named.
            if (WritesAt(newFrames(), uint16_t(dropped.toUInt(nullptr, 16))) > 0) {
                EXPECT_FALSE(mic.Writes().NotTaken().isEmpty());
            }
            // The gains sharing the bytes keep their values.
            EXPECT_EQ(sim->eepromByte(0x68) & 0x7F, 0x32);
            EXPECT_EQ(sim->eepromByte(0x69) & 0x7F, 0x32);
        }
    }
}

// The old choice or the new one, never a third, and a choice left as it was is named.
TEST_F(UpDownKeysHalfWritten, TheCwKeyingByteDropsWrites) { Run(QStringLiteral("0068")); }
TEST_F(UpDownKeysHalfWritten, TheScanningByteDropsWrites) { Run(QStringLiteral("0069")); }

TEST_F(MenuManagerUnconfirmed, MicrophoneSettingsTheRadioDidNotAnswerForShowAsUnknown)
{
    // The AM gain's pair holds the CW keying bit too; 0x58 holds VOX.
    start({QStringLiteral("no-answer:op=BB,addr=0068"), QStringLiteral("no-answer:op=BB,addr=0058")},
          {QStringLiteral("0068=B2")});
    CMenuMicrophone mic;
    mic.ReadFromRadio();
    EXPECT_EQ(mic.Gain(1).Edit()->text(), "") << "AM gain";
    EXPECT_EQ(mic.Gain(0).Edit()->text(), "50") << "SSB gain";
    EXPECT_EQ(mic.UpDownKeys().Get(), -1);
    QCheckBox* vox = nullptr;
    for (QCheckBox* box : mic.findChildren<QCheckBox*>())
        if (GetDlgCtrlID(box) == 1444)
            vox = box;
    ASSERT_TRUE(vox);
    EXPECT_EQ(vox->checkState(), Qt::PartiallyChecked);
    // Unknown is not written back.
    newFrames();
    mic.WriteToRadio();
    EXPECT_EQ(WritesAt(newFrames(), 0x0068), 0);
    EXPECT_EQ(sim->eepromByte(0x68), 0xB2);
}

TEST_F(MenuManagerUnconfirmed, OffsetsAndTheChargeModeTheRadioDidNotAnswerForShowAsUnknown)
{
    start({QStringLiteral("no-answer:op=BB,addr=006D"), QStringLiteral("no-answer:op=BB,addr=007B")});
    CMenuDigPkt dig;
    dig.ReadFromRadio();
    EXPECT_EQ(dig.CarrierOffset().Edit()->text(), "") << "not a 0 Hz offset";
    EXPECT_EQ(dig.DisplayOffset().Edit()->text(), "0");
    CMenuBattery battery;
    battery.ReadFromRadio();
    QLabel* status = nullptr;
    for (QLabel* label : battery.findChildren<QLabel*>())
        if (GetDlgCtrlID(label) == CMenuBattery::IDC_CHARGE_STATUS)
            status = label;
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "Current charge mode: ?");
}

namespace {
// The Apply of the antenna page's HF socket changed (and the 430 MHz one
// with bAlso430), with the radio slow to answer; act is called (on the
// program's timers, which run on while it waits) once the write has gone to
// the radio. The box it ends with.
QString ApplyHfAndActOnceWritten(testsupport::Simulator& radio, const std::function<void()>& act,
                                 bool bAlso430 = false)
{
    testsupport::prompter().clear();
    CMenuManager sheet;
    sheet.show();
    QApplication::processEvents();
    CMenuAntenna* antenna = nullptr;
    QCheckBox* hf = HfCheck(sheet, &antenna);
    QCheckBox* uhf = AntennaCheck(sheet, &antenna, 1170);
    EXPECT_TRUE(hf && uhf);
    if (!hf || !uhf)
        return {};
    sheet.SetActivePage(antenna);
    hf->click();
    if (bAlso430)
        uhf->click();
    EXPECT_TRUE(radio.setFaultsArmed(true));
    const qsizetype from = radio.frames().size();
    bool acted = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (!acted && WritesAt(radio.frames().mid(from), 0x007A) > 0) {
            acted = true;
            act();
        }
    });
    hand.start(10);
    sheet.GetApplyButton()->click();
    hand.stop();
    EXPECT_TRUE(acted) << "the change was never written";
    const auto& boxes = testsupport::prompter().m_boxes;
    EXPECT_EQ(boxes.size(), 1);
    if (boxes.isEmpty())
        return {};
    EXPECT_EQ(boxes[0].caption, "FT-817 Manager");
    return boxes[0].text;
}

// The same Apply with the wait window's Cancel pressed once at least
// framesAfter frames have gone to the radio from the write on; cancelled
// tells whether it was. The box it ends with.
QString ApplyHfAndCancelAfterTheWrite(testsupport::Simulator& radio, qsizetype framesAfter, bool& cancelled)
{
    const qsizetype from = radio.frames().size();
    QTimer hand;
    cancelled = false;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        const QList<QByteArray> frames = radio.frames().mid(from);
        qsizetype write = 0;
        while (write < frames.size() && !WritesAt({frames[write]}, 0x007A))
            ++write;
        if (cancelled || frames.size() - write < framesAfter)
            return;
        if (QProgressDialog* wait = testsupport::ShownWaitWindow())
            if (QPushButton* cancel = testsupport::WaitWindowCancel(*wait)) {
                cancelled = true;
                cancel->click();
            }
    });
    const QString text = ApplyHfAndActOnceWritten(radio, [&] { hand.start(10); });
    hand.stop();
    return text;
}
} // namespace

// Cancel pressed once a change went to the slow radio, before the radio
// confirmed it: the box tells of the Cancel, not of a radio that did not
// answer or did not take the change.
// Only the settings the operator changed are named as not written: the
// page's other settings had nothing to write.
TEST_F(MenuManagerUnconfirmed, ACancelWhileAChangeIsWrittenIsToldAsACancel)
{
    for (const bool also430 : {false, true}) {
        SCOPED_TRACE(also430 ? "430 MHz changed too" : "HF alone changed");
        sim.reset();
        start({QStringLiteral("late-answer:delay=600")}, {}, true);
        const QString text = ApplyHfAndActOnceWritten(
            *sim,
            [] {
                QProgressDialog* wait = testsupport::ShownWaitWindow();
                ASSERT_TRUE(wait) << "no wait window while the radio is slow";
                QPushButton* cancel = testsupport::WaitWindowCancel(*wait);
                ASSERT_TRUE(cancel) << "the wait window has no Cancel";
                cancel->click();
            },
            also430);
        EXPECT_TRUE(text.startsWith("Writing to the FT-817 was given up.")) << text.toStdString();
        EXPECT_TRUE(text.contains("Cancel came once the change to HF (Antenna) was sent")) << text.toStdString();
        for (const char* blame : {"stopped answering", "did not answer", "gave no sure answer", "did not take"})
            EXPECT_FALSE(text.contains(QLatin1String(blame))) << text.toStdString();
        for (const char* unchanged : {"50 MHz", "FM broadcast", "AIR", "144 MHz"})
            EXPECT_FALSE(text.contains(QLatin1String(unchanged))) << text.toStdString();
        if (also430)
            EXPECT_TRUE(text.contains("Cancel came before 430 MHz (Antenna) was written: the FT-817 keeps its setting."))
                << text.toStdString();
        else
            EXPECT_FALSE(text.contains("Cancel came before")) << text.toStdString();
    }
}

// Cancel pressed once every change had gone out and been confirmed, while
// the pages are read back: the changes are in the radio, and the box says so
// instead of that writing was given up.
TEST_F(MenuManagerUnconfirmed, ACancelOnceTheChangesAreWrittenIsNotToldAsWritingGivenUp)
{
    start({QStringLiteral("late-answer:delay=200")}, {}, true);
    // An Apply left to its end, the radio still quick: how many frames go
    // from its write to its end. The last of them read the page back.
    qsizetype afterWrite = 0;
    {
        CMenuManager sheet;
        sheet.show();
        QApplication::processEvents();
        CMenuAntenna* antenna = nullptr;
        QCheckBox* hf = HfCheck(sheet, &antenna);
        ASSERT_TRUE(hf);
        sheet.SetActivePage(antenna);
        hf->click();
        const qsizetype from = sim->frames().size();
        sheet.GetApplyButton()->click();
        const QList<QByteArray> frames = sim->frames().mid(from);
        for (qsizetype i = 0; i < frames.size() && !afterWrite; ++i)
            if (WritesAt({frames[i]}, 0x007A))
                afterWrite = frames.size() - i;
        ASSERT_GT(afterWrite, 3) << "the change was not written and read back";
    }
    const bool hfBefore = (sim->eepromByte(0x7A) & 1) != 0;
    // The same Apply back, the radio slow: Cancel among the last frames.
    bool cancelled = false;
    const QString text = ApplyHfAndCancelAfterTheWrite(*sim, afterWrite - 2, cancelled);
    ASSERT_TRUE(cancelled) << "the page was never read back: " << text.toStdString();
    EXPECT_NE((sim->eepromByte(0x7A) & 1) != 0, hfBefore) << "the change did not reach the radio";
    EXPECT_FALSE(text.contains("given up")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("The changes were written to the FT-817; Cancel came while they were read back."))
        << text.toStdString();
}

// Cancel pressed once the one change was written and confirmed, while the
// page's unchanged settings after it are still read for comparison: every
// change is in the radio, so the box does not say that writing was given up.
TEST_F(MenuManagerUnconfirmed, ACancelAmongTheUnchangedSettingsAfterTheChangeIsNotToldAsWritingGivenUp)
{
    start({QStringLiteral("late-answer:delay=200")}, {}, true);
    const bool hfBefore = (sim->eepromByte(0x7A) & 1) != 0;
    bool cancelled = false;
    // The write's confirming read answered, and the next setting read.
    const QString text = ApplyHfAndCancelAfterTheWrite(*sim, 4, cancelled);
    ASSERT_TRUE(cancelled) << text.toStdString();
    EXPECT_NE((sim->eepromByte(0x7A) & 1) != 0, hfBefore) << "the change did not reach the radio";
    EXPECT_FALSE(text.contains("given up")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("The changes were written to the FT-817;")) << text.toStdString();
    for (const char* unchanged : {"50 MHz", "FM broadcast", "AIR", "144 MHz", "430 MHz"})
        EXPECT_FALSE(text.contains(QLatin1String(unchanged))) << text.toStdString();
}

// The line pulled out once a change was written: the page cannot be read
// back, so the box does not say that the pages show what the radio holds; it
// names the page that was not read. Of the settings after the change only
// those the operator changed are named as not written, as after a Cancel:
// the page's other settings had nothing to write.
TEST_F(MenuManagerUnconfirmed, AfterAnUnplugThePagesAreNotSaidToShowWhatTheRadioHolds)
{
    for (const bool also430 : {false, true}) {
        SCOPED_TRACE(also430 ? "430 MHz changed too" : "HF alone changed");
        sim.reset();
        start({QStringLiteral("late-answer:delay=200")}, {}, true);
        const QString text = ApplyHfAndActOnceWritten(*sim, [this] { ASSERT_TRUE(sim->unplug()); }, also430);
        EXPECT_FALSE(text.contains("now show what the radio holds")) << text.toStdString();
        EXPECT_TRUE(text.contains("The pages show what was last read from the radio")) << text.toStdString();
        EXPECT_TRUE(text.contains("Antenna")) << text.toStdString();
        EXPECT_TRUE(text.contains("HF (Antenna)")) << text.toStdString();
        for (const char* unchanged : {"50 MHz", "FM broadcast", "AIR", "144 MHz"})
            EXPECT_FALSE(text.contains(QLatin1String(unchanged))) << text.toStdString();
        EXPECT_EQ(text.contains("430 MHz (Antenna)"), also430) << text.toStdString();
    }
}
