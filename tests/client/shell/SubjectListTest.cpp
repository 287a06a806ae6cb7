// The accounting-subject list: codes and paths built from the levels, the three look-ups, and
// the chart read from the finance stand-in's subject service.
#include <gtest/gtest.h>

#include "client/shell/CGetSubject.h"
#include "client/shell/DispatchDriver.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

// One row of a made-up answer. `codes` lists the level codes from the top level down to the
// subject's own, and each digit of `widths` is the width of the level at that place: {1002, 3}
// with "42" stands for the code 100203. A nonzero `detail` marks a subject that may be found by
// its code.
struct Subject {
  int id;
  int levels;
  std::vector<int> codes;
  const char* widths;
  const char* name;
  int detail;
};

// Lays the subjects out as rows of 13 cells: level count, id, six level codes, two fillers, name,
// widths, detail flag. Cells are told apart by position alone, so adding or dropping one shifts
// all that follow it, and the 13 must change with them.
PackedGrid Answer(std::initializer_list<Subject> subjects) {
  PackedGridWriter grid(13);
  for (const Subject& s : subjects) {
    grid.AddCell(std::to_string(s.levels));
    grid.AddCell(std::to_string(s.id));
    // The six code cells are written even for a shallow subject, with 0 for the levels it lacks,
    // so that the name and widths stay in their columns.
    for (size_t k = 0; k < 6; ++k)
      grid.AddCell(std::to_string(k < s.codes.size() ? s.codes[k] : 0));
    grid.AddCell("0");
    grid.AddCell("不读");
    grid.AddCell(s.name);
    grid.AddCell(s.widths);
    grid.AddCell(std::to_string(s.detail));
  }
  return *PackedGrid::FromVariant(grid.Finish());
}

TEST(CGetSubject, CodesJoinTheLevelPiecesAndPathsFollowTheParents) {
  CGetSubject subjects;
  // The order of the rows matters here. Subject 4 comes before its parent 5, and the last row uses
  // id 2 a second time with another code.
  subjects.FillFrom(Answer({{1, 1, {1002}, "4", "银行存款", 0},
                            {2, 2, {1002, 3}, "42", "工商银行", 1},
                            {3, 3, {1002, 3, 123}, "422", "东城支行", 1},
                            {4, 2, {2202, 1}, "42", "应付甲方", 1},
                            {5, 1, {2202}, "4", "应付账款", 0},
                            {2, 1, {9999}, "4", "重号", 1}}));
  // The row with the repeated id is kept, but the look-ups by id answer from the first one: id 2
  // gives 100203, not 9999.
  ASSERT_EQ(subjects.Subjects().size(), 6u);
  // 1002 at width 4 gives "1002" and 3 at width 2 gives "03", which join to "100203"; without the
  // last piece this is the parent's code.
  EXPECT_EQ(subjects.CodeById(2), "100203");
  EXPECT_EQ(subjects.Subjects()[1].parentCode, "1002");
  EXPECT_EQ(subjects.PathById(2), "银行存款\\工商银行");
  // A level code wider than its level loses its leading digits.
  EXPECT_EQ(subjects.CodeById(3), "10020323");
  EXPECT_EQ(subjects.PathById(3), "银行存款\\工商银行\\东城支行");
  // A parent that comes later leaves the subject its own code as path.
  EXPECT_EQ(subjects.PathById(4), "220201");
  EXPECT_EQ(subjects.PathById(5), "应付账款");

  // A code is answered with an id only when its subject is a detail one. 0 means "none" both for a
  // subject with children and for an unknown code.
  EXPECT_EQ(subjects.IdByCode("100203"), 2);
  EXPECT_EQ(subjects.IdByCode("1002"), 0);  // has children: no detail subject
  EXPECT_EQ(subjects.IdByCode("1003"), 0);
  EXPECT_EQ(subjects.CodeById(77), "");
  EXPECT_EQ(subjects.PathById(77), "");

  // Filling replaces the old list instead of adding to it, so an answer without rows empties it.
  subjects.FillFrom(Answer({}));
  EXPECT_TRUE(subjects.Subjects().empty());
}

TEST(CGetSubject, ASubjectOfMoreThanSixLevelsIsLeftOut) {
  CGetSubject subjects;
  PackedGridWriter grid(13);
  // Both rows carry the same codes and widths and differ in level count and id: id 1 has six
  // levels, id 2 has seven.
  for (const std::string& levels : {"6", "7"})
    for (const std::string& cell :
         {levels, std::string(levels == "6" ? "1" : "2"), std::string("1"), std::string("2"),
          std::string("3"), std::string("4"), std::string("5"), std::string("6"), std::string("0"),
          std::string(""), std::string("深"), std::string("1111119"), std::string("1")})
      grid.AddCell(cell);
  subjects.FillFrom(*PackedGrid::FromVariant(grid.Finish()));
  ASSERT_EQ(subjects.Subjects().size(), 1u);
  // Six levels of width 1 give one digit each. The seventh width, 9, has no part in the code.
  EXPECT_EQ(subjects.CodeById(1), "123456");
  EXPECT_EQ(subjects.CodeById(2), "");
}

// The piece is the code filled with zeros on the left and cut to its last `width` digits: 3
// becomes "03", 123 becomes "23", and width 0 leaves nothing.
TEST(CGetSubject, LevelPiecesKeepTheLastDigitsOfTenDigitCodes) {
  EXPECT_EQ(CGetSubject::LevelPiece(3, 2), "03");
  EXPECT_EQ(CGetSubject::LevelPiece(123, 2), "23");
  EXPECT_EQ(CGetSubject::LevelPiece(1002, 4), "1002");
  EXPECT_EQ(CGetSubject::LevelPiece(5, 0), "");
}

