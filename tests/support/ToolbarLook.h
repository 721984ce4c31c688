#pragma once
// Whether a toolbar button looks as it is: an enabled button's picture has
// colour that its disabled rendering (grey) lacks. A picture drawn in grey
// alone looks the same either way, so an enabled button reads as off.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QAction>
#include <QList>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Inked pixels of a picture, and of those the ones in colour.
struct PictureInk {
    int inked = 0;
    int coloured = 0;
};

inline PictureInk InkOf(const QImage& image)
{
    PictureInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() <= 128)
                continue;
            ++ink.inked;
            if (c.hsvSaturation() > 80 && c.value() > 60)
                ++ink.coloured;
        }
    return ink;
}

// An enabled button's picture: at least a twentieth of it in colour, where
// its disabled rendering has none.
inline ::testing::AssertionResult ReadsAsEnabled(const QToolButton& button)
{
    const QIcon icon = button.icon();
    const QSize size = button.iconSize();
    const PictureInk normal = InkOf(icon.pixmap(size, QIcon::Normal).toImage());
    const PictureInk disabled = InkOf(icon.pixmap(size, QIcon::Disabled).toImage());
    if (normal.inked == 0)
        return ::testing::AssertionFailure() << "no picture";
    if (disabled.coloured > 0)
        return ::testing::AssertionFailure() << "its disabled rendering is in colour";
    if (20 * normal.coloured < normal.inked)
        return ::testing::AssertionFailure() << "enabled, drawn in grey as if disabled: " << normal.coloured << " of "
                                             << normal.inked << " pixels in colour";
    return ::testing::AssertionSuccess();
}

// Every button of a dialog's toolbar whose command is enabled reads as
// enabled; the commands checked, by id.
inline QList<unsigned> CheckEnabledButtons(const QToolBar& bar, const std::function<bool(unsigned)>& enabled)
{
    QList<unsigned> checked;
    for (QAction* action : bar.actions()) {
        const unsigned id = action->property("commandId").toUInt();
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
        if (id == 0 || !button || !enabled(id))
            continue;
        SCOPED_TRACE(action->toolTip().toStdString());
        EXPECT_TRUE(ReadsAsEnabled(*button));
        checked << id;
    }
    return checked;
}

} // namespace testsupport
