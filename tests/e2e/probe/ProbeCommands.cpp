/*
 * Answers text queries from an end-to-end test probe about the running Qt user interface.
 * AnswerCommon maps a command name to a helper, and most helpers first resolve a target through
 * FindWidget, which walks a '>'-separated PATH over the top-level windows in SearchOrder's
 * priority. Answers are plain strings: fields are joined by '|', ';', ',' or spaces, and "none"
 * means the target was not found. Rectangles are in screen coordinates so that a test can click at
 * them. CountBeeps must run before "beeps" reports a count, because it installs the counting sound
 * instance that the command reads.
 */
#include "ProbeCommands.h"

#include "platform/LocalMessaging.h"
#include "platform/Sound.h"
#include "shared/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QTreeView>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QModelIndex>
#include <QPlainTextEdit>
#include <QRect>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace probe {

namespace {

// Gives the meta-object class name, or "none" for a null object, so an answer always has something
// in that field.
QString ClassOf(const QObject* o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("none");
}

// A title inside a "|" and ";" separated answer.
QString Field(QString text)
{
    // Swaps out the characters that separate fields and entries, so a title cannot split an
    // answer. For example, "a|b;c" becomes "a/b,c".
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Turns backslashes and line, carriage-return and tab breaks into two-character escapes, so that a
// multi-line text fits on one answer line. For example, a, newline, b gives the five characters
// a\nb, and a backslash is doubled first so the escapes stay unambiguous.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// Gives the widget's own rectangle with its top-left corner mapped to screen coordinates. The size
// is unchanged.
QRect ScreenRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Formats a rectangle as "x<sep>y<sep>w<sep>h". Geometry and Focus use ',' as the separator, while
// Locate and the other point queries use ' '.
QString RectText(const QRect& r, QChar separator)
{
    return QString::number(r.x()) + separator + QString::number(r.y()) + separator + QString::number(r.width()) +
           separator + QString::number(r.height());
}

// Visibility is checked before the window state, so a hidden window reads "hidden" even when it is
// flagged as minimised or maximised.
QString StateOf(const QWidget* w)
{
    if (!w->isVisible())
        return QStringLiteral("hidden");
    // The states are tested in order: minimised, then full screen, then maximised. A window
    // flagged both maximised and minimised therefore reads "min".
    const Qt::WindowStates s = w->windowState();
    if (s & Qt::WindowMinimized)
        return QStringLiteral("min");
    if (s & Qt::WindowFullScreen)
        return QStringLiteral("full");
    if (s & Qt::WindowMaximized)
        return QStringLiteral("max");
    return QStringLiteral("normal");
}

// Builds one window entry as "Class|Title|x,y,w,h|state", with the title cleaned by Field.
QString Entry(const QWidget* w)
{
    return ClassOf(w) + QLatin1Char('|') + Field(w->windowTitle()) + QLatin1Char('|') +
           RectText(ScreenRect(w), QLatin1Char(',')) + QLatin1Char('|') + StateOf(w);
}

// The top-level windows in the order a search looks at them: an open popup,
// the active modal window, the active window, the main window, the others.
QList<QWidget*> SearchOrder()
{
    QList<QWidget*> order;
    // A window can be returned by several of the queries below, so duplicates are dropped and each
    // window keeps its earliest place in the order.
    const auto add = [&order](QWidget* w) {
        if (w && !order.contains(w))
            order << w;
    };
    add(QApplication::activePopupWidget());
    add(QApplication::activeModalWidget());
    add(QApplication::activeWindow());
    add(GetMainWindow());
    // Only visible top-levels are added here. The four windows above are added even when they are
    // hidden, as long as they are not null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            add(w);
    return order;
}

// A step is a NAME, optionally followed by "=PREFIX" (the title starts with it) or "~REGEX" (the
// title matches it). For example, "QDialog=Save" matches a dialog whose title begins with "Save".
bool Matches(const QWidget* w, const QString& step)
{
    // Only the first '=' or '~' splits the step. Everything after it, including any further '=' or
    // '~', belongs to the title pattern.
    const qsizetype mark = step.indexOf(QRegularExpression(QStringLiteral("[=~]")));
    const QString name = mark < 0 ? step : step.left(mark);
    if (mark >= 0) {
        const QString title = step.mid(mark + 1);
        const bool matches = step[mark] == QLatin1Char('=')
                                 ? w->windowTitle().startsWith(title)
                                 : QRegularExpression(title).match(w->windowTitle()).hasMatch();
        if (!matches)
            return false;
    }
    // "#N" matches the widget whose "controlId" property converts to the unsigned number N. A
    // widget without that property converts to 0.
    if (name.startsWith(QLatin1Char('#')))
        return w->property("controlId").toUInt() == name.mid(1).toUInt();
    // Otherwise the name matches either the object name exactly or any class in the widget's
    // inheritance chain, so "QAbstractButton" finds push buttons and check boxes alike.
    return w->objectName() == name || w->inherits(name.toLatin1().constData());
}

// A widget counts as shown only if it is visible and has a non-zero size. Widgets that are laid
// out but collapsed to zero size are skipped by every search.
bool Shown(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// "Name" or "Name:N" into the name and the 1-based index.
std::pair<QString, int> NameAndIndex(const QString& step)
{
    // Only a trailing ":N" with N at least 1 is taken as an index. For example, "QLineEdit:2"
    // gives ("QLineEdit", 2), while "a:0", "a:x" and ":3" are kept whole with index 1.
    const qsizetype colon = step.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool number = false;
        const int n = step.mid(colon + 1).toInt(&number);
        if (number && n >= 1)
            return {step.left(colon), n};
    }
    return {step, 1};
}

// The N-th shown widget matching one step of a PATH, below the given roots.
QWidget* FindIn(const QList<QWidget*>& roots, const QString& part)
{
    // The index counts matches across all roots in turn, so with roots [A, B], ":3" can pick the
    // first match inside B if A holds two.
    const auto [name, index] = NameAndIndex(part);
    int seen = 0;
    // Each root is tested before its descendants. The descendants come from a recursive
    // findChildren, so a step can match at any depth.
    for (QWidget* root : roots) {
        QList<QWidget*> candidates{root};
        candidates += root->findChildren<QWidget*>();
        for (QWidget* w : std::as_const(candidates)) {
            if (!Shown(w) || !Matches(w, name))
                continue;
            if (++seen == index)
                return w;
        }
    }
    return nullptr;
}

// Splits PATH on '>' and resolves each part in turn. For example, "QDialog=Open > QLineEdit:2"
// finds the second shown line edit anywhere inside the "Open" dialog. An empty result at any step
// makes the whole path resolve to null.
QWidget* FindWidget(const QString& path)
{
    QList<QWidget*> roots = SearchOrder();
    QWidget* found = nullptr;
    for (const QString& part : path.split(QLatin1Char('>'))) {
        // Later parts search below the direct children of the previous match. The match itself is
        // not among those roots, so the same widget cannot satisfy two consecutive parts.
        found = FindIn(roots, part.trimmed());
        if (!found)
            return nullptr;
        // The next part looks only inside this one.
        roots = found->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    return found;
}

// A menu text without its mnemonic marks ("&&" is a plain "&") and the key
// after a tab.
QString PlainActionText(const QAction* a)
{
    // Everything from the first tab on, such as the shortcut text, is cut off. An "&" followed by
    // another character is skipped and the following character is kept. For example, "Save &&
    // &Quit\tCtrl+Q" becomes "Save & Quit", and a trailing lone "&" is dropped.
    const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        plain += text[i];
    }
    return plain;
}

// An item of an open menu, of a menu bar or of a toolbar, in screen
// coordinates; *on the widget that shows it.
QRect FindAction(const QString& text, const QWidget** on)
{
    // Because windows are searched in SearchOrder, an item of an open popup menu is found before
    // an item with the same text on a menu bar or toolbar. Within a window, the window itself is
    // tried before its descendants.
    for (QWidget* top : SearchOrder()) {
        QList<QWidget*> holders{top};
        holders += top->findChildren<QWidget*>();
        for (QWidget* holder : std::as_const(holders)) {
            if (!Shown(holder))
                continue;
            for (QAction* a : holder->actions()) {
                if (!a->isVisible() || a->isSeparator() || PlainActionText(a) != text)
                    continue;
                QRect r;
                // Menus and menu bars report an action's rectangle in their own coordinates, which
                // is then mapped to the screen. Widgets of any other type that merely carry
                // actions are skipped.
                if (auto* menu = qobject_cast<QMenu*>(holder))
                    r = menu->actionGeometry(a);
                else if (auto* bar = qobject_cast<QMenuBar*>(holder))
                    r = bar->actionGeometry(a);
                else if (auto* tools = qobject_cast<QToolBar*>(holder)) {
                    // A toolbar item is located through the button that shows it. If that button
                    // is missing or not shown, the search moves on to the next action.
                    QWidget* button = tools->widgetForAction(a);
                    if (button && Shown(button)) {
                        *on = button;
                        return ScreenRect(button);
                    }
                    continue;
                } else
                    continue;
                if (r.isValid()) {
                    *on = holder;
                    return QRect(holder->mapToGlobal(r.topLeft()), r.size());
                }
            }
        }
    }
    return {};
}

// Searches depth-first in row order and compares display text exactly. All columns of a row are
// tried before the children under that row's first column, so a cell in a parent row wins over an
// identical text in its children.
QModelIndex FindItem(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex index = model->index(r, c, parent);
            if (index.data().toString() == text)
                return index;
        }
        const QModelIndex first = model->index(r, 0, parent);
        if (model->hasChildren(first))
            if (const QModelIndex found = FindItem(model, first, text); found.isValid())
                return found;
    }
    return {};
}

