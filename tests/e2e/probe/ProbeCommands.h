#pragma once
// Questions both probed programs answer the same way: what is on the screen,
// where, and what it reads. A test that drives a program with real input
// (tests/gui) reads the outcome through these.
//
//   geometry     every visible top-level window, every QMdiSubWindow (shown or
//                not) and every visible dock and toolbar, ";" between entries:
//                class|title|x,y,w,h|state, x,y in screen coordinates, state one
//                of min, max, full, normal, hidden
//   main         the main window: class|title|x,y,w,h|state|active=0|1
//   locate TARGET  the screen rectangle "x y w h" of the first visible widget
//                or item that TARGET names, or "none" (also while its window,
//                just shown, is not yet on the screen: mapped, and framed and
//                placed by the window manager); TARGET is a widget PATH or
//                one of the forms below it:
//                  Class       an instance of the class (or of a subclass)
//                  name        a widget of that objectName
//                  #ID         a widget of that control id (a dialog's or form's
//                              control)
//                  Class=Title such a widget whose window title begins with Title
//                  Class~RE    such a widget whose window title matches the
//                              regular expression RE (without '>')
//                  ...:N       the N-th such widget (1 is the first)
//                  A>B         the first B inside the first A (each side as
//                              above): a PATH
//                  action:TEXT an item of an open menu, the menu bar or a toolbar
//                              whose text (without '&' and the key after a tab)
//                              is TEXT
//                  button:TEXT a button whose text (without '&') is TEXT
//                  tab:TEXT    a tab of a tab bar whose text (without '&') is TEXT
//                  titlebutton:PATH/KIND  the min, max, restore or close
//                              button of the title bar of the MDI child PATH
//                              (of a maximised one, in the menu bar when
//                              the menu bar shows its buttons)
//                  item:TEXT   the cell of a list, table or tree that shows TEXT
//                              (scrolled into view first); item:TEXT/N the cell N
//                              columns to its right in the same row;
//                              A>item:TEXT such a cell inside the widget A
//                The search looks at an open popup menu first, then the active
//                modal window, the active window, the main window, the others.
//   focus        class|objectName of the focus widget ("none|" without one),
//                then |title of the active window, then |x,y,w,h of the focus
//                widget on the screen (empty without one)
//   text PATH    what the widget PATH shows, on one line (\n, \t, \\ escaped):
//                an edit's plain text, a label's or button's text, a combo box's
//                current text, a status bar's message and panes (as status), a
//                list's or table's rows (\n between, \t between columns), another
//                widget's window title; "none" when no widget matches
//   struck PATH  what the text edit PATH shows struck through from its start, up
//                to the first character that is not: how many characters, "|",
//                and the characters (escaped as text; so trailing blanks tell
//                only in the count); "none" without such an edit
//   hint TARGET  the size "w h" that the layout of the widget TARGET asks for
//                (its size hint, at the font of the day), or "none"
//   scroll PATH  the vertical scroll bar of the scroll area PATH (an edit, a
//                list): its value and its maximum, "v max"; "none" without one
//   glyph PATH N the screen rectangle "x y w h" of the N-th character (0 is
//                the first) the line edit PATH shows, or "none"
//   caret PATH   the screen rectangle "x y w h" where the text edit or line
//                edit PATH draws its caret, or "none"
//   shown PATH   the part "x y w h" of the widget PATH on the screen that its
//                window and every widget around it leave in sight (a scroll
//                area clips what it scrolls away), or "none"
//   selected PATH  the list, table or tree PATH: "current=" the text of its
//                current row's first cell, then "|selected=" those of its
//                selected rows, "," between; "none" without one
//   rows PATH    each top-level row of the list or tree PATH as three marks,
//                "," between: its check box 1, 0 or - (none), then S when
//                selected and C when current, - for either when not; "none"
//                without such a view
//   expanded PATH  the texts of the open items of the tree PATH, "|" between,
//                in display order; "none" without such a tree
//   checked TARGET  1 or 0 for the checkable button TARGET (a PATH or
//                button:TEXT: a check box, a radio button) ticked or not;
//                "none" without one
//   status       the main window's status bar: its message, then each pane's text
//                ("" for a hidden or disabled pane), "|" between
//   modal        class|title of the active modal window (a message box, a
//                dialog), or none
//   keys PATH    the keys that choose the main window's menu item PATH
//                ("Tools > FT-817 Manager"): "alt+t m", its underlined letters;
//                "none" without such an item
//   mark         the screen rectangle x,y,w,h the ring marking the control
//                with the keyboard encloses, or "none" while it does not show
//   action TEXT  the state of the main window's menu item whose text (without
//                '&' and the key after a tab) is TEXT, in any of its menus:
//                enabled=0|1 checked=0|1, or "none"
//   wall-clock   the program's time of day as seconds since 1970 (UTC): what a
//                test that steps the clock under it sees the program read
//   beeps        how many times the program has beeped (the system beep, as
//                it refuses a key) since its probe started
//
// Every command answers while a context menu or a modal dialog is open: their
// event loops deliver the probe's socket too. A command that itself opens a
// modal window keeps its own connection busy until the window closes; ask on
// a second connection meanwhile.
#include <QString>

class QWidget;
namespace platform {
class LocalEndpoint;
}

namespace probe {

// The answer to one of the commands above; a null string when the command
// is not one of them.
QString AnswerCommon(const QString& command, const QString& argument);

// Counts the program's beeps from now on (each still sounds); called once,
// as the probe starts.
void CountBeeps();

// The first visible widget a path names (as "locate" takes it), or nullptr.
QWidget* WidgetAt(const QString& path);

// The answer to "link-queue", which each probe asks of its program's own
// local endpoint: queued=<answer bytes it keeps for its clients, not yet
// taken> limit=<what one client may owe before it is dropped>
// connections=<its clients>; "none" while it serves none.
QString LinkQueue(const platform::LocalEndpoint* endpoint);

} // namespace probe
