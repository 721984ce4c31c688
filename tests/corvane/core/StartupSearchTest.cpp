// The radio search of the start-up dialog against the simulator: search
// order, the remembered speed question, the rows and progress texts, and the
// memory load's exact EEPROM reads.
#include "CatLinkTestSupport.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/StartupSearch.h"
#include "shared/Registry.h"
#include "support/ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using cattest::hex;

namespace {

// Stands in for the dialog and records every call the search makes on it, so a test can check the
// rows, progress texts, bar positions and selections afterwards. Title gives the fixed caption
// that the speed question's box is checked against.
class RecordingView : public CStartupSearch::View {
public:
    void ClearRows() override { rows.clear(); }
    void AddRow(const CStartupSearch::Row& row) override { rows.append(row); }
    // The text is stored before the hook runs, so a hook that reacts to a text, as the cancel case
    // does at "Loading memory... 1 / 202", sees it already recorded.
    void SetProgressText(const QString& text) override
    {
        progress << text;
        if (onProgress)
            onProgress(text);
    }
    void ShowProgress(bool show) override { progressShown = show; }
    void SetProgressPos(int pos) override { positions << pos; }
    void SelectPort(int index) override { port = index; }
    void SelectSpeed(int index) override { speed = index; }
    void Repaint() override { ++repaints; }
    void RepaintProgress() override {}
    QWidget* Owner() override { return nullptr; }
    QString Title() override { return QStringLiteral("FT-817 Corvane v1.0"); }

    QList<CStartupSearch::Row> rows;
    QStringList progress;
    QList<int> positions;
    bool progressShown = false;
    int port = -1;
    int speed = -1;
    int repaints = 0;
    std::function<void(const QString&)> onProgress;

    // Turns each row into "port|speed|status|image", so a whole sequence compares as one list,
    // e.g. "<port>|9600|Connected|0". The image number goes in a second arg() because the first
    // one takes the three strings.
    QStringList statuses() const
    {
        QStringList s;
        for (const auto& r : rows)
            s << QStringLiteral("%1|%2|%3|%4").arg(r.strPort, r.strSpeed, r.strStatus).arg(r.nImage);
        return s;
    }
};

// Memory-used bitmap with only the given channels, for a short, exact load.
QStringList bitmapPokes(std::initializer_list<int> used)
{
    // 26 bytes give 208 bits, one per channel, all clear unless listed.
    QByteArray bitmap(26, 0);
    for (int c : used)
        bitmap[c / 8] = char(uint8_t(bitmap[c / 8]) | (1u << (c % 8)));
    // A single poke writes all 26 bytes from address 0450 as upper-case hex, e.g. "0450=0500…" for
    // {0, 2}.
    return {QStringLiteral("0450=") + QString::fromLatin1(bitmap.toHex().toUpper())};
}

class StartupSearch : public ::testing::Test {
protected:
    // The fake sleeper is installed before anything can wait, and the test stops at once if the
    // simulator did not start. The speeds are listed by index (0 = 4800, 1 = 9600, 2 = 38400), and
    // Select's second argument refers to these indexes.
    void start(const testsupport::Simulator::Options& options)
    {
        platform::Sleeper::setInstance(&sleeper);
        sim = std::make_unique<testsupport::Simulator>(options);
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        app = std::make_unique<CRadioApp>();
        search = std::make_unique<CStartupSearch>(view, app->GetCatLink(), app->GetMemoryList());
        search->SetPorts({sim->portPath()});
        search->SetSpeeds({"4800", "9600", "38400"});
    }
    // The search is built from the app's link and memory list, so it is destroyed first. The loop
    // test also calls this between its cases.
    void TearDown() override
    {
        search.reset();
        app.reset();
        platform::Sleeper::setInstance(nullptr);
    }

    platform::FakeSleeper sleeper;
    RecordingView view;
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CRadioApp> app;
    std::unique_ptr<CStartupSearch> search;
};

} // namespace

