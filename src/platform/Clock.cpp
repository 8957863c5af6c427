/*
 * Takes a single system_clock reading. Its whole seconds are converted to local broken-down time
 * with the platform's reentrant localtime, and the milliseconds come from the leftover fraction of
 * that same reading.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace vocafen::platform {

LocalTime readLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t time = static_cast<std::time_t>(wholeSeconds.count());

    std::tm broken{};
#ifdef _WIN32
    localtime_s(&broken, &time);
#else
    localtime_r(&time, &broken);
#endif

    LocalTime reading;
    // tm counts years from 1900 and months from 0.
    reading.year = broken.tm_year + 1900;
    reading.month = broken.tm_mon + 1;
    reading.day = broken.tm_mday;
    reading.hour = broken.tm_hour;
    reading.minute = broken.tm_min;
    reading.second = broken.tm_sec;
    reading.millisecond =
        static_cast<int>(duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count());
    return reading;
}

} // namespace vocafen::platform
