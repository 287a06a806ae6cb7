// The subject service of the finance stand-in: the chart of the login's finance database, split
// into code levels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>

#include "common/PackedGrid.h"
#include "common/serverframe/ConnectData.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "standins/acctchart/ISubject.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/support/GridLines.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

using Lines = std::vector<std::string>;
using test::TestServer;

// Tests run as parallel processes: each takes a finance database of its own.
const int kZtId = 1000 + static_cast<int>(getpid()) % 8000;

// The finance database's name carries the year. tm_year counts from 1900, so 125 gives 2025.
int ThisYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Members are built in order, so the account-set database exists before the workstation logs in.
// SetUp makes the finance database after that, and TearDown drops it before the members go.
class SubjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TestServer& s = TestServer::Get();
    // Another run whose process id gives the same kZtId may have left this database behind.
    s.DropDatabase(Name());
    ASSERT_TRUE(financedb::CreateFinanceDatabase({s.ConnectionString(), s.user, s.password}, kZtId,
                                                 ThisYear()));
    db::Connection finance;
    s.Open(finance, Name());
    finance.Execute(
        "insert into TA_Subject values (1, '1002', '银行存款', 0), (2, '100201', '工行', 0),"
        " (3, '10020105', '东城', 1), (4, '6601', '销售费用', 1), (5, 'X1', '不是代码', 1),"
        " (6, '10020105010203040', '很深', 1)");
  }
  void TearDown() override { TestServer::Get().DropDatabase(Name()); }
  static std::string Name() {
    return text::AsciiLower(financedb::FinanceDatabaseName(kZtId, ThisYear()));
  }
  com::Ref<ISubject> Subjects() const { return com::CreateInstance<ISubject>("Acctchart.Subject"); }

  // The account set the login is to: its database beside the finance one.
  struct SetDatabase {
    SetDatabase() { TestServer::Get().CreateDatabase(Name(), "template0"); }
    ~SetDatabase() { TestServer::Get().DropDatabase(Name()); }
    static std::string Name() { return text::AsciiLower(server::AccountSetDatabaseName(kZtId)); }
  } setDatabase_;
  test::Workstation workstation_{test::Workstation::Login{.ztId = kZtId},
                                 {"Gatehouse", "Acctchart"}};
  ui::MessageRecorder messages_;
};

// The columns are level, id, six level codes, parent id, code, name, level widths and leaf flag.
// Code 10020105010203040 splits into 1002, 01, 05, 01, 02 and 03040, shown without leading zeros,
// with widths 422225. Its parent id is 0 because 100201050102 has no row. X1 is left out, and the
// rest come in code order.
TEST_F(SubjectTest, SubjectsComeWithTheirLevelsParentsAndWidthsParentsFirst) {
  ASSERT_TRUE(Subjects());
  EXPECT_EQ(
      test::GridLines(Subjects()->FillSubjectTree(1, 7)),
      (Lines{"columns 13", "1|1|1002|0|0|0|0|0|0|1002|银行存款|4|0",
             "2|2|1002|1|0|0|0|0|1|100201|工行|42|0", "3|3|1002|1|5|0|0|0|2|10020105|东城|422|1",
             // The sixth level takes the rest of a long code; its parent is not listed.
             "6|6|1002|1|5|1|2|3040|0|10020105010203040|很深|422225|1",
             "1|4|6601|0|0|0|0|0|0|6601|销售费用|4|1"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SubjectTest, TheLevelArgumentsChooseTheDepthsListed) {
  // Both bounds count: levels 2 and 3 keep 100201 and 10020105, while 1002 and 6601 at level 1 and
  // the long code at level 6 drop out. Column 9 holds the code.
  const auto grid = PackedGrid::FromVariant(Subjects()->FillSubjectTree(2, 3));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->Cell(0, 9), "100201");
  EXPECT_EQ(grid->Cell(1, 9), "10020105");
}

// No fixture here, so no finance database is made: without a session the call gives an empty
// Variant and one message that the login has ended.
TEST(SubjectWithoutLogin, NoSessionAnswersNothing) {
  test::Workstation workstation(test::Workstation::Login{.ztId = kZtId, .loggedIn = false},
                                {"Gatehouse", "Acctchart"});
  ui::MessageRecorder messages;
  auto subjects = com::CreateInstance<ISubject>("Acctchart.Subject");
  ASSERT_TRUE(subjects);
  EXPECT_EQ(subjects->FillSubjectTree(1, 7), Variant());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval
