// The start alarms and the alarm window: which alarm tables the operator sees, and how a page
// lays out and fills its grid.
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "client/shell/CWarnDlg.h"
#include "client/shell/CWarnPage1Dlg.h"
#include "client/shell/GridWidthFile.h"
#include "client/shell/WarnPageModel.h"
#include "client/widgets/CTamselGrid.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"
#include "server/base/HeldRights.h"
#include "server/trees/ITreeQuery.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

std::vector<WarnField> Fields() {
  return {{.id = 1,
           .caption = "名称",
           .upperCaption = "产品",
           .typeCode = 1,
           .width = 10,
           .align = kAlignLeft},
          {.id = 2,
           .caption = "数量",
           .upperCaption = "库存",
           .typeCode = 2,
           .width = 8,
           .align = kAlignRight},
          {.id = 3,
           .caption = "金额",
           .upperCaption = "库存",
           .typeCode = 3,
           .width = 8,
           .align = kAlignCentre,
           .total = 1},
          {.id = 4,
           .caption = "毛利率",
           .upperCaption = "库存",
           .typeCode = 3,
           .width = 6,
           .align = kAlignRight,
           .formula = "[4]=[3]/[2]"},
          {.id = 5,
           .caption = "日期",
           .upperCaption = "",
           .typeCode = 4,
           .width = 10,
           .align = kAlignGeneral}};
}

// A tree query's answer: record id, flag, an unused cell, then the five fields.
std::string Answer(std::initializer_list<std::vector<std::string>> rows) {
  std::string text;
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& cell : row) text += cell + "\t";
    text += ";";
  }
  return text;
}

Lines RowTexts(const WarnPageModel& model, int row) {
  Lines texts;
  for (int c = 0; c < model.Cols(); ++c) texts.push_back(model.Text(row, c));
  return texts;
}

TEST(WarnPageModel, TypeCodesComeFromTheSqlTypeName) {
  EXPECT_EQ(WarnPageModel::TypeCodeOf("varchar"), 1);
  EXPECT_EQ(WarnPageModel::TypeCodeOf("int"), 2);
  EXPECT_EQ(WarnPageModel::TypeCodeOf("float"), 3);
  EXPECT_EQ(WarnPageModel::TypeCodeOf("datetime"), 4);
  EXPECT_EQ(WarnPageModel::TypeCodeOf("bytea"), 1);
}

TEST(WarnPageModel, OneHeaderRowPutsTheCaptionsOverTheNumberColumn) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), false);
  EXPECT_EQ(model.Rows(), 2);
  EXPECT_EQ(model.Cols(), 7);
  EXPECT_EQ(model.FixedRows(), 1);
  EXPECT_EQ(RowTexts(model, 0), (Lines{"", "序号", "名称", "数量", "金额", "毛利率", "日期"}));
  EXPECT_EQ(model.ColWidth(0), 300);
  EXPECT_EQ(model.ColWidth(1), 900);
  EXPECT_EQ(model.ColWidth(2), 150);
  EXPECT_EQ(model.ColAlignment(1), kAlignCentre);
  EXPECT_EQ(model.ColAlignment(3), kAlignRight);
  EXPECT_TRUE(model.MergeCol(0));
  EXPECT_FALSE(model.MergeCol(2));
}

TEST(WarnPageModel, TwoHeaderRowsPutTheUpperCaptionsAbove) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), true);
  EXPECT_EQ(model.Rows(), 3);
  EXPECT_EQ(model.FixedRows(), 2);
  EXPECT_EQ(RowTexts(model, 0), (Lines{"", "序号", "产品", "库存", "库存", "库存", ""}));
  EXPECT_EQ(RowTexts(model, 1), (Lines{"", "序号", "名称", "数量", "金额", "毛利率", "日期"}));
  EXPECT_EQ(model.ColWidth(1), 600);
  EXPECT_TRUE(model.MergeCol(3));
  EXPECT_TRUE(model.MergeRow(0));
  EXPECT_EQ(model.ColAlignment(1), kAlignGeneral);
}

