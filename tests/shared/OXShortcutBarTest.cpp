/*
 * Exercises the shortcut bar widget through its public calls and its notify signal. A fixture
 * builds a 200x400 bar inside a shown parent, and a NotifyLog copies every notification and can
 * answer chosen codes to veto the action. Tests insert groups and then check ordering, lookup,
 * layout rectangles, expansion, removal, header dragging, in-place renaming, context menus and
 * hover expansion, often asserting which notifications were sent and what they carried. Mouse
 * input goes through sendEvent, so it is handled before the call returns, while timed behaviour
 * (drag hold, hover delay) is awaited with Qt test waits. RecordingBar overrides header painting
 * to sample where one header is drawn during a sliding expansion.
 */
#include "shared/shortcutbar/OXSHBListCtrl.h"
#include "shared/shortcutbar/OXShortcutBar.h"

#include "shared/WinDraw.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using winapi::RectLTRB;

namespace {

// Records every notification and answers the codes a test chooses to veto.
struct NotifyLog {
    // Copies of every notification in arrival order, so a test can inspect them after the bar's
    // own structure is gone.
    std::vector<SHB_NOTIFY> seen;
    // Result to write back per notification code; a code absent here leaves the result as the bar
    // set it, and the tests use 1 to veto.
    std::map<unsigned, intptr_t> answers;
    // Optional callback run on the live notification before any answer is written; the rename test
    // uses it to read lParam while it still points at the offered text.
    std::function<void(SHB_NOTIFY*)> hook;

    // Called in SetUp before Create, so whatever the bar emits from creation onwards is logged.
    void attach(COXShortcutBar& bar)
    {
        QObject::connect(&bar, &COXShortcutBar::notify, [this](SHB_NOTIFY* nm, intptr_t* result) {
            seen.push_back(*nm);
            if (hook)
                hook(nm);
            // Only codes a test registered get a result; everything else passes through
            // unanswered.
            const auto it = answers.find(nm->code);
            if (it != answers.end())
                *result = it->second;
        });
    }
    int count(unsigned code) const
    {
        return int(std::count_if(seen.begin(), seen.end(), [code](const SHB_NOTIFY& n) { return n.code == code; }));
    }
    // Scans from the back so the most recent notification of that code is returned; the pointer
    // aims into seen and is invalidated by clear() or further push_back.
    const SHB_NOTIFY* last(unsigned code) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }
};

// Each test gets a fresh parent, bar and log; the bar is created with control id 102, which later
// shows up as idFrom in notifications.
struct BarFixture : ::testing::Test {
    QWidget parent;
    COXShortcutBar bar;
    NotifyLog log;

