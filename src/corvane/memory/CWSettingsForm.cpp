/*
 * Builds four check boxes and five spin rows for the CW settings inside a caller's widget, and
 * moves values between those controls and a CEepromFields. PlaceOf gives each setting's EEPROM
 * field. Read and ReadOne fetch a field, store its raw value and show it, or show it as unknown
 * when the read was not confirmed. WriteOne sends a check's bit or a spin's value through a
 * CSettingWrites collection. Operator clicks and spin moves emit changed with the setting's index.
 * A Setting below DELAY indexes m_checks directly; from DELAY on, it indexes m_spins after DELAY
 * is subtracted.
 */
#include "corvane/memory/CWSettingsForm.h"

#include "corvane/core/SettingWrites.h"
#include "corvane/memory/EepromFields.h"
#include "shared/ui/OwnSpinButtonCtrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// One spin row: label, unit text, the edit and spin control ids, and the four numbers and the
// prefix that are handed unchanged to CSpinEdit::SetUp.
struct SpinSpec {
    const char* label;
    const char* unit;
    unsigned editId;
    unsigned spinId;
    int lower, upper, scale, offset;
    const char* prefix;
};
// Delay, pitch, speed, volume, weight.
const SpinSpec kSpins[5] = {
    {"Delay:", "msec", 1253, 1256, 1, 250, 10, 0, ""},
    {"Pitch:", "Hz", 1254, 1257, 0, 14, 50, 6, ""},
    {"Speed:", "wpm", 1092, 1093, 0, 56, 1, 4, ""},
    {"Volume:", "", 1255, 1258, 0, 100, 1, 0, ""},
    {"Weight:", "", 1088, 1089, 0, 20, -10, 25, "1:"},
};
} // namespace

// Gives the address, bit shift and bit width of each setting's field. The check boxes are single
// bits, three of them sharing address 0x58 at shifts 5, 4 and 2. Any other value gives a
// zero-width place at address 0.
CCWSettingsForm::Place CCWSettingsForm::PlaceOf(Setting nSetting)
{
    switch (nSetting) {
    case SEMI_BREAK_IN: return {0x58, 5, 1};
    case ARTS_ID: return {0x5D, 4, 1};
    case KEYER: return {0x58, 4, 1};
    case PADDLE: return {0x58, 2, 1};
    case DELAY: return {0x60, 0, 8};
    case PITCH: return {0x5E, 0, 4};
    case SPEED: return {0x62, 0, 6};
    case VOLUME: return {0x61, 0, 7};
    case WEIGHT: return {0x5F, 0, 5};
    default: return {0, 0, 0};
    }
}

CCWSettingsForm::CCWSettingsForm(QWidget* pParent) : QObject(pParent)
{
    using MenuControls::Check;
    m_checks[SEMI_BREAK_IN] = Check(pParent, QStringLiteral("&Semi break-in"), IDC_SEMI_BREAK_IN);
    m_checks[ARTS_ID] = Check(pParent, QStringLiteral("Enable identifier during &ARTS operation"), IDC_ARTS_ID);
    m_checks[KEYER] = Check(pParent, QStringLiteral("&Electronic keyer"), IDC_KEYER);
    m_checks[PADDLE] =
        Check(pParent, QStringLiteral("&Paddle polarity normal (checked) or inverted (clear)"), IDC_PADDLE);

    auto* layout = new QVBoxLayout;
    // The loop index is used as the Setting value, so m_checks must be filled in enum order,
    // SEMI_BREAK_IN to PADDLE, as done above.
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(m_checks[size_t(i)]);
        connect(m_checks[size_t(i)], &QCheckBox::clicked, this, [this, i] {
            // Shown as unknown until now: the operator's choice stands.
            QCheckBox* check = m_checks[size_t(i)];
            // A box that ReadOne left partially checked counts as on unless the click left it
            // unchecked, and from then on it is a plain two-state box.
            if (check->isTristate()) {
                const bool on = check->checkState() != Qt::Unchecked;
                check->setTristate(false);
                check->setChecked(on);
            }
            emit changed(i);
        });
    }
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        const SpinSpec& s = kSpins[i];
        auto spin = std::make_unique<MenuControls::CSpinEdit>(pParent, s.editId, s.spinId);
        spin->SetUp(s.lower, s.upper, s.scale, s.offset, QString::fromLatin1(s.prefix));
        // The kSpins rows follow the enum from DELAY on: row 0 is DELAY and row 4 is WEIGHT.
        const int setting = DELAY + i;
        spin->OnMoved([this, setting] {
            // Marks the spin as moved, so that WriteOne sends its position rather than the raw
            // value last read.
            m_touched[size_t(setting)] = true;
            emit changed(setting);
        });
        grid->addWidget(new QLabel(QString::fromLatin1(s.label), pParent), i, 0);
        grid->addWidget(spin->Row(pParent, QString::fromLatin1(s.unit)), i, 1);
        m_spins[size_t(i)] = std::move(spin);
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    m_pLayout = layout;
}

