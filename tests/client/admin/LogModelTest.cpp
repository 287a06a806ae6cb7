#include "client/admin/LogModel.h"

#include <gtest/gtest.h>

namespace koval::client {
namespace {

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

}  // namespace
}  // namespace koval::client
