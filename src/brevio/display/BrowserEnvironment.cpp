/*
 * Supplies the program's own answers for the Super Browser's environment. The clock comes from a
 * steady clock. The receive and transmit calls pass straight through to the DSP library's fn
 * functions. The locator and dial calls go to the main frame and its radio bar when they exist.
 * Instance() returns whatever SetInstance last installed, or a function-local static when nothing
 * is installed, so every caller sees the same replacement until nullptr is installed again.
 */
#include "brevio/display/BrowserEnvironment.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/RadioToolBar.h"

#include <chrono>

namespace {
// The installed replacement; null selects the built-in static below.
CBrowserEnvironment* g_pInstance = nullptr;
}

CBrowserEnvironment& CBrowserEnvironment::Instance()
{
    // The static is built on the first call even when a replacement is installed, and it outlives
    // any replacement.
    static CBrowserEnvironment program;
    return g_pInstance ? *g_pInstance : program;
}

void CBrowserEnvironment::SetInstance(CBrowserEnvironment* pEnvironment)
{
    g_pInstance = pEnvironment;
}

CTimeStamp CBrowserEnvironment::Now() const
{
    // Only differences are taken: a steady clock, so that the computer
    // setting its clock does not make every station look silent.
    using namespace std::chrono;
    // FromMs splits the count into whole seconds and a remainder: 12345 ms becomes 12 s and 345
    // ms.
    return CTimeStamp::FromMs(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int CBrowserEnvironment::GetClosestPeak(int nLow, int nHigh)
{
    return fnGetClosestPeak(nLow, nHigh);
}

void CBrowserEnvironment::SetRxFrequency(int nFrequency, int nChannel)
{
    // The middle argument of fnSetRXFrequency is always passed as 0 from here.
    fnSetRXFrequency(nFrequency, 0, nChannel);
}

int CBrowserEnvironment::GetRxFrequency(int nChannel)
{
    return fnGetRXFrequency(nChannel);
}

void CBrowserEnvironment::EnableRxChannel(int nChannel, int bEnable)
{
    fnEnableRXChannel(nChannel, bEnable);
}

void CBrowserEnvironment::SetSquelchThreshold(int nThreshold, int nSpeed, int nChannel)
{
    fnSetSquelchThreshold(nThreshold, nSpeed, nChannel);
}

int CBrowserEnvironment::GetSignalLevel(int nChannel)
{
    return fnGetSignalLevel(nChannel);
}

void CBrowserEnvironment::GetVectorData(int* pBuffer, int nChannel)
{
    fnGetVectorData(pBuffer, nChannel);
}

void CBrowserEnvironment::SetAfcLimit(int nLimit, int nChannel)
{
    fnSetAFCLimit(nLimit, nChannel);
}

void CBrowserEnvironment::SetTxFrequency(int nFrequency)
{
    fnSetTXFrequency(nFrequency);
}

void CBrowserEnvironment::AbortTx()
{
    fnAbortTX();
}

void CBrowserEnvironment::ClearTxBuffer()
{
    fnClearTXBuffer();
}

void CBrowserEnvironment::SendLocatorToOrbisk(const QString& strLocator)
{
    // With no main frame the locator is not sent and nothing is reported.
    if (CMainFrame* frame = GetMainFrame())
        frame->SendLocatorToOrbisk(strLocator);
}

void CBrowserEnvironment::LogLocator(const QString& strLocator, const QString& strDistance,
                                     const QString& strHeading, const QString& strFrequency)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->LogLocator(strLocator, strDistance, strHeading, strFrequency);
}

int CBrowserEnvironment::GetRadioFrequency() const
{
    const CMainFrame* frame = GetMainFrame();
    const CRadioToolBar* radio = frame ? frame->GetRadioBar() : nullptr;
    // Answers 0 when there is no frame or no radio bar; otherwise the dial's value is converted to
    // int.
    return radio ? int(radio->GetFrequency()) : 0;
}

QString CBrowserEnvironment::GetRadioFrequencyText() const
{
    const CMainFrame* frame = GetMainFrame();
    const CRadioToolBar* radio = frame ? frame->GetRadioBar() : nullptr;
    // Answers empty text in the same cases where the frequency would be 0.
    return radio ? radio->GetFrequencyText() : QString();
}
