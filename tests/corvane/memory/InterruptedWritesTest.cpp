// Writes to the radio's memory cut short at every step by the line pulled
// out (the simulator unplugged after a given number of frames): afterwards
// each channel holds its old record, in use as before, or its new record, in
// use as asked, or is out of use; never in use with a record partly old and
// partly new. What the operator is told, and what the program lists of the
// radio, say which.
#include "MemoryRadioFixture.h"
#include "MemoryTestSupport.h"

#include "corvane/core/ChannelWrite.h"
#include "corvane/core/EepromImage.h"
#include "corvane/memory/CloneDialogs.h"
#include "corvane/memory/CloneFile.h"
#include "corvane/memory/MemoryTransfer.h"
#include "corvane/memory/SaveChangesDialog.h"
#include "platform/DataFolder.h"
#include "shared/TextFile.h"
#include "support/UnplugAfterFrames.h"

#include <QCheckBox>
#include <QMap>
#include <QRegularExpression>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

using namespace memtest;

namespace {

constexpr int kChannels = 202;
constexpr int kRecordSize = 26;

QByteArray recordIn(const QByteArray& image, int channel)
{
    return image.mid(int(MemoryGeometry::ChannelAddress(channel)), kRecordSize);
}

bool usedIn(const QByteArray& image, int channel)
{
    return (uint8_t(image[int(MemoryGeometry::UsedByteAddress(channel))]) >> MemoryGeometry::UsedBit(channel)) & 1;
}

// Why a channel's state after a write is not one the radio may be left in:
// empty when it is its old record as before, its new one as asked, or out of use.
QString wrongState(const QByteArray& before, const QByteArray& after, int channel, const QByteArray& wanted,
                   bool wantedUse)
{
    const QByteArray record = recordIn(after, channel);
    const bool used = usedIn(after, channel);
    if (!used)
        return {};
    if (record == recordIn(before, channel) && usedIn(before, channel))
        return {};
    if (record == wanted && wantedUse)
        return {};
    return QStringLiteral("%1 is in use holding %2 (was %3, wanted %4)")
        .arg(CRadioMemoryList::ChannelName(channel), QString::fromLatin1(record.toHex(' ')),
             QString::fromLatin1(recordIn(before, channel).toHex(' ')), QString::fromLatin1(wanted.toHex(' ')));
}

// Whether the radio's channel is as the write's result says it was left.
QString resultUntrue(CChannelWrite::Result result, const QByteArray& before, const QByteArray& after, int channel,
                     const QByteArray& wanted, bool wantedUse)
{
    const QByteArray record = recordIn(after, channel);
    const bool used = usedIn(after, channel);
    const bool old = record == recordIn(before, channel);
    const bool fresh = record == wanted;
    bool ok = false;
    switch (result) {
    case CChannelWrite::DONE: ok = fresh && used == wantedUse; break;
    case CChannelWrite::UNTOUCHED: ok = old && used == usedIn(before, channel); break;
    case CChannelWrite::OLD_OUT_OF_USE: ok = old && !used; break;
    case CChannelWrite::OUT_OF_USE: ok = !used; break;
    case CChannelWrite::NEW_OUT_OF_USE: ok = fresh && !used; break;
    case CChannelWrite::OLD_USE_UNSURE: ok = old; break;
    case CChannelWrite::NEW_USE_UNSURE: ok = fresh; break;
    }
    if (ok)
        return {};
    return QStringLiteral("told \"%1\" but the radio holds it %2, %3")
        .arg(CChannelWrite::ResultText(result), used ? QStringLiteral("in use") : QStringLiteral("not in use"),
             old ? QStringLiteral("its old record") : fresh ? QStringLiteral("its new record")
                                                           : QStringLiteral("a record part old, part new"));
}

// The program's list of the radio's channels and its used map as they were
// read: from the simulator's image, without CAT traffic.
void listAsRead(CRadioMemoryList& list, const QByteArray& image)
{
    for (int c = 0; c < kChannels; ++c) {
        list.GetChannel(c)->TakeWritten(c, recordIn(image, c), usedIn(image, c));
        GetEepromImage().SetChannelUsed(c, usedIn(image, c));
    }
}

// Where the program's list differs from the radio (a channel listed in use
// that the radio does not use, or listed with other bytes).
QString listDiffers(const CRadioMemoryList& list, const QByteArray& image, int channel)
{
    const CMemoryChannel* entry = list.GetChannel(channel);
    const bool used = usedIn(image, channel);
    if (entry->IsUsed() != used)
        return QStringLiteral("%1 listed %2 but %3 on the radio")
            .arg(CRadioMemoryList::ChannelName(channel), entry->IsUsed() ? QStringLiteral("in use") : QStringLiteral("out of use"),
                 used ? QStringLiteral("in use") : QStringLiteral("out of use"));
    if (used && CMemoryWritePlan::WantedBytes(*entry) != recordIn(image, channel))
        return QStringLiteral("%1 listed with other bytes than the radio's").arg(CRadioMemoryList::ChannelName(channel));
    return {};
}

int channelOf(const QString& name)
{
    if (name == QLatin1String("M-PL"))
        return 200;
    if (name == QLatin1String("M-PU"))
        return 201;
    return name.mid(2).toInt() - 1;
}

// What the operator was told of each channel: the lines "A-002 - A-004,
// A-006: left as they were" taken apart.
QMap<int, QString> toldOfChannels(const QString& told)
{
    static const QRegularExpression line(QStringLiteral(R"(^((?:[A-J]-\d{3}|M-P[LU])(?:(?:, | - )(?:[A-J]-\d{3}|M-P[LU]))*): (.+)$)"));
    static const QRegularExpression part(QStringLiteral(R"(([A-J]-\d{3}|M-P[LU])(?: - ([A-J]-\d{3}|M-P[LU]))?)"));
    QMap<int, QString> told_;
    for (const QString& l : told.split(QLatin1Char('\n'))) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        auto parts = part.globalMatch(m.captured(1));
        while (parts.hasNext()) {
            const auto p = parts.next();
            const int first = channelOf(p.captured(1));
            const int last = p.captured(2).isEmpty() ? first : channelOf(p.captured(2));
            for (int c = first; c <= last; ++c)
                told_.insert(c, m.captured(2));
        }
    }
    return told_;
}

