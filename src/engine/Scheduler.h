#pragma once
// Delayed calls and routines on the frame loop. Main thread only.
//
// Timing rules (deterministic under a stepped clock):
// - Update advances game time by the scaled step and real time by the unscaled one, counts a
//   frame, and resumes what is due, in the order the calls and routines were started.
// - Whatever is started, or reaches a wait, during an Update waits at least until the next one:
//   a 0 s delay runs in the next Update, WaitFrames(1) resumes in the next frame's Update.
// - WaitEndOfFrame resumes in the next EndOfFrame: the same frame's when reached during its
//   Update or between the frame's Update and its end.
// - Times within 10 microseconds of due count as due.
// An owner (any object address) groups calls and routines so they can be stopped together
// when the owner goes away; TimerScope does that by itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Routine.h"

namespace flasko {

class Scheduler;

// Names a delayed call or a routine; stale once it has finished or was stopped, and once its
// scheduler is gone: a handle may outlive the scheduler (a singleton keeping one across a reset).
class ScheduleHandle {
public:
    ScheduleHandle() = default;
    void Stop() const;       // a delayed call that has not run yet never runs; a routine ends here
    bool IsRunning() const;  // not run / not finished yet, and not stopped
    bool operator==(const ScheduleHandle& o) const { return _id == o._id; }  // ids are unique in the process

private:
    friend class Scheduler;
    ScheduleHandle(std::weak_ptr<Scheduler* const> scheduler, uint64_t id)
        : _scheduler(std::move(scheduler)), _id(id) {}
    Scheduler* Live() const;
    std::weak_ptr<Scheduler* const> _scheduler;
    uint64_t _id = 0;
};

class Scheduler : public BrioSingleton<Scheduler> {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `action` once, `seconds` of game time from now (real time with `unscaled`).
    ScheduleHandle Delay(float seconds, std::function<void()> action, const void* owner = nullptr,
                         bool unscaled = false);
    // Runs the routine's steps up to its first wait now, and the rest as its waits allow.
    ScheduleHandle Start(Routine routine, const void* owner = nullptr);

    int StopOwner(const void* owner);  // how many were stopped
    int StopAll();

    void Update(float scaledDt, float unscaledDt);
    void EndOfFrame();

    uint64_t FrameCount() const { return _frame; }
    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    int RunningCount() const;
    int RunningCount(const void* owner) const;
    // Real seconds until the first job can go on, game-time waits counted at `timeScale`: 0 when
    // one waits for frames or a condition, infinity when none is running (or game time stands).
    double SecondsUntilDue(float timeScale) const;

private:
    friend class ScheduleHandle;
    struct Job;
    enum class Phase { Update, EndOfFrame };
    class Scope;

    Job* Find(uint64_t id) const;
    uint64_t Add(std::vector<Routine::Step> steps, const void* owner);
    void Run(Job& job);
    bool BeginWait(Job& job, const Wait& wait);
    bool Satisfied(const Job& job, Phase phase) const;
    void Resume(Phase phase);
    void Compact();
    int StopJobs(const void* owner);  // an owner's running jobs, or all of them for none

    std::vector<std::unique_ptr<Job>> _jobs;  // in start order
    std::vector<std::unique_ptr<Job>> _spare;
    // Expires with the scheduler, so its handles know it is gone.
    std::shared_ptr<Scheduler* const> _self = std::make_shared<Scheduler* const>(this);
    uint64_t _frame = 0;
    uint64_t _endOfFrames = 0;
    double _time = 0;
    double _unscaledTime = 0;
    int _depth = 0;
    bool _dirty = false;
};

// Owns the delayed calls and routines it starts; they stop when it is destroyed. Give an object
// one as a member and it cannot be called back after it has gone.
class TimerScope {
public:
    explicit TimerScope(Scheduler& scheduler = Scheduler::Instance()) : _scheduler(&scheduler) {}
    ~TimerScope() { _scheduler->StopOwner(this); }
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;

    ScheduleHandle Delay(float seconds, std::function<void()> action, bool unscaled = false) {
        return _scheduler->Delay(seconds, std::move(action), this, unscaled);
    }
    ScheduleHandle Start(Routine routine) { return _scheduler->Start(std::move(routine), this); }
    int StopAll() { return _scheduler->StopOwner(this); }
    int RunningCount() const { return _scheduler->RunningCount(this); }

private:
    Scheduler* _scheduler;
};

}  // namespace flasko
