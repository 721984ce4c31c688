#pragma once
// The keys of a dialog's list that stand for the dialog's own commands, as in
// any list of the desktop: Insert its New, Delete its Delete, and the Menu key
// or Shift+F10 the list's context menu at the current item. A command runs
// only while it is enabled, exactly as its toolbar button or push button.
#include <QObject>
#include <QPoint>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QEvent;

class CListKeys : public QObject {
    Q_OBJECT
public:
    enum class Key { None, New, Delete, Menu };
    // What a key press on the list stands for.
    static Key KeyFor(int key, Qt::KeyboardModifiers modifiers);

    struct Command {
        std::function<bool()> enabled;
        std::function<void()> run;
        bool Exists() const { return bool(run); }
    };

    // Lives as long as the list; a command without run has no key.
    CListKeys(QAbstractItemView* pList, Command newCommand, Command deleteCommand);

    // Where the keyboard's context menu opens, in the list's viewport: the
    // middle of the current item, or of the first selected one, or the
    // viewport's corner when there is neither.
    static QPoint MenuPoint(const QAbstractItemView* pList);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Run(const Command& command);
    void OpenMenu();

    QAbstractItemView* m_pList;
    Command m_new;
    Command m_delete;
};
