#pragma once
// The game's wall clock: local and UTC "now" as calendar values, Unix seconds, and a test
// override so tests (and the developer panel) can move the clock to tomorrow and back.
#include <compare>
#include <cstdint>
#include <string>

namespace flasko {

// A calendar date and time of day without a time zone (local clock time unless a caller says
// otherwise). Default-constructed it is 1970-01-01 00:00:00.000, the default of every stored
// date; MinValue() is 0001-01-01 00:00:00.000. Fields are plain: IsValid() tells a real date.
struct DateTime {
    int Year = 1970;
    int Month = 1;   // 1..12
    int Day = 1;     // 1..31
    int Hour = 0;    // 0..23
    int Minute = 0;  // 0..59
    int Second = 0;  // 0..59
    int Millisecond = 0;

    static constexpr DateTime MinValue() { return {1, 1, 1, 0, 0, 0, 0}; }

    bool IsValid() const;
    // Same year, month and day (the time of day is ignored).
    bool IsSameDay(const DateTime& other) const;

    // Milliseconds since 0001-01-01 00:00 in the proleptic Gregorian calendar, and back.
    // Differences between two values are plain clock-time differences (no time zone).
    int64_t TotalMilliseconds() const;
    static DateTime FromTotalMilliseconds(int64_t milliseconds);
    DateTime AddMilliseconds(int64_t milliseconds) const;
    DateTime AddSeconds(int64_t seconds) const { return AddMilliseconds(seconds * 1000); }
    DateTime AddDays(int64_t days) const { return AddMilliseconds(days * 86'400'000); }

    // "yyyy-MM-dd HH:mm:ss.fff"; Parse accepts that form and the form without milliseconds,
    // and returns false (leaving `out` alone) for anything else or an impossible date.
    std::string ToString() const;
    static bool Parse(const std::string& text, DateTime& out);

    bool operator==(const DateTime&) const = default;
    std::strong_ordering operator<=>(const DateTime&) const = default;
};

// Milliseconds from `from` to `to` (negative when `to` is earlier).
int64_t MillisecondsBetween(const DateTime& from, const DateTime& to);

class WallClock {
public:
    static DateTime Now();     // local clock time
    static DateTime UtcNow();  // UTC
    // Seconds and milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t UnixSeconds();
    static int64_t UnixMilliseconds();

    // Conversions between Unix time and local or UTC calendar values (the machine's time zone).
    static DateTime LocalFromUnixMilliseconds(int64_t unixMilliseconds);
    static DateTime UtcFromUnixMilliseconds(int64_t unixMilliseconds);
    static int64_t UnixMillisecondsFromLocal(const DateTime& local);
    static int64_t UnixMillisecondsFromUtc(const DateTime& utc);

    // The test override: while set, "now" is the given Unix time and does not move by itself.
    // Safe to call from any thread.
    static void SetOverride(int64_t unixMilliseconds);
    static void SetOverrideLocal(const DateTime& local);
    static void AdvanceOverride(int64_t milliseconds);  // no effect without an override
    static void ClearOverride();
    static bool HasOverride();
};

}  // namespace flasko
