#pragma once
// Whether PSK31 Brevio itself stood still (stopped, its machine asleep)
// with the radio keyed for it through a radio program, longer than that
// program waits for the keying program's next request: the program then
// ended the transmission itself, and the 0 it answers next tells that, not
// a radio lost.
#include <QString>
#include <cstdint>
#include <functional>

class COwnStallWatch {
public:
    // Standing still ms, with the radio keyed for us by program keyed (1 or
    // 2; 0: by none) as it began.
    struct Stall {
        int64_t ms = 0;
        int keyed = 0;
        explicit operator bool() const { return ms > 0; }
    };
    // How long after it a stall the tick found still explains a 0.
    static constexpr int64_t kFreshMs = 5000;
    // A stall this much longer than the program's patience has certainly
    // outlasted it, with the program's own ticks.
    static constexpr int64_t kMarginMs = 1000;
    using Clock = std::function<int64_t()>;
    // A monotonic clock in ms: it runs on while this program is stopped.
    static int64_t MonotonicMs();

    // nPatienceMs: how long the radio program keeps the radio keyed for a
    // program that asks nothing.
    explicit COwnStallWatch(int64_t nPatienceMs, Clock clock = MonotonicMs);

    // A request goes to the radio program, the radio keyed for us by nKeyed
    // as it goes: the silence before it, and who had the radio keyed as that
    // began (the program's patience may have ended the key meanwhile).
    Stall RequestGoes(int nKeyed);
    // A probe asks: a silence counts from here.
    void ProbeGoes() { m_nLastRequestMs = m_clock(); }
    // The radio is keyed for us by nProgram from here, its PTT-on the request.
    void Keyed(int nProgram);
    // The 200 ms tick, the radio keyed for us by nKeyed. A tick this late
    // finds a stall: one past the patience and the margin is returned, to be
    // told now whatever answer comes first; one only just past the patience
    // is kept for the 0 that may follow (Take).
    Stall Tick(int nKeyed);
    // The stall a 0 answered now tells of: one the tick found a moment ago,
    // else the silence before the request (quiet), if it outlasted the
    // patience with the radio keyed. Told once.
    Stall Take(Stall quiet);
    // No answer at all: the answers awaited may still lie unread after a
    // stall that the tick finds now, or found a moment ago.
    Stall TakeAtLoss();

    static QString StopNote(int64_t nStallMs, const QString& strProgram);

private:
    int64_t m_nPatienceMs;
    Clock m_clock;
    int64_t m_nLastRequestMs = -1;
    int m_nKeyedAtLastRequest = 0;
    int64_t m_nLastTickMs = -1;
    int m_nKeyedSinceTick = 0;  // at that tick or since
    Stall m_found;              // by the tick, not yet told
    int64_t m_nFoundMs = 0;
};
