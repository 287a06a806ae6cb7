#include "designer/shell/FormulaModel.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "client/shell/CXPButton.h"
#include "designer/shell/FormulaDlg.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/client/Screens.h"

namespace koval::designer {
namespace {

const std::vector<FormulaField> kFields = {{"1", "名称", "字符型"}, {"2", "数量", "整数型"},
                                           {"3", "单价", "浮点型"}, {"4", "金额", "浮点型"},
                                           {"5", "日期", "日期型"}, {"12", "折扣", "浮点型"}};

TEST(FormulaModel, TheFieldListGivesThreeCellsPerRowUpToItsLastTerminator) {
  struct Case {
    std::string list;
    std::vector<std::string> rows;  // "number|name|type"
  } cases[] = {
      {"1\t数量\t浮点型\t\t;2\t名称\t字符型\t\t;", {"1|数量|浮点型", "2|名称|字符型"}},
      // A row with fewer cells gives empty ones; text after the last terminator is ignored.
      {"3\t单价\t;4\t金额\t浮点型\t多余\t\t;5\t", {"3||", "4|金额|浮点型"}},
      {"1\t数量\t浮点型\t", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (const FormulaField& f : ParseFormulaFieldList(c.list))
      rows.push_back(f.number + "|" + f.name + "|" + f.type);
    EXPECT_EQ(rows, c.rows) << c.list;
  }
}

TEST(FormulaModel, AWordGoesInAtTheEndOfTheSelectionAndOnlyNumberFieldsAreReferred) {
  struct Case {
    const char* text;
    int selectionEnd;
    const char* word;
    const char* result;
    int caret;
  } cases[] = {
      {"a+b", 2, "*", "a+*b", 3},
      {"a+b", 3, "如果", "a+b如果", 5},
      {"", 0, "[12]", "[12]", 4},
  };
  for (const Case& c : cases) {
    const FormulaEdit edit = InsertAtSelectionEnd(c.text, c.selectionEnd, c.word);
    EXPECT_EQ(edit.text, QString::fromUtf8(c.result));
    EXPECT_EQ(edit.caret, c.caret);
  }
  EXPECT_EQ(FieldReference(kFields[5]), QString("[12]"));
  EXPECT_EQ(FieldReference(kFields[2]), QString("[3]"));
  EXPECT_FALSE(FieldReference(kFields[0]));
  EXPECT_FALSE(FieldReference(kFields[4]));
}

TEST(FormulaModel, OnlyWhatTheBillWindowComputesIsAFormula) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"[4]=[2]*[3]", true},
      {"[4]=[2]*[3]-[12]/[0.5]", true},
      {"[4]=[2]", true},
      {"[3]=[4]*[0.17]", true},
      {"[4]=[2]*[100.]", true},
      {"[4]=[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]", true},  // ten operands
      {"[4]=[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]+[2]", false},
      {"[2]*[3]", false},      // no target
      {"[4]=[2]*[1]", false},  // a text field
      {"[1]=[2]*[3]", false},  // a text target
      {"[4]=[2]*[5]", false},  // a date field
      {"[4]=[2]*[9]", false},  // no such field
      {"[4]=[0]*[3]", false},  // [0] is no field
      {"[4]=[2]*[2]", true},
      {"[4]=[2]*2", false},  // a constant outside brackets
      {"[4]=[2]*[2.5.1]", false},
      {"[4]=([2]+[3])*[12]", false},      // no parentheses
      {"如果[2]>[3]那么[4]=[2]", false},  // no conditions
      {"[4] = [2]*[3]", false},           // blanks count as characters
      {"[4]=[2]*[3]\n", false},
      {"[4]=[2]*[3][12]=[2]", false},  // one assignment
      {"[4]=[2]*", false},
      {"[4]=", false},
  };
  for (const auto& [formula, computable] : cases)
    EXPECT_EQ(BillFormulaComputable(formula, kFields), computable) << formula;
}

TEST(FormulaModel, SaveAndExitRefusesWhatTheCallersCheckRefuses) {
  ui::MessageRecorder messages;
  FormulaModel model("2\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;", "", &BillFormulaComputable);
  model.OnFieldDblClick(0, 0);
  model.OnKey("*", 3);
  model.OnFieldDblClick(1, 4);
  EXPECT_EQ(model.Text(), "[2]*[3]");
  EXPECT_FALSE(model.OnOK());
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, kFormulaRefusal);
  model.SetText("[3]=[2]*[3]");
  EXPECT_TRUE(model.OnOK());
  // Without a check any text is taken.
  FormulaModel free("", "如果", {});
  EXPECT_TRUE(free.OnOK());
  EXPECT_EQ(messages.Count(), 1u);
}

class FormulaDlgWindow : public ::testing::Test {
 protected:
  FormulaDlgWindow() {
    dialog_.FieldList = "1\t名称\t字符型\t\t;12\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;";
    dialog_.Check = &BillFormulaComputable;
    dialog_.show();
  }
  ui::MessageRecorder messages_;
  FormulaDlg dialog_;
};

TEST_F(FormulaDlgWindow, TheKeypadAndTheFieldListComposeAFormulaThatIsCheckedOnSave) {
  ASSERT_EQ(dialog_.FieldGrid->Rows(), 4);
  EXPECT_EQ(dialog_.FieldGrid->TextMatrix(2, 0), "12");
  EXPECT_EQ(dialog_.Keys.size(), 30u);
  for (int row : {2, 1}) {
    dialog_.FieldGrid->SetCurrent(row, 1);
    dialog_.OnFieldDblClick();
  }
  EXPECT_EQ(dialog_.ExpressionEdit->toPlainText(), "[12]");
  dialog_.OnKey("=");
  dialog_.FieldGrid->SetCurrent(3, 1);
  dialog_.OnFieldDblClick();
  dialog_.OnKey("*");
  dialog_.OnKey("如果");
  test::GrabScreen(dialog_, "formsmith_formula");
  dialog_.OkButton->click();
  EXPECT_TRUE(dialog_.isVisible());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, kFormulaRefusal);
  dialog_.ExpressionEdit->setPlainText("[12]=[3]*[12]");
  dialog_.OkButton->click();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(dialog_.FieldList, "[12]=[3]*[12]");
}

}  // namespace
}  // namespace koval::designer