TEST(WarnPageModel, RowsAreNumberedTheLastRowWithoutNumberAndUnflaggedRowsHighlighted) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), false);
  model.LoadRows(Answer({{"11", "1", "x", "甲", "1", "2", "0.5", "2024-01-01"},
                         {"12", "0", "x", "乙", "3", "4", "0.6", "2024-01-02"},
                         {"13", "1", "x", "合计", "4", "6", "0.7", ""}}));
  ASSERT_EQ(model.Rows(), 4);
  EXPECT_EQ(RowTexts(model, 1), (Lines{" ", "1", "甲", "1", "2", "0.5", "2024-01-01"}));
  EXPECT_EQ(RowTexts(model, 2), (Lines{" ", "2", "乙", "3", "4", "0.6", "2024-01-02"}));
  // The odd rows from row 3 on are padded by alignment, so equal neighbours do not merge.
  EXPECT_EQ(RowTexts(model, 3), (Lines{" ", "  ", "合计 ", " 4", " 6 ", " 0.7", ""}));
  EXPECT_EQ(model.RowData(2), 12);
  EXPECT_TRUE(model.Highlighted(2));
  EXPECT_FALSE(model.Highlighted(1));
}

TEST(WarnPageModel, GroupRowsLoseTheirUntotalledNumbersButNotRatesOrTotals) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), true);
  model.LoadRows(Answer({{"3000", "1", "", "分组", "7", "8", "0.9", "d"},
                         {"3001", "1", "", "明细", "7", "8", "0.9", "d"},
                         {"4000", "1", "", "甲\\乙", "7", "8", "0.9", "d"},
                         {"5000", "1", "", "末行", "7", "8", "0.9", "d"}}));
  ASSERT_EQ(model.Rows(), 6);
  EXPECT_EQ(model.Text(2, 3), "");     // group row: the untotalled count goes
  EXPECT_EQ(model.Text(2, 4), "8");    // a total stays
  EXPECT_EQ(model.Text(2, 5), "0.9");  // a rate stays
  EXPECT_EQ(model.Text(2, 6), "d");    // a date is no number
  EXPECT_EQ(model.Text(3, 3), " 7");   // not a whole thousand (and padded, odd row)
  EXPECT_EQ(model.Text(4, 3), "7");    // a path in the first field
  EXPECT_EQ(model.Text(5, 3), " ");    // blanked, then padded
}

// A rate is the field its formula computes by a division, whatever its caption says.
TEST(WarnPageModel, ARateIsTheFieldItsFormulaDividesWhateverItsCaption) {
  struct Case {
    const char* caption;
    const char* formula;
    const char* onGroupRow;
  };
  const Case cases[] = {{"毛利率", "[4]=[3]/[2]", "0.9"},
                        {"毛利", "[4]=[3]/[2]", "0.9"},
                        {"毛利率", "", ""},
                        {"折扣率", "[4]=[3]*[2]", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.formula);
    std::vector<WarnField> fields = Fields();
    fields[3].caption = c.caption;
    fields[3].formula = c.formula;
    LocalSession session;
    WarnPageModel model(session);
    model.BuildHead(fields, false);
    model.LoadRows(Answer({{"3000", "1", "", "分组", "7", "8", "0.9", "d"},
                           {"5000", "1", "", "末行", "7", "8", "0.9", "d"}}));
    EXPECT_EQ(text::Trim(model.Text(1, 5)), c.onGroupRow);
  }
}

TEST(WarnPageModel, SavedWidthsReplaceTheDefinitionWidthsWhereTheyAreGiven) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), false);
  model.ApplySavedWidths({500, 0, 1200, -1});
  EXPECT_EQ(model.ColWidth(0), 500);
  EXPECT_EQ(model.ColWidth(1), 0);
  EXPECT_EQ(model.ColWidth(2), 1200);
  EXPECT_EQ(model.ColWidth(3), 120);  // a negative width changes nothing
  EXPECT_EQ(model.ColWidth(4), 120);
}

TEST(WarnPageModel, TheMarkerGoesToTheChosenDataRowOnly) {
  LocalSession session;
  WarnPageModel model(session);
  model.BuildHead(Fields(), false);
  model.LoadRows(
      Answer({{"1", "1", "", "a", "", "", "", ""}, {"2", "1", "", "b", "", "", "", ""}}));
  model.MarkRow(2);
  EXPECT_EQ(model.Text(2, 0), "★");
  EXPECT_EQ(model.Text(1, 0), "");
  model.MarkRow(1);
  EXPECT_EQ(model.Text(2, 0), "");
  EXPECT_EQ(model.Text(1, 0), "★");
  model.MarkRow(0);
  for (int r = 0; r < model.Rows(); ++r) EXPECT_EQ(model.Text(r, 0), "") << r;
}

