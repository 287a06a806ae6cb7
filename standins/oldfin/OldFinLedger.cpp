/*
 * Defines the month tables of a ledger, with the same fifteen columns for each of the twelve
 * months, and has AccessFile write them all as one new file.
 */
#include "standins/oldfin/OldFinLedger.h"

namespace koval::oldfin {

std::string MonthTable(int month) {
  return "l_pz" + std::to_string(month);
}

const std::vector<Column>& VoucherLineColumns() {
  // The T lines of a new ledger, and so its rows, follow this order; a ledger already made keeps
  // the order of its own T lines.
  static const std::vector<Column> columns = {
      {"makedate", ColumnType::Text, 20},
      {"sysdate", ColumnType::Text, 20},
      {"followBill", ColumnType::Integer},
      {"warrantType", ColumnType::Text, 10},
      {"warrantNumber", ColumnType::Integer},
      {"brief", ColumnType::Text, 255},
      {"subjectNumber", ColumnType::Text, 50},
      {"loanTag", ColumnType::Integer},
      {"naturalMoney", ColumnType::Number},
      {"amount", ColumnType::Number},
      {"foreignMoney", ColumnType::Number},
      {"writeName", ColumnType::Text, 50},
      {"rate", ColumnType::Number},
      {"tag", ColumnType::Integer},
      {"masterName", ColumnType::Text, 255},
  };
  return columns;
}

void CreateLedger(const std::filesystem::path& path) {
  std::vector<TableDef> months;
  for (int month = 1; month <= 12; ++month)
    months.push_back({MonthTable(month), VoucherLineColumns()});
  AccessFile::Create(path, months);
}

}  // namespace koval::oldfin
