/*
 * Tests the formula editor in two layers: the functions and FormulaModel without a window, then
 * FormulaDlg driven by clicks and typing. The model collects text from field double clicks and
 * keys, and OnOK() passes it to the check function the caller supplied, refusing with a message if
 * the check fails. BillFormulaComputable is that check for bills, and the dialog tests show that a
 * refusal keeps the window open with its text, so the user can go on from there.
 */
#include "designer/shell/FormulaModel.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <memory>
#include <set>

#include "client/widgets/CXPButton.h"
#include "designer/shell/FormulaDlg.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::designer {
namespace {

// A field's number is not its index here: kFields[5] is number 12, which formulas write as [12].
// The list mixes text, whole number, decimal and date types so that both accepted and refused
// operands can be tried.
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
  // The reference is built from the field's number, not from its place in the list: index 5 gives
  // [12] and index 2 gives [3].
  EXPECT_EQ(FieldReference(kFields[5]), QString("[12]"));
  EXPECT_EQ(FieldReference(kFields[2]), QString("[3]"));
  EXPECT_FALSE(FieldReference(kFields[0]));
  EXPECT_FALSE(FieldReference(kFields[4]));
}

// Brackets hold a field number or, when there is a decimal point, a constant. [0.17] and [100.]
// pass although no field has such a number, while [9] and [0] count as field numbers and fail.
// [2.5.1] fails because a constant has one point at most. The target and each field operand must
// be of a number type, ten operands are the limit, and the empty text passes, so a formula can be
// left out.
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
  // The first argument counts fields from 0, without a caption row, and the second is where the
  // selection ends. "[2]" is 3 characters long, so the key goes in at 3 and the next field at 4,
  // giving "[2]*[3]".
  model.OnFieldDblClick(0, 0);
  model.OnKey("*", 3);
  model.OnFieldDblClick(1, 4);
  EXPECT_EQ(model.Text(), "[2]*[3]");
  // "[2]*[3]" names two number fields but assigns to none, so the check refuses it.
  EXPECT_FALSE(model.OnOK());
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, kFormulaRefusal);
  model.SetText("[3]=[2]*[3]");
  EXPECT_TRUE(model.OnOK());
  // Without a check any text is taken.
  FormulaModel free("", "如果", {});
  EXPECT_TRUE(free.OnOK());
  // The count is still 1, so neither accepted text raised a message.
  EXPECT_EQ(messages.Count(), 1u);
}

class FormulaDlgWindow : public ::testing::Test {
 protected:
  // The editor as the bill designer runs it, shown on the desktop.
  void ShowBillEditor() {
    // Each call builds a new dialog in place of the last one, so a test can call this twice and
    // start again with an empty expression and the full field list.
    dialog_ = std::make_unique<FormulaDlg>(nullptr, BillFormulaKeypad());
    dialog_->FieldList = "1\t名称\t字符型\t\t;12\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;";
    dialog_->Check = &BillFormulaComputable;
    test::ShowOnDesktop(*dialog_);
  }
  // A set ignores the order of the keys, so the layout can change without touching the tests, but
  // a missing or an extra caption fails the comparison.
  static std::set<std::string> KeyCaptions(const FormulaDlg& dialog) {
    std::set<std::string> captions;
    for (const client::CXPButton* key : dialog.Keys) captions.insert(key->text().toStdString());
    return captions;
  }
  void Key(const QString& caption) { test::Click(test::Button(*dialog_, caption)); }

  // Declared before dialog_ and therefore destroyed after it, so it outlives the dialog whose
  // messages it collects.
  test::MessageBoxes boxes_;
  std::unique_ptr<FormulaDlg> dialog_;
};

TEST_F(FormulaDlgWindow, TheKeypadOffersWhatTheCallersFormulasCanHoldAndNoWordTheyCannot) {
  ShowBillEditor();
  EXPECT_EQ(KeyCaptions(*dialog_),
            (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "*",
                                   "/", "=", ".", "[", "]"}));
  // This dialog is not shown: its keys exist once it is constructed with a keypad.
  FormulaDlg query(nullptr, QueryFormulaKeypad());
  EXPECT_EQ(KeyCaptions(query),
            (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "*",
                                   "/", "=", ".", "(", ")", ","}));
  // Each key's tip names it.
  for (const client::CXPButton* key : dialog_->Keys)
    EXPECT_TRUE(key->toolTip().contains(key->text())) << key->text().toStdString();
}

TEST_F(FormulaDlgWindow, TheKeypadAndTheFieldListComposeAFormulaThatIsCheckedOnSave) {
  ShowBillEditor();
  ASSERT_EQ(dialog_->FieldGrid->Rows(), 4);
  EXPECT_EQ(dialog_->FieldGrid->TextMatrix(2, 0), "12");
  // A text field gives no reference; a number field its number in brackets.
  for (int row : {1, 2}) test::DoubleClickCell(*dialog_->FieldGrid, row, 1);
  EXPECT_EQ(dialog_->ExpressionEdit->toPlainText(), "[12]");
  Key("=");
  test::DoubleClickCell(*dialog_->FieldGrid, 3, 1);
  Key("*");
  Key("[");
  test::GrabFitting(*dialog_, "formsmith_formula");
  // The text is now "[12]=[3]*[", whose last bracket is open, so saving is refused and the window
  // stays.
  test::Click(dialog_->OkButton);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{std::string(kFormulaRefusal)});
  // A constant from the keys finishes it.
  for (const char* caption : {"0", ".", "1", "7", "]"}) Key(caption);
  EXPECT_EQ(dialog_->ExpressionEdit->toPlainText(), "[12]=[3]*[0.17]");
  test::Click(dialog_->OkButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(dialog_->FieldList, "[12]=[3]*[0.17]");
  // Still the one message from the first attempt; the accepted save added none.
  EXPECT_EQ(boxes_.Texts().size(), 1u);
}

TEST_F(FormulaDlgWindow, WhatIsTypedIsTakenAndExitKeepsNothing) {
  ShowBillEditor();
  test::ReplaceText(*dialog_->ExpressionEdit, "[12]=[3]*[12]");
  test::Click(dialog_->OkButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(dialog_->FieldList, "[12]=[3]*[12]");

  ShowBillEditor();
  test::ReplaceText(*dialog_->ExpressionEdit, "[12]=[3]");
  test::Click(dialog_->CancelButton);
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  // The typed formula is valid but was not saved, so FieldList still holds the list it was given.
  EXPECT_EQ(dialog_->FieldList, "1\t名称\t字符型\t\t;12\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;");
  EXPECT_TRUE(boxes_.Texts().empty());
}

}  // namespace
}  // namespace koval::designer