// A cell of a shown item view below the roots, "TEXT" or "TEXT/N" (N
// columns to the right).
QRect FindItemRect(const QString& item, const QList<QWidget*>& roots, const QWidget** on)
{
    QString text = item;
    int shift = 0;
    // A suffix "/N" is taken as a column shift only if the slash is not the first character and N
    // parses as an integer. For example, "Alpha/2" finds "Alpha" and returns the cell two columns
    // to its right, "a/b" is searched as-is, and a negative N shifts to the left.
    const qsizetype slash = item.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        bool number = false;
        const int n = item.mid(slash + 1).toInt(&number);
        if (number) {
            text = item.left(slash);
            shift = n;
        }
    }
    for (QWidget* top : roots) {
        QList<QWidget*> candidates{top};
        candidates += top->findChildren<QWidget*>();
        for (QWidget* w : std::as_const(candidates)) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view || !Shown(view) || !view->model())
                continue;
            QModelIndex index = FindItem(view->model(), view->rootIndex(), text);
            if (!index.isValid())
                continue;
            // The shifted sibling is invalid when the column is outside the model, and then the
            // view is skipped as if the text had not matched.
            if (shift)
                index = index.sibling(index.row(), index.column() + shift);
            if (!index.isValid())
                continue;
            // This scrolls the view so the cell comes into sight, which changes the view's scroll
            // position. The visible rectangle is measured only afterwards.
            view->scrollTo(index);
            const QRect r = view->visualRect(index);
            // A cell that still lies outside the viewport, for example in a view too small to show
            // it, is not reported. The search goes on to the next view.
            if (r.isValid() && view->viewport()->rect().intersects(r)) {
                *on = view;
                return QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
            }
        }
    }
    return {};
}

