/*
 * Compares the UTC text of millisecond counts since 1970 with fixed strings at the edges of the
 * calendar.
 */
#include "lan/time_text.hpp"

#include <gtest/gtest.h>

namespace dorven::lan {
namespace {

TEST(IsoUtcText, WritesKnownInstantsOfTheGregorianCalendar) {
    struct Case {
        std::uint64_t milliseconds;
        std::string_view text;
    };
    // Neighbouring entries one millisecond apart straddle a boundary: 946'684'799'999 still
    // belongs to 1999, the next count to 2000.
    Case const cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {946'684'799'999, "1999-12-31T23:59:59.999Z"},
        {946'684'800'000, "2000-01-01T00:00:00.000Z"},
        {1'709'210'096'789, "2024-02-29T12:34:56.789Z"}, // a leap day
        {4'107'542'399'999, "2100-02-28T23:59:59.999Z"}, // 2100 is not a leap year
        {4'107'542'400'000, "2100-03-01T00:00:00.000Z"},
    };
    for (auto const& [milliseconds, text] : cases)
        EXPECT_EQ(iso_utc_text(milliseconds), text) << milliseconds;
}

} // namespace
} // namespace dorven::lan