TEST(GridWidthFile, WidthsRoundTripAndReadingStopsAtItsLimits) {
  test::TempFolder folder;
  const auto path = GridWidthFile::Path(folder.path().string(), 2, 82);
  EXPECT_EQ(path, folder.path() / "Pelmarix" / "SysParameter" / "2" / "2_82.z");
  EXPECT_FALSE(GridWidthFile::Read(path));
  ASSERT_TRUE(GridWidthFile::Write(path, {500, 0, 1200}));
  EXPECT_EQ(*GridWidthFile::Read(path), (std::vector<int32_t>{500, 0, 1200}));
  {
    std::ofstream file(path, std::ios::trunc);
    for (int i = 0; i < 400; ++i) file << "1;";
  }
  EXPECT_EQ(GridWidthFile::Read(path)->size(), 300u);
  {
    std::ofstream file(path, std::ios::trunc);
    for (int i = 0; i < 250; ++i) file << "1000;";  // 1250 bytes: 240 whole items in 1200
  }
  EXPECT_EQ(GridWidthFile::Read(path)->size(), 240u);
}

// The delivered account set with its stock-cost tree query (82) marked as an alarm table.
class StartAlarmsTest : public ConsoleTest {
 protected:
  static constexpr int32_t kAlarmTable = 82;

  void SetUp() override {
    ConsoleTest::SetUp();
    // No designer marks a module as an alarm (the tree-query designers send none).
    client_.QueryAccountSet("UPDATE ta_tablename SET l_warn = 1 WHERE l_id = 82");
    theApp.SessionRightsText = ",82,14,";
    ASSERT_EQ(theApp.BuildModuleMenu(), 1);
    ASSERT_EQ(theApp.AlarmTableIds, std::vector<int32_t>{kAlarmTable});
  }
  // The clerk's alarm list, stored as a shop stores it: by a manager whom the rights window gave
  // 报警设置, logged in on a workstation of its own, while the clerk's login here stands.
  void SetAlarmText(const std::string& text) {
    if (manager_ == 0) {
      const std::string alarmRight =
          client_
              .QueryAccountSet(
                  "select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1 and "
                  "l_Name = '报警设置'",
                  {server::kRightsFunction})
              .Fields(0)
              .AsText();
      manager_ = client_.AddOperator("主管", "secret", "," + alarmRight + ",");
    }
    const test::LoginElsewhere office(
        {.ztId = client_.accountSet().ztId(), .userId = manager_, .password = "secret"});
    test::AsWorkstation(office.computerName(), [&] {
      auto worn = com::CreateInstance<ISetEmployeeWorn>("Staffrights.SetEmployeeWorn");
      ASSERT_TRUE(worn);
      worn->SaveEmployeeWorm(clerk_, text);
      ASSERT_FALSE(worn.Failed()) << text;
    });
  }
  // The alarm window's one table: the stock-cost query, with one or two header rows.
  static void UseOnePage(int twoHeaderRows) {
    theApp.AlarmTableNames = {"库存成本表"};
    theApp.AlarmTableIds = {kAlarmTable};
    theApp.AlarmTwoHeaderRows = {twoHeaderRows};
  }
  int AlarmRows() const {
    auto query = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
    return TreeQueryRowCount(
        query->FillData(kAlarmTable, 1, "2099-01-01", "2099-01-01", 0, "").str());
  }

  int manager_ = 0;  // made at the first list stored
};

TEST_F(StartAlarmsTest, TheOperatorsAlarmTablesWithRowsGetAPageEach) {
  ASSERT_GE(AlarmRows(), 2);
  // A table the operator watches whose query answers no rows gets no page.
  theApp.AlarmTableNames.insert(theApp.AlarmTableNames.begin(), "采购单");
  theApp.AlarmTableIds.insert(theApp.AlarmTableIds.begin(), 14);
  theApp.AlarmTwoHeaderRows.insert(theApp.AlarmTwoHeaderRows.begin(), 1);
  SetAlarmText(";14;82;");
  bool shown = false;
  int dataRows = 0;
  test::WhenModal<CWarnDlg>([&](CWarnDlg& warn) {
    shown = true;
    EXPECT_EQ(warn.windowTitle(), "报警");
    ASSERT_EQ(warn.Tabs->count(), 1);
    EXPECT_EQ(warn.Tabs->tabText(0), "库存成本表");
    dataRows = warn.Pages[0]->Grid->Rows() - warn.Pages[0]->Model().HeaderRows();
    test::AwaitActive(warn);
    test::Press(Qt::Key_Escape);
  });
  theApp.ShowStartAlarms();
  EXPECT_TRUE(shown);
  EXPECT_EQ(dataRows, AlarmRows());
  EXPECT_EQ(theApp.AlarmTableIds, std::vector<int32_t>{kAlarmTable});
  EXPECT_EQ(theApp.AlarmTableNames, Lines{"库存成本表"});
}

