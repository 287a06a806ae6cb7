// A deleted definition's ids are never given to a later one: what names an id outside the
// definition's rows (a workstation's column-width file such as 1_263.z, a console picture, an
// alarm list, a right) would otherwise attach to whatever definition came next.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/base/DeleteTableFixture.h"

namespace koval::test {
namespace {

const std::string kFields = "名称\t字符型\t20\t居左\t\t;";
const std::string kBillHead = "1\t1\t备注\t编辑框\t\t\t允许\t\t;";
const std::string kBillBody = "数量\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";

class DefinitionIds : public DeleteTableFixture {
 protected:
  // A basic table made as the designer makes one; its id.
  int32_t NewTable(const std::string& name) {
    Creator()->CreateNewTable(name, kFields, 1, 1, "", "基础资料");
    return std::stoi(Query("select max(l_id) from ta_tablename where l_name = $1", {name}).at(0));
  }
};

TEST_F(DefinitionIds, ADeletedDefinitionsIdsAreNeverGivenAgain) {
  struct Case {
    const char* deleted;
    std::function<int32_t()> make;  // answers the new definition's id
    int32_t kind;
    int32_t idsHeld;  // its own, and its detail table's
  } cases[] = {
      {"a bill with its rows",
       [&] {
         Creator()->CreateNewBill("删单", kBillHead, 4, 1, kBillBody, "库存管理", "", "");
         return std::stoi(
             Query("select l_id from ta_tablename where l_name = '删单' and l_type = 4").at(0));
       },
       4, 2},
      {"a bill without rows",
       [&] {
         Creator()->CreateNewBill("无行单", kBillHead, 4, 0, "", "库存管理", "", "");
         return std::stoi(Query("select l_id from ta_tablename where l_name = '无行单'").at(0));
       },
       4, 1},
      {"a basic table", [&] { return NewTable("删表"); }, 1, 1},
  };
  for (const Case& c : cases) {
    const int32_t id = c.make();
    ASSERT_EQ(id, NextId("ta_tablename") - c.idsHeld) << c.deleted << ": the newest definition";
    EXPECT_EQ(Deleter()->DelTable(id, c.kind, ""), Variant()) << c.deleted;
    ASSERT_EQ(Query("select count(*) from ta_tablename where l_id >= $1", {id}), Lines{"0"})
        << c.deleted;
    EXPECT_EQ(NewTable(std::string("后来的表") + c.deleted), id + c.idsHeld) << c.deleted;
  }
  EXPECT_EQ(messages_.Count(), 0u);
  // A deletion of no definition is told, and keeps no id.
  const int32_t next = NextId("ta_tablename");
  auto deleter = Deleter();
  EXPECT_EQ(deleter->DelTable(next + 100, 1, ""), Variant());
  EXPECT_TRUE(deleter.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "要删除的定义不存在: " + std::to_string(next + 100));
  EXPECT_EQ(NewTable("再后来的表"), next);
}

}  // namespace
}  // namespace koval::test