enum class Kind { ERASE, REWRITE, FILL, DISABLE };

struct Case {
    const char* name;
    Kind kind;
    int channel;
};

const Case kCases[] = {
    {"EraseAChannelInUse", Kind::ERASE, 3},
    {"RewriteAChannelInUse", Kind::REWRITE, 3},
    {"FillAnEmptyChannel", Kind::FILL, 7},
    {"DisableAChannel", Kind::DISABLE, 4},
};
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The cuts of one write run to many dozen, each on a radio started anew and
// most waiting out a read the pulled line never answers: the cut after an
// even number of frames and the cut after an odd one are cases of their own.
enum class Cuts { EVEN, ODD };
void PrintTo(Cuts cuts, std::ostream* os)
{
    *os << (cuts == Cuts::EVEN ? "even" : "odd");
}

class CutShortChannel : public MemoryRadio, public ::testing::WithParamInterface<std::tuple<Case, Cuts>> {
protected:
    const Case& ThisCase() const { return std::get<0>(GetParam()); }
    // The record the case writes, over the radio's as it is.
    void wantedFor(const QByteArray& image)
    {
        const Case& c = ThisCase();
        wanted = recordIn(image, c.channel);
        wantedUse = true;
        switch (c.kind) {
        case Kind::ERASE:
            wanted.fill(char(0xFF));
            wantedUse = false;
            break;
        case Kind::DISABLE: wantedUse = false; break;
        case Kind::REWRITE:
        case Kind::FILL: {
            CMemoryChannel record;
            makeRecord(record, QStringLiteral("CUT %1").arg(c.channel), 7033000 + uint32_t(c.channel) * 1000);
            wanted = CMemoryWritePlan::WantedBytes(record);
            break;
        }
        }
    }
    // The write, the line pulled after that many frames; the frames it sent.
    int writeCutAfter(int frames, CChannelWrite::Result& result, bool& wasInUse)
    {
        testsupport::UnplugAfterFrames cut(*sim, frames);
        QString error;
        EXPECT_TRUE(app->GetCatLink().Open(sim->portPath(), QStringLiteral("38400"), error)) << error.toStdString();
        QList<CChannelWrite::Channel> one(1);
        one[0].nChannel = ThisCase().channel;
        one[0].wanted = wanted;
        one[0].bInUse = wantedUse;
        CChannelWrite(app->GetCatLink()).Write(one);
        CChannelWrite::ShowOnProgramList(one[0]);
        result = one[0].result;
        wasInUse = one[0].bWasInUse;
        app->GetCatLink().Close();
        return cut.FramesSent();
    }
    QByteArray wanted;
    bool wantedUse = true;
};

} // namespace

