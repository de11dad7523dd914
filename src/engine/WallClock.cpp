/*
 * Converts between Unix milliseconds and calendar values, and supplies the current time. Every
 * reading of the clock goes through UnixMilliseconds, which returns the override if one is set and
 * the system clock otherwise, so Now, UtcNow and UnixSeconds all follow it. UTC conversions use
 * the day arithmetic here, while local ones rely on the C library's time zone rules. The override
 * is one atomic value shared by the whole process.
 */
#include "engine/WallClock.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

namespace flasko {

namespace {

constexpr int64_t MsPerDay = 86'400'000;

// Rounds towards minus infinity where plain division rounds towards zero: -1 / 1000 is 0, but
// FloorDiv(-1, 1000) is -1. Times before 1970 need this to get remainders that aren't negative.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // falls at the very end.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Counts months from March = 0; (153 * month + 2) / 5 is the number of days before that month.
    // April is month 1: 155 / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 itself, era 4 and doe 135080 add up to 719468, giving 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years; the two must change together.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 gives the year. For doe
    // 135080: (135080 - 92 + 3 - 0) / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February move back into the following calendar year.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Links the two epochs: DateTime totals count from 0001-01-01, Unix time from 1970-01-01. The
// assertion checks the day arithmetic at compile time.
constexpr int64_t DaysToEpochFromYearOne = -DaysFromCivil(1, 1, 1);
static_assert(DaysToEpochFromYearOne == 719162);

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Unix milliseconds as a UTC calendar value.
DateTime UtcFromMs(int64_t ms) {
    // Flooring keeps the time of day in range: -1 ms becomes day -1 with 86399999 ms left, which
    // is 1969-12-31 23:59:59.999.
    const int64_t days = FloorDiv(ms, MsPerDay);
    int64_t rest = ms - days * MsPerDay;
    DateTime t;
    CivilFromDays(days, t.Year, t.Month, t.Day);
    t.Hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    t.Minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    t.Second = static_cast<int>(rest / 1000);
    t.Millisecond = static_cast<int>(rest % 1000);
    return t;
}

int64_t MsFromUtc(const DateTime& t) {
    return DaysFromCivil(t.Year, t.Month, t.Day) * MsPerDay + t.Hour * 3'600'000LL + t.Minute * 60'000LL +
           t.Second * 1000LL + t.Millisecond;
}

// Marks the slot as empty, so storing this very value as an override amounts to clearing it.
constexpr int64_t NoOverride = INT64_MIN;
std::atomic<int64_t>& ClockOverrideSlot() {
    // A function-local static is initialised on first use, so the clock also works during the
    // start-up of other static objects.
    static std::atomic<int64_t> slot{NoOverride};
    return slot;
}

// Reads exactly this many digits, with no sign or spaces. Both pos and out change only on success.
bool ReadNumber(const std::string& text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += digits;
    out = v;
    return true;
}

bool Expect(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool DateTime::IsValid() const {
    // The month is tested before DaysInMonth runs, which keeps its table index in range.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
           Day <= DaysInMonth(Year, Month) && Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 &&
           Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

bool DateTime::IsSameDay(const DateTime& other) const {
    return Year == other.Year && Month == other.Month && Day == other.Day;
}

int64_t DateTime::TotalMilliseconds() const {
    return MsFromUtc(*this) + DaysToEpochFromYearOne * MsPerDay;
}

DateTime DateTime::FromTotalMilliseconds(int64_t milliseconds) {
    return UtcFromMs(milliseconds - DaysToEpochFromYearOne * MsPerDay);
}

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    // Going through the total carries into every field: 2024-02-28 23:59:59.999 plus 1 ms is
    // 2024-02-29 00:00:00.000.
    return FromTotalMilliseconds(TotalMilliseconds() + milliseconds);
}

std::string DateTime::ToString() const {
    char buf[48];
    // Usual values take 23 characters; snprintf cuts off anything too long for the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year, Month, Day, Hour, Minute,
                  Second, Millisecond);
    return buf;
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
    DateTime t;
    size_t pos = 0;
    const bool ok =
        ReadNumber(text, pos, 4, t.Year) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, t.Month) &&
        Expect(text, pos, '-') && ReadNumber(text, pos, 2, t.Day) && Expect(text, pos, ' ') &&
        ReadNumber(text, pos, 2, t.Hour) && Expect(text, pos, ':') && ReadNumber(text, pos, 2, t.Minute) &&
        Expect(text, pos, ':') && ReadNumber(text, pos, 2, t.Second);
    if (!ok) return false;
    // The fraction may be missing, but if present it needs exactly three digits: ".5" is refused.
    if (pos < text.size() && !(Expect(text, pos, '.') && ReadNumber(text, pos, 3, t.Millisecond)))
        return false;
    // Trailing text and impossible dates such as 2023-02-29 fail too; out is written only after
    // every check.
    if (pos != text.size() || !t.IsValid()) return false;
    out = t;
    return true;
}

// Compares calendar fields, so both values should be in the same zone. Between local times it
// ignores any summer time shift.
int64_t MillisecondsBetween(const DateTime& from, const DateTime& to) {
    return to.TotalMilliseconds() - from.TotalMilliseconds();
}

int64_t WallClock::UnixMilliseconds() {
    // Loaded once, so the value tested is the value returned even if another thread changes the
    // override.
    const int64_t fixed = ClockOverrideSlot().load();
    if (fixed != NoOverride) return fixed;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::UnixSeconds() {
    return FloorDiv(UnixMilliseconds(), 1000);
}

DateTime WallClock::Now() {
    return LocalFromUnixMilliseconds(UnixMilliseconds());
}

DateTime WallClock::UtcNow() {
    return UtcFromMs(UnixMilliseconds());
}

DateTime WallClock::LocalFromUnixMilliseconds(int64_t unixMilliseconds) {
    const int64_t seconds = FloorDiv(unixMilliseconds, 1000);
    const auto tt = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return UtcFromMs(unixMilliseconds);
    DateTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    t.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
    // The seconds were floored, so this stays within 0 to 999 for times before 1970 too.
    t.Millisecond = static_cast<int>(unixMilliseconds - seconds * 1000);
    return t;
}

DateTime WallClock::UtcFromUnixMilliseconds(int64_t unixMilliseconds) {
    return UtcFromMs(unixMilliseconds);
}

int64_t WallClock::UnixMillisecondsFromLocal(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.Year - 1900;
    tm.tm_mon = local.Month - 1;
    tm.tm_mday = local.Day;
    tm.tm_hour = local.Hour;
    tm.tm_min = local.Minute;
    tm.tm_sec = local.Second;
    tm.tm_isdst = -1;  // let the zone rules decide summer time
    tm.tm_wday = -1;   // mktime fills it in on success; -1 is also a valid time, so it cannot tell
    const std::time_t tt = std::mktime(&tm);
    if (tm.tm_wday == -1) {
        // Outside what the zone database covers: treat the value as UTC.
        return MsFromUtc(local);
    }
    // std::tm has no field for milliseconds, so they are added back here.
    return static_cast<int64_t>(tt) * 1000 + local.Millisecond;
}

int64_t WallClock::UnixMillisecondsFromUtc(const DateTime& utc) {
    return MsFromUtc(utc);
}

void WallClock::SetOverride(int64_t unixMilliseconds) {
    ClockOverrideSlot().store(unixMilliseconds);
}

void WallClock::SetOverrideLocal(const DateTime& local) {
    // The zone rules are applied once, now; what is stored is plain Unix time.
    SetOverride(UnixMillisecondsFromLocal(local));
}

void WallClock::AdvanceOverride(int64_t milliseconds) {
    auto& slot = ClockOverrideSlot();
    int64_t current = slot.load();
    // A failed exchange reloads current, so a concurrent change is built upon, not overwritten.
    // With no override set, or once it is cleared, the loop ends without storing anything.
    while (current != NoOverride && !slot.compare_exchange_weak(current, current + milliseconds)) {
    }
}

void WallClock::ClearOverride() {
    ClockOverrideSlot().store(NoOverride);
}

bool WallClock::HasOverride() {
    return ClockOverrideSlot().load() != NoOverride;
}

}  // namespace flasko
