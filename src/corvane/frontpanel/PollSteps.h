#pragma once
// A poll under way, one read at a time. The read sequence is a coroutine
// that stops before each read but the first, so the timer's poll can let
// the window's thread take input between two reads instead of holding it
// for the whole poll; a poll that must finish at once runs every step in
// a row.
#include <coroutine>
#include <utility>

class CPollSteps {
public:
    struct promise_type {
        CPollSteps get_return_object() { return CPollSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };
    // What the sequence waits on before its next read.
    static constexpr std::suspend_always kNextRead{};

    CPollSteps() = default;
    CPollSteps(CPollSteps&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    CPollSteps& operator=(CPollSteps&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    CPollSteps(const CPollSteps&) = delete;
    CPollSteps& operator=(const CPollSteps&) = delete;
    ~CPollSteps() { Reset(); }

    // Runs the next read (the first one starts the sequence); FALSE once the
    // sequence has ended, with the step that ended it.
    bool Next()
    {
        if (!m_handle || m_handle.done())
            return false;
        m_handle.resume();
        return !m_handle.done();
    }
    // Reads are left to make.
    bool IsUnderWay() const { return m_handle && !m_handle.done(); }
    // Gives the rest of the sequence up.
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit CPollSteps(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};