TEST_P(CutShortChannel, EveryStepLeavesTheChannelWholeOrOutOfUseAndSaysWhich)
{
    const int channel = ThisCase().channel;
    start();
    const QByteArray before = sim->eeprom();
    wantedFor(before);
    CChannelWrite::Result result = CChannelWrite::UNTOUCHED;
    bool wasInUse = false;
    const int frames = writeCutAfter(std::numeric_limits<int>::max(), result, wasInUse);
    ASSERT_EQ(result, CChannelWrite::DONE) << "uncut, the write is carried out";
    ASSERT_EQ(recordIn(sim->eeprom(), channel), wanted);
    ASSERT_GT(frames, 20);

    for (int n = std::get<1>(GetParam()) == Cuts::EVEN ? 0 : 1; n < frames; n += 2) {
        SCOPED_TRACE(n);
        sim.reset();
        start();
        listAsRead(app->GetMemoryList(), before);
        writeCutAfter(n, result, wasInUse);
        ASSERT_TRUE(sim->plugBack());
        const QByteArray after = sim->eeprom();
        ASSERT_EQ(after.size(), before.size());
        const QString wrong = wrongState(before, after, channel, wanted, wantedUse);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
        const QString untrue = resultUntrue(result, before, after, channel, wanted, wantedUse);
        EXPECT_TRUE(untrue.isEmpty()) << untrue.toStdString();
        EXPECT_EQ(wasInUse, n >= 2 && usedIn(before, channel)) << "the map is read first, for certain";
        if (result != CChannelWrite::OLD_USE_UNSURE && result != CChannelWrite::NEW_USE_UNSURE) {
            const QString differs = listDiffers(app->GetMemoryList(), after, channel);
            EXPECT_TRUE(differs.isEmpty()) << differs.toStdString();
            EXPECT_EQ(GetEepromImage().IsChannelUsed(channel), usedIn(after, channel));
        }
        for (int other = 0; other < kChannels; ++other) {
            if (other == channel)
                continue;
            ASSERT_EQ(recordIn(after, other), recordIn(before, other)) << "only its own channel is written";
            ASSERT_EQ(usedIn(after, other), usedIn(before, other)) << CRadioMemoryList::ChannelName(other).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, CutShortChannel, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Cuts::EVEN, Cuts::ODD)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Cuts>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Cuts::EVEN ? "_CutAfterEvenFrames" : "_CutAfterOddFrames");
                         });

namespace {
// The Memory Manager's Save of several erased and rewritten channels, the
// line pulled out somewhere in the middle.
class CutShortSave : public MemoryRadio {
protected:
    // Channels 2-4 erased, 5-7 rewritten, 8 filled: as the manager's list
    // holds them after the operator's edits.
    void edit(CRadioMemoryList& live)
    {
        for (int c = 1; c <= 7; ++c) {
            CMemoryChannel& record = *live.GetChannel(c);
            if (c <= 3)
                erase(record);
            else
                makeRecord(record, QStringLiteral("NEW %1").arg(c), 7040000 + uint32_t(c) * 1000);
            record.SetModified(true);
        }
    }
    QString save(CRadioMemoryList& live)
    {
        CRadioMemoryList archive;
        CSaveChangesDialog dialog(nullptr, false, true, &archive, &live);
        dialog.GetMemoryCheck()->click();
        testsupport::prompter().m_boxes.clear();
        dialog.OnSave();
        return testsupport::prompter().m_boxes.isEmpty() ? QString() : testsupport::prompter().m_boxes.last().text;
    }
};
} // namespace

