/*
 * Splits a millisecond count into whole days and the time within the day, then turns the days into
 * a calendar date with integer arithmetic alone.
 */
#include "lan/time_text.hpp"

#include <cstdio>

namespace dorven::lan {

std::string iso_utc_text(std::uint64_t milliseconds) {
    std::uint64_t const days = milliseconds / 86'400'000;
    std::uint64_t const in_day = milliseconds % 86'400'000;

    // Civil date from a day count (H. Hinnant's algorithm), in unsigned arithmetic since the count
    // never precedes 1970.
    std::uint64_t const shifted = days + 719'468;
    // An era is 400 years, or 146097 days. Years start on 1 March here, so the leap day falls at
    // the end.
    std::uint64_t const era = shifted / 146'097;
    std::uint64_t const day_of_era = shifted - era * 146'097;
    std::uint64_t const year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    std::uint64_t const day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Counts months from March as 0. Day 0 of 1970 has day_of_year 306, hence month_index 10, day
    // 1 and month 1.
    std::uint64_t const month_index = (5 * day_of_year + 2) / 153;
    std::uint64_t const day = day_of_year - (153 * month_index + 2) / 5 + 1;
    std::uint64_t const month = month_index < 10 ? month_index + 3 : month_index - 9;
    // January and February close the March-based year, so they belong to the next civil year: 369
    // + 1600 + 1 = 1970.
    std::uint64_t const year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

    char text[160]; // room for any 64-bit field the compiler can imagine
    (void)std::snprintf(
        text, sizeof text, "%04llu-%02llu-%02lluT%02llu:%02llu:%02llu.%03lluZ",
        static_cast<unsigned long long>(year), static_cast<unsigned long long>(month),
        static_cast<unsigned long long>(day), static_cast<unsigned long long>(in_day / 3'600'000),
        static_cast<unsigned long long>(in_day / 60'000 % 60),
        static_cast<unsigned long long>(in_day / 1000 % 60),
        static_cast<unsigned long long>(in_day % 1000));
    return text;
}

} // namespace dorven::lan
