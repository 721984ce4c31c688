#pragma once
// The X clipboard and primary selection of a test's display held by a
// program of the test's own (xclipserve), as when the operator has copied
// text in another program or selected it there. A program on the display
// that pastes asks that program for the text, as it would any other.
//
//   ClipboardOwner board(X());
//   ASSERT_TRUE(board.Hold(QStringLiteral("14.074"))) << board.ErrorText();
//   ASSERT_TRUE(board.Hold(QStringLiteral("3.5"), QStringLiteral("7.074")));  // and the selection
#include <QProcess>
#include <QString>
#include <optional>

class XServer;

class ClipboardOwner {
public:
    explicit ClipboardOwner(const XServer& server) : m_server(server) {}
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // The clipboard holds the text (and the selection the one given) once
    // this returns true; what was held before is let go.
    bool Hold(const QString& clipboard, const std::optional<QString>& selection = std::nullopt);
    void Release();
    QString ErrorText() const { return m_error; }

private:
    const XServer& m_server;
    QProcess m_process;
    QString m_error;
};
