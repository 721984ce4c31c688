// The numbers of the locator tools under a German and a French locale,
// which write 1.5 as "1,5": a Super Browser channel's spot (in its box and
// for the Grid Square Summary), the distance toolbar and the Distance
// Calculator write a point, as the C locale does.
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/ScriptedBand.h"
#include "brevio/display/SuperChannel.h"
#include "brevio/tools/DistanceBar.h"
#include "brevio/tools/DistanceCalculator.h"
#include "platform/Program.h"
#include "support/InLocale.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// What a Super Browser channel shows after hearing the text with the own
// locator JO01AA, and what it hands the Grid Square Summary.
QStringList BrowserSpot(const char* pszHeard)
{
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    s.m_strLocator = QStringLiteral("JO01AA");
    s.m_bLocSuperDistance = 1;
    s.m_bLocSuperHeading = 1;
    s.m_bLocUnits = 1;
    testsupport::ScriptedBand band;
    band.m_tuned[12] = 1500;
    CSuperChannel channel;
    channel.Reset();
    channel.SetDspChannel(12);
    for (const char* p = pszHeard; *p; ++p)
        channel.AddChar(uint8_t(*p));
    return QStringList{channel.GetDisplayText()} + band.m_logged;
}

QStringList ToolTexts()
{
    const CDistanceBar::Texts bar = CDistanceBar::Compute(QStringLiteral("JO01AA"), QStringLiteral("IO91WM"), true);
    const CDistanceCalculator::Result calculator =
        CDistanceCalculator::Compute(QStringLiteral("JO01AA"), QStringLiteral("IO91WM"));
    return {bar.heading,
            bar.distance,
            CDistanceBar::FormatDistance(4321.26, true),
            CDistanceBar::FormatDistance(812.34, false),
            calculator.position1,
            calculator.position2,
            calculator.heading,
            calculator.kilometres,
            calculator.miles};
}

class ToolNumbersInEveryLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { platform::setProgram(platform::brevioIdentity()); }
    void TearDown() override
    {
        CurrentSettings().SetDefaults();
        platform::setProgram(platform::corvaneIdentity());
    }
};

} // namespace

TEST_P(ToolNumbersInEveryLocale, TheBrowsersSpotAndTheDistanceToolsWriteAPoint)
{
    const QStringList spotInC = BrowserSpot("qth io91wm k");
    const QStringList toolsInC = ToolTexts();
    testsupport::InLocale locale(GetParam());
    ASSERT_TRUE(locale.WritesADecimalComma()) << locale.Why();

    const QString degree(QChar(0xB0));
    const QStringList spot = BrowserSpot("qth io91wm k");
    EXPECT_EQ(spot.join(QLatin1Char('|')).toStdString(),
              (QStringLiteral("qth io91wm [348.3") + degree + QStringLiteral(" 56.9km] k|IO91WM|56.9km|348.3") +
               degree + QStringLiteral("|1500"))
                  .toStdString());
    EXPECT_EQ(spot, spotInC);

    const QStringList tools = ToolTexts();
    EXPECT_EQ(tools.join(QLatin1Char('|')).toStdString(),
              (QStringLiteral("Beam: 348.3") + degree +
               QStringLiteral("|56.9 kms|4,321.3 kms|812.3 miles|51.0208 N, 0.0417 E|51.5208 N, 0.1250 W|348.3|"
                              "56.86|35.34"))
                  .toStdString());
    EXPECT_EQ(tools, toolsInC);
}

INSTANTIATE_TEST_SUITE_P(Locales, ToolNumbersInEveryLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });
