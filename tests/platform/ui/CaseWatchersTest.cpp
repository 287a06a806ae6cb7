// What a case leaves waiting on the event loop belongs to that case: a watcher for a dialog that
// never came stops when its case ends, and a later case of the same process (a shard runs its
// cases in one) is not failed by it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>

#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::test {
namespace {

// Its watchers' time is up at once; nothing here runs the event loop, so they are first looked
// at after the case has ended.
TEST(CaseWatchers, ADialogThatNeverCameIsAwaitedNoLongerThanItsCase) {
  WhenModal<QDialog>([](QDialog&) {}, QDeadlineTimer(0));
  WhenEngineDialog("CBeginPrint", [](QDialog&) {}, QDeadlineTimer(0));
  SUCCEED();
}

// The case after it, when the two share a process: the event loop comes round, and the watchers
// above say nothing here.
TEST(CaseWatchers, TheNextCaseIsNotFailedByTheWatchersOfTheLastOne) {
  ::testing::TestPartResultArray failures;
  bool cameRound = false;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    // Timers set before this one have fired once it has.
    QTimer::singleShot(0, [&cameRound] { cameRound = true; });
    cameRound = QTest::qWaitFor([&cameRound] { return cameRound; }, 10000);
  }
  EXPECT_TRUE(cameRound) << "the event loop never came round";
  for (int i = 0; i < failures.size(); ++i) ADD_FAILURE() << failures.GetTestPartResult(i).message();
}

}  // namespace
}  // namespace koval::test
