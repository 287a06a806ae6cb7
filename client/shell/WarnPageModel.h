#pragma once
// What one page of the alarm window shows, computed without widgets: the grid's head from the
// table's definition (one or two header rows), the saved column widths, and the alarm rows of the
// table's tree query with their numbers, highlights, blanked group values and padding.
//
// Column 0 is a marker column, column 1 the row number under "序号", columns 2 onward the
// table's fields in definition order. Widths and heights are in twips.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/ClientSession.h"
#include "common/PackedGrid.h"

namespace koval::client {

// Alignment codes of the grid: 1 left, 4 centred, 7 right; 9 is the grid's general alignment.
inline constexpr int32_t kAlignLeft = 1;
inline constexpr int32_t kAlignCentre = 4;
inline constexpr int32_t kAlignRight = 7;
inline constexpr int32_t kAlignGeneral = 9;

struct WarnField {
  int32_t id = 0;
  std::string caption;
  std::string upperCaption;
  int32_t typeCode = 1;  // 1 text, 2 integer, 3 real, 4 date
  int32_t width = 0;     // in characters
  int32_t align = 0;
  int32_t total = 0;
  std::string formula;
};

class WarnPageModel {
 public:
  static constexpr int32_t kRowHeight = 300;
  static constexpr std::string_view kRowNumberCaption = "序号";
  static constexpr std::string_view kMarker = "★";

  // "varchar" 1, "int" 2, "float" 3, "datetime" 4, anything else 1.
  static int32_t TypeCodeOf(std::string_view sqlType);
  // The fields of IShowTable::GridHead's answer, in its order.
  static std::vector<WarnField> FieldsOf(const PackedGrid& head);

  // The empty grid of one header row (1 by 1) before the definition is read, of a page in the
  // session whose account set's saved widths it reads.
  explicit WarnPageModel(const ClientSession& session);

  // The page's head from the table's definition (Billcore's grid head), with the widths saved for
  // the table in the session's account set; the page stays empty when the head cannot be read
  // (the operator has been told when Billcore cannot be created).
  void ReadHead(int32_t tableId, bool twoHeaderRows);
  // The table's alarm rows from its stored tree query; the head alone when they cannot be read.
  void ReadRows(int32_t tableId);

  void BuildHead(const std::vector<WarnField>& fields, bool twoHeaderRows);
  // Widths of a width file: a width of 0 or more replaces the column's width.
  void ApplySavedWidths(const std::vector<int32_t>& widths);
  // The rows of the tree query's answer (each row ending "\t;", each cell ending "\t"), after the
  // header rows.
  void LoadRows(std::string_view treeQueryRows);
  // The marker in column 0 of `row` alone; none for a header row.
  void MarkRow(int row);

  int Rows() const { return static_cast<int>(cells_.size()); }
  int Cols() const { return cols_; }
  int FixedRows() const { return fixedRows_; }
  int HeaderRows() const { return twoHeaderRows_ ? 2 : 1; }
  const std::string& Text(int row, int col) const { return cells_[row][col]; }
  int64_t RowData(int row) const { return rowData_[row]; }
  // Rows whose flag was 0: their cells from column 1 on get the highlight colour.
  bool Highlighted(int row) const { return highlighted_[row]; }
  int32_t ColWidth(int col) const { return colWidths_[col]; }
  int32_t ColAlignment(int col) const { return colAlign_[col]; }
  int32_t RowHeight(int row) const { return rowHeights_[row]; }
  bool MergeCol(int col) const { return mergeCols_[col]; }
  bool MergeRow(int row) const { return mergeRows_[row]; }
  const std::vector<WarnField>& Fields() const { return fields_; }

 private:
  void Resize(int rows, int cols);
  void AddRow(std::vector<std::string> texts, int64_t data, bool highlighted);
  void BlankGroupValues();
  void PadAlternateRows();

  // A pointer, not a reference: ReadHead starts the page afresh by assignment.
  const ClientSession* session_;
  std::vector<WarnField> fields_;
  bool twoHeaderRows_ = false;
  int cols_ = 1;
  int fixedRows_ = 1;
  std::vector<std::vector<std::string>> cells_;
  std::vector<int64_t> rowData_;
  std::vector<bool> highlighted_;
  std::vector<int32_t> rowHeights_;
  std::vector<bool> mergeRows_;
  std::vector<int32_t> colWidths_;
  std::vector<int32_t> colAlign_;
  std::vector<bool> mergeCols_;
};

}  // namespace koval::client
