// The texts, lists and checks the administration windows compute without widgets.
#include <gtest/gtest.h>

#include <fstream>

#include "client/admin/AccountSetList.h"
#include "client/admin/AdminGrid.h"
#include "client/admin/AlarmTableText.h"
#include "client/admin/BackupFiles.h"
#include "client/admin/BackupModel.h"
#include "client/admin/ConsolePictureChoice.h"
#include "client/admin/ExportFile.h"
#include "client/admin/NewAccountSet.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

// Packs the rows cell by cell, as a service's answer arrives. The writer learns only the width, so
// each row must hold exactly that many cells.
PackedGrid Grid(int columns, std::initializer_list<std::vector<std::string>> rows) {
  PackedGridWriter writer(columns);
  for (const auto& row : rows)
    for (const std::string& cell : row) writer.AddCell(cell);
  return *PackedGrid::FromVariant(writer.Finish());
}

// An id counts as chosen only with a semicolon on both sides. That keeps 12 from being found in
// ";112;" and 1 in ";12;15;", and it is why "12;" without its leading semicolon chooses nothing.
TEST(AlarmTableTextTest, ChosenTablesAreListedBetweenSemicolons) {
  EXPECT_EQ(AlarmTableText({12, 15}), ";12;15;");
  EXPECT_EQ(AlarmTableText({}), ";");
  const struct {
    const char* text;
    int id;
    bool chosen;
  } cases[] = {{";12;15;", 12, true}, {";12;15;", 15, true}, {";12;15;", 1, false},
               {";112;", 12, false},  {";", 12, false},      {"", 12, false},
               {"12;", 12, false}};
  for (const auto& c : cases)
    EXPECT_EQ(AlarmTableChosen(c.text, c.id), c.chosen) << c.text << " " << c.id;
}

// A group of modules with the given pictures, 0 for none. Ids count up from 100 in column 0 and
// the picture stands in column 8. The id is raised as column 0 is written, so the name in column 1
// carries the next number: module 100 is called 模块101.
ConsolePictureChoice Group(std::initializer_list<int> pictures) {
  std::vector<std::vector<std::string>> rows;
  PackedGridWriter writer(14);
  int id = 100;
  for (int picture : pictures) {
    for (int col = 0; col < 14; ++col)
      writer.AddCell(col == 0   ? std::to_string(id++)
                     : col == 1 ? "模块" + std::to_string(id)
                     : col == 8 ? std::to_string(picture)
                                : "");
  }
  ConsolePictureChoice choice;
  choice.Load(PackedGrid::FromVariant(writer.Finish()));
  return choice;
}

// Loading turns picture 0 into the default 479 in both the current and the saved list, so filling
// in the default does not count as a change.
TEST(ConsolePictureChoiceTest, ModulesWithoutAPictureShowTheDefault) {
  const ConsolePictureChoice choice = Group({0, 490, 0});
  EXPECT_EQ(choice.CurrentPictures, (std::vector<int32_t>{479, 490, 479}));
  EXPECT_EQ(choice.SavedPictures, choice.CurrentPictures);
  EXPECT_EQ(choice.ModuleIds, (std::vector<int32_t>{100, 101, 102}));
  EXPECT_TRUE(choice.ChangedModules().empty());
  // Little-endian int32 values, one after another.
  EXPECT_EQ(choice.PicIdBytes(), std::string("\xdf\x01\0\0\xea\x01\0\0\xdf\x01\0\0", 12));
  // 100 is 0x64, followed by three zero bytes. The length 12 is passed because a string made from
  // the literal alone would end at the first zero, after one character.
  EXPECT_EQ(choice.ModuleIdBytes(), std::string("\x64\0\0\0\x65\0\0\0\x66\0\0\0", 12));
}

// Nine modules, seven of them with a picture of their own. Setting one for module 7 makes eight,
// the limit. The default 479 does not count towards it, so it still fits, and giving it to module
// 0 brings the count back to seven.
TEST(ConsolePictureChoiceTest, AtMostEightModulesShowAPictureOfTheirOwn) {
  ConsolePictureChoice choice = Group({480, 481, 482, 483, 484, 485, 486, 0, 0});
  EXPECT_TRUE(choice.RoomFor(490));
  choice.SetPicture(7, 490);
  // Eight now: no other picture, for a ninth module nor for one of the eight.
  EXPECT_FALSE(choice.RoomFor(491));
  EXPECT_TRUE(choice.RoomFor(479));
  choice.SetPicture(0, 479);
  EXPECT_TRUE(choice.RoomFor(491));
  // Changes are found by comparing with the saved pictures, so they come in module order although
  // module 7 was set first.
  EXPECT_EQ(choice.ChangedModules(), (std::vector<int>{0, 7}));
  choice.MarkSaved();
  EXPECT_TRUE(choice.ChangedModules().empty());
}

