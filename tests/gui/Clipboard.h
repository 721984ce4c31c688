#pragma once
// The X clipboard of a test's display, owned by another program
// (xclipboard) as when the operator copies text in another application:
// what Ctrl+V, Shift+Insert, a context menu's Paste and a middle click
// paste there. The text stays on it until the object goes.
//
//   Clipboard clipboard(X());
//   ASSERT_TRUE(clipboard.Put("line one\nline two")) << clipboard.ErrorText();
#include "XServer.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class Clipboard {
public:
    explicit Clipboard(const XServer& server) : m_server(server) {}
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // The text on the clipboard and the primary selection, once served.
    bool Put(const QString& text);
    QString ErrorText() const { return m_error; }

private:
    void Stop();

    const XServer& m_server;
    QTemporaryDir m_dir;
    QProcess m_owner;
    QString m_error;
};
