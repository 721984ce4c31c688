// FT-817 Corvane's user guide as installed beside the program, read against
// the menu bar of the program running whole on the simulator: every menu and
// item of the bar, submenus included, is told of in the guide, and every
// "Menu > Item" the guide shows as one is an item the program has.
#include "ProgramFixture.h"
#include "support/GuideMenus.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

QString Guide()
{
    QFile file(testsupport::buildDir() + QStringLiteral("/bin/UserGuide.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class UserGuide : public orgtest::ProgramFixture {};

} // namespace

TEST_F(UserGuide, TellsOfEveryMenuItem)
{
    const QString guide = Guide();
    ASSERT_FALSE(guide.isEmpty()) << "no UserGuide.html beside the program";
    const QStringList paths = testsupport::MenuPaths(frame->menuBar());
    ASSERT_GT(paths.size(), 60) << paths.join(QLatin1Char('\n')).toStdString();
    const QStringList missing = testsupport::PathsNotInGuide(paths, guide);
    EXPECT_TRUE(missing.isEmpty()) << "the guide does not tell of:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UserGuide, EveryMenuItemItNamesIsTheProgramsOwn)
{
    const QString guide = Guide();
    ASSERT_FALSE(guide.isEmpty());
    const QStringList paths = testsupport::MenuPaths(frame->menuBar());
    const QSet<QString> items(paths.cbegin(), paths.cend());
    int named = 0;
    for (const auto& m : QRegularExpression(QStringLiteral("<span class=\"menu\">(.*?)</span>")).globalMatch(guide)) {
        ++named;
        const QString path = testsupport::GuideBlocks(m.captured(1)).join(QLatin1Char(' '));
        EXPECT_TRUE(items.contains(path)) << "no menu item " << path.toStdString();
    }
    EXPECT_GT(named, 60);
}
