// Values a caller could correct, sent to the middle tier as mtcall sends them: each is refused in
// words that name the field and say what it takes (never "数据库操作失败" with the words only in
// the server log), nothing is stored, and a call that would do nothing says so instead of
// answering success.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/ui/MessageHook.h"
#include "tests/reliability/NamedMethod.h"
#include "tests/support/AccountSet.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/Workstation.h"
#include "tools/mtcall/ArgumentParser.h"

namespace koval {
namespace {

using SnapshotLines = std::vector<std::string>;

// A call as mtcall makes it: "ProgID.Method" and its words; "$zt" stands for the account set's
// id, "$opening" for the month list of the opening period.
struct SentCall {
  const char* method;
  std::vector<std::string> args;
};

struct ValueCase {
  const char* why;
  SentCall call;
  std::string told;  // empty: the call goes through, telling nothing
};

const std::string kLongText(120 * 1024, 'x');

const std::vector<ValueCase> kValueCases = {
    // A list row's integer column given as a real.
    {"a whole real into an integer column",
     {"Billcore.AlterData.Alter", {"9", "ta_9", "593", "50004", "7", "3"}},
     ""},
    {"a real with decimals into an integer column",
     {"Billcore.AlterData.Alter", {"9", "ta_9", "593", "50004", "7.5", "3"}},
     "称重标志必须是整数: \"7.5\""},
    {"a real past an integer into an integer column",
     {"Billcore.AlterData.Alter", {"9", "ta_9", "593", "50004", "3,000,000,000", "3"}},
     "称重标志超出范围(-2147483648至2147483647): \"3,000,000,000\""},
    // Bytes that are no UTF-8 text.
    {"a name that is no UTF-8",
     {"Billcore.AlterData.Alter", {"72", "ta_72", "3013", "1", "一号\xff\xfe库", "1"}},
     "有一段文字含有无效的字符(文字须为UTF-8编码),在\"一号\"之后!"},
    {"a maker that is no UTF-8",
     {"Billcore.BillTable.AllAuditCounts",
      {"14", "", "", "0", "0", "\xc3\x28", "王五", "2024-03-31"}},
     "有一段文字含有无效的字符(文字须为UTF-8编码)!"},
    // Dates that are no dates.
    {"a batch audit from a day that is none",
     {"Billcore.BillTable.AllAudit",
      {"14", "2024-13-45", "2024-03-31", "0", "0", "", "王五", "2024-03-31"}},
     "开始日期不是有效的日期: \"2024-13-45\""},
    {"a batch audit on a login date that is no date",
     {"Billcore.BillTable.AllAudit", {"14", "", "", "0", "0", "", "王五", "昨天"}},
     "登录日期不是有效的日期: \"昨天\""},
    {"stock at a day that is none",
     {"Billcore.Tree.CPTreeDlgKC", {"2024-02-30", "50004", "9"}},
     "日期不是有效的日期: \"2024-02-30\""},
    // An id that names nothing.
    {"a help code in a column that is none",
     {"Billcore.Tree.HelpCodeNew", {"72", "一号库", "99999"}},
     "表72中没有编号为99999的字段!"},
    // Texts longer than their fields, and texts no list can show.
    {"a remark of 120 KB",
     {"Staffrights.SetEmployee.AlterEmployee", {"1", "1", "3", kLongText}},
     "备注最长200个字符,现有122880个字符"},
    {"an operator number that is no integer",
     {"Staffrights.SetEmployee.AlterEmployee", {"1", "1", "1", "七"}},
     "操作员编号必须是整数: \"七\""},
    {"an operator's number that is no integer",
     {"Rightsdesk.Operate.AlterOperate", {"1", "1", "1", "3件"}},
     "操作员编号不是有效的数字: \"3件\""},
    {"a backup name of 120 KB",
     {"Vaultkeep.Database.SaveData",
      {"1", "1", kLongText, "/tmp/a.DAT", "2024-03-05  10:00:00", "nadrel0001"}},
     "备份名称最长200个字符,现有122880个字符"},
    {"a backup name with a line break",
     {"Vaultkeep.Database.SaveData",
      {"1", "1", "账套\n一", "/tmp/a.DAT", "2024-03-05  10:00:00", "nadrel0001"}},
     "备份名称含有不能显示的字符(如换行、制表符),请更正后再试!"},
    {"a backup date that is no date",
     {"Vaultkeep.Database.SaveData", {"1", "1", "账套", "/tmp/a.DAT", "下午三点", "nadrel0001"}},
     "备份日期不是有效的日期: \"下午三点\""},
    // What the server would refuse in its own words, where no method looked first.
    {"an alarm list of 120 KB",
     {"Staffrights.SetEmployeeWorn.SaveEmployeeWorm", {"1", kLongText}},
     "有一段文字超出它的字段所能容纳的长度,请更正后再试!"},
    // A figure typed with a unit.
    {"a production cost with its unit",
     {"Billcore.MonthSettle.SettleDW", {"2006", "$opening", "12箱"}},
     "生产成本金额不是有效的数字: \"12箱\""},
    // Calls that would do nothing and answer success.
    {"prices without their closing semicolon",
     {"Billcore.BillTable.DW_TJD", {"0", "50004,1,2,3,4,"}},
     "第1组价格缺少结尾的\";\": \"50004,1,2,3,4,\""},
    {"prices of a product that is not there",
     {"Billcore.BillTable.DW_TJD", {"0", "99999,1,2,3,4,;"}},
     "第1行的产品不存在: 99999"},
    {"a bill that is not there deleted",
     {"Billcore.BillTable.BillDel", {"14", "999"}},
     "第999号单据不存在,不能删除!"},
    {"a definition that is not there deleted",
     {"Billcore.DeleteTable.DelTable", {"99999", "1", "无此表"}},
     "要删除的定义不存在: 99999"},
    {"a backup row that is not there deleted",
     {"Vaultkeep.Database.Delete", {"1", "99999"}},
     "备份记录不存在: 99999"},
};

class CallerValues : public ::testing::TestWithParam<ValueCase> {
 protected:
  void SetUp() override {
    accountSet_.Exec(
        "insert into ta_72 (l_id, l_3013) values (1, '一号库');"
        "insert into ta_ID (l_id, l_tablenameid, l_type) values (1, 72, 1);"
        "insert into TA_EnterEmployee (l_id, l_number, l_name) values (1, 1, '王五')");
  }

