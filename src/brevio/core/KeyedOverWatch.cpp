/*
 * Keyed arms the watch and starts it afresh. While armed, each status word either marks the radio
 * seen transmitting, which restarts the receive clock, or starts that clock; the stop is due after
 * kReceiveAfterKeyedMs of receive, or kReceiveUnreadKeyMs from keying when no transmitting reading
 * came.
 */
#include "brevio/core/KeyedOverWatch.h"

void CKeyedOverWatch::Keyed(int64_t nNowMs)
{
    m_bArmed = true;
    m_bSeenKeyed = false;
    m_nKeyedMs = nNowMs;
    m_nReceiveSinceMs = -1;
}

bool CKeyedOverWatch::ReportedReceive(uint32_t nStatus, int64_t nNowMs, int nOnAir)
{
    if (!m_bArmed)
        return false;
    if (ReadsTransmitting(nStatus)) {
        m_bSeenKeyed = true;
        m_nReceiveSinceMs = -1;
        return false;
    }
    if (m_nReceiveSinceMs < 0) {
        m_nReceiveSinceMs = nNowMs;
        m_nOnAirAtReceive = nOnAir;
    }
    if (m_bSeenKeyed)
        return nNowMs - m_nReceiveSinceMs >= kReceiveAfterKeyedMs;
    return nNowMs - m_nKeyedMs >= kReceiveUnreadKeyMs;
}
