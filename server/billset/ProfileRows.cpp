/*
 * Turns field and head-control specs into definition rows, one row per spec and in the order
 * given, so an empty list yields no rows. Field types pass through a Chinese word, which a
 * converter then turns into the stored type or alignment; the basic, tree and body rows share that
 * step. Head rows take a separate path and keep the control word itself as text.
 */
#include "server/billset/ProfileRows.h"

#include <string>
#include <string_view>

namespace koval::delivered {
namespace {

// The words a designer would have sent for the profile's fields.
std::string_view TypeWord(FieldType type) {
  switch (type) {
    case FieldType::Int:
      return "整数型";
    case FieldType::Real:
      return "浮点型";
    case FieldType::Date:
      return "日期型";
    default:
      return "字符型";
  }
}

// Int and Real both reach the default, so figures get the right-aligned word.
std::string_view AlignWord(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "居左";
    case FieldType::Date:
      return "居中";
    default:
      return "居右";
  }
}

int Width(FieldType type) {
  return type == FieldType::Text ? 100 : 80;
}

std::string_view ControlWord(Control control) {
  switch (control) {
    case Control::Combo:
      return "组合框";
    case Control::Date:
      return "日期";
    case Control::Number:
      return "数字";
    default:
      return "编辑框";
  }
}

BasicFieldRow Basic(const FieldSpec& field) {
  return {.name = std::string(field.name),
          .dataType = FieldTypeToSql(TypeWord(field.type)),
          .width = Width(field.type),
          .align = AlignWordToCode(AlignWord(field.type))};
}

}  // namespace

std::vector<BasicFieldRow> BasicRows(const std::vector<FieldSpec>& fields) {
  std::vector<BasicFieldRow> rows;
  for (const FieldSpec& field : fields) rows.push_back(Basic(field));
  return rows;
}

std::vector<TreeFieldRow> TreeRows(const std::vector<FieldSpec>& fields) {
  std::vector<TreeFieldRow> rows;
  for (const FieldSpec& field : fields) {
    TreeFieldRow row;
    // Assigns only the base part of the row; the members TreeFieldRow adds are set below.
    static_cast<BasicFieldRow&>(row) = Basic(field);
    row.sourceTable = field.sourceTable;
    row.sourceField = field.sourceField;
    // Tested before this row is appended, so only the first is 1: three fields give 1, 0, 0. The
    // order of the input therefore decides which field shows.
    row.treeShow = rows.empty() ? 1 : 0;  // the picker shows the name
    row.thousands = field.type == FieldType::Real ? 1 : 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<BillDetailRow> BodyRows(const std::vector<FieldSpec>& fields) {
  std::vector<BillDetailRow> rows;
  for (const FieldSpec& field : fields) {
    BillDetailRow row;
    static_cast<BasicFieldRow&>(row) = Basic(field);
    row.thousands = field.type == FieldType::Real ? 1 : 0;
    row.sourceTable = field.sourceTable;
    row.sourceField = field.sourceField;
    row.tree = PickedFromTree(field) ? 1 : 0;
    row.unchanged = field.unchanged ? 1 : 0;
    row.derive = field.derive;
    // Copies the name that Basic filled in above, so it must stay after that assignment.
    row.doubleHeadName = row.name;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<BillHeadRow> HeadRows(const std::vector<HeadSpec>& heads) {
  std::vector<BillHeadRow> rows;
  // The station is worked out before the row is appended, so it counts from 1: the third head
  // finds two rows and gets 3.
  for (const HeadSpec& head : heads)
    rows.push_back({.state = 1,
                    .station = static_cast<int>(rows.size()) + 1,
                    .caption = std::string(head.caption),
                    .controlWord = std::string(ControlWord(head.control)),
                    .sourceTable = head.sourceTable,
                    .sourceField = head.sourceField});
  return rows;
}

}  // namespace koval::delivered