// Every '&' is removed from the tab text before comparing, so a label containing "&&" is compared
// with no ampersand at all. Tab bars of hidden or zero-size widgets are skipped by the Shown test
// in the loop condition.
QRect FindTabRect(const QString& text, const QWidget** on)
{
    for (QWidget* top : SearchOrder())
        for (QTabBar* bar : top->findChildren<QTabBar*>())
            for (int i = 0; Shown(bar) && i < bar->count(); ++i)
                if (QString(bar->tabText(i)).remove(QLatin1Char('&')) == text) {
                    *on = bar;
                    return QRect(bar->mapToGlobal(bar->tabRect(i).topLeft()), bar->tabRect(i).size());
                }
    return {};
}

// Returns the first shown button, in SearchOrder, whose text equals the given text once every '&'
// is removed. Both Locate and Checked rely on it.
QAbstractButton* FindButton(const QString& text)
{
    for (QWidget* top : SearchOrder())
        for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
            if (Shown(b) && QString(b->text()).remove(QLatin1Char('&')) == text)
                return b;
    return nullptr;
}

// Sets *on even when no button is found, so the caller sees null and answers "none".
QRect FindButtonRect(const QString& text, const QWidget** on)
{
    const QAbstractButton* b = FindButton(text);
    *on = b;
    return b ? ScreenRect(b) : QRect();
}

// The buttons of a maximised MDI child where its style puts them: at the
// right of the main window's menu bar, the child's title bar hidden.
QRect FindMenuBarButton(const QMdiSubWindow* sub, const QString& kind)
{
    // A maximised child offers only minimise, restore and close here. A "max" request gets an
    // empty rectangle, and the caller then falls back to the title-bar geometry.
    static const QMap<QString, QStyle::SubControl> kinds{{QStringLiteral("min"), QStyle::SC_MdiMinButton},
                                                         {QStringLiteral("restore"), QStyle::SC_MdiNormalButton},
                                                         {QStringLiteral("close"), QStyle::SC_MdiCloseButton}};
    const QWidget* controls = nullptr;
    // Takes the shown menu-bar child whose class name ends in "ControllerWidget". If there are
    // several, the last one found wins.
    for (const QMenuBar* bar : sub->window()->findChildren<QMenuBar*>())
        for (const QWidget* w : bar->findChildren<QWidget*>())
            if (Shown(w) && QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("ControllerWidget")))
                controls = w;
    if (!kinds.contains(kind) || !controls)
        return {};
    // The style is asked for the MDI control layout using the controller widget's own state. The
    // resulting rectangle is in the controller's coordinates and is then shifted to the screen.
    QStyleOptionComplex option;
    option.initFrom(controls);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    option.activeSubControls = QStyle::SC_None;
    const QRect r = controls->style()->subControlRect(QStyle::CC_MdiControls, &option, kinds.value(kind), sub->mdiArea());
    return r.isValid() ? r.translated(controls->mapToGlobal(QPoint(0, 0))) : QRect();
}

