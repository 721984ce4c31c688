#include "shared/ui/FirstFocusText.h"

#include "shared/edit/OXMaskedEdit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void CFirstFocusText::SelectFocusText(QWidget* pWindow)
{
    QWidget* field = pWindow ? pWindow->focusWidget() : nullptr;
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

void CFirstFocusText::Install(QWidget* pDialog)
{
    if (pDialog)
        pDialog->installEventFilter(new CFirstFocusText(pDialog));
}

CFirstFocusText::CFirstFocusText(QWidget* pDialog) : QObject(pDialog) {}

bool CFirstFocusText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        m_bPending = true;
    if (event->type() == QEvent::WindowActivate && m_bPending) {
        m_bPending = false;
        QPointer<QWidget> dialog = qobject_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [dialog] { SelectFocusText(dialog); });
    }
    return QObject::eventFilter(watched, event);
}
