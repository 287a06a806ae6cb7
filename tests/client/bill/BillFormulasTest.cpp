// The formula engine and the totals, driven on a plain table of texts.
#include <gtest/gtest.h>

#include "client/bill/BillFormulas.h"

namespace koval::client {
namespace {

// A column of the given type; amounts with two decimals.
BillColumn Column(int type, int isBit = 0, int total = 0, int alter = 0) {
  BillColumn c;
  c.typeCode = type;
  c.isBit = isBit;
  c.total = total;
  c.alter = alter;
  c.decimals = 2;
  return c;
}

// One header row, rows 1 and 2 for data, row 3 the total row; data column n is grid column n + 1.
struct Sheet {
  explicit Sheet(std::vector<BillColumn> cols) : columns(std::move(cols)) {
    grid.Resize(4, static_cast<int>(columns.size()) + 2);
    grid.SetText(1, 1, "1");
    grid.SetText(2, 1, "2");
  }
  void Row(int row, const std::vector<std::string>& data) {
    for (size_t i = 0; i < data.size(); ++i) grid.SetText(row, static_cast<int>(i) + 2, data[i]);
  }
  std::string Data(int row, int n) const { return grid.Text(row, n + 1); }
  FormulaGrid Formula() { return FormulaGrid{grid, columns, false}; }

