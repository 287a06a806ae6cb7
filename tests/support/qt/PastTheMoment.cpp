#include "tests/support/qt/PastTheMoment.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <memory>

namespace koval::test {

bool AwaitPostedCalls(std::chrono::milliseconds deadline) {
  // The flag outlives a call that comes round only after the wait gave up.
  auto ran = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&] { return *ran; }, static_cast<int>(deadline.count()));
}

bool AwaitTimersDue(std::chrono::milliseconds interval, std::chrono::milliseconds deadline) {
  // A coarse timer may fire up to a twentieth of its interval late: ours falls due after that.
  const auto after = interval + interval / 10 + std::chrono::milliseconds(1);
  bool fired = false;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  timer.setInterval(after);
  QObject::connect(&timer, &QTimer::timeout, &timer, [&fired] { fired = true; });
  timer.start();
  return QTest::qWaitFor([&] { return fired; }, static_cast<int>((after + deadline).count()));
}

}  // namespace koval::test
