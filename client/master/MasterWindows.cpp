// The master-data windows the main view makes by module kind: the code-table editor for basic
// tables, the product window for trees (with and without detail items), the bill-of-materials
// editor for compositions.
#include "client/master/CBankDlg.h"
#include "client/master/CBomDlg.h"
#include "client/master/CCpDlg.h"

namespace koval::client {
namespace {

const ModuleWindowRegistration kCodeTables({1}, [](QWidget* parent) -> CModuleWindow* {
  return new CBankDlg(parent);
});
const ModuleWindowRegistration kProductTrees({2, 7}, [](QWidget* parent) -> CModuleWindow* {
  return new CCpDlg(parent);
});
const ModuleWindowRegistration kBillsOfMaterials({13}, [](QWidget* parent) -> CModuleWindow* {
  return new CBomDlg(parent);
});

}  // namespace
}  // namespace koval::client