  GridTextTable grid;
  std::vector<BillColumn> columns;
};

struct FormulaCase {
  const char* name;
  std::string formula;  // the formula of the last data column
  std::vector<BillColumn> columns;
  std::vector<std::string> row;
  std::string expected;  // the last data column after evaluation
};

class RowFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(RowFormulaTest, ComputesTheTargetLeftToRightAndWritesItByItsType) {
  const FormulaCase& c = GetParam();
  Sheet sheet(c.columns);
  sheet.Row(1, c.row);
  BillFormulas formulas;
  formulas.formulas.assign(c.columns.size(), "");
  formulas.formulas.back() = c.formula;
  formulas.EvaluateRowFormulas(sheet.Formula(), 1, 2);
  EXPECT_EQ(sheet.Data(1, static_cast<int>(c.columns.size())), c.expected) << c.formula;
}

const BillColumn kInt = Column(2), kReal = Column(3), kAmount = Column(3, 1), kText = Column(1);

INSTANTIATE_TEST_SUITE_P(
    Cases, RowFormulaTest,
    ::testing::Values(
        // An amount column's separators are removed before it is read; the result is written as
        // an amount of its column.
        FormulaCase{
            "amounts", "[3]=[1]*[2]", {kInt, kAmount, kAmount}, {"2", "1,250.50", ""}, "2,501.00"},
        // A product on the half cent rounds up, as the database rounds the same amount.
        FormulaCase{"amount on a half cent",
                    "[3]=[1]*[2]",
                    {kInt, kAmount, kAmount},
                    {"5", "0.025", ""},
                    "0.13"},
        // A figure just below a half at the ninth decimal rounds down: it is rounded once, to the
        // column's decimals, not to eight decimals first (which makes it a half).
        FormulaCase{"amount rounded once",
                    "[2]=[1]*[1.0]",
                    {kReal, kAmount},
                    {"2.3449999999", ""},
                    "2.34"},
        FormulaCase{"negative amount rounded once",
                    "[2]=[1]*[1.0]",
                    {kReal, kAmount},
                    {"-1.0049999999", ""},
                    "-1.00"},
        FormulaCase{"amount on a half",
                    "[2]=[1]*[1.0]",
                    {kReal, kAmount},
                    {"2.345", ""},
                    "2.35"},
        FormulaCase{
            "left to right", "[4]=[1]+[2]*[3]", {kInt, kInt, kInt, kInt}, {"1", "2", "3", ""}, "9"},
        FormulaCase{"division by nothing",
                    "[3]=[1]/[2]",
                    {kReal, kReal, kReal},
                    {"5", "", ""},
                    "0.00000000"},
        FormulaCase{"division by nothing, amount",
                    "[3]=[1]/[2]",
                    {kReal, kReal, kAmount},
                    {"5", "", "7"},
                    ""},
        FormulaCase{"divisor at the limit",
                    "[4]=[1]*[2]/[3]",
                    {kReal, kReal, kReal, kReal},
                    {"2", "3", "0.0000001", ""},
                    "6.00000000"},
        FormulaCase{"copy", "[2]=[1]", {kReal, kInt}, {"7.5", ""}, "7"},
        FormulaCase{"constant zero", "[2]=[0]", {kReal, kInt}, {"7.5", "4"}, "0"},
        FormulaCase{"constants", "[2]=[1]*[0.17]", {kReal, kReal}, {"100", ""}, "17.00000000"},
        FormulaCase{"row number in a long formula",
                    "[3]=[1]+[2]+[0]",
                    {kInt, kInt, kInt},
                    {"10", "20", ""},
                    "31"},
        FormulaCase{"integer cut toward zero", "[2]=[1]*[1.0]", {kReal, kInt}, {"2.9", ""}, "2"},
        FormulaCase{"negative cut toward zero", "[2]=[1]*[1.0]", {kReal, kInt}, {"-2.9", ""}, "-2"},
        FormulaCase{"ten operands at most",
                    "[2]=[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]",
                    {kInt, kInt},
                    {"", ""},
                    "10"},
        FormulaCase{"unknown operator does nothing",
                    "[3]=[1]+[2]%[2]",
                    {kInt, kInt, kInt},
                    {"4", "5", ""},
                    "9"},
        FormulaCase{"text target", "[2]=[1]", {kInt, kText}, {"4", "x"}, ""},
        FormulaCase{
            "not a number reads 0", "[3]=[1]+[2]", {kText, kInt, kInt}, {"abc", "5", ""}, "5"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(BillFormulasTest, ALaterFormulaSeesTheNewValueAnEarlierOneTheOld) {
  Sheet sheet({kInt, kInt, kInt, kInt});
  sheet.Row(1, {"2", "", "", "100"});
  BillFormulas formulas;
  // Column 2 feeds column 3 (later: new value); column 4 feeds column 2 (earlier: old value).
  formulas.formulas = {"", "[2]=[1]+[4]", "[3]=[2]*[10.0]", ""};
  formulas.EvaluateRowFormulas(sheet.Formula(), 1, 2);
  EXPECT_EQ(sheet.Data(1, 2), "102");
  EXPECT_EQ(sheet.Data(1, 3), "1020");
}

TEST(BillFormulasTest, AnAlterableColumnKeepsItsTypedValueUntilAColumnToItsLeftChanges) {
  Sheet sheet({kInt, kInt, Column(2, 0, 0, 1)});
  sheet.Row(1, {"3", "4", "99"});
  BillFormulas formulas;
  formulas.formulas = {"", "", "[3]=[1]*[2]"};
  // The operator typed into column 3 itself: the value stays.
  formulas.EvaluateRowFormulas(sheet.Formula(), 1, 4);
  EXPECT_EQ(sheet.Data(1, 3), "99");
  // Column 2 changed: the formula runs again.
  formulas.EvaluateRowFormulas(sheet.Formula(), 1, 3);
  EXPECT_EQ(sheet.Data(1, 3), "12");
}

TEST(BillFormulasTest, ImportedRowsSkipSingleOperandFormulasAndReadFiveOperandsAtMost) {
  Sheet sheet({kInt, kInt, kInt});
  sheet.Row(1, {" 6 ", "x", "y"});
  BillFormulas formulas;
  formulas.formulas = {"", "[2]=[1]", "[3]=[1.]+[1.]+[1.]+[1.]+[1.]+[1.]+[1.]"};
  formulas.EvaluateImportedRowFormulas(sheet.Formula(), 1);
  EXPECT_EQ(sheet.Data(1, 2), "x");
  EXPECT_EQ(sheet.Data(1, 3), "5");
  // [0] is a cell there (the row number), not the constant 0.
  formulas.formulas = {"", "[2]=[0]+[1]", ""};
  formulas.EvaluateImportedRowFormulas(sheet.Formula(), 1);
  EXPECT_EQ(sheet.Data(1, 2), "7");
}

TEST(BillFormulasTest, AComputedTotalledColumnIsSummedAfterItIsWritten) {
  Sheet sheet({kInt, Column(3, 1, 1)});
  sheet.Row(2, {"", "1,000.00"});
  sheet.Row(1, {"1234", ""});
  BillFormulas formulas;
  formulas.formulas = {"", "[2]=[1]"};
  formulas.EvaluateRowFormulas(sheet.Formula(), 1, 2);
  EXPECT_EQ(sheet.Data(1, 2), "1,234.00");
  EXPECT_EQ(sheet.Data(3, 2), "2,234.00");
}

TEST(BillFormulasTest, SumColumnWritesTheTotalRowByType) {
  struct Case {
    BillColumn column;
    std::vector<std::string> cells;
    std::string total;
  } cases[] = {
      {kInt, {"3", " 4 "}, "7"},
      {kReal, {"1.5", "2"}, "3.50000000"},
      {Column(3, 1), {"1,000.25", "2,000"}, "3,000.25"},
      {Column(2, 1), {"1,000", "2,500"}, "3,500"},
      {kText, {"a", "b"}, ""},
      {Column(3, 1), {"", ""}, ""},
      // Rounded once, to the column's decimals.
      {Column(3, 1), {"1.0049999999", "1"}, "2.00"},
      {Column(3, 1), {"1.005", "1"}, "2.01"},
  };
  for (const Case& c : cases) {
    Sheet sheet({c.column});
    sheet.grid.SetText(3, 2, "old");
    sheet.Row(1, {c.cells[0]});
    sheet.Row(2, {c.cells[1]});
    BillFormulas::SumColumn(sheet.Formula(), 2);
    EXPECT_EQ(sheet.grid.Text(3, 2), c.total) << c.cells[0] << " " << c.cells[1];
  }
}

// An amount's cents are the database's: half away from zero on the amount as it is written,
// though 2.675 and 1.005 lie below their halves in binary and 0.125 sits on one.
TEST(BillFormulasTest, AmountTextRoundsTheCentAsTheDatabaseDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"2.675", "2.68"},        {"1.005", "1.01"},  {"0.125", "0.13"}, {"-0.125", "-0.13"},
      {"1234.565", "1,234.57"}, {"-0.001", "0.00"}, {"2.674", "2.67"}, {"-1234.5", "-1,234.50"},
  };
  for (auto [plain, shown] : cases)
    EXPECT_EQ(BillFormulas::AmountText(Column(3, 1), plain), shown) << plain;
}

TEST(BillFormulasTest, WithTwoHeaderRowsTheSecondRowIsNoDataRow) {
  GridTextTable grid(4, 3);
  grid.SetText(1, 2, "100");  // the caption row
  grid.SetText(2, 2, "5");
  const std::vector<BillColumn> columns{kInt};
  BillFormulas::SumColumn(FormulaGrid{grid, columns, true}, 2);
  EXPECT_EQ(grid.Text(3, 2), "5");
  // Columns 0 and 1 have no total.
  BillFormulas::SumColumn(FormulaGrid{grid, columns, true}, 1);
  EXPECT_EQ(grid.Text(3, 1), "");
}

TEST(BillFormulasTest, ReferencesAndSources) {
  BillFormulas formulas;
  formulas.CollectFormulaRefs("[5]=[3]*[4]");
  formulas.CollectFormulaRefs("[7]=[5]*[0.17]");
  EXPECT_EQ(formulas.references, (std::vector<int>{5, 3, 4, 7, 5, 0}));
  EXPECT_TRUE(formulas.IsFormulaSource(4));   // data column 3
  EXPECT_TRUE(formulas.IsFormulaSource(1));   // the constant counts as 0
  EXPECT_FALSE(formulas.IsFormulaSource(3));  // data column 2 is named nowhere
}

// A typed rate becomes the formula of its own column, whatever the cell showed before; an empty
// one is nought.
TEST(BillFormulasTest, ATypedRateBecomesTheFormulaOfItsOwnColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"0.8", "[6]=[0.8]"}, {" 0.85 ", "[6]=[0.85]"}, {"", "[6]=[0]"},
      {"0", "[6]=[0]"},     {"2", "[6]=[2.0]"},       {"1,250.5", "[6]=[1250.5]"},
      {"-0.5", "[6]=[-0.5]"},
  };
  for (const auto& [typed, formula] : cases) {
    BillFormulas formulas;
    formulas.formulas = {"", "", "", "", "[5]=[0.9]", "[6]=[0.90]", "[7]=[6]*[0.9]"};
    formulas.TakeRate(7, typed);  // data column 6
    EXPECT_EQ(formulas.formulas[5], formula) << typed;
    EXPECT_EQ(formulas.formulas[4], "[5]=[0.9]") << typed;
    EXPECT_EQ(formulas.formulas[6], "[7]=[6]*[0.9]") << typed;
    // A column that is no rate keeps its formula.
    formulas.TakeRate(8, typed);
    EXPECT_EQ(formulas.formulas[6], "[7]=[6]*[0.9]") << typed;
  }
}

// A rate is read from the column's own formula, whatever its caption says.
TEST(BillFormulasTest, AColumnItsFormulaSetsFromConstantsAloneIsARate) {
  struct Case {
    std::string formula;  // the formula of data column 6 (grid column 7)
    bool rate;
  };
  const Case cases[] = {
      {"[6]=[0.90]", true},     {"[6]=[0.9]*[1.0]", true},
      {"[6]=[0]", true},        {"[6]=[5]*[0.9]", false},
      {"[6]=[5]", false},       {"[5]=[0.9]", false},
      {"[6]=[0.9]=[7]", false}, {"[6]=[0.9", false},
      {"[6]=", false},          {"", false},
  };
  for (const Case& c : cases) {
    BillFormulas formulas;
    formulas.formulas = {"", "", "", "", "", c.formula};
    EXPECT_EQ(formulas.IsConstantRate(7), c.rate) << c.formula;
    EXPECT_FALSE(formulas.IsConstantRate(6)) << c.formula;
  }
}

}  // namespace
}  // namespace koval::client
