/*
 * Writes the repeater offset and any record writes passed in with Dual Watch switched off around
 * them. Each write is named in a CSettingWrites under the name of its setting.
 */
#include "corvane/core/RepeaterOffsetWrite.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/SettingWrites.h"

namespace RepeaterOffsetWrite {

QString DualWatchSetting()
{
    return QStringLiteral("DW");
}

QString ShiftSetting()
{
    return QStringLiteral("the repeater shift");
}

QString ToneModeSetting()
{
    return QStringLiteral("the tone mode");
}

QString CtcssSetting()
{
    return QStringLiteral("the CTCSS tone");
}

QString DcsSetting()
{
    return QStringLiteral("the DCS code");
}

void WithDualWatchOff(CCatLink& link, CSettingWrites& writes, bool bDualWatch,
                      const std::function<void()>& recordWrites)
{
    // When Dual Watch was off, this is true and nothing is sent; otherwise it is whether the
    // switch-off went through.
    const bool dualWatchOff = !bDualWatch || writes.Write(DualWatchSetting(), [&link] { link.DualWatchOff(); });
    // After a Cancel, recordWrites still runs so that its writes are named as cut. Dual Watch is
    // switched on again only when the switch-off went through.
    if (!dualWatchOff && !link.Interrupted())
        return;
    recordWrites();
    if (bDualWatch && dualWatchOff)
        writes.WriteBackOn(DualWatchSetting(), [&link] { link.DualWatchOn(); });
}

void WriteOffset(CCatLink& link, CSettingWrites& writes, uint32_t nHz)
{
    writes.Write(CCatLink::RepeaterOffsetSetting(), [&link, nHz] { link.WriteRepeaterOffset(nHz); });
}

void Write(CCatLink& link, CSettingWrites& writes, bool bDualWatch, uint32_t nHz)
{
    WithDualWatchOff(link, writes, bDualWatch, [&] { WriteOffset(link, writes, nHz); });
}

} // namespace RepeaterOffsetWrite