// A bill query (88) carrying the alarm flag has no tree-query procedure to run: it is no alarm
// table, and the login shows the stock-cost table's page and nothing else.
TEST_F(StartAlarmsTest, OnlyTreeQueriesRaiseAlarmsAtLogin) {
  // No designer marks a module as an alarm (the tree-query designers send none).
  client_.QueryAccountSet("UPDATE ta_tablename SET l_warn = 1 WHERE l_id IN (14, 88)");
  theApp.SessionRightsText = ",82,14,88,";
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  EXPECT_EQ(theApp.AlarmTableIds, std::vector<int32_t>{kAlarmTable});
  SetAlarmText(";14;82;88;");
  int pages = 0;
  test::WhenModal<CWarnDlg>([&](CWarnDlg& warn) {
    pages = warn.Tabs->count();
    test::GrabFitting(warn, "StartAlarmsOnlyTreeQueries");
    test::AwaitActive(warn);
    test::Press(Qt::Key_Escape);
  });
  theApp.ShowStartAlarms();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(Texts(), Lines{});
}

TEST_F(StartAlarmsTest, NoWindowWithoutTheTableInTheAlarmTextOrWithTheSetsAlarmsOff) {
  SetAlarmText(";182;");
  theApp.ShowStartAlarms();  // a modal window would wait for ever here
  EXPECT_TRUE(theApp.AlarmTableIds.empty());

  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  SetAlarmText(";82;");
  client_.ExecSystem("UPDATE TZ_ZtInfo SET l_warn = 1 WHERE l_ZtID = $1",
                     {client_.accountSet().ztId()});
  theApp.ShowStartAlarms();
  // Switched off for the set: the lists are not even filtered.
  EXPECT_EQ(theApp.AlarmTableIds, std::vector<int32_t>{kAlarmTable});
  EXPECT_EQ(Texts(), Lines{});
}

