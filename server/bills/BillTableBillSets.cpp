// The methods that serve the bill sets delivered with the account-set template by their own
// layouts (the cost-component grid, the DW payment links and services, the LH statement, the
// item cards and the RQ contract services) are not built yet. Until they are, each ends as a
// call whose connection could not be made: nothing is read or written, nothing is shown, and the
// answer stays empty.
#include "server/bills/BillTable.h"

namespace koval {

Variant BillTable::FillCBBillGrid(int32_t, int32_t, const std::string&) {
  return Variant();
}
Variant BillTable::DWHKD(int32_t, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::SaveBillDataDW(int32_t, const Variant&, const std::string&, const std::string&,
                                  const std::string&, const std::string&, const std::string&,
                                  const std::string&, const std::string&) {
  return Variant();
}
Variant BillTable::FillBillGridDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::BillTagDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::DelDataDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::DW_TJD(int32_t, const std::string&) {
  return Variant();
}
Variant BillTable::DWSaveSJ(int32_t, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::UnAidDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::DelteDDDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::LHTHKD(int32_t, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::G_SaveKPID(int32_t, const std::string&, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::G_CheckCPBiLL(int32_t, int32_t, int32_t, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::G_ZYBMID(int32_t, int32_t, int32_t) {
  return Variant();
}
Variant BillTable::G_CPIDToBMName(const std::string&) {
  return Variant();
}
Variant BillTable::G_CPINFor(int32_t) {
  return Variant();
}
Variant BillTable::G_AlterKPNumber(int32_t) {
  return Variant();
}
Variant BillTable::G_AlterZT(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::FillCountDW(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::DWGJID() {
  return Variant();
}
Variant BillTable::RQ_FillBill(int32_t, int32_t) {
  return Variant();
}
Variant BillTable::RQ_FillBillGrid(int32_t, const std::string&, int32_t, const std::string&,
                                   const std::string&, const std::string&) {
  return Variant();
}
Variant BillTable::RQ_CheckHT(const std::string&, int32_t) {
  return Variant();
}
Variant BillTable::RQ_DBDZF() {
  return Variant();
}
Variant BillTable::RQ_DBD_AlterData(int32_t, int32_t, int32_t) {
  return Variant();
}

}  // namespace koval
