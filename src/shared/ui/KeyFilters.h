#pragma once
// The program's filters of the keys typed and of where the keyboard goes,
// asked in one order, stated here, whenever each of them came. Qt asks the
// filters of the whole application the one installed last first: one that
// came with a window (the main window's digit-row keys) or for a moment (a
// window being handed the keyboard) went before those of the start, whatever
// each one expected. Here one filter of the application, installed at
// start-up, asks each of them in the order of Stage; a key that one of them
// takes goes no further.
//
// Filters of the application installed for a short while see events before
// all of these, as is right while they last: the splash screen's (the first
// key or click only takes it away), and those that hold input back while
// the program waits (for the radio, or with its windows out of reach).
// A window area watches the keys of the whole application itself from when
// it is made (its Ctrl+Tab): the chain goes before it again then (ComeFirst).
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

class CKeyFilters : public QObject {
public:
    // In the order in which they see an event, first to last.
    enum Stage {
        // Keys typed while a window the program has just shown waits for the
        // keyboard: held for it, wherever they came (CKeyboardHandover).
        KeyboardHandover,
        // Keys typed into an open menu, where a letter of no item closes it,
        // and keys still sent to a menu that has closed: handed on to where
        // the keyboard is (CMenuBarKeyboard).
        MenuLetters,
        // A key at a part of a window that is out of sight goes to the shown
        // part around it, or nowhere (CKeysInSight): the stages below see it
        // where it belongs.
        KeysInSight,
        // The main window's own keys: its digit-row keys (CMenuAccelerators)
        // and Ctrl+Tab among the windows of its window area (CMdiCaption).
        WindowKeys,
        // F1 opens the guide, wherever the keyboard is (CHelpKey).
        HelpKey,
        // Alt with a letter types nothing in a text field (CAltLetterKeys),
        // once every stage above has had the key as a command.
        AltLetters,
        // Where the keyboard goes when the control holding it hides or its
        // window gets it back (CKeyboardFallback), and when a window that had
        // it closes (CFocusReturn).
        KeyboardHome,
        FocusReturn,
    };
    using Filter = std::function<bool(QObject* watched, QEvent* event)>;

    // At start-up, before the first window: the chain, with the filters of
    // the start in their places. help: what F1 runs; none in a program whose
    // F1 is a key of its own.
    static void Install(std::function<void()> help);
    // The filter is asked in its stage's place, after those of the stage
    // added before it, for as long as pOwner lives or until Remove(pOwner).
    static void Add(Stage stage, QObject* pOwner, Filter filter);
    static void Remove(const QObject* pOwner);
    // Asks the chain again before every filter of the application installed
    // since the start.
    static void ComeFirst();

    // A key the program hands on, as if the operator had typed it where
    // pTarget is: a shortcut of its window takes it unless the control
    // claims it, and the stages take it for the keyboard's own (a hidden
    // pane gets none of it).
    static void HandOn(QWidget* pTarget, const QKeyEvent& key);
    // Whether the event is the keyboard's: from the window system, or handed
    // on by HandOn.
    static bool FromKeyboard(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKeyFilters();
    static CKeyFilters* Chain();

    struct Entry {
        Stage stage;
        QPointer<QObject> owner;
        Filter filter;
    };
    QList<Entry> m_entries;  // in the order they are asked
};
