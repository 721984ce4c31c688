/*
 * Prompts the operator through a replaceable Prompter, chosen by instance(). While
 * setUnattended(true) holds, every call goes to the unattended prompter, which logs and answers
 * without showing anything. Otherwise calls go to the prompter from setInstance, which is the
 * interactive one by default. The interactive prompter turns an integer style into a QMessageBox:
 * the low four bits pick the button set, bits 0xF0 pick the icon, and bits 0xF00 give the index of
 * the default button. It stores that style on the box, so the answer is read from whichever set
 * the box shows when it closes. The amend functions find visible boxes by their exact text and
 * rewrite them in place.
 */
#include "platform/Prompter.h"

#include "platform/FileChooser.h"
#include "platform/WhileAway.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtGlobal>
#include <utility>

namespace platform {

namespace {

// No one is there to answer any more (the program was ended by a signal).
bool g_bUnattended = false;

// Shows real Qt boxes and file, colour and font choosers, blocking or asynchronous as each method
// requires.
class InteractivePrompter final : public Prompter {
public:
    int messageBox(QWidget* parent, const QString& text, const QString& caption, int style) override
    {
        // The parent may go while the box waits for the operator.
        const QPointer<QWidget> owner(parent);
        waitForOperator(parent);
        // The program was ended meanwhile, with no one to answer.
        if (g_bUnattended)
            return Prompter::instance().messageBox(owner.data(), text, caption, style);
        QMessageBox box(owner.data());
        Fill(box, text, caption, style);
        execRunWindow(&box);
        // AnswerOf reads the style the box holds now, so an amendMessageBoxButtons made while the
        // box was open decides how the click is translated.
        return AnswerOf(box);
    }

    void showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                        std::function<void(int answer)> answered) override
    {
        // Checked before creating the box, so no window appears once no one can answer. The
        // callback still gets the unattended answer.
        if (g_bUnattended) {
            Prompter::instance().showMessageBox(parent, text, caption, style, std::move(answered));
            return;
        }
        // The box owns itself: WA_DeleteOnClose frees it when it closes. The lambda uses the box
        // as its context, so the connection ends with it.
        auto* box = new QMessageBox(parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        Fill(*box, text, caption, style);
        QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
            if (answered)
                answered(AnswerOf(*box));
        });
        // Modal while the operator is here; while he works in another
        // program it waits for him without taking his keyboard.
        showRunWindow(box);
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override
    {
        // value(0) gives an empty string when the chooser was cancelled and the list is empty.
        return RunChooser(parent, caption, folder, filter, selectedFilter, QFileDialog::ExistingFile).value(0);
    }

    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              QString* selectedFilter) override
    {
        return RunChooser(parent, caption, folder, filter, selectedFilter, QFileDialog::ExistingFiles);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                         QString* selectedFilter) override
    {
        return RunChooser(parent, caption, path, filter, selectedFilter, QFileDialog::AnyFile).value(0);
    }

    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override
    {
        return RunChooser(parent, caption, folder, QString(), nullptr, QFileDialog::Directory).value(0);
    }

    std::optional<QColor> colour(QWidget* parent, const QColor& initial, const QString& caption) override
    {
        const QColor c = QColorDialog::getColor(initial, parent, caption);
        // QColorDialog returns an invalid colour when the operator cancels, which becomes nullopt.
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& caption) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent, caption);
        if (!ok)
            return std::nullopt;
        return f;
    }

    void amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style,
                         const QString& caption) override
    {
        // Every visible box whose text matches exactly is changed. When none matches, nothing
        // happens.
        for (QMessageBox* box : OpenBoxes(parent)) {
            if (box->text() != text)
                continue;
            box->setText(newText);
            // Unlike Fill, a style without icon bits clears the icon here, because setIcon(NoIcon)
            // removes it.
            box->setIcon(Icon(style));
            if (!caption.isEmpty())
                box->setWindowTitle(caption);
        }
    }

    void amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                                const QString& caption) override
    {
        for (QMessageBox* box : OpenBoxes(parent)) {
            if (box->text() != text)
                continue;
            // Taken before SetButtons adds the new set, because addButton only appends and the old
            // buttons must still be told apart.
            const QList<QAbstractButton*> old = box->buttons();
            SetButtons(*box, style);
            // The Escape button is pointed at the new set's way out, for example No for a Yes/No
            // set.
            QAbstractButton* wayOut = box->button(WayOut(ButtonsOf(style)).button);
            box->setEscapeButton(wayOut);
            for (QAbstractButton* button : old) {
                box->removeButton(button);
                // Kept, hidden, as long as the box: the box may still press
                // it for Escape or its close button, which then answers as
                // the new set's way out.
                button->setParent(box);
                button->hide();
                // A hidden old button that is still pressed forwards its click to the new way out.
                // The box then finishes with a button that AnswerOf can map.
                QObject::connect(button, &QAbstractButton::clicked, wayOut, &QAbstractButton::click);
            }
            box->setText(newText);
            box->setIcon(Icon(style));
            if (!caption.isEmpty())
                box->setWindowTitle(caption);
        }
    }

