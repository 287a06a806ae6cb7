/*
 * Drives the Billcore.SaveBillMoBan component through its interface and checks the rows it leaves
 * in Ta_SaveBillMoBan. Templates are made with NewBill and then read, altered or deleted by id,
 * while plain SQL shows what was stored. Writers answer a default Variant even when they fail, so
 * a failure has to be read from the reference's status and the recorded messages.
 */
#include "platform/com/CreateObject.h"
#include "server/billcore/ISaveBillMoBan.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {
namespace {

// Texts as the bill window writes them: TAB-separated cells, rows ending in ";", with what an
// operator may type into a cell.
const std::string kHead = "供货单位\t张三's 商店\t;日期\t2024-03-05\t;  \t";
// The line break at the end, like the blank cell closing kHead, tells the stored text, which keeps
// it, from the text MoBanData answers, which has lost it.
const std::string kGrid = "1\t螺丝 M6\t100\t0.5\t\t;2\t\"垫片\"\t200\t0.1\t\t;\r\n";

class SaveBillMoBanTest : public DefinitionsFixture {
 protected:
  com::Ref<ISaveBillMoBan> Templates() {
    auto templates = com::CreateInstance<ISaveBillMoBan>("Billcore.SaveBillMoBan");
    EXPECT_TRUE(templates);
    return templates;
  }
  // Stores a template and answers its id.
  int32_t NewTemplate(int32_t tableID, int32_t col, const std::string& grid,
                      const std::string& head) {
    // NewBill answers no id, so the highest one in the table is taken for the new one; this holds
    // while ids grow and nothing else inserts templates.
    EXPECT_EQ(Templates()->NewBill(tableID, col, grid, head), Variant());
    return std::stoi(Query("select max(l_ID) from Ta_SaveBillMoBan").at(0));
  }
  // One column of a template as stored; texts quoted so trailing white space shows.
  std::string Stored(const std::string& column, int32_t id) {
    // The cast lets one query serve integer and text columns. An empty text comes out as [] and
    // NULL as null, because joining NULL to the brackets gives NULL. The column name is pasted
    // into the SQL, so pass only a literal one.
    const Lines cells = Query("select coalesce('[' || " + column +
                                  "::text || ']', 'null') from Ta_SaveBillMoBan where l_ID = $1",
                              {id});
    return cells.empty() ? "no template" : cells[0];
  }
  Lines Listed(int32_t tableID) {
    return Query(
        "select l_ID, l_tableID, l_Number, l_Name, l_col from Ta_SaveBillMoBan"
        " where l_tableID = $1 order by l_ID",
        {tableID});
  }
};

TEST_F(SaveBillMoBanTest, NewBillStoresBothTextsExactlyAndMoBanDataAnswersThem) {
  // 20,002 characters ending in ";", so a shortened text would show and trimming has nothing to
  // take off.
  const std::string longGrid = std::string(20000, 'x') + "\t;";
  const int32_t first = NewTemplate(14, 2, kGrid, kHead);
  const int32_t second = NewTemplate(14, 0, longGrid, "");
  const int32_t other = NewTemplate(54, 1, kGrid, kHead);
  EXPECT_EQ(Stored("l_gridText", first), "[" + kGrid + "]");
  EXPECT_EQ(Stored("l_headText", first), "[" + kHead + "]");
  EXPECT_EQ(Stored("l_gridText", second), "[" + longGrid + "]");
  EXPECT_EQ(Listed(14), (Lines{Row(first, 14, "null", "", 2), Row(second, 14, "null", "", 0)}));

  // The head before the body; texts lose their trailing white space on the way.
  EXPECT_EQ(GridLines(Templates()->MoBanData(first)),
            (Lines{"columns 6", Row(first, 14, "", 2, "供货单位\t张三's 商店\t;日期\t2024-03-05\t;",
                                    "1\t螺丝 M6\t100\t0.5\t\t;2\t\"垫片\"\t200\t0.1\t\t;")}));
  EXPECT_EQ(GridLines(Templates()->MoBanData(second)),
            (Lines{"columns 6", Row(second, 14, "", 0, "", longGrid)}));
  EXPECT_EQ(GridLines(Templates()->MoBanData(other + 1)), Lines{"columns 6"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SaveBillMoBanTest, BillListsTheTemplatesOfOneBillTypeInTheOrderTheyWereMade) {
  EXPECT_EQ(GridLines(Templates()->Bill(14)), Lines{"columns 4"});
  const int32_t first = NewTemplate(14, 3, kGrid, kHead);
  NewTemplate(54, 1, kGrid, kHead);
  const int32_t second = NewTemplate(14, 0, kGrid, kHead);
  ASSERT_EQ(Templates()->AlterBill(14, second, 2, "常用模板"), Variant());
  EXPECT_EQ(GridLines(Templates()->Bill(14)),
            (Lines{"columns 4", Row(first, 14, "", 3), Row(second, 14, "常用模板", 0)}));
}

TEST_F(SaveBillMoBanTest, AlterBillSetsTheColumnItsOrderNames) {
  struct Case {
    int32_t order;
    const char* value;
    const char* column;
    const char* stored;
  } cases[] = {
      {1, "12", "l_Number", "[12]"},
      {1, "  ", "l_Number", "[0]"},
      {2, " 张三's 模板 \t\r\n", "l_Name", "[ 张三's 模板]"},
      {3, "4 ", "l_col", "[4]"},
      {4, "\t;1\t螺丝\t;\t ", "l_gridText", "[\t;1\t螺丝\t;]"},
      {5, "日期\t2024-03-05\t;", "l_headText", "[日期\t2024-03-05\t;]"},
  };
  for (const Case& c : cases) {
    const int32_t id = NewTemplate(14, 1, kGrid, kHead);
    // The table id passed is 0 although the template belongs to 14: the template id alone picks
    // the row. A blank value for an integer column is stored as 0, and a name loses white space
    // only at its end, so its leading space stays.
    EXPECT_EQ(Templates()->AlterBill(0, id, c.order, c.value), Variant()) << c.order;
    EXPECT_EQ(Stored(c.column, id), c.stored) << c.order;
  }
  // Order 0 gives the template another id.
  const int32_t id = NewTemplate(14, 1, kGrid, kHead);
  EXPECT_EQ(Templates()->AlterBill(14, id, 0, "900"), Variant());
  EXPECT_EQ(Stored("l_Name", id), "no template");
  EXPECT_EQ(Stored("l_Name", 900), "[]");
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SaveBillMoBanTest, AlterBillThatCannotStoreChangesNothing) {
  const int32_t id = NewTemplate(14, 1, kGrid, kHead);
  const Lines before = Listed(14);
  struct Case {
    const char* why;
    int32_t order;
    const char* value;
  } cases[] = {
      {"an order that names no column", 6, "1"},
      {"a negative order", -1, "1"},
      {"a text that is no number, for an integer column", 3, "四"},
  };
  // One reference serves the whole loop because Failed() has to be asked of the same reference
  // that made the call.
  auto templates = Templates();
  for (const Case& c : cases) {
    messages_.Clear();
    // The answer is never written; the call's status tells the failure.
    EXPECT_EQ(templates->AlterBill(14, id, c.order, c.value), Variant()) << c.why;
    EXPECT_TRUE(templates.Failed()) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(Listed(14), before) << c.why;
  }
}

TEST_F(SaveBillMoBanTest, WritersOfATemplateThatDoesNotExistChangeNothing) {
  const int32_t id = NewTemplate(14, 1, kGrid, kHead);
  const Lines before = Listed(14);
  // An absent id is no failure: unlike a bad order or value, it raises no message.
  EXPECT_EQ(Templates()->AlterBill(14, id + 1, 2, "无"), Variant());
  EXPECT_EQ(Templates()->Delete(14, id + 1), Variant());
  EXPECT_EQ(Listed(14), before);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SaveBillMoBanTest, DeleteRemovesOneTemplate) {
  const int32_t first = NewTemplate(14, 1, kGrid, kHead);
  const int32_t second = NewTemplate(14, 2, kGrid, kHead);
  // Bill type 54 is not the template's own, yet the row goes: Delete too is guided by the id.
  EXPECT_EQ(Templates()->Delete(54, first), Variant());
  EXPECT_EQ(Listed(14), Lines{Row(second, 14, "null", "", 2)});
}

TEST_F(SaveBillMoBanTest, CalledThroughMtcall) {
  int status = -1;
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) +
                           " Billcore.SaveBillMoBan NewBill 14 2 \"1\t螺丝\t;\" \"张三's\t;\"",
                       status),
            "empty\n");
  EXPECT_EQ(status, 0);
  const int32_t id = std::stoi(Query("select max(l_ID) from Ta_SaveBillMoBan").at(0));
  // Tabs separate the printed cells and also occur inside the texts. The six cells are the id, 14,
  // the empty name, 2, the head "张三's\t;" and the grid "1\t螺丝\t;".
  EXPECT_EQ(
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.SaveBillMoBan MoBanData " + S(id), status),
      "grid 1 x 6\n" + S(id) + "\t14\t\t2\t张三's\t;\t1\t螺丝\t;\n");
}

}  // namespace
}  // namespace koval::test
