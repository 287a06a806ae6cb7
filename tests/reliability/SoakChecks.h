#pragma once
// The soak's shop made ready, and its account set read back against what the workstations were
// answered.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/reliability/SoakCall.h"
#include "tests/reliability/SoakShop.h"
#include "tests/support/AccountSet.h"

namespace koval::soak {

// A shared row as the shop left it before any work: which it is, its version and its cell's text.
struct RowBefore {
  SharedRow row;
  int version = 0;
  std::string text;
};

struct Shop {
  int productNode = 0;
  std::set<int> treeRowsBefore;
  std::string backupFile;
  // The shared bills' versions once stored.
  std::map<int, int> billVersions;
  // The shared rows by table and id.
  std::map<std::pair<int32_t, int32_t>, RowBefore> rowsBefore;
};

// The shared bills and rows, and what the tree node holds before any work. The bills are saved
// through the middle tier of the caller's logged-in workstation.
Shop SetUpShop(const test::AccountSet& accountSet);

// The rows of a stored receipt by what the soak knows them by, as one text ("-" when it has
// none): a workstation takes it with the version it reads, the check compares it with what
// stays.
std::string RowsDigest(db::Connection& db, int bill);

// The calls each workstation reported, in its order.
using Answers = std::vector<std::vector<Call>>;

// Each check by its name: empty when it holds, else what was found.
std::vector<std::pair<std::string, std::string>> Check(const test::AccountSet& accountSet,
                                                       const Shop& shop, const Answers& answers,
                                                       std::chrono::milliseconds slack);

}  // namespace koval::soak
