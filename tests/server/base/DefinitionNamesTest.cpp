/*
 * Checks how database names are made from definition ids and titles: a prefix with the id, folding
 * to lower case, quoting for statements, and cutting to the identifier limit. Cutting must give
 * the same result each time, because a view is found again by building its name anew.
 */
#include "server/base/DefinitionNames.h"

#include <gtest/gtest.h>

namespace koval::server {
namespace {

TEST(DefinitionNames, GeneratedNamesFollowTheDefinitionIds) {
  EXPECT_EQ(DataTableName(12), "ta_12");
  EXPECT_EQ(FieldColumnName(80), "l_80");
  EXPECT_EQ(HeadColumnName(4), "ll_4");
  EXPECT_EQ(CompanionColumnName(109), "Al_109");
  EXPECT_EQ(DefinitionViewName(13, "采购入库单明细"), "ta_13采购入库单明细");
  EXPECT_EQ(ViewColumnAlias("l_80", "产品"), "l_80_产品");
}

TEST(DefinitionNames, QuotingFoldsLettersAsUnquotedNamesFold) {
  EXPECT_EQ(SqlName("Al_109"), "\"al_109\"");
  // A quote inside the name is doubled, so it cannot end the quoted name early.
  EXPECT_EQ(SqlName("ta_5Mix\"ed"), "\"ta_5mix\"\"ed\"");
  EXPECT_EQ(DefinitionViewName(5, "ABC"), "ta_5abc");
}

TEST(DefinitionNames, StatementsNameTablesAndColumnsByTheirFoldedQuotedNames) {
  EXPECT_EQ(quoted::Table(12), "\"ta_12\"");
  EXPECT_EQ(quoted::Column(80), "\"l_80\"");
  EXPECT_EQ(quoted::HeadColumn(4), "\"ll_4\"");
  EXPECT_EQ(quoted::Companion(109), "\"al_109\"");
}

TEST(DefinitionNames, LongNamesAreCutWithAHashOfTheWholeName) {
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";  // 60 bytes
  std::string a = DefinitionViewName(258, twenty + "甲");
  std::string b = DefinitionViewName(258, twenty + "乙");
  EXPECT_LE(a.size(), kIdentifierLimit);
  EXPECT_LE(b.size(), kIdentifierLimit);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, 6), "ta_258");
  EXPECT_EQ(a, DefinitionViewName(258, twenty + "甲"));  // found again by the same rule
  // Cut at a character boundary: what is kept before the hash is whole characters.
  std::string kept = a.substr(0, a.find('~'));
  // The 6 is the length of "ta_258"; the characters after it take 3 bytes each.
  EXPECT_EQ((kept.size() - 6) % 3, 0u);
  // Nine bytes are the tilde and eight more for the hash.
  EXPECT_EQ(a.size() - kept.size(), 9u);
}

TEST(DefinitionNames, NamesWithinTheLimitStayWhole) {
  // "ta_1234" takes 7 bytes, so the whole name is exactly 63.
  const std::string name(63 - 7, 'x');
  EXPECT_EQ(DefinitionViewName(1234, name), "ta_1234" + name);
  EXPECT_EQ(FitIdentifier(std::string(63, 'a')), std::string(63, 'a'));
  EXPECT_NE(FitIdentifier(std::string(64, 'a')), std::string(63, 'a'));
}

}  // namespace
}  // namespace koval::server
