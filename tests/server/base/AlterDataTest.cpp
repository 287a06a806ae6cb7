/*
 * Drives Billcore.AlterData on a table created for each test and reads the database back by SQL to
 * see what was stored. NewRow adds rows, and cells are mostly changed through AlterAsRead, which
 * reads the row's version and hands it to AlterStamped. The later tests act as a second
 * workstation and show that a change or deletion based on an outdated version, or on none, is
 * refused. Refusals are judged by the answer or call status, by the recorded messages and by the
 * rows left as they were.
 */
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <regex>
#include <thread>

#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "server/base/NextTableId.h"
#include "server/billcore/IAlterData.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// A basic table of the test's own: name, help code, quantity, price and date columns.
class AlterDataTest : public DefinitionsFixture {
 protected:
  void SetUp() override {
    // Both ids have to be asked for before CreateNewTable takes them. The new table is then ta_
    // followed by table_, and its five columns are l_ followed by name_ to name_ + 4, in the order
    // of the definition.
    table_ = NextId("ta_tablename");
    name_ = NextId("ta_tablestruct");
    // Columns end with a semicolon and their parts are split by tabs. The number after the value
    // type is not the length limit: the name column is defined with 20 and takes 200 characters.
    // The assertion stops a test that would otherwise run without its table.
    ASSERT_EQ(Creator()->CreateNewTable("客户",
                                        "名称\t字符型\t20\t居左\t\t;助记符\t字符型\t10\t居左\t\t;"
                                        "数量\t整数型\t10\t居右\t\t;单价\t浮点型\t10\t居右\t\t;"
                                        "日期\t日期型\t10\t居中\t\t;",
                                        1, 5, "", "基础资料"),
              Variant());
  }

  // Every call creates a new object, so a test that asks Failed() afterwards has to keep the
  // reference it made the call through.
  com::Ref<IAlterData> Alterer() {
    auto alterer = com::CreateInstance<IAlterData>("Billcore.AlterData");
    EXPECT_TRUE(alterer);
    return alterer;
  }

  // The version of the row as read with the rows (0: it never changed).
  int32_t ReadVersion(int32_t table, int32_t row) {
    const Variant stamps = Alterer()->RowStamps(table);
    if (!stamps.isIntList()) return 0;
    const std::vector<int32_t>& pairs = stamps.intList();
    // The list is flat: row id, version, row id, version. With {10000, 2, 20000, 1}, row 20000
    // gives 1. Writing the bound as i + 1 < size keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
      if (pairs[i] == row) return pairs[i + 1];
    return 0;
  }
  // A cell stored as the code-table window stores it, with the version of the row it read just
  // before: Alter's answer (0 when it failed).
  Variant AlterAsRead(int32_t table, const std::string& name, int32_t field, int32_t row,
                      const std::string& text, int32_t type) {
    // The version is read immediately before the change, so a refusal seen through this helper
    // comes from the value, the field or the row, not from an outdated version.
    const int32_t read = ReadVersion(table, row);
    auto alterer = Alterer();
    const Variant answer = alterer->AlterStamped(table, name, field, row, text, type, read);
    // AlterStamped answers a list of the result and the row's new version; the result alone is
    // passed on, so it compares with Alter's plain answer. A failed call and an answer that is no
    // list both become 0, and the tests look at the messages to tell why.
    if (alterer.Failed() || !answer.isIntList()) return Variant::Int(0);
    return Variant::Int(answer.intList()[0]);
  }
  // The latest message, or an empty text when there was none, so comparing with "" checks that
  // nothing was told.
  std::string Told() {
    return messages_.Count() ? messages_.Messages().back().text : std::string();
  }

  // These offsets follow the column order in SetUp's definition; a column inserted there shifts
  // every one after it.
  int32_t helpCode() const { return name_ + 1; }
  int32_t quantity() const { return name_ + 2; }
  int32_t price() const { return name_ + 3; }
  int32_t date() const { return name_ + 4; }

