#include "brevio/tools/BeaconCycle.h"

#include <algorithm>

namespace {
int Interval(const QString& strText, int nMin, int nMax, int nDefault)
{
    bool ok = false;
    const qlonglong n = strText.trimmed().toLongLong(&ok);
    if (!ok)
        return nDefault;
    return int(std::clamp<qlonglong>(n, nMin, nMax));
}
} // namespace

int CBeaconCycle::EveryMinutes(const QString& strText)
{
    return Interval(strText, kEveryMin, kEveryMax, kEveryDefault);
}

int CBeaconCycle::AfterSeconds(const QString& strText)
{
    return Interval(strText, kAfterMin, kAfterMax, kAfterDefault);
}

QString CBeaconCycle::TextToSend(const QString& strText)
{
    // A "[stop]" the text begins with, text after it, is passed over as the
    // over starts: with no other, the over would never end.
    const QString stop = QStringLiteral("[stop]");
    const bool passedOver = strText.startsWith(stop, Qt::CaseInsensitive) && strText.size() > stop.size();
    if (strText.indexOf(stop, passedOver ? 1 : 0) >= 0)
        return strText;
    return strText + stop;
}

QString CBeaconCycle::WaitingText(qint64 nSeconds)
{
    const qint64 s = std::max<qint64>(nSeconds, 0);
    return QString::asprintf("Waiting... %02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
}

void CBeaconCycle::Start(qint64 nNowMs)
{
    m_nStartMs = nNowMs;
    m_strRefused = m_host.send ? m_host.send(TextToSend(m_strText)) : QString();
    // Nothing to wait for when nothing went on: the beacon rests and says why.
    m_nState = m_strRefused.isEmpty() ? Starting : Idle;
}

void CBeaconCycle::Stop()
{
    if (m_host.stop)
        m_host.stop();
    m_nState = Idle;
    m_strRefused.clear();
}

qint64 CBeaconCycle::NextStart() const
{
    if (m_nOption == Every)
        return m_nStartMs + qint64(EveryMinutes(m_strEvery)) * 60000;
    return m_nEndMs + qint64(AfterSeconds(m_strCont)) * 1000;
}

QString CBeaconCycle::Tick(qint64 nNowMs)
{
    const bool transmitting = m_host.isTransmitting && m_host.isTransmitting();
    switch (m_nState) {
    case Idle:
        if (!m_strRefused.isEmpty())
            return m_strRefused;
        return transmitting ? QStringLiteral("- Tx -") : QStringLiteral("- Rx -");
    case Starting:
        if (transmitting) {
            m_nState = Sending;
        } else if (m_host.isOverPending && !m_host.isOverPending()) {
            // Refused on its way: a beacon left alone tries again at its
            // next repeat; one sent once rests. Either way it says why.
            m_strRefused = m_host.whyNotSent ? m_host.whyNotSent() : QString();
            if (m_strRefused.isEmpty())
                m_strRefused = QStringLiteral("Not transmitting");
            m_nEndMs = nNowMs;
            m_nState = m_nOption == Once ? Idle : Waiting;
            return m_strRefused;
        }
        return QStringLiteral("Starting...");
    case Sending:
        if (!transmitting) {
            m_nEndMs = nNowMs;
            m_nState = m_nOption == Once ? Idle : Waiting;
        }
        return QStringLiteral("Sending...");
    case Waiting: {
        if (m_nOption == Once) {
            m_nState = Idle;
            return QStringLiteral("Waiting...");
        }
        const qint64 next = NextStart();
        if (next <= nNowMs && m_host.isHeld && m_host.isHeld())
            return QStringLiteral("Waiting: the radio may still be transmitting");
        if (next <= nNowMs) {
            Start(nNowMs);
            return QStringLiteral("Waiting...");
        }
        // Whole seconds left, as a clock shows them.
        const qint64 left = (next - nNowMs) / 1000;
        if (!m_strRefused.isEmpty())
            return QStringLiteral("%1; %2").arg(m_strRefused, WaitingText(left));
        return WaitingText(left);
    }
    }
    return QString();
}
