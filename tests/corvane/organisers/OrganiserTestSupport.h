#pragma once
// Helpers of the organisers' widget tests: acting on a modal dialog once it
// runs, a receiver that records registered messages, and a hook that acts
// on each event of an object before the object has it.
#include "shared/RegisteredEvent.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace orgtest {

// Runs the action on the first modal window of type T that comes up, once
// ready(window) holds, if given: a window that first reads the radio runs
// the program's timers while it waits for each answer, and an action then
// would act on a window half read. Past the longest wait of the test the
// action runs anyway, to fail on what it finds.
template <class T>
void whenModal(std::function<void(T*)> action, std::function<bool(T*)> ready = {})
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, ready, clock] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && (!ready || ready(dialog) || clock.elapsed() > testsupport::longestWaitMs())) {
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
