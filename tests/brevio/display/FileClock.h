#pragma once
// The Super Browser's clock in a test that plays a wave file to the real
// engine faster than real time. It runs with the file as the program has
// heard it, one spectrum the engine hands on every 512 samples of 8000 a
// second, not with the wall: on a machine too busy for the engine to keep
// up, the browser's time slows with the engine's instead of running ahead
// of what it has heard. The browser's one-second tick comes with each
// second of the file.
//
//   CFileClock clock(TheApp().GetMainFrame(), [&] { view->OnTimer(100); });
//   CBrowserEnvironment::SetInstance(&clock);
#include "brevio/core/DspMessageSink.h"
#include "brevio/core/MainFrame.h"
#include "brevio/display/BrowserEnvironment.h"

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <utility>

class CFileClock : public QObject, public CBrowserEnvironment {
public:
    // frame: where the engine's notifications go; tick: run at each second.
    CFileClock(QObject* frame, std::function<void()> tick) : m_tick(std::move(tick)) { frame->installEventFilter(this); }

    CTimeStamp Now() const override
    {
        const int64_t ms = 1000000000 + m_spectra * kHop * 1000 / kRate;
        return CTimeStamp{ms / 1000, int(ms % 1000)};
    }
    double FileSeconds() const { return double(m_spectra * kHop) / kRate; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == CDspEvent::EventType()
            && static_cast<CDspEvent*>(event)->m_nMessage == CMainFrame::WM_FFT_READY) {
            ++m_spectra;
            if (m_spectra * kHop / kRate > m_seconds) {
                ++m_seconds;
                if (m_tick)
                    m_tick();
            }
        }
        return false;
    }

private:
    static constexpr int64_t kHop = 512;
    static constexpr int64_t kRate = 8000;
    std::function<void()> m_tick;
    int64_t m_spectra = 0;
    int64_t m_seconds = 0;
};
