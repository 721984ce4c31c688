#pragma once
// The control that has the keyboard is marked by a ring along its edge, in
// the selection colour and white so that it shows on any face: Space and Return act
// on it, and the panel's own buttons, drawn by the program, show no focus of
// their own, nor do the style's faint marks show well. Text fields are left
// to their caret, texts to their selection. One mark for the application, moved to whichever control
// takes the keyboard.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class CFocusMark : public QObject {
    Q_OBJECT
public:
    static void Install();
    // Whether a control with the keyboard is marked (a text field is not).
    static bool Marks(const QWidget* pWidget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFocusMark();
    void Follow(QWidget* pNow);
    void Place();

    QPointer<QWidget> m_target;
    // Splitters between the control and the widget holding the mark.
    QList<QPointer<QWidget>> m_between;
    QList<QPointer<QWidget>> m_strips;
};
