/*
 * These tests drive COXBitmapButton through a real shown window with simulated mouse clicks and
 * keys. They read back toggle state, owner notifications, clicked signals, fit sizes, tooltips and
 * the rendered pixels. The Shown fixture gives a counting button with the window text
 * "&Scan\nStart scanning". The part before the newline is the button text, with S as its mnemonic,
 * and the part after is the tooltip. Tests that need no input build a bare button without a
 * window.
 */
#include "shared/buttons/OXBitmapButton.h"
#include "shared/artwork/Artwork.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the OnToggle hook, so a test can tell a toggle the hook ran for from one the owner
// vetoed.
class CountingButton : public COXBitmapButton {
public:
    using COXBitmapButton::COXBitmapButton;
    void OnToggle() override { ++toggled; }
    int toggled = 0;
};

struct Shown {
    QWidget window;
    // Parented to window, so the window deletes it when the fixture goes; the raw pointer needs no
    // delete.
    CountingButton* button = new CountingButton(&window);
    Shown()
    {
        window.resize(200, 100);
        button->setGeometry(10, 10, 90, 32);
        button->SetWindowText(QStringLiteral("&Scan\nStart scanning"));
        window.show();
        // Mouse and key events need the window mapped first. EXPECT is used because ASSERT cannot
        // return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The point lies inside the button's 90 by 32 rectangle set above.
    void click() { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 16)); }
};

TEST(BitmapButton, ThreeStateToggleCyclesBackToOff)
{
    Shown s;
    s.button->SetExtendedStyle(BBS_TOGGLE | BBS_THREESTATE);
    std::vector<unsigned> codes;
    QObject::connect(s.button, &COXBitmapButton::notify, [&](unsigned code, int&) { codes.push_back(code); });
    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    // A three-state toggle cycles 0, 1, 2 and back to 0. Four clicks from off therefore read 1, 2,
    // 0, 1, and the last shows the cycle starting again.
    const int expected[] = {1, 2, 0, 1};
    for (int want : expected) {
        s.click();
        // No state reads as -5, so a read that wrote nothing would show up as a mismatch.
        int value = -5;
        // With true the state is read out of the button into value; false writes value into the
        // button.
        DDX_BitmapButtonCheck(true, *s.button, value);
        EXPECT_EQ(value, want);
    }
    // One BBN_TOGGLE per click. With no owner veto, the hook runs for every click too.
    EXPECT_EQ(codes, std::vector<unsigned>(4, BBN_TOGGLE));
    EXPECT_EQ(clicked.count(), 4);
    EXPECT_EQ(s.button->toggled, 4);
}

TEST(BitmapButton, TwoStateToggleAndTheKeyboard)
{
    Shown s;
    s.button->SetExtendedStyle(BBS_TOGGLE);
    s.click();
    EXPECT_TRUE(s.button->IsToggledOn());
    s.click();
    EXPECT_EQ(s.button->GetToggleState(), 0u);
    s.button->setFocus();
    QTest::keyClick(s.button, Qt::Key_Space);
    EXPECT_TRUE(s.button->IsToggledOn());
    // The mnemonic clicks too, as a button's mnemonic does: held down a
    // moment, then let go.
    QTest::keyClick(&s.window, Qt::Key_S, Qt::AltModifier);
    // A mnemonic holds the button down briefly before its click, so this waits up to 2000 ms for
    // the release. Space had turned it on, so the mnemonic's toggle turns it off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.button->isDown(); }, 2000));
    EXPECT_FALSE(s.button->IsToggledOn());
}

TEST(BitmapButton, OwnerVetoesTheToggleHook)
{
    Shown s;
    s.button->SetExtendedStyle(BBS_TOGGLE);
    // A nonzero result vetoes the hook only: the state still changes, but OnToggle is not called.
    QObject::connect(s.button, &COXBitmapButton::notify, [](unsigned, int& result) { result = 1; });
    s.click();
    EXPECT_TRUE(s.button->IsToggledOn());
    EXPECT_EQ(s.button->toggled, 0);
}

