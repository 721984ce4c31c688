// PSK31 Brevio under a German and a French locale (LC_ALL and LANG), which
// write 1.5 as "1,5": a station heard on channel 1 sends two locators, and
// the channel's pane writes the heading and distance after each with a
// point, the one "," grouping the thousands, as in every other locale.
#include "GuiTest.h"
#include "dsp/EngineHarness.h"
#include "support/BrevioPanes.h"
#include "support/InLocale.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kHz = 1000;
const QString kOwnLocator = QStringLiteral("PSK31Options 2.2 PSK31 m_strLocator ............:");

class BrevioNumbers : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<const char*> {
protected:
    QMap<QString, QString> ProgramEnvironment() const override
    {
        const QString locale = QString::fromLatin1(GetParam());
        return {{QStringLiteral("LC_ALL"), locale}, {QStringLiteral("LANG"), locale}};
    }
    // The station, sending its own locator and another one's.
    QString Recording()
    {
        const std::string path = (Brevio().Folder() + QStringLiteral("/station.wav")).toStdString();
        dsptest::TxRequest request;
        request.text = "qth IO91WM es KO85TS k\r\n";
        request.frequency = kHz;
        dsptest::transmitToFile(path, request);
        return QString::fromStdString(path);
    }
    QString Received() { return Unescape(Ask(QStringLiteral("text ") + kRx)); }
};

} // namespace

TEST_P(BrevioNumbers, TheChannelPaneWritesTheSpotWithAPoint)
{
    {
        testsupport::InLocale locale(GetParam());
        ASSERT_TRUE(locale.WritesADecimalComma()) << locale.Why();
    }
    Brevio().SetStoredValue(kChannelOneFrequency, kHz);
    Brevio().SetStoredValue(kOwnLocator, QStringLiteral("JO01AA"));
    ASSERT_TRUE(StartBrevio({}, Recording()));
    // From JO01AA to IO91WM: 56.86 km on a heading of 348.3 degrees; to
    // KO85TS over two thousand kilometres.
    const QString near = QStringLiteral("IO91WM [348.3\u00b0 56.9km] es");
    const QRegularExpression far(QStringLiteral("KO85TS \\[\\d+\\.\\d\u00b0 \\d,\\d{3}\\.\\dkm\\] k"));
    QString shown;
    EXPECT_TRUE(WaitFor([&] {
        shown = Received();
        return shown.contains(near) && far.match(shown).hasMatch();
    })) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, BrevioNumbers, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });
