/*
 * Exercises the decision rules behind print-settings pages by direct static calls on plain values,
 * with no window created. The page-style tests pass values through opening corrections, range
 * checks and date parsing. The note-grid tests map a key, a deletion or a cell position to the
 * next cell or editor. The font tests convert between a LogFont and list indexes in both
 * directions. Each test builds its own data, so the tests can run in any order, though steps
 * within one test often build on the values left by the step before.
 */
#include <gtest/gtest.h>

#include <Qt>

#include "print/FontPageRules.h"
#include "print/NoteGridRules.h"
#include "print/PageStyleForm.h"

namespace koval::pressroom {
namespace {

TEST(PageStyleForm, MarksSwitchAndTheCapitalsColumnIsOneAtATime) {
  // The mark is a two-character prefix, "X " or two spaces, so toggling swaps equal widths and
  // leaves the caption in place.
  EXPECT_EQ(PageStyleForm::Toggled("X 数量"), "  数量");
  EXPECT_EQ(PageStyleForm::Toggled(PageStyleForm::Toggled("  数量")), "  数量");

  std::vector<std::string> list = {"  品名", "X 数量", "  金额"};
  int chosen = 1;
  // Indexes are zero-based: marking entry 2 also clears the mark on entry 1, which chosen still
  // named on entry.
  PageStyleForm::ChooseCapitalsColumn(list, 2, chosen);
  EXPECT_EQ(list, (std::vector<std::string>{"  品名", "  数量", "X 金额"}));
  EXPECT_EQ(chosen, 2);
  // Choosing the marked entry unmarks it but keeps the chosen column.
  PageStyleForm::ChooseCapitalsColumn(list, 2, chosen);
  EXPECT_EQ(list, (std::vector<std::string>{"  品名", "  数量", "  金额"}));
  EXPECT_EQ(chosen, 2);
  // Index 5 lies past the three entries, so the chosen column must stay at 2.
  PageStyleForm::ChooseCapitalsColumn(list, 5, chosen);
  EXPECT_EQ(chosen, 2);
}

TEST(PageStyleForm, OpeningCorrectsFinanceLinesAndTheStartPage) {
  PageStyleValues values;
  values.financeLines = 1;
  values.startPage = -3;
  PageStyleForm::Opening(values);
  // Finance lines bring unit captions with them, so opening with financeLines at 1 must leave
  // unitCaptions at 1.
  EXPECT_EQ(values.unitCaptions, 1);
  EXPECT_EQ(values.startPage, 1);
}

TEST(PageStyleForm, NumbersNoPageCanTakeAreRefusedByTheirField) {
  struct Case {
    // A pointer to member lets one loop set any field and then check that the refusal names the
    // same one.
    int PageStyleValues::*value;
    int typed;
    std::optional<std::string> message;
  };
  // Both ends of a range are accepted: a row height of 10 passes while 51 is refused.
  const Case cases[] = {
      {&PageStyleValues::rowHeight, 0, "每行数据高度应在10到50之间"},
      {&PageStyleValues::rowHeight, 51, "每行数据高度应在10到50之间"},
      {&PageStyleValues::rowHeight, 10, std::nullopt},
      {&PageStyleValues::rowsPerForm, -5, "打印几条数据应在1到50之间"},
      {&PageStyleValues::rowsPerForm, 50, std::nullopt},
      {&PageStyleValues::startPage, -3, "打印起始页号不能小于1"},
      {&PageStyleValues::startPage, 0, "打印起始页号不能小于1"},
      {&PageStyleValues::startPage, 900, std::nullopt},
      {&PageStyleValues::leftShift, -10001, "向左偏移值应在-10000到10000之间"},
      // Hidden from the operator, so left as the drawer held them.
      {&PageStyleValues::formsPerPage, 0, std::nullopt},
      {&PageStyleValues::moneyDigits, 99, std::nullopt},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each case leave the typed field as the only possible cause of a refusal.
    PageStyleValues values;
    values.*c.value = c.typed;
    const auto refused = PageStyleForm::CheckNumbers(values);
    // This must be an ASSERT: after a mismatch, the dereferences of refused or c.message below
    // could read an empty optional.
    ASSERT_EQ(refused.has_value(), c.message.has_value()) << c.typed;
    if (!refused) continue;
    EXPECT_EQ(refused->message, *c.message);
    EXPECT_EQ(refused->value, c.value) << c.typed;
  }
}

TEST(PageStyleForm, PrintDatesAreReadAndWrittenWithTwoDigits) {
  // The separators vary, but the parts must form a real date: 2024-2-29 exists, 2023-2-29 does
  // not. Digits without separators are refused.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"2005-9-2", "2005-09-02"},     {"2005/09/20", "2005-09-20"}, {" 2024.2.29 ", "2024-02-29"},
      {"2024年3月1日", "2024-03-01"}, {"2023-2-29", std::nullopt},  {"2005-13-01", std::nullopt},
      {"20050920", std::nullopt},     {"明天", std::nullopt},       {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(PageStyleForm::ParsePrintDate(text), expected) << text;
}

TEST(NoteGridRules, KeysMoveAroundTheNotes) {
  using A = NoteGridRules::KeyAction;
  const int rows = 4;  // the caption row and three notes
  // Columns run from 0 to 4. Moving right from column 4 lands on column 1 of the next row,
  // skipping column 0, while moving left from column 0 lands on column 4 of the row above. A key
  // with nowhere to go reopens the same cell, except Return in the last cell, which asks for a new
  // row.
  const struct {
    int key;
    GridCell at;
    NoteGridRules::KeyResult expected;
  } cases[] = {
      {Qt::Key_Up, {1, 2}, {A::Reopen, {1, 2}}},     {Qt::Key_Up, {3, 3}, {A::Move, {2, 3}}},
      {Qt::Key_Down, {3, 2}, {A::Reopen, {3, 2}}},   {Qt::Key_Down, {1, 4}, {A::Move, {2, 4}}},
      {Qt::Key_Left, {2, 2}, {A::Move, {2, 1}}},     {Qt::Key_Left, {1, 0}, {A::Reopen, {1, 0}}},
      {Qt::Key_Left, {2, 0}, {A::Move, {1, 4}}},     {Qt::Key_Right, {2, 3}, {A::Move, {2, 4}}},
      {Qt::Key_Right, {2, 4}, {A::Move, {3, 1}}},    {Qt::Key_Right, {3, 4}, {A::Reopen, {3, 4}}},
      {Qt::Key_Return, {2, 2}, {A::Move, {2, 3}}},   {Qt::Key_Enter, {2, 4}, {A::Move, {3, 1}}},
      {Qt::Key_Return, {3, 4}, {A::AddRow, {3, 4}}}, {Qt::Key_Home, {2, 3}, {A::Move, {2, 1}}},
      {Qt::Key_End, {2, 2}, {A::Move, {2, 4}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NoteGridRules::OnKey(c.key, c.at, rows), c.expected)
        << c.key << " at " << c.at.row << "," << c.at.col;
}

TEST(NoteGridRules, TheRowAfterADeleteAndTheFirstBlankCell) {
  // The arguments are the deleted row and the row count before deletion, caption included. With a
  // count of 1 there is no note row to delete.
  EXPECT_EQ(NoteGridRules::RowAfterDelete(1, 1), std::nullopt);
  EXPECT_EQ(NoteGridRules::RowAfterDelete(1, 2), 0);
  // Deleting the last row, 3 of 4, selects the one above; deleting row 2 keeps 2, where the next
  // note moves up.
  EXPECT_EQ(NoteGridRules::RowAfterDelete(3, 4), 2);
  EXPECT_EQ(NoteGridRules::RowAfterDelete(2, 4), 2);
  EXPECT_EQ(NoteGridRules::RowAfterDelete(0, 4), std::nullopt);

  EXPECT_EQ(NoteGridRules::FirstIncompleteCell({{"a", "居左", "显示"}, {"b", "居中", "显示"}}),
            std::nullopt);
  // Grid positions are offset from the list: entry 1, piece 1 becomes row 2, column 3, because the
  // caption row and two leading columns come first. A piece of spaces counts as blank.
  EXPECT_EQ(NoteGridRules::FirstIncompleteCell({{"a", "居左", "显示"}, {"b", "  ", "显示"}}),
            (GridCell{2, 3}));
  // A line read with fewer pieces blocks the save until it is completed.
  EXPECT_EQ(NoteGridRules::FirstIncompleteCell({{"a", "居左"}}), (GridCell{1, 4}));
  EXPECT_EQ(NoteGridRules::FirstIncompleteCell({}), std::nullopt);
}

// A note row's text, position and show flag have their editors; the caption row, the marker, the
// number and a row past the grid's last have none.
TEST(NoteGridRules, TheNoteCellsOpenTheirEditors) {
  using Kind = client::CellEditor::Kind;
  // Rows 0 to 2 exist, so row 3 in the cases below is the first one past the end.
  const int rows = 3;
  struct Case {
    GridCell at;
    Kind kind;
    std::vector<std::string> items;
  } const cases[] = {
      {{1, 2}, Kind::Edit, {}},
      {{2, 3}, Kind::Combo, {"居左", "居中", "居右"}},
      {{1, 4}, Kind::Combo, {"显示", "不显示"}},
      {{1, 1}, Kind::None, {}},
      {{1, 0}, Kind::None, {}},
      {{0, 2}, Kind::None, {}},
      {{3, 2}, Kind::None, {}},
  };
  for (const Case& c : cases) {
    const client::CellEditor editor = NoteGridRules::EditorAt(c.at, rows, "居中");
    EXPECT_EQ(editor.kind, c.kind) << c.at.row << "," << c.at.col;
    std::vector<std::string> items;
    for (const client::ChoiceItem& item : editor.items) items.push_back(item.text);
    EXPECT_EQ(items, c.items) << c.at.row << "," << c.at.col;
  }
  const client::CellEditor note = NoteGridRules::EditorAt({1, 2}, rows, "合计");
  EXPECT_EQ(note.text, "合计");
  EXPECT_EQ(note.maxLength, NoteGridRules::kMaxNoteLength);
  // A list opens with the entry of the cell's text chosen.
  EXPECT_EQ(NoteGridRules::EditorAt({2, 3}, rows, "居中").selected, 1);
}

TEST(FontPageRules, StylesSizesAndFamilies) {
  const struct {
    int weight;
    int italic;
    int style;
  } styles[] = {{400, 0, 0}, {700, 0, 1}, {300, 0, 1}, {400, 1, 2}, {800, 1, 3}};
  // Any weight other than 400 counts as bold and adds 1, even the lighter 300; italic adds 2, so
  // 800 with italic gives 3.
  for (const auto& s : styles) {
    LogFont font;
    font.weight = s.weight;
    font.italic = static_cast<uint8_t>(s.italic);
    EXPECT_EQ(FontPageRules::StyleIndex(font), s.style) << s.weight << " " << s.italic;
  }
  LogFont font;
  font.weight = 300;
  // Applying a style overwrites both weight and italic, so the odd weight 300 becomes 400 here,
  // and style 1 then clears the italic flag.
  FontPageRules::ApplyStyle(font, 2);
  EXPECT_EQ(font.weight, 400);
  EXPECT_EQ(font.italic, 1);
  FontPageRules::ApplyStyle(font, 1);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.italic, 0);

  // A 9-point font on a 96 pixels-per-inch screen is 12 high and shows as "9".
  FontPageRules::ApplySize(font, 2, 96);
  // 9 points * 96 / 72 gives 12; the sign is negative because LogFont heights below zero measure
  // the character height rather than the cell.
  EXPECT_EQ(font.height, -12);
  EXPECT_EQ(FontPageRules::SizeIndex(font, 96), 2);
  font.height = -13;  // 9.75 points: the next size up
  EXPECT_EQ(FontPageRules::SizeIndex(font, 96), 3);
  // 200 pixels is 150 points, which matches no entry, hence -1.
  font.height = -200;
  EXPECT_EQ(FontPageRules::SizeIndex(font, 96), -1);

  // Halves round away from zero: -10.5 becomes -11 and 2.5 becomes 3.
  EXPECT_EQ(FontPageRules::MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(FontPageRules::MulDiv(5, 1, 2), 3);
  EXPECT_EQ(FontPageRules::FamilyIndex({"黑体", "宋体"}, "宋体"), 1);
  // A partial name is no match, and an unmatched name falls back to the first entry.
  EXPECT_EQ(FontPageRules::FamilyIndex({"黑体", "宋体"}, "宋"), 0);
  // A face not installed shows the family that draws it.
  EXPECT_EQ(
      FontPageRules::FamilyIndex({"A", "Noto Sans Mono CJK SC"}, "宋体", "Noto Sans Mono CJK SC"),
      1);
  EXPECT_EQ(FontPageRules::FamilyIndex({"A", "B"}, "宋体", "Noto Sans Mono CJK SC"), 0);
}

}  // namespace
}  // namespace koval::pressroom
