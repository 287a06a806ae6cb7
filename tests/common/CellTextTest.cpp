/*
 * Checks how database values become cell texts under the different CellRule settings. The values
 * come from select statements run on the test server, so the field types are the database's own.
 * The last test follows the same conversion through GridFromRecordset into a PackedGrid.
 */
#include "common/CellText.h"

#include <gtest/gtest.h>

#include "common/PackedGrid.h"
#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"

namespace koval {
namespace {

// An SQL expression and the text expected for it under Billcore, GatehouseTrimBoth and
// GatehouseTrimRight, in that order.
struct Case {
  const char* expression;
  const char* billcore;
  const char* gatehouseBoth;
  const char* gatehouseRight;
};

// Floats and numerics get eight decimals under Billcore and nothing under the two Gatehouse rules;
// -1e-9 rounds to zero but keeps its sign. A bigint is cut to its low 32 bits: 4294967297 is 2^32
// + 1 and shows as 1. The date 1900-01-01 is blank only under Billcore, and a year below 1000 is
// padded with a blank, not a zero.
TEST(CellText, ValuesBecomeTextsByEachServersRule) {
  const Case cases[] = {
      {"null::varchar", "", "", ""},
      {"true", "", "", ""},
      {"12.34::money", "", "", ""},
      {"42::smallint", "42", "42", "42"},
      {"-7::int", "-7", "-7", "-7"},
      {"12.5::float", "12.50000000", "", ""},
      {"2.675::float", "2.67500000", "", ""},
      {"-1e-9::float", "-0.00000000", "", ""},
      {"1e20::float", "100000000000000000000.00000000", "", ""},
      {"4294967297::bigint", "1", "1", "1"},
      {"0::float", "0.00000000", "", ""},
      {"2.5::numeric", "2.50000000", "", ""},
      {"date '1900-01-01'", "", "1900-01-01", "1900-01-01"},
      {"timestamp '2024-03-05 10:11:12'", "2024-03-05", "2024-03-05", "2024-03-05"},
      {"date '0987-12-01'", " 987-12-01", " 987-12-01", " 987-12-01"},
      {"'ab   '::varchar", "ab", "ab", "ab"},
      {"'  ab'::varchar", "  ab", "ab", "  ab"},
      {"'三个字'::varchar", "三个字", "三个字", "三个字"},
  };
  db::Connection c;
  test::TestServer::Get().Open(c);
  for (const Case& k : cases) {
    db::Recordset rs = c.Execute(std::string("select ") + k.expression);
    db::Field f = rs.Fields(0);
    EXPECT_EQ(CellText(f, CellRule::Billcore), k.billcore) << k.expression;
    EXPECT_EQ(CellText(f, CellRule::GatehouseTrimBoth), k.gatehouseBoth) << k.expression;
    EXPECT_EQ(CellText(f, CellRule::GatehouseTrimRight), k.gatehouseRight) << k.expression;
  }
}

// GatehouseAsIs keeps the blanks on both sides, and IntegerAll gives digits for an integer column
// and a varchar column alike.
TEST(CellText, TheReaderRulesOfTwoGatehouseMethods) {
  db::Connection c;
  test::TestServer::Get().Open(c);
  db::Recordset rs = c.Execute("select '  x  '::varchar, 7::int, '12'::varchar");
  EXPECT_EQ(CellText(rs.Fields(0), CellRule::GatehouseAsIs), "  x  ");
  EXPECT_EQ(CellText(rs.Fields(1), CellRule::IntegerAll), "7");
  EXPECT_EQ(CellText(rs.Fields(2), CellRule::IntegerAll), "12");
}

TEST(CellText, ThreeChineseCharactersTakeNineUtf8Bytes) {
  db::Connection c;
  test::TestServer::Get().Open(c);
  db::Recordset rs = c.Execute("select '三个字'::varchar");
  EXPECT_EQ(CellText(rs.Fields(0), CellRule::Billcore).size(), 9u);
}

TEST(CellText, GridFromRecordsetReadsEveryRow) {
  db::Connection c;
  test::TestServer::Get().Open(c);
  db::Recordset rs = c.Execute("select g, 'r' || g from generate_series(1, 3) g");
  auto grid = PackedGrid::FromVariant(GridFromRecordset(rs, 2, CellRule::Billcore));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Rows(), 3);
  // Rows and columns count from 0, so this is the second column of the third row.
  EXPECT_EQ(grid->Cell(2, 1), "r3");
  // GridFromRecordset leaves the recordset closed, so a caller cannot go on reading from it.
  EXPECT_FALSE(rs.IsOpen());
}

}  // namespace
}  // namespace koval