// A button of an MDI child's title bar ("PATH/min", "/max", "/restore",
// "/close"), in screen coordinates, where the child's style draws it; for a
// maximised child whose title bar the menu bar took over, that button there.
QRect FindTitleButton(const QString& path, const QWidget** on)
{
    static const QMap<QString, QStyle::SubControl> kinds{{QStringLiteral("min"), QStyle::SC_TitleBarMinButton},
                                                         {QStringLiteral("max"), QStyle::SC_TitleBarMaxButton},
                                                         {QStringLiteral("restore"), QStyle::SC_TitleBarNormalButton},
                                                         {QStringLiteral("close"), QStyle::SC_TitleBarCloseButton},
                                                         {QStringLiteral("menu"), QStyle::SC_TitleBarSysMenu}};
    // Splits at the last '/', so the child's PATH may itself contain slashes. For example,
    // "QMdiSubWindow~Log/close" finds the close button of the matching child.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    auto* sub = qobject_cast<QMdiSubWindow*>(FindWidget(path.left(slash)));
    if (slash < 0 || !sub || !kinds.contains(path.mid(slash + 1)))
        return {};
    *on = sub;
    // The menu-bar buttons are tried first for a maximised child. If none are found, the geometry
    // the style would use for the child's own title bar is returned instead.
    if (sub->isMaximized()) {
        if (const QRect r = FindMenuBarButton(sub, path.mid(slash + 1)); r.isValid())
            return r;
    }
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = uint(sub->windowState());
    // The option's rectangle is limited to the top strip of the style's title-bar height, because
    // that is where the style places the sub-controls.
    option.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    const QRect r = sub->style()->subControlRect(QStyle::CC_TitleBar, &option, kinds.value(path.mid(slash + 1)), sub);
    return r.isValid() ? r.translated(sub->mapToGlobal(QPoint(0, 0))) : QRect();
}

// Gives the temporary message first, then one field per pane. For example, a message "Saved" with
// panes "A" and "B" reads "Saved|A|B".
QString StatusText(const QStatusBar* bar)
{
    QStringList parts{bar->currentMessage()};
    for (const QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A pane is a label of the bar's, or one in a holder of its own.
        const QLabel* pane = qobject_cast<const QLabel*>(w);
        if (!pane)
            pane = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // A pane that is hidden or disabled still contributes an empty field, so each pane keeps
        // its position in the answer. A child without a label adds no field.
        if (pane)
            parts << (pane->isVisible() && pane->isEnabled() ? pane->text() : QString());
    }
    return parts.join(QLatin1Char('|'));
}

