#pragma once
// A window the program has just shown for a command (Enter Frequency, a tool
// window, a floating bar) gets the keyboard only once the window manager
// hands it over, a moment later. Keys the operator types meanwhile reach the
// window he left, where they would act on its controls (digits there start
// a new frequency entry each, Return opens Enter Frequency again): so until
// the new window has the keyboard they are held, and then given to it in
// the order typed, as if typed once it had it. Given up (the keys held
// dropped) when the window is gone or never gets the keyboard within two
// seconds, at a click elsewhere, or when the operator goes over to another
// program.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QKeyEvent;

class CKeyboardHandover : public QObject {
public:
    // pWindow has been asked to take the keyboard.
    static void Expect(QWidget* pWindow);
    static constexpr int kLongestMs = 2000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        int type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        quint32 virtualKey;
        quint32 nativeModifiers;
        QString text;
        bool autoRepeat;
        ushort count;
    };
    explicit CKeyboardHandover(QWidget* pWindow);
    bool Waiting() const;
    void Hold(const QKeyEvent& event);
    void Replay();
    void End();

    QPointer<QWidget> m_pWindow;
    QElapsedTimer m_clock;
    QList<Key> m_held;
    QSet<int> m_pressed;  // keys whose press is held
    bool m_bActive = false;  // the window has the keyboard; the keys held go to it next
};
