// The Super Browser on the real engine with a recording of three stations,
// and with a band of 26 stations 400-2900 Hz for its 20 channels, as the
// operator moves around it: a channel window brought to the front
// and the browser back with its Display command, the browser closed and
// opened again, a signal handed to channel 2. What the windows show is what
// a receive channel reads from the same audio on its own, across every
// switch and the hand-off, nothing missing in between; only where the
// browser was closed and its decoders stood still is the text marked as
// having a gap.
#include "brevio/display/DisplayComponents.h"
#include "DisplayProgram.h"
#include "brevio/display/SuperView.h"
#include "FileClock.h"

#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/display/BrowserEnvironment.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#if defined(DSP_LIBRARY_REAL) && defined(HAVE_PSK_TRANSMITTER) && defined(HAVE_WAVE_DECODER)
#include "ChannelSimulator.h"
#include "StationSignal.h"
#include "support/WaveDecoder.h"

namespace {

constexpr double kSpeed = 6.0;  // the engine reads the file six times faster than real time

struct Station {
    int frequency;
    std::string text;
};
// Long overs without repeats, so that each stretch of text can be found in one place only.
std::vector<Station> ThreeStations()
{
    return {
        {1405, "the quick brown fox jumps over the lazy dog while my rig runs five watts into a wire dipole at "
               "thirty feet and the band is open to europe tonight so i will stay on for a while de g4abc k "},
        {760, "pack my box with five dozen liquor jugs said the ham who worked twelve new countries on forty "
              "meters last week with a homebrew transceiver and a straight key de dl1xyz k "},
        {2210, "sphinx of black quartz judge my vow is a sentence with every letter and it makes a fine test of "
               "the decoder when the band is quiet and the noise is low de ja2qqq k "},
    };
}

// A busy band: a station every 100 Hz, more than the browser has channels,
// each calling with words drawn at random and its own call among them.
std::vector<Station> CrowdedBand()
{
    static const char* const kWords[] = {
        "qsl", "rig", "ant", "wx", "name", "qth", "op", "tnx", "fer", "call", "pse", "agn", "hw", "cpy", "es", "ur",
        "sig", "rst", "dipole", "watts", "beam", "band", "nice", "fb", "om", "cul", "73", "best", "dx", "rpt", "solid",
        "here", "fine", "tonight", "sunny", "rain", "cold", "warm", "vertical", "loop", "radio", "station", "test",
        "again", "good", "sri"};
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<Station> band;
    for (int i = 0; i < 26; ++i) {
        const std::string call = "qs" + std::to_string(10 + i) + char('a' + i) + char('b' + i * 7 % 25) +
                                 char('c' + i * 3 % 24);
        std::string text = "cq de " + call + " ";
        while (text.size() < 170) {
            text += kWords[next() % std::size(kWords)];
            text += ' ';
            if (next() % 9 == 0)
                text += call + ' ';
        }
        band.push_back({400 + 100 * i, text + "de " + call + " k "});
    }
    return band;
}

struct Band {
    const char* name;
    std::vector<Station> (*stations)();
    // How many of its stations the browser's channels are to have read, and
    // how many of those from before it was closed to after it was opened.
    int nRead;
    int nAcross;
};
void PrintTo(const Band& band, std::ostream* os)
{
    *os << band.name;
}
const Band kBands[] = {
    {"ThreeStations", ThreeStations, 3, 3},
    {"CrowdedBand", CrowdedBand, 14, 12},
};

// The pieces of a window's text between its gap marks, as read.
QStringList Pieces(const QString& text)
{
    QStringList pieces;
    for (const QString& piece : text.split(ReceiveGap::Mark()))
        pieces << piece.trimmed();
    return pieces;
}

// Whether a piece of received text is a stretch of what the reference read,
// but for what a decoder reads as it locks on (a few characters at its
// start): "" or what is wrong.
QString ReadAsTheReference(const QString& piece, const QString& reference)
{
    if (piece.isEmpty())
        return QString();
    for (int junk = 0; junk <= 12 && junk < piece.size(); ++junk)
        if (reference.contains(piece.mid(junk).trimmed()))
            return QString();
    return QStringLiteral("\"%1\" is not what was said: \"%2\"").arg(piece, reference);
}

class SuperBrowserSwitches : public ::testing::TestWithParam<Band> {
protected:
    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, QByteArray::number(kSpeed).constData());
        InstallDisplayComponents();

