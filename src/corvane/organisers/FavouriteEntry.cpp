#include "corvane/organisers/FavouriteEntry.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/RepeaterOffsetWrite.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/organisers/OrganiserCursor.h"

#include <QStringList>
#include <QWidget>
#include <limits>

CFavouriteEntry::CFavouriteEntry()
{
    MarkAsStoredRecord();
}

CFavouriteEntry::CFavouriteEntry(const CMemoryChannel& record) : CMemoryChannel(record) {}

CFavouriteEntry::~CFavouriteEntry() = default;

QString CFavouriteEntry::FormatRepeaterSettings(uint32_t nValid, uint32_t nShift, uint32_t nCtcss, uint32_t nDcs,
                                                uint32_t nOffset, uint32_t nToneMode)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6").arg(nValid).arg(nShift).arg(nCtcss).arg(nDcs).arg(nOffset).arg(nToneMode);
}

uint32_t CFavouriteEntry::RepeaterSetting(const QString& strSettings, int nField)
{
    if (strSettings.isEmpty() || nField < 0)
        return 0;
    const QStringList fields = strSettings.split(QLatin1Char(','));
    if (nField >= fields.size())
        return 0;
    // Read as a C library would: blanks, a sign, digits; anything else ends it.
    const QString& text = fields[nField];
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // A run of digits too long for the field saturates instead of wrapping.
        if (value > std::numeric_limits<int32_t>::max()) {
            value = int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
            break;
        }
    }
    return uint32_t(int32_t(negative ? -value : value));
}

void CFavouriteEntry::ApplyToRadio() const
{
    if (CRadioApp* app = GetRadioApp())
        ApplyToRadio(*this, app->GetCatLink());
}

void CFavouriteEntry::ApplyToRadio(const CMemoryChannel& record, CCatLink& link, bool bDualWatch,
                                   QWidget* pWaitParent)
{
    // A favourite the radio cannot receive tunes nothing, and its repeater
    // settings would land on the channel the radio stays on.
    if (!link.CheckFrequency(record.GetRxFrequency()))
        return;
    const OrganiserCursor cursor;
    const CRadioWait wait(&link, pWaitParent, QStringLiteral("Favourites"),
                          QStringLiteral("Writing the favourite \"%1\" to the FT-817. Waiting for the radio to "
                                         "answer...")
                              .arg(record.GetTitle()));
    // Only the low nibble is a CAT mode; the high bits are flags of ours.
    link.SetFrequencyInMode(record.GetRxFrequency(), uint8_t(record.GetMode() & 0x0F));
    const QString settings = record.GetRepeaterSettings();
    if (RepeaterSetting(settings, SETTING_VALID) == 0)
        return;
    // The tone and code indexes live in the current band or memory record:
    // EEPROM writes, which the radio may not take. Dual Watch would move the
    // radio to the watched VFO between them: it stays off for them all.
    CSettingWrites writes(&link);
    RepeaterOffsetWrite::WithDualWatchOff(link, writes, bDualWatch, [&] {
        writes.Write(RepeaterOffsetWrite::CtcssSetting(),
                     [&] { link.WriteCtcssToneIndex(int(RepeaterSetting(settings, SETTING_CTCSS) & 0x3F)); });
        writes.Write(RepeaterOffsetWrite::DcsSetting(),
                     [&] { link.WriteDcsCodeIndex(int(RepeaterSetting(settings, SETTING_DCS) & 0x7F)); });
        const uint32_t direction = RepeaterSetting(settings, SETTING_OFFSET);
        if (direction <= 2)
            writes.Send(RepeaterOffsetWrite::ShiftSetting(), [&] { link.SetRepeaterShift(int(direction)); });
        const uint32_t toneMode = RepeaterSetting(settings, SETTING_TONE_MODE);
        if (toneMode <= 3)
            writes.Send(RepeaterOffsetWrite::ToneModeSetting(), [&] { link.SetToneMode(int(toneMode)); });
        RepeaterOffsetWrite::WriteOffset(link, writes, RepeaterSetting(settings, SETTING_SHIFT));
    });
    writes.Report();
}
