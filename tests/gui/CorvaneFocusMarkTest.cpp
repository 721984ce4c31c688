// FT-817 Corvane tabbed through with the keyboard alone, as an operator
// does before pressing Space or Return: each control that takes the
// keyboard looks clearly different while it has it (text fields show their
// caret instead). Compared on the real display, the control with the
// keyboard and the same control once Tab has moved on.
#include "GuiTest.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Each window walked is a case of its own, so that no case walks them all.
struct FocusWindow {
    const char* name;       // in the case's name
    const char* keys;       // that open it from the main window, or none
    const char* className;
};
const FocusWindow kFocusWindows[] = {
    {"MainWindow", nullptr, nullptr},
    {"FineTuning", "F4", "CFineTuningDialog"},
    {"AddFavourite", "alt+a", "CAddFavouriteDialog"},
};
void PrintTo(const FocusWindow& window, std::ostream* os)
{
    *os << window.name;
}

class CorvaneFocusMark : public GuiTest, public ::testing::WithParamInterface<std::tuple<QSize, FocusWindow>> {
protected:
    QSize ScreenSize() const override { return std::get<0>(GetParam()); }

    struct Stop {
        QString widget;  // class|objectName
        QRect rect;
        bool operator==(const Stop&) const = default;
    };
    Stop FocusNow()
    {
        const QString answer = CorvaneProbe().Ask(QStringLiteral("focus"));
        const QStringList parts = answer.split(QLatin1Char('|'));
        Stop stop;
        stop.widget = parts.value(0) + QLatin1Char('|') + parts.value(1);
        const QStringList r = parts.value(3).split(QLatin1Char(','));
        if (r.size() == 4)
            stop.rect = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        return stop;
    }
    // The screen, or the part of it where a control lies (a picture of the
    // whole screen for each try would take most of the walk's time); an
    // empty picture for a control off the screen, which has no edge to show.
    QImage Shot(const QRect& area = {})
    {
        if (!area.isNull() && !area.intersects(QRect(QPoint(0, 0), ScreenSize())))
            return {};
        const QImage picture = X().Picture(area);
        EXPECT_FALSE(picture.isNull()) << X().ErrorText().toStdString();
        return picture;
    }
    static QRect OnScreen(const QImage& picture) { return QRect(picture.offset(), picture.size()); }
    static QRgb PixelAt(const QImage& picture, int x, int y)
    {
        return picture.pixel(x - picture.offset().x(), y - picture.offset().y());
    }
    // How many pixels of the band along the control's edge (4 pixels deep)
    // differ plainly between the two pictures, and how many the band has.
    static int EdgeChange(const QImage& with, const QImage& without, const QRect& control, int* band)
    {
        int changed = 0;
        *band = 0;
        const QRect r = control & OnScreen(with) & OnScreen(without);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool edge = x - r.left() < 4 || r.right() - x < 4 || y - r.top() < 4 || r.bottom() - y < 4;
                if (!edge)
                    continue;
                ++*band;
                const QRgb a = PixelAt(with, x, y);
                const QRgb b = PixelAt(without, x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 150)
                    ++changed;
            }
        }
        return changed;
    }

    static QString Described(const Stop& stop, int changed, int band)
    {
        return QStringLiteral("%1 at %2,%3 %4x%5 (%6 of %7 edge pixels change)")
            .arg(stop.widget)
            .arg(stop.rect.x())
            .arg(stop.rect.y())
            .arg(stop.rect.width())
            .arg(stop.rect.height())
            .arg(changed)
            .arg(band);
    }

    // Tabs through the active window's stops; each is compared, along its
    // edges, with the screen before Tab brought the keyboard to it, or else
    // with the screen once Tab has taken the keyboard on (a window and the
    // area it holds are two stops along the same edges); pictures are taken
    // until the difference shows, for a while. One lap: back where it began,
    // or at the first stop Tab reached when the keyboard began outside the
    // ring of stops (the main window's). The stops that do not show it,
    // described.
    QStringList UnmarkedStops(int maxStops)
    {
        QStringList unmarked;
        // A caret shows where typing goes.
        const QRegularExpression typed(QStringLiteral("Edit|SpinBox"));
        Stop stop = FocusNow();
        const Stop first = stop;
        std::optional<Stop> lapStart;
        std::optional<std::pair<Stop, QImage>> pending;  // failed against the screen before it
        for (int i = 0; i < maxStops; ++i) {
            const QImage before = Shot();
            if (!Input().Key(QStringLiteral("Tab"))) {
                unmarked << Input().ErrorText();
                break;
            }
            Stop next;
            WaitFor([&] { next = FocusNow(); return next != stop; }, 2000);
            stop = next;
            const bool lapDone = lapStart && stop == *lapStart;
            if (!lapStart)
                lapStart = stop;
            int band = 0, changed = 0;
            if (pending) {
                const bool marked = WaitFor([&] {
                    changed = EdgeChange(pending->second, Shot(pending->first.rect), pending->first.rect, &band);
                    return changed * 4 >= band;
                }, 2000);
                if (!marked)
                    unmarked << Described(pending->first, changed, band);
                pending.reset();
            }
            if (stop.rect.isValid() && !stop.widget.contains(typed)) {
                QImage with;
                const bool marked = WaitFor([&] {
                    with = Shot(stop.rect);
                    changed = EdgeChange(with, before, stop.rect, &band);
                    return changed * 4 >= band;
                }, 2000);
                if (!marked)
                    pending = std::make_pair(stop, with);
            }
            if (stop == first || lapDone)
                break;
        }
        if (pending)
            unmarked << Described(pending->first, 0, 0) + QStringLiteral(", the last stop");
        return unmarked;
    }
};

} // namespace

// The main window from a fresh start, Fine Tuning (F4) and Add Favourite
// (Alt+A, its folder tree among the stops).
TEST_P(CorvaneFocusMark, EveryStopOfTheKeyboardShowsThatItHasIt)
{
    const FocusWindow& w = std::get<1>(GetParam());
    ASSERT_TRUE(StartCorvane());
    ProbeClient& probe = CorvaneProbe();
    if (w.keys) {
        ASSERT_TRUE(WaitUntilActive(probe));
        ASSERT_TRUE(Input().Key(QString::fromLatin1(w.keys)));
        ASSERT_TRUE(WaitUntilWindowActive(probe, QString::fromLatin1(w.className)));
    }
    const QStringList unmarked = UnmarkedStops(90);
    EXPECT_TRUE(unmarked.isEmpty()) << "no clear mark on: " << unmarked.join(QStringLiteral("; ")).toStdString();
    if (w.keys)
        EXPECT_TRUE(Input().Key(QStringLiteral("Escape")));
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneFocusMark, ::testing::Combine(kScreenSizes, ::testing::ValuesIn(kFocusWindows)),
                         [](const ::testing::TestParamInfo<std::tuple<QSize, FocusWindow>>& info) {
                             const QSize size = std::get<0>(info.param);
                             return std::to_string(size.width()) + "x" + std::to_string(size.height()) + "_" +
                                    std::get<1>(info.param).name;
                         });