  SnapshotLines Snapshot() const {
    db::Connection c;
    accountSet_.Open(c);
    return test::DatabaseSnapshot(c);
  }

  // The call's answer, its status set as the dispatch sets it.
  Variant Invoke(const SentCall& call, com::CallStatus& status) {
    const test::NamedMethod named = test::FindMethod(call.method, call.args.size());
    const std::map<std::string, std::string> ids = {{"$zt", std::to_string(accountSet_.ztId())},
                                                    {"$opening", "hex:00000000"}};
    std::vector<Variant> args;
    for (size_t i = 0; i < call.args.size(); ++i) {
      const auto id = ids.find(call.args[i]);
      args.push_back(mtcall::ParseArgument(id == ids.end() ? call.args[i] : id->second,
                                           named.method->params[i]));
    }
    return named.object->Dispatch().Invoke(*named.object, named.method->name, args, &status);
  }

  test::AccountSet accountSet_;
  test::Workstation workstation_{
      {.ztId = accountSet_.ztId()},
      {"Billcore", "Gatehouse", "Quotawatch", "Staffrights", "Rightsdesk", "Vaultkeep"}};
  ui::MessageRecorder messages_;
};

TEST_P(CallerValues, AreToldInWordsNamingTheField) {
  const ValueCase& c = GetParam();
  const SnapshotLines before = Snapshot();
  com::CallStatus status = com::CallStatus::Succeeded;
  Invoke(c.call, status);
  std::vector<std::string> told;
  for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
  if (c.told.empty()) {
    EXPECT_EQ(status, com::CallStatus::Succeeded);
    EXPECT_EQ(told, std::vector<std::string>{});
    return;
  }
  EXPECT_EQ(status, com::CallStatus::Failed);
  EXPECT_EQ(told, std::vector<std::string>{c.told});
  EXPECT_EQ(test::SnapshotChanges(before, Snapshot()), SnapshotLines{});
}

INSTANTIATE_TEST_SUITE_P(EveryValue, CallerValues, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                           std::string name;
                           for (const char* c = info.param.why; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// A whole real stored into an integer column is stored as the integer.
TEST_F(CallerValues, AWholeRealIsStoredInAnIntegerColumn) {
  com::CallStatus status = com::CallStatus::Succeeded;
  EXPECT_EQ(
      Invoke({"Billcore.AlterData.Alter", {"9", "ta_9", "593", "50004", "1,234", "3"}}, status),
      Variant::Int(1));
  EXPECT_EQ(status, com::CallStatus::Succeeded);
  db::Connection c;
  accountSet_.Open(c);
  EXPECT_EQ(c.Execute("select l_593 from ta_9 where l_id = 50004").Fields(0).AsText(), "1234");
}

}  // namespace
}  // namespace koval
