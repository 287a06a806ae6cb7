// A workstation's save process for the order race: it saves one new bill made from an order (or
// a contract) through SaveBillData and reports what the storage service answered.
//
//   reliability_take_worker <bill type> <order> <head data> <grid data>
//
// It writes "ready" once Billcore answers and waits for a line "go"; then "saved <number>" when
// the bill was stored, "refused <row>" when the service refused a row that takes more than is
// open, or "failed" (exit status 1) when the call failed. Told that another workstation holds the
// bill, it saves again as its operator would: on a loaded machine the saves queued before it may
// outlast the service's bounded wait, and the race is about what each is told once they are through.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/BillSaveRecord.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/bills/IBillTable.h"
#include "tests/support/OperatorLogin.h"

using namespace koval;

namespace {
// The bounded wait's words, with or without the kind of work that holds the bill.
bool ToldBusy(const ui::MessageRecorder& told) {
  const std::string busy = server::kInUseElsewhere;
  const std::string head = busy.substr(0, busy.find(','));
  const std::vector<ui::Message> shown = told.Messages();
  return shown.size() == 1 && shown[0].text.starts_with(head) &&
         shown[0].text.ends_with("请稍后重试!");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int32_t table = std::atoi(argv[1]);
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  if (!bills) return 1;
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = "2024-03-05";
  record.RecordMen = test::LoggedInOperator();
  record.DDBillID = std::atoi(argv[2]);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 1;
  ui::MessageRecorder told;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  Variant answer;
  for (;;) {
    told.Clear();
    answer = bills->SaveBillData(table, record.ToVariant(), argv[4], argv[3], "", "");
    if (!bills.Failed() || !ToldBusy(told) || std::chrono::steady_clock::now() >= giveUp) break;
  }
  if (bills.Failed() || !answer.isInt() || answer.asInt() == 0) {
    std::printf("failed\n");
    for (const ui::Message& m : told.Messages()) std::fprintf(stderr, "%s\n", m.text.c_str());
    return 1;
  }
  if (answer.asInt() < 0)
    std::printf("refused %d\n", -answer.asInt());
  else
    std::printf("saved %d\n", answer.asInt());
  std::fflush(stdout);
  return 0;
}
