/*
 * Builds wait values and appends steps to a routine's list; nothing runs here, and each builder
 * returns the routine so that calls chain.
 */
#include "engine/Routine.h"

#include <algorithm>

namespace flasko {

Wait Wait::Frames(int count) {
    Wait w(Kind::Frames);
    w._frames = std::max(1, count);
    return w;
}

Wait Wait::Seconds(float seconds) {
    Wait w(Kind::Seconds);
    // Testing for greater than zero turns NaN into 0 as well as negative times.
    w._seconds = seconds > 0 ? seconds : 0;
    return w;
}

Wait Wait::UnscaledSeconds(float seconds) {
    Wait w(Kind::UnscaledSeconds);
    w._seconds = seconds > 0 ? seconds : 0;
    return w;
}

Wait Wait::Until(std::function<bool()> predicate) {
    Wait w(Kind::Until);
    w._predicate = std::move(predicate);
    return w;
}

Wait Wait::While(std::function<bool()> predicate) {
    Wait w(Kind::While);
    w._predicate = std::move(predicate);
    return w;
}

Routine& Routine::Then(std::function<void()> action) {
    // A step fills only the member its kind uses and leaves the other function empty, so a reader
    // must look at the kind before calling either.
    _steps.push_back({Step::Kind::Action, std::move(action), {}, Wait::None()});
    return *this;
}

Routine& Routine::ThenWait(std::function<Wait()> step) {
    _steps.push_back({Step::Kind::Decide, {}, std::move(step), Wait::None()});
    return *this;
}

Routine& Routine::Repeat(std::function<Wait()> body) {
    _steps.push_back({Step::Kind::Repeat, {}, std::move(body), Wait::None()});
    return *this;
}

Routine& Routine::Add(flasko::Wait wait) {
    _steps.push_back({Step::Kind::Wait, {}, {}, std::move(wait)});
    return *this;
}

}  // namespace flasko
