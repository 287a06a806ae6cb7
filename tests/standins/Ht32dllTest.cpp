// The terminal's library as its callers load it: from the system folder, by its exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/SystemFolder.h"
#include "standins/ht32dll/Ht32Terminal.h"
#include "standins/ht32dll/ht32dll.h"
#include "tests/support/TempFolder.h"

namespace koval::test {
namespace {

namespace fs = std::filesystem;

// Loads the library at run time and lets the folder terminal_ play the terminal, while local_
// holds the files on the caller's side. The library finds the terminal through an environment
// variable, which is process-wide and therefore set and cleared around each test.
class Ht32dllTest : public ::testing::Test {
 protected:
  Ht32dllTest() : library_(dlopen((system::SystemFolder() / "libht32dll.so").c_str(), RTLD_NOW)) {
    setenv(ht32::kTerminalVariable, terminal_.path().c_str(), 1);
  }
  ~Ht32dllTest() override {
    unsetenv(ht32::kTerminalVariable);
    if (library_) dlclose(library_);
  }

  // Looks the export up by name for each call and throws if it is missing, so a wrong name does
  // not end in a call through a null pointer. The last argument of the transfer is always 0.
  int32_t Call(const char* name, const char* local, const char* remote, int32_t port = 0,
               int32_t baud = 57600) {
    auto transfer = reinterpret_cast<ht32::TransferFunction>(dlsym(library_, name));
    if (!transfer) throw std::runtime_error(std::string("no export ") + name);
    return transfer(local, remote, port, baud, 0);
  }
  // Reads the first field of each record, which holds the product code.
  std::vector<std::string> Codes(const fs::path& file) {
    const dbase::Table counts = dbase::Table::Open(file);
    std::vector<std::string> codes;
    for (int r = 0; r < counts.RecordCount(); ++r) codes.push_back(counts.Text(r, 0));
    return codes;
  }

  void* library_;
  TempFolder terminal_;
  TempFolder local_;
};

TEST_F(Ht32dllTest, ExFGetBringsTheTerminalsCountsAndExFPutLoadsTheProductList) {
  // Checked first because Call needs a valid handle; dlerror gives the loader's reason.
  ASSERT_NE(library_, nullptr) << dlerror();
  ht32::RecordCount(terminal_.path(), {"000000121250", "00000012"});
  const std::string counts = (local_ / "data1.dbf").string();
  // The terminal's file is asked for in capitals here and in small letters in the next test: the
  // case of its name does not matter.
  EXPECT_EQ(Call("ExFGet", counts.c_str(), "DATA1.DBF"), ht32::kOk);
  EXPECT_EQ(Codes(counts), (std::vector<std::string>{"000000121250", "00000012"}));

  const fs::path list = local_ / "data.dbf";
  ht32::WriteProductListTemplate(list);
  // The table opened for writing is a temporary, so it is gone at the end of this statement,
  // before ExFPut reads the file.
  dbase::Table::Open(list, true).Append({"00000012", "钢板", "1.2", "3", "", "红"});
  EXPECT_EQ(Call("ExFPut", list.c_str(), "data.dbf"), ht32::kOk);
  // The list arrives byte for byte, not rebuilt record by record.
  EXPECT_EQ(FileBytes(terminal_ / "data.dbf"), FileBytes(list));
  // A second load replaces the first.
  ht32::WriteProductListTemplate(local_ / "empty.dbf");
  // An empty list makes the replacement visible: had the load appended, the record for 00000012
  // would still be there and the count below would be 1.
  EXPECT_EQ(Call("ExFPut", (local_ / "empty.dbf").c_str(), "data.dbf"), ht32::kOk);
  EXPECT_EQ(dbase::Table::Open(terminal_ / "data.dbf").RecordCount(), 0);
}

TEST_F(Ht32dllTest, ATransferThatCannotBeMadeAnswersItsStatusAndMovesNothing) {
  ASSERT_NE(library_, nullptr) << dlerror();
  // The same plain text lies on both sides, so each direction meets a file that exists but is no
  // table.
  std::ofstream(terminal_ / "text.dbf") << "not a table";
  std::ofstream(local_ / "text.dbf") << "not a table";
  ht32::WriteProductListTemplate(local_ / "data.dbf");
  const std::string into = (local_ / "got.dbf").string();
  const std::string from = (local_ / "data.dbf").string();
  // Each case spoils one thing and leaves the other arguments usable, so the status can come from
  // that cause alone. For example, "../data.dbf" is refused as a path, and "products.dbase" for
  // its length.
  struct Case {
    const char* name;
    const char* exportName;
    std::string local;
    const char* remote;
    int32_t port = 0;
    int32_t baud = 57600;
    int32_t status;
  } cases[] = {
      {"no local path", "ExFGet", "", "data1.dbf", 0, 57600, ht32::kNoFileName},
      {"no terminal name", "ExFPut", from, "", 0, 57600, ht32::kNoFileName},
      {"baud rate", "ExFGet", into, "data1.dbf", 0, 12345, ht32::kBadBaudRate},
      {"other port", "ExFPut", from, "data.dbf", 1, 57600, ht32::kPortNotOpen},
      {"path as name", "ExFPut", from, "../data.dbf", 0, 57600, ht32::kBadFileName},
      {"long name", "ExFPut", from, "products.dbase", 0, 57600, ht32::kBadFileName},
      {"not on the terminal", "ExFGet", into, "data1.dbf", 0, 57600, ht32::kNoSuchTerminalFile},
      {"no table on the terminal", "ExFGet", into, "text.dbf", 0, 57600, ht32::kReadError},
      {"no local file", "ExFPut", (local_ / "none.dbf").string(), "x.dbf", 0, 57600,
       ht32::kFileNotOpen},
      {"no local table", "ExFPut", (local_ / "text.dbf").string(), "x.dbf", 0, 57600,
       ht32::kReadError},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.exportName, c.local.c_str(), c.remote, c.port, c.baud), c.status) << c.name;