// The cells are read by position: 0 number, 1 set name, 2 server, 5 id, 6 start date, 11 unit
// name. The second date, in column 7, must not be taken for the start date.
TEST(AccountSetListTest, RowsShowNumberUnitNameServerAndStartDate) {
  const PackedGrid answer = Grid(12, {{"2", "总账套", "srv,5432", "u", "", "7", "2026-01-01",
                                       "2005-09-30", "Nadrel0007", "人民币", "1", "甲公司"}});
  const std::vector<AccountSetRow> rows = AccountSetRowsOf(answer);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ztId, 7);
  EXPECT_EQ(rows[0].number, "2");
  EXPECT_EQ(rows[0].unitName, "甲公司");
  EXPECT_EQ(rows[0].name, "总账套");
  EXPECT_EQ(rows[0].server, "srv,5432");
  EXPECT_EQ(rows[0].startDate, "2026-01-01");
  EXPECT_EQ(AccountSetLogText("删除", "2", "甲公司"), "执行删除 2 号 账套 [甲公司] 操作");
}

// isUse and warn read against their names: isUse 1 hides the set, and warn 0 shows the alarm. The
// last case does not come back as it went in: 2, 3, -1 is stored as 1, 1, 1.
TEST(AccountSetListTest, TheFlagsShowAndStoreAsTheDirectoryMeansThem) {
  const struct {
    int isUse, warn, property;
    bool hidden, alarm, log;
    const char* warnText;
    const char* propertyText;
  } cases[] = {
      {0, 0, 1, false, true, true, "0", "1"},
      {1, 1, 0, true, false, false, "1", "0"},
      // Any value other than 0 hides and logs, and stores back as 1.
      {2, 3, -1, true, false, true, "1", "1"},
  };
  for (const auto& c : cases) {
    const AidChecks checks = AidChecksOf(c.isUse, c.warn, c.property);
    EXPECT_EQ(checks.hidden, c.hidden);
    EXPECT_EQ(checks.alarm, c.alarm);
    EXPECT_EQ(checks.log, c.log);
    const AidValues values = AidValuesOf(checks);
    EXPECT_EQ(values.isUse, c.hidden ? 1 : 0);
    EXPECT_EQ(values.warn, c.warnText);
    EXPECT_EQ(values.property, c.propertyText);
  }
}

// Each problem ends in its own line break, so they join into one message in the fixed order set,
// unit, server. No problem gives an empty text.
TEST(NewAccountSetTest, EmptyFieldsAreReportedTogetherInOrder) {
  const struct {
    const char *set, *unit, *server;
    const char* message;
  } cases[] = {
      {"", "", "", "账套名称不能为空!\n单位名称不能为空!\n服务器名称不能为空!\n"},
      {"A", "", "srv", "单位名称不能为空!\n"},
      {"", "B", "srv", "账套名称不能为空!\n"},
      {"A", "B", "", "服务器名称不能为空!\n"},
      {"A", "B", "srv", ""},
      // Blanks are a name: the fields are not trimmed.
      {" ", " ", " ", ""},
  };
  for (const auto& c : cases) {
    NewAccountSetInput input;
    input.setName = c.set;
    input.unitName = c.unit;
    input.server = c.server;
    EXPECT_EQ(ProblemsMessage(EmptyInputProblems(input)), c.message);
  }
}

TEST(NewAccountSetTest, TheCreationGetsTheFieldsTheFixedValuesAndTheChoices) {
  // The fields are filled by position, so their order in NewAccountSetInput matters here. The 5 is
  // the set to copy from and comes out as CopyZtID.
  NewAccountSetInput input{"新账套", "新公司", "host,5432", "sa", "pw", {2026, 3, 7}, 5, 1, 1};
  const CreateZtArguments a = CreateZtArgumentsOf(input, "WS1");
  EXPECT_EQ(a.HostName, "WS1");
  EXPECT_EQ(a.ComputerName, "WS1");
  EXPECT_EQ(a.ZtName, "新账套");
  EXPECT_EQ(a.UnitName, "新公司");
  EXPECT_EQ(a.ServerAddress, "host,5432");
  EXPECT_EQ(a.ServerUser, "sa");
  EXPECT_EQ(a.ServerPassword, "pw");
  EXPECT_EQ(a.Trade, 1);
  EXPECT_EQ(a.IsBuildSubject, 1);
  // The start date is padded to two digits, 2026-3-7 becoming 2026-03-07, while the fixed Session
  // value is passed on unpadded.
  EXPECT_EQ(a.StartSession, "2026-03-07");
  EXPECT_EQ(a.Session, "3000-1-1");
  // User and Password stay empty even though the input has "sa" and "pw": those go only into
  // ServerUser and ServerPassword.
  EXPECT_EQ(a.User, "");
  EXPECT_EQ(a.Password, "");
  EXPECT_EQ(a.Bwb, "");
  EXPECT_EQ(a.CopyZtID, 5);
  EXPECT_EQ(a.CalSort, 1);
}

