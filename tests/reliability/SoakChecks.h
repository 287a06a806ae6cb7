#pragma once
// The soak's shop made ready, and its account set read back against what the workstations were
// answered.
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/reliability/SoakCall.h"
#include "tests/support/AccountSet.h"

namespace koval::soak {

struct Shop {
  int productNode = 0;
  std::set<int> treeRowsBefore;
  std::string backupFile;
};

// Each workstation's code-table row, and what the tree node holds before any work.
Shop SetUpShop(const test::AccountSet& accountSet, int workstations);

// The calls each workstation reported, in its order.
using Answers = std::vector<std::vector<Call>>;

// Each check by its name: empty when it holds, else what was found.
std::vector<std::pair<std::string, std::string>> Check(const test::AccountSet& accountSet,
                                                       const Shop& shop, const Answers& answers,
                                                       std::chrono::milliseconds slack);

}  // namespace koval::soak
