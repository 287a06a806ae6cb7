// The module windows of this library: the bill query window for bill queries (kind 6), the tree
// query window for tree queries with and without detail (8, 9), the account-book window for
// detail ledgers (10).
#include "client/query/CAccountDetailDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CQueryTreeDlg.h"

namespace koval::client {
namespace {

const ModuleWindowRegistration kBillQuery({6}, [](QWidget* parent) -> CModuleWindow* {
  return new CQueryBillDlg(parent);
});
const ModuleWindowRegistration kTreeQuery({8, 9}, [](QWidget* parent) -> CModuleWindow* {
  return new CQueryTreeDlg(parent);
});
const ModuleWindowRegistration kAccountBook({10}, [](QWidget* parent) -> CModuleWindow* {
  return new CAccountDetailDlg(parent);
});

}  // namespace
}  // namespace koval::client
