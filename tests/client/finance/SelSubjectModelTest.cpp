// The subject chooser's tree from a chart answer: codes made of the level numbers cut to the
// level widths, each subject under the last one placed a level above, and only a detail subject
// taken.
#include <gtest/gtest.h>

#include "client/finance/SelSubjectModel.h"
#include "common/PackedGrid.h"
#include "platform/ui/MessageHook.h"

namespace koval::client {
namespace {

// A chart answer row: level, id, six level numbers, parent id, code, name, level widths, detail.
void AddSubject(PackedGridWriter& chart, int level, int id, std::vector<int> numbers,
                const std::string& name, const std::string& widths) {
  chart.AddCell(std::to_string(level));
  chart.AddCell(std::to_string(id));
  numbers.resize(6);
  for (int number : numbers) chart.AddCell(std::to_string(number));
  chart.AddCell("0");
  chart.AddCell("");
  chart.AddCell(name);
  chart.AddCell(widths);
  chart.AddCell("0");
}

TEST(SelSubjectModelTest, TheTreeFollowsTheLevelsAndOnlyADetailSubjectIsTaken) {
  ui::MessageRecorder messages;
  PackedGridWriter chart(13);
  AddSubject(chart, 1, 2, {1002}, "银行存款", "42");
  AddSubject(chart, 2, 3, {1002, 1}, "工商银行", "42");
  AddSubject(chart, 2, 8, {1002, 3}, "建设银行", "42");
  AddSubject(chart, 1, 4, {1405}, "库存商品", "42");
  // A level-3 subject straight after a level-1 one has no parent to go under.
  AddSubject(chart, 3, 9, {1405, 1, 1}, "无主科目", "422");
  const std::optional<PackedGrid> answer = PackedGrid::FromVariant(chart.Finish());
  ASSERT_TRUE(answer);

  SelSubjectModel model;
  model.BuildTree(*answer);
  const SubjectNode& root = model.Root();
  ASSERT_EQ(root.children.size(), 2u);
  const SubjectNode& bank = *root.children[0];
  EXPECT_EQ(bank.text, "1002 银行存款");
  ASSERT_EQ(bank.children.size(), 2u);
  EXPECT_EQ(bank.children[1]->text, "100203 建设银行");
  EXPECT_TRUE(root.children[1]->children.empty());

  EXPECT_FALSE(model.OnOK(&root));
  EXPECT_FALSE(model.OnOK(&bank));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "请选择明细科目");
  ASSERT_TRUE(model.OnOK(bank.children[1].get()));
  EXPECT_EQ(model.ChosenId, 8);
  EXPECT_EQ(model.ChosenCode, "100203");
  EXPECT_EQ(model.ChosenPath, "银行存款/建设银行");
}

}  // namespace
}  // namespace koval::client
