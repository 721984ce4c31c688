#pragma once

// How often the program looks for a radio program while none is linked.
// Kept apart from the main frame's header, which most of the program
// includes: tests that start FT-817 Corvane again set it shorter.
class CRadioProgramSearch {
public:
    static constexpr int kIntervalMs = 5000;

    static int IntervalMs();
    // Tests: a shorter search than kIntervalMs (0: that).
    static void SetIntervalMs(int ms);
};