  // The cast to text lets one query read columns of any type. A null comes back as the word null
  // and a missing row as "no row", so neither is mistaken for an empty text.
  std::string Stored(int32_t row, int32_t field) {
    const Lines cells = Query("select coalesce(l_" + S(field) + "::text, 'null') from ta_" +
                                  S(table_) + " where l_id = $1",
                              {row});
    return cells.empty() ? "no row" : cells[0];
  }
  // The registry entries of one table. The last cell, l_name, stays null until a help code is
  // registered for the row.
  Lines Registry(int32_t table) {
    return Query(
        "select l_id, l_tablenameid, l_type, l_name from ta_ID where l_tablenameid = $1"
        " order by l_id",
        {table});
  }
  Lines RowIds() { return Query("select l_id from ta_" + S(table_) + " order by l_id"); }
  // Clears the registry along with the table: entries left from one case would show up in the next
  // case's comparison.
  void Empty() {
    accountSet_.Exec("delete from ta_" + S(table_));
    accountSet_.Exec("delete from ta_ID where l_tablenameid = $1", {table_});
  }

  int32_t table_ = 0;
  int32_t name_ = 0;
};

TEST_F(AlterDataTest, NewRowTakesTheNextIdOfTheRowIdRuleAndRegistersIt) {
  // An empty table starts at 10000. A largest id below 10000 is multiplied by 10000, so 3 gives
  // 30000; from 10000 on the next higher multiple of 10000 is taken, so 12345 gives 20000 and
  // 29999 gives 30000.
  struct Case {
    int32_t largest;  // 0: the table is empty
    int32_t tabletype;
    int32_t id;
  } cases[] = {{0, 1, 10000},     {3, 1, 30000},     {7, 7, 70000},     {9999, 1, 99990000},
               {10000, 2, 20000}, {12345, 1, 20000}, {20000, 1, 30000}, {29999, 1, 30000}};
  for (const Case& c : cases) {
    Empty();
    if (c.largest)
      accountSet_.Exec("insert into ta_" + S(table_) + " (l_id) values ($1)", {c.largest});
    EXPECT_EQ(Alterer()->NewRow(table_, c.tabletype), Variant::Int(c.id)) << c.largest;
    // The row inserted by SQL was never registered, so NewRow's own entry is the only one
    // expected, carrying the table type it was given.
    EXPECT_EQ(Registry(table_), Lines{Row(c.id, table_, c.tabletype, "null")}) << c.largest;
    EXPECT_EQ(RowIds(), (c.largest ? Lines{S(c.largest), S(c.id)} : Lines{S(c.id)})) << c.largest;
    // A new row starts with null in its name column, not with an empty text.
    EXPECT_EQ(Stored(c.id, name_), "null");
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AlterDataTest, NewRowWaitsForAnotherWriterOfTheTableAndTakesTheIdAfterItsRow) {
  db::Connection first;
  accountSet_.Open(first);
  first.BeginTrans();
  // NewRow has to wait for this lock. It is taken inside the open transaction and before the
  // insert, as a writer choosing an id would do.
  server::LockTableIds(first, "ta_" + S(table_));
  // Other connections cannot see this row until the commit. A NewRow that did not wait would find
  // the table empty and take 10000 as well.
  first.Execute("insert into ta_" + S(table_) + " (l_id) values (10000)");

  // NewRow runs on its own thread because it is expected to block until this thread commits.
  std::future<Variant> second =
      std::async(std::launch::async, [&] { return Alterer()->NewRow(table_, 1); });
  // An advisory lock that is requested but not granted proves that NewRow reached the lock and is
  // held there, rather than being slow to start.
  const auto someoneWaits = [&] {
    return !Query("select 1 from pg_locks where locktype = 'advisory' and not granted").empty();
  };
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!someoneWaits() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The commit may follow only once the waiting was seen; otherwise NewRow could start after it
  // and pass without ever having waited.
  ASSERT_TRUE(someoneWaits());
  first.CommitTrans();

  // The id is chosen after the wait: the largest id is now the committed 10000, which makes it
  // 20000.
  EXPECT_EQ(second.get(), Variant::Int(20000));
  EXPECT_EQ(RowIds(), (Lines{"10000", "20000"}));
}

TEST_F(AlterDataTest, NewRowThatCannotAddARowAddsNothing) {
  // After 2147480000 the next multiple of 10000 would be 2147490000, beyond the 32-bit maximum of
  // 2147483647. A table of 0 stands for the test's own table, and a largest of 0 inserts no row.
  struct Case {
    const char* why;
    int32_t table;
    int32_t largest;
  } cases[] = {
      {"no row id is left", 0, 2147480000},
      {"the table does not exist", 99999, 0},
  };
  for (const Case& c : cases) {
    const int32_t table = c.table ? c.table : table_;
    Empty();
    if (c.largest)
      accountSet_.Exec("insert into ta_" + S(table_) + " (l_id) values ($1)", {c.largest});
    messages_.Clear();
    EXPECT_EQ(Alterer()->NewRow(table, 1), Variant()) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
    // A registry entry without its row would be a half-made addition, so both the registry and the
    // table are checked.
    EXPECT_EQ(Registry(table), Lines{}) << c.why;
    EXPECT_EQ(RowIds(), (c.largest ? Lines{S(c.largest)} : Lines{})) << c.why;
  }
}

TEST_F(AlterDataTest, AlterStoresTheCellByItsValueType) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  // The type is that of the value as sent, not of the column: 1 text, 2 integer, 3 real, 4 date. A
  // text sent to a number column is still read as a number, so it loses its thousands marks and an
  // empty one becomes 0. Blanks around numbers are dropped, while a text in the name column keeps
  // its trailing blank.
  struct Case {
    const char* why;
    int32_t type;
    int32_t field;
    const char* text;
    const char* stored;
  } cases[] = {
      {"a text, apostrophes and all", 1, name_, "O'Brien 公司 ", "O'Brien 公司 "},
      {"an integer", 2, quantity(), " 12 ", "12"},
      {"an integer with thousands marks", 2, quantity(), "1,245", "1245"},
      {"an empty integer reads as 0", 2, quantity(), "", "0"},
      {"a real", 3, price(), "1.5", "1.5"},
      {"a real: six decimals as the original sent them", 3, price(), "2.123456789", "2.123457"},
      {"a real with thousands marks", 3, price(), "7,654.5", "7654.5"},
      {"a real with a sign and no leading digit", 3, price(), " -.5", "-0.5"},
      {"an empty real reads as 0", 3, price(), "", "0"},
      {"a real with thousands marks in a text column of numbers", 1, price(), "12,345.6",
       "12345.6"},
      {"a date", 4, date(), "2024-03-05", "2024-03-05 00:00:00"},
      {"an empty date reads as 1900-01-01", 4, date(), "", "1900-01-01 00:00:00"},
      {"an empty text in an integer column reads as 0", 1, quantity(), "", "0"},
      {"an empty text", 1, name_, "", ""},
  };
  // The cases store into the same row one after another; AlterAsRead reads the version anew each
  // time, so the earlier changes do not get in the way.
  for (const Case& c : cases) {
    EXPECT_EQ(AlterAsRead(table_, "aa", c.field, row, c.text, c.type), Variant::Int(1)) << c.why;
    EXPECT_EQ(Stored(row, c.field), c.stored) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// A value the column cannot hold, or a figure that is no finite number, is refused in words that
// name the field, and the row keeps what it held.
TEST_F(AlterDataTest, AlterRefusesWhatTheColumnCannotHold) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  // The price is filled first so that the final query can show a held value surviving the
  // refusals; the other columns must still be null.
  ASSERT_EQ(AlterAsRead(table_, "aa", price(), row, "1.5", 3), Variant::Int(1));
  // The told text quotes the value without its leading blanks, so " -inf" appears as "-inf".
  // 1,000,000,000,000 has 13 digits before the decimal point, one more than the 12 allowed. In
  // 12,34.5 the comma does not mark off a group of three digits, so the text is no number.
  struct Case {
    const char* why;
    int32_t type;
    int32_t field;
    std::string text;
    std::string told;
  } cases[] = {
      {"an integer too large for the column", 2, quantity(), "99999999999",
       "数量超出范围(-2147483648至2147483647): \"99999999999\""},
      {"a real of NaN", 3, price(), "NaN", "单价不是有效的数字: \"NaN\""},
      {"a real of -inf", 3, price(), " -inf", "单价不是有效的数字: \"-inf\""},
      {"a real beyond a double", 3, price(), "1e999", "单价不是有效的数字: \"1e999\""},
      {"a real cut at its first comma before", 3, price(), "12,34.5",
       "单价不是有效的数字: \"12,34.5\""},
      {"a real that is a word", 3, price(), "abc", "单价不是有效的数字: \"abc\""},
      {"a real that only begins with a number", 3, price(), " -.5e1kg",
       "单价不是有效的数字: \"-.5e1kg\""},
      {"a real no period's sums could carry", 3, price(), "1e308", "单价不是有效的数字: \"1e308\""},
      {"a real beyond the figures' bound", 3, price(), "1,000,000,000,000",
       "单价超出范围(整数部分最多12位): \"1,000,000,000,000\""},
      {"an integer that only begins with a number", 2, quantity(), " 12箱",
       "数量不是有效的数字: \"12箱\""},
      {"an integer with a fraction", 2, quantity(), "12.5", "数量必须是整数: \"12.5\""},
      {"a name longer than its column", 1, name_, std::string(201, 'n'),
       "名称最长200个字符,现有201个字符"},
      {"a date that is no day", 4, date(), "2024-02-30", "日期不是有效的日期: \"2024-02-30\""},
      {"a text for a number", 1, quantity(), "十二", "数量必须是整数: \"十二\""},
  };
  // The messages are cleared for each case, so exactly one has to come from the refusal being
  // checked.
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(AlterAsRead(table_, "aa", c.field, row, c.text, c.type), Variant::Int(0)) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
  }
  EXPECT_EQ(Query("select l_" + S(name_) + ", l_" + S(quantity()) + ", l_" + S(price()) + ", l_" +
                  S(date()) + " from ta_" + S(table_)),
            Lines{Row("null", "null", "1.5", "null")});
}