CCWSettingsForm::~CCWSettingsForm() = default;

QCheckBox* CCWSettingsForm::Check(Setting nSetting) const
{
    // Null for any spin setting.
    return nSetting < DELAY ? m_checks[size_t(nSetting)] : nullptr;
}

MenuControls::CSpinEdit* CCWSettingsForm::Spin(Setting nSetting) const
{
    // Null for a check-box setting and for SETTING_COUNT.
    return nSetting >= DELAY && nSetting < SETTING_COUNT ? m_spins[size_t(nSetting - DELAY)].get() : nullptr;
}

QString CCWSettingsForm::NameOf(Setting nSetting)
{
    // Indexed by Setting, so the names must stay in enum order; an index out of range gives an
    // empty string.
    static const char* const names[SETTING_COUNT] = {
        "semi break-in", "the ARTS identifier", "the electronic keyer", "the paddle polarity", "the CW delay",
        "the CW pitch",  "the CW speed",        "the CW volume",        "the CW weight"};
    return nSetting >= 0 && nSetting < SETTING_COUNT ? QString::fromLatin1(names[nSetting]) : QString();
}

void CCWSettingsForm::Read(const CEepromFields& fields)
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        ReadOne(fields, Setting(i));
}

void CCWSettingsForm::ReadOne(const CEepromFields& fields, Setting nSetting)
{
    const Place place = PlaceOf(nSetting);
    const int raw = fields.GetField(place.nAddress, place.nShift, place.nWidth);
    // The raw value is stored and the moved mark is cleared even when the read was not confirmed,
    // so a later write of an unmoved spin sends this value back.
    m_raw[size_t(nSetting)] = raw;
    m_touched[size_t(nSetting)] = false;
    // A read the radio did not answer shows as unknown, not as a value.
    const bool known = fields.LastReadConfirmed();
    if (known)
        CSettingWrites::SettingKnown(NameOf(nSetting));
    if (nSetting < DELAY) {
        QCheckBox* check = m_checks[size_t(nSetting)];
        // Only an unconfirmed read turns on the third state; a confirmed one turns it off again.
        check->setTristate(!known);
        if (known)
            // Paddle polarity: checked is normal, which the radio keeps as a clear bit.
            check->setChecked(nSetting == PADDLE ? raw == 0 : raw != 0);
        else
            check->setCheckState(Qt::PartiallyChecked);
    } else {
        // Shown first so that the spin holds the raw position; for an unknown read the text is
        // then blanked.
        Spin(nSetting)->Show(raw);
        if (!known)
            Spin(nSetting)->ShowText(QString());
    }
}

bool CCWSettingsForm::WriteOne(const CEepromFields& fields, Setting nSetting, CSettingWrites& writes) const
{
    const Place place = PlaceOf(nSetting);
    // The lambda does the field write, and writes.Write returns whether the radio took it.
    return writes.Write(NameOf(nSetting), [&] {
        if (nSetting < DELAY) {
            const bool checked = m_checks[size_t(nSetting)]->isChecked();
            // The paddle bit is inverted: a checked box writes a clear bit.
            fields.SetBit(place.nAddress, place.nShift, nSetting == PADDLE ? !checked : checked);
            return;
        }
        // An unmoved spin writes back the stored raw value, so a value outside the spin's range is
        // not replaced by a clamped position.
        const int value = m_touched[size_t(nSetting)] ? Spin(nSetting)->Position() : m_raw[size_t(nSetting)];
        fields.SetField(place.nAddress, place.nShift, place.nWidth, uint8_t(value));
    });
}

void CCWSettingsForm::Write(const CEepromFields& fields, CSettingWrites& writes) const
{
    // Each result is dropped here; the writes collection keeps the refusals.
    for (int i = 0; i < SETTING_COUNT; ++i)
        WriteOne(fields, Setting(i), writes);
}
