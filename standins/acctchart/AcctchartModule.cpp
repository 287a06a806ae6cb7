// The Acctchart library: its object map and its exported entry points.
#include "platform/com/ServerModule.h"
#include "standins/acctchart/Subject.h"

namespace koval::acctchart {
namespace {

const com::ServerModule& AcctchartModule() {
  static const com::ServerModule module{"Acctchart", {com::Class<Subject>("Subject")}};
  return module;
}

}  // namespace
}  // namespace koval::acctchart

KOVAL_SERVER_EXPORTS(koval::acctchart::AcctchartModule)
