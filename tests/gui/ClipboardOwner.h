#pragma once
// The X clipboard and primary selection of a test's display held by a
// program of the test's own (xclipserve), as when the operator has copied
// text in another program or selected it there. A program on the display
// that pastes asks that program for the text, as it would any other.
//
//   ClipboardOwner board(X());
//   ASSERT_TRUE(board.Hold(QStringLiteral("14.074"))) << board.ErrorText();
//   ASSERT_TRUE(board.Hold(QStringLiteral("3.5"), QStringLiteral("7.074")));  // and the selection
//   ASSERT_TRUE(board.OfferDrag(QStringLiteral("14.074")));  // a window "xclipserve" to drag it from
//   EXPECT_EQ(board.Text(), QStringLiteral("14.074"));       // what a paste elsewhere gets
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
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
    // What another program pasting now gets from the display's clipboard;
    // nullopt, with ErrorText, when it could not be asked.
    std::optional<QString> Text();
    // A window titled "xclipserve" of that program, from which a press and a
    // move drag the text as another program's text is dragged.
    bool OfferDrag(const QString& text);
    qint64 Pid() const { return m_process.processId(); }
    // "dropped" or "refused" once a drag from the window has ended,
    // "accepted" while the window under the pointer would take the text,
    // else "".
    QString DragOutcome();
    void Release();
    QString ErrorText() const { return m_error; }

private:
    bool Start(const QStringList& arguments);

    const XServer& m_server;
    QByteArray m_said;
    QProcess m_process;
    QString m_error;
};
