#pragma once
// Watches, from the X server's side, how often the window manager takes in a
// program's window: each time the window is mapped as a managed window, the
// window manager reparents it into a frame of its own. A window shown once
// is taken in once; one mapped, unmapped and mapped again twice.
//
//   XMapWatch watch(x);
//   ASSERT_TRUE(watch.Start());
//   ... the operator's action that shows the window ...
//   EXPECT_EQ(watch.TakenIn(window), 1);
#include <QProcess>
#include <QString>

class XServer;

class XMapWatch {
public:
    explicit XMapWatch(const XServer& server) : m_server(server) {}
    ~XMapWatch();

    // True once the watch sees the display's events.
    bool Start();
    // How many times, since Start, the window was put into a frame.
    int TakenIn(qulonglong window);
    QString ErrorText() const { return m_error; }

private:
    void Read();

    const XServer& m_server;
    QProcess m_process;
    QString m_events;
    QString m_error;
};
