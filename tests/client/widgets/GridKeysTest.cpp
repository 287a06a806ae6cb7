/*
 * Checks the rules that turn a key pressed in a grid cell into the next step, using plain row and
 * column numbers instead of a grid on screen. Each table lists a key, a starting cell and the
 * expected step as short text, which Describe makes from the CellStep returned. The three kinds of
 * grid differ in how they wrap, what they do at their edges and whether an editor opens after the
 * move. The last test covers the translation from Qt key codes that comes before these rules.
 */
#include "client/widgets/GridKeys.h"

#include <gtest/gtest.h>

#include <Qt>

#include "client/widgets/InPlaceEditor.h"

namespace koval::client {
namespace {

using Then = CellStep::Then;

// Writes a step as target and follow-up, such as "2,1 editor". Row and column are read only when
// the step moves; otherwise the text starts with "stay", so "stay editor" (reopen in place) and
// "stay" (do nothing) remain distinct.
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
  // Arrows that move leave the editor closed, while an arrow stopped at the edge reopens it in
  // place.
  const struct {
    GridKey key;
    int row, col;
    const char* step;
  } cases[] = {
      {GridKey::Enter, 1, 2, "1,3 editor"}, {GridKey::Enter, 1, 3, "2,1 editor"},
      {GridKey::Enter, 3, 3, "stay add"},   {GridKey::Right, 2, 1, "2,2"},
      {GridKey::Right, 2, 3, "3,1"},        {GridKey::Right, 3, 3, "stay editor"},
      {GridKey::Left, 2, 3, "2,2"},         {GridKey::Left, 2, 1, "1,3"},
      {GridKey::Left, 1, 1, "stay editor"}, {GridKey::Up, 1, 2, "stay editor"},
      {GridKey::Up, 3, 2, "2,2"},           {GridKey::Down, 3, 2, "stay editor"},
      {GridKey::Down, 1, 3, "2,3"},         {GridKey::Home, 2, 3, "2,1 editor"},
      {GridKey::End, 2, 1, "2,3 editor"},   {GridKey::Other, 2, 2, "stay"},
  };
  // The counts include the headings, so 4 and 4 make 3 the last row and column.
  for (const auto& c : cases)
    EXPECT_EQ(Describe(OperatorGridStep(c.key, c.row, c.col, 4, 4)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// A finance grid of two lines: rows 1 and 2, columns 0 to 5; Enter in its last cell adds a line
// in the voucher template and does nothing in the cashier and cost windows.
TEST(GridKeyMovesTest, TheFinanceGridsGoBackToColumnZeroAndAddALineWhereTheyMay) {
  // Left and Right reach column 0, but Home stops at column 1: from 2,4 it gives 2,1.
  const struct {
    GridKey key;
    int row, col;
    bool addsLine;
    const char* step;
  } cases[] = {
      {GridKey::Enter, 1, 1, true, "1,2 editor"},  {GridKey::Enter, 1, 5, true, "2,0 editor"},
      {GridKey::Enter, 2, 5, true, "stay add"},    {GridKey::Enter, 2, 5, false, "stay"},
      {GridKey::Right, 1, 5, false, "2,0"},        {GridKey::Left, 2, 0, false, "1,5"},
      {GridKey::Left, 1, 0, false, "stay editor"}, {GridKey::Left, 1, 1, false, "1,0"},
      {GridKey::Home, 2, 4, false, "2,1 editor"},  {GridKey::End, 2, 0, false, "2,5 editor"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(EditGridStep(c.key, c.row, c.col, 3, 6, c.addsLine)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// A log grid of two rows whose first reachable column is 1.
TEST(GridKeyMovesTest, TheLogGridWalksItsCellsAndNeverLeavesThem) {
  // No step here opens an editor or adds a row, and at the edges the answer is a bare "stay".
  const struct {
    GridKey key;
    int row, col;
    const char* step;
  } cases[] = {
      {GridKey::Enter, 1, 2, "1,3"}, {GridKey::Right, 1, 5, "2,1"}, {GridKey::Right, 2, 5, "stay"},
      {GridKey::Left, 2, 1, "1,5"},  {GridKey::Left, 1, 1, "stay"}, {GridKey::Up, 1, 3, "stay"},
      {GridKey::Up, 2, 3, "1,3"},    {GridKey::Down, 2, 3, "stay"}, {GridKey::Home, 2, 4, "2,1"},
      {GridKey::End, 1, 2, "1,5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(LogGridStep(c.key, c.row, c.col, 3, 6, 1, 1)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// Qt has separate codes for the main Return key and the keypad's Enter, and both must act alike. A
// letter becomes Other, which moves nothing.
TEST(GridKeyMovesTest, KeysNameTheirMoves) {
  EXPECT_EQ(GridKeyOf(Qt::Key_Return), GridKey::Enter);
  EXPECT_EQ(GridKeyOf(Qt::Key_Enter), GridKey::Enter);
  EXPECT_EQ(GridKeyOf(Qt::Key_End), GridKey::End);
  EXPECT_EQ(GridKeyOf(Qt::Key_A), GridKey::Other);
}

}  // namespace
}  // namespace koval::client
