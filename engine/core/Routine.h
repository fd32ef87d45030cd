#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

namespace detail {
struct RoutineEntry;
}  // namespace detail

// A resumable routine: a C++20 coroutine that the frame loop resumes. Write it as
// a function returning Routine and hand the result to Component::StartCoroutine:
//
//     Routine UIManager::SpawnLetters() {
//         for (...) { ...; co_await WaitForSeconds(0.03f); }
//     }
//
// Inside, co_await one of the waits below, or another Routine to run it to its end.
// The routine belongs to the component that started it and dies with its object.
class Routine {
public:
    struct promise_type {
        detail::RoutineEntry* entry = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply dropped.
    ~Routine();

    // Hands the coroutine to whoever runs it (the scheduler).
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    // `co_await Child()` inside a routine runs Child to its end before going on.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle handle;
};

// The handle StartCoroutine returns, for StopCoroutine. Empty when nothing started.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
enum class WaitKind { NextFrame, EndOfFrame, GameTime, RealTime, Condition, Child };
// Records the wait of the routine behind h; the scheduler resumes it when it is over.
void SetWait(Routine::Handle h, WaitKind kind, double seconds = 0, std::function<bool()> condition = {});
}  // namespace detail

// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes after this frame is drawn, before destroyed objects are removed.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of game time (scaled by Time::timeScale) have passed.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, detail::WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, detail::WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h, detail::WaitKind::Condition, 0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h, detail::WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