// A cell of a row that is not there is never stored: the change is told the row went.
TEST_F(AlterDataTest, AlterOfARowThatDoesNotExistIsToldAndChangesNothing) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  // Only one row was created, so row + 1 is an id that no row has.
  EXPECT_EQ(AlterAsRead(table_, "helpcode", helpCode(), row + 1, "ABC", 1), Variant::Int(0));
  EXPECT_EQ(Told(), "此行已被删除");
  EXPECT_EQ(RowIds(), Lines{S(row)});
  EXPECT_EQ(Stored(row, helpCode()), "null");
  EXPECT_EQ(Registry(table_), Lines{Row(row, table_, 1, "null")});
  // NewRow leaves no change stamp, so a count of 0 shows that the refused change left none either.
  EXPECT_EQ(Query("select count(*) from ta_ChangeStamp"), Lines{"0"});
}

// A code is refused when a registry entry of the table, the row's own included, holds exactly that
// text (its own trailing blanks cut); letter case and the new code's trailing blanks make it
// another code.
TEST_F(AlterDataTest, HelpCodesStayUniqueWithinTheTableAndInStepWithTheRegistry) {
  const int32_t first = Alterer()->NewRow(table_, 1).asInt();
  const int32_t second = Alterer()->NewRow(table_, 1).asInt();
  // The same code in another table is no rival.
  accountSet_.Exec(
      "insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values (1, 1, 1, 'XYZ')");
  // The cases build on each other: firstCode and secondCode are what the two rows hold after the
  // case. "ABC  " is accepted beside a stored "ABC" because the new code keeps its blanks. Later
  // "ABC" is refused for the first row, because the stored "ABC  " is cut to "ABC" before it is
  // compared.
  struct Case {
    const char* why;
    int32_t row;
    const char* code;
    int32_t answer;
    const char* firstCode;
    const char* secondCode;
  } cases[] = {
      {"a new code", first, "ABC", 1, "ABC", "null"},
      {"a code of another table", second, "XYZ", 1, "ABC", "XYZ"},
      {"the code of another row", second, "ABC", 0, "ABC", "XYZ"},
      {"the code of another row in other letters", second, "abc", 1, "ABC", "abc"},
      {"the row's own code again", first, "ABC", 0, "ABC", "abc"},
      {"another row's code in the letters it is stored in", first, "abc", 0, "ABC", "abc"},
      {"a stored code with trailing blanks of the new one", second, "ABC  ", 1, "ABC", "ABC  "},
      {"a code without the stored one's trailing blanks", first, "ABD", 1, "ABD", "ABC  "},
      {"the stored code cut of its trailing blanks", first, "ABC", 0, "ABD", "ABC  "},
      {"a code that only begins like another", second, "AB", 1, "ABD", "AB"},
      {"an empty code clears it", second, "", 1, "ABD", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlterAsRead(table_, "helpcode", helpCode(), c.row, c.code, 1), Variant::Int(c.answer))
        << c.why;
    // Registry and column are compared after every case, refused ones included, because a code
    // must change in both places or in neither.
    EXPECT_EQ(Registry(table_),
              (Lines{Row(first, table_, 1, c.firstCode), Row(second, table_, 1, c.secondCode)}))
        << c.why;
    EXPECT_EQ(Stored(first, helpCode()), c.firstCode) << c.why;
    EXPECT_EQ(Stored(second, helpCode()), c.secondCode) << c.why;
  }
  // A code already taken is answered with 0 and no message, unlike a value that the column cannot
  // hold.
  EXPECT_EQ(messages_.Count(), 0u);
}

