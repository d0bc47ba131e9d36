/*
 * Covers both sides of a result: a value or message handed on between functions, and the program
 * stopping when the wrong side is read. Callers therefore have to test the result before taking
 * its value or failure.
 */
#include "core/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dorven {
namespace {

Result<int> parsed(bool valid) {
    if (!valid)
        return Failure{"Nombre illisible"};
    return 42;
}

// Passes the failure of another result type on, unchanged.
Result<std::string> described(bool valid) {
    auto number = parsed(valid);
    if (!number)
        return number.failure();
    return "nombre " + std::to_string(number.value());
}

TEST(Result, PassesAFailureOnWithItsMessage) {
    EXPECT_EQ(described(true).value(), "nombre 42");
    auto const failed = described(false);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Nombre illisible");
}

TEST(Result, SuccessCarriesNoMessage) {
    // Reading the error of a success is allowed and gives an empty text.
    EXPECT_EQ(parsed(true).error(), "");
    EXPECT_TRUE(success().ok());
}

TEST(ResultDeathTest, ReadingTheValueOfAFailureStopsWithItsMessage) {
    auto const failed = parsed(false);
    // The statement runs in a child process, so its end does not stop the tests. The pattern is a
    // regular expression, hence the escaped parentheses.
    EXPECT_DEATH((void)failed.value(), "value\\(\\) read on a failure: Nombre illisible");
}

TEST(ResultDeathTest, TakingTheFailureOfASuccessStops) {
    auto const succeeded = parsed(true);
    EXPECT_DEATH((void)succeeded.failure(), "failure\\(\\) read on a success");
}

} // namespace
} // namespace dorven
