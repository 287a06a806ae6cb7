// The bill window's audit collaborator with two operators at work at once, each in a window of
// their own session: the recorder's window refuses to audit the recorder's bill, the auditor's
// window audits it, the recorder's window may not take that audit back, and the auditor's does.
#include "client/bill/BillAudit.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/OperatorLogin.h"

namespace koval::client {
namespace {

class BillAuditTest : public BillModelTest {
 protected:
  int AuditedBy(const std::string& user) const {
    return Count("SELECT count(*) FROM ta_14 WHERE l_Aid = 1 AND l_aidmen = $1", {user});
  }
};

TEST_F(BillAuditTest, EachWindowAuditsAsTheOperatorOfItsOwnSession) {
  LocalBillSession recorder = As("王五"), auditor = As("李四");
  auto entered = Open(recorder), checked = Open(auditor);
  Enter(*entered, {{"螺丝", "1", "5"}});
  ASSERT_TRUE(entered->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(recorder.EditState(), 0);

  messages_.Clear();
  entered->Audit().Audit();
  EXPECT_EQ(Texts(), std::vector<std::string>{"审核和录入不能为同一个人!"});
  EXPECT_EQ(AuditedBy("王五"), 0);

  // 李四 audits on this workstation: the middle tier takes the auditor its login names.
  test::LogInAgain({.ztId = client_.accountSet().ztId(), .userName = "李四"},
                   client_.computerName());
  ASSERT_TRUE(checked->LoadBill(1));
  messages_.Clear();
  checked->Audit().Audit();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 审核成功!"});
  EXPECT_EQ(AuditedBy("李四"), 1);
  EXPECT_EQ(checked->bill.controls.auditor, "李四");

  // The recorder's window finds the audit stored meanwhile, and may not take it back.
  EXPECT_FALSE(entered->bill.marks.audited);
  entered->IsAudited();
  EXPECT_TRUE(entered->bill.marks.audited);
  messages_.Clear();
  entered->Audit().Audit();
  EXPECT_EQ(Texts(), std::vector<std::string>{"只有审核人才能进行反审核!"});
  EXPECT_EQ(AuditedBy("李四"), 1);

  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  checked->Audit().Audit();
  EXPECT_EQ(Texts(), std::vector<std::string>{"真的取消审核吗?"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE coalesce(l_Aid, 0) = 0"), 1);
  // Each operator's log has what that operator did.
  EXPECT_EQ(auditor.log, (std::vector<std::string>{"执行审核 0001 号采购入库单操作",
                                                   "执行取消审核 0001 号采购入库单操作"}));
  for (const std::string& line : recorder.log)
    EXPECT_EQ(line.find("审核"), std::string::npos) << line;
}

}  // namespace
}  // namespace koval::client
