/*
 * Drives the operation log window: querying, narrowing by conditions, marking and deleting lines,
 * exporting and printing. The fixture logs in and then writes five lines whose times sit on the
 * edges of one day. The grid is empty until a query runs, so most tests begin with one, and marks
 * refer to the rows of the list currently shown. Deleting is itself logged, which the expected
 * counts take into account.
 */
#include "client/admin/CLogDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <filesystem>

#include "client/admin/CSearchOptionDlg.h"
#include "client/shell/CXPButton.h"
#include "client/shell/CommandIds.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Five lines: the super user's, 王五's, and one of an operator that is gone; on 2005-03-01 and
// around it, with the flags 1 (actions) and -1 (exits).
class CLogDlgTest : public AdminTest {
 protected:
  CLogDlgTest() {
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
    // The times test the borders of 2005-03-01: one second before it, its first and last second,
    // noon, and the first second after it. No operator has the id 999, so that line has no name to
    // show.
    const struct {
      int op;
      const char *text, *date, *computer;
      int flag;
    } lines[] = {
        {0, "执行结账操作", "2005-02-28 23:59:59", "WS1", 1},
        {clerk_, "执行保存 1 号采购入库单操作", "2005-03-01 00:00:00", "WS2", 1},
        {0, "进入权限设置模块", "2005-03-01 23:59:59", "WS1", 1},
        {999, "执行删除操作员操作", "2005-03-01 12:00:00", "WS2", -1},
        {clerk_, "执行审核操作", "2005-03-02 00:00:00", "WS1", 1},
    };
    for (const auto& l : lines)
      Exec(
          "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
          "VALUES ($1, $2, $3::timestamp, $4, $5)",
          {l.op, l.text, l.date, l.computer, l.flag});
  }

  // Joins the six columns: running number, operator, action, time, workstation, and a last one
  // that holds a single blank in a freshly queried list.
  static Lines GridRows(const CLogDlg& dlg) {
    Lines rows;
    for (int r = 1; r < dlg.Grid->Rows(); ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c) row += (c ? "|" : "") + dlg.Grid->TextMatrix(r, c).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  int clerk_ = 0;
};

TEST_F(CLogDlgTest, AQueryListsEveryLineNewestFirst) {
  CLogDlg dlg;
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  dlg.QueryButton->click();
  // A plain query lists every flag, including the -1 line, and keeps the line whose operator is
  // gone, with an empty name.
  EXPECT_EQ(GridRows(dlg), (Lines{"1|王五|执行审核操作|2005-03-02 00:00:00|WS1| ",
                                  "2|超级用户|进入权限设置模块|2005-03-01 23:59:59|WS1| ",
                                  "3||执行删除操作员操作|2005-03-01 12:00:00|WS2| ",
                                  "4|王五|执行保存 1 号采购入库单操作|2005-03-01 00:00:00|WS2| ",
                                  "5|超级用户|执行结账操作|2005-02-28 23:59:59|WS1| "}));
  EXPECT_TRUE(answers_.Texts().empty());
}

TEST_F(CLogDlgTest, ConditionsNarrowTheListRefreshKeepsThemAndQueryDropsThem) {
  CLogDlg dlg;
  test::WhenModal<CSearchOptionDlg>([](CSearchOptionDlg& options) {
    // The lists offer the workstations and the operators of the log.
    EXPECT_EQ(options.ComputerBox->count(), 2);
    EXPECT_NE(options.OperatorBox->findText("超级用户"), -1);
    EXPECT_NE(options.OperatorBox->findText("王五"), -1);
    EXPECT_FALSE(options.ExecFromEdit->isEnabled());
    // Ticking the box enables the date fields. The same day in both means that whole day, from
    // 00:00:00 up to and including 23:59:59, so the lines one second before and after it drop out.
    options.ExecTimeCheck->click();
    options.ExecFromEdit->setDate(QDate(2005, 3, 1));
    options.ExecToEdit->setDate(QDate(2005, 3, 1));
    options.OkButton->click();
  });
  dlg.ConditionsButton->click();
  // The day's actions: the exit line of that day has the flag -1.
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "进入权限设置模块");
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "执行保存 1 号采购入库单操作");

  // Refresh repeats the last conditions and stays at two lines plus headings. OnQuery forgets them
  // and is back at five lines, hence 6 rows.
  dlg.HandleCommand(command::kRefresh);
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  dlg.OnQuery();
  EXPECT_EQ(dlg.Grid->Rows(), 6);

  test::WhenModal<CSearchOptionDlg>([](CSearchOptionDlg& options) {
    // The operator box is ticked without a choice, so the first OkButton click only brings the
    // message and leaves the dialog open for another try.
    options.OperatorCheck->click();
    options.OkButton->click();
    EXPECT_TRUE(options.isVisible());
    options.OperatorBox->setCurrentIndex(options.OperatorBox->findText("超级用户"));
    options.OkButton->click();
  });
  dlg.OnConditions();
  EXPECT_EQ(answers_.Texts(), Lines{"请选择操作员!"});
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "超级用户");
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 1), "超级用户");
}

