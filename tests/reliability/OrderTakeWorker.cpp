// A workstation's save process for the order race: it saves one new bill made from an order (or
// a contract) through SaveBillData and reports what the storage service answered.
//
//   reliability_take_worker <bill type> <order> <head data> <grid data>
//
// It writes "ready" once Billcore answers and waits for a line "go"; then "saved <number>" when
// the bill was stored, "refused <row>" when the service refused a row that takes more than is
// open, or "failed" (exit status 1) when the call failed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "server/bills/IBillTable.h"
#include "tests/support/OperatorLogin.h"

using namespace koval;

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
  const Variant answer = bills->SaveBillData(table, record.ToVariant(), argv[4], argv[3], "", "");
  if (bills.Failed() || !answer.isInt() || answer.asInt() == 0) {
    std::printf("failed\n");
    return 1;
  }
  if (answer.asInt() < 0)
    std::printf("refused %d\n", -answer.asInt());
  else
    std::printf("saved %d\n", answer.asInt());
  std::fflush(stdout);
  return 0;
}
