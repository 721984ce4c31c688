/*
 * Adapts whichever front-panel view exists at the time to the scan windows' panel interface, and
 * picks the scan stop a window uses. Each query fetches the view afresh, and without one the panel
 * reads as not scanning, not polling, frequency 0 and mode 0xFF.
 */
#include "corvane/organisers/ScanPanel.h"

#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/ScanStop.h"

bool CDisplayViewScanPanel::IsMemoryMode() const
{
    // The view is looked up on every call, so a view opened or closed later is followed.
    const CDisplayView* view = GetDisplayView();
    return view && view->IsMemoryMode();
}

bool CDisplayViewScanPanel::IsScanning() const
{
    const CDisplayView* view = GetDisplayView();
    return view && view->IsScanning();
}

bool CDisplayViewScanPanel::IsFstOn() const
{
    const CDisplayView* view = GetDisplayView();
    return view && view->IsFstOn();
}

uint32_t CDisplayViewScanPanel::GetFrequency() const
{
    const CDisplayView* view = GetDisplayView();
    return view ? view->GetFrequency() : 0;
}

uint8_t CDisplayViewScanPanel::GetMode() const
{
    const CDisplayView* view = GetDisplayView();
    return view ? view->GetMode() : 0xFF;
}

bool CDisplayViewScanPanel::SetFrequency(uint32_t nHz)
{
    CDisplayView* view = GetDisplayView();
    return view && view->SetFrequency(nHz);
}

int CDisplayViewScanPanel::GetRenderedPolls() const
{
    const CDisplayView* view = GetDisplayView();
    return view ? view->GetRenderedPolls() : 0;
}

bool CDisplayViewScanPanel::IsPolling() const
{
    CDisplayView* view = GetDisplayView();
    return view && view->Panel().IsPolling();
}

CScanPanel& GetDisplayViewScanPanel()
{
    // One shared instance holding no state of its own.
    static CDisplayViewScanPanel panel;
    return panel;
}

CScanStop& ScanStopFor(CCatLink* pLink, CScanPanel& panel, std::unique_ptr<CScanStop>& own)
{
    // Without a link the program's stop is used and own is left as it was.
    if (!pLink)
        return CScanStop::Get();
    CScanPanel* p = &panel;
    // The lambdas keep the link pointer and the panel's address, so that panel must outlive the
    // stop stored in own.
    own = std::make_unique<CScanStop>(CScanStop::Panel{[pLink] { return pLink; }, [p] { return p->IsScanning(); },
                                                       [p] { return p->GetRenderedPolls(); }});
    return *own;
}
