/*
 * Tests the operator list, where each cell is stored as soon as its editor is left and no save
 * step exists. Type stands in for the user typing into the open cell; GridRows and Stored then
 * show the same operators as the grid and as the table have them, so the two can be compared after
 * each edit. The tests cover adding, naming, remarks and deletion, together with the row and
 * column the grid moves to.
 */
#include "client/admin/CSetEmployeeDlg.h"

#include <QApplication>

#include "client/shell/CMyedit.h"
#include "client/shell/CXPButton.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;

class CSetEmployeeDlgTest : public AdminTest {
 protected:
  CSetEmployeeDlgTest() { LogIn(); }

  std::unique_ptr<CSetEmployeeDlg> Open() {
    auto dlg = std::make_unique<CSetEmployeeDlg>();
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }

  // Types into the editor where it stands and leaves it.
  static void Type(CSetEmployeeDlg& dlg, const QString& text) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(dlg.Editor->isVisible());
    dlg.Editor->setText(text);
    // The handler is called directly, so storing the text does not depend on the window having the
    // keyboard focus.
    dlg.OnKillFocusEditor();
  }

  static Lines GridRows(const CSetEmployeeDlg& dlg) {
    Lines rows;
    // Row 0 is the heading, so an empty list has one row. The first column carries the star of the
    // current row.
    for (int r = 1; r < dlg.Grid->Rows(); ++r)
      rows.push_back((dlg.Grid->TextMatrix(r, 0) + "|" + dlg.Grid->TextMatrix(r, 1) + "|" +
                      dlg.Grid->TextMatrix(r, 2) + "|" + dlg.Grid->TextMatrix(r, 3))
                         .toStdString());
    return rows;
  }

  Lines Stored() const {
    return Query(
        "SELECT l_Number, l_Name, coalesce(l_Brief, '') FROM TA_EnterEmployee "
        "ORDER BY l_Number");
  }
};

TEST_F(CSetEmployeeDlgTest, OperatorsAreAddedNamedAndRemarkedAsTheyAreEdited) {
  auto dlg = Open();
  EXPECT_EQ(dlg->Grid->Rows(), 1);
  // Deleting from an empty list does nothing.
  dlg->DeleteButton->click();
  EXPECT_EQ(answers_.Questions(), 0);

  dlg->AddButton->click();
  EXPECT_EQ(dlg->CurRow, 1);
  // Column 2 is the name, where the editor opens for a new operator.
  EXPECT_EQ(dlg->CurCol, 2);
  Type(*dlg, "  张三 ");
  dlg->Grid->SetCurrent(1, 3);
  Type(*dlg, " 仓库 ");
  // Spaces around the name and the remark are cut before they are stored.
  EXPECT_EQ(Stored(), Lines{"1|张三|仓库"});
  EXPECT_EQ(GridRows(*dlg), Lines{"★|1|张三|仓库"});

  // Enter on the last cell of the last row adds the next operator and opens its name.
  dlg->OnKeyDown(Qt::Key_Return);
  ASSERT_EQ(dlg->Grid->Rows(), 3);
  EXPECT_EQ(dlg->CurRow, 2);
  EXPECT_EQ(dlg->CurCol, 2);
  // Another operator's name is refused; the cell and the table keep theirs.
  Type(*dlg, "张三");
  EXPECT_EQ(answers_.Texts(), Lines{"已有此名称,请重新输入!"});
  EXPECT_EQ(Stored(), (Lines{"1|张三|仓库", "2||"}));
  // After a refusal the current cell moves off the name, so the test has to select it again.
  EXPECT_EQ(dlg->CurCol, 1);
  dlg->Grid->SetCurrent(2, 2);
  Type(*dlg, "李四");
  // The own name again stores nothing; an empty remark is stored too.
  dlg->Grid->SetCurrent(1, 2);
  // Without its trailing space this is the operator's own name, which must not count as a
  // duplicate.
  Type(*dlg, "张三 ");
  dlg->Grid->SetCurrent(1, 3);
  Type(*dlg, "");
  EXPECT_EQ(Stored(), (Lines{"1|张三|", "2|李四|"}));
  // Only the two additions are logged; naming and remarks leave no entry.
  EXPECT_EQ(LogTexts(), (Lines{"执行增加操作员操作", "执行增加操作员操作"}));
}

TEST_F(CSetEmployeeDlgTest, DeletingAsksAndMovesToTheRowAboveTheLast) {
  for (const char* name : {"甲", "乙", "丙"}) AddOperatorRow(name);
  auto dlg = Open();
  ASSERT_EQ(GridRows(*dlg), (Lines{"★|1|甲|", " |2|乙|", " |3|丙|"}));

  answers_.Next({MessageResult::Cancel});
  dlg->Grid->SetCurrent(3, 1);
  dlg->DeleteButton->click();
  // Cancel keeps all three rows, and row 3 is still current for the next attempt.
  EXPECT_EQ(Stored().size(), 3u);

  answers_.Next({MessageResult::Ok});
  dlg->DeleteButton->click();
  EXPECT_EQ(Stored(), (Lines{"1|甲|", "2|乙|"}));
  EXPECT_EQ(GridRows(*dlg), (Lines{" |1|甲|", "★|2|乙|"}));
  EXPECT_EQ(dlg->CurRow, 2);

  dlg->Grid->SetCurrent(1, 1);
  dlg->DeleteButton->click();
  // No row is selected in between: after row 1 is deleted, the remaining operator is current.
  dlg->DeleteButton->click();
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(dlg->Grid->Rows(), 1);
  EXPECT_EQ(LogTexts(), (Lines{"执行删除操作员操作", "执行删除操作员操作", "执行删除操作员操作"}));
  // One question was cancelled and three led to a deletion, which matches the three log entries.
  EXPECT_EQ(answers_.Questions(), 4);

  dlg->ExitButton->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace koval::client