    void SetUp() override
    {
        parent.resize(200, 400);
        log.attach(bar);
        ASSERT_TRUE(bar.Create(&parent, QRect(0, 0, 200, 400), 0, 102, winapi::WS_VISIBLE));
        parent.show();
        // Waits until the window is shown so layout and hit-test checks run against real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // Returns the new group's handle, or 0 when the bar refuses the record or a listener vetoes
    // the insert.
    SHBGROUPID add(const QString& text, int order = SHBGI_ORDER_LAST)
    {
        SHB_GROUPINFO info;
        // The order bit is set so the order argument is honoured; the default SHBGI_ORDER_LAST
        // appends.
        info.nMask = SHBGI_TEXT | SHBGI_ORDER;
        info.strText = text;
        info.nOrder = order;
        return bar.InsertGroup(&info);
    }

    // Group texts from the top down.
    QStringList byOrder() const
    {
        QStringList texts;
        for (int i = 0; i < bar.GetGroupCount(); ++i)
            texts << bar.GetGroupText(bar.FindGroupByOrder(i));
        return texts;
    }

    // The return value of GetGroupHeaderRect is ignored, so a failed lookup yields whatever r
    // holds, a null QRect unless the call wrote to it.
    QRect header(SHBGROUPID h) const
    {
        QRect r;
        bar.GetGroupHeaderRect(h, &r);
        return r;
    }

    // For moves the caller passes NoButton as button and the held buttons in buttons, as Qt
    // expects; sendEvent dispatches directly, so state can be checked on the next line.
    void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

// Each case starts again from A, B and inserts "new"; the no-order case shows that nOrder is
// ignored when SHBGI_ORDER is missing from the mask.
TEST_F(BarFixture, InsertionOrdersTable)
{
    struct Case {
        const char* what;
        int order;
        bool withOrder;
        QStringList expected;
    };
    const Case cases[] = {
        {"first", SHBGI_ORDER_FIRST, true, {"new", "A", "B"}},
        {"at 1", 1, true, {"A", "new", "B"}},
        {"no order", 0, false, {"A", "B", "new"}},
        {"last", SHBGI_ORDER_LAST, true, {"A", "B", "new"}},
    };
    for (const Case& c : cases) {
        bar.RemoveAllGroups();
        add("A");
        add("B");
        SHB_GROUPINFO info;
        info.nMask = SHBGI_TEXT | (c.withOrder ? SHBGI_ORDER : 0);
        info.strText = QStringLiteral("new");
        info.nOrder = c.order;
        EXPECT_NE(bar.InsertGroup(&info), 0u) << c.what;
        EXPECT_EQ(byOrder(), c.expected) << c.what;
    }

    bar.RemoveAllGroups();
    add("memories");
    add("Bands");
    add("favourites");
    // SHBGI_ORDER_SORTED compares case-insensitively: a plain code-point sort would put "Bands"
    // and "Scanning" before the lower-case names.
    EXPECT_NE(add("Scanning", SHBGI_ORDER_SORTED), 0u);
    EXPECT_EQ(byOrder(), (QStringList{"Bands", "favourites", "memories", "Scanning"}));
}

TEST_F(BarFixture, HandlesCountUpAndInvalidRecordsAreRefused)
{
    const SHBGROUPID a = add("A");
    const SHBGROUPID b = add("B");
    // Handles start at 1 and count up with each insert.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    bar.RemoveGroup(b);
    EXPECT_EQ(add("C"), 3u); // never reused

    // An order equal to the count is refused: -2 appends.
    EXPECT_EQ(add("D", bar.GetGroupCount()), 0u);

    SHB_GROUPINFO info;
    info.nMask = SHBGI_TEXT | 0x1; // a bit outside 16..23
    EXPECT_EQ(bar.InsertGroup(&info), 0u);
    // A view value outside the known views is refused.
    info.nMask = SHBGI_VIEW;
    info.nView = 4;
    EXPECT_EQ(bar.InsertGroup(&info), 0u);
    info.nMask = SHBGI_IMAGE; // no image list
    info.nImage = 0;
    EXPECT_EQ(bar.InsertGroup(&info), 0u);
    // A widget that is not a child of the bar is refused as the group's window.
    QWidget stranger;
    info.nMask = SHBGI_CHILDWND;
    info.pChildWnd = &stranger;
    EXPECT_EQ(bar.InsertGroup(&info), 0u);
    // All four refused records leave only A and C.
    EXPECT_EQ(bar.GetGroupCount(), 2);

    // A child window of the bar is accepted and used instead of a list.
    auto* own = new QWidget(&bar);
    info.pChildWnd = own;
    // The group uses the given widget, so the bar creates no list control of its own for it.
    const SHBGROUPID g = bar.InsertGroup(&info);
    ASSERT_NE(g, 0u);
    EXPECT_EQ(bar.GetGroupWindow(g), own);
    EXPECT_FALSE(bar.HasOwnList(g));
    EXPECT_EQ(bar.GetGroupListCtrl(g), nullptr);
}

TEST_F(BarFixture, GroupFieldsAndDefaults)
{
    const SHBGROUPID g = add("Bands");
    EXPECT_EQ(bar.GetGroupView(g), SHBV_LARGEICONS);
    // Unknown handles report -1 for view and image rather than failing.
    EXPECT_EQ(bar.GetGroupView(999), -1);
    EXPECT_EQ(bar.GetGroupImage(g), -1);

    // Two images, so valid indices are 0 and 1 and SetGroupImage(g, 2) is refused.
    CImageList images;
    images.Create(16, 16, ILC_MASK, 0, 1);
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    images.Add(pm);
    images.Add(pm);
    bar.SetImageList(&images);
    EXPECT_TRUE(bar.SetGroupImage(g, 1));
    EXPECT_EQ(bar.GetGroupImage(g), 1);
    EXPECT_EQ(bar.GetGroupExpandedImage(g), 1); // falls back to the image
    EXPECT_FALSE(bar.SetGroupImage(g, 2));      // outside the list
    // A negative image clears it.
    EXPECT_TRUE(bar.SetGroupImage(g, -1));
    EXPECT_EQ(bar.GetGroupImage(g), -1);
    SHB_GROUPINFO fetched;
    fetched.nMask = SHBGI_IMAGE | SHBGI_TEXT;
    // GetGroupInfo drops from nMask the bits whose fields are unset: the image was cleared, so
    // only SHBGI_TEXT remains.
    ASSERT_TRUE(bar.GetGroupInfo(g, &fetched));
    EXPECT_EQ(fetched.nMask, unsigned(SHBGI_TEXT));
    EXPECT_EQ(fetched.strText, QStringLiteral("Bands"));

    // A descriptor with an empty mask gives every default; one field changes only that.
    SHB_DESCRIPTOR empty;
    EXPECT_TRUE(bar.SetGroupDescriptor(g, &empty));
    // The default header height of 18 is what the layout tests below build on: three headers take
    // 0..54.
    EXPECT_EQ(bar.GetGroupHeaderHeight(g), 18);
    EXPECT_EQ(bar.GetGroupHeaderTextFormat(g), 0x8025u);
    EXPECT_EQ(bar.GetGroupBkColour(g), winapi::GetSysColor(winapi::COLOR_BTNSHADOW));
    // Setting one descriptor field keeps the others at their defaults, as the following checks
    // show.
    EXPECT_TRUE(bar.SetGroupHeaderHeight(g, 30));
    EXPECT_EQ(bar.GetGroupHeaderHeight(g), 30);
    EXPECT_EQ(header(g).height(), 30);
    EXPECT_EQ(bar.GetGroupHeaderTextFormat(g), 0x8025u);
    EXPECT_EQ(bar.GetGroupHeaderBkColour(g), winapi::GetSysColor(winapi::COLOR_BTNFACE));
    // Unknown groups.
    EXPECT_EQ(bar.GetGroupBkColour(77), COLORREF(-1));
    EXPECT_EQ(bar.GetGroupHeaderHeight(77), -1);
    EXPECT_EQ(bar.GetGroupTextFont(77), nullptr);
}

// A partial text matches, but only with matching case; an order equal to the count finds nothing.
TEST_F(BarFixture, FindGroups)
{
    add("Favourites");
    const SHBGROUPID bands = add("Bands");
    bar.SetGroupData(bands, 42);
    EXPECT_EQ(bar.FindGroupByText("Band"), bands);
    EXPECT_EQ(bar.FindGroupByText("band"), 0u);
    EXPECT_EQ(bar.FindGroupByData(42), bands);
    EXPECT_EQ(bar.FindGroupByOrder(1), bands);
    EXPECT_EQ(bar.FindGroupByOrder(2), 0u);
}

TEST_F(BarFixture, LayoutPutsTheChildAreaUnderTheExpandedHeader)
{
    const SHBGROUPID a = add("A");
    const SHBGROUPID b = add("B");
    const SHBGROUPID c = add("C");
    // Nothing expanded: headers stack at the top.
    EXPECT_EQ(header(c), RectLTRB(0, 36, 200, 54));
    EXPECT_TRUE(bar.GetChildWndRect().isEmpty());

    // With B expanded, C moves to the bottom (382..400) and the space between B's bottom (36) and
    // C's top (382) becomes the child area, inset by the default 5-pixel margins: (5, 41, 195,
    // 377).
    bar.ExpandGroup(b);
    EXPECT_EQ(header(a), RectLTRB(0, 0, 200, 18));
    EXPECT_EQ(header(b), RectLTRB(0, 18, 200, 36));
    EXPECT_EQ(header(c), RectLTRB(0, 382, 200, 400));
    EXPECT_EQ(bar.GetChildWndRect(), RectLTRB(5, 41, 195, 377));
    QWidget* list = bar.GetGroupWindow(b);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The expanded group's list fills the child rect exactly, and the other groups' windows are
    // hidden.
    EXPECT_EQ(list->geometry(), bar.GetChildWndRect());
    EXPECT_FALSE(bar.GetGroupWindow(a)->isVisible());

    int flags = 0;
    EXPECT_EQ(bar.HitTest(QPoint(50, 100), &flags), b);
    EXPECT_EQ(flags, SHBHT_CHILDAREA);
    EXPECT_EQ(bar.HitTest(QPoint(50, 390), &flags), c);
    EXPECT_EQ(flags, SHBHT_HEADER);
    bar.SetChildMargins(1, 0, 1, 1);
    // Margins are left, top, right, bottom: (0+1, 36+0, 200-1, 382-1) gives (1, 36, 199, 381).
    EXPECT_EQ(bar.GetChildWndRect(), RectLTRB(1, 36, 199, 381));

    // Headers taller in sum than the bar leave no room for a child window.
    bar.SetGroupHeaderHeight(0, 150);
    EXPECT_TRUE(bar.GetChildWndRect().isEmpty());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(BarFixture, ExpandingNotifiesAndCanBeVetoed)
{
    const SHBGROUPID a = add("A");
    const SHBGROUPID b = add("B");
    // ExpandGroup returns the group expanded before the call, 0 at first.
    EXPECT_EQ(bar.ExpandGroup(a), 0u);
    EXPECT_EQ(log.count(SHBNC_GROUPEXPANDING), 1);
    EXPECT_EQ(log.count(SHBNC_GROUPEXPANDED), 1);

    // The expanded group again: returned, nothing sent.
    log.seen.clear();
    EXPECT_EQ(bar.ExpandGroup(a), a);
    EXPECT_TRUE(log.seen.empty());

    // A veto keeps the old group.
    log.answers[SHBNC_GROUPEXPANDING] = 1;
    // A veto on the expanding notification returns the still-expanded group and sends no expanded
    // notification.
    EXPECT_EQ(bar.ExpandGroup(b), a);
    EXPECT_EQ(bar.GetExpandedGroup(), a);
    EXPECT_EQ(log.count(SHBNC_GROUPEXPANDED), 0);
    log.answers.clear();

    // Group 0 leaves nothing expanded; the notifications carry 0.
    log.seen.clear();
    // Collapsing returns the old group, hides its window and sends notifications whose hGroup is
    // 0.
    EXPECT_EQ(bar.ExpandGroup(0), a);
    EXPECT_EQ(bar.GetExpandedGroup(), 0u);
    EXPECT_FALSE(bar.GetGroupWindow(a)->isVisible());
    ASSERT_NE(log.last(SHBNC_GROUPEXPANDED), nullptr);
    EXPECT_EQ(log.last(SHBNC_GROUPEXPANDED)->hGroup, 0u);
    // The sender fields identify the bar and the id passed to Create.
    EXPECT_EQ(log.last(SHBNC_GROUPEXPANDED)->hwndFrom, &bar);
    EXPECT_EQ(log.last(SHBNC_GROUPEXPANDED)->idFrom, 102u);
}

// Each veto is answered with 1 and cleared straight after, so the next action runs unanswered.
TEST_F(BarFixture, VetoesLeaveTheBarUnchanged)
{
    const SHBGROUPID a = add("A");
    log.answers[SHBNC_INSERTINGGROUP] = 1;
    EXPECT_EQ(add("B"), 0u);
    EXPECT_EQ(bar.GetGroupCount(), 1);
    log.answers.clear();

    log.answers[SHBNC_DELETINGGROUP] = 1;
    EXPECT_FALSE(bar.RemoveGroup(a));
    EXPECT_EQ(bar.GetGroupCount(), 1);
    log.answers.clear();

    bar.SetBarStyle(SHBS_EDITHEADERS);
    log.answers[SHBNC_BEGINHEADEREDIT] = 1;
    EXPECT_EQ(bar.EditGroupHeader(a), nullptr);
    log.answers.clear();

    // A vetoed context menu is not shown (and so does not block here).
    log.answers[SHBNC_CONTEXTMENU] = 1;
    // The point lies in A's header (0..18), which is why the notification names A.
    bar.OnContextMenu(bar.mapToGlobal(QPoint(10, 5)));
    EXPECT_EQ(log.count(SHBNC_CONTEXTMENU), 1);
    EXPECT_EQ(log.last(SHBNC_CONTEXTMENU)->hGroup, a);
}

TEST_F(BarFixture, RemovingTheExpandedGroup)
{
    const SHBGROUPID a = add("A");
    add("B");
    const SHBGROUPID c = add("C");
    // C is last in order, so removing it hands the expansion to the group at order 0.
    bar.ExpandGroup(c);
    ASSERT_TRUE(bar.RemoveGroup(c));
    EXPECT_EQ(bar.GetExpandedGroup(), a); // the last one gone: the first takes over
    EXPECT_EQ(byOrder(), (QStringList{"A", "B"}));

    const SHBGROUPID b = bar.FindGroupByText("B");
    bar.ExpandGroup(a);
    // A sat at order 0; after removal B moves up to 0 and is expanded.
    ASSERT_TRUE(bar.RemoveGroup(a));
    EXPECT_EQ(bar.GetExpandedGroup(), b); // the group now at the old order
    EXPECT_EQ(bar.GetGroupOrder(b), 0);
    ASSERT_TRUE(bar.RemoveGroup(b));
    EXPECT_EQ(bar.GetExpandedGroup(), 0u);
    EXPECT_EQ(bar.GetGroupCount(), 0);
}

TEST_F(BarFixture, SetGroupOrderSwapsPlaces)
{
    const SHBGROUPID x = add("X");
    add("Y");
    const SHBGROUPID z = add("Z");
    // Moving X to order 2 swaps it with Z instead of shifting the rest, so Y keeps the middle
    // place.
    EXPECT_TRUE(bar.SetGroupOrder(x, 2));
    EXPECT_EQ(byOrder(), (QStringList{"Z", "Y", "X"}));
    EXPECT_EQ(bar.GetGroupOrder(z), 0);
    // An order equal to the count and SHBGI_ORDER_FIRST are both refused here.
    EXPECT_FALSE(bar.SetGroupOrder(x, 3));
    EXPECT_FALSE(bar.SetGroupOrder(x, SHBGI_ORDER_FIRST));
}

TEST_F(BarFixture, DraggingAHeaderOntoAnotherSwapsThem)
{
    const SHBGROUPID x = add("X");
    add("Y");
    const SHBGROUPID z = add("Z");
    bar.ExpandGroup(x);
    const QPoint onX = header(x).center();
    const QPoint onZ = header(z).center();

    // The vetoed pass leaves the order as X, Y, Z, so onX and onZ, computed once, still hit the
    // same headers in the second pass.
    for (bool veto : {true, false}) {
        log.answers.clear();
        if (veto)
            log.answers[SHBNC_HEADERDROPPED] = 1;
        // Started before the press so elapsed() covers the whole hold.
        QElapsedTimer held;
        held.start();
        send(&bar, QEvent::MouseButtonPress, onX, Qt::LeftButton, Qt::LeftButton);
        // The button must be held for 100 ms before a drag starts.
        send(&bar, QEvent::MouseMove, onX + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(bar.GetDragGroup(), 0u);
        // A busy machine runs the hold timer late: the mouse goes on moving
        // until it has run.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Each poll sends one more move, since the drag only starts on a move after the hold
            // has passed; the 10-second bound keeps a stuck test from hanging.
            send(&bar, QEvent::MouseMove, onX + QPoint(0, 2), Qt::NoButton, Qt::LeftButton);
            return bar.GetDragGroup() != 0u;
        }, 10000));
        // A coarse timer may run up to 5 % early, and both clocks count
        // whole milliseconds: 94 has been seen. Without the hold the drag
        // starts at the first move, a millisecond or two in.
        EXPECT_GE(held.elapsed(), 90);
        ASSERT_EQ(bar.GetDragGroup(), x);
        ASSERT_NE(log.last(SHBNC_HEADERDRAG), nullptr);
        EXPECT_EQ(log.last(SHBNC_HEADERDRAG)->hGroup, x);
        // Moving over Z's header makes Z the drop target.
        send(&bar, QEvent::MouseMove, onZ, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(bar.GetDropTargetGroup(), z);
        // The release ends the drag: the dropped notification carries the dragged group in hGroup
        // and the target in lParam, and a final drag notification with group 0 marks the end.
        send(&bar, QEvent::MouseButtonRelease, onZ, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(bar.GetDragGroup(), 0u);
        ASSERT_NE(log.last(SHBNC_HEADERDROPPED), nullptr);
        EXPECT_EQ(log.last(SHBNC_HEADERDROPPED)->hGroup, x);
        EXPECT_EQ(SHBGROUPID(log.last(SHBNC_HEADERDROPPED)->lParam), z);
        EXPECT_EQ(log.last(SHBNC_HEADERDRAG)->hGroup, 0u);
        if (veto)
            EXPECT_EQ(byOrder(), (QStringList{"X", "Y", "Z"}));
        else
            EXPECT_EQ(byOrder(), (QStringList{"Z", "Y", "X"}));
    }
}

// For 100 and 200 the steps sum to the height; 40 gives one 20 and 60 gives two, fewer pixels than
// the height, and 39 gives no steps at all.
TEST(ShortcutBarSlide, StepsTable)
{
    const std::pair<int, std::vector<int>> cases[] = {
        {100, {20, 20, 20, 40}},
        {200, {20, 20, 20, 20, 20, 20, 40, 40}},
        {39, {}},
        {40, {20}},
        {60, {20, 20}},
    };
    for (const auto& [height, steps] : cases)
        EXPECT_EQ(COXShortcutBar::SlideSteps(height), steps) << height;
}

// Records where a header is drawn while the bar slides.
class RecordingBar : public COXShortcutBar {
public:
    SHBGROUPID watched = 0;
    // Consecutive distinct top edges of the watched header, one entry per position at which it was
    // painted.
    std::vector<int> tops;

protected:
    void PaintHeader(winapi::DRAWITEMSTRUCT* pDIS) override
    {
        if (pDIS->itemData == watched) {
            QRect r;
            GetGroupHeaderRect(watched, &r);
            // Repaints at an unchanged position are counted once, so the list holds positions and
            // not paint calls.
            if (tops.empty() || tops.back() != r.y())
                tops.push_back(r.y());
        }
        // The base painting still runs, so recording leaves the drawing unchanged.
        COXShortcutBar::PaintHeader(pDIS);
    }
};

TEST(ShortcutBarSlide, HeadersSlideInStepsToTheNewGroup)
{
    QWidget parent;
    RecordingBar bar;
    // Three headers of 18 and a child area of exactly 100 pixels (5 + 100 + 5).
    ASSERT_TRUE(bar.Create(&parent, QRect(0, 0, 150, 54 + 110), SHBS_SLIDEEXPAND, 1, winapi::WS_VISIBLE));
    // Bar height 164 = 54 for three headers + 110, leaving 100 pixels of child area after the two
    // 5-pixel margins.
    parent.resize(150, 164);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const SHBGROUPID a = bar.InsertGroup(QStringLiteral("A"));
    const SHBGROUPID b = bar.InsertGroup(QStringLiteral("B"));
    const SHBGROUPID c = bar.InsertGroup(QStringLiteral("C"));
    bar.ExpandGroup(a);
    ASSERT_EQ(bar.GetChildWndRect().height(), 100);
    // Flushes pending paints so the recording starts from the settled layout with A expanded.
    QApplication::processEvents();

    bar.watched = b;
    bar.tops.clear();
    // The tops are checked right after this call, so the sliding frames are painted before it
    // returns; 100 maps to steps 20, 20, 20, 40.
    bar.ExpandGroup(c);
    // B starts at 128 (above C at the bottom) and climbs 20, 20, 20, 40, then settles at 18.
    EXPECT_EQ(bar.tops, (std::vector<int>{108, 88, 68, 28, 18}));
    EXPECT_EQ(bar.GetExpandedGroup(), c);
}

TEST_F(BarFixture, RenamingAHeaderInPlace)
{
    bar.SetBarStyle(SHBS_EDITHEADERS);
    const SHBGROUPID g = add("Memories");
    bar.ExpandGroup(g);
    // The parent is made active so the editor can take keyboard focus for the key clicks.
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));

    COXSHBEdit* edit = bar.EditGroupHeader(g);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    // The editor is placed exactly over the group's header.
    EXPECT_EQ(edit->geometry(), header(g));
    EXPECT_EQ(bar.GetEditedGroup(), g);
    QTest::keyClicks(edit, QStringLiteral("Channels"));
    // Escape cancels: the text stays, no end-edit notification is sent and no group is marked as
    // edited.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(bar.GetGroupText(g), QStringLiteral("Memories"));
    EXPECT_EQ(log.count(SHBNC_ENDHEADEREDIT), 0);
    EXPECT_EQ(bar.GetEditedGroup(), 0u);

    // A vetoed end keeps the text; an accepted one applies it.
    QString offered;
    // The notification copy in seen keeps only the raw lParam, so the offered text is copied here
    // while it is still valid.
    log.hook = [&offered](SHB_NOTIFY* nm) {
        if (nm->code == SHBNC_ENDHEADEREDIT)
            offered = *reinterpret_cast<const QString*>(nm->lParam);
    };
    for (bool veto : {true, false}) {
        log.answers.clear();
        if (veto)
            log.answers[SHBNC_ENDHEADEREDIT] = 1;
        edit = bar.EditGroupHeader(g);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("Channels"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_NE(log.last(SHBNC_ENDHEADEREDIT), nullptr);
        // The typed text is offered in both passes; only the answer decides whether it is applied.
        EXPECT_EQ(offered, QStringLiteral("Channels"));
        EXPECT_EQ(bar.GetGroupText(g), veto ? QStringLiteral("Memories") : QStringLiteral("Channels"));
    }

    // Without SHBS_EDITHEADERS the bar refuses to start an edit.
    bar.SetBarStyle(0);
    EXPECT_EQ(bar.EditGroupHeader(g), nullptr);
}

TEST_F(BarFixture, ContextMenuEntries)
{
    auto texts = [](QMenu* menu) {
        QStringList list;
        for (QAction* a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };
    const SHBGROUPID a = add("A");
    const SHBGROUPID b = add("B");
    bar.ExpandGroup(a);

    bar.SetBarStyle(0);
    // Opened over B's header, the menu targets B even though A is expanded; with no style bits
    // only the two view entries appear.
    auto menu = bar.BuildContextMenu(bar.mapToGlobal(header(b).center()));
    EXPECT_EQ(texts(menu.get()), (QStringList{"Large Icons", "Small Icons"}));
    EXPECT_EQ(bar.GetContextMenuGroup(), b);
    EXPECT_TRUE(menu->actions().at(0)->isChecked());

    bar.SetBarStyle(SHBS_EDITHEADERS | SHBS_EDITITEMS);
    bar.SetGroupView(a, SHBV_SMALLICONS);
    menu = bar.BuildContextMenu(bar.mapToGlobal(header(b).center()));
    EXPECT_EQ(texts(menu.get()), (QStringList{"Add New Group", "-", "Large Icons", "Small Icons", "-", "Remove Group",
                                              "Rename Group"}));
    // Index 3 is "Small Icons", the view just given to the expanded group A.
    EXPECT_TRUE(menu->actions().at(3)->isChecked());

    // Over an item of the expanded list the list adds its own entries.
    bar.InsertLCItem(a, winapi::LVIF_TEXT, 0, QStringLiteral("20 m"), 0, 0, -1, 0);
    COXSHBListCtrl* list = bar.GetGroupListCtrl(a);
    QRect item;
    list->GetItemRect(0, &item, winapi::LVIR_LABEL);
    menu = bar.BuildContextMenu(list->mapToGlobal(item.center()));
    // The first seven entries are the bar's own; the list appends a separator and its item
    // commands after them.
    EXPECT_EQ(texts(menu.get()).mid(7), (QStringList{"-", "Rename Item", "Remove Item"}));

    // Below the last header, but outside any header: the expanded group.
    bar.ExpandGroup(0);
    bar.ExpandGroup(b);
    // With B, the last group, expanded, its child area reaches the bottom edge, so y = 399 lies
    // outside every header and the menu targets the expanded group.
    menu = bar.BuildContextMenu(bar.mapToGlobal(QPoint(10, 399)));
    EXPECT_EQ(bar.GetContextMenuGroup(), b);

    // The commands work on the group the menu was opened for.
    EXPECT_TRUE(bar.OnCmdMsg(ID_SHB_LARGEICON));
    EXPECT_EQ(bar.GetGroupView(b), SHBV_LARGEICONS);
    EXPECT_TRUE(bar.OnCmdMsg(ID_SHB_REMOVEGROUP));
    EXPECT_EQ(bar.GetGroupCount(), 1);
    EXPECT_FALSE(bar.OnCmdMsg(4711));
}

TEST_F(BarFixture, HoveringOverAHeaderExpandsIt)
{
    bar.SetBarStyle(SHBS_EXPANDONHOVER);
    bar.SetHoverExpandDelay(30);
    const SHBGROUPID a = add("A");
    const SHBGROUPID b = add("B");
    bar.ExpandGroup(a);
    const QPoint onB = header(b).center();
    // The real cursor is moved onto B as well as the synthetic move event being sent.
    QCursor::setPos(bar.mapToGlobal(onB));
    send(&bar, QEvent::MouseMove, onB, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar.GetExpandedGroup(), a);
    // Polls in 10 ms steps for up to 2 seconds, well beyond the 30 ms delay.
    for (int waited = 0; waited < 2000 && bar.GetExpandedGroup() != b; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(bar.GetExpandedGroup(), b);
}

TEST_F(BarFixture, BarSettingsReachTheLists)
{
    const SHBGROUPID a = add("A");
    // Each setter returns the previous value, so these checks also pin the defaults: 16x16, 200,
    // 400 and 800.
    EXPECT_EQ(bar.SetScrollButtonSize(QSize(12, 12)), QSize(16, 16));
    EXPECT_EQ(bar.GetScrollButtonSize(), QSize(12, 12));
    EXPECT_EQ(bar.SetScrollDelay(100), 200);
    EXPECT_EQ(bar.SetAutoScrollDelay(300), 400);
    EXPECT_EQ(bar.SetHoverExpandDelay(500), 800);
    // A style bit the bar does not accept makes SetBarStyle fail.
    EXPECT_FALSE(bar.SetBarStyle(0x8000));
    EXPECT_TRUE(bar.SetBarStyle(SHBS_EDITITEMS));
    COXSHBListCtrl* list = bar.GetGroupListCtrl(a);
    ASSERT_NE(list, nullptr);
    // The bar style reaches the group's list, which also knows its group and its bar.
    EXPECT_EQ(list->GetBarStyle(), SHBS_EDITITEMS);
    EXPECT_EQ(list->GetGroup(), a);
    EXPECT_EQ(list->GetShortcutBar(), &bar);
}

} // namespace