private:
    // Pairs the Qt button shown with the integer answer the caller gets back for it.
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };

    static void Fill(QMessageBox& box, const QString& text, const QString& caption, int style)
    {
        box.setWindowTitle(caption);
        box.setText(text);
        if (Icon(style) != QMessageBox::NoIcon)
            box.setIcon(Icon(style));
        SetButtons(box, style);
    }

    static QList<Button> ButtonsOf(int style)
    {
        // Style values outside the known sets fall back to a single OK button.
        switch (style & 0x0F) {
        case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default: return {{QMessageBox::Ok, IDOK}};
        }
    }

    // The box keeps its style: its answer is that of the buttons it offers
    // when answered, which an amendment may have changed.
    static constexpr const char* kStyle = "promptStyle";

    static void SetButtons(QMessageBox& box, int style)
    {
        // Overwrites any earlier style, which is what lets AnswerOf follow an amendment.
        box.setProperty(kStyle, style);
        const QList<Button> buttons = ButtonsOf(style);
        for (const Button& b : buttons)
            box.addButton(b.button);
        // For example, 0x100 in bits 0xF00 makes the second button the default. A value of 3 with
        // a two-button set is out of range, so no default is set and Qt chooses one.
        const int def = (style & 0xF00) >> 8;
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].button);
    }

    static int AnswerOf(const QMessageBox& box)
    {
        const QList<Button> buttons = ButtonsOf(box.property(kStyle).toInt());
        // If no button was clicked, clickedButton is null and standardButton gives NoButton. That
        // matches nothing in the loop below.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const Button& b : buttons)
            if (b.button == clicked)
                return b.answer;
        // Any click that matches no button of the current set answers as the set's way out.
        return WayOut(buttons).answer;
    }

    // What Escape and the window's own close button mean for the set.
    static Button WayOut(const QList<Button>& buttons)
    {
        // The first Cancel or No in list order wins. For the Yes/No/Cancel set the list is Yes,
        // No, Cancel, so No is the way out.
        for (const Button& b : buttons)
            if (b.answer == IDCANCEL || b.answer == IDNO)
                return b;
        // Sets with neither button fall back to the first one: OK for a lone OK, Abort for
        // Abort/Retry/Ignore. The list is never empty, because ButtonsOf always returns at least
        // one button.
        return buttons.first();
    }

    static QMessageBox::Icon Icon(int style)
    {
        // Only bits 0xF0 matter here. Unknown values give NoIcon, which Fill leaves unset.
        switch (style & 0xF0) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
        }
    }

    // A box without a parent is a window of its own.
    static QList<QMessageBox*> OpenBoxes(QWidget* parent)
    {
        QList<QMessageBox*> boxes;
        if (parent) {
            // findChildren searches all descendants, so boxes nested under child widgets of the
            // parent are found too.
            boxes = parent->findChildren<QMessageBox*>();
        } else {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    boxes << box;
        }
        QList<QMessageBox*> open;
        for (QMessageBox* box : boxes)
            if (box->isVisible())
                open << box;
        return open;
    }

    // As Qt's own static choosers do, with a chooser that lists by names only.
    static QStringList RunChooser(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter, QString* selectedFilter, QFileDialog::FileMode mode)
    {
        // The parent may take the chooser with it while it is shown.
        const QPointer<QFileDialog> dialog = NewFileChooser(parent, caption, folder, filter);
        // Runs on every return path. If the parent already destroyed the dialog, the QPointer is
        // null and deleting it does nothing.
        const auto done = qScopeGuard([dialog] { delete dialog.data(); });
        dialog->setFileMode(mode);
        // Whether to take a file that is there already is the caller's
        // question, asked through the prompter in its own words.
        if (mode == QFileDialog::AnyFile) {
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
        }
        if (mode == QFileDialog::Directory)
            dialog->setOption(QFileDialog::ShowDirsOnly);
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog->selectNameFilter(*selectedFilter);
        // The QPointer is checked before the dialog is used again, because the parent may have
        // destroyed it while exec ran.
        if (dialog->exec() != QDialog::Accepted || !dialog)
            return {};
        // The filter is written back only on acceptance. A cancel leaves the caller's value as it
        // was.
        if (selectedFilter)
            *selectedFilter = dialog->selectedNameFilter();
        return dialog->selectedFiles();
    }
};

