#pragma once

#include "platform/Clock.h"
#include "platform/TextTypes.h"

#include <cstdint>

namespace vocafen {

// Whole seconds from the local date-time 1970-01-01 08:00:00 to `moment`, both
// taken as wall-clock times: Unix time when the machine runs at UTC+8.
std::int64_t secondsSinceLocalEpoch(const platform::LocalTime& moment);

// The seconds count followed by the three-digit milliseconds, padded with zeros
// at the end to 13 characters (never cut), or with `tenDigits` cut or padded to
// exactly 10.
AnsiText timestampName(const platform::LocalTime& moment, bool tenDigits = false);

// The name for the present moment, from a single reading of the clock.
AnsiText timestampName(bool tenDigits = false);

} // namespace vocafen
