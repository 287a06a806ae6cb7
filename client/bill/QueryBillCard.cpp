// The query windows open this library's bill card on a double-click of a bill's line: it is
// installed there as the library loads, so the query library builds without the bill window.
#include "client/bill/CShowBillDlg.h"
#include "client/query/OtherWindows.h"

namespace koval::client {
namespace {

const bool kInstalledInQueries = [] {
  query::InstallBillCard(
      [](QWidget* parent, int32_t headTable, int32_t billId, const std::string& name) {
        CShowBillDlg::Open(parent, headTable, name, {}, billId);
      });
  return true;
}();

}  // namespace
}  // namespace koval::client
