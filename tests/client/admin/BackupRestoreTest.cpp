// A month of work backed up through the backup panel and restored into a new account set: the new
// set holds every table row for row, the same definitions, routines, indexes and constraints, and
// once Tradedesk logs in to it the stock cost query shows what it showed on the old set.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "client/admin/BackupModel.h"
#include "client/query/QueryTreeModel.h"
#include "client/shell/CTradedeskApp.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/MonthOfWork.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

constexpr int32_t kStockCostQuery = 82;
constexpr const char* kRestoredName = "恢复账套";

class BackupRestoreTest : public AdminTest {
 protected:
  BackupRestoreTest() {
    // An operator with every fine right of the set: rights are part of what a backup keeps.
    client_.AddOperator("店长", "secret", client_.EveryFineRight());
    // The new set, listed in the directory as the set-up tool lists one, starting as the old.
    client_.ExecSystem(
        "insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_StartDate, l_Bwb,"
        " l_DatabaseName, l_Service, l_Property, l_IsUse, l_warn, l_cbtype)"
        " values ($1, 3, $2, '测试公司', make_timestamp($3, 1, 1, 0, 0, 0), '人民币', $4, $5, 1, 0,"
        " 0, 0)",
        {restored_.ztId(), kRestoredName, test::ClientInstall::Today().year, restored_.name(),
         test::TestServer::Get().Address()});
  }

  // The super user's login to a set, as the login dialog and the main frame make it.
  void LogInTo(int32_t ztId) {
    ASSERT_TRUE(test::ClientInstall::LogInTo(ztId, 0, ""))
        << ::testing::PrintToString(answers_.Texts());
    theApp.LoginDate = theApp.SessionHostInfo->loginTime;
  }

  // The stock cost query over every category for January, as its window shows it.
  Lines StockShown() {
    theApp.CurrentModuleKind = 8;
    AppSession session;
    query::QueryTreeModel model(session);
    model.m_nTableID = kStockCostQuery;
    model.m_strTitle = "库存成本表";
    model.OnInitDialog(QDate(Year(), 1, 31));
    model.m_dtStart = QDate(Year(), 1, 1);
    model.m_dtEnd = QDate(Year(), 1, 31);
    EXPECT_TRUE(model.ClickMark(query::CategoryTree::kRoot));
    EXPECT_TRUE(model.OnQuery());
    theApp.CurrentModuleKind = 0;
    return model.SummaryGrid().Lines();
  }

  // Every table's rows and columns, routine and sequence; and every index, constraint, trigger
  // and view text. The operation log is left to LogOf: the restore logs itself in the set it
  // restored.
  static Lines Everything(const std::string& database, size_t* tables = nullptr) {
    db::Connection c;
    test::TestServer::Get().Open(c, database);
    Lines lines = test::DatabaseSnapshot(c, {"ta_log"});
    std::erase_if(lines, [](const std::string& l) { return l.starts_with("sequence ta_log_"); });
    if (tables)
      *tables = static_cast<size_t>(std::count_if(
          lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("rows "); }));
    for (std::string& line : test::DefinitionsSnapshot(c)) lines.push_back(std::move(line));
    return lines;
  }
  static Lines LogOf(const std::string& database) {
    db::Connection c;
    test::TestServer::Get().Open(c, database);
    return test::Rows(c, "select l_operate || ' ' || l_date from TA_Log order by l_id");
  }

  static int Year() { return test::ClientInstall::Today().year; }

  // The lines of `a` that `b` lacks.
  static Lines Lacking(Lines a, Lines b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    Lines lacking;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lacking));
    return lacking;
  }

  test::AccountSet restored_;
};

TEST_F(BackupRestoreTest, AMonthOfWorkRestoredIntoANewSetIsTheSameSetAndShowsTheSameStock) {
  LogIn();
  const test::MonthOfWork work =
      test::WriteMonthOfWork(client_.accountSet(), theApp.SessionHostInfo->userName, Year());
  ASSERT_TRUE(work.settled);
  const Lines stock = StockShown();
  // Goods came in and went out: the query shows more than its heading and totals.
  ASSERT_GT(stock.size(), 4u) << ::testing::PrintToString(stock);
  size_t tables = 0;
  const Lines before = Everything(client_.accountSet().name(), &tables);
  const Lines logBefore = LogOf(client_.accountSet().name());

  test::TempFolder folder;
  BackupModel backup{app_};
  backup.OnInitDialog();
  ASSERT_TRUE(backup.CreateBackup((folder / "一月").string()))
      << ::testing::PrintToString(answers_.Texts());

  LogInTo(restored_.ztId());
  ASSERT_NE(Everything(restored_.name()), before);
  answers_.Clear();
  answers_.Next({ui::MessageResult::Yes});
  BackupModel restore{app_};
  restore.OnInitDialog();
  ASSERT_TRUE(restore.RestoreFromFile((folder / "一月.DAT").string()));
  EXPECT_EQ(answers_.Texts().back(), "恢复成功!请立即重新登录软件!");
  const Lines after = Everything(restored_.name());
  EXPECT_EQ(Lacking(before, after), Lines{});
  EXPECT_EQ(Lacking(after, before), Lines{});
  Lines log = LogOf(restored_.name());
  ASSERT_EQ(log.size(), logBefore.size() + 1);
  EXPECT_TRUE(log.back().starts_with("执行从指定文件恢复账套操作 ")) << log.back();
  log.pop_back();
  EXPECT_EQ(log, logBefore);

  // As the message says: Tradedesk logs in again, to the set restored.
  LogInTo(restored_.ztId());
  EXPECT_EQ(theApp.SessionHostInfo->ztName, kRestoredName);
  EXPECT_EQ(StockShown(), stock);
  std::printf(
      "restored: %zu tables compared row for row (%zu lines with definitions, routines, "
      "indexes); %d receipts, %d deliveries, %d orders, %d templates, January settled\n",
      tables, before.size(), work.receipts, work.deliveries, work.orders, work.templates);
}

}  // namespace
}  // namespace koval::client