TEST_F(CutShortSave, EachChannelIsLeftWholeOrOutOfUseAndTheBoxAndTheListsSayHow)
{
    start();
    const QByteArray before = sim->eeprom();
    CRadioMemoryList live;
    ASSERT_TRUE(CMemoryTransfer::LoadAll(live, true, nullptr));
    edit(live);
    QList<QByteArray> wanted;
    QList<bool> wantedUse;
    for (int c = 0; c < kChannels; ++c) {
        wanted << CMemoryWritePlan::WantedBytes(*live.GetChannel(c));
        wantedUse << live.GetChannel(c)->IsUsed();
    }
    int frames = 0;
    {
        testsupport::UnplugAfterFrames count(*sim, std::numeric_limits<int>::max());
        QString error;
        ASSERT_TRUE(app->GetCatLink().Open(sim->portPath(), QStringLiteral("38400"), error));
        CRadioMemoryList copy;
        copy.CopyList(live);
        EXPECT_TRUE(save(copy).isEmpty()) << "uncut, every channel is stored";
        frames = count.FramesSent();
    }
    ASSERT_GT(frames, 100);

    // Cut at points spread over the run, inside the writing of one channel
    // or another (every step of one channel's writing is cut above).
    for (int n = frames / 9; n < frames; n += frames / 9) {
        SCOPED_TRACE(n);
        sim.reset();
        start();
        listAsRead(app->GetMemoryList(), before);
        CRadioMemoryList copy;
        copy.CopyList(live);
        QString told;
        {
            testsupport::UnplugAfterFrames cut(*sim, n);
            QString error;
            ASSERT_TRUE(app->GetCatLink().Open(sim->portPath(), QStringLiteral("38400"), error));
            told = save(copy);
            app->GetCatLink().Close();
        }
        ASSERT_TRUE(sim->plugBack());
        const QByteArray after = sim->eeprom();
        for (int c = 0; c < kChannels; ++c) {
            const QString wrong = wrongState(before, after, c, wanted[c], wantedUse[c]);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
        }
        // Every channel not stored is named with how it was left, and that is so.
        for (const auto& [c, result] : CMemoryTransfer::GetWriteResults()) {
            const QString untrue = resultUntrue(result, before, after, c, wanted[c], wantedUse[c]);
            EXPECT_TRUE(untrue.isEmpty()) << CRadioMemoryList::ChannelName(c).toStdString() << ": "
                                          << untrue.toStdString();
            if (result != CChannelWrite::OLD_USE_UNSURE && result != CChannelWrite::NEW_USE_UNSURE) {
                const QString differs = listDiffers(app->GetMemoryList(), after, c);
                EXPECT_TRUE(differs.isEmpty()) << differs.toStdString();
            }
            if (result == CChannelWrite::DONE)
                continue;
            const QMap<int, QString> toldOf = toldOfChannels(told);
            ASSERT_TRUE(toldOf.contains(c)) << CRadioMemoryList::ChannelName(c).toStdString() << " not named in: "
                                            << told.toStdString();
            EXPECT_TRUE(toldOf[c] == CChannelWrite::ResultText(result) ||
                        toldOf[c] == CChannelWrite::ResultText(result, true))
                << told.toStdString();
        }
    }
}