TEST_F(StartAlarmsTest, ThePageModelReadsTheHeadAndTheAlarmRowsOfTheTable) {
  AppSession app;
  for (bool twoHeaderRows : {false, true}) {
    WarnPageModel model(app);
    model.ReadHead(kAlarmTable, twoHeaderRows);
    ASSERT_EQ(model.HeaderRows(), twoHeaderRows ? 2 : 1);
    ASSERT_GT(model.Fields().size(), 0u);
    EXPECT_EQ(model.Cols(), static_cast<int>(model.Fields().size()) + 2);
    EXPECT_EQ(model.Text(model.HeaderRows() - 1, 1), "序号");
    EXPECT_EQ(model.Text(model.HeaderRows() - 1, 2), model.Fields()[0].caption);
    model.ReadRows(kAlarmTable);
    ASSERT_EQ(model.Rows(), model.HeaderRows() + AlarmRows());
    EXPECT_EQ(model.Text(model.HeaderRows(), 1), "1");
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// Two alarm pages in two sessions of their own, each with its own install folder: each page takes
// the widths saved in its own session's folder, and keeps doing so when its head is read again.
TEST_F(StartAlarmsTest, EachPageReadsTheWidthsSavedInItsOwnSession) {
  test::TempFolder firstFolder;
  test::TempFolder secondFolder;
  LocalSession first = LocalSession::FromApp();
  first.softPath = firstFolder.path().string();
  LocalSession second = LocalSession::FromApp();
  second.softPath = secondFolder.path().string();
  ASSERT_GT(first.ztId, 0);
  ASSERT_TRUE(GridWidthFile::Write(GridWidthFile::Path(first.softPath, first.ztId, kAlarmTable),
                                   {500, 0, 1200}));
  ASSERT_TRUE(GridWidthFile::Write(GridWidthFile::Path(second.softPath, second.ztId, kAlarmTable),
                                   {700, 0, 300}));
  WarnPageModel firstPage(first);
  WarnPageModel secondPage(second);
  for (bool twoHeaderRows : {false, true}) {
    firstPage.ReadHead(kAlarmTable, twoHeaderRows);
    secondPage.ReadHead(kAlarmTable, twoHeaderRows);
    ASSERT_GT(firstPage.Cols(), 2);
    EXPECT_EQ(firstPage.ColWidth(0), 500);
    EXPECT_EQ(firstPage.ColWidth(2), 1200);
    EXPECT_EQ(secondPage.ColWidth(0), 700);
    EXPECT_EQ(secondPage.ColWidth(2), 300);
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(StartAlarmsTest, AlarmSettingsThatCannotBeReadOfferNoWindowAndPagesStayEmpty) {
  SetAlarmText(";82;");
  {
    test::ClientInstall::ServerOutage outage(client_);
    theApp.ShowStartAlarms();  // a modal window would wait for ever here
    // A page made while the table cannot be read stays empty.
    UseOnePage(0);
    CWarnDlg warn;
    ASSERT_EQ(warn.Pages.size(), 1u);
    EXPECT_EQ(warn.Pages[0]->Grid->Rows(), 1);
    EXPECT_EQ(warn.Pages[0]->Grid->Cols(), 1);
  }
  // The same settings, read: the operator's table raises its alarms.
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  bool shown = false;
  test::WhenModal<CWarnDlg>([&](CWarnDlg& warn) {
    shown = true;
    test::AwaitActive(warn);
    test::Press(Qt::Key_Escape);
  });
  theApp.ShowStartAlarms();
  EXPECT_TRUE(shown);
}

TEST_F(StartAlarmsTest, ThePageShowsTheAlarmRowsAndMarksTheChosenRow) {
  UseOnePage(0);
  CWarnDlg warn;
  test::ShowOnDesktop(warn);
  CWarnPage1Dlg& page = *warn.Pages[0];
  const CTamselGrid& grid = *page.Grid;
  ASSERT_EQ(grid.Rows(), 1 + AlarmRows());
  EXPECT_EQ(grid.TextMatrix(0, 1), "序号");
  EXPECT_EQ(grid.TextMatrix(1, 1), "1");
  EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 1).trimmed(), "");
  EXPECT_EQ(grid.Cols(), page.Model().Cols());
  test::ClickCell(*page.Grid, 2, 3);
  EXPECT_EQ(page.Grid->TextMatrix(2, 0), "★");
  test::ClickCell(*page.Grid, 1, 3);
  EXPECT_EQ(page.Grid->TextMatrix(2, 0), "");
  EXPECT_EQ(page.Grid->TextMatrix(1, 0), "★");
}

TEST_F(StartAlarmsTest, TheWindowBlinksAndEnterDoesNotCloseIt) {
  theApp.AlarmTableNames = {"库存成本表", "库存成本表二"};
  theApp.AlarmTableIds = {kAlarmTable, kAlarmTable};
  theApp.AlarmTwoHeaderRows = {0, 1};
  CWarnDlg warn;
  ASSERT_EQ(warn.Pages.size(), 2u);
  EXPECT_EQ(warn.Pages[1]->Model().FixedRows(), 2);
  EXPECT_EQ(theApp.TwoHeaderRows, 1);  // the last table's flag stays
  test::ShowOnDesktop(warn);
  test::GrabFitting(warn, "CWarnDlg");
  test::ChooseTab(*warn.Tabs, "库存成本表二");
  EXPECT_FALSE(warn.Pages[0]->isVisible());
  EXPECT_TRUE(warn.Pages[1]->isVisible());
  // The sign blinks with the window's timer.
  const bool on = warn.SignOn->isVisible();
  ASSERT_TRUE(QTest::qWaitFor([&] { return warn.SignOn->isVisible() != on; }, 2000));
  EXPECT_EQ(warn.SignOff->isVisible(), on);
  test::Press(Qt::Key_Return);
  EXPECT_TRUE(warn.isVisible());
}

TEST_F(StartAlarmsTest, SavedWidthsOfTheAccountSetShapeThePage) {
  const auto path = GridWidthFile::Path(theApp.SoftPath, client_.accountSet().ztId(), kAlarmTable);
  ASSERT_TRUE(GridWidthFile::Write(path, {450, 0, 1500}));
  UseOnePage(0);
  CWarnDlg warn;
  CWarnPage1Dlg& page = *warn.Pages[0];
  EXPECT_EQ(page.Grid->ColWidth(2), 100);
  EXPECT_EQ(page.Model().ColWidth(0), 450);
  EXPECT_EQ(page.Model().ColWidth(1), 0);
}

}  // namespace
}  // namespace koval::client
