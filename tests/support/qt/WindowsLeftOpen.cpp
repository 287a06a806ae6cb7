/*
 * Closes, as each case ends, the top-level widgets still visible, and keeps the count of ended
 * cases. The count rises before the closing starts, so code that the closing sets off already sees
 * its case as over.
 */
#include "tests/support/qt/WindowsLeftOpen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace koval::test {
namespace {

int casesEnded = 0;

class WindowsLeftOpen : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    ++casesEnded;
    // A popup or modal dialog first: closing it may end what opened it.
    std::vector<QPointer<QWidget>> shown;
    if (QWidget* popup = QApplication::activePopupWidget()) shown.emplace_back(popup);
    if (QWidget* modal = QApplication::activeModalWidget()) shown.emplace_back(modal);
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible()) shown.emplace_back(widget);
    // A popup can be listed twice, and closing one window may delete another. The guarded pointers
    // and the visibility test skip both.
    for (const QPointer<QWidget>& widget : shown) {
      if (widget.isNull() || !widget->isVisible()) continue;
      std::printf("[ LEFT OPEN] %s.%s left %s \"%s\" shown; it is closed before the next case\n",
                  info.test_suite_name(), info.name(), widget->metaObject()->className(),
                  widget->windowTitle().toUtf8().constData());
      widget->close();
      // A close event can be refused, so the widget is hidden regardless.
      if (!widget.isNull()) widget->hide();
      // A widget with a parent is left for that parent to delete.
      if (!widget.isNull() && widget->parent() == nullptr) widget->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::fflush(stdout);
  }
};

}  // namespace

int CasesEnded() {
  return casesEnded;
}

// The listener list takes ownership of the object.
void CloseWindowsLeftOpenAfterEachCase() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new WindowsLeftOpen);
}

}  // namespace koval::test
