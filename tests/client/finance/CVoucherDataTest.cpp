// The voucher line store's packet: the selected lines in six text columns, sized exactly, the
// subject code whole however long.
#include <gtest/gtest.h>

#include "client/finance/CVoucherData.h"
#include "common/PackedGrid.h"
#include "platform/ui/MessageHook.h"

namespace koval::client {
namespace {

TEST(CVoucherDataTest, ThePacketHoldsTheLinesAsTextsAndNothingMore) {
  CVoucherData store;
  const std::string longCode = "1122010203040506070809";  // 22 characters
  store.Add("2025-06-30 00:00:00", "销售收入", 6, 0, 1234.5, 6, 0, "6001");
  store.Add("2025-06-30", "应收", 7, 1234.5, 0, 6, 0, longCode);
  const Variant packet = store.BuildPacket();
  ASSERT_TRUE(packet.isString());
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(packet);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 2);
  ASSERT_EQ(grid->Columns(), 6);
  const char* expected[2][6] = {
      {"2025-06-30", "销售收入", "6", "0.000000", "1234.500000", "6001"},
      {"2025-06-30", "应收", "7", "1234.500000", "0.000000", longCode.c_str()}};
  size_t texts = 0;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(grid->CellString(r, c), expected[r][c]) << r << "," << c;
      texts += std::string(expected[r][c]).size();
    }
  // The header and the twelve cells' places take 104 bytes; the texts follow with no slack.
  EXPECT_EQ(packet.str().size(), 104 + texts);
}

TEST(CVoucherDataTest, AnEmptyStoreSendsNoVoucher) {
  ui::MessageRecorder messages;
  CVoucherData store;
  EXPECT_EQ(store.SendNewVoucher(1), -1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "没有数据");
}

}  // namespace
}  // namespace koval::client
