// The keys the client's texts promise, read from the texts themselves.
#include "client/widgets/AltKeys.h"

#include <gtest/gtest.h>

#include <QString>

namespace koval::client {
namespace {

TEST(AltKeysTest, ATextPromisesTheKeyAfterAltPlus) {
  const std::pair<const char*, int> cases[] = {
      {"保存(快捷键 ALT+S)", Qt::Key_S},
      {"过滤查询列 (快捷键 ALT+V)", Qt::Key_V},
      {"在单据中插入一条记录(快捷键 alt+e)", Qt::Key_E},
      {"第二栏(快捷键 ALT+2)", Qt::Key_2},
      {"计算器", 0},
      {"ALT+", 0},
  };
  for (const auto& [text, key] : cases)
    EXPECT_EQ(AltKeys::PromisedKey(QString::fromUtf8(text)), key) << text;
}

}  // namespace
}  // namespace koval::client
