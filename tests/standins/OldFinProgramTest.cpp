// The older finance program as the cost-to-voucher dialog finds it and as makeoldfin, called by
// the run command, sets it up: its folder named by its file in the system folder, its account
// sets in number order, one ledger per account set and year.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/text/Gbk.h"
#include "standins/oldfin/OldFinLedger.h"
#include "standins/oldfin/OldFinProgram.h"
#include "tests/support/Command.h"
#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"

namespace koval::oldfin {
namespace {

std::vector<std::string> Listed(const std::filesystem::path& folder) {
  std::vector<std::string> sets;
  for (const AccountSet& set : AccountSets(folder)) sets.push_back(set.number + " " + set.name);
  return sets;
}

TEST(OldFinProgram, ItsFolderIsTheOneItsFileNamesOrTheWorkFolderInIt) {
  test::TempFolder system;
  const std::filesystem::path chinese = system / "财务软件";
  std::filesystem::create_directories(system / "with" / "zwgl");
  struct Case {
    const char* what;
    std::optional<std::string> file;  // the bytes of sqserver.txt; none: no file
    std::optional<std::filesystem::path> folder;
  };
  const Case cases[] = {
      {"no file", std::nullopt, std::nullopt},
      {"an empty file", "", std::filesystem::path()},
      {"a folder and a line end", (system / "plain").string() + "\r\n", system / "plain"},
      {"a GBK name", text::Utf8ToGbk(chinese.string()) + " \t", chinese},
      {"a folder with its work folder", (system / "with").string(), system / "with" / "zwgl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(system / "sqserver.txt");
    if (c.file) std::ofstream(system / "sqserver.txt", std::ios::binary) << *c.file;
    EXPECT_EQ(ProgramFolder(system.path()), c.folder);
  }
}

TEST(OldFinProgram, InstallMakesWhatIsMissingOnceAndListsTheSetsByNumber) {
  test::TempFolder system, install;
  const std::filesystem::path folder = install / "oldfinance";
  const Installed first = Install(system.path(), folder, {"10", "分店"}, 2025);
  EXPECT_EQ(first.folder, folder);
  EXPECT_TRUE(first.folderFile && first.accountSet && first.ledger);
  EXPECT_EQ(ProgramFolder(system.path()), folder);
  EXPECT_TRUE(std::filesystem::exists(LedgerPath(folder, "10", 2025)));
  EXPECT_EQ(LedgerPath(folder, "10", 2025), folder / "Data" / "zt10" / "2025" / "ly.mdb");

  const Installed again = Install(system.path(), folder, {"10", "分店"}, 2025);
  EXPECT_FALSE(again.folderFile || again.accountSet || again.ledger);
  // Another set and another year; a program already named elsewhere keeps its folder.
  Install(system.path(), install / "elsewhere", {"2", "总店"}, 2026);
  EXPECT_FALSE(std::filesystem::exists(install / "elsewhere"));
  EXPECT_TRUE(Install(system.path(), folder, {"10", "分店"}, 2026).ledger);
  EXPECT_EQ(Listed(folder), (std::vector<std::string>{"2 总店", "10 分店"}));

  // A list without its number column cannot be read.
  std::filesystem::remove(folder / "system" / "zt.mdb");
  AccessFile::Create(folder / "system" / "zt.mdb", {{"zt", {{"ztName"}}}});
  EXPECT_THROW(AccountSets(folder), AccessError);
}

// makeoldfin as the run command calls it, on an installation whose system database lists the
// account set: the program set up once, with the set's name; a set the installation does not
// have gets nothing.
TEST(MakeOldFin, SetsUpTheOlderFinanceProgramOfAnAccountSetOnce) {
  test::SystemDatabaseCopy database;
  test::TempInstall install;
  test::TempFolder system;
  const int32_t ztId = 3000000 + static_cast<int32_t>(getpid()) % 90000;
  database.Exec("insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName) values ($1, 9, '分店')",
                {ztId});
  const std::string command = "KOVAL_SYSTEM_DIR=" + system.path().string() + " " +
                              KOVAL_MAKEOLDFIN + " " + std::to_string(ztId) + " 2025";
  const std::filesystem::path folder = install.folder() / "oldfinance";
  const std::string id = std::to_string(ztId);
  int status = 0;
  EXPECT_EQ(test::RunCommand(command, status), "older finance program in " + folder.string() +
                                                   ", account set " + id +
                                                   " added, ledger of 2025 created\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::RunCommand(command, status), "older finance program in " + folder.string() +
                                                   ", account set " + id +
                                                   " is there, ledger of 2025 is there\n");
  EXPECT_EQ(ProgramFolder(system.path()), folder);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{id + " 分店"});
  const AccessFile ledger = AccessFile::Open(LedgerPath(folder, id, 2025), false);
  EXPECT_TRUE(ledger.Rows(MonthTable(12)).empty());

  const std::string unknown = "KOVAL_SYSTEM_DIR=" + system.path().string() + " " +
                              KOVAL_MAKEOLDFIN + " " + std::to_string(ztId + 1) + " 2>&1";
  EXPECT_EQ(
      test::RunCommand(unknown, status),
      "makeoldfin: the system database has no account set " + std::to_string(ztId + 1) + "\n");
  EXPECT_NE(status, 0);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{id + " 分店"});
}

// Without a system folder of the caller's choosing, each installation names its own program in
// its own install folder: a second installation made from the same build gets its own folder,
// and nothing is written beside the programs.
TEST(MakeOldFin, EachInstallationNamesItsOwnProgramInItsInstallFolder) {
  test::SystemDatabaseCopy database;
  const int32_t ztId = 3100000 + static_cast<int32_t>(getpid()) % 90000;
  database.Exec("insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName) values ($1, 9, '分店')",
                {ztId});
  const std::filesystem::path besidePrograms =
      std::filesystem::path(KOVAL_MAKEOLDFIN).parent_path() / "sqserver.txt";
  const bool wasBeside = std::filesystem::exists(besidePrograms);
  const std::string command = "env -u KOVAL_SYSTEM_DIR " + std::string(KOVAL_MAKEOLDFIN) + " " +
                              std::to_string(ztId) + " 2025";
  for (int install = 0; install < 2; ++install) {
    SCOPED_TRACE(install);
    test::TempInstall temp;
    const std::filesystem::path folder = temp.folder() / "oldfinance";
    int status = 0;
    EXPECT_EQ(test::RunCommand(command, status), "older finance program in " + folder.string() +
                                                     ", account set " + std::to_string(ztId) +
                                                     " added, ledger of 2025 created\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ProgramFolder(temp.folder()), folder);
    EXPECT_TRUE(std::filesystem::exists(LedgerPath(folder, std::to_string(ztId), 2025)));
  }
  EXPECT_EQ(std::filesystem::exists(besidePrograms), wasBeside);
  if (!wasBeside) std::filesystem::remove(besidePrograms);
}

// A file that names a folder that is not there is told, and nothing is made in its place.
TEST(MakeOldFin, AFileNamingAFolderThatIsGoneIsTold) {
  test::SystemDatabaseCopy database;
  test::TempInstall install;
  test::TempFolder system;
  const int32_t ztId = 3200000 + static_cast<int32_t>(getpid()) % 90000;
  database.Exec("insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName) values ($1, 9, '分店')",
                {ztId});
  const std::filesystem::path gone = system / "gone";
  std::ofstream(system / "sqserver.txt", std::ios::binary) << gone.string() << "\r\n";
  const std::string command = "KOVAL_SYSTEM_DIR=" + system.path().string() + " " +
                              KOVAL_MAKEOLDFIN + " " + std::to_string(ztId) + " 2025 2>&1";
  int status = 0;
  EXPECT_EQ(test::RunCommand(command, status), "makeoldfin: " + (system / "sqserver.txt").string() +
                                                   " 所指的财务软件文件夹 " + gone.string() +
                                                   " 不存在\n");
  EXPECT_NE(status, 0);
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_FALSE(std::filesystem::exists(install.folder() / "oldfinance"));
}

}  // namespace
}  // namespace koval::oldfin
