#include "brevio/core/OwnStallWatch.h"

#include <QElapsedTimer>
#include <utility>

int64_t COwnStallWatch::MonotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

COwnStallWatch::COwnStallWatch(int64_t nPatienceMs, Clock clock)
    : m_nPatienceMs(nPatienceMs), m_clock(std::move(clock))
{
}

COwnStallWatch::Stall COwnStallWatch::RequestGoes(int nKeyed)
{
    const int64_t now = m_clock();
    const int64_t quiet = m_nLastRequestMs >= 0 ? now - m_nLastRequestMs : 0;
    m_nLastRequestMs = now;
    return {quiet, std::exchange(m_nKeyedAtLastRequest, nKeyed)};
}

void COwnStallWatch::Keyed(int nProgram)
{
    m_nKeyedSinceTick = nProgram;
    RequestGoes(nProgram);
}

COwnStallWatch::Stall COwnStallWatch::Tick(int nKeyed)
{
    const int64_t now = m_clock();
    const int64_t gap = m_nLastTickMs >= 0 ? now - m_nLastTickMs : 0;
    m_nLastTickMs = now;
    const int keyed = std::exchange(m_nKeyedSinceTick, nKeyed);
    if (gap < m_nPatienceMs || !keyed)
        return {};
    if (gap < m_nPatienceMs + kMarginMs) {
        // The program may have given up on it, or not quite: its next
        // answer says (a 0 the first request after its release gets).
        m_found = {gap, keyed};
        m_nFoundMs = now;
        return {};
    }
    return {gap, keyed};
}

COwnStallWatch::Stall COwnStallWatch::Take(Stall quiet)
{
    // The stall may have come between a request and its writing: the tick
    // finds it whichever request it delayed.
    Stall stall = std::exchange(m_found, {});
    if (stall && m_clock() - m_nFoundMs > kFreshMs)
        stall = {};
    if (!stall && quiet.ms >= m_nPatienceMs && quiet.keyed)
        stall = quiet;
    return stall;
}

COwnStallWatch::Stall COwnStallWatch::TakeAtLoss()
{
    return Take({m_nLastTickMs >= 0 ? m_clock() - m_nLastTickMs : 0, m_nKeyedSinceTick});
}

QString COwnStallWatch::StopNote(int64_t nStallMs, const QString& strProgram)
{
    return QStringLiteral("Transmission stopped: PSK31 Brevio itself did not run for %1 s, and %2 ended the "
                          "transmission it keyed meanwhile")
        .arg((nStallMs + 500) / 1000)
        .arg(strProgram);
}