// A code reaches the registry only when the name is exactly "helpcode" and the value is a text.
// With type 2, or with the name written "HelpCode", the cell is stored but the registry keeps its
// null.
TEST_F(AlterDataTest, OnlyTextHelpCodesAreRegistered) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  EXPECT_EQ(AlterAsRead(table_, "helpcode", quantity(), row, "5", 2), Variant::Int(1));
  EXPECT_EQ(AlterAsRead(table_, "HelpCode", helpCode(), row, "AB", 1), Variant::Int(1));
  EXPECT_EQ(Stored(row, quantity()), "5");
  EXPECT_EQ(Stored(row, helpCode()), "AB");
  EXPECT_EQ(Registry(table_), Lines{Row(row, table_, 1, "null")});
}

TEST_F(AlterDataTest, AlterRefusesWhatItCannotStoreAndChangesNothing) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  // The cell starts at 3 and no case sends 3, so a value stored by mistake would show.
  ASSERT_EQ(AlterAsRead(table_, "aa", quantity(), row, "3", 2), Variant::Int(1));
  // The row exists throughout, so the table, the field, the value type or the text is what gets
  // each case refused.
  struct Case {
    const char* why;
    int32_t table;
    int32_t field;
    const char* text;
    int32_t type;
  } cases[] = {
      {"a field of another table", table_, 1, "7", 2},
      {"a field id that is no column", table_, 0, "7", 2},
      {"a table that does not exist", 99999, quantity(), "7", 2},
      {"a value type it does not know", table_, quantity(), "7", 5},
      {"no value type", table_, quantity(), "7", 0},
      {"a text that is no number, for an integer column", table_, quantity(), "七", 1},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(AlterAsRead(c.table, "aa", c.field, row, c.text, c.type), Variant::Int(0)) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(Stored(row, quantity()), "3") << c.why;
  }
}

