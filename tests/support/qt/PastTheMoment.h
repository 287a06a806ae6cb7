#pragma once
// For a check that something the program would do later did not happen: waits, with a deadline,
// for an event that comes only after the moment it would have happened at, instead of a fixed
// time or a number of rounds of the event loop.
//
//   ASSERT_TRUE(test::AwaitPostedCalls());        // a deferred call of the click's has run
//   EXPECT_FALSE(watch.opened);
#include <chrono>

namespace koval::test {

// Until the calls posted so far (deferred calls, zero timers) have run: a call posted now, which
// the event loop runs after them, has run. False when it never came round within the deadline.
bool AwaitPostedCalls(std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Until the timers started so far with an interval of at most `interval` have fired: a precise
// timer of the test's own started now, which falls due after them, has fired (the event loop
// fires due timers in the order they fall due). False when it never fired within the deadline.
bool AwaitTimersDue(std::chrono::milliseconds interval,
                    std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace koval::test
