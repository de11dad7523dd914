#pragma once
// One background thread for a stand-in's answers, as an SDK answers on threads of its own: jobs
// run in the order they fall due. Stop (or the destructor) lets a running job finish and drops
// the rest, so nothing is answered after it returns. The web page has no threads: there the jobs
// wait on the browser's timer and run on the main thread (src/platform/web/StandInWorker.cpp).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace flasko {

class StandInWorker {
public:
    StandInWorker();
    ~StandInWorker();
    StandInWorker(const StandInWorker&) = delete;
    StandInWorker& operator=(const StandInWorker&) = delete;

    // Runs `job` on the worker after `delaySeconds`; dropped once stopped.
    void Post(std::function<void()> job, double delaySeconds = 0);
    void Stop();
    // The calling thread is the worker (a job posting the next one).
    bool OnWorker() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    void Run();

    using Clock = std::chrono::steady_clock;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::multimap<Clock::time_point, std::function<void()>> _jobs;
    bool _stopping = false;
    std::shared_ptr<std::atomic<bool>> _open = std::make_shared<std::atomic<bool>>(true);  // the page's
    std::thread _thread;
};

}  // namespace flasko
