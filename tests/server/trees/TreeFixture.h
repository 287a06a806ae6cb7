#pragma once
// What the tests of the coded trees share: the Tree component, trees of the test's own defined
// through the creators, node records as the code-table editor sends them, nodes and detail rows
// written straight into their tables, and the tables read back.
#include <array>
#include <optional>
#include <string>

#include "platform/com/CreateObject.h"
#include "server/trees/ITree.h"
#include "server/trees/TreeNodeRecord.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

using Path = std::array<int32_t, 6>;

// A tree (kind 2) with a detail table, or a simple tree (kind 7). Nodes carry a name. Detail
// rows carry a name, a unit (a lookup of the delivered units, ta_1 field 1) and a weight, all
// three shown in pickers, a mnemonic (captioned 助记符) and a note.
struct TestTree {
  int32_t id = 0;
  int32_t nodeName = 0;
  int32_t name = 0;
  int32_t unit = 0;
  int32_t weight = 0;
  int32_t mnemonic = 0;
  int32_t note = 0;
  int32_t detail() const { return id + 1; }
};

inline constexpr const char* kTreeDetailFields =
    "名称\t字符型\t30\t居左\t0\t0\t1\t0\t\t;"
    "单位\t整数型\t10\t居中\t1\t1\t1\t0\t\t;"
    "重量\t浮点型\t10\t居右\t0\t0\t1\t1\t\t;"
    "助记符\t字符型\t10\t居左\t0\t0\t0\t0\t\t;"
    "备注\t字符型\t40\t居左\t0\t0\t0\t0\t\t;";

inline TreeNodeRecord Record(int32_t grade, Path path, std::optional<int32_t> category = 0,
                             const std::string& editText = "",
                             const std::string& widths = "333333") {
  TreeNodeRecord record;
  record.grade = grade;
  record.levels = path;
  record.widths = widths;
  record.name = "节点";
  record.editText = editText;
  record.category = category;
  return record;
}

class TreeFixture : public DefinitionsFixture {
 protected:
  com::Ref<ITree> Trees() {
    auto trees = com::CreateInstance<ITree>("Billcore.Tree");
    EXPECT_TRUE(trees);
    return trees;
  }

  TestTree CreateTree(int32_t kind = 2, const std::string& name = "物料") {
    TestTree tree{.id = NextId("ta_tablename")};
    const int32_t f = NextId("ta_tablestruct");
    tree.nodeName = f;
    if (kind == 2) {
      tree.name = f + 1;
      tree.unit = f + 2;
      tree.weight = f + 3;
      tree.mnemonic = f + 4;
      tree.note = f + 5;
    }
    EXPECT_EQ(Creator()->CreateNewTable(name, "类别\t字符型\t20\t居左\t\t;", kind, 1,
                                        kind == 2 ? kTreeDetailFields : "", "产品资料"),
              Variant());
    return tree;
  }

  // A node written straight into the tree table, with its registry row.
  void PutNode(int32_t table, int32_t id, int32_t grade, Path path, const std::string& code,
               int32_t isDetail = 1, std::optional<int32_t> category = 0,
               const std::string& name = "节点") {
    const int32_t nameField = std::stoi(
        Query("select min(l_id) from ta_tablestruct where l_tablenameid = $1", {table}).at(0));
    accountSet_.Exec("insert into ta_" + S(table) +
                         " (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth,"
                         " l_Sixth, l_Code, l_IsDetail, l_Struct, l_type, l_" +
                         S(nameField) +
                         ") values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, '333333', $11, $12)",
                     {id, grade, path[0], path[1], path[2], path[3], path[4], path[5], code,
                      isDetail, category ? db::Param(*category) : db::Param::Null(), name});
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, $2, 2, $3)",
        {id, table, code});
  }

  // A detail row written straight into the detail table, with its registry row.
  void PutItem(const TestTree& tree, int32_t id, int32_t node, int32_t number,
               const std::string& name = "件", std::optional<int32_t> unit = std::nullopt) {
    accountSet_.Exec(
        "insert into ta_" + S(tree.detail()) + " (l_id, l_firstid, l_fathertableid, l_number, l_" +
            S(tree.name) + ", l_" + S(tree.unit) + ") values ($1, $2, $3, $4, $5, $6)",
        {id, node, tree.id, number, name, unit ? db::Param(*unit) : db::Param::Null()});
    accountSet_.Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values ($1, $2, 2)",
                     {id, tree.detail()});
  }

  // "id|grade|path|code|isdetail|struct|category" per node, by id.
  Lines Nodes(int32_t table) {
    return Query(
        "select l_id, l_Grade, concat_ws('/', l_First, l_Second, l_Third, l_Fourth, l_Fifth,"
        " l_Sixth), coalesce(l_Code, 'null'), l_IsDetail, l_Struct, coalesce(l_type::text, 'null') "
        "from ta_" +
        S(table) + " order by l_id");
  }
  // "id|type|code" of the table's registry rows, by id.
  Lines Registry(int32_t table) {
    return Query(
        "select l_id, coalesce(l_type::text, 'null'), coalesce(l_code, 'null') from ta_ID "
        "where l_tablenameid = $1 order by l_id",
        {table});
  }
  // "id|node|number" of the detail rows, by id.
  Lines Items(int32_t detailTable) {
    return Query("select l_id, l_firstid, l_number from ta_" + S(detailTable) + " order by l_id");
  }
};

}  // namespace koval::test
