/*
 * Provides a toolbar showing the distance and beam heading from the operator's own locator, taken
 * from the settings, to another locator typed in or sent by a registered message. SetupControls
 * builds a locator field and two sunken labels once, sized from the system font, and restores the
 * last valid station from the registry. OnLocator either takes the locator from the message or,
 * given null, reads the field. It runs the static Compute and puts the texts in the labels; a
 * valid pair also sets the window title and stores the station.
 */
#include "brevio/tools/DistanceBar.h"

#include "brevio/core/Locator.h"
#include "brevio/core/LocatorEdit.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/ui/BaseDialog.h"

#include <QAction>
#include <QActionEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <QLabel>

namespace {
const QString kStationValue = QStringLiteral("Distance: Station");

// A gap of the given width between the bar's fields.
QWidget* Gap(QWidget* parent, int nWidth)
{
    auto* gap = new QWidget(parent);
    gap->setFixedWidth(nWidth);
    return gap;
}
} // namespace

QString CDistanceBar::FormatDistance(double dDistance, bool bKilometres)
{
    // The unit word follows the figure, " kms" or " miles", chosen by the same flag that chose the
    // value.
    return GroupedFigureText(dDistance) + (bKilometres ? QStringLiteral(" kms") : QStringLiteral(" miles"));
}

// The own locator is checked first: if it is invalid the distance points the operator to the
// options. Only a valid pair fills the caption, and OnLocator takes a non-empty caption as the
// sign that the pair was valid.
CDistanceBar::Texts CDistanceBar::Compute(const QString& strOwn, const QString& strOther, bool bKilometres)
{
    const QString own = strOwn.toUpper();
    const QString other = strOther.toUpper();
    Texts texts;
    if (!IsValidLocator(own)) {
        texts.distance = QStringLiteral("Options ->");
        texts.heading = QStringLiteral("Invalid");
        return texts;
    }
    if (!IsValidLocator(other)) {
        texts.distance = texts.heading = QStringLiteral("Invalid");
        return texts;
    }
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0, heading = 0, km = 0, miles = 0;
    LocatorToLatLong(own, lon1, lat1);
    LocatorToLatLong(other, lon2, lat2);
    GetDistanceAndBearing(lon1, lat1, lon2, lat2, heading, km, miles);
    // The heading gets a degree sign (U+00B0) after its figure.
    texts.heading = QStringLiteral("Beam: ") + FigureText(heading) + QChar(0xB0);
    texts.distance = FormatDistance(bKilometres ? km : miles, bKilometres);
    texts.caption = QStringLiteral("Distance from %1").arg(own);
    return texts;
}

CDistanceBar::CDistanceBar(QWidget* parent) : QToolBar(QStringLiteral("Distance Calculator"), parent)
{
    // The bar carries its id as a property, as dialog controls carry theirs through SetDlgCtrlID.
    setProperty("controlId", kBarId);
}

CDistanceBar::~CDistanceBar() = default;

CDistanceBar* CDistanceBar::CreateForMainFrame(QWidget* parent)
{
    auto* bar = new CDistanceBar(parent);
    bar->SetupControls();
    return bar;
}

void CDistanceBar::SetupControls()
{
    // A second call returns at once, so the bar never gets a second set of controls.
    if (m_pEdit)
        return;
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetrics metrics(font);
    // The fields are the font's height plus 6, and never less than 20 pixels.
    const int height = std::max(metrics.height() + 6, 20);
    // The field over the first slot (75 pixels), the distance over the
    // second and the heading over the third (95 each), 5 pixels in; wider
    // where the font needs it for the longest texts.
    const int editWidth = std::max(65, metrics.horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
    // The labels are at least 85 pixels, or wide enough for the widest sample distance or heading
    // plus 10.
    const int staticWidth =
        std::max({85, metrics.horizontalAdvance(QStringLiteral("12,450.2 miles")) + 10,
                  metrics.horizontalAdvance(QStringLiteral("Beam: 359.9") + QChar(0xB0)) + 10});
    m_pEdit = new CLocatorEdit(this);
    SetDlgCtrlID(m_pEdit, IDC_LOCATOR);
    m_pEdit->setMaxLength(6);
    m_pEdit->setFont(font);
    m_pEdit->setFixedSize(editWidth, height);
    // Typed letters become capitals as they are typed.
    connect(m_pEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // setText below does not emit textEdited, so this handler does not run again for its own
        // change.
        if (upper == text)
            return;
        // setText moves the caret to the end, so its position is kept and restored.
        const int caret = m_pEdit->cursorPosition();
        m_pEdit->setText(upper);
        m_pEdit->setCursorPosition(caret);
    });
    auto makeStatic = [this, &font, height, staticWidth](int nId) {
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, unsigned(nId));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(font);
        label->setFixedSize(staticWidth, height);
        return label;
    };
    m_pDistance = makeStatic(IDC_DISTANCE);
    m_pHeading = makeStatic(IDC_HEADING);
    addWidget(Gap(this, 5));
    addWidget(m_pEdit);
    addWidget(Gap(this, 10));
    addWidget(m_pDistance);
    addWidget(Gap(this, 10));
    addWidget(m_pHeading);
    addWidget(Gap(this, 5));

    // Only a valid stored station is shown again; an invalid one leaves the bar empty.
    const QString station = CRegistry().GetString(kStationValue);
    if (IsValidLocator(station))
        OnLocator(&station);
}

void CDistanceBar::OnLocator(const QString* pstrLocator)
{
    // Before SetupControls has run there are no controls, so the call does nothing.
    if (!m_pEdit)
        return;
    const CPSK31Settings& s = CurrentSettings();
    // Kept with the digit 0, however the window it came from showed zeros.
    QString other;
    if (pstrLocator) {
        other = PlainLocator(pstrLocator->toUpper());
        m_pEdit->setText(other);
    } else {
        other = PlainLocator(m_pEdit->text().toUpper());
    }
    // A non-zero unit setting means kilometres.
    const Texts texts = Compute(s.m_strLocator, other, s.m_bLocUnits != 0);
    // An invalid pair leaves the previous title and stored station as they were, and still shows
    // its "Invalid" texts.
    if (!texts.caption.isEmpty()) {
        setWindowTitle(texts.caption);
        CRegistry().WriteString(kStationValue, other);
    }
    m_pHeading->setText(texts.heading);
    m_pDistance->setText(texts.distance);
}

QString CDistanceBar::GetHeadingText() const
{
    return m_pHeading ? m_pHeading->text() : QString();
}

QString CDistanceBar::GetDistanceText() const
{
    return m_pDistance ? m_pDistance->text() : QString();
}

bool CDistanceBar::event(QEvent* e)
{
    if (auto* r = CRegisteredEvent::As(e, RegisteredMessage::nMsgLocator)) {
        // The message's lParam carries a pointer to the locator string, or null to recompute from
        // the field.
        OnLocator(reinterpret_cast<const QString*>(r->lParam()));
        r->SetResult(0);
        return true;
    }
    return QToolBar::event(e);
}

void CDistanceBar::actionEvent(QActionEvent* event)
{
    // The main frame's "Options" command sits on this bar as its last button.
    if (event->type() == QEvent::ActionAdded && event->action()->data().toInt() == 33572) {
        event->action()->setIconText(QStringLiteral("Options"));
        event->action()->setToolTip(QStringLiteral("Distance calculator options"));
    }
    // The base call still runs, so the action is added to the bar whether or not its texts were
    // changed.
    QToolBar::actionEvent(event);
}