TEST(BackupFilesTest, BackupsGetDatAppendedUnlessTheyHoldItAlready) {
  const struct {
    const char* chosen;
    const char* file;
  } cases[] = {
      {"/data/set1", "/data/set1.DAT"},         {"/data/set1.DAT", "/data/set1.DAT"},
      {"/data/set1.DATA", "/data/set1.DATA"},   {"/data/x.DAT/set1", "/data/x.DAT/set1"},
      {"/data/set1.dat", "/data/set1.dat.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(BackupFileOf(c.chosen), c.file) << c.chosen;
  EXPECT_EQ(BackupFileName("/data/backups/set1.DAT"), "set1.DAT");
  EXPECT_EQ(BackupFileName("D:\\backups\\set1.DAT"), "set1.DAT");
  EXPECT_EQ(BackupFileName("set1.DAT"), "set1.DAT");
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so 126 and 2 give March 2026. The text puts
  // two blanks between date and time.
  time.tm_year = 126;
  time.tm_mon = 2;
  time.tm_mday = 7;
  time.tm_hour = 9;
  time.tm_min = 5;
  time.tm_sec = 3;
  EXPECT_EQ(BackupTimeText(time), "2026-03-07  09:05:03");
}

// What a restore finds before it asks: only a file that begins with the backup's mark is one.
TEST(BackupFilesTest, OnlyAFileWithTheBackupsMarkIsABackup) {
  test::TempFolder folder;
  const struct {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    BackupFileFound found;
  } cases[] = {
      {"missing", nullptr, BackupFileFound::Missing},
      {"empty", "", BackupFileFound::NotABackup},
      {"short", "PGDM", BackupFileFound::NotABackup},
      {"text", "backup of the set", BackupFileFound::NotABackup},
      {"lower", "pgdmp and more", BackupFileFound::NotABackup},
      {"dump", "PGDMP\x01\x0e", BackupFileFound::Backup},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is looked at. An empty text still creates a file, which sets "empty" apart from
    // "missing".
    if (c.bytes) std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(LookAtBackupFile(path), c.found) << c.name;
  }
  // A folder is no file to restore from.
  EXPECT_EQ(LookAtBackupFile(folder.path().string()), BackupFileFound::Missing);
  EXPECT_EQ(
      RestoreQuestion("/data/一月.DAT", "测试账套"),
      "恢复备份将以备份文件\n/data/一月.DAT\n中的数据替换当前账套[测试账套]的全部数据!是否继续?");
}

TEST(BackupFilesTest, ABackupIsWrittenOnlyWhenANewFileStandsAtThePath) {
  test::TempFolder folder;
  const std::string path = (folder / "set.DAT").string();
  // No file before and none now: the absence of an earlier file is not enough to count as a backup
  // written.
  EXPECT_FALSE(BackupWritten(std::nullopt, path));
  ASSERT_TRUE(WriteGbkFile(path, "first"));
  EXPECT_TRUE(BackupWritten(std::nullopt, path));
  const auto before = IdentityOf(path);
  ASSERT_TRUE(before);
  // The same file, even rewritten in place, is no new backup; a file put in its place is.
  ASSERT_TRUE(WriteGbkFile(path, "rewritten"));
  EXPECT_FALSE(BackupWritten(before, path));
  ASSERT_TRUE(WriteGbkFile(path + ".new", "second"));
  // The new file was made under another name while the old one still stood and is then moved over
  // it, so the path now leads to a different file.
  std::filesystem::rename(path + ".new", path);
  EXPECT_TRUE(BackupWritten(before, path));
  EXPECT_FALSE(IdentityOf(folder.path().string()));
}

// Cells are joined by tabs and each line ends in \r\n, so a row of two empty cells still leaves a
// line with one tab. Without rows only the title line remains.
TEST(AdminGridTest, AnExportHasTheTitleLineThenOneLinePerRow) {
  EXPECT_EQ(ExportText("账套管理", {{"账套编码", "单位名称"}, {"1", "甲"}, {"", ""}}),
            "账套管理\r\n账套编码\t单位名称\r\n1\t甲\r\n\t\r\n");
  EXPECT_EQ(ExportText("操作日志", {}), "操作日志\r\n");
  // The arguments are the removed row and the number of rows before the removal. Removing 3 of 3
  // selects the new last row 2, removing 2 of 3 keeps 2, where the next row moves up, and removing
  // the only row gives 0.
  EXPECT_EQ(RowAfterRemoval(3, 3), 2);
  EXPECT_EQ(RowAfterRemoval(2, 3), 2);
  EXPECT_EQ(RowAfterRemoval(1, 1), 0);
}

TEST(AdminGridTest, ExportFilesAreWrittenInGbk) {
  test::TempFolder folder;
  const std::string path = (folder / "out.xls").string();
  ASSERT_TRUE(WriteGbkFile(path, "操作日志\r\n"));
  EXPECT_EQ(test::FileBytes(path), "\xb2\xd9\xd7\xf7\xc8\xd5\xd6\xbe\r\n");
  // A folder that does not exist is not created; the write just answers false.
  EXPECT_FALSE(WriteGbkFile((folder / "no" / "such.xls").string(), "x"));
}

}  // namespace
}  // namespace koval::client
