/*
 * Judges a feedback body in a fixed order: its shape, then its signature, then its time. The first
 * failure decides the verdict, with 400 for a wrong shape and 403 for the other two. The current
 * time comes in as an argument, so a verdict does not depend on a clock read here.
 */
#include "FeedbackCheck.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>

#include "Crypto.h"
#include "engine/JsonInput.h"

namespace flasko::server {

namespace {

constexpr int64_t kQuarterHour = 15 * 60;
constexpr int64_t kEarliestZone = -12 * 3600;
constexpr int64_t kLatestZone = 14 * 3600;

// The range is widened by the window at both ends, so a clock slightly off still passes at the
// outermost zones.
bool PlausibleZoneShift(int64_t shift, int64_t window) {
    if (shift < kEarliestZone - window || shift > kLatestZone + window) return false;
    int64_t fromQuarter = shift % kQuarterHour;
    // In C++ the remainder of a negative number is negative, so it is moved into 0 to 899. With a
    // window of 60, a shift of -3610 gives -10, then 890, which is 10 short of a quarter hour and
    // passes.
    if (fromQuarter < 0) fromQuarter += kQuarterHour;
    return fromQuarter <= window || kQuarterHour - fromQuarter <= window;
}

}  // namespace

FeedbackVerdict CheckFeedback(std::string_view body, std::string_view salt, int64_t now, int windowSeconds) {
    const nlohmann::json json = ParseJsonInput(body);
    if (!json.is_object()) return {400, "the body is not a JSON object"};
    const auto time = json.find("time");
    if (time == json.end() || !time->is_number_integer())
        return {400, "\"time\" is missing or not an integer"};
    const auto signature = json.find("signature");
    if (signature == json.end() || !signature->is_string()) return {400, "\"signature\" is missing"};

    FeedbackVerdict verdict;
    verdict.time = time->get<int64_t>();
    std::string given = signature->get<std::string>();
    // Md5Hex writes lowercase, so a signature sent in uppercase is lowered before the comparison.
    for (char& c : given)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string expected = Md5Hex(std::to_string(verdict.time) + std::string(salt));
    if (!ConstantTimeEquals(given, expected)) {
        verdict.status = 403;
        verdict.reason = "the signature does not match";
        return verdict;
    }
    if (!PlausibleZoneShift(now - verdict.time, windowSeconds)) {
        verdict.status = 403;
        verdict.reason = "the time lies outside the accepted window";
    }
    return verdict;
}

}  // namespace flasko::server
