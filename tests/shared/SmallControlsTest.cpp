// The spin, combo and colour-label controls.
#include "shared/ui/ColourStatic.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnSpinButtonCtrl.h"
#include "shared/WinDraw.h"
#include "shared/ui/ColourMix.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

// BuddyText first adds offset to pos, then shows the result under the scale and puts the prefix in
// front.
TEST(OwnSpinButtonCtrl, BuddyText)
{
    struct Case {
        const char* prefix;
        int scale, offset, pos;
        const char* text;
    };
    const Case cases[] = {
        {"", -10, 0, 55, "5.5"},
        {"+", 2, -1, 10, "+18"},
        {"x", 0, 0, 10, ""},
        {"", 1, 0, -3, "-3"},
        {"", -3, 0, -5, "-1.7"},
        {"Step ", 25, 0, 4, "Step 100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COwnSpinButtonCtrl::BuddyText(c.prefix, c.scale, c.offset, c.pos), QString::fromLatin1(c.text))
            << c.scale << " " << c.pos;
}

TEST(OwnSpinButtonCtrl, WritesItsBuddyAndHoldsTheRange)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* spin = new COwnSpinButtonCtrl(&dialog);
    spin->SetBuddy(edit);
    spin->SetRange(0, 20);
    spin->SetPos(10);
    spin->SetPrefix("T");
    spin->SetScale(-10);
    // UpdateBuddy writes the current position 10 under scale -10 as "1.0" after the prefix "T".
    spin->UpdateBuddy(-1, false);
    EXPECT_EQ(edit->text(), QStringLiteral("T1.0"));
    EXPECT_EQ(spin->GetPos(), 10);

    // A notification writes the new position but leaves the position to the
    // control's own handling.
    EXPECT_EQ(spin->OnDeltaPos(10, 1), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("T1.1"));
    EXPECT_EQ(spin->GetPos(), 10);
    // 20 + 1 lies past the range end 20, so "2.0" is shown; 0 - 1 likewise shows the range start,
    // "0.0".
    EXPECT_EQ(spin->OnDeltaPos(20, 1), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("T2.0"));
    EXPECT_EQ(spin->OnDeltaPos(0, -1), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("T0.0"));

    QSignalSpy moved(spin, &COwnSpinButtonCtrl::positionChanged);
    // The control is 16 by 24, so a click at y = 3 hits the upper half and goes up, and a click at
    // y = 20 hits the lower half and goes down.
    spin->resize(16, 24);
    dialog.show();
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_EQ(spin->GetPos(), 11);
    EXPECT_EQ(edit->text(), QStringLiteral("T1.1"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, 20));
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, 20));
    // One click up from 10 and two clicks down give 9, and each of the three clicks emits
    // positionChanged.
    EXPECT_EQ(spin->GetPos(), 9);
    EXPECT_EQ(edit->text(), QStringLiteral("T0.9"));
    EXPECT_EQ(moved.count(), 3);
    spin->SetPos(20);
    // At the upper end 20 a click up leaves the position and the text unchanged.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_EQ(spin->GetPos(), 20);
    EXPECT_EQ(edit->text(), QStringLiteral("T2.0"));
}

TEST(OwnComboBox, ItemsCarryData)
{
    COwnComboBox combo;
    // An empty combo answers 0 and empty text rather than failing.
    EXPECT_EQ(combo.GetSelectedData(), 0u);
    EXPECT_EQ(combo.GetSelectedText(), QString());
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    combo.AddItem("10 Hz", 10);
    combo.AddItem("100 Hz", 100);
    combo.AddItem("1 kHz", 1000);
    // Adding items selects none of them.
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetSelectedData(), 0u);
    combo.SelectByData(100);
    EXPECT_EQ(combo.GetSelectedData(), 100u);
    EXPECT_EQ(combo.GetSelectedText(), QStringLiteral("100 Hz"));
    combo.SelectByData(12345); // no such item: unchanged
    EXPECT_EQ(combo.GetSelectedData(), 100u);
    EXPECT_EQ(changed.count(), 0); // filling and selecting from code is silent

    COwnComboBox other;
    other.AddStrings({"a", "b"});
    // AddStrings uses each item's index as its data, so item 1 carries 1.
    EXPECT_EQ(other.GetItemData(1), 1u);
    // AddStringsWithData pairs the texts with the data values in order, so "d", item 3, carries 9.
    other.AddStringsWithData({"c", "d"}, {7, 9});
    EXPECT_EQ(other.GetItemData(3), 9u);
    EXPECT_EQ(other.count(), 4);
}

TEST(ColourStatic, ColoursAndDisabledText)
{
    CColourStatic label("Text");
    // A new label takes the system button-face and button-text colours.
    EXPECT_EQ(label.GetBackgroundColour(), winapi::GetSysColor(winapi::COLOR_BTNFACE));
    EXPECT_EQ(label.GetTextColour(), winapi::GetSysColor(winapi::COLOR_BTNTEXT));
    label.SetColours(RGB(255, 255, 255), RGB(0, 0, 0));
    label.setEnabled(false);
    // A disabled label with white background and black text paints its text as RGB(204, 204, 204),
    // and enabling it again restores black.
    EXPECT_EQ(label.PaintedTextColour(), RGB(204, 204, 204));
    label.setEnabled(true);
    EXPECT_EQ(label.PaintedTextColour(), RGB(0, 0, 0));
    label.SetBackgroundColour(RGB(0, 0, 255));
    label.SetTextColour(RGB(255, 255, 0));
    label.resize(60, 20);
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    // The pixel at (58, 2) lies near the top-right corner, away from the text, so it shows the
    // background colour.
    EXPECT_EQ(fromQColor(QColor(image.pixel(58, 2))), RGB(0, 0, 255));
}

// On a toolbar (the Clock bar's time, green on black) the text is drawn in
// its own colour too, not in the bar's button-text colour.
TEST(ColourStatic, TextInItsColourOnAToolbar)
{
    QToolBar bar;
    auto* label = new CColourStatic(QStringLiteral("14:03:07 UTC"));
    label->SetColours(RGB(0, 0, 0), RGB(0, 255, 0));
    label->setFixedSize(120, 24);
    bar.addWidget(label);
    QImage image(label->size(), QImage::Format_RGB32);
    label->render(&image);
    // Black background pixels count as neither; any pixel with red or blue above 60 is drawn in a
    // colour that is not the label's green.
    int green = 0, other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > 160 && qRed(p) < 60 && qBlue(p) < 60)
                ++green;
            else if (qRed(p) > 60 || qBlue(p) > 60)
                ++other;
        }
    }
    // More than 50 green pixels show the text was drawn at all, and no other-coloured pixels show
    // the toolbar's text colour was not used.
    EXPECT_GT(green, 50) << "the text is not drawn green";
    EXPECT_EQ(other, 0) << "some of it is drawn in another colour";
}
