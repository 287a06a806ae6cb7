/*
 * Drives the Billcore.CustomizeBill service against a test database and a workstation's install
 * folder, and checks its answers, the rows of TA_CustomizeBill and ta_8, and the messages shown.
 * Sheets do not travel as arguments: a save takes the bytes from one temp file, and reading a
 * document back writes them there, so a test must fill that file before the save. The operator
 * must be logged in before a save or a deletion, because the author is compared with the login. An
 * empty Variant means nothing was done, and differs from Int(0) and from empty text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "server/base/NextTableId.h"
#include "server/billcore/ICustomizeBill.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

namespace fs = std::filesystem;

// Customised bills of the tests' own numbering; the product row is a category node of the
// delivered product table 8.
constexpr int32_t kTable = 7000, kOtherTable = 6000, kProduct = 10000;

// Binary mode keeps line breaks as they are. A file that cannot be opened reads as an empty
// string, so a comparison with a sheet fails instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
// Replaces what the file held. The stream is a temporary, so it is closed and flushed at the end
// of the statement, before the service opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// Writes two lower-case digits for a byte, the form PostgreSQL's encode(..., 'hex') gives, so the
// two can be compared as text.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  // The unsigned type matters: 0xFF in a signed char would be -1 and index outside the digits;
  // here it gives 15 and 15, "ff".
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Sheets with bytes that text handling would spoil: NUL, 0xFF, a line break.
const std::string kFirst("CELL\0\xff\x01\n一", 11), kSecond("CELL\0\x02", 6),
    kThird("\xff\xfe\0\0", 4);

class CustomizeBillTest : public DefinitionsFixture {
 protected:
  // Makes a new instance on each call, so a test that asks Failed() afterwards must keep the
  // reference it called through. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  com::Ref<ICustomizeBill> Documents() {
    auto documents = com::CreateInstance<ICustomizeBill>("Billcore.CustomizeBill");
    EXPECT_TRUE(documents);
    return documents;
  }
  fs::path TempFile() const {
    return workstation_.install().folder() / "Pelmarix" / "临时文件.vrd";
  }
  // Operator `id` logged in here, as the one who saves or deletes next.
  void LogInAs(int32_t id) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = id}, workstation_.computerName());
  }
  // What the cell-report window does before it saves, its author logged in: the sheet goes into
  // the temp file.
  Variant Save(int32_t table, const std::string& sheet, const std::string& date, int32_t author) {
    // Without this login the save would be refused, as the author must be the operator logged in.
    LogInAs(author);
    WriteFile(TempFile(), sheet);
    return Documents()->Save(table, date, author);
  }
  // The number comes second here but last in the service's own call. Both are plain integers, so
  // the compiler would not notice a swap.
  Variant UpdateSave(int32_t table, int32_t number, const std::string& sheet,
                     const std::string& date, int32_t author) {
    LogInAs(author);
    WriteFile(TempFile(), sheet);
    return Documents()->UpdateSave(table, date, author, number);
  }
  // number|date|author|content of each document of a table.
  Lines Stored(int32_t table) {
    // The content is read as hex so that NUL and 0xFF survive the comparison, and the order by
    // number makes the lines comparable as a list. A table without documents gives an empty list.
    return Query(
        "select l_number, l_date, l_EmployeeID, encode(l_tablecontent, 'hex') "
        "from TA_CustomizeBill where l_tableid = $1 order by l_number",
        {table});
  }
  // Throws when there is no such document, which fails the test instead of giving it a wrong id.
  int32_t IdOf(int32_t table, int32_t number) {
    return std::stoi(
        Query("select l_id from TA_CustomizeBill where l_tableid = $1 and l_number = $2",
              {table, number})
            .at(0));
  }
  // Documents 1, 2 and 5 of kTable.
  void ThreeDocuments() {
    // Leaves numbers 3 and 4 free, so tests have a gap to step over, and leaves operator 3 logged
    // in. Number 5 is stored through UpdateSave, which also takes a number that does not exist
    // yet.
    ASSERT_EQ(Save(kTable, kFirst, "2024-03-05", 1), Variant::Text("1;7000;1"));
    ASSERT_EQ(Save(kTable, kSecond, "2024-03-06", 2), Variant::Text("2;7000;2"));
    ASSERT_EQ(UpdateSave(kTable, 5, kThird, "2024-03-07", 3), Variant::Int(kTable));
  }
};

// Save answers number;largest table id;author. Numbers run separately for each table, so the first
// document of kOtherTable is 1 again although kTable already has two.
TEST_F(CustomizeBillTest, SaveStoresTheTempFileUnderTheNextNumber) {
  EXPECT_EQ(Save(kTable, kFirst, "2024-03-05", 3), Variant::Text("1;7000;3"));
  EXPECT_EQ(Save(kTable, kSecond, "2024-03-06", 4), Variant::Text("2;7000;4"));
  // The middle field is the largest table id of all documents, not the new one's.
  EXPECT_EQ(Save(kOtherTable, kThird, "2024-03-07", 5), Variant::Text("1;7000;5"));
  EXPECT_EQ(Stored(kTable),
            (Lines{Row(1, "2024-03-05", 3, Hex(kFirst)), Row(2, "2024-03-06", 4, Hex(kSecond))}));
  EXPECT_EQ(Stored(kOtherTable), Lines{Row(1, "2024-03-07", 5, Hex(kThird))});
  // The service leaves the temp file in place after a save; it still holds the last sheet written.
  EXPECT_EQ(ReadFile(TempFile()), kThird);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CustomizeBillTest, NumbersStayUniqueWithTwoWritersAtOnce) {
  WriteFile(TempFile(), kFirst);
  // Another workstation is saving document 1 and holds the number lock until it commits.
  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  server::LockTableIds(other, "TA_CustomizeBill");
  // Not yet committed, so the writers cannot see document 1. One that did not wait for the lock
  // would take number 1 as well.
  other.Execute(
      "insert into TA_CustomizeBill (l_date, l_tableid, l_number, l_EmployeeID) "
      "values ('2024-03-05', $1, 1, 9)",
      {kTable});
  Variant answers[2];
  std::thread writers[2];
  // Each thread creates its own instance and fills its own slot of answers, so the slots need no
  // lock. The index is captured by value because the loop goes on changing it. Author 0 is
  // accepted under the fixture's own login, as in CalledThroughMtcall.
  for (int i = 0; i < 2; ++i)
    writers[i] = std::thread([&answers, i] {
      auto documents = com::CreateInstance<ICustomizeBill>("Billcore.CustomizeBill");
      if (documents) answers[i] = documents->Save(kTable, "2024-03-06", 0);
    });
  // Both writers must be waiting for the lock before the first document arrives.
  auto waiting = [&] {
    // Counts the advisory locks still being waited for. pg_locks covers the whole database server,
    // hence the restriction to the current database.
    return Query(
               "select count(*) from pg_locks where locktype = 'advisory' and not granted"
               " and database = (select oid from pg_database where datname = current_database())")
        .at(0);
  };
  // Polls for at most 3000 times 10 ms, about 30 seconds, so a writer that never waits cannot hang
  // the test.
  for (int tries = 0; tries < 3000 && waiting() != "2"; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Must stay an EXPECT: ASSERT would return with both threads still joinable, and destroying them
  // would end the whole program.
  EXPECT_EQ(waiting(), "2");
  other.CommitTrans();
  for (std::thread& writer : writers) writer.join();
  // The first character is the whole number while numbers have one digit: "2;7000;0" gives "2".
  // Which writer comes first is open, so the numbers are compared as a set; two equal numbers
  // would leave it with one element.
  const std::set<std::string> numbers{answers[0].str().substr(0, 1), answers[1].str().substr(0, 1)};
  EXPECT_EQ(numbers, (std::set<std::string>{"2", "3"}));
  EXPECT_EQ(Query("select l_number from TA_CustomizeBill where l_tableid = $1 order by l_number",
                  {kTable}),
            (Lines{"1", "2", "3"}));
}

TEST_F(CustomizeBillTest, UpdateSaveReplacesADocumentUnderItsNumber) {
  ThreeDocuments();
  const int32_t before = IdOf(kTable, 1);
  EXPECT_EQ(UpdateSave(kTable, 1, kThird, "2024-04-01", 1), Variant::Int(kTable));
  EXPECT_EQ(Stored(kTable),
            (Lines{Row(1, "2024-04-01", 1, Hex(kThird)), Row(2, "2024-03-06", 2, Hex(kSecond)),
                   Row(5, "2024-03-07", 3, Hex(kThird))}));
  // The row gets a new l_id when it is saved over, so a document is identified from one save to
  // the next by table and number, not by id.
  EXPECT_NE(IdOf(kTable, 1), before);
}

// One character over the limit makes both ways of saving fail after the author has been accepted.
// Each gives an empty answer and one message.
TEST_F(CustomizeBillTest, AFailedSaveShowsSourceAndDescriptionAndKeepsWhatWasThere) {
  ThreeDocuments();
  // l_date holds 20 characters.
  const std::string tooLong(21, '9');
  EXPECT_EQ(Save(kTable, kFirst, tooLong, 1), Variant());
  EXPECT_EQ(UpdateSave(kTable, 2, kFirst, tooLong, 2), Variant());
  EXPECT_EQ(Stored(kTable).size(), 3u);
  // Document 2 must still have its old date, author and content: a replacement that fails may not
  // cost the document it was to replace.
  EXPECT_EQ(Stored(kTable).at(1), Row(2, "2024-03-06", 2, Hex(kSecond)));
  auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  for (const ui::Message& message : shown) {
    EXPECT_EQ(message.caption, "Billcore");
    EXPECT_EQ(message.icon, ui::MessageIcon::None);
    EXPECT_EQ(message.text, "Source : PostgreSQL \n Description : 日期最长20个字符,现有21个字符\n");
  }
  // The user sees the limit and the actual length in Chinese; the database's own wording of the
  // error must not appear in the server log.
  EXPECT_EQ(
      workstation_.install().ServerLog().find("value too long for type character varying(20)"),
      std::string::npos);
}

// A missing temp file ends the save silently, unlike a refused author or a date that is too long.
// Author 1 is not logged in here, yet no refusal is shown.
TEST_F(CustomizeBillTest, WithoutATempFileNothingIsStored) {
  fs::remove(TempFile());
  EXPECT_EQ(Documents()->Save(kTable, "2024-03-05", 1), Variant());
  EXPECT_EQ(Documents()->UpdateSave(kTable, "2024-03-05", 1, 1), Variant());
  EXPECT_EQ(Stored(kTable), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CustomizeBillTest, NumbersAndTheirChecks) {
  EXPECT_EQ(Documents()->CreateNumber(kTable), Variant::Int(1));
  EXPECT_EQ(Documents()->GetReturnCheckRecord(kTable, 1), Variant::Int(0));
  ThreeDocuments();
  // The next number is the largest plus one: with 1, 2 and 5 stored it is 6, and the gap at 3 and
  // 4 is not filled.
  EXPECT_EQ(Documents()->CreateNumber(kTable), Variant::Int(6));
  EXPECT_EQ(Documents()->CreateNumber(kOtherTable), Variant::Int(1));
  struct Case {
    int32_t table, number, exists;
  } cases[] = {{kTable, 1, 1}, {kTable, 5, 1}, {kTable, 3, 0}, {kOtherTable, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Documents()->GetReturnCheckRecord(c.table, c.number), Variant::Int(c.exists))
        << c.table << " " << c.number;
}

TEST_F(CustomizeBillTest, BillWritesTheWantedDocumentToTheTempFile) {
  ThreeDocuments();
  // Both arrays are indexed by document number, so places 0, 3 and 4 are only padding.
  const std::string sheets[] = {"", kFirst, kSecond, "", "", kThird};
  const std::string dates[] = {"", "2024-03-05", "2024-03-06", "", "", "2024-03-07"};
  // The flag chooses the document: 0 first, 1 before the shown one, 2 after it, 3 last, 4 the
  // shown number itself. Steps skip gaps, so previous to 5 is 2 and next after 2 is 5.
  struct Case {
    const char* why;
    int32_t flag, shown;
    int32_t found;  // 0: none
  } cases[] = {
      {"first", 0, 0, 1},
      {"previous", 1, 5, 2},
      {"none before the first", 1, 1, 0},
      {"next", 2, 2, 5},
      {"none after the last", 2, 5, 0},
      {"last", 3, 0, 5},
      {"the given number", 4, 2, 2},
      {"a number that does not exist", 4, 3, 0},
  };
  const std::string untouched = "untouched";
  for (const Case& c : cases) {
    // A known content put there before each call shows whether the service wrote the file at all.
    WriteFile(TempFile(), untouched);
    Variant answer = Documents()->Bill(kTable, c.shown, c.flag);
    if (c.found == 0) {
      EXPECT_EQ(answer, Variant::Int(0)) << c.why;
      EXPECT_EQ(ReadFile(TempFile()), untouched) << c.why;
      continue;
    }
    // The answer is id;date;number;author. In ThreeDocuments the author equals the number except
    // for document 5, whose author is 3.
    EXPECT_EQ(answer, Variant::Text(S(IdOf(kTable, c.found)) + ";" + dates[c.found] + ";" +
                                    S(c.found) + ";" + S(c.found == 5 ? 3 : c.found)))
        << c.why;
    EXPECT_EQ(ReadFile(TempFile()), sheets[c.found]) << c.why;
  }
  WriteFile(TempFile(), untouched);
  // An unknown flag gives an empty answer, while a known flag that finds no document gives Int(0).
  EXPECT_EQ(Documents()->Bill(kTable, 1, 5), Variant());
  EXPECT_EQ(ReadFile(TempFile()), untouched);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CustomizeBillTest, BaseBillWritesTheModelDocument) {
  accountSet_.Exec(
      "insert into TA_CustomizeModel (l_BillName, l_tableID, l_BillContent) values ($1, $2, $3)",
      {"定制单", kTable, db::Param::Bytes(kSecond)});
  WriteFile(TempFile(), "untouched");
  EXPECT_EQ(Documents()->BaseBill(kOtherTable), Variant());
  EXPECT_EQ(ReadFile(TempFile()), "untouched");
  // Success is empty text, which is not the empty Variant given above for a table without a model.
  // Callers must tell the two apart.
  EXPECT_EQ(Documents()->BaseBill(kTable), Variant::Text(""));
  EXPECT_EQ(ReadFile(TempFile()), kSecond);
}

TEST_F(CustomizeBillTest, DeleteBillAndAllBill) {
  accountSet_.Exec("insert into TA_EnterEmployee (l_ID, l_Number, l_Name) values (1, 1, '张三')");
  ThreeDocuments();
  // Their authors 2 and 3 logged in to make them, and have gone since.
  accountSet_.Exec("delete from TA_EnterEmployee where l_ID in (2, 3)");
  // A table without documents still answers a grid with its three columns, only without rows.
  EXPECT_EQ(PackedGrid::FromVariant(Documents()->AllBill(kOtherTable))->Columns(), 3);
  EXPECT_EQ(PackedGrid::FromVariant(Documents()->AllBill(kOtherTable))->Rows(), 0);
  // Lists number, date and author name from the grid. A missing grid gives no lines, so the
  // comparison fails instead of the test crashing. An author without an employee row shows as an
  // empty name and keeps the document in the list.
  auto listed = [&] {
    Lines lines;
    auto grid = PackedGrid::FromVariant(Documents()->AllBill(kTable));
    for (int r = 0; grid && r < grid->Rows(); ++r)
      lines.push_back(Row(grid->CellString(r, 0), grid->CellString(r, 1), grid->CellString(r, 2)));
    return lines;
  };
  // Operators 2 and 3 no longer exist.
  EXPECT_EQ(listed(), (Lines{Row("1", "2024-03-05", "张三"), Row("2", "2024-03-06", ""),
                             Row("5", "2024-03-07", "")}));
  // Document 2 belongs to operator 2, and ThreeDocuments left operator 3 logged in, who would be
  // refused.
  LogInAs(2);
  EXPECT_EQ(Documents()->DeleteBill(kTable, 2), Variant::Int(0));
  EXPECT_EQ(listed(), (Lines{Row("1", "2024-03-05", "张三"), Row("5", "2024-03-07", "")}));
  EXPECT_EQ(messages_.Count(), 0u);
  // A document that is not there (deleted meanwhile, a number mistyped) is told, not answered
  // as deleted: the one just deleted, one never stored, one of another table.
  struct Case {
    int32_t table, number;
  } missing[] = {{kTable, 2}, {kTable, 3}, {kOtherTable, 1}};
  // Operator 2 is still logged in. The messages are cleared for each case so that the count of one
  // belongs to this call.
  for (const Case& c : missing) {
    messages_.Clear();
    auto documents = Documents();
    EXPECT_EQ(documents->DeleteBill(c.table, c.number), Variant()) << c.number;
    EXPECT_TRUE(documents.Failed()) << c.number;
    ASSERT_EQ(messages_.Count(), 1u) << c.number;
    EXPECT_EQ(messages_.Messages()[0].text,
              "第" + std::to_string(c.number) + "号单据不存在,不能删除!");
  }
  EXPECT_EQ(listed(), (Lines{Row("1", "2024-03-05", "张三"), Row("5", "2024-03-07", "")}));
}

// Whoever calls, a document records the operator logged in here as its author and only its author
// saves over it or deletes it; a drawing records the operator as its uploader. Anything else is
// refused in the cell-report window's words (the uploader's naming it) and changes nothing.
TEST_F(CustomizeBillTest, WhatADocumentOrDrawingRecordsIsTheOperatorLoggedInHere) {
  ThreeDocuments();
  const fs::path drawing = workstation_.install().folder() / "图纸.dwg";
  WriteFile(drawing, kFirst);
  const std::string saveRefused =
      "Source : PostgreSQL \n Description : 录入人与当前用户不相同!不能保存!\n";
  // Each case breaks one rule. Saving over document 5 as author 2 names the wrong author for a
  // document that is operator 3's own, while saving over document 2 as author 3 names the right
  // operator for somebody else's document.
  struct Case {
    const char* why;
    std::function<Variant(com::Ref<ICustomizeBill>&)> call;
    std::string told;
  } cases[] = {
      {"a new document naming another author",
       [](com::Ref<ICustomizeBill>& d) { return d->Save(kTable, "2024-04-01", 2); }, saveRefused},
      {"saving over naming another author",
       [](com::Ref<ICustomizeBill>& d) { return d->UpdateSave(kTable, "2024-04-01", 2, 5); },
       saveRefused},
      {"saving over another author's document as oneself",
       [](com::Ref<ICustomizeBill>& d) { return d->UpdateSave(kTable, "2024-04-01", 3, 2); },
       saveRefused},
      {"deleting another author's document",
       [](com::Ref<ICustomizeBill>& d) { return d->DeleteBill(kTable, 1); },
       "录入人与当前用户不相同!不能删除!"},
      {"a drawing naming another uploader",
       [&](com::Ref<ICustomizeBill>& d) {
         return d->SaveVMTuBiao(kProduct, drawing.string(), "DW-01", "王五");
       },
       "Source : PostgreSQL \n Description : 上传人王五不是当前登录的操作员!\n"},
  };
  // Taken before the refused calls, so that each of them can be compared with the unchanged
  // documents and drawings.
  const Lines documents = Stored(kTable);
  const std::string drawings = "select coalesce(l_23, ''), coalesce(l_732, '') from ta_8";
  const Lines drawn = Query(drawings);
  for (const Case& c : cases) {
    LogInAs(3);
    messages_.Clear();
    // The temp file must exist, since without it a save ends with no message and the refusal would
    // not be reached.
    WriteFile(TempFile(), kSecond);
    auto service = Documents();
    EXPECT_EQ(c.call(service), Variant()) << c.why;
    EXPECT_TRUE(service.Failed()) << c.why;
    EXPECT_EQ(Stored(kTable), documents) << c.why;
    EXPECT_EQ(Query(drawings), drawn) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
  }
  // The author's own: saved over and deleted.
  EXPECT_EQ(UpdateSave(kTable, 5, kFirst, "2024-04-02", 3), Variant::Int(kTable));
  // The UpdateSave above logged operator 3 in, so this deletion is the author's own.
  EXPECT_EQ(Documents()->DeleteBill(kTable, 5), Variant::Int(0));
  EXPECT_EQ(Stored(kTable).size(), 2u);
}

TEST_F(CustomizeBillTest, ProductDrawingsGoUpAndComeBack) {
  // The uploader is checked by name, so this login gives the operator's name instead of an id.
  LogInAgain({.ztId = accountSet_.ztId(), .userName = "王五"}, workstation_.computerName());
  const fs::path drawing = workstation_.install().folder() / "图纸.dwg";
  WriteFile(drawing, kFirst);
  // The expected date comes from the database's clock, not from the test program's.
  const std::string today = Query("select to_char(localtimestamp, 'YYYY-MM-DD')").at(0);
  EXPECT_EQ(Documents()->SaveVMTuBiao(kProduct, drawing.string(), "DW-01", "王五"),
            Variant::Text(today));
  EXPECT_EQ(Query("select l_23, l_731, l_732, l_733, encode(l_TuBiao, 'hex') from ta_8 "
                  "where l_id = $1",
                  {kProduct}),
            Lines{Row("DW-01", "已上传", "王五", today, Hex(kFirst))});

  const fs::path folder = workstation_.install().folder() / "FerrowVelmoTempTuBiao";
  // The drawing number is found without regard to case, and the file is named as asked, not as
  // stored: DW-01 comes back as dw-01.dwg.
  EXPECT_EQ(Documents()->VelmoBiao("dw-01"), Variant::Text((folder / "dw-01.dwg").string()));
  EXPECT_EQ(ReadFile(folder / "dw-01.dwg"), kFirst);
  EXPECT_EQ(Documents()->VelmoBiao("无此图号"), Variant::Int(0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CustomizeBillTest, DrawingsThatCannotGoUpOrComeBack) {
  LogInAgain({.ztId = accountSet_.ztId(), .userName = "王五"}, workstation_.computerName());
  const fs::path drawing = workstation_.install().folder() / "图纸.dwg";
  WriteFile(drawing, kFirst);
  accountSet_.Exec("update ta_8 set l_23 = '../逃出' where l_id = $1", {kProduct});
  // A drawing file that cannot be read gives an empty answer and no message, whereas the unknown
  // product further down is told.
  EXPECT_EQ(Documents()->SaveVMTuBiao(kProduct, "/nonexistent/图纸.dwg", "DW-01", "王五"),
            Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  // A drawing number that names a file elsewhere writes nothing.
  EXPECT_EQ(Documents()->VelmoBiao("../逃出"), Variant::Int(0));
  // Taken as a path, the number would lead out of the drawing folder into the install folder,
  // which is where this looks.
  EXPECT_FALSE(fs::exists(workstation_.install().folder() / "逃出.dwg"));
  EXPECT_EQ(Documents()->SaveVMTuBiao(999999, drawing.string(), "DW-01", "王五"), Variant());
  auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Billcore");
  // The first 34 characters are the fixed beginning of the message; the description that follows
  // is left open.
  EXPECT_EQ(shown[0].text.substr(0, 34), "Source : PostgreSQL \n Description ");
}

TEST_F(CustomizeBillTest, CalledThroughMtcall) {
  WriteFile(TempFile(), kFirst);
  // Starts at -1 so that a status never set is not taken for success.
  int status = -1;
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CustomizeBill Save 7000 2024-03-05 0",
                       status),
            "text\n1;7000;0\n");
  EXPECT_EQ(status, 0);
  // The command prints the answer's type on one line and its value on the next. The save before it
  // stored document 1, so the next number is 2.
  EXPECT_EQ(
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CustomizeBill CreateNumber 7000", status),
      "int\n2\n");
}

TEST(CustomizeBillWithoutLogin, AnswersNothingAndStoresNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  // The sheet is in place, so the empty answers below cannot come from a missing file.
  WriteFile(workstation.install().folder() / "Pelmarix" / "临时文件.vrd", kFirst);
  auto documents = com::CreateInstance<ICustomizeBill>("Billcore.CustomizeBill");
  ASSERT_TRUE(documents);
  EXPECT_EQ(documents->Save(kTable, "2024-03-05", 1), Variant());
  EXPECT_EQ(documents->DeleteBill(kTable, 1), Variant());
  EXPECT_EQ(documents->AllBill(kTable), Variant());
  db::Connection c;
  accountSet.Open(c);
  EXPECT_EQ(Rows(c, "select count(*) from TA_CustomizeBill"), Lines{"0"});
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
