// FT-817 Corvane's navigator, Memories group, on the simulator (whose
// hold channels): the folder "A-001 - A-020" opens as an
// operator opens it, with a double click on its text or its picture, or
// chosen with a click and opened with Right.
#include "GuiTest.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CorvaneNavigatorMemories : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QRect Locate(const QString& target) { return ParseRect(CorvaneProbe().Ask(QStringLiteral("locate ") + target)); }
    // (Locating a channel would open its folder to bring it into view.)
    bool FolderOpen() { return CorvaneProbe().Ask(QStringLiteral("expanded CMemoryTreeCtrl")).split(QLatin1Char('|')).contains(kFolderText); }
    static inline const QString kFolderText = QStringLiteral("A-001 - A-020");
};

const QString kFolder = QStringLiteral("item:A-001 - A-020");

} // namespace

TEST_P(CorvaneNavigatorMemories, TheFirstFolderOpensEachWay)
{
    ASSERT_TRUE(StartCorvane());
    const QRect header = ParseRect(CorvaneProbe().Ask(QStringLiteral("navigator-group Memories")));
    ASSERT_TRUE(header.isValid()) << CorvaneProbe().Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Click(header.center())) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Locate(kFolder).isValid(); })) << "the Memories group shows no folder";

    const struct {
        const char* way;
        bool onPicture;
        int clicks;
        const char* keys;
    } ways[] = {
        {"a double click on its text", false, 2, nullptr},
        {"a double click on its picture", true, 2, nullptr},
        {"a click, then Right", false, 1, "Right"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Every folder closed first, as "Close folders" does.
        ASSERT_TRUE(Input().Click(Locate(QStringLiteral("item:Close folders")).center()));
        ASSERT_TRUE(WaitFor([&] { return !FolderOpen(); })) << "the folder stays open";
        const QRect folder = Locate(kFolder);
        ASSERT_TRUE(folder.isValid());
        // The cell begins with the folder's picture.
        const QPoint at = w.onPicture ? QPoint(folder.left() + 8, folder.center().y()) : folder.center();
        ASSERT_TRUE(Input().Click(at, XInput::kLeft, w.clicks)) << Input().ErrorText().toStdString();
        if (w.keys)
            ASSERT_TRUE(Input().Key(QString::fromLatin1(w.keys)));
        EXPECT_TRUE(WaitFor([&] { return FolderOpen(); }))
            << "the folder stays closed: " << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneNavigatorMemories, kScreenSizes, ScreenSizeName);
