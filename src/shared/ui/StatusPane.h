#pragma once
// A status bar pane: a label in a holder that tells the bar about a new text
// only when the text changes the room the pane asks for. A label straight in
// the bar has the bar, and the main window around it with every bar and
// docked window, laid out anew at each new text (the clock's, every second),
// though nothing moves.
#include <QSize>
#include <QWidget>

class QEvent;
class QLabel;
class QResizeEvent;

class CStatusPane : public QWidget {
public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The label that shows the pane's text, as large as the pane.
    QLabel* Label() const { return m_pLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pLabel = nullptr;
    QSize m_hint;
    QSize m_minimumHint;
};