TEST_F(AlterDataTest, DeleteRowRemovesTheRowAndItsRegistryEntryOnly) {
  const int32_t first = Alterer()->NewRow(table_, 1).asInt();
  const int32_t second = Alterer()->NewRow(table_, 1).asInt();
  // The same row id registered for another table stays.
  accountSet_.Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values ($1, 1, 1)", {first});
  // The answer is empty on success and on failure alike, so what was deleted has to be read from
  // the tables.
  EXPECT_EQ(Alterer()->DeleteRow(table_, first), Variant());
  EXPECT_EQ(RowIds(), Lines{S(second)});
  EXPECT_EQ(Registry(table_), Lines{Row(second, table_, 1, "null")});
  EXPECT_EQ(Registry(1), Lines{Row(first, 1, 1, "null")});

  EXPECT_EQ(messages_.Count(), 0u);
  // A row that is not there is not answered as deleted, with a version or without: the caller is
  // told, and no mark is kept for it.
  const std::function<void(IAlterData&)> deletions[] = {
      [&](IAlterData& a) { a.DeleteRow(table_, 770000); },
      [&](IAlterData& a) { a.DeleteRowStamped(table_, 770000, 0); },
  };
  for (const auto& deletion : deletions) {
    messages_.Clear();
    auto alterer = Alterer();
    // The scope is opened before the deletion so that its status covers that call.
    com::CallScope call;
    deletion(*alterer);
    EXPECT_EQ(call.Status(), com::CallStatus::Failed);
    EXPECT_EQ(MessageTexts(messages_), Lines{"此行已被删除"});
    EXPECT_EQ(Query("select count(*) from ta_ChangeStamp where l_rowid = 770000"), Lines{"0"});
  }
  messages_.Clear();

  // A failed deletion answers nothing either: the call's status tells it.
  auto alterer = Alterer();
  // Table 99999 does not exist while the row id does in the test's table, whose registry entry
  // must therefore stay.
  EXPECT_EQ(alterer->DeleteRow(99999, second), Variant());
  EXPECT_TRUE(alterer.Failed());
  EXPECT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(Registry(table_), Lines{Row(second, table_, 1, "null")});
}

