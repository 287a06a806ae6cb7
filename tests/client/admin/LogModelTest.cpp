#include "client/admin/LogModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "client/shell/CTradedeskApp.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

using ui::MessageResult;

TEST(LogModelTest, TheSuperUserShowsByNameAndADeletedOperatorWithout) {
  PackedGridWriter writer(6);
  for (const char* cell : {"9", "", "执行结账操作", "2026-03-01 08:00:00", "WS1", "0",          //
                           "8", "王五", "进入权限设置模块", "2026-03-01 07:59:59", "WS2", "4",  //
                           "7", "", "执行保存操作", "2026-02-28 17:00:00", "WS1", "12"})
    writer.AddCell(cell);
  const std::vector<LogLine> lines = LogLinesOf(*PackedGrid::FromVariant(writer.Finish()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].id, 9);
  EXPECT_EQ(lines[0].operatorName, "超级用户");
  EXPECT_EQ(lines[0].operate, "执行结账操作");
  EXPECT_EQ(lines[0].date, "2026-03-01 08:00:00");
  EXPECT_EQ(lines[0].computerName, "WS1");
  EXPECT_EQ(lines[1].operatorName, "王五");
  EXPECT_EQ(lines[2].operatorName, "");
}

TEST(LogModelTest, DeletedIdsAndPrintedTextsAreTerminatedAsTheServicesReadThem) {
  EXPECT_EQ(LogDeleteIds({3, 17}), "3,17,");
  EXPECT_EQ(LogDeleteIds({}), "");
  const LogPrintTexts texts = LogPrintTextsOf(
      {"序号", "操作员", "执行内容", "执行时间", "站点名称"},
      {{"1", "超级用户", "执行结账操作", "t1", "WS1"}, {"2", "", "执行保存操作", "t2", "WS2"}});
  EXPECT_EQ(texts.heads, "序号\t操作员\t执行内容\t执行时间\t站点名称\t");
  EXPECT_EQ(texts.body, "1\t超级用户\t执行结账操作\tt1\tWS1\t\t;2\t\t执行保存操作\tt2\tWS2\t\t;");
  EXPECT_EQ(texts.widths, "4,4,4,4,4,4");
}