// Reads the text that fits the widget's type. The window title is the fallback for any other kind
// of widget.
QString TextOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (auto* s = qobject_cast<const QStatusBar*>(w))
        return StatusText(s);
    // Only the rows directly under the view's root are read. Columns are joined by tabs and rows
    // by newlines, and children of tree rows are left out.
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        QStringList rows;
        if (const QAbstractItemModel* m = v->model()) {
            for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) {
                QStringList columns;
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                    columns << m->index(r, c, v->rootIndex()).data().toString();
                rows << columns.join(QLatin1Char('\t'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }
    return w->windowTitle();
}

// Answers ';'-separated entries: the visible top-level windows first, then for each of them its
// MDI children, docks and toolbars.
QString Geometry()
{
    QStringList entries;
    QList<QWidget*> tops;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            tops << w;
    // The main window first, so an answer reads in a steady order.
    if (QWidget* main = GetMainWindow(); main && tops.removeOne(main))
        tops.prepend(main);
    for (QWidget* w : std::as_const(tops))
        entries << Entry(w);
    // Each window's own children only: a dialog is a child of the main
    // window too, but its bars are listed with the dialog.
    for (QWidget* top : std::as_const(tops)) {
        // MDI children are listed even when hidden, in which case StateOf reports "hidden". Only
        // children whose MDI area sits in this window are listed.
        for (QMdiSubWindow* sub : top->findChildren<QMdiSubWindow*>())
            if (sub->parentWidget() && sub->parentWidget()->window() == top)
                entries << Entry(sub);
        // Docks and toolbars that are windows of their own (floating) are skipped here.
        for (QDockWidget* dock : top->findChildren<QDockWidget*>())
            if (dock->isVisible() && !dock->isWindow() && dock->window() == top)
                entries << Entry(dock);
        for (QToolBar* bar : top->findChildren<QToolBar*>())
            if (bar->isVisible() && !bar->isWindow() && bar->window() == top)
                entries << Entry(bar);
    }
    return entries.join(QLatin1Char(';'));
}

// Answers the main window's entry with "|active=1" or "|active=0" appended, depending on whether
// it is the active window.
QString Main()
{
    QWidget* main = GetMainWindow();
    if (!main)
        return QStringLiteral("none");
    return Entry(main) + QStringLiteral("|active=%1").arg(int(QApplication::activeWindow() == main));
}

// Whether the window that holds the widget is on the screen: mapped by the
// X server and, under a window manager, framed and placed. A window just
// shown is not yet, and a click at where it will be goes to the window
// behind it.
bool OnTheScreen(const QWidget* w)
{
    // A widget with no native window handle yet counts as not on the screen.
    const QWindow* window = w->window()->windowHandle();
    return window && window->isExposed();
}

// Dispatches on a prefix: "action:", "item:", "PATH>item:", "button:", "tab:", "titlebutton:" or a
// plain PATH. It answers "x y w h", or "none" when nothing is found or the holding window is not
// yet exposed.
QString Locate(const QString& target)
{
    QRect r;
    const QWidget* on = nullptr;
    if (target.startsWith(QLatin1String("action:"))) {
        r = FindAction(target.mid(7), &on);
    } else if (target.startsWith(QLatin1String("item:"))) {
        r = FindItemRect(target.mid(5), SearchOrder(), &on);
    } else if (const qsizetype at = target.indexOf(QLatin1String(">item:")); at > 0) {
        if (QWidget* within = FindWidget(target.left(at)))
            r = FindItemRect(target.mid(at + 6), {within}, &on);
    } else if (target.startsWith(QLatin1String("button:"))) {
        r = FindButtonRect(target.mid(7), &on);
    } else if (target.startsWith(QLatin1String("tab:"))) {
        r = FindTabRect(target.mid(4), &on);
    } else if (target.startsWith(QLatin1String("titlebutton:"))) {
        r = FindTitleButton(target.mid(12), &on);
    } else if (QWidget* w = FindWidget(target)) {
        r = ScreenRect(w);
        on = w;
    }
    return r.isValid() && on && OnTheScreen(on) ? RectText(r, QLatin1Char(' ')) : QStringLiteral("none");
}

// The size its layout asks for, at the font of the day.
QString Hint(const QString& target)
{
    // Answers "w h" of sizeHint, or "none" when PATH resolves to nothing.
    const QWidget* w = FindWidget(target);
    if (!w)
        return QStringLiteral("none");
    const QSize hint = w->sizeHint();
    return QStringLiteral("%1 %2").arg(hint.width()).arg(hint.height());
}

// Answers "current=X|selected=A,B", where each name is the first-column text of a row. The current
// part is empty when there is no current index.
QString Selected(const QString& path)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(FindWidget(path));
    if (!view || !view->model() || !view->selectionModel())
        return QStringLiteral("none");
    const auto first = [view](const QModelIndex& index) {
        return Field(view->model()->index(index.row(), 0, index.parent()).data().toString());
    };
    // Selected cells are sorted by row before being named, so the list follows display order
    // rather than the order of selection.
    QModelIndexList rows = view->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    QStringList selected;
    for (const QModelIndex& index : std::as_const(rows))
        selected << first(index);
    // A row with several selected cells gives its first-column name once per cell, so the repeats
    // are removed here.
    selected.removeDuplicates();
    return QStringLiteral("current=%1|selected=%2")
        .arg(view->currentIndex().isValid() ? first(view->currentIndex()) : QString(), selected.join(QLatin1Char(',')));
}

// Each top-level row of a list or tree as three marks: its check box ('1',
// '0', or '-' without one), 'S' when selected and 'C' when current ('-' when
// not), the rows joined by commas.
QString Rows(const QString& path)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(FindWidget(path));
    if (!view || !view->model() || !view->selectionModel())
        return QStringLiteral("none");
    const QAbstractItemModel* m = view->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
        const QModelIndex index = m->index(r, 0, view->rootIndex());
        const QVariant check = index.data(Qt::CheckStateRole);
        // Any check state other than Unchecked reads '1', including partially checked. For
        // example, a ticked, selected, current row reads "1SC", and an unticked plain row reads
        // "0--".
        QString marks = !check.isValid() ? QStringLiteral("-")
                        : check.toInt() == Qt::Unchecked ? QStringLiteral("0")
                                                          : QStringLiteral("1");
        marks += view->selectionModel()->isRowSelected(r, view->rootIndex()) ? QLatin1Char('S') : QLatin1Char('-');
        // A row is current only if the current index is in that row and directly under the view's
        // root. A current item deeper in a tree marks no row.
        marks += view->currentIndex().isValid() && view->currentIndex().row() == r &&
                         view->currentIndex().parent() == view->rootIndex()
                     ? QLatin1Char('C')
                     : QLatin1Char('-');
        rows << marks;
    }
    return rows.join(QLatin1Char(','));
}

