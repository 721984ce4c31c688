/*
 * A read-only, unwrapped text view that the application takes as its log once OnInitialUpdate has
 * run, and the MDI frame that holds it. AppendLine adds timestamped lines at the end and keeps a
 * character count in the edit control's own reckoning; Erase resets both. Command routing asks
 * UpdateCommand and OnCommand, which handle Copy only, and closing the frame hides it rather than
 * deleting it.
 */
#include "brevio/core/LogView.h"

#include "brevio/core/PSK31App.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTextCursor>
#include <QTime>

CPSK31BrevioView::CPSK31BrevioView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Selected and copied from the keyboard too (Shift with the arrows, Ctrl+A).
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only text on white, not on the grey of a disabled field.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

CPSK31BrevioView::~CPSK31BrevioView()
{
    // The application's pointer is cleared only if it still names this view.
    if (TheApp().GetLogView() == this)
        TheApp().SetLogView(nullptr);
}

void CPSK31BrevioView::OnInitialUpdate()
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    // Courier 10 is used when the font database has that family; otherwise the system's fixed font
    // is used.
    if (!QFontDatabase::families().contains(font.family()))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    TheApp().SetLogView(this);
    CPSK31App::LogPrintf("Logfile ready");
    CPSK31App::LogPrintf("%s", "");
}

void CPSK31BrevioView::AppendLine(const QString& strText)
{
    // The log follows its end, unless the operator scrolled up to read.
    QScrollBar* bar = verticalScrollBar();
    // Whether to follow is judged before inserting, since the insert raises the maximum.
    const bool follow = bar->value() >= bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString added;
    // The break goes before every line but the first, so the text never ends in an empty line. An
    // empty string adds only the break, with no time.
    if (m_nLength > 0)
        added += QStringLiteral("\n");
    if (!strText.isEmpty())
        added += QTime::currentTime().toString(QStringLiteral("HH:mm:ss "));
    added += strText;
    cursor.insertText(added);
    if (follow)
        bar->setValue(bar->maximum());
    // Characters as the edit control counts them: a line break is CR LF.
    m_nLength += int(added.size()) + (m_nLength > 0 ? 1 : 0);
}

void CPSK31BrevioView::Erase()
{
    clear();
    m_nLength = 0;
}

CPSK31BrevioView* CPSK31BrevioView::InFront(const QMdiSubWindow* pActive)
{
    // The view is returned only when the active window is the log frame.
    return pActive && pActive == TheApp().GetLogFrame() ? TheApp().GetLogView() : nullptr;
}

bool CPSK31BrevioView::UpdateCommand(int nCommand, bool& bEnabled) const
{
    switch (nCommand) {
    case kCopy:
        bEnabled = textCursor().hasSelection();
        return true;
    case kCut:
    // These are claimed but greyed out; any other command returns false and passes on.
    case kPaste:
    case kSave:
    case kPrint:
        bEnabled = false;
        return true;
    default:
        return false;
    }
}

bool CPSK31BrevioView::OnCommand(int nCommand)
{
    if (nCommand != kCopy)
        return false;
    copy();
    return true;
}

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setWindowTitle(QStringLiteral("Logfile"));
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // Ignored so the frame survives; the application hides it.
    event->ignore();
    TheApp().HideView(this);
}
