#pragma once
// What the tests of ShowTable share: the object, a tree with a detail table of the test's own
// (created through the creators), and rows of the delivered product tree, its departments and the
// delivered project bills for the G_ and RQ_ variants.
#include <optional>
#include <string>

#include "platform/com/CreateObject.h"
#include "server/billcore/IShowTable.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

using Text = std::optional<std::string>;
using Number = std::optional<int32_t>;

inline db::Param Bound(const Text& value) {
  return value ? db::Param(*value) : db::Param::Null();
}
inline db::Param Bound(const Number& value) {
  return value ? db::Param(*value) : db::Param::Null();
}

// A tree with a detail table. Nodes carry one name field; detail rows a name, a unit (a lookup of
// the delivered units, ta_1 field 1) and a weight, all three shown in pickers, and a note.
struct TestTree {
  int32_t id = 0;
  int32_t nodeName = 0;
  int32_t name = 0;
  int32_t unit = 0;
  int32_t weight = 0;
  int32_t note = 0;
  int32_t detail() const { return id + 1; }
};

class ShowTableFixture : public DefinitionsFixture {
 protected:
  com::Ref<IShowTable> Shower() {
    auto shower = com::CreateInstance<IShowTable>("Billcore.ShowTable");
    EXPECT_TRUE(shower);
    return shower;
  }

  // unitType: the type word of the unit field, which holds the id of a unit.
  TestTree CreateTree(const std::string& unitType = "整数型") {
    TestTree tree{.id = NextId("ta_tablename")};
    const int32_t f = NextId("ta_tablestruct");
    tree.nodeName = f;
    tree.name = f + 1;
    tree.unit = f + 2;
    tree.weight = f + 3;
    tree.note = f + 4;
    EXPECT_EQ(Creator()->CreateNewTable("物料", "类别\t字符型\t20\t居左\t\t;", 2, 1,
                                        "名称\t字符型\t30\t居左\t0\t0\t1\t0\t\t;"
                                        "单位\t" +
                                            unitType +
                                            "\t10\t居中\t1\t1\t1\t0\t\t;"
                                            "重量\t浮点型\t10\t居右\t0\t0\t1\t1\t\t;"
                                            "备注\t字符型\t40\t居左\t0\t0\t0\t0\t\t;",
                                        "产品资料"),
              Variant());
    return tree;
  }

  void AddNode(const TestTree& tree, int32_t id, const Text& code, const Number& category,
               const std::string& name, int32_t isDetail = 1) {
    accountSet_.Exec("insert into ta_" + S(tree.id) +
                         " (l_id, l_code, l_grade, l_isdetail, l_type, l_" + S(tree.nodeName) +
                         ") values ($1, $2, 1, $3, $4, $5)",
                     {id, Bound(code), isDetail, Bound(category), name});
  }

  void AddItem(const TestTree& tree, int32_t id, int32_t node, int32_t number, const Text& name,
               const Number& unit = std::nullopt, std::optional<double> weight = std::nullopt) {
    accountSet_.Exec("insert into ta_" + S(tree.detail()) +
                         " (l_id, l_firstid, l_fathertableid, l_number, l_" + S(tree.name) +
                         ", l_" + S(tree.unit) + ", l_" + S(tree.weight) +
                         ") values ($1, $2, $3, $4, $5, $6, $7)",
                     {id, node, tree.id, number, Bound(name), Bound(unit),
                      weight ? db::Param(*weight) : db::Param::Null()});
  }

  void AddUnit(int32_t id, const std::string& name) {
    accountSet_.Exec("insert into ta_1 (l_id, l_1) values ($1, $2)", {id, name});
  }

  // A help code in ta_ID.
  void Register(int32_t table, int32_t id, const Text& code) {
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values ($1, $2, 2, $3)",
        {id, table, Bound(code)});
  }

  // A definition row of the test's own that carries a filter, as the definition being edited. By
  // hand: no designer writes a bill type's filter; older account sets carry them.
  int32_t DefinitionWithFilter(const Text& filter) {
    const int32_t id = NextId("ta_tablename");
    accountSet_.Exec(
        "insert into ta_tablename (l_id, l_name, l_type, l_filter) values ($1, '过滤单', 4, $2)",
        {id, Bound(filter)});
    return id;
  }

  // Products of the delivered product tree (ta_8 nodes 10000 of category 0 and 20000 of
  // category 1, rows in ta_9 with name field 20 and department field 729), with help codes.
  void AddDeliveredProducts() {
    struct Product {
      int32_t id;
      int32_t node;
      Number department;
      const char* name;
      const char* code;
    } products[] = {
        {10001, 10000, 3, "甲", "cp1"},
        {10002, 10000, std::nullopt, "乙", "cp2"},
        {20001, 20000, 3, "丙", "cp3"},
        {20002, 20000, 4, "丁", "cp4"},
    };
    for (const Product& p : products) {
      accountSet_.Exec(
          "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_729) "
          "values ($1, $2, 8, 1, $3, $4)",
          {p.id, p.node, p.name, Bound(p.department)});
      Register(9, p.id, p.code);
    }
  }

  // Project 7 uses item 10001 (twice) in a project issue bill (ta_12/ta_13, project in ll_4,
  // item in l_80) and item 20001 in a purchase receipt (ta_14/ta_15, ll_13 and l_88); project 8
  // uses 20002. A body row of bill number 5 in ta_13 has no head of project 7 there.
  void AddProjectBills() {
    accountSet_.Exec(
        "insert into ta_12 (l_billid, ll_4) values (1, 7), (2, 8);"
        "insert into ta_13 (l_billid, l_80) values (1, 10001), (1, 10001), (2, 20002), (5, 10002);"
        "insert into ta_14 (l_billid, ll_13) values (5, 7);"
        "insert into ta_15 (l_billid, l_88) values (5, 20001)");
  }
};

// The first cell of every row; "not a grid" for an answer that is none.
inline Lines Ids(const Variant& answer) {
  Lines lines = GridLines(answer);
  if (lines.size() == 1 && lines[0] == "not a grid") return lines;
  Lines ids;
  for (size_t i = 1; i < lines.size(); ++i) ids.push_back(lines[i].substr(0, lines[i].find('|')));
  return ids;
}

}  // namespace koval::test
