/*
 * Checks Qt windows for keyboard mnemonic faults: labels that would draw a literal '&', one letter
 * claimed by two controls of a window, and menu-bar titles with no letter. The public functions
 * walk a window's children and return one text line per problem. accessKeyProblemsOfEveryPage
 * repeats the check with each tab page made current in turn. installMnemonicGuard adds one
 * application-wide event filter, which runs these checks on each Show of a window, or of a page in
 * a stacked widget, and reports findings as gtest failures of the running test.
 */
#include "support/MnemonicGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// A label with a buddy turns its '&' into an underline, and rich or markdown text reads '&' as
// markup, so only plain text without a buddy is examined.
bool showsLiteralAmpersand(const QLabel* label)
{
    if (label->buddy())
        return false;
    const QString text = label->text();
    if (label->textFormat() == Qt::RichText || label->textFormat() == Qt::MarkdownText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return false;
    // The loop stops one short of the end, so a trailing '&' is never flagged. "A & B" passes
    // because a space follows, while "&Find" and "&&" are reported.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        const QChar next = text[i + 1];
        // "Frequency & Mode" is meant as it stands; "&Find:" and "&&" are not.
        if (next.isLetterOrNumber() || next == QLatin1Char('&'))
            return true;
    }
    return false;
}

// Class name plus the quoted title when there is one, as in QDialog "Settings".
QString describe(const QWidget* window)
{
    const QString title = window->windowTitle();
    return QString::fromLatin1(window->metaObject()->className()) +
           (title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title));
}

// The platform's own windows, which the programs only call up.
bool IsPlatformWindow(const QWidget* window)
{
    return qobject_cast<const QFileDialog*>(window) || qobject_cast<const QColorDialog*>(window) ||
           qobject_cast<const QFontDialog*>(window) || window->windowType() == Qt::Popup ||
           window->windowType() == Qt::ToolTip;
}

class Guard : public QObject {
protected:
    // Always returns false, so the Show event still reaches the widget and the filter only
    // observes.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return false;
        // A window being shown gets both checks: ampersands in all its labels, then key problems.
        // A page only triggers the key check, run against its whole window.
        if (widget->isWindow()) {
            for (const QString& text : literalMnemonics(widget))
                ADD_FAILURE() << "A label of " << describe(widget).toStdString() << " shows its '&': \""
                              << text.toStdString() << "\" (give it a buddy or drop the '&')";
            CheckKeys(widget);
            return false;
        }
        // A page coming up in a window already shown: the letters on it
        // meet those of the window around it. (The page it replaces has gone
        // before the new one shows.)
        if (qobject_cast<QStackedWidget*>(widget->parentWidget()) && widget->window()->isVisible())
            CheckKeys(widget->window());
        return false;
    }

private:
    // Platform dialogs, popups and tooltips are skipped before any key check.
    static void CheckKeys(QWidget* window)
    {
        if (IsPlatformWindow(window))
            return;
        for (const QString& problem : accessKeyProblems(window))
            ADD_FAILURE() << describe(window).toStdString() << ": " << problem.toStdString();
    }
};

} // namespace

// The root is added by hand when it is a label, since findChildren returns only descendants.
QStringList literalMnemonics(const QWidget* root)
{
    QStringList texts;
    if (!root)
        return texts;
    QList<const QLabel*> labels;
    if (auto* self = qobject_cast<const QLabel*>(root))
        labels << self;
    for (const QLabel* label : root->findChildren<QLabel*>())
        labels << label;
    for (const QLabel* label : labels)
        if (showsLiteralAmpersand(label))
            texts << label->text();
    return texts;
}

QStringList mnemonicClashes(const QWidget* window)
{
    // owners maps each underlined key, as portable text such as "Alt+T", to the texts that claim
    // it. Every key with more than one claimant becomes a clash line, listed in QMap key order.
    QMap<QString, QStringList> owners;
    auto claim = [&](const QString& text, const QWidget* owner) {
        // A text with no mnemonic gives an empty sequence, which claim ignores.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            owners[key.toString(QKeySequence::PortableText)]
                << QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(owner->metaObject()->className()));
    };
    // Disabled controls count: one is enabled as the operator works (Apply
    // after a change), and then meets the other.
    auto shown = [window](const QWidget* w) { return w == window || w->isVisibleTo(window); };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (shown(button))
            claim(button->text(), button);
    for (const QGroupBox* box : window->findChildren<QGroupBox*>())
        if (shown(box))
            claim(box->title(), box);
    // A label claims its letter only when its buddy is shown too; without a buddy the letter moves
    // focus nowhere.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && label->buddy() && shown(label->buddy()))
            claim(label->text(), label);
    for (const QTabBar* bar : window->findChildren<QTabBar*>())
        if (shown(bar))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    claim(bar->tabText(i), bar);
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return clashes;
}

QStringList menuTitlesWithoutLetter(const QWidget* window)
{
    QStringList titles;
    if (!window)
        return titles;
    // findChildren also reaches menu bars inside child windows, so bars belonging to another
    // window are skipped.
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window || !(bar == window || bar->isVisibleTo(window)))
            continue;
        for (const QAction* title : bar->actions())
            if (title->isVisible() && !title->isSeparator() && !title->text().isEmpty() &&
                QKeySequence::mnemonic(title->text()).isEmpty())
                titles << QStringLiteral("%1 (%2): no letter").arg(title->text(), QString::fromLatin1(bar->metaObject()->className()));
    }
    return titles;
}

QStringList accessKeyProblems(const QWidget* window)
{
    return mnemonicClashes(window) + menuTitlesWithoutLetter(window);
}

QStringList accessKeyProblemsOfEveryPage(QWidget* window)
{
    QStringList problems;
    if (!window)
        return problems;
    // Lines are compared with their page prefix. A problem that persists on every page is
    // therefore listed once per page title, while an identical prefixed line from a second tab
    // control is kept only once.
    auto add = [&](const QString& where) {
        for (const QString& problem : accessKeyProblems(window))
            if (!problems.contains(where + problem))
                problems << where + problem;
    };
    add(QString());
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window || !tabs->isVisibleTo(window))
            continue;
        // Pages come up at once: no events run here, where a test's own
        // timers (one that closes the window) could come in between.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // The page's own window title names it when set, otherwise its tab text.
            const QString title = tabs->widget(i)->windowTitle().isEmpty() ? tabs->tabText(i)
                                                                            : tabs->widget(i)->windowTitle();
            add(title + QStringLiteral(": "));
        }
        // Restores the page each tab control showed before the walk.
        tabs->setCurrentIndex(shown);
    }
    return problems;
}

void installMnemonicGuard()
{
    // The static pointer makes repeated calls install a single filter, which is never removed and
    // stays for the rest of the process.
    static Guard* guard = nullptr;
    if (!guard) {
        guard = new Guard;
        qApp->installEventFilter(guard);
    }
}

} // namespace testsupport