        m_stations = GetParam().stations();
        m_signal = testsupport::dataFolder() + QStringLiteral("/band.wav");
        std::vector<std::vector<float>> stations;
        for (const Station& s : m_stations)
            stations.push_back(StationSignal(s.frequency, 2.0, s.text));
        pskchannelsim::ChannelParams air;
        air.snrDb = 25;
        air.outputRms = 0.15;
        std::string error;
        ASSERT_TRUE(pskchannelsim::writeWave(m_signal.toStdString(),
                                             pskchannelsim::simulate(pskchannelsim::mix(stations), air), 8000.0, &error))
            << error;
        // What a receive channel reads at each station from the same audio, on its own.
        QList<int> frequencies;
        for (const Station& s : m_stations)
            frequencies << s.frequency;
        QString why;
        m_reference = testsupport::DecodeWaveFile(m_signal, frequencies, &why);
        ASSERT_EQ(m_reference.size(), qsizetype(m_stations.size())) << why.toStdString();
        for (int i = 0; i < m_reference.size(); ++i)
            ASSERT_TRUE(m_reference[i].contains(QStringLiteral(" de "))) << m_reference[i].toStdString();

        ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL, testsupport::kSuperBrowserLayout,
                                                    {QStringLiteral("-nologo")}));
        m_view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
        ASSERT_NE(m_view, nullptr);
        m_main = TheApp().GetMainFrame();
        m_main->showNormal();
        m_main->resize(1280, 860);
        TheApp().GetSuperFrame()->showMaximized();
        QCoreApplication::processEvents();
        m_view->OnTimer(101);
        QCoreApplication::processEvents();
        m_clock = std::make_unique<CFileClock>(m_main, [this] { m_view->OnTimer(100); });
        CBrowserEnvironment::SetInstance(m_clock.get());
        // With the file alone: the browser's own one-second timer would tick
        // it with the wall as well, more often the busier the machine.
        m_view->StopTimer(100);
        m_view->RestartBrowser();
        m_view->OnTimer(102);

        CPSK31Settings& s = CurrentSettings();
        // The texts as sent: no slashed zero, no distances after locators.
        s.m_bRxSlashZero = 0;
        s.m_strLocator.clear();
        s.m_bInputEnable = 1;
        s.m_strInputWaveFile = m_signal;
        s.m_bOutputEnable = 1;
        s.m_strOutputWaveFile = testsupport::dataFolder() + QStringLiteral("/scratch.wav");
        s.m_bSoundcardEchoOutput = 0;
        SaveAndBroadcastSettings();
    }

    void TearDown() override
    {
        CBrowserEnvironment::SetInstance(nullptr);
        if (m_main)
            m_main->close();
        EndDisplayProgram();
        m_clock.reset();
    }

    // Plays the file to its end; each step runs once the file has played
    // that many seconds. The three seconds a start takes no text run with
    // the file too: on the wall they would span many more of its seconds.
    struct Step {
        double seconds;
        std::function<void()> action;
    };
    bool PlayWith(std::vector<Step> steps)
    {
        size_t next = 0;
        double starting = -1;
        const auto finished = [&] {
            while (next < steps.size() && m_clock->FileSeconds() >= steps[next].seconds)
                steps[next++].action();
            if (!m_view->IsTimerActive(102)) {
                starting = -1;
            } else if (starting < 0) {
                starting = m_clock->FileSeconds();
            } else if (m_clock->FileSeconds() >= starting + 3) {
                m_view->StopTimer(102);
                m_view->OnTimer(102);
                starting = -1;
            }
            return TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Status: [4] Input wave file finished"));
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < testsupport::longestWaitMs()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (finished()) {
                // What is still on its way through the event queue.
                for (int i = 0; i < 20; ++i)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return next == steps.size();
            }
        }
        return false;
    }

    // The browser slot locked on a station's signal; -1 when none reads it.
    int SlotOf(int station) const
    {
        for (int i = 0; i < m_view->GetChannelCount(); ++i) {
            const CSuperChannel& c = m_view->Engine().Channel(i);
            if (!c.GetRawText().isEmpty() &&
                std::abs(c.GetCurrentFrequency() - m_stations[size_t(station)].frequency) <= kLocked)
                return i;
        }
        return -1;
    }
    // A channel further off than its AFC limit reads the station's sidebands.
    static constexpr int kLocked = 10;

    QString Slots() const
    {
        QString all;
        for (int i = 0; i < m_view->GetChannelCount(); ++i) {
            const CSuperChannel& c = m_view->Engine().Channel(i);
            all += QStringLiteral("[%1 @%2] %3\n").arg(i).arg(c.GetCurrentFrequency()).arg(c.GetDisplayText());
        }
        return all;
    }

    platform::FakeSleeper m_sleeper;
    std::vector<Station> m_stations;
    QString m_signal;
    QStringList m_reference;
    CSuperView* m_view = nullptr;
    CMainFrame* m_main = nullptr;
    std::unique_ptr<CFileClock> m_clock;
};

} // namespace

