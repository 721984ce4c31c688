#include "brevio/tools/GridCalculator.h"

#include "brevio/core/Locator.h"
#include "shared/Registry.h"
#include "shared/artwork/Artwork.h"
#include "shared/ui/OwnComboBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char* const kValueNames[6] = {"CGridCalculator::m_strLat1", "CGridCalculator::m_strLat2",
                                    "CGridCalculator::m_strLat3", "CGridCalculator::m_strLon1",
                                    "CGridCalculator::m_strLon2", "CGridCalculator::m_strLon3"};
const int kEditIds[6] = {CGridCalculator::IDC_LAT1, CGridCalculator::IDC_LAT2, CGridCalculator::IDC_LAT3,
                         CGridCalculator::IDC_LON1, CGridCalculator::IDC_LON2, CGridCalculator::IDC_LON3};

// Millionths of a unit in a field's decimal number (nothing reads 0), a
// point or a comma before the fraction; false for anything else.
constexpr long long kMillion = 1000000;

bool ReadNumber(const QString& strText, long long& nMillionths)
{
    const QString t = strText.trimmed();
    nMillionths = 0;
    long long whole = 0, fraction = 0, scale = kMillion;
    bool point = false, digits = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        digits = true;
        const int d = c.unicode() - '0';
        if (!point) {
            whole = whole * 10 + d;
            if (whole > 100000)
                return false;
        } else if (scale > 1) {
            scale /= 10;
            fraction += d * scale;
        }
    }
    if (!t.isEmpty() && !digits)
        return false;
    nMillionths = whole * kMillion + fraction;
    return true;
}

// Degrees, minutes and seconds within their limits, in millionths of a
// second of arc: whole numbers, so a position on a square's edge is counted
// exactly. "" when they are, else the result text saying why not.
QString ReadAngle(const QString (&parts)[3], int nMaxDegrees, const QString& strName, long long& nMicroSeconds)
{
    long long v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!ReadNumber(parts[i], v[i]))
            return QStringLiteral("%1: \"%2\" is not a number").arg(strName, parts[i].trimmed());
    if (v[0] > nMaxDegrees * kMillion || v[1] > 60 * kMillion || v[2] > 60 * kMillion)
        return strName + QStringLiteral(": invalid");
    nMicroSeconds = v[0] * 3600 + v[1] * 60 + v[2];
    return QString();
}
} // namespace

QString CGridCalculator::Compute(Input& input)
{
    // Only numbers are padded: a letter stays as typed, to be named so.
    for (QString* part : {&input.lat[1], &input.lat[2], &input.lon[1], &input.lon[2]})
        if (long long number = 0; part->size() < 2 && ReadNumber(*part, number))
            *part = part->rightJustified(2, QLatin1Char('0'));
    long long lat = 0, lon = 0;
    if (const QString why = ReadAngle(input.lat, 90, QStringLiteral("Latitude"), lat); !why.isEmpty())
        return why;
    if (const QString why = ReadAngle(input.lon, 180, QStringLiteral("Longitude"), lon); !why.isEmpty())
        return why;
    if (input.bSouth)
        lat = -lat;
    if (input.bEast)
        lon = -lon;
    // The pole and the far edge of the map (90 degrees, 180 degrees with
    // minutes) lie outside the locator alphabet.
    const QString locator = LatLongSecondsToLocator(lon, lat, kMillion);
    return IsValidLocator(locator) ? locator : QStringLiteral("Error");
}

