#pragma once
// The small window that says the program waits for a slow radio, and its
// Cancel, which gives the run up: found as the operator sees them.
#include <QApplication>
#include <QLatin1String>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

// The wait window once it shows; nullptr before and after.
inline QProgressDialog* ShownWaitWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

// It says, under the title of the run's window, that the program waits for
// the radio.
inline ::testing::AssertionResult SaysItWaits(const QProgressDialog& wait, const QString& title)
{
    if (wait.windowTitle() != title)
        return ::testing::AssertionFailure() << "titled " << wait.windowTitle().toStdString();
    if (!wait.labelText().contains(QLatin1String("Waiting for the radio")))
        return ::testing::AssertionFailure() << "saying " << wait.labelText().toStdString();
    return ::testing::AssertionSuccess();
}

// Its Cancel button; nullptr when it has none.
inline QPushButton* WaitWindowCancel(const QProgressDialog& wait)
{
    for (QPushButton* button : wait.findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Cancel"))
            return button;
    return nullptr;
}

// The operator's hand: presses the wait window's Cancel once, as soon as it
// shows (and, when given, once when() holds), for as long as this lives.
class CancelOnceItWaits {
public:
    explicit CancelOnceItWaits(std::function<bool()> when = {})
        : m_when(std::move(when))
    {
        QObject::connect(&m_hand, &QTimer::timeout, [this] {
            if (m_when && !m_when())
                return;
            QProgressDialog* wait = ShownWaitWindow();
            QPushButton* cancel = wait ? WaitWindowCancel(*wait) : nullptr;
            if (cancel && !m_clicks++)
                cancel->click();
        });
        m_hand.start(20);
    }
    void Stop() { m_hand.stop(); }
    int Clicks() const { return m_clicks; }

private:
    std::function<bool()> m_when;
    QTimer m_hand;
    int m_clicks = 0;
};

} // namespace testsupport
