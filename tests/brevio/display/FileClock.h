#pragma once
// The Super Browser's clock in a test that plays a wave file to the real
// engine faster than real time. It runs with the file as the program has
// heard it, one spectrum the engine hands on every 512 samples of 8000 a
// second, not with the wall: on a machine too busy for the engine to keep
// up, the browser's time slows with the engine's instead of running ahead
// of what it has heard. The browser's one-second tick comes with each
// second of the file.
//
// While the clock lives, the engine goes on to the next block of the file
// only once the program has handled the last spectrum: what the browser does
// at a tick (a channel tuned, started, a peak looked for) meets the engine
// where the tick is in the file, not seconds later in the audio behind a
// busy window's queue.
//
//   CFileClock clock(TheApp().GetMainFrame(), [&] { view->OnTimer(100); });
//   CBrowserEnvironment::SetInstance(&clock);
//   view->StopTimer(100);  // its own timer would tick it with the wall too
#include "brevio/core/DspMessageSink.h"
#include "brevio/core/MainFrame.h"
#include "brevio/display/BrowserEnvironment.h"

#include <QEvent>
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

// The engine's posts to the program; after each spectrum the engine waits
// until the program has handled it, so that the program's calls at that
// spectrum meet the engine where it has heard the file to. Installed in the
// program's message sink for good (the engine may post at any time),
// holding only while asked to.
class CEngineLeash {
public:
    static CEngineLeash& Instance()
    {
        static CEngineLeash leash;
        return leash;
    }

    // Before the engine starts, so that it never reads a sink half changed.
    void Hold()
    {
        std::lock_guard lock(m_mutex);
        if (!m_installed) {
            PskMessageSink* sink = CDspMessageSink::Instance().GetSink();
            m_original = *sink;
            sink->context = this;
            sink->post = &CEngineLeash::Post;
            m_installed = true;
        }
        m_held = true;
        m_posted = m_handled = 0;
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_wake.notify_all();
    }
    // The program has handled one more spectrum.
    void Handled()
    {
        std::lock_guard lock(m_mutex);
        ++m_handled;
        m_wake.notify_all();
    }

private:
    CEngineLeash() = default;

    static void Post(void* context, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        auto* self = static_cast<CEngineLeash*>(context);
        self->m_original.post(self->m_original.context, message, wParam, lParam);
        std::unique_lock lock(self->m_mutex);
        if (message == CMainFrame::WM_FFT_READY && self->m_held) {
            ++self->m_posted;
            // Bounded, so that a program that stops the engine while it
            // waits here (and so handles nothing) is kept a moment at most.
            self->m_wake.wait_for(lock, std::chrono::seconds(2),
                                  [&] { return !self->m_held || self->m_handled >= self->m_posted; });
        }
        // The file has been heard to its end: what follows is silence that
        // no test times, and a program stopping the engine then must not
        // wait for it.
        if (message == CMainFrame::WM_DSP_STATUS && wParam == kInputEnded)
            self->m_held = false;
    }

    static constexpr uintptr_t kInputEnded = 4;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    PskMessageSink m_original{};
    bool m_installed = false;
    bool m_held = false;
    int64_t m_posted = 0;
    int64_t m_handled = 0;
};

class CFileClock : public QObject, public CBrowserEnvironment {
public:
    // frame: where the engine's notifications go; tick: run at each second.
    // Made before the engine starts on the file.
    CFileClock(QObject* frame, std::function<void()> tick) : m_tick(std::move(tick))
    {
        frame->installEventFilter(this);
        CEngineLeash::Instance().Hold();
    }
    ~CFileClock() override { CEngineLeash::Instance().Release(); }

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
            // Once the tick has had its say about this spectrum's time.
            CEngineLeash::Instance().Handled();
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