TEST_F(StartupSearch, SearchTriesTheStoredSelectionThenEveryPortAndSpeedInOrder)
{
    testsupport::Simulator::Options o;
    o.baud = 9600;
    o.pokes = bitmapPokes({});
    start(o);
    // The stored selection is the port at 38400, where the radio stays silent.
    search->Select(0, 2);
    // A single Yes is queued for the slow-speed question that comes up at 9600.
    testsupport::prompter().m_answers = {platform::IDYES};

    ASSERT_TRUE(search->Connect(true, true));
    const QString p = sim->portPath();
    // The stored 38400 is tried first, then the speeds from the start of the list, skipping 38400;
    // failures carry image 2, success image 0.
    EXPECT_EQ(view.statuses(), QStringList({p + "|38400|Failed to get Rx frequency|2",
                                            p + "|4800|Failed to get Rx frequency|2",
                                            p + "|9600|Connected|0",
                                            p + "|9600|Rx = 14.070.000|0"}));
    // The view's selection follows the speed that answered: index 1, 9600.
    EXPECT_EQ(view.port, 0);
    EXPECT_EQ(view.speed, 1);
    EXPECT_TRUE(app->GetCatLink().IsOpen());
    const CRegistry registry;
    EXPECT_EQ(registry.GetString("Startup port"), p);
    EXPECT_EQ(registry.GetString("Startup speed"), "9600");

    // 9600 is below the fastest speed: asked once, with the dialog's title.
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes.first();
    EXPECT_EQ(box.caption, "FT-817 Corvane v1.0");
    EXPECT_EQ(box.text, "Your FT-817 is not configured for the fastest performance.\n\n"
                        "Use Menu Item 14 [CAT RATE] to set the baud rate to 38,400 bps.\n\n"
                        "Press 'Yes' to continue with 9,600 bps.");
    EXPECT_EQ(box.style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    // The key ends in a blank. 0 means "don't ask again", and the default of 1 shows that nothing
    // was written.
    EXPECT_EQ(registry.GetInt(QStringLiteral("Ask baud rate %1 9600 ").arg(p), 1), 0);

    // Each try wakes the radio first: the power-on sequence is in every try.
    int powerOns = 0;
    for (const QByteArray& f : sim->frames())
        powerOns += f == hex("00 00 00 00 0F");
    EXPECT_EQ(powerOns, 5) << "two attempts at each silent speed, one where it answered";
}

TEST_F(StartupSearch, RowsAndProgressTextsOfTheMemoryLoad)
{
    testsupport::Simulator::Options o;
    // Only channels 0 and 2 are marked used, and the simulator keeps its default speed, so 38400
    // (index 2) answers.
    o.pokes = bitmapPokes({0, 2});
    start(o);
    search->Select(0, 2);
    ASSERT_TRUE(search->Connect(false, true));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty()) << "no question at the fastest speed";
    const int count = app->GetMemoryList().GetCount();
    // The list has 202 entries however few are used, and the load reports progress for each of
    // them.
    ASSERT_EQ(count, 202);
    // Two fixed texts ("Connecting", "Initialising") are followed by one text per entry.
    ASSERT_EQ(view.progress.size(), 2 + count);
    EXPECT_EQ(view.progress[0], "Connecting to FT-817...");
    EXPECT_EQ(view.progress[1], "Initialising...");
    EXPECT_EQ(view.progress[2], "Loading memory... 1 / 202");
    EXPECT_EQ(view.progress.last(), "Loading memory... 202 / 202");
    EXPECT_TRUE(view.progressShown);
    EXPECT_EQ(view.positions.first(), 1);
    EXPECT_EQ(view.positions.last(), 202);

    const CRadioMemoryList& list = app->GetMemoryList();
    EXPECT_TRUE(list.GetChannel(0)->IsUsed());
    EXPECT_EQ(list.GetChannel(0)->GetTag(), "PSK20   ") << "blanks stay part of the label";
    EXPECT_EQ(list.GetChannel(0)->GetRxFrequency(), 14070000u);
    EXPECT_TRUE(list.GetChannel(2)->IsUsed());
    EXPECT_EQ(list.GetChannel(2)->GetTag(), "CALL 2M ");
    EXPECT_FALSE(list.GetChannel(1)->IsUsed()) << "its bit is clear, whatever its record holds";
    EXPECT_FALSE(list.GetChannel(1)->HasRawBytes()) << "and it was not read";
}

