#include "shared/ui/FocusMark.h"

#include <QAbstractSpinBox>
#include <QRect>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPoint>
#include <QSplitter>
#include <QTextEdit>
#include <algorithm>

namespace {

// One edge of the ring: three pixels deep, the two outer ones in the
// selection colour, the inner one white, so that one of them stands out on
// any face, dark or light. Four opaque strips rather than one transparent
// overlay: a control's own repaints never have to paint under the mark.
class FocusStrip : public QWidget {
public:
    FocusStrip(QWidget* pParent, Qt::Edge edge) : QWidget(pParent), m_edge(edge)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    Qt::Edge Edge() const { return m_edge; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
        // The white line runs along the inner side, across the other strips' ends.
        QRect inner;
        switch (m_edge) {
        case Qt::TopEdge: inner = QRect(kDepth - 1, kDepth - 1, width() - 2 * (kDepth - 1), 1); break;
        case Qt::BottomEdge: inner = QRect(kDepth - 1, 0, width() - 2 * (kDepth - 1), 1); break;
        case Qt::LeftEdge: inner = QRect(kDepth - 1, 0, 1, height()); break;
        case Qt::RightEdge: inner = QRect(0, 0, 1, height()); break;
        }
        painter.fillRect(inner, Qt::white);
    }

public:
    static constexpr int kDepth = 3;

private:
    Qt::Edge m_edge;
};

QPointer<CFocusMark>& installed()
{
    static QPointer<CFocusMark> mark;
    return mark;
}

} // namespace

CFocusMark::CFocusMark() : QObject(QCoreApplication::instance())
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

void CFocusMark::Install()
{
    if (installed() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installed() = new CFocusMark;
    installed()->Follow(QApplication::focusWidget());
}

bool CFocusMark::Marks(const QWidget* pWidget)
{
    if (!pWidget || pWidget->isWindow() || pWidget->width() < 8 || pWidget->height() < 8)
        return false;
    // A caret shows where typing goes.
    if (const auto* line = qobject_cast<const QLineEdit*>(pWidget))
        return line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(pWidget))
        return text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(pWidget))
        return plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(pWidget))
        return spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(pWidget))
        return !combo->isEditable();
    // A text takes the keyboard only to have a part of it chosen, which its
    // selection shows; its letters run to its edges, where the ring would lie
    // over them (every message box's text, clicked on, lost its first
    // letters and its top and bottom rows).
    if (qobject_cast<const QLabel*>(pWidget))
        return false;
    return true;
}

void CFocusMark::Follow(QWidget* pNow)
{
    if (m_target)
        m_target->removeEventFilter(this);
    for (QWidget* between : std::as_const(m_between))
        if (between)
            between->removeEventFilter(this);
    m_between.clear();
    m_target = Marks(pNow) && pNow->parentWidget() ? pNow : nullptr;
    for (QWidget* strip : std::as_const(m_strips))
        if (strip)
            strip->hide();
    if (!m_target)
        return;
    m_target->installEventFilter(this);
    // Beside the control rather than inside it, so that none of its own
    // children (a scroll area's view and bars) covers the mark. A splitter
    // takes every child for a pane of its own: the mark goes beside it.
    QWidget* holder = m_target->parentWidget();
    while (qobject_cast<QSplitter*>(holder) && holder->parentWidget()) {
        holder->installEventFilter(this);
        m_between << holder;
        holder = holder->parentWidget();
    }
    if (m_strips.size() != 4 || std::any_of(m_strips.cbegin(), m_strips.cend(), [](const auto& p) { return !p; })) {
        for (QWidget* strip : std::as_const(m_strips))
            delete strip;
        m_strips.clear();
        for (Qt::Edge edge : {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge})
            m_strips << new FocusStrip(holder, edge);
    } else {
        for (QWidget* strip : std::as_const(m_strips))
            strip->setParent(holder);
    }
    Place();
}

void CFocusMark::Place()
{
    if (!m_target || !m_target->parentWidget() || m_strips.isEmpty() || !m_strips.first())
        return;
    QWidget* holder = m_strips.first()->parentWidget();
    if (!holder || !(holder == m_target->parentWidget() || holder->isAncestorOf(m_target)))
        return;
    const QRect r(m_target->mapTo(holder, QPoint(0, 0)), m_target->size());
    constexpr int d = FocusStrip::kDepth;
    for (QWidget* strip : std::as_const(m_strips)) {
        if (!strip || strip->parentWidget() != holder)
            continue;
        switch (static_cast<FocusStrip*>(strip)->Edge()) {
        case Qt::TopEdge: strip->setGeometry(r.left(), r.top(), r.width(), d); break;
        case Qt::BottomEdge: strip->setGeometry(r.left(), r.bottom() + 1 - d, r.width(), d); break;
        case Qt::LeftEdge: strip->setGeometry(r.left(), r.top() + d, d, r.height() - 2 * d); break;
        case Qt::RightEdge: strip->setGeometry(r.right() + 1 - d, r.top() + d, d, r.height() - 2 * d); break;
        }
        strip->setVisible(m_target->isVisible());
        strip->raise();
    }
}

bool CFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_target ||
            std::any_of(m_between.cbegin(), m_between.cend(), [watched](const auto& w) { return w == watched; }))
            // Laid out again, or shown or hidden with its window.
            QMetaObject::invokeMethod(this, &CFocusMark::Place, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