// Two workstations change one row, a code table's or a product: the change made on the row as
// it was read before the other's is refused, naming who came first, and stores nothing; read
// again, the row takes it.
TEST_F(AlterDataTest, AChangeOfARowChangedElsewhereSinceItWasReadIsRefused) {
  // The product is inserted by SQL, so it starts without any change stamp, just like the new row
  // of the code table.
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20)"
      " values (50100, 10000, 8, 50100, '螺丝')");
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  struct Case {
    const char* why;
    int32_t table, row, field;
  } cases[] = {{"a row of a code table", table_, row, name_}, {"a product", 9, 50100, 20}};
  const std::string here = workstation_.computerName();
  // 李四 changes the products under their tree's 修改 and its categories' rights, as stored with
  // him.
  const Lines productsChange = Query(
      "select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = 8 and l_Name in"
      " ('修改', '成品权限', '原料权限', '其他权限') order by 1");
  ASSERT_EQ(productsChange.size(), 4u);
  std::string rights;
  // Every id is followed by a comma, the last one too.
  for (const std::string& id : productsChange) rights += id + ",";
  Workstation other(
      Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四", .rights = rights});
  // COMPUTERNAME decides which workstation a call comes from. It is set for the whole process, so
  // it has to be switched before each side acts.
  const auto as = [](const std::string& computer) { setenv("COMPUTERNAME", computer.c_str(), 1); };
  for (const Case& c : cases) {
    const auto read = [&] {
      const std::vector<int32_t> stamps = Alterer()->RowStamps(c.table).intList();
      for (size_t i = 0; i + 1 < stamps.size(); i += 2)
        if (stamps[i] == c.row) return stamps[i + 1];
      return 0;
    };
    const auto stored = [&] {
      return Query("select l_" + S(c.field) + " from ta_" + S(c.table) + " where l_id = $1",
                   {c.row});
    };
    as(here);
    // This version is kept while the other workstation makes its change, which is what makes it
    // outdated afterwards.
    const int32_t readHere = read();
    as(other.computerName());
    // An accepted change answers 1 and the version it produced, one above the version read.
    EXPECT_EQ(Alterer()->AlterStamped(c.table, "aa", c.field, c.row, "甲", 1, read()),
              Variant::IntList({1, readHere + 1}))
        << c.why;

    as(here);
    messages_.Clear();
    auto alterer = Alterer();
    // The attempt still carries readHere although the row now stands at readHere + 1, so it must
    // fail and leave 甲 in the cell.
    EXPECT_EQ(alterer->AlterStamped(c.table, "aa", c.field, c.row, "乙", 1, readHere), Variant())
        << c.why;
    EXPECT_TRUE(alterer.Failed()) << c.why;
    EXPECT_EQ(stored(), Lines{"甲"}) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    // The message is matched by a pattern because the text between 于 and 修改 is not fixed; the
    // computer and the operator must match exactly.
    EXPECT_TRUE(std::regex_match(
        messages_.Messages()[0].text,
        std::regex("此行数据已被" + other.computerName() + "/李四于.+修改,请重新打开后再改!")))
        << messages_.Messages()[0].text;

    // The refused attempt did not move the version: reading again gives readHere + 1, and this
    // change makes it readHere + 2.
    EXPECT_EQ(Alterer()->AlterStamped(c.table, "aa", c.field, c.row, "乙", 1, read()),
              Variant::IntList({1, readHere + 2}))
        << c.why;
    EXPECT_EQ(stored(), Lines{"乙"}) << c.why;
  }
  as(other.computerName());
}

