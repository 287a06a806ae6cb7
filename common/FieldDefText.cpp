/*
 * Parses the designers' field lists into typed rows. ReadRows drives a TabRowReader and hands each
 * row to a callback that takes the cells one after another; nothing addresses a cell by number, so
 * the order of the reads is the format. Moving, adding or dropping a read shifts the meaning of
 * every cell after it.
 */
#include "common/FieldDefText.h"

#include "common/TabRowText.h"
#include "platform/text/Trim.h"

namespace koval {
namespace {

int FlagWhen(std::string_view cell, std::string_view word) {
  return cell == word ? 1 : 0;
}

// Takes cells 1 to 4. Tree and bill detail rows derive from BasicFieldRow and call this first,
// then go on from cell 5.
void ReadBasicCells(TabRowReader& reader, BasicFieldRow& row) {
  row.name = reader.NextCell();
  row.dataType = FieldTypeToSql(reader.NextCell());
  row.width = reader.NextInt();
  row.align = AlignWordToCode(reader.NextCell());
}

template <class Row, class ReadCells>
std::vector<Row> ReadRows(std::string_view text, ReadCells readCells) {
  std::vector<Row> rows;
  TabRowReader reader(text);
  while (reader.NextRow()) {
    // A fresh Row each time, so no value carries over from the row before.
    Row row;
    readCells(reader, row);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// Matches the exact word only; 字符型 needs no test because it shares the fallback with unknown
// words.
std::string FieldTypeToSql(std::string_view word) {
  if (word == "整数型") return "int";
  if (word == "浮点型") return "float";
  if (word == "日期型") return "datetime";
  return "varchar";
}

int AlignWordToCode(std::string_view word) {
  if (word == "居中") return 4;
  if (word == "居右") return 7;
  return 1;
}

std::string ControlTypeToSql(std::string_view word) {
  if (word == "日期") return "datetime";
  if (word == "数字" || word == "组合框") return "int";
  return "varchar";
}

std::vector<BasicFieldRow> ReadBasicFieldRows(std::string_view text) {
  return ReadRows<BasicFieldRow>(text, ReadBasicCells);
}

std::vector<TreeFieldRow> ReadTreeFieldRows(std::string_view text) {
  return ReadRows<TreeFieldRow>(text, [](TabRowReader& reader, TreeFieldRow& row) {
    ReadBasicCells(reader, row);
    row.sourceTable = reader.NextInt();
    row.sourceField = reader.NextInt();
    row.treeShow = reader.NextInt();
    row.thousands = reader.NextInt();
  });
}

std::vector<BillHeadRow> ReadBillHeadRows(std::string_view text) {
  return ReadRows<BillHeadRow>(text, [](TabRowReader& reader, BillHeadRow& row) {
    row.state = reader.NextInt();
    row.station = reader.NextInt();
    row.caption = reader.NextCell();
    row.controlWord = reader.NextCell();
    row.sourceTable = reader.NextInt();
    // Kept as text because the number alone cannot tell the cases apart: "0" and "00" both give
    // field id 0, but only "0" or an empty cell sets noSourceField.
    const std::string_view field = reader.NextCell();
    row.sourceField = text::LeadingInt(field);
    row.noSourceField = field.empty() || field == "0";
    row.notNull = FlagWhen(reader.NextCell(), "不允许为空");
  });
}

std::vector<BillDetailRow> ReadBillDetailRows(std::string_view text) {
  return ReadRows<BillDetailRow>(text, [](TabRowReader& reader, BillDetailRow& row) {
    // The 16 cells are these 4, then 5 to 11 for figures, source, formula and tree, 12 to 15 for
    // the flag words and 16 for the double head.
    ReadBasicCells(reader, row);
    row.total = reader.NextInt();
    row.thousands = reader.NextInt();
    row.sourceTable = reader.NextInt();
    row.sourceField = reader.NextInt();
    row.formula = reader.NextCell();
    row.derive = reader.NextInt();
    row.tree = reader.NextInt();
    row.notNull = FlagWhen(reader.NextCell(), "不允许为空");
    row.unchanged = FlagWhen(reader.NextCell(), "不改变");
    row.discount = FlagWhen(reader.NextCell(), "是");
    row.alter = FlagWhen(reader.NextCell(), "允许");
    std::string_view second = reader.NextCell();
    // The fallback relies on the name having been read from cell 1 already.
    row.doubleHeadName = second.empty() ? row.name : std::string(second);
  });
}

}  // namespace koval
