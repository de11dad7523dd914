#pragma once
// A routine: game code that runs over several frames, written as a list of steps.
//
//   Routine()
//       .WaitFrames(1)
//       .Then([this] { BuildTubes(); })
//       .WaitEndOfFrame()
//       .Then([this] { LayOutRows(); })
//       .WaitUntil([this] { return _pullInIndexList.empty(); })
//       .Then([this] { ShowPlug(); });
//
// Started through a Scheduler, the steps up to the first wait run at once, in the caller's
// frame; each wait then hands back to the frame loop. Waits that are already satisfied when
// they are reached (WaitUntil with a true predicate, WaitWhile with a false one) go straight on.
#include <functional>
#include <vector>

namespace flasko {

// What a routine waits for before its next step.
class Wait {
public:
    enum class Kind { None, Frames, Seconds, UnscaledSeconds, Until, While, EndOfFrame, Break };

    static Wait None() { return Wait(Kind::None); }      // go on at once
    static Wait Frames(int count);                       // that many frame updates (at least 1)
    static Wait Seconds(float seconds);                  // game (scaled) time
    static Wait UnscaledSeconds(float seconds);          // real time, ignores time scale
    static Wait Until(std::function<bool()> predicate);  // checked once per frame update
    static Wait While(std::function<bool()> predicate);
    static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }  // after the frame is drawn
    static Wait Break() { return Wait(Kind::Break); }            // leaves a Repeat (elsewhere: None)

    Kind GetKind() const { return _kind; }
    int FrameCount() const { return _frames; }
    double SecondsCount() const { return _seconds; }
    const std::function<bool()>& Predicate() const { return _predicate; }

private:
    explicit Wait(Kind kind) : _kind(kind) {}
    Kind _kind;
    int _frames = 0;
    double _seconds = 0;
    std::function<bool()> _predicate;
};

class Routine {
public:
    struct Step {
        enum class Kind { Action, Wait, Decide, Repeat };
        Kind kind;
        std::function<void()> action;
        std::function<Wait()> decide;  // Decide and Repeat
        flasko::Wait wait = flasko::Wait::None();
    };

    Routine& Then(std::function<void()> action);
    Routine& WaitFrames(int count) { return Add(Wait::Frames(count)); }
    Routine& WaitSeconds(float seconds) { return Add(Wait::Seconds(seconds)); }
    Routine& WaitUnscaledSeconds(float seconds) { return Add(Wait::UnscaledSeconds(seconds)); }
    Routine& WaitUntil(std::function<bool()> predicate) { return Add(Wait::Until(std::move(predicate))); }
    Routine& WaitWhile(std::function<bool()> predicate) { return Add(Wait::While(std::move(predicate))); }
    Routine& WaitEndOfFrame() { return Add(Wait::EndOfFrame()); }
    // A step that decides how long to wait after it: runs `step`, then waits as it says.
    Routine& ThenWait(std::function<Wait()> step);
    // A loop: runs `body`, waits as it says, and runs it again, until it returns Wait::Break().
    // A body that returns Wait::None() runs again at once, so each pass must wait or break.
    Routine& Repeat(std::function<Wait()> body);

    const std::vector<Step>& Steps() const { return _steps; }
    std::vector<Step>&& TakeSteps() { return std::move(_steps); }

private:
    Routine& Add(flasko::Wait wait);
    std::vector<Step> _steps;
};

}  // namespace flasko