// A row deleted by another workstation (a program of its own) while a window shows it: the
// deletion moved the row's version, so the window's change of a cell, and its own deletion, are
// told the row went and store nothing; a new row never takes the id of the one that went.
TEST_F(AlterDataTest, AChangeOfARowDeletedElsewhereIsToldItWent) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  ASSERT_EQ(AlterAsRead(table_, "aa", name_, row, "总仓", 1), Variant::Int(1));
  // The version a window would hold at this point; every later change in the test is made on it.
  const int32_t read = ReadVersion(table_, row);
  LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  int status = -1;
  // The deletion runs in a separate process under the other computer's name, and it carries the
  // current version so that it is accepted.
  const std::string output = CallAsWorkstation(
      KOVAL_MTCALL, other.computerName(),
      "Billcore.AlterData DeleteRowStamped " + S(table_) + " " + S(row) + " " + S(read), status);
  ASSERT_EQ(status, 0) << output;
  // The version outlives the row: RowStamps still lists the deleted id, one higher than before.
  EXPECT_EQ(ReadVersion(table_, row), read + 1);

  struct Case {
    const char* why;
    std::function<Variant(IAlterData&)> change;
  } cases[] = {
      {"a cell",
       [&](IAlterData& a) { return a.AlterStamped(table_, "aa", name_, row, "甲", 1, read); }},
      {"a deletion", [&](IAlterData& a) { return a.DeleteRowStamped(table_, row, read); }},
      {"the look before the question",
       [&](IAlterData& a) { return a.CheckRowStamp(table_, row, read); }},
  };
  // Each way is refused with the same words, so a caller learns of the deletion whether it changes
  // a cell, deletes the row or only looks.
  for (const Case& c : cases) {
    messages_.Clear();
    auto alterer = Alterer();
    com::CallScope call;
    c.change(*alterer);
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.why;
    EXPECT_EQ(Told(), "此行已被删除") << c.why;
    EXPECT_EQ(RowIds(), Lines{}) << c.why;
  }
  // The table is empty again, so the id rule alone would give 10000, the id of the deleted row.
  // The answer must be 20000, because the deleted id still counts.
  EXPECT_EQ(Alterer()->NewRow(table_, 1), Variant::Int(row + 10000));
}

