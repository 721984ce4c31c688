#pragma once
// The repeater offset goes to the record the radio is on, which Dual Watch
// keeps switching to the watched VFO now and then: the radio takes a new
// offset only with Dual Watch off. Every write of an offset (the Repeater
// Settings sheet's Apply, a favourite applied) goes through here.
#include <QString>
#include <cstdint>

class CCatLink;
class CSettingWrites;

namespace RepeaterOffsetWrite {
// The name Dual Watch is told by, as the front panel's button names it.
QString DualWatchSetting();
// With bDualWatch (the front panel's last poll saw it on): Dual Watch off,
// the offset, Dual Watch on again. While Dual Watch stays on the offset is
// not sent; a Cancel on the way names it as not written as well, and a Cancel
// before Dual Watch is on again names Dual Watch as left off. Every change
// is named in writes.
void Write(CCatLink& link, CSettingWrites& writes, bool bDualWatch, uint32_t nHz);
} // namespace RepeaterOffsetWrite
