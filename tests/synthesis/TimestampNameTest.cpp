#include "synthesis/TimestampName.h"

#include <gtest/gtest.h>

namespace vocafen {
namespace {

platform::LocalTime at(int year, int month, int day, int hour, int minute, int second,
                       int millisecond) {
    return {year, month, day, hour, minute, second, millisecond};
}

TEST(TimestampName, CountsSecondsFromEightOClockOnNewYear1970) {
    EXPECT_EQ(secondsSinceLocalEpoch(at(1970, 1, 1, 8, 0, 0, 0)), 0);
    // 2024-03-01 12:34:56 at UTC+8 is Unix time 1709267696.
    EXPECT_EQ(secondsSinceLocalEpoch(at(2024, 3, 1, 12, 34, 56, 0)), 1709267696);
    // Across a leap day: 2024-02-29 is counted.
    EXPECT_EQ(secondsSinceLocalEpoch(at(2024, 3, 1, 8, 0, 0, 0)) -
                  secondsSinceLocalEpoch(at(2024, 2, 28, 8, 0, 0, 0)),
              2 * 86400);
}

TEST(TimestampName, FormatsSecondsAndMilliseconds) {
    struct Case {
        platform::LocalTime moment;
        bool tenDigits;
        const char* expected;
    };
    const Case cases[] = {
        // Ten-digit second counts: the seconds then three millisecond digits.
        {at(2024, 3, 1, 12, 34, 56, 0), false, "1709267696000"},
        {at(2024, 3, 1, 12, 34, 56, 45), false, "1709267696045"},
        {at(2024, 3, 1, 12, 34, 56, 999), false, "1709267696999"},
        // Short counts are padded with zeros at the end, not in front.
        {at(1970, 1, 1, 8, 0, 5, 7), false, "5007000000000"},
        // An eleven-digit count (from the year 2286) is returned whole.
        {at(2286, 11, 21, 1, 46, 40, 123), false, "10000000000123"},
        // tenDigits: the seconds alone, cut or padded to ten characters.
        {at(2024, 3, 1, 12, 34, 56, 45), true, "1709267696"},
        {at(2286, 11, 21, 1, 46, 40, 123), true, "1000000000"},
        {at(1970, 1, 1, 8, 0, 5, 7), true, "5007000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timestampName(c.moment, c.tenDigits), c.expected) << c.expected;
}

TEST(TimestampName, NowIsThirteenDigits) {
    const AnsiText name = timestampName();
    ASSERT_EQ(name.size(), 13u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), AnsiText::npos);
    // The seconds part agrees with the ten-digit form taken just before or after.
    const AnsiText seconds = timestampName(true);
    EXPECT_LE(std::stoll(name.substr(0, 10)), std::stoll(seconds));
    EXPECT_GE(std::stoll(name.substr(0, 10)) + 1, std::stoll(seconds));
}

} // namespace
} // namespace vocafen
