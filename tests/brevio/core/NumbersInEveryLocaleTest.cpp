// The numbers a channel writes out, under a German and a French locale,
// which write 1.5 as "1,5": the spot after a locator heard (in the pane, in
// the bytes the autosave writes, for the Grid Square Summary), the
// separators' times, the [date] and [time] tags on air, the [imd] tag, the
// ADIF record and the logbook file's entry, each as in the C locale: with
// a point, English month names, the digits alone.
#include "RecordingDsp.h"
#include "brevio/core/LogbookFile.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RxTextPath.h"
#include "brevio/core/TagStore.h"
#include "brevio/core/TxTextSender.h"
#include "support/InLocale.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <string>

namespace {

struct SpotHost : CRxTextPath::Host {
    QStringList spots;
    bool IsTransmittingHere() const override { return false; }
    bool CanInsertNow() const override { return true; }
    void RestartQueueTimer() override {}
    void StopQueueTimer() override {}
    int ReplaceEmoticon(const QString&) override { return 0; }
    void LogLocator(const QString& l, const QString& d, const QString& h, const QString& f) override
    {
        spots.append(l + QLatin1Char('|') + d + QLatin1Char('|') + h + QLatin1Char('|') + f);
    }
    QString LocatorFrequencyText() const override { return QStringLiteral("14.070.000 + 1500"); }
};

struct SendHost : CTxTextSender::Host {
    void SetStatusText(const QString&) override {}
    void SetCWIdPending(bool) override {}
    bool IsMainTransmitting() const override { return true; }
    QDateTime NowUtc() const override { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone::utc()); }
};

// What channel 1 shows and keeps for its autosave after hearing the text,
// the own locator given, and what it hands the Grid Square Summary.
struct Spotted {
    QString pane;
    QByteArray autosave;
    QStringList summary;
};
Spotted Hear(const QString& strOwn, const char* pszHeard)
{
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    s.m_bRxEmoticons = 0;
    s.m_strLocator = strOwn;
    s.m_bLocChannelDistance = 1;
    s.m_bLocChannelHeading = 1;
    s.m_bLocUnits = 1;
    QTextDocument doc;
    SpotHost host;
    CRxTextPath path(&doc, &host);
    for (const char* p = pszHeard; *p; ++p)
        path.OnCharRdy(uint8_t(*p), 0);
    return {doc.toPlainText(), path.UnsavedText(), host.spots};
}

// The characters a transmit pane hands the engine for the text, as text.
QString OnAir(const QString& strText)
{
    testsupport::RecordingDsp dsp;
    if (!dsp.IsLoaded())
        return QStringLiteral("(no recording engine)");
    CurrentSettings().SetDefaults();
    dsp.SetResult("fnGetTXCharsRemaining", 0);
    QTextDocument doc;
    SendHost host;
    CTxTextSender sender(&doc, &host);
    sender.AddText(strText, false, false);
    sender.StartStop(1);
    sender.Pump();
    QString sent;
    for (const QString& call : dsp.Calls(QStringLiteral("fnSendTXCharacter(")))
        sent += QChar(uint8_t(call.mid(18, call.indexOf(QLatin1Char(',')) - 18).toInt()));
    return sent;
}

class ChannelNumbersInEveryLocale : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { CurrentSettings().SetDefaults(); }
};

} // namespace

TEST_P(ChannelNumbersInEveryLocale, TheSpotOfALocatorHeardIsWrittenWithAPoint)
{
    // As the C locale writes them, for the comparison.
    const Spotted near = Hear(QStringLiteral("JO01AA"), "qth IO91WM k");
    const Spotted far = Hear(QStringLiteral("IO91WM"), "qth KO85TS k");
    testsupport::InLocale locale(GetParam());
    ASSERT_TRUE(locale.WritesADecimalComma()) << locale.Why();

    // From JO01AA to IO91WM: 56.86 km on a heading of 348.3 degrees.
    const Spotted here = Hear(QStringLiteral("JO01AA"), "qth IO91WM k");
    const QString spot = QStringLiteral("IO91WM [348.3") + QChar(0xB0) + QStringLiteral(" 56.9km]");
    EXPECT_EQ(here.pane.toStdString(), (QStringLiteral("qth ") + spot + QStringLiteral(" k")).toStdString());
    EXPECT_EQ(here.autosave, QByteArray("qth IO91WM [348.3\xB0 56.9km] k"));
    EXPECT_EQ(here.summary.join(QLatin1Char(',')).toStdString(),
              (QStringLiteral("IO91WM|56.9km|348.3") + QChar(0xB0) + QStringLiteral("|14.070.000 + 1500")).toStdString());
    EXPECT_EQ(here.pane, near.pane);
    EXPECT_EQ(here.summary, near.summary);

    // Over a thousand kilometres the one "," groups the thousands.
    const Spotted farHere = Hear(QStringLiteral("IO91WM"), "qth KO85TS k");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^qth KO85TS \\[\\d+\\.\\d\u00b0 \\d,\\d{3}\\.\\dkm\\] k$"))
                    .match(farHere.pane)
                    .hasMatch())
        << farHere.pane.toStdString();
    EXPECT_EQ(farHere.pane, far.pane);
    EXPECT_EQ(farHere.autosave, far.autosave);
    EXPECT_EQ(farHere.summary, far.summary);
}

TEST_P(ChannelNumbersInEveryLocale, TimesTagsTheAdifRecordAndTheLogbookEntryAreAsInTheCLocale)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone::utc());
    CTagStore tags;
    tags.SetDefaults();
    tags.SetValue(QStringLiteral("Callsign"), QStringLiteral("DL1ABC"), -1);
    tags.SetValue(QStringLiteral("Locator"), QStringLiteral("JN47PE"), -1);
    tags.SetValue(QStringLiteral("Sent"), QStringLiteral("599"), -1);
    const auto written = [&] {
        QStringList out;
        out << CRxTextPath::TimeText(when, true, true) << CRxTextPath::TimeText(when, false, true)
            << CRxTextPath::SeparatorText(true, CRxTextPath::TimeText(when, true, true), QStringLiteral("14.071.500"),
                                          false, QString(), false)
            << CTagStore::ImdText(1, -26) << OnAir(QStringLiteral("[date] [time] 73"))
            << QString::fromLatin1(CLogbookFile::EntryBytes(tags.WriteAdif(-1, when, false), false, QString()));
        return out;
    };
    const QStringList inC = written();
    testsupport::InLocale locale(GetParam());
    ASSERT_TRUE(locale.WritesADecimalComma()) << locale.Why();
    const QStringList here = written();
    EXPECT_EQ(here, inC);
    ASSERT_EQ(here.size(), 6);
    EXPECT_EQ(here[0], QStringLiteral("5 Mar 2024 07:08:09 UTC"));
    EXPECT_EQ(here[1], QStringLiteral("07:08:09 UTC"));
    EXPECT_EQ(here[2], QStringLiteral("\rTX> 14.071.500 - 5 Mar 2024 07:08:09 UTC\r"));
    EXPECT_EQ(here[3], QStringLiteral("< -26dB"));
    EXPECT_EQ(here[4], QStringLiteral("05 Mar 2024 07:08:09z 73"));
    EXPECT_EQ(here[5], QStringLiteral("<call:6>DL1ABC<name:0><qth:0><gridsquare:6>JN47PE<band:0><mode:0><rst_sent:3>599"
                                      "<rst_rcvd:0><notes:0><qso_date:8:d>20240305<time_on:6>070809<EOR>\r\n\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Locales, ChannelNumbersInEveryLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });
