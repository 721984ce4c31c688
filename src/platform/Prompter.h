#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Button sets and answers in the design's terms (the values of the Windows
// message-box constants, which stored settings and callers compare against).
// Plain ints, so styles combine with '|' as callers expect.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONNONE = 0x0;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_DEFBUTTON1 = 0x0;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Every message box, file, folder, colour and font chooser of both programs
// goes through here, so tests answer them without a modal loop.
class Prompter {
public:
    virtual ~Prompter() = default;

    // style = buttons | icon | default button. Returns an IDxxx answer.
    virtual int messageBox(QWidget* parent, const QString& text, const QString& caption, int style) = 0;
    // The same box, but the caller does not wait for it: it shows and this
    // returns, and answered (if any) is called with the answer from the
    // event loop once the operator gives it. For a handler of an event (an
    // answer from another program, a timer, a socket) that must finish its
    // work however long the operator takes. A prompter that answers without
    // showing anything may answer from within the call; this one does.
    virtual void showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                                std::function<void(int answer)> answered);
    // Empty string: cancelled. filter is in Qt's form ("Text (*.txt *.TXT);;All (*)").
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter, QString* selectedFilter = nullptr) = 0;
    // A name chosen to save under; a file there already is taken without a
    // word (the caller asks about it, as it asks every question, through a
    // message box of this prompter).
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
    virtual std::optional<QColor> colour(QWidget* parent, const QColor& initial, const QString& caption) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& caption) = 0;
    // A message box of parent's still open with this text says what no
    // longer holds: it shows newText, with the icon of style and the caption
    // (unless empty: it keeps its own), until it is answered. Nothing when no
    // such box is open.
    virtual void amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style,
                                 const QString& caption) = 0;
    // As amendMessageBox, and the box offers the buttons of style from then
    // on, answered as they are: a question that no longer stands is no
    // longer asked. A prompter that shows nothing amends the text alone.
    virtual void amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                                        const QString& caption);

    static Prompter& instance();
    // nullptr restores the real, interactive prompter.
    static void setInstance(Prompter* prompter);
    // The program ends with no one to answer (ended by a signal): from now
    // on a message box is written to the error output, "caption: text", and
    // answered as its Cancel, No or OK would be; choosers choose nothing.
    static void setUnattended(bool bUnattended);
};

// Shorthands.
int messageBox(QWidget* parent, const QString& text, const QString& caption, int style = MB_OK);
void showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                    std::function<void(int answer)> answered = {});
// The design's error box: caption "Error", text "%s -\n%s" when a reason is given.
int errorBox(QWidget* parent, const QString& description, const QString& reason = QString());
void amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style,
                     const QString& caption = QString());
void amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                            const QString& caption = QString());

} // namespace platform
