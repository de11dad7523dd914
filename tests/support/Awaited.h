#pragma once
// A callback for a reply that arrives on another thread, and the wait for it.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/MainThreadQueue.h"

namespace flasko::test {

template <class T>
class Awaited {
public:
    // The callback to hand to the request; it may be called from any thread.
    auto Callback() {
        return [this](T value) {
            std::lock_guard lock(_mutex);
            _value = std::move(value);
            ++_calls;
            _arrived.notify_all();
        };
    }

    // True when the callback ran within `seconds`.
    bool Wait(double seconds = 30) {
        std::unique_lock lock(_mutex);
        return _arrived.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _calls > 0; });
    }
    // The delivered value (valid after Wait returned true).
    T& Value() { return *_value; }
    int Calls() {
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    std::mutex _mutex;
    std::condition_variable _arrived;
    std::optional<T> _value;
    int _calls = 0;
};

// Runs what other threads post to the main thread until `done` holds (true) or `seconds` pass.
template <class Pred>
bool DrainUntil(Pred done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        MainThreadQueue::Instance().Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MainThreadQueue::Instance().WaitFor(0.01);
    }
}

}  // namespace flasko::test