// Whether the check box or other checkable button is ticked.
QString Checked(const QString& target)
{
    // "button:TEXT" finds the button by its text, and anything else is taken as a PATH. A button
    // that cannot be checked answers "none" rather than "0".
    const QAbstractButton* button = target.startsWith(QLatin1String("button:"))
        ? FindButton(target.mid(7))
        : qobject_cast<const QAbstractButton*>(FindWidget(target));
    if (!button || !button->isCheckable())
        return QStringLiteral("none");
    return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Answers the vertical scroll bar's value and maximum as "value max". For example, "0 0" means
// there is nothing to scroll.
QString Scroll(const QString& path)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(FindWidget(path));
    if (!area)
        return QStringLiteral("none");
    const QScrollBar* bar = area->verticalScrollBar();
    return QStringLiteral("%1 %2").arg(bar->value()).arg(bar->maximum());
}

// Where the line edit shows its N-th character, without moving its caret:
// from the caret's place and the widths of the characters between.
QString Glyph(const QString& argument)
{
    // The argument is "PATH N", split at the last space so PATH may contain spaces. N is 0-based
    // and must be less than the text length, or the answer is "none".
    const qsizetype space = argument.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = argument.mid(space + 1).toInt(&ok);
    const auto* edit = space > 0 ? qobject_cast<const QLineEdit*>(FindWidget(argument.left(space))) : nullptr;
    if (!edit || !ok || n < 0 || n >= edit->text().size())
        return QStringLiteral("none");
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = edit->fontMetrics();
    const QString text = edit->text();
    // The x position is the caret's centre shifted by the width difference between the text before
    // N and the text before the caret. For example, with the caret centre at x 40, the caret after
    // three characters of total width 24, and the first character 8 wide, N = 1 gives 40 + 8 - 24
    // = 24.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(n)) -
                  metrics.horizontalAdvance(text.left(edit->cursorPosition()));
    const QRect glyph(edit->mapToGlobal(QPoint(x, caret.top())), QSize(metrics.horizontalAdvance(text.at(n)), caret.height()));
    return RectText(glyph, QLatin1Char(' '));
}

// Where the text edit PATH draws its caret, on the screen.
QString Caret(const QString& path)
{
    // Answers the caret's screen rectangle as "x y w h". For the two text edits it is mapped from
    // the viewport, because their cursor rectangle is in viewport coordinates.
    const QWidget* w = FindWidget(path);
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return RectText(QRect(text->viewport()->mapToGlobal(text->cursorRect().topLeft()), text->cursorRect().size()),
                        QLatin1Char(' '));
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return RectText(QRect(plain->viewport()->mapToGlobal(plain->cursorRect().topLeft()), plain->cursorRect().size()),
                        QLatin1Char(' '));
    // A line edit reports its caret through the input-method query, in the widget's own
    // coordinates.
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return RectText(QRect(line->mapToGlobal(caret.topLeft()), caret.size()), QLatin1Char(' '));
    }
    return QStringLiteral("none");
}

// The part of the widget PATH that its window and every widget around it
// leave in sight (a scroll area's view clips what it scrolls away).
QString Shown(const QString& path)
{
    const QWidget* w = FindWidget(path);
    if (!w)
        return QStringLiteral("none");
    // Each ancestor's screen rectangle is intersected in turn, so a widget scrolled fully out of
    // its area, or lying outside its window, answers "none".
    QRect shown = ScreenRect(w);
    for (const QWidget* around = w->parentWidget(); around; around = around->parentWidget())
        shown &= ScreenRect(around);
    return shown.isEmpty() ? QStringLiteral("none") : RectText(shown, QLatin1Char(' '));
}

// Answers "Class|objectName|active window title|x,y,w,h". With no focus widget, the first two
// fields read "none" and an empty name, and the rectangle is empty.
QString Focus()
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    return (focus ? ClassOf(focus) + QLatin1Char('|') + focus->objectName() : QStringLiteral("none|")) +
           QLatin1Char('|') + (active ? Field(active->windowTitle()) : QString()) + QLatin1Char('|') +
           (focus ? RectText(ScreenRect(focus), QLatin1Char(',')) : QString());
}

// Answers the widget's text with line breaks escaped, or "none" when PATH resolves to nothing.
QString Text(const QString& path)
{
    const QWidget* w = FindWidget(path);
    return w ? Escaped(TextOf(w)) : QStringLiteral("none");
}

// Answers "LENGTH|TEXT" for the struck-out run at the very start of a text edit. For example, "ab"
// struck followed by "c" plain gives "2|ab", and a document that begins unstruck gives "0|".
QString Struck(const QString& path)
{
    const auto* edit = qobject_cast<const QTextEdit*>(FindWidget(path));
    if (!edit)
        return QStringLiteral("none");
    QString struck;
    // The scan walks blocks from the first one and stops at the first fragment that is not struck
    // out. A block that is empty or begins unstruck ends the run before its line break is added.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block != edit->document()->begin()) {
            // A line end counts with the line after it.
            const QTextBlock::iterator first = block.begin();
            if (first.atEnd() || !first.fragment().charFormat().fontStrikeOut())
                break;
            struck += QLatin1Char('\n');
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().fontStrikeOut())
                return QString::number(struck.size()) + QLatin1Char('|') + Escaped(struck);
            struck += it.fragment().text();
        }
    }
    return QString::number(struck.size()) + QLatin1Char('|') + Escaped(struck);
}

