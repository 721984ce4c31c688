// The display goes from under a running program (its X server ends: a
// logout, a remote display dropped) while a window that holds a file or a
// worker is open. The program ends by an exit of its own, not by a signal
// (FT-817 Corvane with its logbook open ended by SIGSEGV), without waiting
// on anything left running, and every file it had open is whole: the
// logbook a database whose check finds it sound with its entries, the wave
// file being recorded readable with a header that counts what it holds, a
// channel's autosave file with the text the channel showed (it was lost),
// the settings file to its last line. What a program keyed is unkeyed (the
// Transmit window left the radio transmitting), also when the radio is slow
// to answer and when both programs go with the display.
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/LogbookLook.h"
#include "support/WaveDecoder.h"
#include "GuiTest.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QVariant>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testsupport::LoggedCalls;

const QString kLogbookList = QStringLiteral("CLogbookView>COwnListCtrl");
const QString kAutosave = QStringLiteral("PSK31Options 2.2 PSK31 m_bAutosaveEnable .......:");
const QString kAutosaveAddDate = QStringLiteral("PSK31Options 2.2 PSK31 m_bAutosaveAddDate ......:");

class DisplayGone;

// Which program runs on the display, and how far it has come.
enum class Program { Corvane, Brevio, BrevioAtItsStartUpDialog, Both };