TEST(LogModelTest, PrintingWaitsUntilTheEditedBillIsSaved) {
  const struct {
    int state;
    bool preview;
    const char* refusal;
  } cases[] = {
      {0, false, nullptr},
      {1, false, "您正在增加单据,只有保存后才能打印!"},
      {3, false, "您正在修改单据,只有保存后才能打印!"},
      {2, false, "您正在对物料组成进行改动,只有保存后才能打印!"},
      {1, true, "您正在增加单据,只有保存后才能预览!"},
      {3, true, "您正在修改单据,只有保存后才能预览!"},
      {2, true, "您正在对物料组成进行改动,只有保存后才能预览!"},
      {4, true, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> refusal = EditStateRefusal(c.state, c.preview);
    if (c.refusal)
      EXPECT_EQ(refusal, std::string(c.refusal));
    else
      EXPECT_FALSE(refusal) << c.state;
  }
}

TEST(LogModelTest, TickedConditionsNeedTheirValuesAndOthersStayOff) {
  LogSearchChoices none;
  none.operatorId = 4;
  none.content = "结账";
  auto record = std::get<LogSearchRecord>(LogSearchConditions(none));
  EXPECT_EQ(record.byOperator + record.byOperate + record.byComputer + record.byExecuteTime +
                record.byExitTime,
            0);

  const struct {
    void (*choose)(LogSearchChoices&);
    const char* refusal;
  } refusals[] = {
      {[](LogSearchChoices& c) { c.byOperator = true; }, "请选择操作员!"},
      {[](LogSearchChoices& c) { c.byContent = true; }, "所输内容不能为空!"},
      {[](LogSearchChoices& c) { c.byComputer = true; }, "请选择机器名称!"},
      // The operator is looked at first.
      {[](LogSearchChoices& c) {
         c.byComputer = true;
         c.byOperator = true;
       },
       "请选择操作员!"},
  };
  for (const auto& r : refusals) {
    LogSearchChoices choices;
    r.choose(choices);
    auto result = LogSearchConditions(choices);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << r.refusal;
    EXPECT_EQ(std::get<std::string>(result), r.refusal);
  }

  LogSearchChoices all;
  all.byOperator = true;
  all.operatorId = 0;
  all.byContent = true;
  all.content = "保存";
  all.byComputer = true;
  all.computerName = "WS1";
  all.byExecuteTime = true;
  all.executeFrom = {2005, 3, 1};
  all.executeTo = {2005, 3, 1};
  all.byExitTime = true;
  all.exitFrom = {2006, 12, 31};
  all.exitTo = {2007, 1, 2};
  record = std::get<LogSearchRecord>(LogSearchConditions(all));
  EXPECT_EQ(record.byOperator, 1);
  EXPECT_EQ(record.operatorId, 0);
  EXPECT_EQ(record.byOperate, 1);
  EXPECT_EQ(record.operate, "保存");
  EXPECT_EQ(record.byComputer, 1);
  EXPECT_EQ(record.computerName, "WS1");
  EXPECT_EQ(record.byExecuteTime, 1);
  EXPECT_EQ(record.executeFrom, "2005-03-01");
  EXPECT_EQ(record.executeTo, "2005-03-01");
  EXPECT_EQ(record.byExitTime, 1);
  EXPECT_EQ(record.exitFrom, "2006-12-31");
  EXPECT_EQ(record.exitTo, "2007-01-02");
  // The record the service reads: 424 bytes, the flags first.
  const std::string bytes = record.ToBytes();
  ASSERT_EQ(bytes.size(), 424u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(bytes.substr(379, 11), std::string("2005-03-01\0", 11));
}

// Five lines: the super user's, 王五's, and one of an operator that is gone; on 2005-03-01 and
// around it, with the flags 1 (actions) and -1 (exits).
class LogWindowTest : public AdminTest {
 protected:
  LogWindowTest() {
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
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
    model_.OnInitDialog();
  }

  Lines Shown() const {
    Lines rows;
    for (const LogModel::Row& r : model_.Rows())
      rows.push_back(r.line.operatorName + "|" + r.line.operate + "|" + r.line.date + "|" +
                     r.line.computerName + (r.marked ? "|√" : ""));
    return rows;
  }

  // Lines "第 1 行" to "第 <count> 行" of the super user at `computer`, a minute apart from 2006
  // on, the newest last.
  void AddLines(int count, const std::string& computer) {
    Exec(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
        "SELECT 0, '第 ' || g || ' 行', '2006-01-01'::timestamp + g * interval '1 minute', $2, 1 "
        "FROM generate_series(1, $1::int) AS g",
        {count, computer});
  }

  static LogSearchRecord Record(const LogSearchChoices& choices) {
    return std::get<LogSearchRecord>(LogSearchConditions(choices));
  }

  int clerk_ = 0;
  LogModel model_{app_};
};

TEST_F(LogWindowTest, AQueryListsEveryLineNewestFirst) {
  EXPECT_TRUE(model_.Rows().empty());
  ASSERT_TRUE(model_.OnQuery());
  EXPECT_EQ(Shown(), (Lines{"王五|执行审核操作|2005-03-02 00:00:00|WS1",
                            "超级用户|进入权限设置模块|2005-03-01 23:59:59|WS1",
                            "|执行删除操作员操作|2005-03-01 12:00:00|WS2",
                            "王五|执行保存 1 号采购入库单操作|2005-03-01 00:00:00|WS2",
                            "超级用户|执行结账操作|2005-02-28 23:59:59|WS1"}));
  EXPECT_TRUE(answers_.Texts().empty());
}

TEST_F(LogWindowTest, ALongLogOpensSilentlyAndAQueryListsItsFirstPage) {
  AddLines(6000, "WS3");
  LogModel model{app_};
  model.OnInitDialog();
  EXPECT_EQ(answers_.Texts(), Lines{});
  ASSERT_TRUE(model.OnQuery());
  ASSERT_EQ(model.Rows().size(), 200u);
  EXPECT_EQ(model.Rows()[0].line.operate, "第 6000 行");
  EXPECT_EQ(model.Rows()[199].line.operate, "第 5801 行");
}

TEST_F(LogWindowTest, MorePagesComeOnRequestAndTheExportTakesEveryLineTheConditionsSelect) {
  AddLines(450, "WS3");
  ASSERT_TRUE(model_.OnQuery());
  ASSERT_EQ(model_.Rows().size(), 200u);
  EXPECT_FALSE(model_.Complete());
  EXPECT_TRUE(model_.FetchMore());
  ASSERT_EQ(model_.Rows().size(), 400u);
  // The pages join without a gap: the fixture's five lines are the oldest.
  EXPECT_EQ(model_.Rows()[199].line.operate, "第 251 行");
  EXPECT_EQ(model_.Rows()[200].line.operate, "第 250 行");
  EXPECT_TRUE(model_.FetchMore());
  EXPECT_EQ(model_.Rows().size(), 455u);
  EXPECT_TRUE(model_.Complete());
  EXPECT_FALSE(model_.FetchMore());
  EXPECT_EQ(model_.Rows().back().line.operate, "执行结账操作");

  // A condition pages as well.
  LogSearchChoices choices;
  choices.byComputer = true;
  choices.computerName = "WS3";
  model_.SetConditions(Record(choices));
  EXPECT_EQ(model_.Rows().size(), 200u);
  EXPECT_FALSE(model_.Complete());

  // The export writes every line the conditions select, whatever was listed so far, and the
  // list stays as it was, still paging on.
  test::TempFolder folder;
  ASSERT_TRUE(model_.Export((folder / "log.xls").string()));
  const std::string text = test::FileBytes((folder / "log.xls").string());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 450 + 2);
  EXPECT_EQ(model_.Rows().size(), 200u);
  EXPECT_FALSE(model_.Complete());
  EXPECT_TRUE(model_.FetchMore());
  EXPECT_EQ(model_.Rows().size(), 400u);
}

// 查询, two pages shown, an export and a preview of every line, 选择 and 删除: the lines shown go,
// none of those the list never showed.
TEST_F(LogWindowTest, ADeletionTakesTheLinesShownAndMarkedWhateverWasExportedOrPrinted) {
  AddLines(1000, "WS3");
  ASSERT_TRUE(model_.OnQuery());
  ASSERT_TRUE(model_.FetchMore());
  test::TempFolder folder;
  ASSERT_TRUE(model_.Export((folder / "log.xls").string()));
  model_.OnPreview();
  ASSERT_EQ(model_.Rows().size(), 400u);
  ASSERT_TRUE(model_.OnMarkAll());
  answers_.Clear();
  answers_.Next({MessageResult::Ok});
  EXPECT_TRUE(model_.OnDelete());
  EXPECT_EQ(answers_.Texts(), Lines{"已选择 400 条记录。\n您真的要删除这些记录吗?"});
  // The 400 newest went; the deletion's own line came.
  EXPECT_EQ(Query("SELECT count(*) FROM TA_Log"), Lines{"606"});
  EXPECT_EQ(Query("SELECT l_Operate FROM TA_Log WHERE l_Operate LIKE '第%' ORDER BY l_ID DESC "
                  "LIMIT 1"),
            Lines{"第 600 行"});
  EXPECT_EQ(LogTexts().back(), "执行删除操作日志操作");
}

// An export or a print of more lines than a moment's work says how many and asks first; the
// operator may decline.
TEST_F(LogWindowTest, ALongRunSaysHowManyLinesAndMayBeDeclined) {
  AddLines(3000, "WS3");
  ASSERT_TRUE(model_.OnQuery());
  test::TempFolder folder;
  const std::string file = (folder / "log.xls").string();
  ASSERT_TRUE(WriteGbkFile(file, "earlier"));
  const std::string asked = "将导出符合条件的 3005 条日志,是否继续?";
  // A file that cannot be made is said so before any question.
  answers_.Clear();
  EXPECT_FALSE(model_.Export((folder / "no" / "such.xls").string()));
  EXPECT_EQ(test::WithIcons(answers_.Shown()), Lines{"错误: 创建文件失败或文件正被使用!"});
  answers_.Clear();
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(model_.Export(file));
  EXPECT_EQ(answers_.Texts(), Lines{asked});
  EXPECT_EQ(test::FileBytes(file), "earlier");

  answers_.Clear();
  answers_.Next({MessageResult::Ok});
  EXPECT_TRUE(model_.Export(file));
  EXPECT_EQ(test::WithIcons(answers_.Shown()), (Lines{"询问: " + asked, "信息: 导出成功!"}));
  const std::string text = test::FileBytes(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3005 + 2);
  EXPECT_EQ(model_.Rows().size(), 200u);

  // A print says so too, for the lines of the conditions.
  LogSearchChoices choices;
  choices.byComputer = true;
  choices.computerName = "WS3";
  model_.SetConditions(Record(choices));
  answers_.Clear();
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(model_.OnPreview());
  EXPECT_EQ(answers_.Texts(), Lines{"将预览符合条件的 3000 条日志,是否继续?"});
  EXPECT_FALSE(std::filesystem::exists(model_.PrintLayoutPath()));
}

// A long export tells its progress, page by page, and may be given up as it goes: the chosen file
// then stays as it was, and no part of the export is left beside it.
TEST_F(LogWindowTest, AnExportGivenUpLeavesTheChosenFileAsItWas) {
  AddLines(2 * LogModel::kRunPageLines, "WS3");
  ASSERT_TRUE(model_.OnQuery());
  test::TempFolder folder;
  const std::string file = (folder / "log.xls").string();
  ASSERT_TRUE(WriteGbkFile(file, "earlier"));
  std::vector<std::pair<int32_t, int32_t>> told;
  const auto giveUpAfterAPage = [&](int32_t done, int32_t all) {
    told.emplace_back(done, all);
    return done == 0;
  };
  EXPECT_FALSE(model_.Export(file, giveUpAfterAPage));
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{0, 10005}, {5000, 10005}}));
  EXPECT_EQ(test::FileBytes(file), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  EXPECT_EQ(answers_.Texts(), Lines{"将导出符合条件的 10005 条日志,是否继续?"});

  told.clear();
  const auto watch = [&](int32_t done, int32_t all) {
    told.emplace_back(done, all);
    return true;
  };
  EXPECT_TRUE(model_.Export(file, watch));
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{
                      {0, 10005}, {5000, 10005}, {10000, 10005}, {10005, 10005}, {10005, 10005}}));
  const std::string text = test::FileBytes(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10005 + 2);
}

