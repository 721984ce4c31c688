#pragma once
// Helpers of the organisers' widget tests: acting on a modal dialog once it
// runs, a receiver that records registered messages, and a hook that acts
// on each event of an object before the object has it.
#include "shared/RegisteredEvent.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace orgtest {

// Runs the action on the first modal window of type T that comes up.
template <class T>
void whenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// Records the registered messages it receives.
class Receiver : public QObject {
public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    bool event(QEvent* e) override
    {
        if (e->type() >= QEvent::User) {
            auto* m = static_cast<CRegisteredEvent*>(e);
            messages.append({m->message(), m->wParam(), m->lParam()});
            return true;
        }
        return QObject::event(e);
    }
    QList<Message> messages;
};

// Runs the action on every event of the watched object, before the object
// handles it (the event then goes on to it), for as long as the hook lives.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<void(QEvent*)> action) : m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_action(event);
        return false;
    }

private:
    std::function<void(QEvent*)> m_action;
};

} // namespace orgtest
