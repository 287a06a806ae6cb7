#pragma once
// What the client's login runs, as after a designer made a definition: the schema upgrade
// (Quotawatch.AddDataBaseField). The tables a designer makes carry the columns that bill storage,
// orders and costing read and write already; a test logs in after making them as an operator
// would. Registered in the workstation's registry as the installer registers it.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/CreateObject.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "tests/support/TempInstall.h"

namespace koval::test {

inline void UpgradeAtLogin() {
  std::string whyNot;
  EXPECT_EQ(com::RegisterServerLibrary(TempInstall::LibraryPath("Quotawatch"), &whyNot), 0)
      << whyNot;
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->AddField(0), Variant::Int(1));
}

}  // namespace koval::test
