// The texts the tree-query generators make of a designer's grids, short of running them (the
// tree-query tests of the server run what they make).
#include "server/treequerysql/TreeQuerySqlGenerator.h"

#include <gtest/gtest.h>

namespace koval::treequerysql {
namespace {

// Feeds hand-made grids to the generators and compares the texts and flags that come back, without
// a database. HeadRow and ItemRow place their arguments at the cell positions the generators read,
// so a cell moved here changes what a test means. The tests go from the texts sent for a design,
// through the checks on formulas and the search for a condition field, to the query bodies, which
// depend on both grids of a TreeQueryDesign.
GridRow HeadRow(const std::string& k, const std::string& name, const std::string& total,
                const std::string& thousands, const std::string& field, const std::string& formula,
                const std::string& derived, const std::string& tree) {
  return {"★",   k,         name, "浮点型", "90",    "居右",  "表", "列",
          total, thousands, "8",  field,    formula, derived, tree};
}

// A computed item of column k: table, summed column and link; the second conditions.
GridRow ItemRow(const std::string& k, const std::string& table, const std::string& headCondition,
                const std::string& rowCondition = "") {
  // Counted from 0, the table is cell 8, the head condition cell 14 and the row condition cell 16;
  // the blanks between them hold those positions.
  return {"",   "1", k,  "加项", "采购入库单明细", "数量", "产品",      "", table, "72",
          "88", "",  "", "",     headCondition,    "",     rowCondition};
}

TEST(TreeQuerySqlGenerator, DefinitionTextSendsElevenCellsWithTheFlagsAsNumbers) {
  TreeQueryDesign design;
  // The two rows cover the flag values: "√" becomes 1, "主" becomes 2, and an empty cell or the "x"
  // in the tree cell becomes 0. Marker, column number and the cells "表" and "列" are left out, and
  // two blank places end each row.
  design.head = {HeadRow("1", "名称", "", "", "3002", "", "", "√"),
                 HeadRow("2", "数量", "√", "主", "", "[2]=[2]*2", "主", "x")};
  EXPECT_EQ(TreeQueryDefinitionText(design),
            "名称\t浮点型\t90\t居右\t0\t0\t8\t3002\t\t0\t1\t\t;"
            "数量\t浮点型\t90\t居右\t1\t2\t8\t\t[2]=[2]*2\t2\t0\t\t;");
  EXPECT_EQ(TreeQueryDefinitionText(TreeQueryDesign{}), "");
}

TEST(TreeQuerySqlGenerator, LayoutTextSendsEveryCellButTheMarker) {
  // The marker's place stays as an empty first cell, so "★" and "" give the same text and the
  // other cells keep their positions.
  EXPECT_EQ(DesignerGridText({{"★", "1", "名称", ""}, {"", "2", "", "x"}}),
            "\t1\t名称\t;\t2\t\tx;");
  EXPECT_EQ(DesignerGridText({}), "");
}

TEST(TreeQuerySqlGenerator, NonZeroFilterGuardsEveryDivisor) {
  struct Case {
    const char* formula;
    const char* filter;
  } cases[] = {
      {"[4]=[2]*[3]", ""},
      {"[4]=[2]/[3]", " and ll_3 <> 0"},
      {"[5] = [1] / [2] / [3]", " and ll_2 <> 0 and ll_3 <> 0"},
      {"[4]=[2]/([3]-[1])", " and (ll_3 - ll_1) <> 0"},
      {"[4]=-[2]/2.5", " and 2.5 <> 0"},
      {"[4]=[2]/[3],[5]=[1]/[6]", " and ll_3 <> 0 and ll_6 <> 0"},
  };
  // Only what follows a "/" is guarded, so [4]=[2]*[3] gives nothing. A bracketed divisor is
  // guarded as a whole, a constant one too, and formulas separated by commas add their guards in
  // order. Each guard starts with " and ", ready to follow an existing condition.
  for (const Case& c : cases) EXPECT_EQ(NonZeroFilter(c.formula), c.filter) << c.formula;
}

TEST(TreeQuerySqlGenerator, FormulaOtherThanArithmeticOnColumnsIsRefused) {
  // Among the refused are an empty formula, a trailing ";", a missing operand or operator, a
  // quoted text, a bare ll_2 in place of [2], an unclosed bracket and a column number too large
  // for 32 bits.
  for (const char* formula :
       {"", "[4]=[2];", "4=[2]", "[4]=[2]/", "[4]=[2] 如果 [3]", "[4]=[2] [3]", "[a]=1",
        "[4]=[2]+'x'", "[4]=ll_2", "[4]=[2]--", "[4]=([2]", "[4]=[1234567890123]"}) {
    EXPECT_THROW(NonZeroFilter(formula), FormulaError) << formula;
  }
}

TEST(TreeQuerySqlGenerator, FormulasComputedOnTheItemsAndTheConditionFieldAreFoundInTheGrids) {
  const struct {
    const char* formula;
    bool onItems;
  } formulas[] = {{"[1]=[1]*2", false},   {"[3]=[1]+[2]", false}, {"[3]=[1]-[2]*2", true},
                  {"[2]=[1]/3", true},    {"[3]=[1]*[2]", true},  {"[3]=2*[1]", false},
                  {"[16]=[2]*[16]", true}};
  // Sums of columns and a constant times a column answer false; a division, a product of two
  // columns or a subtracted multiple answers true, even [2]=[1]/3 with its constant divisor. The
  // formula stands in the second row whatever column it assigns.
  for (const auto& f : formulas) {
    TreeQueryDesign design;
    design.head = {HeadRow("1", "a", "", "", "", "", "", ""),
                   HeadRow("2", "b", "", "", "", f.formula, "", "")};
    EXPECT_EQ(ComputesOnItems(design), f.onItems) << f.formula;
  }
  TreeQueryDesign design;
  // The first head condition other than empty or 0 wins, here 7 before 9. The row condition 163 is
  // not taken, so the first two items alone give 0.
  design.items = {ItemRow("1", "15", ""), ItemRow("1", "15", "0", "163"), ItemRow("1", "15", "7"),
                  ItemRow("1", "15", "9")};
  EXPECT_EQ(ConditionField(design), 7);
  design.items.resize(2);
  EXPECT_EQ(ConditionField(design), 0);
}

TEST(TreeQuerySqlGenerator, RestrictedBodiesAreMadeOnlyWithAConditionField) {
  TreeQueryDesign design;
  design.treeTable = 8;
  design.head = {HeadRow("1", "名称", "", "", "3002", "", "", ""),
                 HeadRow("2", "数量", "", "", "", "", "", "")};
  design.items = {ItemRow("2", "15", ""), ItemRow("2", "27", "", "163")};
  TreeQueryTexts texts = GenerateTreeQuery(design, ", '' as l_name");
  EXPECT_FALSE(texts.summary.empty());
  EXPECT_FALSE(texts.detail.empty());
  EXPECT_EQ(texts.summaryByCondition, "");
  EXPECT_EQ(texts.detailByCondition, "");
  EXPECT_EQ(texts.conditionField, 0);
  EXPECT_EQ(texts.itemCount, 2);
  // A third item with head condition 1 makes the restricted bodies appear; the row condition 163
  // alone did not. They compare with id1, which must stay out of the unrestricted summary.
  design.items.push_back(ItemRow("2", "15", "1"));
  texts = GenerateTreeQueryPlain(design, ", '' as l_name");
  EXPECT_NE(texts.summaryByCondition.find("= id1"), std::string::npos);
  EXPECT_NE(texts.detailByCondition.find("= id1"), std::string::npos);
  EXPECT_EQ(texts.summary.find("id1"), std::string::npos);
  EXPECT_EQ(texts.conditionField, 1);
  // Without detail: no detail bodies, the restricted summary always.
  texts = GenerateEasyTreeQuery(design, 72);
  EXPECT_EQ(texts.detail, "");
  EXPECT_EQ(texts.detailByCondition, "");
  // With id1 = 0 the second half holds for every line.
  EXPECT_NE(texts.summaryByCondition.find("= id1 or id1 = 0"), std::string::npos);
}

TEST(TreeQuerySqlGenerator, OnlyTheLeadingNumberOfAnIdCellReachesABody) {
  TreeQueryDesign design;
  design.treeTable = 8;
  design.head = {HeadRow("1", "名称", "", "", "3002 x'; drop table ta_1", "", "", ""),
                 HeadRow("2", "数量", "", "", "", "", "", "")};
  // The cells reduce to 3002, 15 and 1. Both quote characters are tried, since either could end a
  // quoted part of a body.
  design.items = {ItemRow("2", "15\"; drop table ta_1; --", "1 or true")};
  for (const TreeQueryTexts& texts :
       {GenerateTreeQuery(design, ""), GenerateTreeQueryPlain(design, ""),
        GenerateEasyTreeQuery(design, 72)})
    for (const std::string* body :
         {&texts.summary, &texts.detail, &texts.summaryByCondition, &texts.detailByCondition}) {
      EXPECT_EQ(body->find("drop table ta_1"), std::string::npos) << *body;
      EXPECT_EQ(body->find("or true"), std::string::npos) << *body;
    }
}

}  // namespace
}  // namespace koval::treequerysql
