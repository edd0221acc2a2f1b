#pragma once
// Timed sequences: a component method returns a Sequence and co_awaits waits between its steps.
// The host object resumes it between frames; it dies with its host. This is the only header that
// includes <coroutine>: the browser build's older C++ library has it only as
// <experimental/coroutine>, so the names used below are brought into one namespace here.

#if __has_include(<coroutine>)
#include <coroutine>
namespace deflect::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace deflect::coro
#else
#include <experimental/coroutine>
namespace deflect::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace deflect::coro
#endif
#include <exception>
#include <functional>
#include <utility>

namespace deflect {

// What a suspended sequence is waiting for. The runner checks it once per frame. It is trivially
// destructible on purpose: GCC 12 may destroy temporaries of a co_await expression twice.
// A timed wait holds its length; the engine that resumes the sequence sets its end on its own
// clock as the sequence suspends, so no clock is shared between engines.
struct WaitState {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until } kind = Kind::NextFrame;
    double seconds = 0;                                // the wait's length
    double until = 0;                                  // its end on the matching clock
    const std::function<bool()>* condition = nullptr;  // for Until; lives in the sequence
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        bool started = false;
        Sequence get_return_object() {
            return Sequence{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool Done() const { return !handle_ || handle_.done(); }
    void Resume() { handle_.resume(); }
    WaitState& Wait() { return handle_.promise().wait; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) noexcept { handle.promise().wait = state; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled time: stretches with the time scale and halts while it is 0.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{WaitState::Kind::ScaledSeconds, seconds, 0, nullptr}};
}
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {{WaitState::Kind::RealSeconds, seconds, 0, nullptr}};
}
// The condition must be a named variable of the sequence, so it outlives the wait:
//     const std::function<bool()> loaded = [&] { return load->isDone; };
//     co_await WaitUntil(loaded);
inline detail::WaitAwaiter WaitUntil(const std::function<bool()>& condition) {
    return {{WaitState::Kind::Until, 0, 0, &condition}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()>&& condition) = delete;
inline detail::WaitAwaiter NextFrame() {
    return {{WaitState::Kind::NextFrame, 0, 0, nullptr}};
}

}  // namespace deflect