// Reads the status bar that is a direct child of the main window, with its text escaped. It
// answers "none" when there is no main window or no such bar.
QString Status()
{
    auto* main = qobject_cast<QMainWindow*>(GetMainWindow());
    if (!main)
        return QStringLiteral("none");
    const QStatusBar* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? Escaped(StatusText(bar)) : QStringLiteral("none");
}

// Searches depth-first through submenus and returns the first leaf whose plain text matches. An
// item that opens a submenu is never returned itself.
QAction* FindMenuAction(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            if (QAction* found = FindMenuAction(a->menu()->actions(), text))
                return found;
        } else if (PlainActionText(a) == text) {
            return a;
        }
    }
    return nullptr;
}

// Answers "enabled=E checked=C", each 0 or 1, for the first main-menu leaf with the given text.
QString ActionState(const QString& text)
{
    auto* main = qobject_cast<QMainWindow*>(GetMainWindow());
    QMenuBar* bar = main ? main->findChild<QMenuBar*>() : nullptr;
    QAction* a = bar ? FindMenuAction(bar->actions(), text) : nullptr;
    if (!a)
        return QStringLiteral("none");
    // Menus bring their items up to date as they open; so does this.
    for (QAction* top : bar->actions())
        if (top->menu() && FindMenuAction(top->menu()->actions(), text))
            emit top->menu()->aboutToShow();
    // Read after the aboutToShow signals, so any update they trigger is already reflected in the
    // state.
    return QStringLiteral("enabled=%1 checked=%2").arg(int(a->isEnabled())).arg(int(a->isChecked()));
}

// The keys that choose the menu item PATH ("Tools > FT-817 Manager") of the
// main window: Alt and the menu title's underlined letter, then each item's.
QString MenuKeys(const QString& path)
{
    auto* main = qobject_cast<QMainWindow*>(GetMainWindow());
    QMenuBar* bar = main ? main->findChild<QMenuBar*>() : nullptr;
    if (!bar)
        return QStringLiteral("none");
    // "&&" is an ampersand of the text, not a mark.
    const auto letterOf = [](const QString& text) {
        // Returns, in lower case, the character after the first single '&'. For example, "&File"
        // gives 'f' and "Save && &Quit" gives 'q'. A text with no mark gives a null character.
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('&'))
                continue;
            if (text.at(i + 1) != QLatin1Char('&'))
                return text.at(i + 1).toLower();
            ++i;
        }
        return QChar();
    };
    const auto plain = [](QString text) {
        // "&&" is parked on a placeholder character while the lone marks are removed, then
        // restored as one '&'. The text after a tab is cut off.
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        return text.replace(QLatin1Char('\x01'), QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    };
    QList<QAction*> actions = bar->actions();
    QStringList keys;
    // Steps are separated by " > " with a space on each side, so a plain '>' inside an item's text
    // stays part of that step.
    for (const QString& step : path.split(QStringLiteral(" > "))) {
        QAction* found = nullptr;
        // When several items share the same text, the last one wins.
        for (QAction* a : std::as_const(actions))
            if (!a->isSeparator() && plain(a->text()) == step)
                found = a;
        const QChar letter = found ? letterOf(found->text()) : QChar();
        if (letter.isNull())
            return QStringLiteral("none");
        // Only the first key carries the "alt+" prefix. For example, "File > Open" with marks on F
        // and O answers "alt+f o".
        keys << (keys.isEmpty() ? QStringLiteral("alt+") : QString()) + letter;
        // An item without a submenu leaves nothing for the next step to match, so a path that goes
        // on past a leaf answers "none".
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return keys.join(QLatin1Char(' '));
}

// The ring that marks the control with the keyboard: the screen rectangle
// its four strips enclose, when all four show; "none" otherwise.
QString Mark()
{
    QRect ring;
    int shown = 0;
    // Looks through every widget of the application, not just the windows in SearchOrder. A count
    // other than four, for example while the ring is only partly shown, answers "none".
    for (QWidget* strip : QApplication::allWidgets())
        if (strip->objectName() == QLatin1String("focusMark") && strip->isVisible()) {
            ring |= ScreenRect(strip);
            ++shown;
        }
    return shown == 4 ? RectText(ring, QLatin1Char(',')) : QStringLiteral("none");
}

// The texts of the open items of the tree PATH, in display order.
void OpenItems(const QTreeView* tree, const QModelIndex& parent, QStringList& open)
{
    const QAbstractItemModel* m = tree->model();
    // Walks in pre-order and descends only into expanded items, so an expanded item under a
    // collapsed parent is not listed.
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex index = m->index(r, 0, parent);
        if (tree->isExpanded(index)) {
            open << index.data().toString();
            OpenItems(tree, index, open);
        }
    }
}