// The printing engine lays a whole job out at once: more lines than a print takes are refused
// before any is read, saying how many there are and how many it takes.
TEST_F(LogWindowTest, APrintOfMoreLinesThanItTakesIsRefusedSayingHowMany) {
  AddLines(4996, "WS3");
  ASSERT_TRUE(model_.OnQuery());
  answers_.Clear();
  EXPECT_FALSE(model_.OnPrint(0));
  EXPECT_FALSE(model_.OnPreview());
  const std::string refusal =
      "符合条件的日志有 5001 条,打印和预览最多 5000 条(约100页)。\n"
      "请用条件缩小范围,或者导出后再打印!";
  EXPECT_EQ(answers_.Texts(), (Lines{refusal, refusal}));
  EXPECT_FALSE(std::filesystem::exists(model_.PrintLayoutPath()));
  EXPECT_EQ(model_.Previewing, 0);
  EXPECT_EQ(model_.Rows().size(), 200u);
}

TEST_F(LogWindowTest, AnActionIsFoundByPartOfItsTextAndItsDay) {
  SearchOptionModel options;
  options.OnInitDialog();
  EXPECT_EQ(options.Computers(), (Lines{"WS1", "WS2"}));
  Lines operators;
  for (const LogOperatorItem& op : options.Operators()) operators.push_back(op.name);
  EXPECT_NE(std::find(operators.begin(), operators.end(), "超级用户"), operators.end());
  EXPECT_NE(std::find(operators.begin(), operators.end(), "王五"), operators.end());

  LogSearchChoices choices;
  choices.byContent = true;
  choices.content = "操作员";
  model_.SetConditions(Record(choices));
  EXPECT_EQ(Shown(), Lines{"|执行删除操作员操作|2005-03-01 12:00:00|WS2"});

  // The day's actions, from 00:00:00 to 23:59:59: the exit line of that day has the flag -1.
  choices = {};
  choices.byExecuteTime = true;
  choices.executeFrom = choices.executeTo = {2005, 3, 1};
  model_.SetConditions(Record(choices));
  EXPECT_EQ(Shown(), (Lines{"超级用户|进入权限设置模块|2005-03-01 23:59:59|WS1",
                            "王五|执行保存 1 号采购入库单操作|2005-03-01 00:00:00|WS2"}));
  choices.byContent = true;
  choices.content = "保存";
  model_.SetConditions(Record(choices));
  EXPECT_EQ(Shown(), Lines{"王五|执行保存 1 号采购入库单操作|2005-03-01 00:00:00|WS2"});

  // 刷新 keeps the conditions; 查询 drops them.
  model_.OnRefresh();
  EXPECT_EQ(model_.Rows().size(), 1u);
  model_.OnQuery();
  EXPECT_EQ(model_.Rows().size(), 5u);
}