namespace {
// A clone file of the memory area of one radio restored onto another whose
// channels 0-7 and 9 differ, the line pulled out while they are written.
class CutShortRestore : public MemoryRadio {
protected:
    void TearDown() override
    {
        CCloneLoadDialog::SetMemoryReloader({});
        CCloneLoadDialog::SetMemoryListShower({});
        MemoryRadio::TearDown();
    }
    // The radio the file is restored onto: channels 0-2 out of use, 3 and 9
    // relabelled, 7 (empty in the file) filled.
    static QStringList otherRadio()
    {
        QStringList pokes{QStringLiteral("0450=F8")};
        pokes << QString::asprintf("%04X=%s", MemoryGeometry::ChannelAddress(7), QByteArray(26, '\x11').toHex().constData());
        for (int c : {3, 9})
            pokes << QString::asprintf("%04X=%s", MemoryGeometry::ChannelAddress(c) + 18,
                                       QByteArray("OTHER   ").toHex().constData());
        return pokes;
    }
    // The file, written from the first radio's image.
    QString writeFile(const QByteArray& image)
    {
        const CloneFile::Section& section = CloneFile::GetSection(CloneFile::MEMORY);
        QStringList lines = CloneFile::HeaderLines(section);
        for (uint32_t a = section.nFirst; a <= section.nLast; a += 2)
            lines << CloneFile::DataLine(section, uint16_t(a), uint8_t(image[int(a)]), uint8_t(image[int(a + 1)]));
        lines << QString();
        const QString path = platform::dataFilePath(QStringLiteral("memory clone.txt"));
        CTextFile file(path, true);
        file.WriteLines(lines, false);
        return path;
    }
    // The restore, the line pulled after that many frames; what it told.
    QString restore(const QString& path, int frames, int* pSent = nullptr)
    {
        CCloneLoadDialog::SetMemoryReloader([this](QWidget*) { ++reloads; });
        CCloneLoadDialog::SetMemoryListShower([this] { ++shown; });
        testsupport::UnplugAfterFrames cut(*sim, frames);
        QString error;
        EXPECT_TRUE(app->GetCatLink().Open(sim->portPath(), QStringLiteral("38400"), error));
        CCloneLoadDialog dialog(nullptr, &app->GetCatLink());
        testsupport::prompter().m_files.push_back(path);
        dialog.ParseFile();
        EXPECT_TRUE(dialog.IsFound(CloneFile::MEMORY));
        testsupport::prompter().m_boxes.clear();
        dialog.OnOK();
        app->GetCatLink().Close();
        if (pSent)
            *pSent = cut.FramesSent();
        const auto& boxes = testsupport::prompter().m_boxes;
        return boxes.size() > 2 ? boxes.last().text : QString();
    }
    // The channels read again after a restore, or shown as it left them.
    int reloads = 0;
    int shown = 0;
};
} // namespace

TEST_F(CutShortRestore, EachChannelIsLeftWholeOrOutOfUseAndTheBoxSaysHow)
{
    start();
    const QByteArray source = sim->eeprom();
    const QString path = writeFile(source);
    sim.reset();
    start({}, otherRadio());
    const QByteArray before = sim->eeprom();
    int frames = 0;
    EXPECT_TRUE(restore(path, std::numeric_limits<int>::max(), &frames).isEmpty()) << "uncut, all is restored";
    EXPECT_EQ(sim->eeprom().mid(0x450, 0x1908 - 0x450), source.mid(0x450, 0x1908 - 0x450));

    // The frames that write channels 0-7: after their records were read.
    const int groupStart = 2 + 8 * 13 * 2;
    for (int n = groupStart - 2; n < groupStart + 60; n += 3) {
        SCOPED_TRACE(n);
        sim.reset();
        start({}, otherRadio());
        reloads = shown = 0;
        const QString told = restore(path, n);
        // The radio silent: its lists show what the restore left, not read again.
        EXPECT_EQ(reloads, 0);
        EXPECT_EQ(shown, 1);
        ASSERT_TRUE(sim->plugBack());
        const QByteArray after = sim->eeprom();
        const QMap<int, QString> toldOf = toldOfChannels(told);
        for (int c = 0; c < kChannels; ++c) {
            const QByteArray wanted = recordIn(source, c);
            const QString wrong = wrongState(before, after, c, wanted, usedIn(source, c));
            EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
            // A channel not restored whole is named with how it was left.
            const bool restored = recordIn(after, c) == wanted && usedIn(after, c) == usedIn(source, c);
            const bool asBefore = recordIn(after, c) == recordIn(before, c) && usedIn(after, c) == usedIn(before, c);
            if (!restored && !asBefore)
                EXPECT_TRUE(toldOf.contains(c) && toldOf[c] != CChannelWrite::ResultText(CChannelWrite::UNTOUCHED) &&
                            toldOf[c] != CChannelWrite::ResultText(CChannelWrite::UNTOUCHED, true))
                    << CRadioMemoryList::ChannelName(c).toStdString() << " changed, told: " << told.toStdString();
        }
    }
}