  // Recorded only after the loop, because the case "not on the terminal" needs data1.dbf to be
  // absent. Now the source exists, and the missing local folder is what fails.
  ht32::RecordCount(terminal_.path(), {"00000012"});
  EXPECT_EQ(Call("ExFGet", (local_ / "no" / "folder.dbf").c_str(), "data1.dbf"), ht32::kWriteError);
  // The failed fetches must not leave even an empty file at their target, nor the failed loads one
  // on the terminal.
  EXPECT_FALSE(fs::exists(into));
  EXPECT_FALSE(fs::exists(terminal_ / "x.dbf"));
}

TEST_F(Ht32dllTest, WithoutATerminalOrWithALinkFaultNothingIsTransferred) {
  ASSERT_NE(library_, nullptr) << dlerror();
  ht32::RecordCount(terminal_.path(), {"00000012"});
  const std::string into = (local_ / "data1.dbf").string();

  // The number in the fault file decides the status of the transfer: 3 below is answered as 3.
  // Opening the file again replaces its former content.
  std::ofstream(terminal_ / ht32::kFaultFile) << "-1\n";
  EXPECT_EQ(Call("ExFGet", into.c_str(), "data1.dbf"), ht32::kTimeout);
  std::ofstream(terminal_ / ht32::kFaultFile) << "3";
  EXPECT_EQ(Call("ExFGet", into.c_str(), "data1.dbf"), 3);
  // With the fault gone, the failures below can only come from the terminal that is not there.
  fs::remove(terminal_ / ht32::kFaultFile);

  unsetenv(ht32::kTerminalVariable);
  EXPECT_EQ(Call("ExFGet", into.c_str(), "data1.dbf"), ht32::kPortOpenError);
  // A variable that names a folder that does not exist counts the same as no variable.
  setenv(ht32::kTerminalVariable, (terminal_ / "unplugged").c_str(), 1);
  EXPECT_EQ(Call("ExFGet", into.c_str(), "data1.dbf"), ht32::kPortOpenError);
  EXPECT_FALSE(fs::exists(into));
}

}  // namespace
}  // namespace koval::test