TEST_F(LogWindowTest, MarkedLinesAreDeletedAndTheDeletionIsLogged) {
  model_.OnQuery();
  // Nothing marked: the operator is told, and nothing happened to log.
  EXPECT_FALSE(model_.OnDelete());
  EXPECT_EQ(answers_.Texts(), Lines{"请选择要删除的记录!"});
  EXPECT_EQ(LogTexts().size(), 5u);

  model_.OnMarkAll();
  EXPECT_TRUE(model_.Rows()[0].marked && model_.Rows()[4].marked);
  model_.OnMarkAll();
  EXPECT_FALSE(model_.Rows()[0].marked || model_.Rows()[4].marked);

  // The gone operator's line and 王五's of 2005-03-01; a line marked twice is no longer marked.
  model_.ToggleMark(2);
  model_.ToggleMark(3);
  model_.ToggleMark(1);
  model_.ToggleMark(1);
  answers_.Clear();
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(model_.OnDelete());
  EXPECT_EQ(LogTexts().size(), 5u);
  answers_.Next({MessageResult::Ok});
  EXPECT_TRUE(model_.OnDelete());
  EXPECT_EQ(Query("SELECT l_Operate FROM TA_Log ORDER BY l_Date, l_ID"),
            (Lines{"执行结账操作", "进入权限设置模块", "执行审核操作", "执行删除操作日志操作"}));
  // The list was read again once the deletion was logged: its own line comes first.
  ASSERT_EQ(model_.Rows().size(), 4u);
  EXPECT_EQ(model_.Rows()[0].line.operate, "执行删除操作日志操作");
}

