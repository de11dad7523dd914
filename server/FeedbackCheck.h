#pragma once
// Whether a feedback body is the game's own and fresh. The game signs the decimal text of its
// "time" followed by the shared salt with MD5. "time" is the device's Unix time shifted by its
// time-zone offset, so the server accepts a difference to its own clock that lies within
// `windowSeconds` of a whole quarter hour between -12 h and +14 h; anything else is refused.
#include <cstdint>
#include <string>
#include <string_view>

namespace flasko::server {

struct FeedbackVerdict {
    int status = 200;  // 200, or the refusal's HTTP status
    std::string reason;
    int64_t time = 0;  // the body's "time" when it could be read
    bool Accepted() const { return status == 200; }
};

FeedbackVerdict CheckFeedback(std::string_view body, std::string_view salt, int64_t now, int windowSeconds);

}  // namespace flasko::server
