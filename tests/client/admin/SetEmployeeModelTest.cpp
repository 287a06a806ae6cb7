#include "client/admin/SetEmployeeModel.h"

#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;
using Edit = SetEmployeeModel::Edit;

class SetEmployeeModelTest : public AdminTest {
 protected:
  SetEmployeeModelTest() { LogIn(); }

  static Lines Shown(const SetEmployeeModel& model) {
    Lines rows;
    for (const OperatorRow& op : model.Rows())
      rows.push_back(std::to_string(op.number) + "|" + op.name + "|" + op.brief);
    return rows;
  }

  Lines Stored() const {
    return Query(
        "SELECT l_Number, l_Name, coalesce(l_Brief, '') FROM TA_EnterEmployee "
        "ORDER BY l_Number");
  }
};

TEST_F(SetEmployeeModelTest, OperatorsAreAddedNamedAndRemarkedAsTheyAreEdited) {
  SetEmployeeModel model{app_};
  model.FillGrid();
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_FALSE(model.Delete(0));
  EXPECT_EQ(answers_.Questions(), 0);

  ASSERT_EQ(model.Offer(), 0);
  EXPECT_EQ(model.SaveEdit(0, SetEmployeeModel::kNameColumn, "  张三 "), Edit::Stored);
  EXPECT_EQ(model.SaveEdit(0, SetEmployeeModel::kRemarkColumn, " 仓库 "), Edit::Stored);
  EXPECT_EQ(Stored(), Lines{"1|张三|仓库"});
  EXPECT_EQ(Shown(model), Lines{"1|张三|仓库"});

  ASSERT_EQ(model.Offer(), 1);
  // Another operator's name is refused; the row and the table keep theirs.
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "张三"), Edit::Refused);
  EXPECT_EQ(answers_.Texts(), Lines{"已有此名称,请重新输入!"});
  EXPECT_EQ(Stored(), (Lines{"1|张三|仓库"}));
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "李四"), Edit::Stored);
  // The own name again stores nothing; an empty remark is stored; the number is never edited.
  EXPECT_EQ(model.SaveEdit(0, SetEmployeeModel::kNameColumn, "张三 "), Edit::Unchanged);
  EXPECT_EQ(model.SaveEdit(0, SetEmployeeModel::kRemarkColumn, ""), Edit::Stored);
  EXPECT_EQ(model.SaveEdit(0, 1, "9"), Edit::Unchanged);
  EXPECT_EQ(Stored(), (Lines{"1|张三|", "2|李四|"}));
  EXPECT_EQ(LogTexts(), (Lines{"执行增加操作员操作", "执行增加操作员操作"}));
}

// The name and remark of an operator's row open an edit of what the row holds; the head, the
// number and a row past the last open none.
TEST_F(SetEmployeeModelTest, TheNameAndRemarkCellsOpenAnEditOfTheRowsText) {
  AddOperatorRow("甲");
  SetEmployeeModel model{app_};
  model.FillGrid();
  ASSERT_EQ(model.SaveEdit(0, SetEmployeeModel::kRemarkColumn, "仓库"), Edit::Stored);
  struct Case {
    int row, col;
    CellEditor::Kind kind;
    std::string text;
  } const cases[] = {
      {1, SetEmployeeModel::kNameColumn, CellEditor::Kind::Edit, "甲"},
      {1, SetEmployeeModel::kRemarkColumn, CellEditor::Kind::Edit, "仓库"},
      {1, 1, CellEditor::Kind::None, ""},
      {1, 0, CellEditor::Kind::None, ""},
      {0, SetEmployeeModel::kNameColumn, CellEditor::Kind::None, ""},
      {2, SetEmployeeModel::kNameColumn, CellEditor::Kind::None, ""},
  };
  for (const Case& c : cases) {
    const CellEditor editor = model.EditorAt(c.row, c.col);
    EXPECT_EQ(editor.kind, c.kind) << c.row << "," << c.col;
    EXPECT_EQ(editor.text, c.text) << c.row << "," << c.col;
    if (editor.Open()) EXPECT_EQ(std::pair(editor.row, editor.col), std::pair(c.row, c.col));
  }
  // The row offered for the next operator is edited from its first cell.
  ASSERT_EQ(model.Offer(), 1);
  EXPECT_TRUE(model.EditorAt(2, SetEmployeeModel::kNameColumn).Open());
}