// The recent wrong passwords among the marked lines are told apart in the question, which counts
// what goes; marked alone, they are refused with nothing asked.
TEST_F(LogWindowTest, ADeletionAsksAboutWhatGoesAndRefusesOnlyRecentWrongPasswords) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '密码错误', date_trunc('second', localtimestamp) - interval '2 minutes', 'WS1', 1 "
      "FROM generate_series(1, 2)");
  ASSERT_TRUE(model_.OnQuery());
  ASSERT_EQ(model_.Rows().size(), 7u);
  ASSERT_EQ(model_.Rows()[0].line.operate, "密码错误");
  model_.ToggleMark(0);
  model_.ToggleMark(1);
  EXPECT_FALSE(model_.OnDelete());
  EXPECT_EQ(answers_.Questions(), 0);
  EXPECT_EQ(
      answers_.Texts(),
      Lines{"所选的记录都是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制还要用到)!"});

  answers_.Clear();
  model_.ToggleMark(2);
  answers_.Next({MessageResult::Ok});
  EXPECT_TRUE(model_.OnDelete());
  EXPECT_EQ(answers_.Texts(),
            (Lines{"已选择 3 条记录,其中 2 条是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的"
                   "限制还要用到),将保留。\n您真的要删除其余 1 条记录吗?",
                   "有2条最近5分钟内的密码错误记录暂不能删除(密码错误次数的限制还要用到),"
                   "其余记录已删除。"}));
  EXPECT_EQ(Query("SELECT l_Operate FROM TA_Log ORDER BY l_Date, l_ID"),
            (Lines{"执行结账操作", "执行保存 1 号采购入库单操作", "执行删除操作员操作",
                   "进入权限设置模块", "密码错误", "密码错误", "执行删除操作日志操作"}));
}

// The marked lines a deletion removes and the wrong passwords it keeps: those stamped less than
// five minutes before the database server's time, in either form of that time.
TEST(LogDeletionCountTest, OnlyMarkedWrongPasswordsOfTheLastFiveMinutesAreKept) {
  struct Case {
    const char* why;
    const char* operate;
    const char* date;
    bool marked;
    std::string now;
    LogDeletionCount count;
  } cases[] = {
      {"a recent wrong password",
       "密码错误",
       "2026-12-18 10:01:00",
       true,
       "2026-12-18 10-05-00",
       {0, 1}},
      {"one a second inside the pause",
       "密码错误",
       "2026-12-18 10:00:01",
       true,
       "2026-12-18 10-05-00",
       {0, 1}},
      {"one as old as the pause",
       "密码错误",
       "2026-12-18 10:00:00",
       true,
       "2026-12-18 10-05-00",
       {1, 0}},
      {"over midnight", "密码错误", "2026-12-31 23:58:00", true, "2027-01-01 00:01:00", {0, 1}},
      {"an old wrong password",
       "密码错误",
       "2005-01-01 00:00:00",
       true,
       "2026-12-18 10-05-00",
       {1, 0}},
      {"another text", "密码错误 ", "2026-12-18 10:04:00", true, "2026-12-18 10-05-00", {1, 0}},
      {"not marked", "密码错误", "2026-12-18 10:04:00", false, "2026-12-18 10-05-00", {0, 0}},
      {"the server's time unknown", "密码错误", "2026-12-18 10:04:00", true, "", {1, 0}},
      {"the server's time unreadable", "密码错误", "2026-12-18 10:04:00", true, "soon", {1, 0}},
  };
  for (const Case& c : cases) {
    LogModel::Row row;
    row.line.operate = c.operate;
    row.line.date = c.date;
    row.marked = c.marked;
    const LogDeletionCount count = CountLogDeletion({row}, c.now);
    EXPECT_EQ(std::pair(count.deleted, count.kept), std::pair(c.count.deleted, c.count.kept))
        << c.why;
  }
}

