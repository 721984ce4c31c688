/*
 * Gives the search interval: a positive value from SetIntervalMs replaces kIntervalMs.
 */
#include "brevio/core/RadioProgramSearch.h"

namespace {
int g_intervalMs = 0;
}

int CRadioProgramSearch::IntervalMs()
{
    return g_intervalMs > 0 ? g_intervalMs : kIntervalMs;
}

void CRadioProgramSearch::SetIntervalMs(int ms)
{
    g_intervalMs = ms;
}
