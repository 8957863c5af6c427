/*
 * Builds file names from the local wall-clock time: a seconds count from 1970-01-01 08:00 local
 * time, followed by the milliseconds.
 */
#include "synthesis/TimestampName.h"

#include <chrono>
#include <string>

namespace vocafen {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr std::int64_t kLocalEpochOffset = 8 * 60 * 60; // 1970-01-01 08:00:00

} // namespace

std::int64_t secondsSinceLocalEpoch(const platform::LocalTime& moment) {
    using namespace std::chrono;
    const year_month_day date{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                              day{static_cast<unsigned>(moment.day)}};
    // sys_days counts civil days from 1970-01-01. So 1970-01-01 08:00:00 gives 0 days and 28800
    // seconds, which the offset brings to 0.
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kSecondsPerDay + moment.hour * 3600 + moment.minute * 60 + moment.second -
           kLocalEpochOffset;
}

AnsiText timestampName(const platform::LocalTime& moment, bool tenDigits) {
    // Example: 7 ms becomes "007", so 1700000000 seconds give "1700000000007", exactly 13
    // characters; tenDigits cuts this to "1700000000".
    AnsiText milliseconds = std::to_string(moment.millisecond);
    while (milliseconds.size() < 3)
        milliseconds.insert(0, 1, '0');

    AnsiText name = std::to_string(secondsSinceLocalEpoch(moment)) + milliseconds;
    const std::size_t width = tenDigits ? 10 : 13;
    if (tenDigits && name.size() > width)
        name.resize(width);
    while (name.size() < width)
        name.push_back('0');
    return name;
}

AnsiText timestampName(bool tenDigits) {
    return timestampName(platform::readLocalTime(), tenDigits);
}

} // namespace vocafen
