#include "corvane/core/RepeaterOffsetWrite.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/SettingWrites.h"

namespace RepeaterOffsetWrite {

QString DualWatchSetting()
{
    return QStringLiteral("DW");
}

void Write(CCatLink& link, CSettingWrites& writes, bool bDualWatch, uint32_t nHz)
{
    const bool dualWatchOff = !bDualWatch || writes.Write(DualWatchSetting(), [&link] { link.DualWatchOff(); });
    if (!dualWatchOff && !link.Interrupted())
        return;
    writes.Write(CCatLink::RepeaterOffsetSetting(), [&link, nHz] { link.WriteRepeaterOffset(nHz); });
    if (bDualWatch && dualWatchOff)
        writes.WriteBackOn(DualWatchSetting(), [&link] { link.DualWatchOn(); });
}

} // namespace RepeaterOffsetWrite
