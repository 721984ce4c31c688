#pragma once
// Whether a tuning request to the radio program tuned the radio, as its
// answer and the polls after it show: a step is answered with the
// frequency read after it, a frequency set with the one read before it.
#include <QObject>
#include <QTimer>
#include <cstdint>

class CTuningWatch : public QObject {
    Q_OBJECT
public:
    // A frequency set (command 10) is answered with the frequency of the
    // program's last poll, from before the change: whether it tuned the
    // radio shows in the polls that follow. None showing the frequency
    // asked within this long, it did not.
    static constexpr int kShowsMs = 5000;
    // The radio keeps its frequency in 10 Hz steps.
    static constexpr int64_t kStepHz = 10;

    explicit CTuningWatch(int nShowsMs = kShowsMs, QObject* parent = nullptr);

    // The program answered command nCommand (argument nArgument) with the
    // frequency nHz; nBefore is the frequency shown when it was asked (0 or
    // less: none).
    void Answered(int nCommand, int nArgument, int nBefore, uint32_t nHz);
    // A frequency set waits for a poll to show it.
    bool IsWatching() const { return m_shows.isActive(); }
    // The link went: nothing more is told of what was asked on it.
    void Stop() { m_shows.stop(); }

signals:
    // A step answered with the frequency it left the radio on.
    void NotTuned(uint32_t nHz);
    // A frequency set that no poll showed within the time.
    void NotShown();
    // Tuned since: what was said of an earlier request no longer holds.
    void Tuned();

private:
    QTimer m_shows;
    int m_nShowsMs;
    uint32_t m_nAskedHz = 0;
};
