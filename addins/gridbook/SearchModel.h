#pragma once
// What the document list SearchDlg shows and decides, without widgets: every stored document of
// a table with its number, date and maker, and the number the operator's choice gives.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::gridbook {

struct DocumentRow {
  std::string number;
  std::string date;
  std::string maker;
  int32_t value = 0;  // the number as an integer, what a choice gives
};

class SearchModel {
 public:
  // The table's documents from the service; an empty list, the operator told, when the service
  // cannot be reached or the call fails.
  void Load(int32_t tableId);
  const std::vector<DocumentRow>& Rows() const { return rows_; }

  // OK or a double click with the row chosen (-1: none): its number; nullopt with no rows (and
  // nothing said) or no row chosen (the operator told to choose one).
  std::optional<int32_t> Choose(int row) const;

 private:
  std::vector<DocumentRow> rows_;
};

}  // namespace koval::gridbook
