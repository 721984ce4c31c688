#include "brevio/core/TuningWatch.h"

#include <cstdlib>

namespace {
bool IsStep(int nCommand)
{
    return nCommand == 0 || nCommand == 1;
}
} // namespace

CTuningWatch::CTuningWatch(int nShowsMs, QObject* parent) : QObject(parent), m_nShowsMs(nShowsMs)
{
    m_shows.setSingleShot(true);
    // A coarse timer may say it up to 5 % before the radio had its time.
    m_shows.setTimerType(Qt::PreciseTimer);
    connect(&m_shows, &QTimer::timeout, this, &CTuningWatch::NotShown);
}

void CTuningWatch::Answered(int nCommand, int nArgument, int nBefore, uint32_t nHz)
{
    if (nCommand == 10) {
        m_nAskedHz = uint32_t(nArgument);
        m_shows.start(m_nShowsMs);
    } else if (IsStep(nCommand) && nArgument != 0 && nBefore > 0 &&
               std::llabs(int64_t(nHz) - nBefore) < kStepHz) {
        // The radio program was busy with the radio, or could not take the
        // step: its answer is the frequency freshly read either way.
        m_shows.stop();
        emit NotTuned(nHz);
    } else if (IsStep(nCommand)) {
        m_shows.stop();
        emit Tuned();
    }
    // The radio keeps 10 Hz steps: a set of 7 035 005 Hz reads 7 035 000.
    if (m_shows.isActive() && std::llabs(int64_t(nHz) - int64_t(m_nAskedHz)) < kStepHz) {
        m_shows.stop();
        emit Tuned();
    }
}
