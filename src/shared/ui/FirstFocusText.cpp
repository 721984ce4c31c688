#include "shared/ui/FirstFocusText.h"

#include "shared/edit/OXMaskedEdit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
void SelectText(QWidget* field)
{
    if (!field || qobject_cast<COXMaskedEdit*>(field))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable() && combo->lineEdit() &&
                                                              !qobject_cast<COXMaskedEdit*>(combo->lineEdit()))
        combo->lineEdit()->selectAll();
}
} // namespace

void CFirstFocusText::SelectFocusText(QWidget* pWindow)
{
    SelectText(pWindow ? pWindow->focusWidget() : nullptr);
}

void CFirstFocusText::Install(QWidget* pDialog)
{
    if (pDialog)
        pDialog->installEventFilter(new CFirstFocusText(pDialog));
}

CFirstFocusText::CFirstFocusText(QWidget* pDialog) : QObject(pDialog) {}

bool CFirstFocusText::ToFirstField(QWidget* pDialog)
{
    QWidget* field = m_pFirstField;
    if (field && field->isEnabled() && field->focusPolicy() != Qt::NoFocus && field->isVisibleTo(pDialog)) {
        field->setFocus(Qt::OtherFocusReason);
        SelectText(field);
        return true;
    }
    // Without a field to go back to, the window system chooses as it did
    // the first time, and not the control that had the keyboard last.
    if (QWidget* last = pDialog->focusWidget())
        last->clearFocus();
    return false;
}

bool CFirstFocusText::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QWidget*>(watched);
    if (dialog && event->type() == QEvent::Show) {
        // Brought back from its icon the window is the same window; opened
        // again, it opens as it did the first time.
        const bool reopened = !event->spontaneous() && m_bOpened;
        m_bPending = !(reopened && ToFirstField(dialog));
    }
    if (dialog && event->type() == QEvent::WindowActivate && m_bPending) {
        m_bPending = false;
        QPointer<QWidget> guarded(dialog);
        QTimer::singleShot(0, this, [this, guarded] {
            if (!guarded)
                return;
            SelectFocusText(guarded);
            if (!m_bOpened) {
                m_bOpened = true;
                QWidget* field = guarded->focusWidget();
                if (field && field != guarded && guarded->isAncestorOf(field))
                    m_pFirstField = field;
            }
        });
    }
    return QObject::eventFilter(watched, event);
}
