#include "client/admin/GridKeyMoves.h"

#include <gtest/gtest.h>

#include <Qt>

namespace koval::client {
namespace {

using Then = CellStep::Then;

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
  for (const auto& c : cases)
    EXPECT_EQ(Describe(OperatorGridStep(c.key, c.row, c.col, 4, 4)), c.step)
        << static_cast<int>(c.key) << " at " << c.row << "," << c.col;
}

// A log grid of two rows whose first reachable column is 1.
TEST(GridKeyMovesTest, TheLogGridWalksItsCellsAndNeverLeavesThem) {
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

TEST(GridKeyMovesTest, KeysNameTheirMoves) {
  EXPECT_EQ(NavKeyOf(Qt::Key_Return), NavKey::Enter);
  EXPECT_EQ(NavKeyOf(Qt::Key_Enter), NavKey::Enter);
  EXPECT_EQ(NavKeyOf(Qt::Key_End), NavKey::End);
  EXPECT_EQ(NavKeyOf(Qt::Key_A), NavKey::Other);
}

}  // namespace
}  // namespace koval::client