// The row offered after the last one is no operator until it is named: left unnamed, or taken
// back, it stores nothing and asks nothing.
TEST_F(SetEmployeeModelTest, AnOfferedRowIsStoredOnlyOnceItIsNamed) {
  AddOperatorRow("甲");
  SetEmployeeModel model{app_};
  model.FillGrid();
  ASSERT_EQ(model.Offer(), 1);
  EXPECT_EQ(model.Offer(), 1);
  EXPECT_EQ(Shown(model), (Lines{"1|甲|", "2||"}));
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "  "), Edit::Unchanged);
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kRemarkColumn, "仓库"), Edit::Stored);
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "甲"), Edit::Refused);
  EXPECT_EQ(Stored(), Lines{"1|甲|"});
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "乙"), Edit::Stored);
  EXPECT_EQ(Stored(), (Lines{"1|甲|", "2|乙|仓库"}));
  EXPECT_GT(model.Rows()[1].id, 0);
  EXPECT_EQ(LogTexts(), Lines{"执行增加操作员操作"});

  ASSERT_EQ(model.Offer(), 2);
  EXPECT_TRUE(model.Delete(2));
  EXPECT_EQ(answers_.Questions(), 0);
  EXPECT_EQ(Shown(model), (Lines{"1|甲|", "2|乙|仓库"}));
  EXPECT_EQ(Stored().size(), 2u);
}

// A name longer than an operator's name may be (20 bytes of the workstations' code page, what
// the login and the bills hold) is refused as it is typed, on a stored row and on an offered one,
// and stores nothing: no nameless operator is left behind.
TEST_F(SetEmployeeModelTest, ANameLongerThanAnOperatorsMayBeIsRefusedAsItIsTyped) {
  AddOperatorRow("甲");
  SetEmployeeModel model{app_};
  model.FillGrid();
  const std::string tooLong = "一二三四五六七八九十甲";
  const std::string told = "操作员名称最长20个字节(10个汉字): " + tooLong;
  EXPECT_EQ(model.SaveEdit(0, SetEmployeeModel::kNameColumn, tooLong), Edit::Refused);
  ASSERT_EQ(model.Offer(), 1);
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, tooLong), Edit::Refused);
  EXPECT_EQ(answers_.Texts(), (Lines{told, told}));
  EXPECT_EQ(Stored(), Lines{"1|甲|"});
  EXPECT_EQ(Shown(model), (Lines{"1|甲|", "2||"}));
  EXPECT_EQ(model.SaveEdit(1, SetEmployeeModel::kNameColumn, "一二三四五六七八九十"), Edit::Stored);
  EXPECT_EQ(Stored(), (Lines{"1|甲|", "2|一二三四五六七八九十|"}));
}

TEST_F(SetEmployeeModelTest, DeletingAsksFirst) {
  for (const char* name : {"甲", "乙"}) AddOperatorRow(name);
  SetEmployeeModel model{app_};
  model.FillGrid();
  ASSERT_EQ(Shown(model), (Lines{"1|甲|", "2|乙|"}));
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(model.Delete(1));
  EXPECT_EQ(Stored().size(), 2u);
  answers_.Next({MessageResult::Ok});
  EXPECT_TRUE(model.Delete(1));
  EXPECT_EQ(Stored(), Lines{"1|甲|"});
  EXPECT_EQ(Shown(model), Lines{"1|甲|"});
  EXPECT_EQ(LogTexts(), Lines{"执行删除操作员操作"});
}

}  // namespace
}  // namespace koval::client
