// Tools > Add Desktop Icon chosen with the mouse on an account no desktop has
// run on yet, a home folder with nothing in it: each program makes the
// desktop folder where the desktop's user folders put it by default, puts
// its launcher there and says so.
#include "GuiTest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class DesktopIcon : public GuiTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The programs started from here take the test's environment.
        m_home = qgetenv("HOME");
        ASSERT_TRUE(m_freshHome.isValid());
        qputenv("HOME", QFile::encodeName(m_freshHome.path()));
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        qputenv("HOME", m_home);
    }

    QTemporaryDir m_freshHome;
    QByteArray m_home;
};

} // namespace

TEST_P(DesktopIcon, OnAFreshAccountTheDesktopFolderIsMadeAndTheIconPutThere)
{
    const bool corvane = GetParam();
    ASSERT_TRUE(corvane ? StartCorvane() : StartBrevio());
    ProbeClient& probe = corvane ? CorvaneProbe() : BrevioProbe();
    ASSERT_FALSE(QFile::exists(m_freshHome.path() + QStringLiteral("/Desktop")));
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("Tools > Add Desktop Icon")));
    const std::optional<Box> box =
        AnswerBox(probe, QStringLiteral("Add Icon"), QStringLiteral("An icon has been added to your Desktop."));
    ASSERT_TRUE(box) << "nothing said; the home folder holds "
                     << QDir(m_freshHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
    const QString launcher = m_freshHome.path() +
                             (corvane ? QStringLiteral("/Desktop/FT-817 Corvane.desktop")
                                      : QStringLiteral("/Desktop/PSK31 Brevio.desktop"));
    EXPECT_TRUE(QFile::exists(launcher)) << launcher.toStdString();
    EXPECT_TRUE(WaitUntilActive(probe));
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopIcon, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Corvane" : "Brevio");
                         });
