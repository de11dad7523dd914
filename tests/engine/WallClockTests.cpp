/*
 * Checks the calendar arithmetic and parsing of DateTime, and how WallClock converts between Unix
 * time, UTC and local time. Local results depend on the TZ variable, which the whole process
 * shares, so the WallClock tests first create a ZoneScope; when it ends it restores the zone and
 * also drops a clock override. The DateTime tests need no zone because they work on plain calendar
 * fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/WallClock.h"

using namespace flasko;

namespace {

// Runs a test body in a fixed time zone, then restores the machine's.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old text is copied before setenv can change the memory getenv points to. _had tells
        // an unset variable from one that is set but empty, so that each can be restored as it
        // was.
        if (const char* old = std::getenv("TZ")) _old = old, _had = true;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed variable; without it, local conversions could go
        // on using the earlier zone.
        tzset();
    }
    ~ZoneScope() {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        WallClock::ClearOverride();
    }

private:
    std::string _old;
    bool _had = false;
};

}  // namespace

TEST(DateTime, DefaultsAndMinValue) {
    EXPECT_EQ(DateTime{}.ToString(), "1970-01-01 00:00:00.000");
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00.000");
    // Milliseconds are counted from year 1 and not from 1970, so the default DateTime is a large
    // positive number.
    EXPECT_EQ(DateTime::MinValue().TotalMilliseconds(), 0);
    EXPECT_TRUE(DateTime::MinValue() < DateTime{});
}

TEST(DateTime, CalendarArithmetic) {
    struct Case {
        DateTime from;
        int64_t addMs;
        DateTime expected;
    };
    const Case cases[] = {
        {{2024, 2, 28, 12, 0, 0, 0}, 86'400'000, {2024, 2, 29, 12, 0, 0, 0}},  // leap year
        {{2023, 2, 28, 12, 0, 0, 0}, 86'400'000, {2023, 3, 1, 12, 0, 0, 0}},
        {{1900, 2, 28, 0, 0, 0, 0}, 86'400'000, {1900, 3, 1, 0, 0, 0, 0}},   // century, not leap
        {{2000, 2, 28, 0, 0, 0, 0}, 86'400'000, {2000, 2, 29, 0, 0, 0, 0}},  // 400th year, leap
        {{2023, 12, 31, 23, 59, 59, 999}, 1, {2024, 1, 1, 0, 0, 0, 0}},
        {{1970, 1, 1, 0, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59, 999}},
    };
    // Each case is checked both ways: adding must give the expected date, and the difference of
    // the two dates must give back the same milliseconds. The last two cases cross a year boundary
    // by one millisecond, so every field has to carry or borrow.
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.AddMilliseconds(c.addMs), c.expected) << c.from.ToString();
        EXPECT_EQ(MillisecondsBetween(c.from, c.expected), c.addMs) << c.from.ToString();
    }
    // 23 hours is less than a day; 25 hours more, whatever the dates.
    const DateTime launch{2024, 3, 30, 22, 0, 0, 0};
    EXPECT_LT(MillisecondsBetween(launch, launch.AddSeconds(23 * 3600)), 86'400'000);
    EXPECT_GT(MillisecondsBetween(launch, launch.AddSeconds(25 * 3600)), 86'400'000);
}

TEST(DateTime, SameDayIgnoresTimeOfDay) {
    EXPECT_TRUE((DateTime{2024, 5, 1, 0, 0, 0, 0}).IsSameDay({2024, 5, 1, 23, 59, 59, 999}));
    // Only two minutes apart, but midnight lies between them.
    EXPECT_FALSE((DateTime{2024, 5, 1, 23, 59, 0, 0}).IsSameDay({2024, 5, 2, 0, 1, 0, 0}));
    EXPECT_FALSE((DateTime{2024, 5, 1, 12, 0, 0, 0}).IsSameDay({2023, 5, 1, 12, 0, 0, 0}));
}

TEST(DateTime, ParseAcceptsOnlyRealDates) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2024-02-29 23:59:59.999", true},
        {"0001-01-01 00:00:00", true},
        {"2023-02-29 00:00:00.000", false},
        {"2024-13-01 00:00:00.000", false},
        {"2024-01-01 24:00:00.000", false},
        {"2024-01-01T00:00:00", false},
        {"2024-01-01 00:00:00.", false},
        {"2024-01-01 00:00", false},
        {"", false},
        {"2024-01-01 00:00:00.000x", false},
    };
    for (const auto& c : cases) {
        DateTime out{2000, 1, 1, 0, 0, 0, 0};
        EXPECT_EQ(DateTime::Parse(c.text, out), c.ok) << c.text;
        if (c.ok) {
            // The first 19 characters reach up to the seconds. The rest is left out because the
            // text may omit the milliseconds, while ToString writes them.
            EXPECT_EQ(out.ToString().substr(0, 19), std::string(c.text).substr(0, 19));
        } else {
            EXPECT_EQ(out, (DateTime{2000, 1, 1, 0, 0, 0, 0})) << "a failed parse must leave the value alone";
        }
    }
}

TEST(WallClock, UtcAndLocalConversions) {
    // A POSIX zone rule: one hour ahead of UTC, with summer time from the last Sunday in March to
    // the last Sunday in October. Spelling it out keeps the test independent of the machine's zone
    // database.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        int64_t unixMs;
        DateTime utc;
        DateTime local;
    };
    // The case of -1 checks rounding below zero: it is millisecond 999 of the second before 1970,
    // where division towards zero would land in the wrong second.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}, {1970, 1, 1, 1, 0, 0, 0}},
        {1'709'985'600'123, {2024, 3, 9, 12, 0, 0, 123}, {2024, 3, 9, 13, 0, 0, 123}},  // winter time
        {1'720'526'400'000, {2024, 7, 9, 12, 0, 0, 0}, {2024, 7, 9, 14, 0, 0, 0}},      // summer time
        {-1, {1969, 12, 31, 23, 59, 59, 999}, {1970, 1, 1, 0, 59, 59, 999}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WallClock::UtcFromUnixMilliseconds(c.unixMs), c.utc) << c.unixMs;
        EXPECT_EQ(WallClock::LocalFromUnixMilliseconds(c.unixMs), c.local) << c.unixMs;
        EXPECT_EQ(WallClock::UnixMillisecondsFromUtc(c.utc), c.unixMs) << c.unixMs;
        EXPECT_EQ(WallClock::UnixMillisecondsFromLocal(c.local), c.unixMs) << c.unixMs;
    }
}

TEST(WallClock, OverrideMovesTheClockAndBack) {
    // With no offset, local time and UTC are the same, so one value serves for both clocks.
    ZoneScope zone("UTC0");
    const DateTime today{2024, 3, 9, 12, 0, 0, 0};
    WallClock::SetOverrideLocal(today);
    EXPECT_TRUE(WallClock::HasOverride());
    EXPECT_EQ(WallClock::Now(), today);
    EXPECT_EQ(WallClock::UtcNow(), today);
    EXPECT_EQ(WallClock::UnixSeconds(), 1'709'985'600);

    WallClock::AdvanceOverride(86'400'000);
    EXPECT_EQ(WallClock::Now(), today.AddDays(1));
    // Setting the override again replaces the advanced time and does not add to it.
    WallClock::SetOverrideLocal(today);
    EXPECT_EQ(WallClock::Now(), today);

    WallClock::ClearOverride();
    EXPECT_FALSE(WallClock::HasOverride());
    WallClock::AdvanceOverride(1000);  // nothing to move
    EXPECT_FALSE(WallClock::HasOverride());
    EXPECT_GT(WallClock::Now().Year, 2023);  // the real clock again
}