TEST(BitmapButton, DataExchangeWritesTheToggleState)
{
    COXBitmapButton plain;
    int value = 0;
    DDX_BitmapButtonCheck(true, plain, value);
    // A button without BBS_TOGGLE reads as -1, and writing 1 into it leaves its state at 0.
    EXPECT_EQ(value, -1);
    value = 1;
    DDX_BitmapButtonCheck(false, plain, value);
    EXPECT_EQ(plain.GetToggleState(), 0u);

    COXBitmapButton toggle;
    toggle.SetExtendedStyle(BBS_TOGGLE);
    struct Case {
        int written;
        uint32_t state;
    } cases[] = {{1, BBST_ON}, {2, BBST_ON | BBST_INDETERMINATE}, {7, 0}, {0, 0}};
    for (const Case& c : cases) {
        toggle.SetToggleState(BBST_INDETERMINATE);
        value = c.written;
        DDX_BitmapButtonCheck(false, toggle, value);
        EXPECT_EQ(toggle.GetToggleState(), c.state) << c.written;
    }
}

TEST(BitmapButton, DropDownVetoedShowsNoMenuButIsReleased)
{
    Shown s;
    s.button->SetExtendedStyle(BBS_DROPDOWN);
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("One"));
    // With true the button owns the menu (see MenuOwnership), so this new needs no delete.
    s.button->SetDropDownMenu(menu, true);
    QSignalSpy shown(menu, &QMenu::aboutToShow);
    // Vetoing BBN_DROPDOWN keeps the menu shut, yet the click is still delivered once and the
    // button ends released.
    QObject::connect(s.button, &COXBitmapButton::notify, [](unsigned code, int& result) {
        if (code == BBN_DROPDOWN)
            result = 1;
    });
    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    s.click();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(s.button->GetToggleState(), 0u);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(BitmapButton, DropDownShowsItsMenuPushedAndIsReleasedAfter)
{
    Shown s;
    s.button->SetExtendedStyle(BBS_DROPDOWN);
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("One"));
    s.button->SetDropDownMenu(menu, true);
    uint32_t stateWhileOpen = 99;
    QObject::connect(menu, &QMenu::aboutToShow, [&] {
        stateWhileOpen = s.button->GetToggleState();
        // Closing from a zero timer lets the menu open first and then returns control to the
        // click. The state read while open is BBST_ON.
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    s.click();
    EXPECT_EQ(stateWhileOpen, BBST_ON);
    EXPECT_EQ(s.button->GetToggleState(), 0u);
    // The drop-down style widens the fit size beyond a plain button's, to make room for the arrow.
    EXPECT_GT(s.button->GetFitSize().width(), COXBitmapButton().GetFitSize().width());
}

TEST(BitmapButton, MenuOwnership)
{
    QPointer<QMenu> owned = new QMenu;
    QMenu borrowed;
    {
        COXBitmapButton button;
        button.SetDropDownMenu(owned, true);
        button.SetDropDownMenu(&borrowed, false);
        // Replacing an owned menu deletes it, so the QPointer goes null. A borrowed menu outlives
        // the button.
        EXPECT_TRUE(owned.isNull()); // replaced: the owned one is gone
    }
    EXPECT_TRUE(borrowed.actions().isEmpty()); // still alive after the button
}

TEST(BitmapButton, PseudoDisabledLooksAndActsDisabledButKeepsItsTooltip)
{
    Shown s;
    s.button->EnableToolTip(true);
    s.button->SetPseudoDisabled(true);
    // In both calls here, Enable returns the logical enabled state the button had before the call.
    EXPECT_TRUE(s.button->Enable(false));
    EXPECT_FALSE(s.button->IsEnabled());
    // Pseudo-disabled means logically disabled, drawn with ODS_DISABLED and without tab focus. The
    // widget itself stays enabled.
    EXPECT_TRUE(s.button->isEnabled()); // the window stays enabled for tooltip and cursor
    EXPECT_EQ(s.button->toolTip(), QStringLiteral("Start scanning"));
    EXPECT_TRUE(s.button->ItemState() & ODS_DISABLED);
    EXPECT_FALSE(s.button->focusPolicy() & Qt::TabFocus);

    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    s.click();
    s.button->setFocus();
    QTest::keyClick(s.button, Qt::Key_Space);
    QTest::keyClick(&s.window, Qt::Key_S, Qt::AltModifier);
    // A mnemonic taken would hold the button down a moment before its click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.button->isDown(); }, 2000));
    // Mouse, Space and the mnemonic are all refused while pseudo-disabled.
    EXPECT_EQ(clicked.count(), 0) << "a button that looks disabled took a click";

    EXPECT_FALSE(s.button->Enable(true));
    s.click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(s.button->focusPolicy() & Qt::TabFocus);

    // Leaving the mode gives the window the logical state.
    s.button->Enable(false);
    s.button->SetPseudoDisabled(false);
    // Leaving the mode while logically disabled disables the widget itself.
    EXPECT_FALSE(s.button->isEnabled());
}

TEST(BitmapButton, TextAndTooltipPartsOfTheWindowText)
{
    COXBitmapButton b;
    b.SetWindowText(QStringLiteral("Save\nSave the list"));
    EXPECT_EQ(b.GetButtonText(), QStringLiteral("Save"));
    EXPECT_EQ(b.text(), QStringLiteral("Save"));
    EXPECT_EQ(b.GetToolTipText(), QStringLiteral("Save the list"));
    b.SetButtonText(QStringLiteral("Store"));
    // The window text is rebuilt as button text, a newline and the tooltip. An empty tooltip drops
    // the newline.
    EXPECT_EQ(b.GetWindowText(), QStringLiteral("Store\nSave the list"));
    b.SetToolTipText(QString());
    EXPECT_EQ(b.GetWindowText(), QStringLiteral("Store"));
    b.SetToolTipText(QStringLiteral("tip"));
    EXPECT_EQ(b.GetWindowText(), QStringLiteral("Store\ntip"));
    // The tooltip text is kept but not shown on the widget until EnableToolTip is called.
    EXPECT_TRUE(b.toolTip().isEmpty()); // not enabled
}

TEST(BitmapButton, StylesAndRefusals)
{
    COXBitmapButton b;
    EXPECT_EQ(b.GetHorizontalAlignment(), BS_CENTER);
    EXPECT_EQ(b.GetVerticalAlignment(), BS_VCENTER);
    b.SetHorizontalAlignment(BS_LEFT);
    b.SetVerticalAlignment(BS_BOTTOM);
    EXPECT_EQ(b.GetHorizontalAlignment(), BS_LEFT);
    EXPECT_EQ(b.GetVerticalAlignment(), BS_BOTTOM);
    EXPECT_TRUE(b.SetHotTrack(true));
    // After the type bits are cleared, turning hot track off is refused and it stays on.
    b.ModifyStyle(BS_TYPEMASK, 0);
    EXPECT_FALSE(b.SetHotTrack(false));
    EXPECT_TRUE(b.IsHotTrack());
    // No such cursor picture: refused, nothing changes.
    EXPECT_FALSE(b.SetEnabledCursor(23460));
    EXPECT_EQ(b.GetEnabledCursor(), 0);
    b.SetTransparentLook(true);
    // The transparent look switches pseudo-disabled on and leaves the cursor unset.
    EXPECT_TRUE(b.IsPseudoDisabled());
    EXPECT_EQ(b.GetEnabledCursor(), 0);
}

TEST(BitmapButton, SizeToContentTakesTheFitSize)
{
    Shown s;
    s.button->SetWindowText(QString());
    s.button->SizeToContent();
    // With no text and no image the fit size is 14 by 12. The drop-down arrow adds GetArrowWidth()
    // plus 2, and BBS_NOARROW removes it.
    EXPECT_EQ(s.button->size(), QSize(14, 12));
    s.button->SetExtendedStyle(BBS_DROPDOWN | BBS_NOARROW);
    EXPECT_EQ(s.button->GetFitSize(), QSize(14, 12));
    s.button->SetExtendedStyle(BBS_DROPDOWN);
    EXPECT_EQ(s.button->GetFitSize(), QSize(14 + s.button->GetArrowWidth() + 2, 12));
}

// Which image a state draws, read back from the rendered button.
TEST(BitmapButton, ImageChosenByState)
{
    QImage blue(12, 12, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 200));
    // Registers a 12 by 12 blue image under the id LoadBitmapResource asks for. The last line
    // registers an empty image there so later tests do not find it.
    artwork::addImage(QStringLiteral("bitmaps"), QStringLiteral("9001"), blue);
    Shown s;
    s.button->SetWindowText(QString());
    ASSERT_TRUE(s.button->LoadBitmapResource(9001, true));
    ASSERT_EQ(s.button->GetImageCount(), 2); // no colour table: normal and disabled
    auto centre = [&] {
        const QImage shot = s.button->grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, shot.height() / 2));
    };
    EXPECT_EQ(centre(), QColor(0, 0, 200));
    s.button->SetHotTrack(true); // not under the mouse: image 1, here the disabled one
    EXPECT_NE(centre(), QColor(0, 0, 200));
    s.button->SetHotTrack(false);
    s.button->SetLookFlag(true);
    s.button->Enable(false); // image 2 does not exist: image 0
    EXPECT_EQ(centre(), QColor(0, 0, 200));
    artwork::addImage(QStringLiteral("bitmaps"), QStringLiteral("9001"), QImage());
}

} // namespace
