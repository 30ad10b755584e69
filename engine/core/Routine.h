#pragma once
#include "engine/core/Coroutine.h"

#include <exception>
#include <utility>

namespace eng {

// A waiting routine: a coroutine member function of a component that suspends on the waits
// below. Start it with Component::StartRoutine(MyRoutine()); it runs at once up to its first wait.
//
//   eng::Routine BlockSlider::CheckEliminable() {
//       co_await eng::WaitForSeconds{0.25f};
//       ...
//   }
class Routine {
public:
    struct promise_type {
        double WaitSeconds = 0.0;
        bool Realtime = false;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle pHandle) : mHandle(pHandle) {}
    Routine(Routine&& pOther) noexcept : mHandle(std::exchange(pOther.mHandle, {})) {}
    Routine& operator=(Routine&& pOther) noexcept {
        if (this != &pOther) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(pOther.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }

    Handle Release() { return std::exchange(mHandle, {}); }

private:
    Handle mHandle;
};

// Resumes on the first frame at which this many game seconds have passed.
struct WaitForSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle pHandle) const noexcept {
        pHandle.promise().WaitSeconds = Seconds;
        pHandle.promise().Realtime = false;
    }
    void await_resume() const noexcept {}
};

// The same in real (unscaled) seconds.
struct WaitForSecondsRealtime {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle pHandle) const noexcept {
        pHandle.promise().WaitSeconds = Seconds;
        pHandle.promise().Realtime = true;
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle pHandle) const noexcept {
        pHandle.promise().WaitSeconds = 0.0;
        pHandle.promise().Realtime = false;
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