TEST_P(SuperBrowserSwitches, EachBoxReadsOnAcrossViewSwitchesAndMarksWhereItWasClosed)
{
    const auto command = [this](int nCommand) { return [this, nCommand] { m_main->OnCommand(nCommand); }; };
    ASSERT_TRUE(PlayWith({
        // Channel 1 to the front, then the browser back with Browser > Display (F7).
        {10, command(32777)},
        {14, command(33490)},
        {17, command(32777)},
        {19, command(33490)},
        // Closed with F7 while in front, and opened again: its decoders stood still.
        {23, command(33490)},
        {27,
         [this] {
             m_main->OnCommand(33490);
             // The three seconds it takes no text after a start, run at once.
             m_view->OnTimer(102);
         }},
    })) << Slots().toStdString();

    int read = 0;
    int across = 0;
    for (int station = 0; station < int(m_stations.size()); ++station) {
        const int slot = SlotOf(station);
        if (slot < 0)
            continue;
        ++read;
        const CSuperChannel& c = m_view->Engine().Channel(slot);
        // One gap, where it was closed (none for a signal it found only
        // after); the words either side as said.
        const QStringList pieces = Pieces(c.GetDisplayText());
        EXPECT_LE(pieces.size(), 2) << c.GetDisplayText().toStdString();
        across += pieces.size() == 2 ? 1 : 0;
        for (const QString& piece : pieces) {
            const QString wrong = ReadAsTheReference(piece, m_reference[station]);
            EXPECT_TRUE(wrong.isEmpty()) << "station " << station << ": " << wrong.toStdString();
        }
        EXPECT_TRUE(m_reference[station].trimmed().endsWith(pieces.last().right(20)))
            << "read to the end: " << pieces.last().toStdString();
    }
    EXPECT_GE(read, GetParam().nRead) << Slots().toStdString();
    EXPECT_GE(across, GetParam().nAcross) << Slots().toStdString();
}

TEST_P(SuperBrowserSwitches, AHandedOffSignalReadsOnInTheChannelWithoutAHole)
{
    int slot = -1;
    ASSERT_TRUE(PlayWith({
        {16,
         [&] {
             slot = SlotOf(0);
             ASSERT_GE(slot, 0) << Slots().toStdString();
             // Channel 2 of the box's menu.
             m_view->SetClickedChannel(slot);
             m_view->OnCommand(33503);
         }},
    })) << Slots().toStdString();
    ASSERT_GE(slot, 0);

    QString text = m_main->GetChannelWindow(1)->GetRxWindow()->toPlainText();
    ASSERT_TRUE(text.startsWith(QStringLiteral("Super Browser> "))) << text.toStdString();
    text = text.section(QLatin1Char('\n'), 1);
    // The browser's text, then the channel's own decoding, as one text.
    const QStringList pieces = Pieces(text);
    EXPECT_EQ(pieces.size(), 1) << text.toStdString();
    for (const QString& piece : pieces) {
        const QString wrong = ReadAsTheReference(piece, m_reference[0]);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    }
    EXPECT_TRUE(m_reference[0].trimmed().endsWith(pieces.last().right(20))) << "read to the end: " << text.toStdString();
    EXPECT_GT(pieces.last().size(), 120) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bands, SuperBrowserSwitches, ::testing::ValuesIn(kBands),
                         [](const ::testing::TestParamInfo<Band>& info) { return std::string(info.param.name); });

#endif
