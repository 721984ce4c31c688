/*
 * Implements a modeless dialog that turns two locators into their positions, the heading and the
 * distance in kilometres and miles. The static Compute does the work and returns a Result of
 * display strings; TakeResult copies it into the m_str members and ShowFields writes those to the
 * controls. OnOK runs that path from the two edits and stores the pair in the registry only when
 * both are valid. OnInitDialog recomputes the stored pair, so the dialog reopens with its figures.
 */
#include "brevio/tools/DistanceCalculator.h"

#include "brevio/core/Locator.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
const QString kSquare1 = QStringLiteral("CDistanceCalculator::m_strSquare1");
const QString kSquare2 = QStringLiteral("CDistanceCalculator::m_strSquare2");
} // namespace

QString CDistanceCalculator::PositionText(double dLongitude, double dLatitude)
{
    // Longitude is positive to the west: latitude -33.8688 with longitude -151.2093 gives "33.8688
    // S, 151.2093 E".
    return QString::asprintf("%.4f %s, %.4f %s", std::fabs(dLatitude), dLatitude >= 0 ? "N" : "S",
                             std::fabs(dLongitude), dLongitude >= 0 ? "W" : "E");
}

// An invalid first square fills only position1 with "Invalid". An invalid second square still gets
// the first position and fills position2 with "Invalid". The heading, distances and bBothValid are
// set only when both squares are valid.
CDistanceCalculator::Result CDistanceCalculator::Compute(const QString& strSquare1, const QString& strSquare2)
{
    Result r;
    r.square1 = strSquare1.toUpper();
    r.square2 = strSquare2.toUpper();
    if (!IsValidLocator(r.square1)) {
        r.position1 = QStringLiteral("Invalid");
        return r;
    }
    double lon1 = 0, lat1 = 0;
    LocatorToLatLong(r.square1, lon1, lat1);
    r.position1 = PositionText(lon1, lat1);
    if (!IsValidLocator(r.square2)) {
        r.position2 = QStringLiteral("Invalid");
        return r;
    }
    double lon2 = 0, lat2 = 0, heading = 0, km = 0, miles = 0;
    LocatorToLatLong(r.square2, lon2, lat2);
    r.position2 = PositionText(lon2, lat2);
    GetDistanceAndBearing(lon1, lat1, lon2, lat2, heading, km, miles);
    // The heading gets one decimal and both distances two.
    r.heading = QString::asprintf("%.1f", heading);
    r.kilometres = QString::asprintf("%.2f", km);
    r.miles = QString::asprintf("%.2f", miles);
    r.bBothValid = true;
    return r;
}

CDistanceCalculator::CDistanceCalculator(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    // The size is fixed and not restored from a saved geometry.
    SetFixedFrame();
    SetPersistGeometry(false);
    setWindowTitle(QStringLiteral("Distance Calculator"));
    setModal(false);
    resize(360, 232);
    struct Row {
        const char* label;
        int edit;
        int position;  // 0: none
        bool readOnly;
    };
    // The rows are laid out 30 pixels apart from y 10: the two squares, then heading, kilometres
    // and miles.
    const Row rows[] = {{"Grid square 1:", IDC_SQUARE1, IDC_POSITION1, false},
                        {"Grid square 2:", IDC_SQUARE2, IDC_POSITION2, false},
                        {"Heading:", IDC_HEADING, 0, true},
                        {"Kilometers:", IDC_KILOMETRES, 0, true},
                        {"Miles:", IDC_MILES, 0, true}};
    int y = 10;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), this);
        label->setGeometry(10, y, 96, 22);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, unsigned(row.edit));
        edit->setGeometry(108, y, 80, 22);
        edit->setReadOnly(row.readOnly);
        // Only the two square fields can be edited, six characters at most; the result fields are
        // read-only.
        if (!row.readOnly) {
            edit->setMaxLength(6);
            label->setBuddy(edit);
            // A square the operator leaves with Tab counts as entered, as
            // one ended with Enter does.
            connect(edit, &QLineEdit::editingFinished, this, [this] { OnOK(); });
        }
        // Only the square rows have a position label beside the field.
        if (row.position) {
            auto* position = new QLabel(this);
            SetDlgCtrlID(position, unsigned(row.position));
            position->setGeometry(194, y, 158, 22);
        }
        y += 30;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK and Cancel use ids 1 and 2.
    SetDlgCtrlID(ok, 1);
    ok->setDefault(true);
    ok->setGeometry(192, 192, 76, 28);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    cancel->setGeometry(276, 192, 76, 28);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CDistanceCalculator::~CDistanceCalculator() = default;

QLineEdit* CDistanceCalculator::Edit(int nId) const
{
    // Returns null for an id that is not a line edit, such as the position labels.
    return qobject_cast<QLineEdit*>(GetDlgItem(unsigned(nId)));
}

// Reads an edit or a label, and returns an empty string for an id that is neither.
QString CDistanceCalculator::FieldText(int nId) const
{
    const QWidget* w = GetDlgItem(unsigned(nId));
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return QString();
}

bool CDistanceCalculator::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    const CRegistry registry;
    m_strSquare1 = registry.GetString(kSquare1);
    m_strSquare2 = registry.GetString(kSquare2);
    // The pair computed last time comes back with its result, not as a
    // question the operator has to ask again.
    const Result r = Compute(m_strSquare1, m_strSquare2);
    // When the stored pair is not both valid, the squares are shown as read and the results stay
    // empty.
    if (r.bBothValid)
        TakeResult(r);
    const QImage icon = artwork::icon(221);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    ShowFields();
    return true;
}

void CDistanceCalculator::ShowFields()
{
    Edit(IDC_SQUARE1)->setText(m_strSquare1);
    Edit(IDC_SQUARE2)->setText(m_strSquare2);
    Edit(IDC_HEADING)->setText(m_strHeading);
    Edit(IDC_KILOMETRES)->setText(m_strKilometres);
    Edit(IDC_MILES)->setText(m_strMiles);
    // The position fields are labels, not edits, so they are reached through GetDlgItem.
    qobject_cast<QLabel*>(GetDlgItem(IDC_POSITION1))->setText(m_strPosition1);
    qobject_cast<QLabel*>(GetDlgItem(IDC_POSITION2))->setText(m_strPosition2);
}

void CDistanceCalculator::TakeResult(const Result& r)
{
    m_strSquare1 = r.square1;
    m_strSquare2 = r.square2;
    m_strPosition1 = r.position1;
    m_strPosition2 = r.position2;
    m_strHeading = r.heading;
    m_strKilometres = r.kilometres;
    m_strMiles = r.miles;
}

void CDistanceCalculator::OnOK()
{
    // An invalid pair is still taken, so the fields show "Invalid" and the squares come back
    // upper-cased.
    const Result r = Compute(Edit(IDC_SQUARE1)->text(), Edit(IDC_SQUARE2)->text());
    TakeResult(r);
    // Only a pair that computed is saved, so the registry keeps the last good pair.
    if (r.bBothValid) {
        const CRegistry registry;
        registry.WriteString(kSquare1, m_strSquare1);
        registry.WriteString(kSquare2, m_strSquare2);
    }
    // The dialog stays open for the next pair.
    ShowFields();
}