// The line pulled once channels A-001 to A-008 are restored, as the next
// eight begin: the box names those eight as restored (the radio holds them
// as the file has them), beside what was not tried.
TEST_F(CutShortRestore, TheBoxNamesTheChannelsRestored)
{
    start();
    const QByteArray source = sim->eeprom();
    const QString path = writeFile(source);
    sim.reset();
    start({}, otherRadio());
    EXPECT_TRUE(restore(path, std::numeric_limits<int>::max()).isEmpty());
    // The first frame of the second eight: its map byte, or a record of it.
    const QList<QByteArray> frames = sim->frames();
    int second = -1;
    for (int i = 0; i < frames.size() && second < 0; ++i) {
        const uint32_t address = uint32_t(uint8_t(frames[i][0])) << 8 | uint8_t(frames[i][1]);
        if (address == MemoryGeometry::UsedByteAddress(8) ||
            (address >= MemoryGeometry::ChannelAddress(8) && address < MemoryGeometry::ChannelAddress(16)))
            second = i;
    }
    ASSERT_GT(second, 0);

    sim.reset();
    start({}, otherRadio());
    const QString told = restore(path, second);
    ASSERT_TRUE(sim->plugBack());
    const QByteArray after = sim->eeprom();
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(recordIn(after, c), recordIn(source, c)) << c;
        EXPECT_EQ(usedIn(after, c), usedIn(source, c)) << c;
    }
    EXPECT_TRUE(told.contains(QStringLiteral("These memory channels were restored: A-001 - A-008.")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("values of this file outside the memory channels were written to the "
                                             "FT-817")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("A-001 - A-008:"))) << "not among those not restored";
}

TEST_F(MemoryRadio, AGroupGivenUpWhileChannelOneIsOutOfUsePutsItBackWholeFirst)
{
    // A clone restore writes channels 1 to 8 together (one byte of the
    // map). The radio needs channel 1 in use: given up once channel 1 was
    // taken out of use, the group still ends with channel 1 whole and in
    // use, and the others are not touched.
    start();
    const QByteArray before = sim->eeprom();
    ASSERT_TRUE(usedIn(before, 0));
    QList<CChannelWrite::Channel> group(3);
    for (int c = 0; c < 3; ++c) {
        CMemoryChannel record;
        makeRecord(record, QStringLiteral("GROUP %1").arg(c), 7035000 + uint32_t(c) * 1000);
        group[c].nChannel = c;
        group[c].wanted = CMemoryWritePlan::WantedBytes(record);
        group[c].bInUse = true;
    }
    // No once the radio heard channel 1 taken out of use.
    const auto goOn = [&] {
        for (const QByteArray& f : sim->frames())
            if (f.size() == 5 && uint8_t(f[4]) == 0xBC &&
                ((uint8_t(f[0]) << 8) | uint8_t(f[1])) == int(MemoryGeometry::UsedByteAddress(0)) &&
                !(uint8_t(f[2]) & 1))
                return false;
        return true;
    };
    EXPECT_FALSE(CChannelWrite(app->GetCatLink()).Write(group, goOn));
    const QByteArray after = sim->eeprom();
    EXPECT_TRUE(usedIn(after, 0)) << "channel 1 left out of use";
    EXPECT_EQ(recordIn(after, 0), group[0].wanted);
    EXPECT_EQ(group[0].result, CChannelWrite::DONE);
    for (int c = 1; c < 3; ++c) {
        EXPECT_EQ(group[c].result, CChannelWrite::UNTOUCHED) << c;
        EXPECT_EQ(recordIn(after, c), recordIn(before, c)) << c;
        EXPECT_EQ(usedIn(after, c), usedIn(before, c)) << c;
    }
}
