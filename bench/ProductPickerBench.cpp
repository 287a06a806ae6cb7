// The product picker on a large catalogue, through its model: 100,000 products under a category
// tree of four levels (10 × 10 × 10 × 10 nodes, ten products under each last-level node), each
// product with a help code. Times the opening (the tree service's answer read and the first level
// ready to show) and a search by help code (the tree search and the list of matching rows), and
// the page of list rows the dialog shows first.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/BenchClock.h"
#include "client/master/PickerModel.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "server/base/ICreateTable.h"
#include "server/trees/ITree.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr int kBranching = 10;
constexpr int kProductsPerNode = 10;

double MillisecondsOf(const auto& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

std::string Column(const test::AccountSet& set, int32_t table, const std::string& caption) {
  db::Connection connection;
  set.Open(connection);
  return "l_" + connection
                    .Execute(
                        "select l_id from ta_tablestruct where l_tablenameid = $1 and "
                        "L_FliedName = $2",
                        {table, caption})
                    .Fields(0)
                    .AsText();
}

// The nodes of one level: number k of the level's nodes in code order has the id
// (offset + k) × 10000 and the level numbers of k written in base 10.
void InsertLevel(const test::AccountSet& set, int32_t table, const std::string& name, int level,
                 int offset) {
  std::string levels, code;
  for (int l = 1; l <= 6; ++l) {
    const std::string digit =
        "((k / " + std::to_string(static_cast<int>(std::pow(10, level - l))) + ") % 10 + 1)";
    levels += ", " + (l <= level ? digit : std::string("0"));
    if (l <= level)
      code += std::string(code.empty() ? "" : " || ") + "lpad(" + digit + "::text, 3, '0')";
  }
  const int count = static_cast<int>(std::pow(kBranching, level));
  set.Exec("insert into ta_" + std::to_string(table) +
           " (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Struct,"
           " l_IsDetail, l_type, l_code, " +
           name + ") select (" + std::to_string(offset) + " + k) * 10000, " +
           std::to_string(level) + levels + ", '333333', " + (level == 4 ? "1" : "0") + ", 0, " +
           code + ", '类别' || k from generate_series(0, " + std::to_string(count - 1) + ") as k");
}

}  // namespace

int main() {
  test::AccountSet accountSet;
  test::Workstation workstation(accountSet.ztId());
  db::Connection probe;
  accountSet.Open(probe);
  const int32_t table = probe.Execute("select max(l_id) + 1 from ta_tablename").Fields(0).AsInt();
  {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    const Variant made = creator->CreateNewTable(
        "器材", "类别\t字符型\t20\t居左\t\t;", 2, 1,
        "品名\t字符型\t30\t居左\t0\t0\t1\t0\t\t;规格\t字符型\t20\t居左\t0\t0\t1\t0\t\t;"
        "助记符\t字符型\t10\t居左\t0\t0\t0\t0\t\t;",
        "产品资料");
    if (!made.isEmpty()) {
      std::fprintf(stderr, "the product tree could not be defined\n");
      return 1;
    }
  }
  const std::string category = Column(accountSet, table, "类别");
  int offset = 1;
  for (int level = 1; level <= 4; ++level) {
    InsertLevel(accountSet, table, category, level, offset);
    offset += static_cast<int>(std::pow(kBranching, level));
  }
  const std::string name = Column(accountSet, table + 1, "品名");
  const std::string spec = Column(accountSet, table + 1, "规格");
  const std::string mnemonic = Column(accountSet, table + 1, "助记符");
  accountSet.Exec("insert into ta_" + std::to_string(table + 1) + " (l_id, l_firstid, l_number, " +
                  name + ", " + spec + ", " + mnemonic +
                  ") select n.l_id + p, n.l_id, p, '产品' || "
                  "(n.l_id + p), 'M' || p, 'HC' || (n.l_id + p) from ta_" +
                  std::to_string(table) + " as n cross join generate_series(1, " +
                  std::to_string(kProductsPerNode) + ") as p where n.l_Grade = 4");
  const int32_t lastLeaf = (offset - 1) * 10000;
  const std::string lastCode = "HC" + std::to_string(lastLeaf + kProductsPerNode);

  // The tree service's part alone: the whole tree in one answer, as the service offers it.
  std::optional<PackedGrid> answer;
  const double served = MillisecondsOf([&] {
    auto tree = com::CreateInstance<ITree>("Billcore.Tree");
    answer = PackedGrid::FromVariant(tree->ShowTreeDlg(table + 1, 2, 0, 0));
  });
  client::master::PickerModel picker;
  const double open =
      MillisecondsOf([&] { picker.Open({.tableId = table + 1, .showTableId = 0}); });
  const size_t firstLevel = picker.Items()[client::master::PickerModel::kRoot].children.size();
  const std::array<std::string, client::master::kFilterKinds> none{};
  const double found = MillisecondsOf([&] { picker.Filter(4, lastCode, true, none); });
  const bool hit = picker.ListCount() == 1 && picker.FoundItem() >= 0;
  const double broad = MillisecondsOf([&] { picker.Filter(4, "HC1", true, none); });
  const int broadRows = picker.ListCount();
  const double page = MillisecondsOf([&] {
    for (int r = 0; r < std::min(broadRows, 200); ++r) picker.ListAt(r);
  });

  const auto products = std::count(picker.RowIsDetail().begin(), picker.RowIsDetail().end(), 1);
  std::printf("product picker, %ld products under %ld nodes of 4 levels\n",
              static_cast<long>(products),
              static_cast<long>(picker.Rows().size()) - static_cast<long>(products));
  std::printf("  open: tree answer read, first level of %zu items ready  %8.1f ms\n", firstLevel,
              open);
  std::printf("    of which the tree service's answer (%d rows)        %8.1f ms\n",
              answer ? answer->Rows() : 0, served);
  std::printf("  search by help code %s (%s)                  %8.1f ms\n", lastCode.c_str(),
              hit ? "found" : "NOT FOUND", found);
  std::printf("  search by help code prefix HC1, %d rows listed        %8.1f ms\n", broadRows,
              broad);
  std::printf("  first list page of 200 rows built                      %8.2f ms\n", page);
  std::printf("  resident memory after the searches                     %8.1f MB\n",
              bench::ResidentBytes() / 1048576.0);
  return hit ? 0 : 1;
}