TEST_F(CLogDlgTest, MarkedLinesAreDeletedAndTheDeletionIsLogged) {
  CLogDlg dlg;
  dlg.OnQuery();
  // Nothing marked: the operator is told, and the attempt is logged all the same.
  dlg.DeleteButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"请选择要删除的记录!"});
  EXPECT_EQ(LogTexts().back(), "执行删除操作日志操作");

  // The button works as a switch for the whole list: the first click marks every row and colours
  // it, the second takes all marks and colours away.
  dlg.MarkButton->click();
  EXPECT_TRUE(dlg.IsMarked(1) && dlg.IsMarked(5));
  EXPECT_EQ(dlg.Grid->CellBackColor(1, 3), QColor(210, 230, 255));
  dlg.MarkButton->click();
  EXPECT_FALSE(dlg.IsMarked(1) || dlg.IsMarked(5));
  EXPECT_EQ(dlg.Grid->CellBackColor(1, 3), QColor(Qt::white));

  // The list still shows the five lines: mark the gone operator's and 王五's of 2005-03-01; a
  // third line clicked twice is no longer marked.
  for (int row : {3, 4}) {
    // The list is newest first, so row 3 is the noon line and row 4 the one at midnight.
    dlg.Grid->SetCurrent(row, 2);
    dlg.OnGridClick();
  }
  dlg.Grid->SetCurrent(2, 2);
  dlg.OnGridClick();
  dlg.OnGridClick();
  answers_.Clear();
  answers_.Next({MessageResult::Ok});
  dlg.OnDelete();
  EXPECT_EQ(answers_.Texts(), Lines{"您真的要删除这些记录吗?"});
  // Three of the five lines survive, followed by two deletion lines: one from the attempt with
  // nothing marked, one from the real deletion. The grid below therefore has 5 rows: headings,
  // three lines and the first attempt's entry.
  EXPECT_EQ(Query("SELECT l_Operate FROM TA_Log ORDER BY l_Date, l_ID"),
            (Lines{"执行结账操作", "进入权限设置模块", "执行审核操作", "执行删除操作日志操作",
                   "执行删除操作日志操作"}));
  // The list was queried again before the new line was written.
  EXPECT_EQ(dlg.Grid->Rows(), 5);
}

TEST_F(CLogDlgTest, TheExportHoldsTheTitleTheHeadingsAndTheRowsWithoutNumberAndMark) {
  test::TempFolder folder;
  const std::string file = (folder / "log.xls").string();
  CLogDlg dlg;
  dlg.OnQuery();
  test::WhenModal<QFileDialog>([&](QFileDialog& box) {
    EXPECT_EQ(box.windowTitle(), "存放文件夹");
    box.selectFile(QString::fromStdString(file));
    static_cast<QDialog&>(box).accept();
  });
  dlg.HandleCommand(command::kExport);
  EXPECT_EQ(answers_.Texts(), Lines{"导出成功!"});
  const std::string text = test::FileBytes(file);
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "\xb2\xd9\xd7\xf7\xc8\xd5\xd6\xbe\r\n"  // 操作日志
            "\xb2\xd9\xd7\xf7\xd4\xb1\t\xd6\xb4\xd0\xd0\xc4\xda\xc8\xdd\t"
            "\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\t\xd5\xbe\xb5\xe3\xc3\xfb\xb3\xc6\r\n");
  // The line ends straight after the workstation, so the last grid column is not exported.
  EXPECT_NE(text.find("\tWS1\r\n"), std::string::npos);
  // Seven line ends: title, headings and five log lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST_F(CLogDlgTest, PrintingNeedsRowsAndASavedBillAndWritesTheLayoutFile) {
  CLogDlg dlg;
  // The layout file sits in a folder named after the account set's id, so every set has its own.
  const std::filesystem::path layout = dlg.PrintLayoutPath();
  EXPECT_EQ(layout, client_.folder() / "Pelmarix" / "SysParameter" /
                        std::to_string(client_.accountSet().ztId()) / "rizhi.sam");
  // Without rows printing stops at once, before the layout file is written.
  dlg.HandleCommand(command::kPrint);
  EXPECT_EQ(answers_.Texts(), Lines{"没有打印数据!"});
  EXPECT_FALSE(std::filesystem::exists(layout));

  dlg.OnQuery();
  // EditState belongs to the application object, not to this window, so a bill being edited
  // elsewhere blocks preview and print here. Each refusal has its own text and again leaves no
  // layout file.
  theApp.EditState = 3;
  answers_.Clear();
  dlg.HandleCommand(command::kPreview);
  dlg.HandleCommand(command::kPrint);
  EXPECT_EQ(answers_.Texts(),
            (Lines{"您正在修改单据,只有保存后才能预览!", "您正在修改单据,只有保存后才能打印!"}));
  EXPECT_FALSE(std::filesystem::exists(layout));

  // The printing engine is not installed on this workstation.
  theApp.EditState = 0;
  answers_.Clear();
  dlg.HandleCommand(command::kPreview);
  EXPECT_EQ(answers_.Texts(), Lines{"创建中间层组件失败"});
  // The layout file is created, empty, before the printing engine is started, so it exists
  // although the start fails. Previewing must be 0 afterwards, or the window would still count as
  // showing a preview.
  EXPECT_TRUE(std::filesystem::exists(layout));
  EXPECT_EQ(std::filesystem::file_size(layout), 0u);
  EXPECT_EQ(dlg.Previewing, 0);
}

}  // namespace
}  // namespace koval::client
