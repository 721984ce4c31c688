#pragma once
// The repeater offset goes to the record the radio is on, which Dual Watch
// keeps switching to the watched VFO now and then: the radio takes a new
// offset only with Dual Watch off, and a tone or code written meanwhile may
// land in the watched VFO's record. Every write of an offset (the Repeater
// Settings sheet's Apply, a favourite applied) goes through here.
#include <QString>
#include <cstdint>
#include <functional>

class CCatLink;
class CSettingWrites;

namespace RepeaterOffsetWrite {
// The name Dual Watch is told by, as the front panel's button names it.
QString DualWatchSetting();
// The names the record's other repeater settings are told by.
QString ShiftSetting();
QString ToneModeSetting();
QString CtcssSetting();
QString DcsSetting();
// With bDualWatch (the front panel's last poll saw it on): Dual Watch off,
// the record's writes, Dual Watch on again, all in one span. While Dual
// Watch stays on nothing of the record is sent; a Cancel on the way names
// the record's writes as not written as well, and a Cancel before Dual
// Watch is on again names Dual Watch as left off. Every change is named in
// writes.
void WithDualWatchOff(CCatLink& link, CSettingWrites& writes, bool bDualWatch,
                      const std::function<void()>& recordWrites);
// The offset alone, in such a span.
void Write(CCatLink& link, CSettingWrites& writes, bool bDualWatch, uint32_t nHz);
// The offset inside a span already open.
void WriteOffset(CCatLink& link, CSettingWrites& writes, uint32_t nHz);
} // namespace RepeaterOffsetWrite