// Answers the open items' texts joined by '|'. It answers "none" when PATH is not a tree view with
// a model.
QString Expanded(const QString& path)
{
    const auto* tree = qobject_cast<const QTreeView*>(FindWidget(path));
    if (!tree || !tree->model())
        return QStringLiteral("none");
    QStringList open;
    OpenItems(tree, tree->rootIndex(), open);
    return open.join(QLatin1Char('|'));
}

} // namespace

// Answers "queued=Q limit=L connections=C" for an endpoint that is listening. It answers "none"
// for a null endpoint or one that is not listening.
QString LinkQueue(const platform::LocalEndpoint* endpoint)
{
    if (!endpoint || !endpoint->isListening())
        return QStringLiteral("none");
    return QStringLiteral("queued=%1 limit=%2 connections=%3")
        .arg(endpoint->queuedBytes())
        .arg(endpoint->owedLimit())
        .arg(endpoint->connectionCount());
}

namespace {
// Counts each beep and then passes it on to the base class, so the test can check beeps while they
// still sound.
class CountingSound final : public platform::Sound {
public:
    void beep() override
    {
        ++m_nBeeps;
        Sound::beep();
    }
    // The number of beeps since CountBeeps installed this instance. "beeps" reads it.
    int m_nBeeps = 0;
};

// Created by the first CountBeeps call. While it is null, "beeps" answers "not counted".
CountingSound* g_beepCounter = nullptr;
} // namespace

// Later calls return early, so the first instance stays installed and its count is not reset.
void CountBeeps()
{
    if (g_beepCounter)
        return;
    g_beepCounter = new CountingSound;
    platform::Sound::setInstance(g_beepCounter);
}

// Maps a command name to its answer. A command it does not recognise gets a null string rather
// than "none", which keeps "nothing found" apart from "not a command here".
QString AnswerCommon(const QString& command, const QString& argument)
{
    if (command == QLatin1String("beeps"))
        return g_beepCounter ? QString::number(g_beepCounter->m_nBeeps) : QStringLiteral("not counted");
    if (command == QLatin1String("geometry"))
        return Geometry();
    if (command == QLatin1String("wall-clock"))
        return QString::number(QDateTime::currentSecsSinceEpoch());
    if (command == QLatin1String("main"))
        return Main();
    if (command == QLatin1String("locate"))
        return Locate(argument);
    // "focus" is handled only without an argument. With one, it falls through to the null answer
    // for unrecognised commands.
    if (command == QLatin1String("focus") && argument.isEmpty())
        return Focus();
    if (command == QLatin1String("text"))
        return Text(argument);
    if (command == QLatin1String("struck"))
        return Struck(argument);
    if (command == QLatin1String("hint"))
        return Hint(argument);
    if (command == QLatin1String("scroll"))
        return Scroll(argument);
    if (command == QLatin1String("glyph"))
        return Glyph(argument);
    if (command == QLatin1String("caret"))
        return Caret(argument);
    if (command == QLatin1String("shown"))
        return Shown(argument);
    if (command == QLatin1String("selected"))
        return Selected(argument);
    if (command == QLatin1String("expanded"))
        return Expanded(argument);
    if (command == QLatin1String("checked"))
        return Checked(argument);
    if (command == QLatin1String("rows"))
        return Rows(argument);
    if (command == QLatin1String("status"))
        return Status();
    if (command == QLatin1String("action"))
        return ActionState(argument);
    if (command == QLatin1String("keys"))
        return MenuKeys(argument);
    if (command == QLatin1String("mark"))
        return Mark();
    if (command == QLatin1String("modal")) {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal ? ClassOf(modal) + QLatin1Char('|') + Field(modal->windowTitle()) : QStringLiteral("none");
    }
    // Answers "folder|offered name", taken from the active modal file dialog's directory and its
    // "fileNameEdit" field. The name field is empty when that child is absent.
    if (command == QLatin1String("chooser")) {
        // The file chooser up: the folder it shows and the name it offers.
        const auto* chooser = qobject_cast<const QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return QStringLiteral("none");
        const auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        return Field(chooser->directory().absolutePath()) + QLatin1Char('|') + Field(name ? name->text() : QString());
    }
    // No command matched, so a null string is returned.
    return {};
}

// Resolves a PATH with the same rules the queries use, for callers outside this file.
QWidget* WidgetAt(const QString& path)
{
    return FindWidget(path);
}

} // namespace probe
