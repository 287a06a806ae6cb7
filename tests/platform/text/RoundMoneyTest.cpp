#include "platform/text/RoundMoney.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"

namespace koval::text {
namespace {

struct Case {
  double value;
  int places;
  const char* rounded;
};

// Ties written in decimal but stored below or at their half in binary, negative halves, a sign
// on what rounds to nothing, carries into a new digit, and values far from the cent.
const Case kCases[] = {
    {2.675, 2, "2.68"},
    {1.005, 2, "1.01"},
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {-2.675, 2, "-2.68"},
    {1234.565, 2, "1234.57"},
    {0.285, 2, "0.29"},
    {-0.001, 2, "0.00"},
    {-0.005, 2, "-0.01"},
    {0.0049, 2, "0.00"},
    {0.006, 2, "0.01"},
    {0, 2, "0.00"},
    {9.995, 2, "10.00"},
    {999999999999.995, 2, "1000000000000.00"},
    {-123456.25, 2, "-123456.25"},
    {1e20, 2, "100000000000000000000.00"},
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {1.00005, 4, "1.0001"},
    {12.345678915, 8, "12.34567892"},
    {1.0 / 3, 6, "0.333333"},
};

TEST(RoundMoney, HalfAwayFromZeroOnTheDecimalAsWritten) {
  for (const Case& c : kCases)
    EXPECT_EQ(RoundMoneyText(c.value, c.places), c.rounded) << c.value << "/" << c.places;
  EXPECT_DOUBLE_EQ(RoundMoney(2.675), 2.68);
  EXPECT_DOUBLE_EQ(RoundMoney(-0.125), -0.13);
}

TEST(RoundMoney, NoNumberKeepsPrintfsText) {
  EXPECT_EQ(RoundMoneyText(std::nan("")), "nan");
  EXPECT_EQ(RoundMoneyText(-INFINITY), "-inf");
}

// The rule is the database's: every case rounds there, through the same fragment the middle
// tier's statements use, to the same text.
TEST(RoundMoney, AgreesWithTheDatabasesRound) {
  db::Connection c;
  test::TestServer::Get().Open(c);
  for (const Case& k : kCases) {
    const std::string sql = "select " + RoundMoneySql("$1::float8", k.places) + "::text";
    db::Recordset rs = c.Execute(sql, {k.value});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields(0).AsText(), RoundMoneyText(k.value, k.places)) << k.value;
  }
}

}  // namespace
}  // namespace koval::text