// The finance stand-in's database of the session's account set and login year.
class SubjectServiceTest : public LoginTest {
 protected:
  // The login has to come first, because the database is named after the account set it opens. The
  // name is kept before anything is created, and dropping the database first lets each test start
  // from an empty chart.
  void SetUp() override {
    ASSERT_TRUE(client_.LogIn(clerk_, "secret"));
    std::string whyNot;
    ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Acctchart"), &whyNot), 0)
        << whyNot;
    const test::TestServer& s = test::TestServer::Get();
    name_ = text::AsciiLower(financedb::FinanceDatabaseName(client_.accountSet().ztId(), Year()));
    s.DropDatabase(name_);
    ASSERT_TRUE(financedb::CreateFinanceDatabase({s.ConnectionString(), s.user, s.password},
                                                 client_.accountSet().ztId(), Year()));
  }
  void TearDown() override { test::TestServer::Get().DropDatabase(name_); }
  // Takes the tuples of an SQL values list, each holding id, whole code, name and detail flag, and
  // writes them straight into the finance database, past the component under test.
  void Subjects(const std::string& values) {
    db::Connection finance;
    test::TestServer::Get().Open(finance, name_);
    finance.Execute("insert into TA_Subject values " + values);
  }
  static int Year() { return test::ClientInstall::Today().year; }
  std::string name_;
};

TEST_F(SubjectServiceTest, TheChartComesFromTheFinanceDatabaseOfTheLogin) {
  Subjects(
      "(10, '1002', '银行存款', 0), (11, '100201', '工商银行', 1), (12, '10020101', '东城', 1),"
      " (20, '1001', '库存现金', 1), (30, '22', '短码', 1), (40, '10A', '不是代码', 1)");
  CGetSubject subjects;
  subjects.LoadSubjects();
  // Six rows went in and five come out: the code 10A is not all digits, so its subject is left
  // out, and id 40 has no code below.
  ASSERT_EQ(subjects.Subjects().size(), 5u);
  EXPECT_EQ(subjects.CodeById(12), "10020101");
  // The rows name no parent. The path follows from the code itself, 1002, then 100201, then
  // 10020101.
  EXPECT_EQ(subjects.PathById(12), "银行存款\\工商银行\\东城");
  EXPECT_EQ(subjects.IdByCode("100201"), 11);
  EXPECT_EQ(subjects.IdByCode("1002"), 0);
  EXPECT_EQ(subjects.IdByCode("1001"), 20);
  EXPECT_EQ(subjects.CodeById(30), "22");
  EXPECT_EQ(subjects.PathById(30), "短码");
  EXPECT_EQ(subjects.CodeById(40), "");
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SubjectServiceTest, WithoutTheServiceOrItsChartTheListStaysAsItWas) {
  Subjects("(20, '1001', '库存现金', 1)");
  CGetSubject subjects;
  subjects.LoadSubjects();
  ASSERT_EQ(subjects.Subjects().size(), 1u);
  // A chart that cannot be read (its database is gone) leaves the list as it was.
  test::TestServer::Get().DropDatabase(name_);
  subjects.LoadSubjects();
  EXPECT_EQ(subjects.CodeById(20), "1001");
  // Messages from the failed read are not judged here. They are cleared so that the count at the
  // end covers only the load without the registered component, which must stay silent.
  messages_.Clear();
  ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Acctchart")), 0);
  subjects.LoadSubjects();
  EXPECT_EQ(subjects.CodeById(20), "1001");
  EXPECT_EQ(messages_.Count(), 0u);
}

// A late-bound call the object cannot take, a method it lacks or arguments it cannot read, is a
// fault no frame tells: the driver tells it, naming the method, and answers nothing; a call it
// takes answers.
TEST_F(SubjectServiceTest, ACallTheObjectCannotTakeIsToldAndAnswersNothing) {
  Subjects("(20, '1001', '库存现金', 1)");
  DispatchDriver subjects;
  ASSERT_TRUE(subjects.CreateDispatch("Acctchart.Subject"));
  // Three ways to fail: a method name with one letter too many, a text where a number is read, and
  // one argument too few.
  EXPECT_EQ(subjects.Ask("FillSubjectTrees", {Variant::Int(1), Variant::Int(0)}), std::nullopt);
  EXPECT_EQ(subjects.Ask("FillSubjectTree", {Variant::Text("一"), Variant::Int(0)}), std::nullopt);
  EXPECT_EQ(subjects.Ask("FillSubjectTree", {Variant::Int(1)}), std::nullopt);
  EXPECT_EQ(Texts(), (std::vector<std::string>{CallNotMadeText("FillSubjectTrees"),
                                               CallNotMadeText("FillSubjectTree"),
                                               CallNotMadeText("FillSubjectTree")}));
  // The comparison above builds both sides with the same function, so the wording itself is pinned
  // here once.
  EXPECT_EQ(CallNotMadeText("FillSubjectTrees"), "调用中间层组件失败: FillSubjectTrees");
  messages_.Clear();
  const std::optional<Variant> chart =
      subjects.Ask("FillSubjectTree", {Variant::Int(1), Variant::Int(0)});
  ASSERT_TRUE(chart);
  EXPECT_TRUE(PackedGrid::FromVariant(*chart));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::client
