/*
 * Exercises the formula editor from three free functions (list parsing, word insertion, field
 * references) up to the dialog worked by mouse. The window tests put a field list into FieldList
 * and show the dialog; double clicks on grid rows and clicks on keys then build the text in
 * ExpressionEdit. FieldList carries data both ways: it holds the list on entry, OK overwrites it
 * with the expression, and Cancel leaves it as it was.
 */
#include "designer/shell/FormulaDlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "client/shell/CXPButton.h"

namespace koval::designer {
namespace {

TEST(FormulaDlg, TheFieldListGivesThreeCellsPerRowUpToItsLastTerminator) {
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

TEST(FormulaDlg, AWordGoesInAtTheEndOfTheSelection) {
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
    // The caret lands behind the inserted word, counted in QString characters and not UTF-8 bytes:
    // 如果 inserted at 3 leaves it at 5.
    const FormulaEdit edit = InsertAtSelectionEnd(c.text, c.selectionEnd, c.word);
    EXPECT_EQ(edit.text, QString::fromUtf8(c.result));
    EXPECT_EQ(edit.caret, c.caret);
  }
}

TEST(FormulaDlg, OnlyNumberFieldsAreReferred) {
  EXPECT_EQ(FieldReference({"12", "数量", "整数型"}), QString("[12]"));
  EXPECT_EQ(FieldReference({"3", "单价", "浮点型"}), QString("[3]"));
  EXPECT_FALSE(FieldReference({"2", "名称", "字符型"}));
  EXPECT_FALSE(FieldReference({"4", "日期", "日期型"}));
  // The third cell decides: 字段属性 is no number type, so a row of captions gives no reference
  // either.
  EXPECT_FALSE(FieldReference({"序号", "字段名称", "字段属性"}));
}

class FormulaDlgWindow : public ::testing::Test {
 protected:
  FormulaDlgWindow() {
    // The list must be in place before show(), after which the grid is expected to hold its rows.
    dialog_.FieldList = "1\t名称\t字符型\t\t;12\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;";
    dialog_.show();
  }
  client::CXPButton* Key(const QString& caption) {
    for (client::CXPButton* key : dialog_.Keys)
      if (key->text() == caption) return key;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
  }
  void DoubleClickRow(int row) {
    // OnFieldDblClick() is given no row, so the wanted one has to be made current first.
    dialog_.FieldGrid->SetCurrent(row, 1);
    dialog_.OnFieldDblClick();
  }
  FormulaDlg dialog_;
};

TEST_F(FormulaDlgWindow, TheGridListsTheFieldsAndTheKeypadHasItsThirtyKeys) {
  // Four rows are the caption row 0 plus three fields, so grid row 2 is the second field, whose
  // own number is 12.
  ASSERT_EQ(dialog_.FieldGrid->Rows(), 4);
  EXPECT_EQ(dialog_.FieldGrid->TextMatrix(2, 0), "12");
  EXPECT_EQ(dialog_.FieldGrid->TextMatrix(2, 1), "数量");
  EXPECT_EQ(dialog_.FieldGrid->TextMatrix(3, 2), "浮点型");
  EXPECT_EQ(dialog_.FieldGrid->Row(), 1);
  EXPECT_EQ(dialog_.Keys.size(), 30u);
  EXPECT_TRUE(dialog_.ExpressionEdit->toPlainText().isEmpty());
}

TEST_F(FormulaDlgWindow, KeysAndNumberFieldsComposeTheExpressionThatOkHandsBack) {
  DoubleClickRow(2);
  QTest::mouseClick(Key("*"), Qt::LeftButton);
  DoubleClickRow(3);
  DoubleClickRow(1);  // a text field is not inserted
  QTest::mouseClick(Key("+"), Qt::LeftButton);
  QTest::mouseClick(Key("1"), Qt::LeftButton);
  EXPECT_EQ(dialog_.ExpressionEdit->toPlainText(), "[12]*[3]+1");
  QTest::mouseClick(dialog_.OkButton, Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  // The answer replaces the field list in the same member, so a caller that still needs the list
  // must keep a copy.
  EXPECT_EQ(dialog_.FieldList, "[12]*[3]+1");
}

TEST_F(FormulaDlgWindow, AKeyInsertsAfterTheSelectionAndLineBreaksStayInTheAnswer) {
  dialog_.ExpressionEdit->setPlainText("a+b\nc");
  // textCursor() returns a copy, so the selection takes effect with setTextCursor(). It runs from
  // 0 to 2, and the key goes in at 2 without replacing "a+".
  QTextCursor cursor = dialog_.ExpressionEdit->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  dialog_.ExpressionEdit->setTextCursor(cursor);
  QTest::mouseClick(Key("*"), Qt::LeftButton);
  EXPECT_EQ(dialog_.ExpressionEdit->toPlainText(), "a+*b\nc");
  EXPECT_EQ(dialog_.ExpressionEdit->textCursor().position(), 3);
  dialog_.OnOK();
  EXPECT_EQ(dialog_.FieldList, "a+*b\nc");
}

TEST_F(FormulaDlgWindow, CancelKeepsTheFieldList) {
  // A key is pressed first so that there is an expression for Cancel to drop.
  QTest::mouseClick(Key("如果"), Qt::LeftButton);
  QTest::mouseClick(dialog_.CancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_EQ(dialog_.FieldList, "1\t名称\t字符型\t\t;12\t数量\t整数型\t\t;3\t单价\t浮点型\t\t;");
}

TEST(FormulaDlgEmpty, AListWithoutRowsLeavesTheCaptionRowOnly) {
  FormulaDlg dialog;
  // The row has no closing semicolon, so it does not count and no grid row becomes current.
  dialog.FieldList = "1\t数量\t浮点型";
  dialog.show();
  EXPECT_EQ(dialog.FieldGrid->Rows(), 1);
  EXPECT_EQ(dialog.FieldGrid->Row(), -1);
  dialog.OnFieldDblClick();
  EXPECT_TRUE(dialog.ExpressionEdit->toPlainText().isEmpty());
}

}  // namespace
}  // namespace koval::designer