TEST_F(StartupSearch, MemoryLoadReadsExactlyTheUsedChannelsAndClearsAClarifier)
{
    testsupport::Simulator::Options o;
    o.pokes = bitmapPokes({0, 3});
    // Channel 3 (record 0x04D2) has its clarifier on: byte 2 bit 6.
    o.pokes << QStringLiteral("04D4=") + QString::number(0x40 | 0x00, 16).rightJustified(2, '0');
    start(o);
    search->Select(0, 2);
    ASSERT_TRUE(search->Connect(false, false));

    QList<QByteArray> frames = sim->frames();
    // The connection itself: wake-up bytes, power on, frequency read.
    ASSERT_GE(frames.size(), 3);
    EXPECT_EQ(frames.mid(0, 3), cattest::hexList({"FF FF FF FF FF", "00 00 00 00 0F", "00 00 00 00 03"}));
    // Only the memory-load frames are left to compare.
    frames = frames.mid(3);

    QList<QByteArray> expected;
    // Every read is confirmed: asked twice on a clean line.
    for (int a = 0x450; a < 0x46A; ++a)
        expected << hex(QString::asprintf("%02X %02X 00 00 BB", a >> 8, a & 0xFF).toLatin1())
                 << hex(QString::asprintf("%02X %02X 00 00 BB", a >> 8, a & 0xFF).toLatin1());
    auto channelReads = [&](int base) {
        // There are 13 two-byte reads per 26-byte record, offsets 10 and 12 first, then the rest
        // in rising order, each one sent twice.
        for (int offset : {10, 12, 0, 2, 4, 6, 8, 14, 16, 18, 20, 22, 24}) {
            const int a = base + offset;
            expected << hex(QString::asprintf("%02X %02X 00 00 BB", a >> 8, a & 0xFF).toLatin1())
                     << hex(QString::asprintf("%02X %02X 00 00 BB", a >> 8, a & 0xFF).toLatin1());
        }
    };
    channelReads(0x0484);
    // Channel 3 is at 0x0484 + 78 = 0x04D2; channels 1 and 2 have clear bits and must not appear.
    channelReads(0x0484 + 3 * 26);
    ASSERT_GE(frames.size(), expected.size());
    EXPECT_EQ(frames.mid(0, expected.size()), expected);
    // Then the clarifier of channel 3 is switched off on the radio, and
    // nothing else is sent.
    const QList<QByteArray> rest = frames.mid(expected.size());
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.first(), hex("04 D4 00 00 BB"));
    bool wrote = false;
    for (const QByteArray& f : rest)
        wrote = wrote || (uint8_t(f[4]) == 0xBC && f.left(2) == hex("04 D4"));
    EXPECT_TRUE(wrote);
    // Both the simulator's EEPROM and the cached record must lose bit 6.
    EXPECT_EQ(sim->eepromByte(0x04D4) & 0x40, 0);
    EXPECT_EQ(app->GetMemoryList().GetChannel(3)->GetRawByte(2) & 0x40, 0);
}

TEST_F(StartupSearch, SlowSpeedQuestionIsRememberedPerPortAndSpeed)
{
    testsupport::Simulator::Options o;
    o.baud = 4800;
    o.pokes = bitmapPokes({});
    start(o);
    // The stored selection is 4800, where the simulator answers, so the question comes up on the
    // first try.
    search->Select(0, 0);
    const QString name = QStringLiteral("Ask baud rate %1 4800 ").arg(sim->portPath());

    // No: the link is closed and the dialog stays; nothing is remembered.
    testsupport::prompter().m_answers = {platform::IDNO};
    EXPECT_FALSE(search->Connect(false, true));
    EXPECT_FALSE(app->GetCatLink().IsOpen());
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(CRegistry().GetInt(name, 1), 1);

    // Yes: remembered, the memory loads.
    testsupport::prompter().m_answers = {platform::IDYES};
    EXPECT_TRUE(search->Connect(false, true));
    EXPECT_EQ(CRegistry().GetInt(name, 1), 0);
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);

    // Never asked again for this port and speed.
    app->GetCatLink().Close();
    EXPECT_TRUE(search->Connect(false, true));
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 2);
}

TEST_F(StartupSearch, UnreadableChannelMapIsAFailedConnection)
{
    testsupport::Simulator::Options o;
    // The sixth bitmap byte (0x0455) never answers, so the map can't be read in full.
    o.faults << "no-answer:op=BB,addr=0455";
    start(o);
    search->Select(0, 2);
    EXPECT_FALSE(search->Connect(false, true));
    EXPECT_EQ(view.progress.last(), "Failed to connect");
    EXPECT_EQ(view.statuses().last(), sim->portPath() + "|38400|Failed to read the memory channel map|2");
    EXPECT_FALSE(app->GetCatLink().IsOpen());
    // It stopped at the byte that did not answer: no channel was loaded.
    const QList<QByteArray> frames = sim->frames();
    // No frame follows the unanswered read, and no record was asked for.
    EXPECT_EQ(frames.last(), hex("04 55 00 00 BB"));
    EXPECT_FALSE(app->GetMemoryList().GetChannel(0)->HasRawBytes());
}

