#pragma once

namespace vocafen::platform {

// One reading of the local wall clock, broken down, to the millisecond.
struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;      // 0 to 60 (a leap second)
    int millisecond = 0; // 0 to 999
};

// Reads the clock once, so the seconds and the milliseconds belong together.
LocalTime readLocalTime();

} // namespace vocafen::platform
