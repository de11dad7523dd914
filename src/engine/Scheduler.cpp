/*
 * Runs routines, lists of steps, cooperatively on the caller's thread. Start runs a new job at
 * once up to the first wait that holds; Update and EndOfFrame advance the counters and clocks,
 * then resume the jobs whose wait is met, in the order they were started. A step may start or stop
 * jobs, its own included, because stopping only clears a flag and the job list is compacted once
 * no Start or resume pass is on the stack. Handles refer to jobs by id, so one kept after its job
 * has ended finds nothing.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace flasko {

namespace {
// Slack for summed frame times: a wait due at 1.0 is met at 0.999995 instead of costing one more
// frame.
constexpr double kEps = 1e-5;
}

// Held by pointer, so a reference to a job stays valid when a step starts others and `_jobs`
// grows. `wait` is null while the job's steps run; `due` is read against the scaled or the
// unscaled clock, depending on the kind of wait.
struct Scheduler::Job {
    uint64_t id = 0;
    const void* owner = nullptr;
    bool alive = false;
    std::vector<Routine::Step> steps;
    size_t next = 0;
    // The wait in progress; it points into `steps` or at `decided`.
    const Wait* wait = nullptr;
    // Keeps the result of a Decide or Repeat step alive for as long as `wait` points at it.
    Wait decided = Wait::None();
    uint64_t untilFrame = 0;
    double due = 0;
    uint64_t endOfFrameMark = 0;
};

// Jobs that finish or are stopped are recycled only once no step of theirs can be running.
class Scheduler::Scope {
public:
    explicit Scope(Scheduler& s) : _s(s) { ++_s._depth; }
    ~Scope() {
        if (--_s._depth == 0 && _s._dirty) _s.Compact();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Scheduler& _s;
};

Scheduler* ScheduleHandle::Live() const {
    const auto self = _scheduler.lock();
    return self ? *self : nullptr;
}

// From inside a step this only marks the job: its step list, which may hold the function now
// running, is cleared when the outermost scope ends.
void ScheduleHandle::Stop() const {
    Scheduler* scheduler = Live();
    if (!scheduler) return;
    if (Scheduler::Job* job = scheduler->Find(_id)) {
        job->alive = false;
        scheduler->_dirty = true;
        if (scheduler->_depth == 0) scheduler->Compact();
    }
}

bool ScheduleHandle::IsRunning() const {
    Scheduler* scheduler = Live();
    return scheduler && scheduler->Find(_id) != nullptr;
}

// Defined here because destroying the job list needs the complete Job type.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Job* Scheduler::Find(uint64_t id) const {
    for (const auto& job : _jobs) {
        if (job->id == id) return job->alive ? job.get() : nullptr;
    }
    return nullptr;
}

uint64_t Scheduler::Add(std::vector<Routine::Step> steps, const void* owner) {
    std::unique_ptr<Job> job;
    if (!_spare.empty()) {
        job = std::move(_spare.back());
        _spare.pop_back();
    } else {
        job = std::make_unique<Job>();
    }
    static uint64_t nextId = 1;  // process-wide: a stale handle never names another scheduler's job
    job->id = nextId++;
    job->owner = owner;
    job->alive = true;
    job->steps = std::move(steps);
    job->next = 0;
    // A recycled job can still point at a wait of its former steps. The frame, time and mark
    // fields may stay stale, since BeginWait writes the one its kind reads.
    job->wait = nullptr;
    _jobs.push_back(std::move(job));
    return _jobs.back()->id;
}

ScheduleHandle Scheduler::Delay(float seconds, std::function<void()> action, const void* owner,
                                bool unscaled) {
    Routine routine;
    if (unscaled) {
        routine.WaitUnscaledSeconds(seconds);
    } else {
        routine.WaitSeconds(seconds);
    }
    routine.Then(std::move(action));
    return Start(std::move(routine), owner);
}

ScheduleHandle Scheduler::Start(Routine routine, const void* owner) {
    Scope scope(*this);
    // The id is taken before running: the first steps may start other jobs, and the last entry
    // would then be one of those. The job may also have finished by the time the handle is
    // returned.
    const uint64_t id = Add(routine.TakeSteps(), owner);
    Run(*_jobs.back());
    return ScheduleHandle(_self, id);
}

// Returns false when the job can go on at once, as with an Until whose predicate already holds.
// Frame and time waits return true even for a zero length, so they last until a later Update.
bool Scheduler::BeginWait(Job& job, const Wait& wait) {
    switch (wait.GetKind()) {
        case Wait::Kind::None:
        case Wait::Kind::Break:
            return false;
        case Wait::Kind::Frames:
            job.untilFrame = _frame + static_cast<uint64_t>(wait.FrameCount());
            break;
        case Wait::Kind::Seconds:
            job.due = _time + wait.SecondsCount();
            break;
        case Wait::Kind::UnscaledSeconds:
            job.due = _unscaledTime + wait.SecondsCount();
            break;
        case Wait::Kind::Until:
            if (!wait.Predicate() || wait.Predicate()()) return false;
            break;
        case Wait::Kind::While:
            if (!wait.Predicate() || !wait.Predicate()()) return false;
            break;
        case Wait::Kind::EndOfFrame:
            // EndOfFrame raises the counter before resuming, so a wait begun during Update is met
            // in the next EndOfFrame, while one begun inside that pass has the new count as its
            // mark and waits for the following one.
            job.endOfFrameMark = _endOfFrames;
            break;
    }
    job.wait = &wait;
    return true;
}

void Scheduler::Run(Job& job) {
    while (job.alive) {
        if (job.next >= job.steps.size()) {
            job.alive = false;
            _dirty = true;
            return;
        }
        Routine::Step& step = job.steps[job.next];
        switch (step.kind) {
            case Routine::Step::Kind::Action:
                // Advanced before the call, so the position is already right whatever the action
                // does.
                ++job.next;
                if (step.action) step.action();
                break;
            case Routine::Step::Kind::Wait:
                ++job.next;
                if (BeginWait(job, step.wait)) return;
                break;
            case Routine::Step::Kind::Decide:
                ++job.next;
                job.decided = step.decide ? step.decide() : Wait::None();
                // The deciding function may have stopped this very job; then no wait is armed and
                // the loop ends.
                if (job.alive && BeginWait(job, job.decided)) return;
                break;
            case Routine::Step::Kind::Repeat:
                // Only Break leaves the loop. A result that doesn't hold, such as None, runs this
                // step again within the same call.
                job.decided = step.decide ? step.decide() : Wait::Break();
                if (job.decided.GetKind() == Wait::Kind::Break) {
                    ++job.next;
                } else if (job.alive && BeginWait(job, job.decided)) {
                    return;  // `next` stays on the loop, which runs again after the wait
                }
                break;
        }
    }
}

bool Scheduler::Satisfied(const Job& job, Phase phase) const {
    const Wait& wait = *job.wait;
    if (wait.GetKind() == Wait::Kind::EndOfFrame) {
        return phase == Phase::EndOfFrame && _endOfFrames > job.endOfFrameMark;
    }
    if (phase != Phase::Update) return false;
    switch (wait.GetKind()) {
        case Wait::Kind::Frames:
            return _frame >= job.untilFrame;
        case Wait::Kind::Seconds:
            return _time >= job.due - kEps;
        case Wait::Kind::UnscaledSeconds:
            return _unscaledTime >= job.due - kEps;
        case Wait::Kind::Until:
            return wait.Predicate()();
        case Wait::Kind::While:
            return !wait.Predicate()();
        default:
            return true;
    }
}

void Scheduler::Resume(Phase phase) {
    Scope scope(*this);
    // Started or re-armed during this pass: not before the next one.
    const size_t count = _jobs.size();
    for (size_t i = 0; i < count; ++i) {
        Job& job = *_jobs[i];
        // A living job without a wait is one whose step is running further up the stack.
        if (!job.alive || !job.wait) continue;
        if (!Satisfied(job, phase)) continue;
        job.wait = nullptr;
        Run(job);
    }
}

void Scheduler::Update(float scaledDt, float unscaledDt) {
    ++_frame;
    // A zero or negative step leaves the clock still, yet the frame count goes on, so frame waits
    // and predicates proceed while scaled time is paused.
    _time += scaledDt > 0 ? scaledDt : 0;
    _unscaledTime += unscaledDt > 0 ? unscaledDt : 0;
    Resume(Phase::Update);
}

void Scheduler::EndOfFrame() {
    ++_endOfFrames;
    Resume(Phase::EndOfFrame);
}

int Scheduler::StopOwner(const void* owner) {
    // Null is turned away here because StopJobs takes it to mean every job.
    return owner ? StopJobs(owner) : 0;
}

int Scheduler::StopAll() {
    return StopJobs(nullptr);
}

int Scheduler::StopJobs(const void* owner) {
    int count = 0;
    for (auto& job : _jobs) {
        if (job->alive && (!owner || job->owner == owner)) {
            job->alive = false;
            ++count;
        }
    }
    if (count > 0) {
        _dirty = true;
        if (_depth == 0) Compact();
    }
    return count;
}

int Scheduler::RunningCount() const {
    int count = 0;
    for (const auto& job : _jobs)
        count += job->alive ? 1 : 0;
    return count;
}

// How long the caller may idle, in unscaled seconds: 0 when a job waits on frames, a predicate or
// the end of a frame, infinity when nothing will come due by time alone.
double Scheduler::SecondsUntilDue(float timeScale) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& job : _jobs) {
        if (!job->alive) continue;
        if (!job->wait) return 0;
        switch (job->wait->GetKind()) {
            case Wait::Kind::Seconds:
                // With 2 scaled seconds left at a time scale of 0.5 this gives 4. At scale 0 the
                // wait can't come due and is left out.
                if (timeScale > 0) soonest = std::min(soonest, std::max(0.0, job->due - _time) / timeScale);
                break;
            case Wait::Kind::UnscaledSeconds:
                soonest = std::min(soonest, std::max(0.0, job->due - _unscaledTime));
                break;
            default:
                return 0;
        }
    }
    return soonest;
}

// Unlike in StopOwner, a null owner here counts the jobs started without one.
int Scheduler::RunningCount(const void* owner) const {
    int count = 0;
    for (const auto& job : _jobs)
        count += job->alive && job->owner == owner ? 1 : 0;
    return count;
}

// Must run only at depth 0. Living jobs slide forward in their order, and the dead go to `_spare`
// for Add to reuse.
void Scheduler::Compact() {
    _dirty = false;
    size_t kept = 0;
    for (size_t i = 0; i < _jobs.size(); ++i) {
        if (_jobs[i]->alive) {
            _jobs[kept++] = std::move(_jobs[i]);
        } else {
            _jobs[i]->steps.clear();  // releases the captured state now, not when reused
            _jobs[i]->decided = Wait::None();
            _spare.push_back(std::move(_jobs[i]));
        }
    }
    _jobs.resize(kept);
}

}  // namespace flasko