TEST_F(StartupSearch, AMemoryLoadGivenUpOrCancelledIsAFailedConnectionThatSaysWhatWasNotRead)
{
    // The radio falls silent once the channel map is in (26 pairs, each
    // read twice to agree); or the operator cancels at the second channel.
    const struct {
        const char* what;
        QStringList faults;
        bool cancel;
        QStringList rows;
        const char* progress;
    } cases[] = {
        {"silent", {"no-answer:op=BB,after=52"}, false,
         {"The FT-817 did not answer for 3 memory channels in a row", "Not read: A-001 - A-003",
          "Not tried: A-004 - "},
         "Failed to connect"},
        {"cancelled", {}, true, {"Cancelled while the memory channels were read", "Not read: A-001", "Not tried: A-002 - "}, "Cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::Simulator::Options o;
        // Eight channels in a row are used, so three silent ones in a row can happen before the
        // end of the used channels.
        o.pokes = bitmapPokes({0, 1, 2, 3, 4, 5, 6, 7});
        o.faults = c.faults;
        start(o);
        std::atomic<bool> cancel{false};
        // The flag is raised as soon as the first "Loading memory" text appears, which is while
        // the first channel is being read.
        view.onProgress = [&](const QString& text) {
            if (c.cancel && text == QLatin1String("Loading memory... 1 / 202"))
                cancel = true;
        };
        search->Select(0, 2);
        // The search's own flag, as the dialog hands it over.
        search->SetCancelFlag(&cancel);
        // The radio is found (Search succeeds); only the load in Finish fails.
        ASSERT_TRUE(search->Search(false));
        EXPECT_FALSE(search->Finish(false));
        search->SetCancelFlag(nullptr);
        EXPECT_EQ(view.progress.last(), c.progress);
        const QStringList statuses = view.statuses();
        ASSERT_GE(statuses.size(), c.rows.size());
        // Only the last rows are compared, and by prefix of the status field, since the "Not
        // tried" range ends with text the test doesn't fix.
        const QStringList last = statuses.mid(statuses.size() - c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i)
            EXPECT_TRUE(last[i].section('|', 2, 2).startsWith(c.rows[i])) << last[i].toStdString();
        EXPECT_FALSE(app->GetCatLink().IsOpen());
        // No channel past those tried was asked for.
        for (const QByteArray& f : sim->frames()) {
            if (f.size() != 5 || uint8_t(f[4]) != 0xBB)
                continue;
            const int address = uint8_t(f[0]) << 8 | uint8_t(f[1]);
            // No read may reach the address of index 1 when cancelled or of index 3 when silent.
            EXPECT_LT(address, int(MemoryGeometry::ChannelAddress(c.cancel ? 1 : 3))) << f.toHex().toStdString();
        }
        view.onProgress = {};
        // Resets by hand so the next case's start() builds a new simulator, app and search; the
        // fixture runs TearDown again at the end on pointers that are already empty.
        TearDown();
        view.rows.clear();
        view.progress.clear();
    }
}

TEST_F(StartupSearch, PortThatCannotOpenGivesTheErrorAndTheHint)
{
    testsupport::Simulator::Options o;
    start(o);
    // This replaces the simulator's port, so the only port in the list is one that doesn't exist.
    search->SetPorts({"/dev/no-such-serial-port"});
    search->Select(0, 2);
    EXPECT_FALSE(search->Connect(false, true));
    // A failed open gives two rows: the error, then a hint row with no port text.
    ASSERT_EQ(view.rows.size(), 2);
    EXPECT_EQ(view.rows[0].nImage, CStartupSearch::IMAGE_FAILURE);
    EXPECT_TRUE(view.rows[0].strStatus.startsWith("Error opening /dev/no-such-serial-port"));
    EXPECT_EQ(view.rows[1].strStatus, "Check that /dev/no-such-serial-port is not in use by another program.");
    EXPECT_EQ(view.rows[1].nImage, CStartupSearch::IMAGE_HINT);
    EXPECT_TRUE(view.rows[1].strPort.isEmpty());
    EXPECT_EQ(view.progress, QStringList({"Connecting to FT-817...", "Failed to connect"}));
}

// Cancelled while a silent port's frequency read waits: the read ends at
// once, no further frame goes out, the port is closed, and the try does not
// show as a failure.
TEST_F(StartupSearch, CancelCutsTheExchangeInProgressShort)
{
    testsupport::Simulator::Options o;
    o.faults << "no-answer";
    start(o);
    search->Select(0, 2);
    std::atomic<bool> cancel{false};
    search->SetCancelFlag(&cancel);
    qsizetype framesAtCancel = -1;
    QElapsedTimer sinceCancel;
    // Waits in real time, up to 10 s, for the frequency read to reach the silent simulator, then
    // notes the frame count, starts the timer and raises the flag.
    std::thread canceller([&] {
        QElapsedTimer clock;
        clock.start();
        while (!sim->frames().contains(hex("00 00 00 00 03")) && clock.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        framesAtCancel = sim->frames().size();
        sinceCancel.start();
        cancel = true;
    });
    EXPECT_FALSE(search->Search(true));
    // Read before the join, so the time covers only Search's reaction to the flag.
    const qint64 took = sinceCancel.elapsed();
    canceller.join();
    search->SetCancelFlag(nullptr);

    EXPECT_LT(took, 500) << "the read gives up after 1.5 s";
    EXPECT_EQ(sim->frames().size(), framesAtCancel);
    EXPECT_FALSE(app->GetCatLink().IsOpen());
    EXPECT_TRUE(view.rows.isEmpty()) << view.statuses().join(" / ").toStdString();
    EXPECT_EQ(view.port, 0);
    EXPECT_EQ(view.speed, 2) << "the search did not move on";
}