// One window (or a few) that holds a file or a worker, in the program that
// shows it.
struct Case {
    const char* name;
    Program program;
    // A fault of the simulated radio (a reply it is slow to give), or none.
    const char* radioFault;
    // Settings and files before the program starts.
    void (DisplayGone::*prepare)();
    // The window opened by keys, with what it holds under way.
    bool (DisplayGone::*open)();
    // What it held, looked at once the program has ended.
    void (DisplayGone::*check)();
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayGone : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Case> {
public:
    // FT-817 Corvane's logbook, opened from its menu, and its Add Entry
    // window (Insert in the list), one contact added with it.
    bool LogbookAndAddEntry()
    {
        for (int attempt = 0; attempt < 2 && !HasFocus(CorvaneProbe(), kLogbookList); ++attempt) {
            if (!Input().Key(QStringLiteral("alt+v")) || !WaitFor([&] { return CorvaneMenuOpen(); }) ||
                !Input().Key(QStringLiteral("o")))
                return false;
            WaitFor([&] { return HasFocus(CorvaneProbe(), kLogbookList); }, attempt == 0 ? 3000 : WaitMs());
        }
        if (!HasFocus(CorvaneProbe(), kLogbookList) || !Input().Key(QStringLiteral("Insert")) ||
            !WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")))
            return false;
        if (!Input().Key(QStringLiteral("alt+c")) ||
            !WaitFor([&] { return HasFocus(CorvaneProbe(), QStringLiteral("CLogbookAdd>#1424")); }) ||
            !Input().Type(QStringLiteral("DL1ABC")) || !Input().Key(QStringLiteral("Return")))
            return false;
        return WaitFor([&] { return LoggedCalls(Logbook()) == QStringList({QStringLiteral("DL1ABC")}); });
    }
    void LogbookWhole()
    {
        EXPECT_EQ(IntegrityCheck(Logbook()), QStringLiteral("ok"));
        EXPECT_EQ(LoggedCalls(Logbook()), QStringList({QStringLiteral("DL1ABC")}));
    }

    // FT-817 Corvane's Scan Band window scanning a range: the link to the
    // radio busy all the time.
    bool ScanBand()
    {
        if (!ChooseMenu(CorvaneProbe(), QStringLiteral("Scanning > Band")) ||
            !WaitForActive(CorvaneProbe(), QStringLiteral("Scan Band")) || !Input().Key(QStringLiteral("Return")))
            return false;
        return WaitFor([&] { return ActiveTitle(CorvaneProbe()) == QLatin1String("Scan Band (Scanning)"); });
    }
    bool NothingMore() { return true; }
    void NothingToCheck() {}

    // FT-817 Corvane's Transmit window, started: the radio keyed.
    bool Transmit()
    {
        if (!ChooseMenu(CorvaneProbe(), QStringLiteral("Tools > Transmit...")) ||
            !WaitForActive(CorvaneProbe(), QStringLiteral("Transmit")) || !Input().Key(QStringLiteral("Return")))
            return false;
        return WaitFor([&] { return testsupport::LastPttKeyed(Radio().frames()); });
    }
    void RadioUnkeyed() { EXPECT_FALSE(testsupport::LastPttKeyed(Radio().frames())) << "left transmitting"; }

    // FT-817 Corvane saying the frequency (Speech > Full Frequency): its
    // request worker at the speech engine.
    bool Speaking() { return Input().Key(QStringLiteral("alt+F11")); }

    // FT-817 Corvane's DX Cluster window updating from a DX-spot server that
    // takes the request and never answers: its request worker in the middle
    // of a page.
    void SilentDxServer()
    {
        ASSERT_TRUE(m_dxServer.listen(QHostAddress::LocalHost)) << m_dxServer.errorString().toStdString();
        m_corvaneStored.insert(QStringLiteral("CDxClusterDialog::m_strHost"),
                               QStringLiteral("127.0.0.1:%1").arg(m_dxServer.serverPort()));
    }
    bool DxClusterFetching()
    {
        if (!ChooseFromMenu(CorvaneProbe(), QStringLiteral("alt+t"), QStringLiteral("DX Cluster")) ||
            !WaitFor([&] { return FindWindow(CorvaneProbe(), QStringLiteral("CDxClusterDialog")).has_value(); }) ||
            !ClickOn(CorvaneProbe(), QStringLiteral("CDxClusterDialog>COXBitmapButton:1")))
            return false;
        return WaitFor([&] { return m_dxServer.hasPendingConnections() || m_dxServer.waitForNewConnection(50); });
    }

    // PSK31 Brevio recording what it sends into a wave file, the file
    // growing as the sound card runs.
    void RecordToWaveFile() { testsupport::RecordOutput(Brevio(), Recording()); }
    bool RecordingGrows()
    {
        return WaitFor([&] { return testsupport::WaveLength(Recording()) > 8000; });
    }
    void RecordingWhole()
    {
        QString why;
        EXPECT_TRUE(WaveHeaderCountsItsSound(Recording(), &why)) << why.toStdString();
        EXPECT_GT(testsupport::WaveLength(Recording()), 8000);
    }

    // Channel 1 with its received text saved by itself (autosave), the
    // text received since the last save not yet in its file.
    void Autosave()
    {
        Brevio().SetStoredValue(kAutosave, 1);
        Brevio().SetStoredValue(kAutosaveAddDate, 0);
    }
    bool ChannelReceiving()
    {
        return WaitFor([&] {
            m_strShown = Text(kRx);
            return m_strShown.simplified().size() > 20;
        });
    }
    void AutosaveHoldsTheText()
    {
        QFile file(BrevioDataFolder() + QStringLiteral("/RX_Channel_1.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
        const QString saved = QString::fromLatin1(file.readAll()).simplified();
        EXPECT_TRUE(saved.contains(m_strShown.simplified()))
            << "saved: " << saved.toStdString() << "\nshown: " << m_strShown.simplified().toStdString();
    }

    // The Super Browser shown, the sound card recording meanwhile.
    bool SuperBrowser() { return OpenSuperBrowser(false) && RecordingGrows(); }

    // An over on air in channel 1, recorded, the radio keyed by the RTS
    // line of PSK31 Brevio's own COM port (a stand-in port that writes
    // down every change of its lines).
    void RecordAndKeyByComPort()
    {
        RecordToWaveFile();
        qputenv("PSKMODEM117_PTT_FILE", QFile::encodeName(PortLines()));
        Brevio().SetStoredValue(testsupport::kTxDelay, 0);
        Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTMode ..............:"), 1);
        Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_nPTTPort ..............:"), 1);
    }
    // The same through FT-817 Corvane, which keys the radio for it.
    void RecordAndKeyThroughCorvane()
    {
        RecordToWaveFile();
        Brevio().SetStoredValue(testsupport::kTxDelay, 0);
        Brevio().SetStoredValue(testsupport::kPttThroughCorvane, 1);
    }
    bool OnAirThroughCorvane()
    {
        if (!WaitFor([&] {
                return ProbeClient::Field(Ask(QStringLiteral("state")), QStringLiteral("radio")) ==
                       QLatin1String("14.070.000");
            }))
            return false;
        if (!FocusOn(BrevioProbe(), kTx) || !Input().Type(QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k")) ||
            !Input().Key(QStringLiteral("F1")))
            return false;
        return WaitFor([&] { return Transmitting() && testsupport::LastPttKeyed(Radio().frames()); }) &&
               RecordingGrows();
    }
    void RadioUnkeyedAndRecorded()
    {
        RadioUnkeyed();
        RecordingWhole();
    }
    bool OnAir()
    {
        if (!FocusOn(BrevioProbe(), kTx) || !Input().Type(QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk pse k")) ||
            !Input().Key(QStringLiteral("F1")))
            return false;
        return WaitFor([&] { return Transmitting() && testsupport::LastRtsKeyed(PortLines()); }) && RecordingGrows();
    }
    void OverEndedAndRecorded()
    {
        EXPECT_FALSE(testsupport::LastRtsKeyed(PortLines())) << "the radio left keyed";
        RecordingWhole();
    }

protected:
    // PSK31 Brevio finds FT-817 Corvane soon after it serves.
    QMap<QString, QString> ProgramEnvironment() const override
    {
        if (GetParam().program != Program::Both)
            return {};
        return {{QStringLiteral("BREVIO_PROBE_SEARCH_MS"), QStringLiteral("300")}};
    }
    void RadioOptions(testsupport::Simulator::Options& o) const override
    {
        if (GetParam().radioFault)
            o.faults << QString::fromLatin1(GetParam().radioFault);
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        qunsetenv("PSKMODEM117_PTT_FILE");
    }
    QString PortLines() { return Brevio().Folder() + QStringLiteral("/com1-lines.txt"); }
    QString Logbook() { return Corvane().Folder() + QStringLiteral("/data/FT-817 Logbook.mdb"); }
    QString Recording() { return Brevio().Folder() + QStringLiteral("/recorded.wav"); }
    bool CorvaneMenuOpen()
    {
        for (const Window& w : ParseGeometry(CorvaneProbe().Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu"))
                return true;
        return false;
    }
    // What SQLite's own check says of the file, as another program asks it.
    static QString IntegrityCheck(const QString& path)
    {
        QString result;
        const QString name = QStringLiteral("integrity check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                    result = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }
    // The RIFF header counts the file's bytes, and its data chunk runs to
    // the file's end.
    static bool WaveHeaderCountsItsSound(const QString& path, QString* why)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = file.errorString();
            return false;
        }
        const QByteArray bytes = file.readAll();
        const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
            *why = QStringLiteral("no RIFF WAVE header");
            return false;
        }
        if (u32(4) != quint32(bytes.size() - 8)) {
            *why = QStringLiteral("RIFF counts %1 bytes, the file holds %2").arg(u32(4)).arg(bytes.size() - 8);
            return false;
        }
        for (qsizetype at = 12; at + 8 <= bytes.size();) {
            const quint32 size = u32(at + 4);
            if (bytes.mid(at, 4) == "data") {
                if (size != quint32(bytes.size() - at - 8)) {
                    *why = QStringLiteral("data counts %1 bytes, %2 follow").arg(size).arg(bytes.size() - at - 8);
                    return false;
                }
                return true;
            }
            at += 8 + size + (size & 1);
        }
        *why = QStringLiteral("no data chunk");
        return false;
    }

    QString m_strShown;
    QMap<QString, QVariant> m_corvaneStored;
    QTcpServer m_dxServer;
};

const Case kCases[] = {
    {"CorvaneLogbookAndAddEntry", Program::Corvane, nullptr, nullptr, &DisplayGone::LogbookAndAddEntry,
     &DisplayGone::LogbookWhole},
    {"CorvaneScanBand", Program::Corvane, nullptr, nullptr, &DisplayGone::ScanBand, &DisplayGone::NothingToCheck},
    {"CorvaneTransmitSlowRadio", Program::Corvane, "late-answer:op=88,delay=600", nullptr, &DisplayGone::Transmit,
     &DisplayGone::RadioUnkeyed},
    {"CorvaneSpeech", Program::Corvane, nullptr, nullptr, &DisplayGone::Speaking, &DisplayGone::NothingToCheck},
    {"CorvaneDxCluster", Program::Corvane, nullptr, &DisplayGone::SilentDxServer, &DisplayGone::DxClusterFetching,
     &DisplayGone::NothingToCheck},
    {"BrevioRecording", Program::Brevio, nullptr, &DisplayGone::RecordToWaveFile, &DisplayGone::RecordingGrows,
     &DisplayGone::RecordingWhole},
    {"BrevioChannelAutosave", Program::Brevio, nullptr, &DisplayGone::Autosave, &DisplayGone::ChannelReceiving,
     &DisplayGone::AutosaveHoldsTheText},
    {"BrevioSuperBrowser", Program::Brevio, nullptr, &DisplayGone::RecordToWaveFile, &DisplayGone::SuperBrowser,
     &DisplayGone::RecordingWhole},
    {"BrevioOnAir", Program::Brevio, nullptr, &DisplayGone::RecordAndKeyByComPort, &DisplayGone::OnAir,
     &DisplayGone::OverEndedAndRecorded},
    // PSK31 Brevio on air through FT-817 Corvane, both on the display.
    {"BothOnAirThroughCorvane", Program::Both, nullptr, &DisplayGone::RecordAndKeyThroughCorvane,
     &DisplayGone::OnAirThroughCorvane, &DisplayGone::RadioUnkeyedAndRecorded},
    // Its start-up dialog up, the program not whole yet.
    {"BrevioStartUpDialog", Program::BrevioAtItsStartUpDialog, nullptr, nullptr, &DisplayGone::NothingMore,
     &DisplayGone::NothingToCheck},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace

TEST_P(DisplayGone, TheProgramEndsByItselfWithItsFilesWhole)
{
    const Case& c = GetParam();
    if (c.prepare)
        (this->*c.prepare)();
    ASSERT_FALSE(HasFatalFailure());
    QList<ProgramProcess*> programs;
    switch (c.program) {
    case Program::Corvane:
        ASSERT_TRUE(StartCorvane(m_corvaneStored));
        programs = {&Corvane()};
        break;
    case Program::Brevio:
        ASSERT_TRUE(StartBrevio());
        programs = {&Brevio()};
        break;
    case Program::BrevioAtItsStartUpDialog:
        ASSERT_TRUE(LaunchBrevioAtItsStartUpDialog());
        programs = {&Brevio()};
        break;
    case Program::Both:
        ASSERT_TRUE(StartCorvaneAndBrevio(m_corvaneStored));
        programs = {&Corvane(), &Brevio()};
        break;
    }
    ASSERT_TRUE((this->*c.open)());

    ASSERT_TRUE(X().End());
    for (ProgramProcess* program : programs) {
        ASSERT_TRUE(program->WaitForExit(WaitMs())) << "still running: " << program->Diagnostics().toStdString();
        EXPECT_TRUE(program->EndedByExit()) << program->Diagnostics().toStdString();
        EXPECT_FALSE(program->Diagnostics().contains(QLatin1String("ended again")))
            << program->Diagnostics().toStdString();
        EXPECT_TRUE(program->StoredText().trimmed().endsWith(QLatin1String("; end of settings")))
            << program->StoredText().toStdString();
    }
    (this->*c.check)();
}

INSTANTIATE_TEST_SUITE_P(Windows, DisplayGone, ::testing::ValuesIn(kCases), CaseName);
