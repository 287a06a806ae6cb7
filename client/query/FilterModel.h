#pragma once
// What the locate-conditions dialog "定位条件" does, without widgets: an entry-date range, a
// bill-number range, a recorder and up to eight head-field conditions of one bill type, and on
// OK the numbers of the bills that match (IQueryBill::FillDataID), which its opener keeps.
// CFilterDlg shows it.
#include <QDate>
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/HeadConditions.h"
#include "client/shell/ClientSession.h"

namespace koval::client::query {

class FilterModel {
 public:
  explicit FilterModel(ClientSession& session) : session_(session) {}

  // Input: the bill type's head table.
  int32_t m_nBillTableID = 0;
  // Output: the matching bills.
  std::vector<int32_t> m_arrFoundBillIds;

  QDate m_dtFrom;
  QDate m_dtTo;
  std::string m_strRecorder;    // combo 1000
  std::string m_strNumberFrom;  // 1092
  std::string m_strNumberTo;    // 1095
  // The account set's operators, offered as recorders (and auditors), sorted.
  std::vector<std::string> m_arrOperators;

  // The dialog's start: the dates (from the first of today's month to today), the head fields
  // with their combo rows filled, and the operators.
  void OnInitDialog(const QDate& today);
  HeadConditions& Conditions() { return conditions_; }
  const HeadConditions& Conditions() const { return conditions_; }
  std::string BuildLocateFilter() const;
  // OK: true when bills were found (the dialog ends); otherwise the operator has been told why,
  // or the call failed, and the dialog stays.
  bool OnOK();

 private:
  ClientSession& session_;
  void LoadOperators();

  HeadConditions conditions_;
};

}  // namespace koval::client::query
