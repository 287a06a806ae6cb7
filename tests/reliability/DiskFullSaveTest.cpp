// Saves into an account set whose database lies on a disk that fills (a small file system mounted
// for the test, holding a tablespace of the test server): the save that meets the full disk is
// refused with the server's message and leaves no part of its bill, every bill saved before stays
// whole, and once there is room again the next save goes through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "common/BillSaveRecord.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/db/Pool.h"
#include "platform/ui/MessageHook.h"
#include "server/bills/IBillTable.h"
#include "tests/reliability/SavedBills.h"
#include "tests/reliability/StoredBills.h"
#include "tests/support/AccountSet.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

constexpr uint64_t kDisk = 24 << 20;  // room for the account set's 10 MB and its growth
constexpr uint64_t kLeft = 256 << 10;
constexpr int kRows = 50;

// A tablespace of the test server on a folder of the disk, dropped again at the end (after the
// databases in it).
class Tablespace {
 public:
  explicit Tablespace(const test::SmallDisk& disk)
      : name_("koval_small_" + std::to_string(::getpid())) {
    Admin("create tablespace " + name_ + " location '" + disk.ServerFolder("tablespace").string() +
          "'");
  }
  ~Tablespace() {
    try {
      Admin("drop tablespace if exists " + name_);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot drop " << name_ << ": " << e.what();
    }
  }
  Tablespace(const Tablespace&) = delete;
  Tablespace& operator=(const Tablespace&) = delete;

  // Moves the database, which nobody may be using, whole onto the disk.
  void Take(const std::string& database) const {
    db::Pool::Instance().CloseDatabase(database);
    Admin("alter database " + database + " set tablespace " + name_);
  }

 private:
  static void Admin(const std::string& sql) {
    db::Connection admin;
    test::TestServer::Get().Open(admin);
    admin.Execute(sql);
  }
  std::string name_;
};

// One save as the bill window sends a new purchase receipt: its number, or 0 when it failed.
int Save() {
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = "2024-03-05";
  record.RecordMen = test::LoggedInOperator();
  auto table = com::CreateInstance<IBillTable>("Billcore.BillTable");
  if (!table) return 0;
  const Variant number = table->SaveBillData(reliability::kReceipt, record.ToVariant(),
                                             reliability::Grid(kRows), reliability::kHead, "", "");
  return !table.Failed() && number.isInt() ? number.asInt() : 0;
}

TEST(DiskFull, TheSaveThatMeetsAFullDiskStoresNothingAndSavesWorkOnceThereIsRoom) {
  std::string why;
  const std::unique_ptr<test::SmallDisk> disk = test::SmallDisk::Mount(kDisk, why);
  if (!disk) GTEST_SKIP() << why;
  const Tablespace tablespace(*disk);
  const test::AccountSet accountSet;
  tablespace.Take(accountSet.name());
  const test::Workstation workstation(accountSet.ztId());
  ui::MessageRecorder messages;

  disk->FillLeaving(kLeft);
  const uint64_t freeBefore = disk->FreeBytes();
  std::set<int> saved;
  int refused = 0;
  for (int attempt = 0; attempt < 1000 && refused == 0; ++attempt) {
    if (const int number = Save())
      saved.insert(number);
    else
      ++refused;
  }
  const uint64_t freeAtFailure = disk->FreeBytes();
  ASSERT_EQ(refused, 1) << "the disk never filled";
  ASSERT_EQ(messages.Count(), 1u);
  const ui::Message shown = messages.Messages()[0];
  EXPECT_EQ(shown.caption, "提示");
  EXPECT_EQ(shown.icon, ui::MessageIcon::Error);
  EXPECT_EQ(shown.text, server::kDiskFull);
  // Still full: refused again, and again nothing of it is stored.
  EXPECT_EQ(Save(), 0);
  reliability::Stored stored = reliability::ReadStored(accountSet, kRows);
  EXPECT_EQ(stored.bills, saved);
  reliability::ExpectWhole(stored, kRows);

  disk->Free();
  messages.Clear();
  const int after = Save();
  EXPECT_GT(after, 0);
  EXPECT_EQ(messages.Count(), 0u);
  saved.insert(after);
  stored = reliability::ReadStored(accountSet, kRows);
  EXPECT_EQ(stored.bills, saved);
  reliability::ExpectWhole(stored, kRows);
  std::printf(
      "disk of %llu bytes: %llu free when the saves began, %zu bills of %d rows saved, the next "
      "refused with %llu bytes free: %s\n",
      static_cast<unsigned long long>(kDisk), static_cast<unsigned long long>(freeBefore),
      saved.size() - 1, kRows, static_cast<unsigned long long>(freeAtFailure), shown.text.c_str());
}

}  // namespace
}  // namespace koval
