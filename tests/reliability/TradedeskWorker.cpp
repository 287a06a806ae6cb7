// A workstation's Tradedesk for the kill test, a process of its own that the test kills at a
// random moment: it logs in as Tradedesk starts (the login dialog's model, the session read),
// writes "ready", waits for "go", then does one piece of work as its windows do it and writes
// "done":
//   save       a new purchase receipt of many rows, as the bill window saves one
//   import     the stocktaking terminal's counts taken into a new stocktaking bill, saved
//   month-end  January marked and settled in the month-end window's model
//
//   tradedesk_worker <account set id> <operator id> <work> <rows of a save>
//
// The caller's environment makes it a program of the caller's workstation (install folder,
// computer name, runtime folder, terminal folder); "failed" and exit status 1 when the work or
// the login is refused.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "client/bill/BillSession.h"
#include "client/bill/BillWindowModel.h"
#include "client/finance/SettleModel.h"
#include "client/shell/CTradedeskApp.h"
#include "common/serverframe/ConnectData.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "tests/reliability/TradedeskWork.h"
#include "tests/support/MonthOfWork.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

bool Save(const std::string& database, int rows) {
  const int year = std::atoi(client::theApp.SessionHostInfo->startDate.c_str());
  return test::SaveBillByFields(database, reliability::kSaveBill, reliability::SaveDate(year),
                                reliability::SaveHead(), reliability::SaveRows(rows)) > 0;
}

// The stocktaking bill window: a new bill, the terminal's counts, the head's first choices, saved.
bool Import() {
  client::theApp.CurrentModuleKind = 4;
  client::AppBillSession session;
  client::BillWindowModel window(session);
  window.SetModule(reliability::kStocktaking, "", "", 0);
  if (!window.OnInitDialog()) return false;
  window.OnNew();
  window.OnImportStocktaking();
  if (window.DataRowCount() == 0) return false;
  window.EnableEditing();
  for (size_t slot = 0; slot < window.Head().Slots().size(); ++slot) {
    client::HeadSlotState& s = window.Head().Slots()[slot];
    if (!s.made || s.isEdit || s.items.empty()) continue;
    s.SelectText(s.items[0].text);
    window.OnHeadComboKillFocus(static_cast<int>(slot));
  }
  return window.OnSave();
}

// January marked in the month-end window and settled.
bool MonthEnd() {
  client::AppSession session;
  client::SettleModel window(session);
  window.OnInitDialog();
  for (size_t row = 0; row < window.Rows().size(); ++row)
    if (window.Rows()[row].period == 1) window.OnClickMonthList(static_cast<int>(row));
  return window.OnSettle();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int ztId = std::atoi(argv[1]);
  const std::string work = argv[3];
  // Every question is answered yes, as the operator who started the work would.
  ui::MessageRecorder messages(ui::MessageResult::Yes);
  if (!test::ClientInstall::LogInTo(ztId, std::atoi(argv[2]), "")) {
    Say("failed");
    return 1;
  }
  client::theApp.LoginDate = client::theApp.SessionHostInfo->loginTime;
  Say("ready");
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 1;
  const std::string database = text::AsciiLower(server::AccountSetDatabaseName(ztId));
  const bool done = work == "save"     ? Save(database, std::atoi(argv[4]))
                    : work == "import" ? Import()
                                       : work == "month-end" && MonthEnd();
  Say(done ? "done" : "failed");
  for (const ui::Message& m : messages.Messages()) std::fprintf(stderr, "%s\n", m.text.c_str());
  return done ? 0 : 1;
}