InteractivePrompter g_interactive;
// The current prompter. setInstance(nullptr) puts it back to the interactive one.
Prompter* g_prompter = &g_interactive;

// No one is there to answer: what a box says goes to the error output, and
// each is answered as its way out would be, nothing chosen.
class UnattendedPrompter final : public Prompter {
public:
    int messageBox(QWidget*, const QString& text, const QString& caption, int style) override
    {
        // Logged before answering, so the question text is not lost. For example, a Yes/No box is
        // answered IDNO.
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        switch (style & 0x0F) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        case MB_YESNO: return IDNO;
        default: return IDOK;
        }
    }
    // Empty strings and nullopt read as a cancelled chooser, just as the interactive prompter
    // returns them.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString existingFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(QWidget*, const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return std::nullopt; }
    // The box was never shown: what it now says goes out as it would have.
    void amendMessageBox(QWidget*, const QString&, const QString& newText, int, const QString& caption) override
    {
        // With no caption, only the new text is logged, matching the base rule that an empty
        // caption leaves the title unchanged.
        if (caption.isEmpty())
            qWarning("%s", qPrintable(newText));
        else
            qWarning("%s: %s", qPrintable(caption), qPrintable(newText));
    }
};

// Returned by instance() whenever setUnattended(true) is in force.
UnattendedPrompter g_unattended;

} // namespace

// Default for prompters that cannot swap buttons: only the text, icon and caption change, through
// amendMessageBox.
void Prompter::amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                                      const QString& caption)
{
    amendMessageBox(parent, text, newText, style, caption);
}

// Default for prompters without asynchronous boxes: the question is answered synchronously, and
// the callback runs before this call returns.
void Prompter::showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                              std::function<void(int answer)> answered)
{
    const int answer = messageBox(parent, text, caption, style);
    if (answered)
        answered(answer);
}

// The unattended flag takes precedence over any prompter set with setInstance, which only matters
// again once the flag is cleared.
Prompter& Prompter::instance() { return g_bUnattended ? static_cast<Prompter&>(g_unattended) : *g_prompter; }
void Prompter::setUnattended(bool bUnattended) { g_bUnattended = bUnattended; }
void Prompter::setInstance(Prompter* prompter) { g_prompter = prompter ? prompter : &g_interactive; }

int messageBox(QWidget* parent, const QString& text, const QString& caption, int style)
{
    // Each free function looks up instance() at call time, so a switch to unattended applies to
    // the very next prompt.
    return Prompter::instance().messageBox(parent, text, caption, style);
}

void showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                    std::function<void(int answer)> answered)
{
    Prompter::instance().showMessageBox(parent, text, caption, style, std::move(answered));
}

void amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style, const QString& caption)
{
    Prompter::instance().amendMessageBox(parent, text, newText, style, caption);
}

void amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                            const QString& caption)
{
    Prompter::instance().amendMessageBoxButtons(parent, text, newText, style, caption);
}

int errorBox(QWidget* parent, const QString& description, const QString& reason)
{
    // A non-empty reason goes on its own line. For example, "Cannot save" with "Disk full" becomes
    // "Cannot save -\nDisk full".
    const QString text = reason.isEmpty() ? description : QStringLiteral("%1 -\n%2").arg(description, reason);
    return messageBox(parent, text, QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}

} // namespace platform
