// A workstation's save process for the reliability tests: it saves new purchase receipts of one
// product through SaveBillData, one after another, and reports each number once it is answered.
//
//   reliability_save_worker <rows per bill> <bills, 0 for no end>
//
// It writes "ready" once Billcore answers, waits for a line "go", then writes "saved <number>"
// after each save and "done" at the end; "failed" and exit status 1 when a save fails. The
// caller's environment makes it a logged-in workstation.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "server/bills/IBillTable.h"
#include "tests/reliability/SavedBills.h"
#include "tests/support/OperatorLogin.h"

using namespace koval;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int rows = std::atoi(argv[1]);
  const long bills = std::atol(argv[2]);
  auto table = com::CreateInstance<IBillTable>("Billcore.BillTable");
  if (!table) return 1;
  table->billid(reliability::kReceipt);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 1;

  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = "2024-03-05";
  record.RecordMen = test::LoggedInOperator();
  const Variant para = record.ToVariant();
  const std::string grid = reliability::Grid(rows);
  for (long i = 0; bills == 0 || i < bills; ++i) {
    Variant number =
        table->SaveBillData(reliability::kReceipt, para, grid, reliability::kHead, "", "");
    if (table.Failed() || !number.isInt() || number.asInt() <= 0) {
      std::printf("failed\n");
      return 1;
    }
    std::printf("saved %d\n", number.asInt());
    std::fflush(stdout);
  }
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
