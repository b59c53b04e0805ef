/*
 * Checks that a Result holds either a value or an error text and keeps the two apart. Half and
 * Check supply both outcomes, for a Result with a value and for a void one. The death test covers
 * reading the side that is not there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace Ember {
namespace {

// Comparing with 0 rather than 1 also catches negative odd numbers, since -3 % 2 is -1.
Result<int> Half(int n) {
  if (n % 2 != 0) return Error{std::to_string(n) + " is odd"};
  return n / 2;
}

Result<void> Check(bool good) {
  if (!good) return Error{"not good"};
  // Empty braces build the successful Result, which has no value to carry.
  return {};
}

TEST(Result, HoldsTheValueOrTheReason) {
  const Result<int> half = Half(8);
  ASSERT_TRUE(half.ok());
  EXPECT_TRUE(static_cast<bool>(half));
  EXPECT_EQ(half.value(), 4);

  const Result<int> odd = Half(7);
  ASSERT_FALSE(odd.ok());
  EXPECT_FALSE(static_cast<bool>(odd));
  EXPECT_EQ(odd.error(), "7 is odd");
}

TEST(Result, KeepsATextValueApartFromAnError) {
  // Both sides are strings: which one it holds must not depend on the text.
  const Result<std::string> value = std::string("not an error");
  const Result<std::string> error = Error{"an error"};
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(value.value(), "not an error");
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error(), "an error");

  const Result<std::string> empty = std::string();
  EXPECT_TRUE(empty.ok()) << "an empty text is a value, not a success marker";
}

TEST(Result, MovesAValueThatCannotBeCopiedOut) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
  ASSERT_TRUE(made.ok());
  // The cast to an rvalue lets value() give up the pointer; a unique_ptr could not be copied out
  // of a named Result.
  std::unique_ptr<int> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);
}

TEST(Result, VoidSaysOnlyWhetherAndWhy) {
  EXPECT_TRUE(Check(true).ok());
  const Result<void> failed = Check(false);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "not good");
}

#ifndef NDEBUG
// Built only without NDEBUG, in line with checks that are present only in debug builds. Each
// statement runs in a child process, so its abort does not end the test run.
TEST(ResultDeathTest, ReadingTheWrongSideIsABugOfTheCaller) {
  EXPECT_DEATH((void)Half(3).value(), "the value of a failed Result");
  EXPECT_DEATH((void)Half(4).error(), "the error of a successful Result");
  EXPECT_DEATH((void)Check(true).error(), "the error of a successful Result");
}
#endif

}  // namespace
}  // namespace Ember
