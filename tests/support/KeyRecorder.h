#pragma once
// An event filter that notes the text of every key pressed at what it
// watches, and lets the key go on.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>

namespace testsupport {

class KeyRecorder : public QObject {
public:
    explicit KeyRecorder(QString& keys) : m_keys(keys) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_keys += static_cast<QKeyEvent*>(event)->text();
        return false;
    }

private:
    QString& m_keys;
};

} // namespace testsupport
