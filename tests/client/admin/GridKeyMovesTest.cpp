/*
 * Checks how a key pressed in a grid cell becomes the next step: move to a cell, show the editor,
 * add a row or stay. Tables of cases run through the step functions of the operators, finance and
 * log grids, and Describe turns the resulting CellStep into a short text to compare with the
 * expected one. A last test covers the step before that, from Qt key codes to NavKey. The
 * functions get the cell and the grid size as arguments, so no window or login is needed.
 */
#include "client/admin/GridKeyMoves.h"

#include <gtest/gtest.h>

#include <Qt>

namespace koval::client {
namespace {

using Then = CellStep::Then;

// Row and column are printed only when the step moves, so their values are not compared for a step
// that stays. A move to row 2, column 1 with the editor reads "2,1 editor"; a bare "stay" means
// nothing happens.
std::string Describe(const CellStep& step) {
  std::string text =
      step.moves ? std::to_string(step.row) + "," + std::to_string(step.col) : std::string("stay");
  switch (step.then) {
    case Then::ShowEditor:
      return text + " editor";
    case Then::AddRow:
      return text + " add";
    case Then::Nothing:
      break;
  }
  return text;
}

// An operators grid of three operators: rows 1 to 3, columns 1 to 3.
TEST(GridKeyMovesTest, TheOperatorsGridMovesReopensTheEditorOrAddsAnOperator) {
  const struct {
    NavKey key;
    int row, col;
    const char* step;
  } cases[] = {
      {NavKey::Enter, 1, 2, "1,3 editor"}, {NavKey::Enter, 1, 3, "2,1 editor"},
      {NavKey::Enter, 3, 3, "stay add"},   {NavKey::Right, 2, 1, "2,2"},
      {NavKey::Right, 2, 3, "3,1"},        {NavKey::Right, 3, 3, "stay editor"},
      {NavKey::Left, 2, 3, "2,2"},         {NavKey::Left, 2, 1, "1,3"},
      {NavKey::Left, 1, 1, "stay editor"}, {NavKey::Up, 1, 2, "stay editor"},
      {NavKey::Up, 3, 2, "2,2"},           {NavKey::Down, 3, 2, "stay editor"},
      {NavKey::Down, 1, 3, "2,3"},         {NavKey::Home, 2, 3, "2,1 editor"},
      {NavKey::End, 2, 1, "2,3 editor"},   {NavKey::Other, 2, 2, "stay"},
  };
  // The sizes 4 and 4 count the heading row and column 0, so the last cell is 3,3. Enter at 1,3
  // wraps to 2,1, while at 3,3 no row follows and an operator is added.
  for (const auto& c : cases)
    EXPECT_EQ(Describe(OperatorGridStep(c.key, c.row, c.col, 4, 4)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// A finance grid of two lines: rows 1 and 2, columns 0 to 5; Enter in its last cell adds a line
// in the voucher template and does nothing in the cashier and cost windows.
TEST(GridKeyMovesTest, TheFinanceGridsGoBackToColumnZeroAndAddALineWhereTheyMay) {
  // Left can enter column 0 (1,1 to 1,0), yet Home stops at column 1 (2,4 to 2,1).
  const struct {
    NavKey key;
    int row, col;
    bool addsLine;
    const char* step;
  } cases[] = {
      {NavKey::Enter, 1, 1, true, "1,2 editor"},  {NavKey::Enter, 1, 5, true, "2,0 editor"},
      {NavKey::Enter, 2, 5, true, "stay add"},    {NavKey::Enter, 2, 5, false, "stay"},
      {NavKey::Right, 1, 5, false, "2,0"},        {NavKey::Left, 2, 0, false, "1,5"},
      {NavKey::Left, 1, 0, false, "stay editor"}, {NavKey::Left, 1, 1, false, "1,0"},
      {NavKey::Home, 2, 4, false, "2,1 editor"},  {NavKey::End, 2, 0, false, "2,5 editor"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(EditGridStep(c.key, c.row, c.col, 3, 6, c.addsLine)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// A log grid of two rows whose first reachable column is 1.
TEST(GridKeyMovesTest, TheLogGridWalksItsCellsAndNeverLeavesThem) {
  // No step here shows an editor or adds a row; at an edge the result is a plain "stay".
  const struct {
    NavKey key;
    int row, col;
    const char* step;
  } cases[] = {
      {NavKey::Enter, 1, 2, "1,3"}, {NavKey::Right, 1, 5, "2,1"}, {NavKey::Right, 2, 5, "stay"},
      {NavKey::Left, 2, 1, "1,5"},  {NavKey::Left, 1, 1, "stay"}, {NavKey::Up, 1, 3, "stay"},
      {NavKey::Up, 2, 3, "1,3"},    {NavKey::Down, 2, 3, "stay"}, {NavKey::Home, 2, 4, "2,1"},
      {NavKey::End, 1, 2, "1,5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(LogGridStep(c.key, c.row, c.col, 3, 6, 1, 1)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// Qt gives the main Return key and the keypad Enter different codes, and both must act as Enter.
TEST(GridKeyMovesTest, KeysNameTheirMoves) {
  EXPECT_EQ(NavKeyOf(Qt::Key_Return), NavKey::Enter);
  EXPECT_EQ(NavKeyOf(Qt::Key_Enter), NavKey::Enter);
  EXPECT_EQ(NavKeyOf(Qt::Key_End), NavKey::End);
  EXPECT_EQ(NavKeyOf(Qt::Key_A), NavKey::Other);
}

}  // namespace
}  // namespace koval::client
