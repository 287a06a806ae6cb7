/*
 * Checks which rows are offered as combobox choices when the filter text of another, edited
 * definition narrows the source table. DefinitionWithFilter supplies that definition's id, which
 * goes to the plain, department or project fill call, and the ids that come back are compared. The
 * filter acts on detail tables; other sources ignore it, and on a detail table a text that cannot
 * be read fails the call with a message. The last test holds the billset constants against the
 * delivered definitions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "server/base/BillSetNumbers.h"
#include "server/billset/BillSetProfile.h"
#include "tests/server/base/ShowTableFixture.h"

namespace koval::test {
namespace {

class ShowTableChoicesTest : public ShowTableFixture {
 protected:
  // Nodes of categories 0, 1, 1 (code 006), 2 (inside 006) and NULL, one detail row under each,
  // and one under no node.
  TestTree CreateCategoryTree() {
    const TestTree tree = CreateTree();
    AddNode(tree, 10000, "001", 0, "成品");
    AddNode(tree, 20000, "002", 1, "原料");
    AddNode(tree, 30000, "006", 1, "专用料");
    AddNode(tree, 40000, "00601", 2, "专用件");
    AddNode(tree, 50000, "003", std::nullopt, "未分类");
    // Each of these rows has its node's id plus one, so an expected id names its node: 20001 lies
    // under 20000. Row 5 hangs under 99999, which is no node.
    for (int32_t node : {10000, 20000, 30000, 40000, 50000}) AddItem(tree, node + 1, node, 1, "件");
    AddItem(tree, 5, 99999, 1, "孤");
    return tree;
  }
};

TEST_F(ShowTableChoicesTest, TheFilterOfTheEditedDefinitionNarrowsATreesDetailRows) {
  const TestTree tree = CreateCategoryTree();
  struct Case {
    Text filter;
    int32_t tag;
    Lines ids;
  } cases[] = {
      {std::nullopt, 0, {"5", "10001", "20001", "30001", "40001", "50001"}},
      {"", 1, {"5", "10001", "20001", "30001", "40001", "50001"}},
      {"   ", 1, {"5", "10001", "20001", "30001", "40001", "50001"}},
      {"=1", 0, {"20001", "30001"}},
      {"=1", 1, {"30001"}},  // tag 1: only the subtree of code 006
      {"in (1,2)", 1, {"30001", "40001"}},
      {"<>1", 0, {"10001", "40001", "50001"}},  // a node without category counts as 0
      {"not in (2)", 7, {"10001", "20001", "30001", "50001"}},
      {">= '1'", 0, {"20001", "30001", "40001"}},
      {"IN(0)", 0, {"10001", "50001"}},
      {"!=0", 0, {"20001", "30001", "40001"}},
      {"= -1 ", 0, {}},
  };
  // With "=1", tag 0 leaves 20001 and 30001, whose nodes have category 1; tag 1 also drops 20001,
  // since code 002 lies outside 006. A NULL, empty or blank filter switches the tag off as well,
  // so even row 5 is listed. Once a condition applies, row 5 is gone, even for "<>1", because it
  // has no node whose category could be tested.
  for (const Case& c : cases) {
    const int32_t edited = DefinitionWithFilter(c.filter);
    EXPECT_EQ(Ids(Shower()->FillComboboxFilter(tree.detail(), tree.name, edited, c.tag)), c.ids)
        << c.filter.value_or("NULL") << " tag " << c.tag;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableChoicesTest, TheFilterComesFromTheEditedDefinitionAndNarrowsOnlyDetailTables) {
  const TestTree tree = CreateCategoryTree();
  // Filters no designer writes on a tree: older account sets carry them.
  accountSet_.Exec("update ta_tablename set l_filter = '=1' where l_id = $1", {tree.detail()});
  const Lines all{"5", "10001", "20001", "30001", "40001", "50001"};
  EXPECT_EQ(
      Ids(Shower()->FillComboboxFilter(tree.detail(), tree.name, DefinitionWithFilter(""), 0)),
      all);
  // An edited id for which this test stores no definition counts as no filter, so tag 1 narrows
  // nothing either.
  EXPECT_EQ(Ids(Shower()->FillComboboxFilter(tree.detail(), tree.name, 99999, 1)), all);

  const int32_t filtered = DefinitionWithFilter("=1");
  AddUnit(7, "箱");
  EXPECT_EQ(GridLines(Shower()->FillComboboxFilter(tree.id, tree.nodeName, filtered, 1)),
            GridLines(Shower()->FillCombobox(tree.id, tree.nodeName)));
  EXPECT_EQ(GridLines(Shower()->FillComboboxFilter(1, 1, filtered, 1)),
            (Lines{"columns 2", "7|箱"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableChoicesTest, AFilterThatIsNoConditionOnTheCategoryFailsTheCall) {
  const TestTree tree = CreateCategoryTree();
  // The whole text must be one operator with a number or a bracketed list of numbers. "=1 or 1=1"
  // and "in (1))" go on after a complete condition, "in ()" holds no number, "=x" compares with
  // none, and "1" lacks an operator.
  for (const char* filter : {"=1 or 1=1", "=0)--", "like 1", "in (1))", "=x", "in ()", "1"}) {
    messages_.Clear();
    const int32_t edited = DefinitionWithFilter(filter);
    EXPECT_EQ(Shower()->FillComboboxFilter(tree.detail(), tree.name, edited, 0), Variant())
        << filter;
    const auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << filter;
    EXPECT_EQ(shown[0].caption, "提示");
    EXPECT_EQ(shown[0].text, "无法识别的过滤条件: \"" + std::string(filter) + "\"");
    // Sources that are no detail table do not read the filter.
    EXPECT_EQ(Ids(Shower()->FillComboboxFilter(tree.id, tree.nodeName, edited, 0)),
              (Lines{"10000", "20000", "30000", "40000", "50000"}))
        << filter;
  }
  // Five rows under nodes and row 5: the refused texts left the table as it was.
  EXPECT_EQ(Query("select count(*) from ta_" + S(tree.detail())), Lines{"6"});
}

// The delivered products ta_9 (detail of tree ta_8): 50004 under node 50000 (category 0) without
// department; 10001 (department 3) and 10002 (none) under node 10000 (category 0); 20001
// (department 3) and 20002 (department 4) under node 20000 (category 1).
TEST_F(ShowTableChoicesTest, DepartmentVariantKeepsTheRowsOfOneDepartment) {
  AddDeliveredProducts();
  struct Case {
    Text filter;
    int32_t department;
    int32_t tag;
    Lines ids;
  } cases[] = {
      {std::nullopt, 3, 0, {"10002", "50004"}},  // tag 0: rows without department
      {std::nullopt, 3, 1, {"10001", "20001"}}, {std::nullopt, 4, 2, {"20002"}}, {"=1", 3, 0, {}},
      {"=0", 3, 0, {"10002", "50004"}},         {"=1", 4, 1, {"20002"}},  // tag 1 restricts to no
                                                                          // subtree here
  };
  // Filter and department must both hold. For "=1" with tag 0 the rows without department are
  // 10002 and 50004, both under category 0, so nothing is left; with department 4 and tag 1 only
  // 20002 passes both.
  for (const Case& c : cases) {
    const int32_t edited = DefinitionWithFilter(c.filter);
    EXPECT_EQ(Ids(Shower()->G_FillComboboxFilter(9, 20, edited, c.department, c.tag)), c.ids)
        << c.filter.value_or("NULL") << " department " << c.department << " tag " << c.tag;
  }
  const int32_t edited = DefinitionWithFilter("=1");
  // Source 8 is the tree itself, not its detail table, so the department has no effect and both
  // calls must agree.
  EXPECT_EQ(GridLines(Shower()->G_FillComboboxFilter(8, 3002, edited, 3, 1)),
            GridLines(Shower()->FillComboboxFilter(8, 3002, edited, 1)));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTableChoicesTest, ProjectVariantKeepsTheItemsOfTheProjectsBills) {
  AddDeliveredProducts();
  AddProjectBills();
  struct Case {
    Text filter;
    int32_t project;
    int32_t tag;
    Lines ids;
  } cases[] = {
      {std::nullopt, 7, 0, {"10001", "20001"}},
      {std::nullopt, 7, 1, {"10001", "10002", "20001", "20002", "50004"}},
      {"=1", 7, 0, {"20001"}},
      {std::nullopt, 8, 0, {"20002"}},
      {std::nullopt, 99, 0, {}},
  };
  for (const Case& c : cases) {
    const int32_t edited = DefinitionWithFilter(c.filter);
    // Tag 0 keeps the items on the project's bills, tag 1 offers all five products. Project 7 has
    // 10001 and 20001 on its bills, and "=1" leaves 20001, whose node has category 1. Project 99
    // gives an empty list, not the full one.
    EXPECT_EQ(Ids(Shower()->RQ_FillComboboxFilter(9, 20, edited, c.project, c.tag)), c.ids)
        << c.filter.value_or("NULL") << " project " << c.project << " tag " << c.tag;
  }
  // Other kinds of source offer every row, call after call.
  AddUnit(7, "箱");
  // The second round shows that nothing left behind by the first call changes the answer.
  for (int call = 0; call < 2; ++call)
    EXPECT_EQ(GridLines(Shower()->RQ_FillComboboxFilter(1, 1, 0, 99, 0)),
              (Lines{"columns 2", "7|箱"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

const delivered::DefinitionSpec& DeliveredDefinition(int32_t id) {
  const auto& all = delivered::Definitions();
  auto found = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.id == id; });
  EXPECT_NE(found, all.end()) << id;
  return *found;
}

bool DeclaresHead(const delivered::DefinitionSpec& d, int32_t id) {
  return std::any_of(d.head.begin(), d.head.end(), [&](const auto& h) { return h.id == id; });
}

bool DeclaresDetail(const delivered::DefinitionSpec& d, int32_t id) {
  return std::any_of(d.detail.begin(), d.detail.end(), [&](const auto& f) { return f.id == id; });
}

// A control or field renumbered in the delivered definitions but not in the constants, or the
// other way round, fails here.
TEST(ShowTableBillSetNumbers, NameWhatTheDeliveredBillSetDeclares) {
  const auto& issue = DeliveredDefinition(billset::kProjectIssueBill);
  EXPECT_TRUE(DeclaresHead(issue, billset::kProjectIssueProjectControl));
  EXPECT_TRUE(DeclaresDetail(issue, billset::kProjectIssueItemField));
  const auto& receipt = DeliveredDefinition(billset::kPurchaseReceiptBill);
  EXPECT_TRUE(DeclaresHead(receipt, billset::kPurchaseReceiptProjectControl));
  EXPECT_TRUE(DeclaresDetail(receipt, billset::kPurchaseReceiptItemField));
  // The department field belongs to the products, the detail rows of the product tree.
  EXPECT_TRUE(DeclaresDetail(DeliveredDefinition(8), billset::kDepartmentField));
}

}  // namespace
}  // namespace koval::test