TEST_F(LogWindowTest, TheExportHoldsTheTitleTheHeadingsAndTheLinesWithoutNumberAndMark) {
  test::TempFolder folder;
  model_.OnQuery();
  ASSERT_TRUE(model_.Export((folder / "log.xls").string()));
  // A success is told with the information icon.
  EXPECT_EQ(test::WithIcons(answers_.Shown()), Lines{"信息: 导出成功!"});
  const std::string text = test::FileBytes((folder / "log.xls").string());
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "\xb2\xd9\xd7\xf7\xc8\xd5\xd6\xbe\r\n"  // 操作日志
            "\xb2\xd9\xd7\xf7\xd4\xb1\t\xd6\xb4\xd0\xd0\xc4\xda\xc8\xdd\t"
            "\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\t\xd5\xbe\xb5\xe3\xc3\xfb\xb3\xc6\r\n");
  EXPECT_NE(text.find("\tWS1\r\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
  // A file that cannot be made is said so.
  answers_.Clear();
  EXPECT_FALSE(model_.Export((folder / "no" / "such.xls").string()));
  EXPECT_EQ(answers_.Texts(), Lines{"创建文件失败或文件正被使用!"});
}

TEST_F(LogWindowTest, PrintingNeedsLinesAndASavedBillAndWritesTheLayoutFile) {
  const std::filesystem::path layout = model_.PrintLayoutPath();
  EXPECT_EQ(layout, client_.folder() / "Pelmarix" / "SysParameter" /
                        std::to_string(client_.accountSet().ztId()) / "rizhi.sam");
  EXPECT_FALSE(model_.OnPrint(0));
  EXPECT_EQ(answers_.Texts(), Lines{"没有打印数据!"});
  EXPECT_FALSE(std::filesystem::exists(layout));

  model_.OnQuery();
  theApp.EditState = 3;
  answers_.Clear();
  EXPECT_FALSE(model_.OnPreview());
  EXPECT_FALSE(model_.OnPrint(0));
  EXPECT_EQ(answers_.Texts(),
            (Lines{"您正在修改单据,只有保存后才能预览!", "您正在修改单据,只有保存后才能打印!"}));
  EXPECT_FALSE(std::filesystem::exists(layout));

  // The printing engine is not installed on this workstation.
  theApp.EditState = 0;
  answers_.Clear();
  EXPECT_FALSE(model_.OnPreview());
  EXPECT_EQ(answers_.Texts(), Lines{"创建中间层组件失败"});
  EXPECT_TRUE(std::filesystem::exists(layout));
  EXPECT_EQ(std::filesystem::file_size(layout), 0u);
  EXPECT_EQ(model_.Previewing, 0);
}

TEST_F(LogWindowTest, EachActionNeedsItsFineRight) {
  Exec(
      "INSERT INTO TA_SmallPurview VALUES (5009, 1, '查询', 10003), (5010, 2, '删除', 10003), "
      "(5011, 3, '打印', 10003), (5012, 4, '导出', 10003)");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',10003,5009,5012,' WHERE l_ID = $1", {clerk_});
  LogIn(clerk_);
  LogModel model{app_};
  model.OnInitDialog();
  answers_.Clear();
  EXPECT_TRUE(model.OnQuery());
  EXPECT_TRUE(model.MayExport());
  EXPECT_TRUE(answers_.Texts().empty());
  EXPECT_FALSE(model.OnMarkAll());
  EXPECT_FALSE(model.OnDelete());
  EXPECT_FALSE(model.OnPrint(0));
  EXPECT_EQ(answers_.Texts(), Lines(3, "您没有操作此功能的权限!"));
}

}  // namespace
}  // namespace koval::client