// Alter and DeleteRow carry no version: they change a row only while it carries none, as made
// before any marked change, or while its last change is the caller's own (its workstation's and
// operator's); once another workstation's change was marked they are refused, naming who made
// it, and a window's look before its question refuses a row changed since it was read.
TEST_F(AlterDataTest, CallsWithoutAVersionChangeOnlyARowThatCarriesNoneOrTheirOwnChange) {
  const int32_t row = Alterer()->NewRow(table_, 1).asInt();
  // The new row carries no version yet, so Alter may change it, and doing so gives the row version
  // 1.
  EXPECT_EQ(Alterer()->Alter(table_, "aa", name_, row, "甲", 1), Variant::Int(1));
  EXPECT_EQ(ReadVersion(table_, row), 1);
  // The caller's own change is no stranger's.
  messages_.Clear();
  EXPECT_EQ(Alterer()->Alter(table_, "aa", name_, row, "丙", 1), Variant::Int(1));
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(ReadVersion(table_, row), 2);
  const OtherMaker other(accountSet_.ztId(), "王五");
  // 王五's change is made on the version just read, so it is accepted and makes 王五 the last to have
  // changed the row.
  other.Make([&] { EXPECT_EQ(AlterAsRead(table_, "aa", name_, row, "甲", 1), Variant::Int(1)); });
  EXPECT_EQ(ReadVersion(table_, row), 3);
  // The version of -1 in the last case stands for a caller that read none, and it is refused like
  // Alter and DeleteRow.
  struct Case {
    const char* why;
    std::function<Variant(IAlterData&)> change;
  } cases[] = {
      {"Alter", [&](IAlterData& a) { return a.Alter(table_, "aa", name_, row, "乙", 1); }},
      {"DeleteRow", [&](IAlterData& a) { return a.DeleteRow(table_, row); }},
      {"a look made on no version",
       [&](IAlterData& a) { return a.CheckRowStamp(table_, row, -1); }},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    auto alterer = Alterer();
    com::CallScope call;
    c.change(*alterer);
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.why;
    // The other maker's computer name is not known here, so any text without a slash is accepted
    // in its place; the check after it makes sure that it is not this workstation's own name.
    EXPECT_TRUE(std::regex_match(Told(), std::regex("此行数据已被[^/]+/王五于.+修改,请重新打开后再改!")))
        << c.why << ": " << Told();
    EXPECT_EQ(Told().find(workstation_.computerName()), std::string::npos) << c.why;
    EXPECT_EQ(Stored(row, name_), "甲") << c.why;
  }
  // Made on the version read, both go through, and each moves the version on.
  EXPECT_EQ(AlterAsRead(table_, "aa", name_, row, "乙", 1), Variant::Int(1));
  // The version was 3 before the refusals and is 4 after a single accepted change, so refused
  // calls do not count.
  EXPECT_EQ(ReadVersion(table_, row), 4);
  // Looking leaves the version alone: the deletion that follows still passes with 4 and answers 5.
  EXPECT_EQ(Alterer()->CheckRowStamp(table_, row, 4), Variant::Int(1));
  EXPECT_EQ(Alterer()->DeleteRowStamped(table_, row, 4), Variant::Int(5));
  EXPECT_EQ(RowIds(), Lines{});
}

TEST_F(AlterDataTest, CalledThroughMtcall) {
  int status = -1;
  // The command prints the type of the answer on one line and its value on the next. The first row
  // of an empty table gets 10000, which is why the next command can name it directly.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.AlterData NewRow " + S(table_) + " 1",
                       status),
            "int\n10000\n");
  EXPECT_EQ(status, 0);
  // The double quotes are for the shell, so the apostrophe reaches the cell as part of the text.
  // Alter passes without a version because the row has not been changed yet.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.AlterData Alter " + S(table_) +
                           " aa " + S(name_) + " 10000 \"张三's\" 1",
                       status),
            "int\n1\n");
  EXPECT_EQ(Stored(10000, name_), "张三's");
}

}  // namespace
}  // namespace koval::test
