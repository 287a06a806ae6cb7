#pragma once
// The month-end window's list of periods as the operator ticks it: a click on a period's row ticks
// it, a second click unticks it.
#include <gtest/gtest.h>

#include "client/widgets/CMyListCtrl.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

inline void ClickPeriod(client::CMyListCtrl& list, int row) {
  QTreeWidgetItem* item = list.topLevelItem(row);
  ASSERT_TRUE(item) << "the month list has no row " << row;
  ClickItem(list, list.indexFromItem(item));
}

}  // namespace koval::test
