#pragma once
// What the client's login runs after a designer made a definition: the schema upgrade
// (Quotawatch.AddDataBaseField), which gives the bill and order tables made since the last login
// the columns that bill storage, orders and costing read and write. Registered in the
// workstation's registry as the installer registers it.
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
