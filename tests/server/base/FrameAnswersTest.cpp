/*
 * Runs a table of literal queries through IntAnswer, checking what comes back for a row, for no
 * row and for a failing statement.
 */
#include "server/base/FrameAnswers.h"

#include <gtest/gtest.h>

#include "tests/support/DefinitionsFixture.h"

namespace koval::test {
namespace {

using server::frame::IntAnswer;
using server::frame::kZeroWithoutInt;
using server::frame::NoInt;

using FrameAnswers = DefinitionsFixture;

TEST_F(FrameAnswers, AnIntAnswerIsTheFirstIntegerOrWhatTheCallerSaysForNoRowAndForAFailure) {
  const struct {
    const char* sql;
    // Left at its defaults, no row answers 0 and a failure an empty Variant; setting noRow changes
    // the first alone, while kZeroWithoutInt answers 0 to both.
    NoInt none;
    Variant answer;
  } cases[] = {
      {"select 7, 8", {}, Variant::Int(7)},
      {"select 1 where false", {}, Variant::Int(0)},
      {"select 1 where false", {.noRow = Variant()}, Variant()},
      {"select 1 where false", kZeroWithoutInt, Variant::Int(0)},
      {"select 1 from no_such_table", {}, Variant()},
      {"select 1 from no_such_table", {.noRow = Variant()}, Variant()},
      {"select 1 from no_such_table", kZeroWithoutInt, Variant::Int(0)},
  };
  for (const auto& c : cases) EXPECT_EQ(IntAnswer(c.sql, {}, c.none), c.answer) << c.sql;
}

}  // namespace
}  // namespace koval::test