CGridCalculator::CGridCalculator(QWidget* pParent) : CBaseDialog(IDD, pParent)
{
    SetFixedFrame();
    SetPersistGeometry(false);
    setWindowTitle(QStringLiteral("Grid Square Calculator"));
    setModal(false);
    resize(420, 176);
    // Whatever is typed shows and is read as typed: a number with a
    // decimal point or comma, or a word saying it is none. A field that
    // dropped what it would not take read "51.5" as "515".
    const char* const rowLabels[2] = {"Latitude:", "Longitude:"};
    const int widths[3] = {10, 9, 9};
    for (int row = 0; row < 2; ++row) {
        const int y = 12 + 32 * row;
        auto* label = new QLabel(QString::fromLatin1(rowLabels[row]), this);
        label->setGeometry(10, y, 76, 22);
        int x = 90;
        for (int i = 0; i < 3; ++i) {
            auto* edit = new QLineEdit(this);
            SetDlgCtrlID(edit, unsigned(kEditIds[3 * row + i]));
            edit->setMaxLength(widths[i]);
            edit->setGeometry(x, y, i == 0 ? 64 : 52, 22);
            x += i == 0 ? 68 : 56;
            auto* unit = new QLabel(i == 0 ? QStringLiteral("\u00B0") : i == 1 ? QStringLiteral("'") : QStringLiteral("\""),
                                    this);
            unit->setGeometry(x, y, 10, 22);
            x += 12;
        }
        auto* combo = new COwnComboBox(this);
        SetDlgCtrlID(combo, row == 0 ? IDC_NS : IDC_WE);
        combo->setGeometry(x + 4, y, 50, 22);
    }
    auto* resultLabel = new QLabel(QStringLiteral("Grid square:"), this);
    resultLabel->setGeometry(10, 88, 80, 22);
    auto* result = new QLineEdit(this);
    SetDlgCtrlID(result, IDC_RESULT);
    result->setReadOnly(true);
    // Wide enough for a refusal that names the longest field's text.
    result->setGeometry(90, 88, 320, 22);
    auto* compute = new QPushButton(QStringLiteral("Compute"), this);
    SetDlgCtrlID(compute, 1);
    compute->setDefault(true);
    compute->setGeometry(250, 136, 76, 28);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(cancel, 2);
    cancel->setGeometry(334, 136, 76, 28);
    connect(compute, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CGridCalculator::~CGridCalculator() = default;

QLineEdit* CGridCalculator::Edit(int nId) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(unsigned(nId)));
}

COwnComboBox* CGridCalculator::Combo(int nId) const
{
    return qobject_cast<COwnComboBox*>(GetDlgItem(unsigned(nId)));
}

bool CGridCalculator::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    const CRegistry registry;
    for (int i = 0; i < 6; ++i)
        Edit(kEditIds[i])->setText(registry.GetString(QString::fromLatin1(kValueNames[i])));
    Combo(IDC_NS)->AddStrings({QStringLiteral("N"), QStringLiteral("S")});
    Combo(IDC_WE)->AddStrings({QStringLiteral("W"), QStringLiteral("E")});
    Combo(IDC_NS)->SetCurSel(0);
    Combo(IDC_WE)->SetCurSel(0);
    const QImage icon = artwork::icon(221);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    return true;
}

void CGridCalculator::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    // Centred every time it shows, not only the first.
    CentreOnOwner();
}

void CGridCalculator::OnOK()
{
    Input input;
    for (int i = 0; i < 3; ++i) {
        input.lat[i] = Edit(kEditIds[i])->text();
        input.lon[i] = Edit(kEditIds[3 + i])->text();
    }
    input.bSouth = Combo(IDC_NS)->GetCurSel() == 1;
    input.bEast = Combo(IDC_WE)->GetCurSel() == 1;
    const QString result = Compute(input);
    const CRegistry registry;
    for (int i = 0; i < 3; ++i) {
        Edit(kEditIds[i])->setText(input.lat[i]);
        Edit(kEditIds[3 + i])->setText(input.lon[i]);
        registry.WriteString(QString::fromLatin1(kValueNames[i]), input.lat[i]);
        registry.WriteString(QString::fromLatin1(kValueNames[3 + i]), input.lon[i]);
    }
    Edit(IDC_RESULT)->setText(result);
    // Read from its start, where it says which field.
    Edit(IDC_RESULT)->setCursorPosition(0);
}
