#include "corvane/core/CatLink.h"

#include "corvane/core/RadioApp.h"
#include "platform/SettingsStore.h"
#include "platform/Sleeper.h"
#include "shared/Registry.h"

bool CCatLink::SetPtt(bool bOn, bool* pAlreadySet)
{
    if (pAlreadySet)
        *pAlreadySet = false;
    if (bOn && IsKnownScanning()) {
        CRadioApp::Log(QStringLiteral("PTT on not sent: the radio is scanning"));
        return false;
    }
    // Before the frame goes: the program may not live to hear the answer.
    if (bOn && !m_bBusy)
        MarkKeyed(true);
    if (!bOn)
        ++m_nPttOffsSent;
    uint8_t answer = 0;
    const bool answered = SetCommand(0, 0, 0, 0, bOn ? 0x08 : 0x88, QStringLiteral("Set PTT"), &answer);
    if (pAlreadySet)
        *pAlreadySet = answered && answer == 0xF0;
    if (answered && m_onTransmit)
        m_onTransmit(bOn, -1);
    // Taken or not, the radio may be keyed: a scan waits for a reading.
    if (bOn)
        m_bKnownTransmitting = true;
    return answered;
}

bool CCatLink::IsKnownScanning() const
{
    return m_nScanStarts > 0 || (m_nScanByte & 0x60) != 0 || (m_nScanByte & 0x18) == 0x10;
}

CCatLink::ScanStart::ScanStart(CCatLink& link) : m_link(link)
{
    // Asked afresh: keyed at its microphone, the radio tells no one else.
    uint8_t status = 0;
    if (!link.ReadTxStatus(status))
        CRadioApp::Log(QStringLiteral("TX status not read before the scan: the last one known counts"));
    m_bAllowed = !link.m_bKnownTransmitting;
    if (m_bAllowed)
        ++link.m_nScanStarts;
    else
        CRadioApp::Log(QStringLiteral("Scan not started: the radio is transmitting"));
}

CCatLink::ScanStart::~ScanStart()
{
    if (m_bAllowed)
        --m_link.m_nScanStarts;
}

bool CCatLink::RefuseScanOnKeyed(const QString& strDescription)
{
    if (!m_bKnownTransmitting)
        return false;
    CRadioApp::Log(QStringLiteral("%1 not sent: the radio is transmitting").arg(strDescription));
    NoteUnconfirmedWrite();
    return true;
}

QString CCatLink::ScanRefusedText()
{
    return QStringLiteral("The FT-817 is transmitting: the scan was not started, and nothing was sent to the "
                          "radio.\n\nStart the scan again once the radio is back in receive.");
}

QString CCatLink::KeyRefusedText()
{
    return QStringLiteral("The FT-817 is scanning: it was not keyed, and nothing was sent to the radio.\n\n"
                          "Stop the scan first.");
}

bool CCatLink::WasKeyedHere() const
{
    return !m_strPort.isEmpty() && CRegistry().GetString(KeyedMarkerName()) == m_strPort;
}

void CCatLink::MarkKeyed(bool bKeyed)
{
    if (m_strPort.isEmpty() || m_nMarkedKeyed == int(bKeyed))
        return;
    m_nMarkedKeyed = int(bKeyed);
    const CRegistry registry;
    const QString marked = registry.GetString(KeyedMarkerName());
    // Left as it is when already so, and when a copy of the program on
    // another port keyed its radio.
    if (bKeyed ? marked == m_strPort : marked != m_strPort)
        return;
    registry.WriteString(KeyedMarkerName(), bKeyed ? m_strPort : QString());
    platform::SettingsStore::sync();
}

bool CCatLink::ReturnToReceive()
{
    ++m_nReturning;
    const bool confirmed = TryReturnToReceive();
    --m_nReturning;
    return confirmed;
}

bool CCatLink::TryReturnToReceive()
{
    auto& clock = platform::Sleeper::instance();
    const int64_t start = clock.nowMs();
    for (int attempt = 0; attempt < kReturnToReceiveTries; ++attempt) {
        // A silent radio costs two time-outs a try: the answer must still
        // reach the other program within its wait.
        if (attempt > 0 && clock.nowMs() - start >= kReturnToReceiveMs)
            break;
        // The acknowledgement says nothing of the transmitter; its status does.
        SetPtt(false);
        uint8_t status = 0;
        if (ReadTxStatus(status) && status == 0xFF)
            return true;
    }
    CRadioApp::Log(QStringLiteral("PTT off not confirmed: the radio may still be transmitting"));
    return false;
}

bool CCatLink::KeyedAfterAll()
{
    auto& clock = platform::Sleeper::instance();
    const int64_t start = clock.nowMs();
    for (int attempt = 0; attempt < kReturnToReceiveTries; ++attempt) {
        if (attempt > 0 && clock.nowMs() - start >= kReturnToReceiveMs)
            break;
        uint8_t status = 0;
        if (ReadTxStatus(status))
            return status != 0xFF;
    }
    CRadioApp::Log(QStringLiteral("PTT on not confirmed: the transmitter status was not read"));
    return false;
}
